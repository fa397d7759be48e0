// Any bytes as a listing file, shown in the listing viewer with any keys: rows are filled
// without a fault, the view never leaves the listing (its top line stays within 0 and
// the line count, which is the file's line feeds), and the viewer returns when the keys
// run out.
//
// Input: byte 0 is the number of keys that follow (modulo 25, one byte each, see
// FuzzScreen); the rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/fuzz_scratch.h"
#include "print/listing_viewer.h"
#include "shared/forms/screen_fuzzutil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzz_scratch_drive("listing_viewer_fuzz");
  const size_t keys = std::min<size_t>(data[0] % 25, size - 1);
  const uint8_t* file = data + 1 + keys;
  const size_t file_size = size - 1 - keys;
  if (!fuzz_put_file("C:\\FUZZ.LST", {file, file_size})) std::abort();
  FuzzScreen screen;
  screen.keys({data + 1, keys});
  if (listing_viewer("C:\\FUZZ.LST") != 1) std::abort();
  const ListingViewerState& s = listing_viewer_state();
  if (s.line_count != std::count(file, file + file_size, '\n')) std::abort();
  if (s.top_line < 0 || s.top_line > s.line_count) std::abort();
  return 0;
}
