// The tests' minimal PC side.
#include "tools/radiosim/sim_testutil.h"

#include <stdlib.h>

#include <filesystem>

#include "shared/personality/utils.h"

namespace simtest {

uint64_t ticks(uint32_t n) {
  return clock_ticks_to_ns(n);
}
uint64_t ms(uint64_t n) {
  return n * 1000000;
}

// Only data bytes are doubled: data 10 goes out as 10 10, while address and control go as they
// are. The CRC runs from the first DLE through the end code, doubled bytes included, and follows
// low byte first without doubling. PcParser::feed relies on the same coverage.
std::vector<uint8_t> pc_frame(uint8_t start, uint8_t address, uint8_t control,
                              const std::vector<uint8_t>& data, uint8_t end) {
  std::vector<uint8_t> f = {DLE, start, address, control};
  for (uint8_t b : data) {
    f.push_back(b);
    if (b == DLE) f.push_back(DLE);
  }
  f.push_back(DLE);
  f.push_back(end);
  uint16_t crc = crc16_update(f.data(), f.size(), 0);
  f.push_back(static_cast<uint8_t>(crc));
  f.push_back(static_cast<uint8_t>(crc >> 8));
  return f;
}

// An empty message still gives one frame, ended by ETB, because the loop tests at the bottom. In
// the application protocol a control byte of 0x05 becomes 0x06 for the first frame and 0x07 for
// the second.
std::vector<std::vector<uint8_t>> pc_frames(const std::vector<uint8_t>& msg, bool loader,
                                            uint8_t& control, int packet_size) {
  std::vector<std::vector<uint8_t>> frames;
  uint8_t address = loader ? 2 : 0xFF;
  control = static_cast<uint8_t>((control & 0xFE) + (loader ? 0 : 2));
  size_t i = 0;
  bool first = true;
  do {
    std::vector<uint8_t> data;
    // Eight bytes are framing: four before the data, then DLE, the end code and two CRC bytes. At
    // 256 that leaves 248, or 246 after the marker. packet_size must be at least 10, so that a
    // doubled DLE fits and the loop can advance.
    int room = packet_size - 8;
    if (first && !loader) {
      data = {0x00, 0x7F};
      room -= 2;
    }
    while (room > 0 && i < msg.size()) {
      // A DLE costs two bytes on the wire, and its pair is never split between frames.
      int need = msg[i] == DLE ? 2 : 1;
      if (need > room) break;
      data.push_back(msg[i++]);
      room -= need;
      // A doubled DLE followed by EOT would put 10 10 04 on the wire, which contains the pair DLE
      // EOT. Ending the frame here keeps the two apart.
      if (loader && need == 2 && i < msg.size() && (msg[i] == EOT || msg[i] == ENQ)) break;
    }
    frames.push_back(
        pc_frame(first ? SOH : STX, address, control, data, i >= msg.size() ? ETB : ETX));
    control ^= 1;
    first = false;
  } while (i < msg.size());
  return frames;
}

// Takes one byte at a time and keeps its state between calls, so a frame may arrive in pieces. A
// frame with a bad CRC is still reported, with crc_ok false, and receive_message answers it with
// NAK.
void PcParser::feed(uint8_t b, uint64_t at, std::deque<PcEvent>& events) {
  // HUNT must stay first, since state_ starts at 0.
  enum { HUNT, ESC, ADDR, CTL, DATA, DATA_ESC, CRC1, CRC2 };
  switch (state_) {
    case HUNT:
      if (b == DLE) state_ = ESC;
      return;
    case ESC:
      if (b == SOH || b == STX) {
        // raw_ keeps the bytes as sent, doubled DLEs included, because the CRC covers them in that
        // form.
        raw_ = {DLE, b};
        cur_ = PcEvent{};
        cur_.frame = true;
        cur_.start = b;
        state_ = ADDR;
      } else {
        PcEvent e;
        e.code = b;
        e.at = at;
        events.push_back(e);
        state_ = HUNT;
      }
      return;
    case ADDR:
      raw_.push_back(b);
      cur_.address = b;
      state_ = CTL;
      return;
    case CTL:
      raw_.push_back(b);
      cur_.control = b;
      state_ = DATA;
      return;
    case DATA:
      raw_.push_back(b);
      if (b == DLE)
        state_ = DATA_ESC;
      else
        cur_.data.push_back(b);
      return;
    case DATA_ESC:
      raw_.push_back(b);
      if (b == ETX || b == ETB) {
        cur_.end = b;
        state_ = CRC1;
      } else {
        cur_.data.push_back(b);  // DLE DLE; anything else is taken as data too
        state_ = DATA;
      }
      return;
    case CRC1:
      low_ = b;
      state_ = CRC2;
      return;
    default:
      cur_.crc_ok =
          static_cast<uint16_t>(low_ | b << 8) == crc16_update(raw_.data(), raw_.size(), 0);
      cur_.at = at;
      events.push_back(cur_);
      state_ = HUNT;
      return;
  }
}

void PcLink::send(const std::vector<uint8_t>& bytes) {
  sim_.receive(bytes.data(), bytes.size(), clock_.monotonic_ns());
}

// One transmit may complete several events; the rest stay queued for later calls. The radio is
// polled before the deadline is tested, so a wait of 0 still polls once.
bool PcLink::next(PcEvent& ev, uint64_t wait_ns) {
  uint64_t deadline = clock_.monotonic_ns() + wait_ns;
  for (;;) {
    if (!events_.empty()) {
      ev = events_.front();
      events_.pop_front();
      if (ev.frame) frames_seen.push_back(ev);
      return true;
    }
    uint64_t now = clock_.monotonic_ns();
    std::vector<uint8_t> out;
    sim_.transmit(now, out);
    for (uint8_t b : out) parser_.feed(b, now, events_);
    if (!events_.empty()) continue;
    if (now >= deadline) return false;
    uint64_t at = sim_.next_output_ns(now);
    // Time moves on by at least 1 ns, or the loop would spin on an output time already reached,
    // and never beyond the deadline. With now 100 and deadline 500, an output time of 100 sleeps
    // to 101 and one of 900 to 500.
    clock_.sleep_until_ns(std::min(deadline, std::max(at, now + 1)));
  }
}

// These bytes bypass the parser, so next will not see them. It returns only once the deadline is
// reached.
std::vector<uint8_t> PcLink::collect(uint64_t wait_ns) {
  uint64_t deadline = clock_.monotonic_ns() + wait_ns;
  std::vector<uint8_t> all;
  for (;;) {
    uint64_t now = clock_.monotonic_ns();
    sim_.transmit(now, all);
    if (now >= deadline) return all;
    uint64_t at = sim_.next_output_ns(now);
    clock_.sleep_until_ns(std::min(deadline, std::max(at, now + 1)));
  }
}

int PcLink::handshake(bool send_can) {
  send({DLE, EOT});
  clock_.advance_ticks(6);
  send({DLE, ENQ});
  PcEvent ev;
  if (!next(ev, ticks(4)) || ev.frame) return 0;
  loader = ev.code == ENQ;
  // pc_frames clears bit 0 first, so the loader's first frame carries 0x30; the application's
  // carries 0x02.
  tx_control = loader ? '1' : 0;
  if (ev.code == ACK && send_can) {
    send({DLE, CAN});
    clock_.advance_ticks(3);
  }
  return ev.code;
}

// A frame arriving in place of a control pair counts as silence. Each repeat sends the same bytes,
// control byte included. CAN, or ten tries without ACK, ends the message and leaves the remaining
// frames unsent.
int PcLink::send_message(const std::vector<uint8_t>& msg) {
  int last = 0;
  for (const std::vector<uint8_t>& f : pc_frames(msg, loader, tx_control, packet_size)) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      send(f);
      PcEvent ev;
      last = next(ev, ticks(8)) && !ev.frame ? ev.code : 0;
      if (last == ACK || last == CAN) break;
      if (last == SYN) clock_.advance_ticks(9);
    }
    if (last != ACK) return last;
  }
  return last;
}

