// Any bytes as a help file, viewed in either window with any keys: the viewer pages
// through it without a fault, returns when the keys run out, and puts back the screen it
// covered.
//
// Input: byte 0 chooses the window (low bit set: the narrow one of field help), byte 1
// the number of keys that follow (modulo 25) (one byte each, see FuzzScreen); the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/fuzz_scratch.h"
#include "shared/forms/form.h"
#include "shared/forms/help.h"
#include "shared/forms/screen_fuzzutil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  fuzz_scratch_drive("help_file_fuzz");
  dosfs_make_dir("C:\\HELP");
  const size_t keys = std::min<size_t>(data[1] % 25, size - 2);
  if (!fuzz_put_file("C:\\HELP\\FUZZ.HLP", {data + 2 + keys, size - 2 - keys})) std::abort();
  FuzzScreen screen;
  screen.keys({data + 2, keys});
  help_set_dir("C:\\HELP");
  screen_update();
  const std::string before = screen.fake->screen_text();
  help_view(nullptr, "FUZZ.HLP", data[0] & 1 ? KEY_F9 : KEY_F9 - 1);
  screen_update();
  if (screen.fake->screen_text() != before) std::abort();
  help_set_dir("");
  return 0;
}
