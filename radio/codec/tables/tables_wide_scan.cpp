// Wide-area system scan matrix.
#include "radio/codec/tables/tables_wide_scan.h"

#include <algorithm>
#include <vector>

#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/option_tables_util.h"

namespace {
constexpr int SYSTEM_SCAN_BIT = 5;  // options_980
}  // namespace

// A negative count is taken as 0. For 17 systems the bits need 3 bytes, and the odd size is raised
// to 4.
int wide_scan_record_size(int systems) {
  const int r = (std::max(systems, 0) + 7) / 8;
  return r + (r & 1);
}

int table_write_wide_scan(CodecRun& run) {
  ImageState& im = run.image;
  const Personality& p = run.personality;
  if (!bit_is_set(p.options, opt::OPTIONS_980, SYSTEM_SCAN_BIT))
    return descriptor_entry_set_absent(im, TableId::wide_scan);
  const int n = section_count(p, Section::systems);
  const int r = wide_scan_record_size(n);
  if (!table_begin(im, TableId::wide_scan)) return 0;
  const Store s = table_store(im, TableId::wide_scan);
  if (!subblock_header_write(im, s, SUBBLOCK_HEADER_SIZE, SUBBLOCK_HEADER_SIZE, uint8_t(n),
                             uint8_t(r)))
    return 0;
  std::vector<uint8_t> row(static_cast<size_t>(r));
  for (int j = 0; j < n; ++j) {
    // The buffer is reused for each row, so bits of the previous row would remain without this; it
    // also keeps the padding bits zero.
    std::fill(row.begin(), row.end(), 0);
    // Column 0 is the top bit of the first byte and column 8 the top bit of the second. Cells with
    // a value other than ON are written as clear.
    for (int i = 0; i < n; ++i)
      if (p.wide_scan.at(j, i) == WideScanMatrix::ON)
        row[size_t(i / 8)] |= uint8_t(0x80 >> (i % 8));
    if (!image_put_bytes(im, s, row)) return 0;
  }
  return 1;
}

int table_read_wide_scan(CodecRun& run) {
  int at;
  if (!table_read_open(run, TableId::wide_scan, TableNeed::optional, at)) return 0;
  // An absent table is a success and leaves the system scan option untouched.
  if (at < 0) return 1;
  Personality& p = run.personality;
  bit_put(p.options, opt::OPTIONS_980, SYSTEM_SCAN_BIT, true);
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::wide_scan, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::wide_scan), sb};
  const int systems = section_count(p, Section::systems);
  const int rows = std::min(systems, sb.count);
  // Both limits are needed: 64 systems with one-byte rows give 8 columns, while 3 systems with
  // four-byte rows give 3.
  const int columns = std::min(systems, sb.record_size * 8);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      if (f.record(i, j / 8, 0) & (0x80 >> (j % 8))) p.wide_scan.at(i, j) |= WideScanMatrix::ON;
  return 1;
}
