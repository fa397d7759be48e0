// The radio's framing: the receiver's byte parser and the sender's frame builder.
#include "tools/radiosim/sim_frames.h"

#include "shared/personality/utils.h"

namespace sim {

// Turns the PC's bytes into control, frame and bad-frame events, and packs the radio's messages
// into frames. feed() walks a state machine that fills two buffers in step: raw_ keeps the bytes
// as they came for the CRC and the length limit, frame_ the unstuffed data. Finishing or giving up
// a frame goes through reset(), which returns to hunting for a DLE. frame_build() is called again
// with the position it returned until the message is used up.
void FrameParser::reset() {
  state_ = HUNT;
  raw_.clear();
  frame_ = RxEvent{};
}

void FrameParser::start_frame(uint8_t start) {
  // The DLE was consumed while hunting, so it is put back here; the CRC covers it.
  raw_.assign({DLE, start});
  frame_ = RxEvent{};
  frame_.kind = RxEvent::FRAME;
  frame_.start = start;
  state_ = ADDRESS;
}

bool FrameParser::feed(uint8_t b, RxEvent& ev) {
  switch (state_) {
    case HUNT:
      if (b == DLE) state_ = HUNT_DLE;
      return false;
    case HUNT_DLE:
      if (b == SOH || b == STX) {
        start_frame(b);
        return false;
      }
      if (b == DLE) return false;  // a doubled DLE outside a frame: the second escapes
      state_ = HUNT;
      ev = RxEvent{};
      ev.kind = RxEvent::CONTROL;
      ev.code = b;
      return true;
    case ADDRESS:
      raw_.push_back(b);
      frame_.address = b;
      state_ = CONTROL_BYTE;
      return false;
    case CONTROL_BYTE:
      raw_.push_back(b);
      frame_.control = b;
      state_ = DATA;
      return false;
    case DATA:
      raw_.push_back(b);
      if (b == DLE) {
        // What this DLE means depends on the next byte, so nothing goes into the data yet.
        state_ = DATA_DLE;
      } else {
        frame_.data.push_back(b);
      }
      break;
    case DATA_DLE:
      raw_.push_back(b);
      if (b == DLE) {
        frame_.data.push_back(DLE);
        state_ = DATA;
      } else if (b == ETX || b == ETB) {
        frame_.end = b;
        state_ = CRC_LOW;
      } else if (b == SOH || b == STX) {
        start_frame(b);  // the frame was cut off and a new one begins
        return false;
      } else if (b == EOT || b == ENQ || b == ACK || b == NAK || b == SYN || b == CAN) {
        reset();
        ev = RxEvent{};
        ev.kind = RxEvent::CONTROL;
        ev.code = b;
        return true;
      } else {
        reset();
        ev = RxEvent{};
        ev.kind = RxEvent::BAD_FRAME;
        return true;
      }
      break;
    case CRC_LOW:
      crc_low_ = b;
      state_ = CRC_HIGH;
      return false;
    case CRC_HIGH: {
      // The CRC comes low byte first: 0x34 then 0x12 is 0x1234. Its own two bytes never enter
      // raw_.
      uint16_t got = static_cast<uint16_t>(crc_low_ | (b << 8));
      frame_.crc_ok = got == crc16_update(raw_.data(), raw_.size(), 0);
      ev = std::move(frame_);
      reset();
      return true;
    }
  }
  // Counts header and doubled DLEs too, but not the CRC: with a limit of 254 the 255th raw byte
  // ends the frame as bad.
  if (raw_.size() > max_frame_) {  // longer than any frame the PC may send
    reset();
    ev = RxEvent{};
    ev.kind = RxEvent::BAD_FRAME;
    return true;
  }
  return false;
}

size_t frame_build(const std::vector<uint8_t>& msg, size_t pos, bool first, bool loader,
                   uint8_t address, uint8_t control, int packet_size, std::vector<uint8_t>& frame) {
  frame.assign({DLE, first ? SOH : STX, address, control});
  // Eight bytes are framing: four of header, DLE with ETX or ETB, and two of CRC. A packet size of
  // 256 leaves 248 for stuffed data, or 246 beside the marker.
  int room = packet_size - 8;
  if (first && !loader) {
    frame.push_back(0x00);
    frame.push_back(0x7F);
    room -= 2;
  }
  size_t i = pos;
  while (room > 0 && i < msg.size()) {
    uint8_t b = msg[i];
    if (b == DLE) {
      if (room < 2) break;  // a doubled DLE is never split across frames
      frame.push_back(DLE);
      frame.push_back(DLE);
      room -= 2;
      ++i;
      // The loader protocol never lets a doubled DLE be followed by EOT or ENQ.
      if (loader && i < msg.size() && (msg[i] == EOT || msg[i] == ENQ)) break;
      continue;
    }
    frame.push_back(b);
    --room;
    ++i;
  }
  frame.push_back(DLE);
  // ETB marks the last frame of the message, ETX one with more to follow.
  frame.push_back(i >= msg.size() ? ETB : ETX);
  uint16_t crc = crc16_update(frame.data(), frame.size(), 0);
  frame.push_back(static_cast<uint8_t>(crc & 0xFF));
  frame.push_back(static_cast<uint8_t>(crc >> 8));
  return i;
}

}  // namespace sim
