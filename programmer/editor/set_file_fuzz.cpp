// set_file_read over arbitrary file contents: the input is written as a set file in a
// temporary directory mapped as drive C: and read as each of the four lists; a set that
// loads is written again and must read back the same.
//
// The first input byte chooses how the file is made: even, the rest of the input as it
// is; odd, the rest with its header checksum made right (so the search gets past it).
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dosfs.h"
#include "programmer/editor/set_file.h"

namespace {

int quiet_sink(int, std::string_view, std::string_view) { return 0; }

char fuzz_dir_path[32] = "/tmp/set_fuzz_XXXXXX";

const std::string& fuzz_dir() {
  static const std::string dir = [] {
    if (!mkdtemp(fuzz_dir_path)) return std::string("/tmp");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(fuzz_dir_path, ec);
    });
    return std::string(fuzz_dir_path);
  }();
  return dir;
}

bool put_file(const char* path, std::span<const uint8_t> bytes) {
  dosfs_remove(path);
  DosFile f;
  return f.create_work(path) && f.write(bytes) && f.commit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dosfs_map_drive('C', fuzz_dir());
  if (size == 0) return 0;
  std::vector<uint8_t> file(data + 1, data + size);
  if ((data[0] & 1) && file.size() >= PersonalityHeader::SIZE) {
    PersonalityHeader h;
    std::copy_n(file.begin(), PersonalityHeader::SIZE, h.b.begin());
    personality_header_checksum_set(h);
    std::copy(h.b.begin(), h.b.end(), file.begin());
  }
  if (!put_file("C:\\FUZZ.SET", file)) return 0;
  for (ed::SetList l : {ed::SetList::frequency, ed::SetList::group, ed::SetList::icall, ed::SetList::phone}) {
    ed::SetFile s;
    if (!ed::set_file_read("C:\\FUZZ.SET", l, "FUZZ", s, quiet_sink)) continue;
    if (!ed::set_file_write("C:\\OUT.SET", s, "FUZZ", quiet_sink)) abort();
    ed::SetFile back;
    if (!ed::set_file_read("C:\\OUT.SET", l, "FUZZ", back, quiet_sink)) abort();
    if (back.kind != s.kind || back.record != s.record || back.members != s.members) abort();
  }
  return 0;
}
