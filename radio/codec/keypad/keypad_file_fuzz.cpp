// Keypad files and special keypad configuration lines from arbitrary bytes: the keypad
// file checks, the old-name conversion and toggle mending, the keypad data built from
// either map, and every .SK line of the input parsed and applied to that record. Nothing
// may read or write outside the records.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "radio/codec/keypad/keypad_data.h"
#include "radio/codec/keypad/keypad_file.h"
#include "radio/codec/keypad/sk_file.h"

namespace {
int silent(int, std::string_view, std::string_view) {
  return 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> in(data, size);
  KeypadFileRecord k;
  if (keypad_file_from_bytes(in, k, "FUZZ", "C:\\FUZZ.CUK", silent)) {
    for (int slot = 0; slot < KEYPAD_SLOTS; ++slot)
      for (KeypadMap m : {KeypadMap::system, KeypadMap::scan})
        if (keypad_slot_name(k, m, slot).size() > KEYPAD_SLOT_NAME_WIDTH) __builtin_trap();
    for (int slot : {16, 19, 20, 21, 23})
      if (keypad_slot_index(k, KeypadMap::system, slot) > 2 ||
          keypad_slot_index(k, KeypadMap::scan, slot) > 2)
        __builtin_trap();
  } else if (size >= KeypadFileRecord::SIZE) {
    std::copy_n(data, KeypadFileRecord::SIZE, k.b.begin());  // a record of any kind byte
  }
  KeypadDataRecord r;
  keypad_data_fill(k, r);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  while (at < text.size()) {
    size_t n = text.find('\n', at);
    n = n == std::string_view::npos ? text.size() - at : n - at + 1;
    if (n > size_t(SK_LINE_MAX)) n = SK_LINE_MAX;
    if (!special_keypad_apply_line(special_keypad_parse_line(text.substr(at, n)), r, silent)) break;
    at += n;
  }
  keypad_data_crc_store(r);
  return 0;
}
