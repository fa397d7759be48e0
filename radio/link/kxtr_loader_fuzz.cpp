// Any bytes as a KXTR loader file, loaded into the simulated radio's ASIC or into an ASIC
// that answers with bytes of the input: the load never faults and always returns; into
// the simulated ASIC a usable loader file (16 bytes to 64 KiB) is loaded and started,
// and any other file is refused before anything is loaded (82).
//
// Input: byte 0's low bit chooses the scripted ASIC; bytes 1 and 2 (big-endian) the
// loader file's length taken from what follows; the rest is the scripted ASIC's answers,
// one byte a tick.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/fuzz_scratch.h"
#include "platform/serial_line.h"
#include "radio/link/boot_loader.h"
#include "radio/link/link_loaders.h"
#include "radio/link/link_open.h"
#include "tools/radiosim/radiosim.h"

namespace {

// An ASIC that sends the given bytes one a tick from the start, whatever it is sent.
class ScriptedAsic : public LinePeer {
 public:
  ScriptedAsic(const uint8_t* data, size_t n, uint64_t start)
      : bytes_(data, data + n), start_(start) {}
  void receive(const uint8_t*, size_t, uint64_t) override {}
  void transmit(uint64_t now, std::vector<uint8_t>& out) override {
    while (next_ < bytes_.size() && due(next_) <= now) out.push_back(bytes_[next_++]);
  }
  uint64_t next_output_ns(uint64_t) override {
    return next_ < bytes_.size() ? due(next_) : UINT64_MAX;
  }

 private:
  uint64_t due(size_t i) const { return start_ + clock_ticks_to_ns(uint32_t(i + 1)); }
  std::vector<uint8_t> bytes_;
  uint64_t start_;
  size_t next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  fuzz_scratch_drive("kxtr_loader_fuzz");
  const size_t loader_size = std::min<size_t>(size_t(data[1] << 8 | data[2]), size - 3);
  if (!fuzz_put_file("C:\\LOADER.BIN", {data + 3, loader_size}) ||
      !fuzz_put_file(std::string("C:\\") + KXTR_LOADER_CONFIG,
                     fuzz_bytes("LOADER.BIN\r\nFF8000\r\n")))
    std::abort();
  FakeClock clock;
  clock_install(&clock);
  {
    std::unique_ptr<LinePeer> peer;
    RadioSim* sim = nullptr;
    if (data[0] & 1) {
      peer = std::make_unique<ScriptedAsic>(data + 3 + loader_size, size - 3 - loader_size,
                                            clock.monotonic_ns());
    } else {
      SimProfile p;
      p.mode = SimMode::KXTR;
      auto s = std::make_unique<RadioSim>(p);
      sim = s.get();
      peer = std::move(s);
    }
    Link link;
    if (link_open_port(link, serial_line_open(*peer), 256, 0, false) != LINK_OK) std::abort();
    const LinkStatus s = kxtr_loader_start(link, "C:\\");
    if (sim) {
      const bool usable =
          int64_t(loader_size) >= LOADER_MIN_SIZE && int64_t(loader_size) <= LOADER_MAX_SIZE;
      if (usable != (s == LINK_OK) || usable != sim->asic_running()) std::abort();
      if (!usable && s != LINK_NO_LOADER) std::abort();
    }
    link_close(link);
  }
  clock_install(nullptr);
  return 0;
}
