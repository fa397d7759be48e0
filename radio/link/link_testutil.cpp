// The scripted peer and the radio-side framing used by the link tests.
#include "radio/link/link_testutil.h"

#include <algorithm>

#include "shared/personality/utils.h"

// Plays the radio for the link tests: it builds and takes apart raw frames, and runs a scripted
// far end on a fake clock. Bytes from the PC go through ScriptedPeer's receive state machine,
// which records frames and replies and queues the answers as timed events. transmit hands those
// events out once their time has come. Bursts tied to a later PC reply wait in a separate list
// until that reply is seen. LinkRig joins clock, peer and link, and has to build them in that
// order.
Bytes radio_frame(bool first, bool last, uint8_t control, const Bytes& data, bool marker,
                  uint8_t address) {
  Bytes f = {0x10, static_cast<uint8_t>(first ? 0x01 : 0x02), address, control};
  if (marker) {
    f.push_back(0x00);
    f.push_back(0x7F);
  }
  for (uint8_t b : data) {
    f.push_back(b);
    // Doubling applies to data alone: 41 10 42 goes out as 41 10 10 42, while address, control and
    // marker are sent as they are.
    if (b == 0x10) f.push_back(0x10);
  }
  f.push_back(0x10);
  f.push_back(last ? 0x17 : 0x03);
  // The CRC runs over the bytes as sent, from the first DLE through ETB or ETX, doubled DLEs
  // included.
  uint16_t crc = crc16_update(f.data(), f.size(), 0);
  f.push_back(static_cast<uint8_t>(crc));
  f.push_back(static_cast<uint8_t>(crc >> 8));
  return f;
}

DecodedFrame decode_frame(const Bytes& raw, bool marker) {
  DecodedFrame d;
  // Eight bytes is a frame without data: two each for the start pair, address and control, the end
  // pair and the CRC. Early returns leave well_formed false.
  if (raw.size() < 8 || raw[0] != 0x10 || (raw[1] != 0x01 && raw[1] != 0x02)) return d;
  d.first = raw[1] == 0x01;
  d.address = raw[2];
  d.control = raw[3];
  size_t i = 4;
  if (marker && d.first) {
    d.marker_ok = raw.size() > 6 && raw[4] == 0x00 && raw[5] == 0x7F;
    // The two bytes are passed over even when they are not the marker; the mismatch shows only in
    // marker_ok.
    i = 6;
  }
  for (; i + 1 < raw.size(); ++i) {
    if (raw[i] != 0x10) {
      d.data.push_back(raw[i]);
      continue;
    }
    uint8_t next = raw[i + 1];
    if (next == 0x10) {
      d.data.push_back(0x10);
      ++i;
      continue;
    }
    if (next != 0x03 && next != 0x17) return d;  // a lone DLE inside data
    d.last = next == 0x17;
    size_t end = i + 2;
    // Exactly two CRC bytes must follow the end pair; a missing or extra byte makes the frame
    // malformed. A wrong CRC value does not: it clears crc_ok alone.
    if (raw.size() != end + 2) return d;
    uint16_t crc = crc16_update(raw.data(), end, 0);
    d.crc_ok = raw[end] == (crc & 0xFF) && raw[end + 1] == (crc >> 8);
    d.well_formed = true;
    return d;
  }
  return d;
}

// reply_times_[0] is the start time, so after_replies 0 is scheduled at once and 1 waits for the
// PC's first reply. If that reply has already passed, the delay still counts from its recorded
// time.
void ScriptedPeer::add(const PeerBurst& b) {
  if (b.after_replies < static_cast<int>(reply_times_.size()))
    schedule(reply_times_[static_cast<size_t>(b.after_replies)] + b.delay_ns, b.bytes, b.hang_up);
  else
    waiting_.push_back(b);
}

void ScriptedPeer::schedule(uint64_t at, const Bytes& bytes, bool hang_up) {
  // upper_bound places a new event behind those with the same time, so bursts due together go out
  // in the order they were scheduled.
  auto pos = std::upper_bound(events_.begin(), events_.end(), at,
                              [](uint64_t t, const Event& e) { return t < e.at; });
  events_.insert(pos, Event{at, bytes, hang_up});
}

