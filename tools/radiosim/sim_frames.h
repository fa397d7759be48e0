// The radio's framing: taking the PC's byte stream apart into control pairs and frames,
// and building the frames the radio sends. Internal to the simulator.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

constexpr uint8_t SOH = 0x01, STX = 0x02, ETX = 0x03, EOT = 0x04, ENQ = 0x05, ACK = 0x06;
constexpr uint8_t DLE = 0x10, NAK = 0x15, SYN = 0x16, ETB = 0x17, CAN = 0x18;
constexpr uint8_t LOADER_ADDRESS = 2, APP_ADDRESS = 0xFF;

struct RxEvent {
  enum Kind { CONTROL, FRAME, BAD_FRAME } kind = CONTROL;
  uint8_t code = 0;   // CONTROL: the byte after DLE
  uint8_t start = 0;  // FRAME: SOH or STX
  uint8_t address = 0, control = 0;
  uint8_t end = 0;  // ETX or ETB
  bool crc_ok = false;
  std::vector<uint8_t> data;  // unstuffed, marker included
};

// Reads the PC's bytes one at a time. A frame is checked against its CRC over the bytes
// as they came (doubled DLEs included) from the leading DLE through ETX or ETB.
class FrameParser {
 public:
  explicit FrameParser(size_t max_frame = 258) : max_frame_(max_frame) {}
  // True when byte b completed an event (copied into ev).
  bool feed(uint8_t b, RxEvent& ev);
  bool in_frame() const { return state_ != HUNT && state_ != HUNT_DLE; }
  void reset();

 private:
  enum State { HUNT, HUNT_DLE, ADDRESS, CONTROL_BYTE, DATA, DATA_DLE, CRC_LOW, CRC_HIGH };
  void start_frame(uint8_t start);
  State state_ = HUNT;
  size_t max_frame_;
  std::vector<uint8_t> raw_;
  RxEvent frame_;
  uint8_t crc_low_ = 0;
};

// Builds the radio's next frame from message bytes msg[pos..]: header, the 0x00 0x7F
// marker on the first frame in the application protocol, stuffed data, trailer, CRC.
// Returns the position after the data it took.
size_t frame_build(const std::vector<uint8_t>& msg, size_t pos, bool first, bool loader,
                   uint8_t address, uint8_t control, int packet_size, std::vector<uint8_t>& frame);

}  // namespace sim
