// The receiver: frames parsed byte by byte, checked, committed and answered.
#include <algorithm>

#include "platform/clock.h"
#include "radio/link/link.h"
#include "shared/personality/utils.h"

namespace {

constexpr int PENDING = -1;         // nothing complete yet
constexpr uint32_t BYTE_TICKS = 2;  // between the bytes of a frame
constexpr uint32_t BETWEEN_BLOCKS_TICKS = 40;
constexpr uint32_t ANSWER_PAUSE_TICKS = 1;
constexpr size_t LINE_ERROR_DRAIN = 49;
constexpr uint8_t SUB_CONTROL = '#';  // the control byte comes next

size_t ring_next(const LinkTransfer& t, size_t pos) {
  return pos + 1 < t.size ? pos + 1 : 0;
}
size_t ring_back(const LinkTransfer& t, size_t pos, size_t n) {
  return (pos + t.size - n) % t.size;
}

bool is_abort_key(int key) {
  int ascii = key & 0xFF;
  return key != 0 && (ascii == 27 || ascii == 3);
}

// Appends a raw byte to the receive frame buffer; false when the buffer is full.
bool frame_store(Link& link, uint8_t b) {
  LinkReceiver& r = link.receiver;
  if (r.frame_pos >= link.rx_frame.size()) return false;
  link.rx_frame[r.frame_pos++] = b;
  return true;
}

void frame_restart(Link& link) {
  link.receiver.frame_pos = 0;
  frame_store(link, LINK_DLE);
  link.receiver.sub = LINK_DLE;
}

// A reply given before the frame's end: the rest of the frame is skipped.
int early(Link& link, int reply) {
  link.receiver.answered_early = true;
  return reply;
}

// Header phase: waits for DLE SOH/STX, the address and the control byte.
int phase_header(Link& link, uint64_t deadline) {
  LinkReceiver& r = link.receiver;
  LinkTransfer& rx = link.rx;
  SerialPort& port = *link.port;
  for (;;) {
    int b = port.read_byte(std::min(deadline, link_deadline(BYTE_TICKS)), true);
    if (b == SERIAL_TIMEOUT || b == SERIAL_KEY || b == SERIAL_HANGUP) return b;
    if (b < 0) continue;
    uint8_t c = static_cast<uint8_t>(b);

    if (r.sub == LINK_DLE) {
      switch (c) {
        case LINK_SOH:
        case LINK_STX:
          r.crc_computed = 0;
          r.sub = c;
          frame_store(link, c);
          r.in_frame = true;
          r.skipping = false;
          break;
        case LINK_ETX:
        case LINK_ETB:
          // The end of a frame already answered, or whose start was missed: the current
          // edition drops its CRC; the 3.0 edition only starts looking afresh.
          r.sub = 0;
          r.skipping = false;
          if (!link_is_v3(link)) {
            port.read_byte(link_deadline(BYTE_TICKS), false);
            port.read_byte(link_deadline(BYTE_TICKS), false);
          }
          break;
        case LINK_EOT:
          if (rx.state != LINK_RX_IDLE) rx.state = LINK_RX_EOT;
          link_rx_reset(link);
          if (rx.state == LINK_RX_EOT) return 0;
          break;
        case LINK_ENQ:
          if (!r.in_frame) return LINK_ENQ;
          r.sub = 0;
          break;
        case LINK_ACK:
        case LINK_NAK:
        case LINK_SYN:
        case LINK_CAN:
          link_rx_reset(link);
          return 0;
        case LINK_DLE:
          // Inside the rest of an answered frame DLE DLE is one of its data bytes;
          // between frames the first DLE was stray and this one may start a frame. The
          // 3.0 edition always keeps the DLE sub-state.
          if (r.skipping && !link_is_v3(link))
            r.sub = 0;
          else
            frame_restart(link);
          break;
        default:
          r.sub = 0;
          break;
      }
    } else if (r.sub == LINK_SOH || r.sub == LINK_STX) {
      frame_store(link, c);  // the address, which is not checked
      if (rx.state == LINK_RX_ABORTED) return early(link, LINK_CAN);
      r.first_block = r.sub == LINK_SOH;
      r.block_count = 0;
      r.sub = SUB_CONTROL;
    } else if (r.sub == SUB_CONTROL) {
      frame_store(link, c);
      r.sub = 0;
      r.control_byte = c;
      uint8_t seq = c & 1u;
      // A block with the sequence bit of the last accepted one is its repeat: answered,
      // not stored. In the loader protocol the control value is '0' or '1', never equal
      // to a bit, so every later block is taken.
      if (r.first_block) {
        // The first block again while only it has arrived of its message: our ACK was
        // lost and the radio repeats it.
        if (rx.state == LINK_RX_FIRST && c == rx.first_control) return early(link, LINK_ACK);
        // The 3.0 edition sets bit 0 here only in the loader protocol (it sets it at
        // the start of every receive instead).
        if (!link_is_v3(link) || link_is_loader(link))
          rx.control = static_cast<uint8_t>(rx.control | 1u);
        rx.state = LINK_RX_FIRST;
        if (seq == rx.control) return early(link, LINK_ACK);
      } else {
        if (seq == rx.control) return early(link, LINK_ACK);
        // A later block of a message whose first block was not taken (its start was
        // lost, or it belongs to an earlier message): out of sequence, refused.
        if (!rx.began) return early(link, LINK_NAK);
        rx.state = LINK_RX_LATER;
      }
      if (link_ring_free(rx) == 0) return early(link, LINK_SYN);
      r.block_start = rx.write;
      r.data_pos = rx.write;
      r.phase = 1;
      return PENDING;
    } else if (c == LINK_DLE) {
      frame_restart(link);  // a DLE while waiting for a frame starts the buffer afresh
    }
  }
}

// Stores one data byte of the current block; a reply byte when the block cannot go on.
int data_store(Link& link, uint8_t c) {
  LinkReceiver& r = link.receiver;
  if (link_ring_free(link.rx) <= r.block_count) return early(link, LINK_SYN);
  link.rx.ring[r.data_pos] = c;
  r.data_pos = ring_next(link.rx, r.data_pos);
  ++r.block_count;
  if (r.block_count > link.packet_size) return early(link, LINK_NAK);
  return PENDING;
}

// Data phase: the block's data up to DLE ETX or DLE ETB.
int phase_data(Link& link) {
  LinkReceiver& r = link.receiver;
  for (;;) {
    int b = link.port->read_byte(link_deadline(BYTE_TICKS), true);
    // A gap inside a frame: the current edition asks for the frame again (SYN); the 3.0
    // edition waits on, to its deadline.
    if (b == SERIAL_TIMEOUT) return link_is_v3(link) ? b : early(link, LINK_SYN);
    if (b == SERIAL_KEY || b == SERIAL_HANGUP) return b;
    if (b < 0) continue;
    uint8_t c = static_cast<uint8_t>(b);
    if (!frame_store(link, c)) return early(link, LINK_NAK);  // longer than any frame
    int result = PENDING;
    if (r.sub == LINK_DLE) {
      if (c == LINK_ETX || c == LINK_ETB) {
        r.crc_computed = crc16_update(link.rx_frame.data(), r.frame_pos, 0);
        r.frame_pos = 0;
        r.sub = c;
        r.phase = 2;
        return PENDING;
      }
      if (c == LINK_EOT) {
        // DLE EOT inside a frame's data is what a doubled DLE that lost a byte looks
        // like (10 10 04). The current edition refuses the frame at its end; the 3.0
        // edition notes an end of transmission and reads on.
        r.sub = 0;
        if (!link_is_v3(link)) {
          r.spoiled = true;
        } else if (link.rx.state != LINK_RX_IDLE) {
          link.rx.state = LINK_RX_EOT;
        }
        continue;
      }
      r.sub = 0;
      result = data_store(link, c);  // the second DLE of a pair, or a stray control
    } else if (c == LINK_DLE) {
      r.sub = LINK_DLE;
    } else {
      result = data_store(link, c);
    }
    if (result != PENDING) return result;
  }
}

// Takes the 0x00 0x7F marker off the front of the current block.
void drop_marker(Link& link) {
  LinkReceiver& r = link.receiver;
  size_t drop = std::min<size_t>(LINK_FIRST_MARKER_SIZE, r.block_count);
  size_t keep = r.block_count - drop;
  const size_t size = link.rx.size;
  for (size_t i = 0; i < keep; ++i)
    link.rx.ring[(r.block_start + i) % size] = link.rx.ring[(r.block_start + i + drop) % size];
  r.data_pos = ring_back(link.rx, r.data_pos, drop);
  r.block_count = static_cast<uint16_t>(keep);
}

// CRC phase: the two CRC bytes, then the block is checked and committed.
int phase_crc(Link& link) {
  LinkReceiver& r = link.receiver;
  LinkTransfer& rx = link.rx;
  for (;;) {
    int b = link.port->read_byte(link_deadline(BYTE_TICKS), true);
    if (b == SERIAL_TIMEOUT || b == SERIAL_KEY || b == SERIAL_HANGUP) return b;
    if (b < 0) continue;
    if (!r.crc_low_seen) {
      r.crc_received = static_cast<uint16_t>(b);
      r.crc_low_seen = true;
      continue;
    }
    r.crc_received = static_cast<uint16_t>(r.crc_received | (b << 8));
    r.phase = 0;
    if (r.crc_received != r.crc_computed || r.spoiled) return LINK_NAK;

    if (!link_is_loader(link) && r.first_block) drop_marker(link);
    rx.write = r.data_pos;
    rx.count = static_cast<uint16_t>(rx.count + r.block_count);
    rx.control = static_cast<uint8_t>(rx.control ^ 1u);
    if (r.first_block) {
      rx.first_control = r.control_byte;
      rx.began = true;
    }
    if (r.sub == LINK_ETB)
      rx.state = rx.state == LINK_RX_FIRST ? LINK_RX_SINGLE_DONE : LINK_RX_DONE;
    return LINK_ACK;
  }
}

int run_phase(Link& link, uint64_t deadline) {
  switch (link.receiver.phase) {
    case 1:
      return phase_data(link);
    case 2:
      return phase_crc(link);
    default:
      return phase_header(link, deadline);
  }
}

// Answers a frame. The current edition pauses a tick after the answer; the 3.0 edition
// does not, and empties the port's receive buffer before it answers SYN.
void answer(Link& link, int reply) {
  const bool v3 = link_is_v3(link);
  if (v3 && reply == LINK_SYN) link.port->flush_rx();
  const uint8_t pair[2] = {LINK_DLE, static_cast<uint8_t>(reply)};
  link_write_timed(link, pair, sizeof pair);
  if (!v3) link_delay(ANSWER_PAUSE_TICKS);
  link_line_errors_clear(link);
}

// The total a receive expects, from the header of its first block: only when the whole
// header has been committed, and never below 0.
void sniff_expected_total(Link& link) {
  const LinkTransfer& rx = link.rx;
  if (link.progress.expected_total != 0 || rx.count < 12) return;
  uint8_t kind = link_ring_peek(rx, 0);
  if (kind != 0x13 && kind != 0x5A) return;
  uint32_t v = 0;
  for (size_t i = 8; i < 12; ++i) v = (v << 8) | link_ring_peek(rx, i);
  uint32_t base = link.identity_mode == 3 ? 0x200u : 0x40000u;
  link.progress.expected_total = v > base ? v - base : 0;
}

bool now_past(uint64_t deadline) {
  return clock_current().monotonic_ns() >= deadline;
}

}  // namespace

