// A minimal PC side for the simulator's tests: it builds the PC's frames, takes the
// radio's output apart, acknowledges the radio's frames and moves a FakeClock while it
// waits. It is written apart from the simulator's own framing (and from the link
// library) so that each checks the other.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tools/radiosim/radiosim.h"

namespace simtest {

constexpr uint8_t SOH = 0x01, STX = 0x02, ETX = 0x03, EOT = 0x04, ENQ = 0x05, ACK = 0x06;
constexpr uint8_t DLE = 0x10, NAK = 0x15, SYN = 0x16, ETB = 0x17, CAN = 0x18;

uint64_t ticks(uint32_t n);
uint64_t ms(uint64_t n);

// The PC's frames for one message. control is the PC's control byte, updated as the
// PC does (cleared bit 0 and +2 in the application protocol at the message's start,
// bit 0 toggled after every frame, as if each were acknowledged).
std::vector<std::vector<uint8_t>> pc_frames(const std::vector<uint8_t>& msg, bool loader,
                                            uint8_t& control, int packet_size = 256);
// One frame by hand (no stuffing rules beyond doubling DLE).
std::vector<uint8_t> pc_frame(uint8_t start, uint8_t address, uint8_t control,
                              const std::vector<uint8_t>& data, uint8_t end);

struct PcEvent {
  bool frame = false;
  uint8_t code = 0;  // control pair: the byte after DLE
  uint8_t start = 0, address = 0, control = 0, end = 0;
  bool crc_ok = false;
  std::vector<uint8_t> data;  // unstuffed, marker included
  uint64_t at = 0;
};

class PcParser {
 public:
  // Appends to events what byte b completes.
  void feed(uint8_t b, uint64_t at, std::deque<PcEvent>& events);

 private:
  int state_ = 0;
  std::vector<uint8_t> raw_;
  PcEvent cur_;
  uint8_t low_ = 0;
};

class PcLink {
 public:
  PcLink(RadioSim& sim, FakeClock& clock) : sim_(sim), clock_(clock) {}

  void send(const std::vector<uint8_t>& bytes);
  // The next control pair or frame from the radio within wait_ns; false on time-out.
  bool next(PcEvent& ev, uint64_t wait_ns);
  // Everything the radio sends within wait_ns, raw.
  std::vector<uint8_t> collect(uint64_t wait_ns);
  // DLE EOT, then DLE ENQ: the radio's answer code (0 when none). After DLE ACK it sends
  // DLE CAN unless told not to, and sets the flavour.
  int handshake(bool send_can = true);
  // Sends a message frame by frame, each frame sent again after NAK, SYN or silence up to
  // ten times. The radio's answer to the last frame sent (ACK, NAK, ...), or 0.
  int send_message(const std::vector<uint8_t>& msg);
  // Receives one message of the radio's, acknowledging each frame; false on time-out.
  bool receive_message(std::vector<uint8_t>& msg, uint64_t wait_ns = ticks(18));
  // send_message, then receive_message: false unless both worked.
  bool command(const std::vector<uint8_t>& msg, std::vector<uint8_t>& reply);

  bool loader = false;
  uint8_t tx_control = 0;
  int packet_size = 256;
  std::vector<PcEvent> frames_seen;  // every frame the radio sent

 private:
  RadioSim& sim_;
  FakeClock& clock_;
  PcParser parser_;
  std::deque<PcEvent> events_;
};

// A state directory under /tmp, removed with its contents when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The profile tests start from: qvr2 with a small code image.
SimProfile test_profile(const char* name = "qvr2");

}  // namespace simtest