void ScriptedPeer::receive(const uint8_t* data, size_t n, uint64_t now_ns) {
  for (size_t i = 0; i < n; ++i) on_byte(data[i], now_ns);
}

void ScriptedPeer::transmit(uint64_t now_ns, std::vector<uint8_t>& out) {
  while (!events_.empty() && events_.front().at <= now_ns && !hung_) {
    const Event& e = events_.front();
    out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    // Ends the loop as well: events still queued behind a hang-up are not sent.
    if (e.hang_up) hung_ = true;
    events_.pop_front();
  }
}

uint64_t ScriptedPeer::next_output_ns(uint64_t) {
  if (hung_ || events_.empty()) return UINT64_MAX;
  return events_.front().at;
}

void ScriptedPeer::on_byte(uint8_t c, uint64_t now) {
  switch (rx_) {
    case Rx::Idle:
      if (c == 0x10) {
        cur_ = {c};
        rx_ = Rx::Dle;
      }
      break;
    case Rx::Dle:
      if (c == 0x01 || c == 0x02) {
        cur_.push_back(c);
        header_left_ = 2;  // address and control travel raw
        rx_ = Rx::Header;
      } else if (c == 0x06 || c == 0x15 || c == 0x16 || c == 0x18) {
        rx_ = Rx::Idle;
        reply_seen(c, now);
      } else {
        pc_controls.push_back(c);
        rx_ = c == 0x10 ? Rx::Dle : Rx::Idle;
      }
      break;
    case Rx::Header:
      cur_.push_back(c);
      if (--header_left_ == 0) rx_ = Rx::Data;
      break;
    case Rx::Data:
      cur_.push_back(c);
      if (c == 0x10) rx_ = Rx::DataDle;
      break;
    case Rx::DataDle:
      cur_.push_back(c);
      // A doubled DLE is consumed as a pair, so its second byte cannot be mistaken for the start
      // of an end pair.
      rx_ = (c == 0x03 || c == 0x17) ? Rx::Crc1 : Rx::Data;
      break;
    case Rx::Crc1:
      cur_.push_back(c);
      rx_ = Rx::Crc2;
      break;
    case Rx::Crc2:
      cur_.push_back(c);
      rx_ = Rx::Idle;
      // The CRC is not checked: a damaged frame is recorded and answered like a good one.
      frame_done(now);
      break;
  }
}

void ScriptedPeer::frame_done(uint64_t now) {
  frames.push_back(cur_);
  frame_times.push_back(now);
  int reply = default_reply;
  if (!frame_replies.empty()) {
    // A scripted 0 uses up its place in the list although nothing is sent.
    reply = frame_replies.front();
    frame_replies.pop_front();
  }
  if (reply != 0) schedule(now + reply_delay_ns, Bytes{0x10, static_cast<uint8_t>(reply)}, false);
}

void ScriptedPeer::reply_seen(int reply, uint64_t now) {
  pc_replies.push_back(reply);
  reply_times_.push_back(now);
  int seen = static_cast<int>(reply_times_.size()) - 1;
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (it->after_replies == seen) {
      schedule(now + it->delay_ns, it->bytes, it->hang_up);
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
}

LinkRig::LinkRig(uint8_t protocol, uint16_t packet) {
  // The fake clock goes in first because link_setup takes its tick base from the clock. The
  // protocol comes last because link_setup zeroes it.
  clock_install(&clock);
  peer = std::make_unique<ScriptedPeer>(clock.monotonic_ns());
  link = std::make_unique<Link>();
  link_setup(*link, serial_line_open(*peer), packet);
  link_protocol_set(*link, protocol);
}

LinkRig::~LinkRig() {
  // The link is taken down while the peer behind its line and the fake clock still exist.
  link_release(*link);
  link.reset();
  clock_install(nullptr);
  while (keyboard_abort_pending()) keyboard_poll();  // keys a test left unused
}

Bytes rx_contents(const Link& link) {
  Bytes out;
  for (size_t i = 0; i < link.rx.count; ++i) out.push_back(link_ring_peek(link.rx, i));
  return out;
}
