// The transfer ring and the frame builder.
#include "radio/link/link_frame.h"

#include <algorithm>

#include "shared/personality/utils.h"

namespace {

size_t ring_next(const LinkTransfer& t, size_t pos) {
  return pos + 1 < t.size ? pos + 1 : 0;
}

}  // namespace

void link_ring_clear(LinkTransfer& t) {
  t.read = 0;
  t.write = 0;
  t.count = 0;
  t.state = 0;
  t.began = false;
}

size_t link_ring_free(const LinkTransfer& t) {
  return t.count >= t.size ? 0 : t.size - t.count;
}

size_t link_ring_put(LinkTransfer& t, const uint8_t* data, size_t n) {
  size_t take = std::min(n, link_ring_free(t));
  for (size_t i = 0; i < take; ++i) {
    t.ring[t.write] = data[i];
    t.write = ring_next(t, t.write);
  }
  t.count = static_cast<uint16_t>(t.count + take);
  return take;
}

size_t link_ring_get(LinkTransfer& t, uint8_t* out, size_t n) {
  size_t take = std::min<size_t>(n, t.count);
  for (size_t i = 0; i < take; ++i) {
    if (out) out[i] = t.ring[t.read];
    t.read = ring_next(t, t.read);
  }
  t.count = static_cast<uint16_t>(t.count - take);
  return take;
}

uint8_t link_ring_peek(const LinkTransfer& t, size_t offset) {
  if (offset >= t.count) return 0;
  return t.ring[(t.read + offset) % t.size];
}

size_t link_frame_build(LinkTransfer& t, uint8_t address, bool loader,
                        std::array<uint8_t, LINK_FRAME_BUFFER_SIZE>& frame, uint16_t& remaining) {
  uint16_t packet = std::clamp(t.packet_size, LINK_PACKET_MIN, LINK_PACKET_MAX);
  size_t room = packet - LINK_FRAME_OVERHEAD;
  size_t left = std::min<size_t>(t.count, t.size);
  size_t len = 0;

  bool first = t.state == LINK_TX_FIRST_LAST || t.state == LINK_TX_FIRST_MORE;
  frame[len++] = LINK_DLE;
  if (first) {
    frame[len++] = LINK_SOH;
    t.control = static_cast<uint8_t>(t.control & ~1u);
    if (!loader) t.control = static_cast<uint8_t>(t.control + 2);
  } else {
    frame[len++] = LINK_STX;
  }
  frame[len++] = address;
  frame[len++] = t.control;
  if (first && !loader) {
    frame[len++] = 0x00;
    frame[len++] = 0x7F;
    room -= LINK_FIRST_MARKER_SIZE;
  }

  // room counts data positions; a doubled DLE takes two of them and is never split.
  while (room > 0 && left > 0) {
    --room;
    uint8_t b = t.ring[t.read];
    if (b == LINK_DLE) {
      if (room == 0) break;  // no position for its second copy: it opens the next frame
      --room;
      frame[len++] = LINK_DLE;
    }
    frame[len++] = b;
    t.read = ring_next(t, t.read);
    --left;
    // The loader reads DLE EOT and DLE ENQ as control pairs even after a doubled DLE,
    // so such a byte starts a frame of its own.
    if (loader && b == LINK_DLE && left > 0) {
      uint8_t next = t.ring[t.read];
      if (next == LINK_EOT || next == LINK_ENQ) break;
    }
  }

  bool last_part = t.state == LINK_TX_FIRST_LAST || t.state == LINK_TX_LATER_LAST;
  frame[len++] = LINK_DLE;
  frame[len++] = (last_part && left == 0) ? LINK_ETB : LINK_ETX;
  uint16_t crc = crc16_update(frame.data(), len, 0);
  frame[len++] = static_cast<uint8_t>(crc & 0xFF);
  frame[len++] = static_cast<uint8_t>(crc >> 8);
  remaining = static_cast<uint16_t>(left);
  return len;
}

uint16_t crc16_update_byte(uint8_t byte, uint16_t crc) {
  crc = static_cast<uint16_t>(crc ^ byte);
  for (int bit = 0; bit < 8; ++bit)
    crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0x8408) : static_cast<uint16_t>(crc >> 1);
  return crc;
}
