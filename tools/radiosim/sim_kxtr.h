// The ASIC of a simulated KXTR radio (SimMode::KXTR): until a loader has been loaded into
// it and started, the ASIC alone answers on the line, byte by byte, without framing:
//
//   DLE ENQ (the PC's handshake)  -> 'e'
//   0x40                          -> 'e' and the ASIC's revision byte (0x01)
//   'S' '3' / 'S' '9'             -> the ASIC switches to 38400 / 9600 (no answer)
//   '['                           -> ']', then it takes the load: start address (3 bytes,
//                                    big-endian), size - 1 (3 bytes), size bytes; at the
//                                    end it answers 'k' (taken)
//   'J'                           -> 'j', then the start address (3 bytes): when it is the
//                                    loaded address the loader runs and the radio behind
//                                    it answers the link protocol from then on
//
// The load and the start ('[' and 'J' onwards) need the PC's line at 2 stop bits: when
// the line reports 1 stop bit those bytes are lost. Bytes at a rate other than the
// ASIC's are lost too. Anything else is ignored.
#pragma once
#include <cstdint>
#include <vector>

namespace sim {

struct KxtrAsic {
  enum Phase { IDLE, SPEED, LOAD_HEAD, LOAD_DATA, START_ADDRESS } phase = IDLE;
  bool last_dle = false;
  std::vector<uint8_t> collected;  // header or address bytes
  uint32_t load_address = 0;
  uint32_t load_size = 0;
  uint32_t received = 0;
  bool loaded = false;
  bool running = false;
};

constexpr uint8_t ASIC_REVISION = 0x01;
constexpr uint8_t ASIC_TAKEN = 'k';

}  // namespace sim
