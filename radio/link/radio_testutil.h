// Test equipment for the start-up, the command set and the transfers: the simulated radio
// on a fake clock behind a tap that records the line and can press ESC at the right
// moment, a scratch drive for files, and small scripted radios for answers the
// simulator does not give.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_line.h"
#include "radio/link/link.h"
#include "tools/radiosim/radiosim.h"

using ByteVec = std::vector<uint8_t>;

constexpr int KEY_ESC_WORD = 0x011B;

// Forwards the line to another peer and watches it: DTR changes, and an ESC pushed on
// the keyboard as soon as the far end has sent DLE ACK (so it lands in the reply wait
// that follows an acknowledged command, not in the send).
class TapPeer : public LinePeer {
 public:
  explicit TapPeer(LinePeer& inner) : inner_(inner) {}
  void receive(const uint8_t* data, size_t n, uint64_t now_ns) override;
  void transmit(uint64_t now_ns, std::vector<uint8_t>& out) override;
  uint64_t next_output_ns(uint64_t now_ns) override { return inner_.next_output_ns(now_ns); }
  void line_changed(int baud, int stop_bits, bool dtr, bool rts) override;
  bool hung_up() override { return inner_.hung_up(); }

  bool esc_after_ack = false;  // armed: push ESC after the next DLE ACK
  std::vector<bool> dtr_log;   // every DTR state the PC set, in order
  std::vector<int> baud_log;   // every rate the PC set, in order

 private:
  LinePeer& inner_;
  bool last_dle_ = false;
};

// The simulated radio and an open link to it on a fake clock.
struct SimRig {
  explicit SimRig(const SimProfile& profile = SimProfile{}, const SimFaults& faults = {},
                  bool dtr = false);
  ~SimRig();
  // link_connect at the wanted rate (0: search).
  LinkStatus connect(uint32_t wanted = 0);
  uint64_t now() { return clock.monotonic_ns(); }

  FakeClock clock;
  std::unique_ptr<RadioSim> sim;
  std::unique_ptr<TapPeer> tap;
  Link link;
};

// A scratch directory mapped as drive T: (removed at the end).
struct ScratchDrive {
  ScratchDrive();
  ~ScratchDrive();
  // "T:\NAME"
  static std::string dos(const std::string& name) { return "T:\\" + name; }
  bool write(const std::string& name, const ByteVec& bytes) const;
  ByteVec read(const std::string& name) const;
  bool exists(const std::string& name) const;
  std::string host;
};

// Data of n bytes in a pattern that holds every byte value, DLE included.
ByteVec pattern_bytes(size_t n, uint32_t seed = 1);

// A radio that answers every DLE ENQ with a fixed reply (for example "e", the KXTR
// answer) and is otherwise silent.
class EnquiryPeer : public LinePeer {
 public:
  explicit EnquiryPeer(ByteVec answer) : answer_(std::move(answer)) {}
  void receive(const uint8_t* data, size_t n, uint64_t now_ns) override;
  void transmit(uint64_t now_ns, std::vector<uint8_t>& out) override;
  uint64_t next_output_ns(uint64_t now_ns) override;
  int enquiries = 0;

 private:
  ByteVec answer_;
  ByteVec pending_;
  uint64_t due_ = UINT64_MAX;
  bool last_dle_ = false;
};
