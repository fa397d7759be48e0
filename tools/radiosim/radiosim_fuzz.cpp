// Fuzzes the simulated radio with a PC that sends raw bytes, well-framed command
// messages of the fuzzer's choosing, answers and pauses.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared/personality/utils.h"
#include "tools/radiosim/radiosim.h"

namespace {

std::vector<uint8_t> frame_of(const std::vector<uint8_t>& msg, uint8_t control) {
  std::vector<uint8_t> f = {0x10, 0x01, 0xFF, control, 0x00, 0x7F};
  for (uint8_t b : msg) {
    f.push_back(b);
    if (b == 0x10) f.push_back(0x10);
  }
  f.push_back(0x10);
  f.push_back(0x17);
  uint16_t crc = crc16_update(f.data(), f.size(), 0);
  f.push_back(static_cast<uint8_t>(crc));
  f.push_back(static_cast<uint8_t>(crc >> 8));
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  SimProfile p;
  const char* names[] = {"qvr2", "rom6", "taven", "kolib"};
  sim_profile_named(names[data[0] & 3], p);
  p.code_size = 512;
  p.mode = (data[0] & 4) ? SimMode::RAM_BOOT : SimMode::APPLICATION;
  if ((data[0] & 0x30) == 0x30) p.mode = SimMode::KXTR;  // the ASIC's byte exchange first
  SimFaults f;
  f.drop_rate = (data[0] & 8) ? 0.01 : 0.0;
  RadioSim sim(p, f);
  uint64_t now = 1000000000;
  std::vector<uint8_t> out;
  const uint8_t hello[] = {0x10, 0x04, 0x10, 0x05, 0x10, 0x18};
  sim.receive(hello, sizeof hello, now);
  uint8_t control = 0;
  size_t i = 1;
  while (i + 2 <= size) {
    uint8_t kind = data[i] & 3;
    size_t len = data[i + 1];
    i += 2;
    if (len > size - i) len = size - i;
    std::vector<uint8_t> chunk(data + i, data + i + len);
    i += len;
    if (kind == 0) {
      sim.receive(chunk.data(), chunk.size(), now);
    } else if (kind == 1 && !chunk.empty()) {
      control = static_cast<uint8_t>((control & 0xFE) + 2);
      std::vector<uint8_t> fr = frame_of(chunk, control);
      sim.receive(fr.data(), fr.size(), now);
    } else if (kind == 2) {
      const uint8_t ack[] = {0x10, static_cast<uint8_t>(len & 1 ? 0x15 : 0x06)};
      sim.receive(ack, sizeof ack, now);
    }
    // Time moves to the radio's next output (or on by the chunk's length in ticks).
    uint64_t next = sim.next_output_ns(now);
    now = next != UINT64_MAX && next > now ? next : now + (len + 1) * 55000000ull;
    sim.transmit(now, out);
    out.clear();
  }
  return 0;
}
