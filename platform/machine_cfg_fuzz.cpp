// Any bytes as MACHINE.CFG: the file read from the program directory gives what its text
// parses to; a map that parsed has only absolute drive directories (without a trailing
// slash), every port named, and every drive it names is mapped once it is installed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/dosfs.h"
#include "platform/fuzz_scratch.h"
#include "platform/machine.h"

namespace {

bool sound(const MachineMap& m) {
  for (const auto& [letter, dir] : m.drives) {
    if (letter < 'A' || letter > 'Z' || dir.empty() || dir[0] != '/') return false;
    if (dir.size() > 1 && dir.back() == '/') return false;
  }
  for (int n = 1; n <= 8; ++n)
    if (m.com[n].empty()) return false;
  for (int n = 1; n <= 3; ++n)
    if (m.lpt[n].empty() || m.lpt[n] == "|") return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dir = fuzz_scratch_dir("machine_fuzz");
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The file's name in another letter case: it is found all the same.
  std::ofstream(dir + "/Machine.cfg", std::ios::binary | std::ios::trunc) << text;

  MachineMap parsed, loaded;
  std::string parse_error, load_error;
  const bool parsed_ok = machine_map_parse(text, parsed, &parse_error);
  const bool loaded_ok = machine_map_load(dir, loaded, &load_error);
  if (parsed_ok != loaded_ok || parse_error != load_error) std::abort();
  if (!parsed_ok) {
    if (parse_error.rfind("MACHINE.CFG line ", 0) != 0) std::abort();
    return 0;
  }
  if (!sound(parsed) || loaded.drives != parsed.drives || loaded.pc_xt != parsed.pc_xt)
    std::abort();
  machine_map_install(parsed);
  for (const auto& entry : parsed.drives)
    if (!dosfs_drive_mapped(entry.first)) std::abort();
  machine_map_install(machine_map_defaults());
  return 0;
}
