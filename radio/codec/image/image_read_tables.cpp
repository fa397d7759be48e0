// The openings every table reader makes: the table's entry, its object header and its
// sub-blocks, each checked against the bytes loaded into its image.
#include "radio/codec/image/image_errors.h"
#include "radio/codec/image/image_read.h"

// A result of 1 does not mean the table is there: an absent optional table also gives 1, with `at`
// left at -1, so callers test both.
int table_read_open(CodecRun& run, int table, TableNeed need, int& at) {
  ImageState& image = run.image;
  at = -1;
  image.current_table = table;
  const uint16_t address = descriptor_entry_find(image, table);
  if (address == TABLE_ABSENT)
    return need == TableNeed::required ? image_error_set(image, IMAGE_ERROR_TABLE_READ) : 1;
  const Store s = table_store(image, table);
  // The whole object header must lie in the loaded bytes before it is checked; an address of
  // 0xFFFE fails here.
  if (int(address) > image_loaded(image, s) - image.object_header_length)
    return image_error_set(image, IMAGE_ERROR_TABLE_READ);
  if (!object_header_check(image, table, address)) return 0;
  at = address;
  return 1;
}

namespace {

int subblock_inside(CodecRun& run, int table, int header, SubBlockView& out) {
  const Store s = table_store(run.image, table);
  const int limit = image_loaded(run.image, s);
  SubBlockView v;
  // subblock_at bounds just the 4 header bytes, so the end is compared here: 255 records of 255
  // bytes would run 65025 bytes on.
  if (!subblock_at(run.image, s, header, limit, v) || v.end > limit)
    return image_error_set(run.image, IMAGE_ERROR_TABLE_READ);
  // A refused sub-block leaves the caller's view as it was.
  out = v;
  return 1;
}

}  // namespace

int table_subblock_first(CodecRun& run, int table, int at, SubBlockView& out) {
  run.image.current_table = table;
  return subblock_inside(run, table, at + run.image.object_header_length, out);
}

int table_subblock_next(CodecRun& run, int table, const SubBlockView& prev, SubBlockView& out) {
  run.image.current_table = table;
  return subblock_inside(run, table, subblock_next_header(prev), out);
}
