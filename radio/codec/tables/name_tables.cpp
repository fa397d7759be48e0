// The name-table codec: a name list as the records of one sub-block, and back.
#include "radio/codec/tables/name_tables.h"

#include <algorithm>
#include <new>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/image/image_read.h"
#include "radio/codec/pools/pool_ops.h"

// Stops at the first name that does not fit and returns 0; the names stored before it stay in the
// image.
int name_records_write(ImageState& image, Store s, const NameList& list) {
  for (const std::string& name : list.names)
    if (!image_put_text(image, s, name, NAME_WIDTH)) return 0;
  return 1;
}

namespace {

// Appends one name as the list holds names; 0 when it cannot be stored.
int name_append(NameList& list, std::string name) {
  // node_budget counts the names that may still be stored. At 0 the append fails just as a failed
  // allocation does, and SIZE_MAX means no limit, since that value is never counted down.
  if (list.node_budget == 0) return 0;
  try {
    list.names.push_back(name_pad(name));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (list.node_budget != SIZE_MAX) --list.node_budget;
  return 1;
}

}  // namespace

int name_records_read(ImageState& image, Store s, const SubBlockView& sb, int first,
                      NameList& list) {
  name_list_free(list);
  // Limits the bytes taken from a record, not the step between records: with a record size of 12,
  // names start 12 bytes apart and the first NAME_WIDTH bytes of each are read.
  const int width = std::clamp(sb.record_size, 0, NAME_WIDTH);
  for (int i = 0; i < sb.count; ++i) {
    const int at = first + i * sb.record_size;
    std::string name;
    // A record that begins at or beyond sb.end yields a blank name instead of being skipped, so
    // the list still gets sb.count names and later positions hold.
    for (int k = 0; k < width && at + k < sb.end; ++k) {
      const char c = char(image_get_u8(image, s, at + k));
      if (c == '\0') break;
      name.push_back(c);
    }
    if (!name_append(list, std::move(name))) return image_error_set(image, IMAGE_ERROR_NO_MEMORY);
  }
  return 1;
}

int name_table_write(CodecRun& run, const NameTableSpec& table_def) {
  ImageState& image = run.image;
  // The length is checked before the count is narrowed to the single byte the sub-block header has
  // for it.
  if (!name_list_limit_check(image, table_def.list)) return 0;
  const NameList& list = image.lists[table_def.list];
  const int n = name_list_count(list);
  if (n == 0 && !table_def.write_when_empty)
    return descriptor_entry_set_absent(image, table_def.table);
  const Store s = table_store(image, table_def.table);
  if (!table_begin(image, table_def.table)) return 0;
  if (!subblock_header_write(image, s, SUBBLOCK_HEADER_SIZE,
                             uint8_t(SUBBLOCK_HEADER_SIZE + table_def.fixed_size), uint8_t(n),
                             NAME_WIDTH))
    return 0;
  if (table_def.fixed_written)
    for (int i = 0; i < table_def.fixed_size && i < int(table_def.fixed.size()); ++i)
      if (!image_put_u8(image, s, table_def.fixed[size_t(i)])) return 0;
  return name_records_write(image, s, list);
}

int name_table_read(CodecRun& run, const NameTableSpec& table_def) {
  int at = -1;
  const TableNeed need = table_def.required ? TableNeed::required : TableNeed::optional;
  if (!table_read_open(run, table_def.table, need, at)) return 0;
  // An absent optional table ends here, before name_records_read, so the list is not emptied on
  // this path.
  if (at < 0) return 1;
  ImageState& image = run.image;
  const Store s = table_store(image, table_def.table);
  SubBlockView sb;
  if (table_def.fixed_written) {
    if (!table_subblock_first(run, table_def.table, at, sb)) return 0;
    return name_records_read(image, s, sb, sb.records, image.lists[table_def.list]);
  }
  // The names follow the header, so the sub-block ends before the end its header gives.
  const int limit = image_loaded(image, s);
  if (!subblock_at(image, s, at + image.object_header_length, limit, sb))
    return image_error_set(image, IMAGE_ERROR_TABLE_READ);
  // The records start at sb.fixed here, not at sb.records. With 2 announced bytes and 3 names of 8
  // bytes, the names end 24 bytes after sb.fixed, where an end that counted the fixed part would
  // lie at 26.
  sb.end = sb.fixed + sb.count * sb.record_size;
  if (sb.end > limit) return image_error_set(image, IMAGE_ERROR_TABLE_READ);
  return name_records_read(image, s, sb, sb.fixed, image.lists[table_def.list]);
}
