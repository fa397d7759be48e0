// Any bytes as the loader configuration file (qtrbl.cfg, kxtrrbl.cfg): the name it gives
// is a bare 8.3 name, and a loader it leads to is a usable file directly inside the
// current directory.
//
// Input: the first byte's low bit chooses the KXTR configuration; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/fuzz_scratch.h"
#include "radio/link/boot_loader.h"

namespace {

const std::string& scratch() {
  static const std::string dir = [] {
    const std::string d = fuzz_scratch_dir("boot_loader_config_fuzz");
    // Loader candidates: usable ones, one too small, and a directory.
    std::ofstream(d + "/LOADER.BIN", std::ios::binary) << std::string(64, 'L');
    std::ofstream(d + "/k.bin", std::ios::binary) << std::string(LOADER_MIN_SIZE, 'K');
    std::ofstream(d + "/TINY.BIN", std::ios::binary) << "abc";
    std::filesystem::create_directory(d + "/SUB.DIR");
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string& dir = scratch();
  fuzz_scratch_drive("boot_loader_config_fuzz");
  const bool kxtr = data[0] & 1;
  const char* config = kxtr ? KXTR_LOADER_CONFIG : QVR_LOADER_CONFIG;
  const std::string config_path = std::string("C:\\") + config;
  if (!fuzz_put_file(config_path, {data + 1, size - 1})) std::abort();

  std::string name;
  uint32_t start = 0;
  if (boot_loader_config_read(config_path, name, start) && !dosfs_is_8_3(name)) std::abort();

  std::string file;
  if (boot_loader_locate("C:\\", config, kxtr, start, file)) {
    std::string host;
    if (!boot_loader_file_usable(file) || !dosfs_to_host(file, host)) std::abort();
    const size_t slash = host.rfind('/');
    if (host.substr(0, slash) != dir) std::abort();
  }
  return 0;
}
