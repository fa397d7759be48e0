// Table 47: the wide-area system scan matrix.
#include "radio/codec/tables/tables_wide_scan.h"

#include <gtest/gtest.h>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/tables/option_tables_testutil.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct ScanBench : TableBench {
  // System scan has to be on, or the writer would mark the table absent and there would be no body
  // to look at.
  explicit ScanBench(int systems) {
    for (int i = 0; i < systems; ++i) add_system(*p, "S" + std::to_string(i), sys::TYPE_TRUNKED);
    bit_put(p->options, opt::OPTIONS_980, 5, true);
  }
};

TEST(WideScanTable, RecordSizeIsEven) {
  const std::pair<int, int> cases[] = {{0, 0},  {1, 2},  {8, 2},  {9, 2},
                                       {16, 2}, {17, 4}, {33, 6}, {64, 8}};
  for (const auto& [n, r] : cases) EXPECT_EQ(wide_scan_record_size(n), r) << n;
  for (const auto& [n, r] : cases) {
    ScanBench b(n);
    ASSERT_TRUE(b.write({47}));
    const Bytes body = b.body(47);
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 4), (Bytes{4, 4, uint8_t(n), uint8_t(r)})) << n;
    // With no systems the table is still present, and its body is the 4 header bytes alone.
    EXPECT_EQ(body.size(), size_t(4 + n * r)) << n;
  }
}

TEST(WideScanTable, OnlyCellsHoldingOneAreSet) {
  // Nine systems need two bytes a row, so column 8 tests the step into the second byte.
  ScanBench b(9);
  WideScanMatrix& m = b.p->wide_scan;
  m.at(0, 1) = 1;
  m.at(0, 8) = 1;
  m.at(0, 0) = 2;  // the diagonal
  m.at(0, 3) = 2;
  m.at(8, 7) = 1;
  m.at(8, 8) = 2;
  m.at(3, 9) = 1;  // beyond the nine systems
  ASSERT_TRUE(b.write({47}));
  const Bytes body = b.body(47);
  // Row 0 has column 1 (0x40) and column 8 (0x80 of the second byte); the two cells holding 2
  // leave no bit. Row 3 stays empty because column 9 is not a system, and column 7 of row 8 is
  // 0x01.
  EXPECT_EQ(Bytes(body.begin() + 4, body.begin() + 6), (Bytes{0x40, 0x80}));
  EXPECT_EQ(Bytes(body.begin() + 4 + 2 * 3, body.begin() + 4 + 2 * 4), (Bytes{0x00, 0x00}));
  EXPECT_EQ(Bytes(body.begin() + 4 + 2 * 8, body.end()), (Bytes{0x01, 0x00}));
  b.load();
  ASSERT_TRUE(b.read(47));
  EXPECT_TRUE(bit_is_set(b.back->options, opt::OPTIONS_980, 5));
  const WideScanMatrix& q = b.back->wide_scan;
  EXPECT_EQ(q.at(0, 1), 1);
  EXPECT_EQ(q.at(0, 8), 1);
  EXPECT_EQ(q.at(8, 7), 1);
  EXPECT_EQ(q.at(0, 0), 0) << "the diagonal stays as the defaults have it";
  EXPECT_EQ(q.at(0, 3), 0);
  // Together with the three cells checked above, a sum of 3 shows that no other cell was set.
  int ones = 0;
  for (uint8_t c : q.b) ones += c;
  EXPECT_EQ(ones, 3);
}

TEST(WideScanTable, SystemScanOffLeavesTheTableAbsent) {
  ScanBench b(4);
  bit_put(b.p->options, opt::OPTIONS_980, 5, false);
  // A cell that is on must not bring the table back while the option is off, so it is lost in the
  // round trip.
  b.p->wide_scan.at(0, 1) = 1;
  ASSERT_TRUE(b.write({47}));
  EXPECT_TRUE(b.absent(47));
  b.load();
  ASSERT_TRUE(b.read(47));
  EXPECT_FALSE(bit_is_set(b.back->options, opt::OPTIONS_980, 5));
  EXPECT_EQ(b.back->wide_scan.at(0, 1), 0);
}

// A matrix table made by hand: `count` rows of `size` bytes, every bit set.
void hand_made_matrix(TableBench& b, int count, int size) {
  ImageState& im = *b.image;
  ASSERT_TRUE(table_begin(im, 47));
  subblock_header_write(im, Store::flash, 4, 4, uint8_t(count), uint8_t(size));
  for (int i = 0; i < count * size; ++i) image_put_u8(im, Store::flash, 0xFF);
}

TEST(WideScanTable, RowsAndColumnsStayInsideTheTableAndTheSystems) {
  ScanBench b(64);
  hand_made_matrix(b, 64, 1);  // one byte a row: columns 0..7 only
  b.load();
  ASSERT_TRUE(b.read(47));
  const WideScanMatrix& q = b.back->wide_scan;
  for (int i = 0; i < 64; ++i)
    for (int j = 0; j < 64; ++j) ASSERT_EQ(q.at(i, j), j < 8 ? 1 : 0) << i << " " << j;

  ScanBench few(3);  // a table larger than the personality's systems
  hand_made_matrix(few, 10, 4);
  few.load();
  ASSERT_TRUE(few.read(47));
  int ones = 0;
  for (uint8_t c : few.back->wide_scan.b) ones += c;
  // 3 rows of 3 columns are taken from the 10 rows of 32 bits, all of them set.
  EXPECT_EQ(ones, 9);
}

TEST(WideScanTable, RowsPastTheImageFailCleanly) {
  ScanBench b(64);
  hand_made_matrix(b, 4, 8);
  // Overwrites the row count, the third header byte after the 6-byte object header. The table now
  // claims 64 rows of 8 bytes, 512 in all, where only 32 were written. The bench has 64 systems,
  // so the reader's own row limit does not hide the false count.
  b.image->flash[size_t(descriptor_entry_get(*b.image, 47) + 6 + 2)] = 64;
  b.load();
  EXPECT_FALSE(b.read(47));
  EXPECT_EQ(b.image->error, IMAGE_ERROR_TABLE_READ);
}

}  // namespace