// The time limit applies to each wait for an event, not to the whole message.
bool PcLink::receive_message(std::vector<uint8_t>& msg, uint64_t wait_ns) {
  msg.clear();
  for (;;) {
    PcEvent ev;
    if (!next(ev, wait_ns)) return false;
    if (!ev.frame) continue;
    if (!ev.crc_ok) {
      send({DLE, NAK});
      continue;
    }
    size_t skip = ev.start == SOH && !loader ? 2 : 0;
    // A frame with SOH starts the message over, so parts gathered earlier are dropped.
    if (ev.start == SOH) msg.clear();
    if (ev.data.size() >= skip)
      msg.insert(msg.end(), ev.data.begin() + static_cast<long>(skip), ev.data.end());
    send({DLE, ACK});
    if (ev.end == ETB) return true;
  }
}

bool PcLink::command(const std::vector<uint8_t>& msg, std::vector<uint8_t>& reply) {
  return send_message(msg) == ACK && receive_message(reply);
}

TempDir::TempDir() {
  // mkdtemp writes the final name into this buffer, so it must be a writable array.
  char tmpl[] = "/tmp/radiosim-test-XXXXXX";
  char* p = mkdtemp(tmpl);
  path_ = p ? p : "/tmp/radiosim-test-failed";
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure without throwing a filesystem error out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

SimProfile test_profile(const char* name) {
  SimProfile p;
  sim_profile_named(name, p);
  p.code_size = 1024;
  return p;
}

}  // namespace simtest
