// Walks every table of arbitrary image bytes as the readers do: descriptor entries, object
// headers and sub-blocks, with the descriptor's own layout bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "radio/codec/image/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<ImageState> image(new ImageState());
  image_init(*image);
  const size_t ee = size < image->eeprom.size() ? size : image->eeprom.size();
  std::memcpy(image->eeprom.data(), data, ee);
  const size_t fl = size - ee < image->flash.size() ? size - ee : image->flash.size();
  if (fl) std::memcpy(image->flash.data(), data + ee, fl);
  image->descriptor_header_length = image->eeprom[0];
  image->entry_area_start = image->eeprom[1];
  image->entry_size = image->eeprom[3];
  for (int t = 0; t <= TABLE_COUNT + 1; ++t) {
    const uint16_t at = descriptor_entry_get(*image, t);
    object_header_check(*image, t, at);
    for (int k = 0; k < 4; ++k) subblock_walk(*image, t, k);
    image_get_u32(*image, table_store(*image, t), at);
  }
  return 0;
}