void link_rx_reset(Link& link) {
  LinkReceiver& r = link.receiver;
  r.phase = 0;
  r.sub = 0;
  r.in_frame = false;
  r.first_block = false;
  r.answered_early = false;
  r.skipping = false;
  r.spoiled = false;
  r.crc_computed = 0;
  r.crc_received = 0;
  r.crc_low_seen = false;
  r.block_count = 0;
  r.frame_pos = 0;
  r.block_start = link.rx.write;
  r.data_pos = link.rx.write;
}

void link_rx_consume(Link& link, size_t n) {
  link_ring_get(link.rx, nullptr, n);
}

namespace {

bool message_whole(const LinkTransfer& rx) {
  return rx.began && (rx.state == LINK_RX_SINGLE_DONE || rx.state == LINK_RX_DONE);
}

// The receiver driver. through_syn: a SYN answered for a frame cut short (the ring has
// room) does not end the receive; the repeat is awaited to the usual deadline.
int receive_run(Link& link, uint32_t wait_ticks, bool through_syn) {
  if (!link.port) return LINK_TIMEOUT;
  SerialPort& port = *link.port;
  LinkTransfer& rx = link.rx;
  const bool v3 = link_is_v3(link);
  // A frame left half-read by an earlier call is dropped; its rest is skipped.
  LinkReceiver& r = link.receiver;
  bool mid_frame =
      r.skipping || r.phase != 0 || r.sub == LINK_SOH || r.sub == LINK_STX || r.sub == SUB_CONTROL;
  link_rx_reset(link);
  r.skipping = mid_frame;

  if (v3) {
    // The 3.0 edition drains nothing; it sets bit 0 of the control value at every start.
    rx.control = static_cast<uint8_t>(rx.control | 1u);
  } else if (port.line_errors() > 0) {
    // Drop what the errors spoiled, up to the next DLE, which may start a frame.
    uint64_t now = clock_current().monotonic_ns();
    for (size_t i = 0; i < LINE_ERROR_DRAIN; ++i) {
      int b = port.read_byte(now, false);
      if (b < 0) break;
      if (b == LINK_DLE) {
        frame_restart(link);
        break;
      }
    }
  }

  uint64_t deadline = link_deadline(wait_ticks ? wait_ticks : LINK_DEFAULT_WAIT_TICKS);
  link.progress.activity = LINK_ACTIVITY_RECEIVING;
  int result = 0;
  for (;;) {
    do {
      result = run_phase(link, deadline);
    } while (result < 0 && result != SERIAL_KEY && result != SERIAL_HANGUP && !now_past(deadline));

    if (result == SERIAL_HANGUP) return LINK_TIMEOUT;  // nobody is left to answer
    if (result <= 0 || result == LINK_ENQ) {
      if (now_past(deadline)) {
        result = LINK_TIMEOUT;
        break;
      }
    } else {
      answer(link, result);
      if (link.progress_fn && result == LINK_ACK) {
        // The 3.0 edition keeps no expected total or byte count.
        if (!v3) {
          sniff_expected_total(link);
          link.progress.transferred += link.receiver.block_count;
        }
        link.progress_fn(link, "", link.progress_context);
      }
      bool skip = link.receiver.answered_early;
      link_rx_reset(link);
      link.receiver.skipping = skip;
      deadline = link_deadline(BETWEEN_BLOCKS_TICKS);
    }
    if (is_abort_key(keyboard_poll())) rx.state = LINK_RX_ABORTED;
    const bool syn_stops = result == LINK_SYN && !(through_syn && link_ring_free(rx) > 0);
    if (syn_stops || rx.state == LINK_RX_ABORTED || rx.state == LINK_RX_DONE ||
        rx.state == LINK_RX_SINGLE_DONE || (rx.state == LINK_RX_EOT && !v3))
      break;
  }
  // The radio repeated its one-block message: our acknowledgement was lost, so send it
  // once more.
  if (result != LINK_TIMEOUT && rx.state == LINK_RX_SINGLE_DONE && port.rx_waiting() > 0) {
    const uint8_t pair[2] = {LINK_DLE, static_cast<uint8_t>(result)};
    link_write_timed(link, pair, sizeof pair);
  }
  return result;
}

}  // namespace

int link_receive(Link& link, uint8_t /*address*/, uint32_t wait_ticks) {
  return receive_run(link, wait_ticks, false);
}

LinkStatus link_reply_wait(Link& link, uint32_t ticks) {
  link_progress_set(link, nullptr, nullptr);
  LinkTransfer& rx = link.rx;
  const bool v3 = link_is_v3(link);
  // Nothing received before this wait can be taken for its reply. The control value
  // stays, so that a repeat of the last block accepted is still known as one.
  if (v3)
    link_transfer_reset(link, rx);
  else
    link_ring_clear(rx);
  int r = receive_run(link, ticks, !v3);
  LinkStatus status;
  bool failed = true;
  if (rx.state == LINK_RX_ABORTED) {
    status = LINK_ABORTED;
  } else if (r == LINK_TIMEOUT || !message_whole(rx) || rx.count == 0) {
    status = LINK_TIMEOUT;
  } else {
    uint8_t first = 0;
    link_ring_get(rx, &first, 1);
    status = first;
    failed = false;
  }
  if (!v3 && (failed || rx.count == 0)) link_transfer_reset(link, rx);
  return status;
}
