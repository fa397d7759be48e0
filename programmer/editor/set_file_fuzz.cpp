// set_file_read over arbitrary file contents: the input is written as a set file in a
// temporary directory mapped as drive C: and read as each of the four lists; a set that
// loads is written again and must read back the same.
//
// The first input byte chooses how the file is made: even, the rest of the input as it
// is; odd, the rest with its header checksum made right (so the search gets past it).
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/dosfs.h"
#include "platform/fuzz_scratch.h"
#include "programmer/editor/set_file.h"

namespace {

int quiet_sink(int, std::string_view, std::string_view) {
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_scratch_drive("set_fuzz");
  if (size == 0) return 0;
  std::vector<uint8_t> file(data + 1, data + size);
  if ((data[0] & 1) && file.size() >= PersonalityHeader::SIZE) {
    PersonalityHeader h;
    std::copy_n(file.begin(), PersonalityHeader::SIZE, h.b.begin());
    personality_header_checksum_set(h);
    std::copy(h.b.begin(), h.b.end(), file.begin());
  }
  if (!fuzz_put_file("C:\\FUZZ.SET", file)) return 0;
  for (ed::SetList l :
       {ed::SetList::frequency, ed::SetList::group, ed::SetList::icall, ed::SetList::phone}) {
    ed::SetFile s;
    if (!ed::set_file_read("C:\\FUZZ.SET", l, "FUZZ", s, quiet_sink)) continue;
    if (!ed::set_file_write("C:\\OUT.SET", s, "FUZZ", quiet_sink)) abort();
    ed::SetFile back;
    if (!ed::set_file_read("C:\\OUT.SET", l, "FUZZ", back, quiet_sink)) abort();
    if (back.kind != s.kind || back.record != s.record || back.members != s.members) abort();
  }
  return 0;
}
