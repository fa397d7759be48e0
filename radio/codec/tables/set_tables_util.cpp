// Member counts, system kinds and the in-order sub-block walk of the set-based tables.
#include "radio/codec/tables/set_tables_util.h"

#include "radio/codec/image/image_errors.h"

int subblock_count_fits(ImageState& image, int n) {
  if (n >= 0 && n <= SUBBLOCK_COUNT_MAX) return 1;
  return image_error_set(image, IMAGE_ERROR_SET_TOO_LARGE);
}

// Stops at the first set that is too large. With extra = 1 a set of 254 members passes (255),
// while one of 255 fails (256).
int sets_fit_subblocks(ImageState& image, const Personality& p, SetKind k, int extra) {
  const int sets = section_count(p, set_section(k));
  for (int s = 0; s < sets; ++s)
    if (!subblock_count_fits(image, set_members(p, k, s).count + extra)) return 0;
  return 1;
}

bool system_is_conv(const Personality& p, int i) {
  return i >= 0 && i < section_count(p, Section::systems) &&
         get(p.systems[size_t(i)], sys::TYPE) == sys::TYPE_CONVENTIONAL;
}

bool personality_has_trunked_system(const Personality& p) {
  const int n = section_count(p, Section::systems);
  // The negation is sound only because i stays within the count: system_is_conv also returns false
  // for an index out of range.
  for (int i = 0; i < n; ++i)
    if (!system_is_conv(p, i)) return true;
  return false;
}

bool personality_has_conv_system(const Personality& p) {
  const int n = section_count(p, Section::systems);
  for (int i = 0; i < n; ++i)
    if (system_is_conv(p, i)) return true;
  return false;
}

// For k > 0 the position comes from sb alone, so the caller must pass the same view each time and
// raise k by one; k itself does not seek.
int subblock_step(CodecRun& run, TableId table, int at, int k, SubBlockView& sb) {
  return k == 0 ? table_subblock_first(run, table, at, sb)
                : table_subblock_next(run, table, sb, sb);
}

int table_written_at(const ImageState& image, TableId table) {
  const int number = table_number(table);
  const int slot = image.catalogue[size_t(number - 1)].slot;
  if (slot >= image.descriptor_slots) return -1;
  const int entry = DESCRIPTOR_ENTRY_START + DESCRIPTOR_ENTRY_SIZE * slot;
  // The offset is big-endian in the entry's second and third bytes: 0x01 0x2C gives 300.
  const int at = image.eeprom[size_t(entry) + 1] << 8 | image.eeprom[size_t(entry) + 2];
  const Store s = table_store(image, table);
  if (at == TABLE_ABSENT || at + OBJECT_HEADER_SIZE > image_length(image, s)) return -1;
  // The last byte of an object header is the table number, which tells this table from another at
  // that offset.
  return image_get_u8(image, s, at + OBJECT_HEADER_SIZE - 1) == number ? at : -1;
}

int table_written_subblock(const ImageState& image, TableId table, int k, SubBlockView& sb) {
  const int at = table_written_at(image, table);
  if (at < 0 || k < 0) return 0;
  const Store s = table_store(image, table);
  const int limit = image_length(image, s);
  int header = at + OBJECT_HEADER_SIZE;
  // No sub-block count bounds the walk; it ends at k or at the first header that does not fit. sb
  // doubles as the cursor, so after a 0 it is not sub-block k.
  for (int i = 0;; ++i) {
    if (!subblock_at(image, s, header, limit, sb) || sb.end > limit) return 0;
    if (i == k) return 1;
    header = subblock_next_header(sb);
  }
}
