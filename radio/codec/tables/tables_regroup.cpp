// Dynamic regroup work tables.
#include "radio/codec/tables/tables_regroup.h"

#include "radio/codec/image/image_walk.h"
#include "radio/codec/tables/option_tables_util.h"

namespace {

constexpr int REGROUP_BIT = 0;  // regroup_flags

bool regroup_on(const CodecRun& run) {
  return bit_is_set(run.personality.options, opt::REGROUP_FLAGS, REGROUP_BIT);
}

// One work table: its fixed part and `count` records made by `record`.
template <size_t F, class Record>
int write_work_table(CodecRun& run, TableId table, const uint8_t (&fixed)[F], int count,
                     Record record) {
  ImageState& im = run.image;
  // Decided before table_begin, so with the bit off no table bytes are begun and the absent entry
  // is the whole result.
  if (!regroup_on(run)) return descriptor_entry_set_absent(im, table);
  // The same count goes into the sub-block header and bounds the loop below, so the header and the
  // records written must stay in step.
  if (!table_begin(im, table) || !subblock_begin(im, table, uint8_t(count))) return 0;
  TableOut out(im, table);
  image_put_bytes(im, out.store, fixed);
  // A record that fails ends the table at once with 0, although its header and fixed part are
  // already in the image.
  for (int i = 0; i < count; ++i)
    if (!record(out, i)) return 0;
  return 1;
}

constexpr uint8_t FIXED_59_60[] = {0x00, 0x00, 0xFF, 0xFF};
constexpr uint8_t FIXED_61[] = {0x04, 0xFF, 0xFF, 0x00};

}  // namespace

int table_write_regroup_work_a(CodecRun& run) {
  return write_work_table(run, TableId::regroup_work_a, FIXED_59_60, 8,
                          [](TableOut& out, int) { return out.u16(0) && out.u16(0); });
}

int table_write_regroup_work_flash(CodecRun& run) {
  // Each record starts with its own index, so the eight come out as 0 0, 1 0, up to 7 0, unlike
  // the all-zero records of table 59.
  return write_work_table(run, TableId::regroup_work_flash, FIXED_59_60, 8,
                          [](TableOut& out, int i) { return out.u8(i) && out.u8(0); });
}

int table_write_regroup_work_b(CodecRun& run) {
  return write_work_table(run, TableId::regroup_work_b, FIXED_61, 1,
                          [](TableOut& out, int) { return out.u16(0); });
}

int table_read_regroup_work_a(CodecRun& run) {
  run.image.current_table = table_number(TableId::regroup_work_a);
  const bool present = descriptor_entry_find(run.image, TableId::regroup_work_a) != TABLE_ABSENT;
  // The bit is cleared as well as set: an absent table turns off a flag that was on before the
  // read, and the function still returns 1.
  bit_put(run.personality.options, opt::REGROUP_FLAGS, REGROUP_BIT, present);
  return 1;
}
