// Applying one special configuration command: finding its bytes in a single, multi or
// plain table and changing them by the direction's rule. No byte outside the table (its
// start up to table_end_offset) is ever read or changed, whatever the image holds.
#include <algorithm>

#include "radio/codec/image/image_walk.h"
#include "radio/codec/image/sc_file.h"

namespace {

uint8_t low(uint16_t v) {
  return uint8_t(v & 0xFF);
}

// The command's rule for one chosen byte. `read_value_stores`: the byte is a record byte of
// a multi table, where a read stores a given read value.
struct BytePatch {
  ImageState& image;
  Store store;
  int end;  // first byte beyond the table
  const SpecialConfigCommand& cmd;
  int direction;

  void apply(long at, bool read_value_stores = false) const {
    if (at < 0 || at >= end) return;
    uint8_t& b = image_bytes(image, store)[size_t(at)];
    if (direction == SC_DIRECTION_WRITE) {
      if (cmd.match_value == SC_ABSENT || b == low(cmd.match_value)) b = low(cmd.write_value);
      return;
    }
    if (read_value_stores && cmd.read_value != SC_ABSENT) {
      b = low(cmd.read_value);
      return;
    }
    if (cmd.read_value == SC_ABSENT && cmd.match_value != SC_ABSENT && b == low(cmd.write_value))
      b = low(cmd.match_value);
  }
};

int apply_single(const BytePatch& patch, int start) {
  const SpecialConfigCommand& cmd = patch.cmd;
  SubBlockView sb;
  if (!subblock_at(patch.image, patch.store, start + patch.image.object_header_length, patch.end,
                   sb))
    return 0;  // no sub-block inside the table: nothing to change
  if (cmd.mode == ScMode::fixed) {
    if (cmd.offset > sb.fixed_size) return SC_WARN_SINGLE_FIXED;
    patch.apply(long(sb.fixed) + cmd.offset - 1);
    return 0;
  }
  if (cmd.offset > sb.record_size) return SC_WARN_SINGLE_RECORD;
  for (int i = 0; i < sb.count; ++i)
    patch.apply(long(sb.records) + long(i) * sb.record_size + cmd.offset - 1);
  return 0;
}

int apply_multi(const BytePatch& patch, int start) {
  const SpecialConfigCommand& cmd = patch.cmd;
  SubBlockView sb;
  if (!subblock_at(patch.image, patch.store, start + patch.image.object_header_length, patch.end,
                   sb))
    return 0;
  const int fixed0 = sb.fixed_size;
  if (cmd.mode == ScMode::fixed && cmd.offset > fixed0) return SC_WARN_MULTI_FIXED;
  if (cmd.mode == ScMode::record && cmd.offset > sb.record_size) return SC_WARN_MULTI_RECORD;
  // Every sub-block whose fixed part starts inside the table; each step moves forward.
  while (sb.fixed < patch.end) {
    if (cmd.mode == ScMode::fixed) {
      patch.apply(long(sb.fixed) + cmd.offset - 1);
    } else {
      for (int i = 0; i < sb.count; ++i)
        patch.apply(long(sb.fixed) + fixed0 + long(i) * sb.record_size + cmd.offset - 1, true);
    }
    if (!subblock_at(patch.image, patch.store, subblock_next_header(sb), patch.end, sb)) break;
  }
  return 0;
}

int apply_plain(const BytePatch& patch, int start) {
  const SpecialConfigCommand& cmd = patch.cmd;
  if (cmd.mode == ScMode::record) return SC_WARN_PLAIN_RECORD;
  if (cmd.offset > patch.end - start) return SC_WARN_PLAIN_LENGTH;
  patch.apply(long(start) + cmd.offset - 1);
  return 0;
}

}  // namespace

int table_end_offset(ImageState& image, int table, int direction) {
  const int start = descriptor_entry_find(image, table);
  const Store s = table_store(image, table);
  const int buffer = int(image_bytes(image, s).size());
  int end = direction == SC_DIRECTION_WRITE ? image_length(image, s)
                                            : image_loaded(image, s) - IMAGE_TRAILER_SIZE;
  end = std::clamp(end, 0, buffer);
  for (int slot = 0; slot < image.descriptor_slots; ++slot) {
    const long at = long(image.entry_area_start) + long(slot) * image.entry_size;
    if (at < 0 || at + 2 >= long(image.eeprom.size())) break;
    const uint8_t b0 = image.eeprom[size_t(at)];
    const int address = image.eeprom[size_t(at) + 1] << 8 | image.eeprom[size_t(at) + 2];
    const Store other = (b0 >> 7) ? Store::eeprom : Store::flash;
    if (address == TABLE_ABSENT || other != s) continue;
    if (address > start && address < end) end = address;
  }
  return end;
}

int special_config_command_apply(ImageState& image, const SpecialConfigCommand& cmd,
                                 int direction) {
  const int table = cmd.table;
  if (!table_id_valid(table)) return SC_WARN_INVALID;
  const uint16_t start = descriptor_entry_find(image, table);
  if (start == TABLE_ABSENT) return SC_WARN_ABSENT;
  const BytePatch patch{image, table_store(image, table), table_end_offset(image, table, direction),
                        cmd, direction};
  switch (image.catalogue[size_t(table - 1)].kind) {
    case KIND_SINGLE:
      return apply_single(patch, start);
    case KIND_MULTI:
      return apply_multi(patch, start);
    case KIND_PLAIN:
      return apply_plain(patch, start);
    default:
      return SC_WARN_KIND;
  }
}
