// Any text into every format, and the variable back to text: never a fault, the text
// shown always within the field's width.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int width = data[0] % (FIELD_WIDTH_MAX + 1);
  char text[FIELD_WIDTH_MAX + 1] = {};
  const size_t n = size - 1 < FIELD_WIDTH_MAX ? size - 1 : FIELD_WIDTH_MAX;
  std::memcpy(text, data + 1, n);
  for (const char format : {'B', 'S', 'I', 'U', 'Z', 'L', 'D', 'F', 'C', 'x'}) {
    alignas(8) char cell[FIELD_WIDTH_MAX] = {};
    field_convert_typed(cell, text, format, width);
    FieldDescriptor f{.width = static_cast<uint8_t>(width), .format = format, .cell = cell};
    char shown[FIELD_WIDTH_MAX + 1];
    field_format_value(f, shown);
    if (std::strlen(shown) > static_cast<size_t>(width)) __builtin_trap();
  }
  return 0;
}
