// Bounded table look-ups and sub-block walks.
#include "radio/codec/image/image_walk.h"

#include <algorithm>

int image_loaded(const ImageState& image, Store s) {
  const int loaded = s == Store::eeprom ? image.eeprom_loaded : image.flash_loaded;
  return std::clamp(loaded, 0, int(image_bytes(image, s).size()));
}

uint16_t descriptor_entry_find(ImageState& image, int table) {
  if (!table_id_valid(table)) return TABLE_ABSENT;
  // Slots count from 0, so with 50 slots the last entry is slot 49 and slot 50 is already absent.
  if (image.catalogue[size_t(table - 1)].slot >= image.descriptor_slots) return TABLE_ABSENT;
  return descriptor_entry_get(image, table);
}

int subblock_at(const ImageState& image, Store s, int header, int limit, SubBlockView& out) {
  const int buffer = int(image_bytes(image, s).size());
  if (limit > buffer) limit = buffer;
  // Taking 4 from the limit keeps all header bytes below it; a limit under 4 goes negative and
  // refuses every header.
  if (header < 0 || header > limit - SUBBLOCK_HEADER_SIZE) return 0;
  const int header_length = image_get_u8(image, s, header);
  const int data_offset = image_get_u8(image, s, header + 1);
  // These tests keep fixed_size from going negative, so the end never lies before the fixed part;
  // an offset of 3 fails the first.
  if (data_offset < SUBBLOCK_HEADER_SIZE || data_offset < header_length) return 0;
  SubBlockView v;
  v.header = header;
  v.fixed = header + SUBBLOCK_HEADER_SIZE;
  v.fixed_size = data_offset - header_length;
  v.records = v.fixed + v.fixed_size;
  v.count = image_get_u8(image, s, header + 2);
  v.record_size = image_get_u8(image, s, header + 3);
  v.end = v.records + v.count * v.record_size;
  out = v;
  return 1;
}
