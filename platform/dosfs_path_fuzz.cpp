// Any text as a DOS path, from any current directory the text can reach: whatever it
// says, the host path it translates to lies inside a mapped drive (the drive's root, then
// plain names: no ".", "..", empty name or '/'), and turned back into DOS form it leads
// to the same host path.
//
// Input: the first byte's low bit set makes the text up to the first newline a directory
// to change to first; the rest is the path.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfs.h"
#include "platform/fuzz_scratch.h"

namespace {

struct Drive {
  char letter;
  std::string root;
};

// C: and D: side by side, E: nested inside C:; names in mixed case, no two alike but for
// their case.
const std::vector<Drive>& drives() {
  static const std::vector<Drive> d = [] {
    const std::string base = fuzz_scratch_dir("dosfs_path_fuzz");
    for (const char* dir :
         {"/c", "/c/Work", "/c/Work/deep", "/c/sub", "/c/sub/Inner", "/d", "/d/DATA"})
      mkdir((base + dir).c_str(), 0755);
    std::vector<Drive> out = {{'C', base + "/c"}, {'D', base + "/d"}, {'E', base + "/c/sub"}};
    return out;
  }();
  return d;
}

void map_drives() {
  dosfs_reset_drives();
  for (const Drive& d : drives()) dosfs_map_drive(d.letter, d.root);
  if (!dosfs_change_dir("C:\\WORK")) std::abort();
}

bool plain_names_below(std::string_view host, const std::string& root) {
  if (host.substr(0, root.size()) != root) return false;
  std::string_view rest = host.substr(root.size());
  if (rest.empty()) return true;
  if (rest[0] != '/') return false;
  rest.remove_prefix(1);
  for (;;) {
    const size_t slash = rest.find('/');
    const std::string_view name = rest.substr(0, slash);
    if (name.empty() || name == "." || name == "..") return false;
    if (slash == std::string_view::npos) return true;
    rest.remove_prefix(slash + 1);
  }
}

bool inside_a_drive(const std::string& host) {
  for (const Drive& d : drives())
    if (plain_names_below(host, d.root)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  map_drives();
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    const size_t nl = text.find('\n');
    const std::string_view dir = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    dosfs_change_dir(dir);
    std::string cwd, cwd_host;
    if (dosfs_current_dir(cwd) && (!dosfs_to_host(cwd, cwd_host) || !inside_a_drive(cwd_host)))
      std::abort();
  }
  std::string host;
  if (!dosfs_to_host(text, host)) return 0;
  if (!inside_a_drive(host)) std::abort();
  std::string dos, again;
  if (dosfs_from_host(host, dos) && (!dosfs_to_host(dos, again) || again != host)) std::abort();
  return 0;
}
