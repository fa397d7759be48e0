// The name tables (10, 11, 12, 16, 40 and the generic codec behind them) and table 17.
#include "radio/codec/tables/tables_names.h"

#include <gtest/gtest.h>

#include <string>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/tables/name_tables.h"
#include "radio/codec/tables/system_tables_testutil.h"
#include "radio/codec/tables/table_encodings.h"

namespace {

using N = NameListId;
using Bytes = std::vector<uint8_t>;

Bytes text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& b : parts) out.insert(out.end(), b.begin(), b.end());
  return out;
}

// The six bytes that table_bytes returns ahead of the first sub-block, with the table number in
// the last. Offsets into a table therefore start with + 6.
Bytes object_header(int table) {
  return {0, 0, 0xFF, 0xFF, 0, uint8_t(table)};
}

// The running number keeps the names distinct. Equal names would be found rather than added, and
// the list would end up shorter than n. With prefix "N" and n = 255 it holds N0 to N254.
void fill(NameList& list, int n, const char* prefix) {
  for (int i = 0; i < n; ++i) name_list_find_or_add(list, prefix + std::to_string(i));
}

TEST(NameTables, LayoutOfEachTable) {
  struct Case {
    int table;
    N list;
    TableWriter writer;
    // The second byte is 4 plus the length of the fixed part, the third the number of names and
    // the fourth the bytes per name. {4, 6, 2, 8, 1, 1} thus means two fixed bytes (1, 1) and two
    // names of eight bytes; tables 16 and 40 have 4 there and no fixed part.
    Bytes head;  // sub-block header and fixed bytes
  } cases[] = {
      {10, N::systems, table_write_system_alpha, {4, 6, 2, 8, 1, 1}},
      {11, N::groups, table_write_group_alpha, {4, 6, 2, 8, 2, 1}},
      {12, N::channels, table_write_channel_alpha, {4, 6, 2, 8, 2, 1}},
      {16, N::group_sets, table_write_group_set_alpha, {4, 4, 2, 8}},
      {40, N::icalls, table_write_icall_alpha, {4, 4, 2, 8}},
  };
  for (const Case& c : cases) {
    TablesABench b;
    b.begin();
    name_list_find_or_add(b.image->lists[c.list], "ABCD");
    name_list_find_or_add(b.image->lists[c.list], "12345678");
    ASSERT_TRUE(b.write(c.writer)) << c.table;
    // A short name is padded with blanks to eight bytes, so "12345678" starts on a record
    // boundary. It fills its own record to the end without a terminator.
    EXPECT_EQ(b.table_bytes(c.table),
              cat({object_header(c.table), c.head, text("ABCD    12345678")}))
        << c.table;
  }
}

// The reader of the system names fails on an absent table, so an empty list must still leave a
// header with count 0. The other four tables are left out, which table_at shows as -1.
TEST(NameTables, EmptyListsAreAbsentExceptTheSystemNames) {
  TablesABench b;
  b.begin();
  for (TableWriter w : {table_write_group_alpha, table_write_channel_alpha,
                        table_write_group_set_alpha, table_write_icall_alpha})
    ASSERT_TRUE(b.write(w));
  for (int t : {11, 12, 16, 40}) EXPECT_EQ(b.table_at(t), -1) << t;
  ASSERT_TRUE(b.write(table_write_system_alpha));
  EXPECT_EQ(b.table_bytes(10), cat({object_header(10), {4, 6, 0, 8, 1, 1}}));
}

TEST(NameTables, ListLimits) {
  struct Case {
    N list;
    TableWriter writer;
    // The largest count the writer takes. Each list is tried at this count and at one more: 254
    // groups pass, 255 fail with the error of the group names.
    int accepted;
    int error;
  } cases[] = {
      {N::channels, table_write_channel_alpha, 255, IMAGE_ERROR_CHANNEL_NAMES},
      {N::groups, table_write_group_alpha, 254, IMAGE_ERROR_GROUP_NAMES},
      {N::systems, table_write_system_alpha, 254, IMAGE_ERROR_SYSTEM_NAMES},
      {N::group_sets, table_write_group_set_alpha, 255, IMAGE_ERROR_GROUP_SET_NAMES},
      {N::icalls, table_write_icall_alpha, 254, IMAGE_ERROR_ICALL_NAMES},
  };
  for (const Case& c : cases) {
    TablesABench ok;
    ok.begin();
    fill(ok.image->lists[c.list], c.accepted, "N");
    EXPECT_TRUE(ok.write(c.writer));
    // A second bench keeps the error of the refused list apart from the image of the accepted one.
    TablesABench over;
    over.begin();
    fill(over.image->lists[c.list], c.accepted + 1, "N");
    EXPECT_FALSE(over.write(c.writer));
    EXPECT_EQ(over.image->error, c.error);
  }
}

TEST(NameTables, ReadingKeepsEveryNameAtItsPosition) {
  TablesABench b;
  b.begin();
  for (const char* n : {"G0", "G1", "G2", "G3"})
    name_list_find_or_add(b.image->lists[N::groups], n);
  ASSERT_TRUE(b.write(table_write_group_alpha));
  // Skips the object header (6), the sub-block header (4) and the two fixed bytes, so record k
  // starts at names + 8 * k.
  const int names = b.table_at(11) + 6 + 4 + 2;
  for (int k = 0; k < 8; ++k) {
    b.image->flash[size_t(names + k)] = ' ';                // record 0 blank
    b.image->flash[size_t(names + 8 + k)] = "G3      "[k];  // record 1 a duplicate
    b.image->flash[size_t(names + 16 + k)] = 0;             // record 2 all NULs
  }
  b.load();
  CodecRun r = b.run();
  ASSERT_TRUE(table_read_group_alpha(r));
  const NameList& list = b.image->lists[N::groups];
  // All four records count, the two empty ones and the duplicate included. A reader that dropped
  // blanks or merged equal names would return fewer than four and move "G3" away from position 3,
  // so an index stored elsewhere would pick another name.
  ASSERT_EQ(name_list_count(list), 4);
  EXPECT_EQ(name_index_decode(list, 0), "");
  EXPECT_EQ(name_index_decode(list, 1), "G3");
  EXPECT_EQ(name_index_decode(list, 2), "");
  EXPECT_EQ(name_index_decode(list, 3), "G3");
}

TEST(NameTables, NamesAfterTheHeaderAndHostileRecordSizes) {
  // The layout of a table that announces a fixed part it does not write.
  const NameTableSpec table_def{TableId::alt_channel_names, N::alt_channels, 2, {}, false};
  TablesABench b;
  b.begin();
  name_list_find_or_add(b.image->lists[N::alt_channels], "ALT1");
  CodecRun r = b.run();
  ASSERT_TRUE(name_table_write(r, table_def));
  // The 6 announces two fixed bytes, yet the name follows the four header bytes directly. Only a
  // reader given the same table_def knows to look there; one that trusted the header would start
  // two bytes late and lose "AL".
  EXPECT_EQ(b.table_bytes(36), cat({object_header(36), {4, 6, 1, 8}, text("ALT1    ")}));
  b.load();
  ASSERT_TRUE(name_table_read(r, table_def));
  EXPECT_EQ(name_index_decode(b.image->lists[N::alt_channels], 0), "ALT1");

  // Record sizes shorter than a name cut the names; none reads past its sub-block.
  for (uint8_t size : {0, 3}) {
    TablesABench h;
    h.begin();
    name_list_find_or_add(h.image->lists[N::groups], "LONGNAME");
    ASSERT_TRUE(h.write(table_write_group_alpha));
    // The fourth byte of the sub-block header is the record size. With 3 the name comes back as
    // "LON", with 0 as an empty string, and the read succeeds in both cases.
    h.image->flash[size_t(h.table_at(11) + 6 + 3)] = size;
    h.load();
    CodecRun hr = h.run();
    ASSERT_TRUE(table_read_group_alpha(hr));
    EXPECT_EQ(name_index_decode(h.image->lists[N::groups], 0), std::string("LONGNAME", size));
  }
}

TEST(NameTables, RequiredAndOptionalReaders) {
  TablesABench b;
  b.begin();
  ASSERT_TRUE(b.write(table_write_group_alpha));  // empty: absent
  descriptor_entry_set_absent(*b.image, 10);
  b.load();
  CodecRun r = b.run();
  // An absent optional table counts as a successful read. The required system names fail instead,
  // and leave the error and the number of the table in the image state.
  EXPECT_TRUE(table_read_group_alpha(r));
  EXPECT_FALSE(table_read_system_alpha(r));
  EXPECT_EQ(b.image->error, IMAGE_ERROR_TABLE_READ);
  EXPECT_EQ(b.image->current_table, 10);
}

// ---- table 17 ----------------------------------------------------------------------------------
struct SetTableBench : TablesABench {
  SetTableBench() {
    add_system(*p, "S1", 'T');
    add_system(*p, "S2", 'C');
    add_trunked_set(*p, "TRK1", {806.0125, 806.5125});
    add_conv_set(*p, "CONV", 0);
    // 700 is 0x02BC, so both bytes of the stored count are non-zero and a swapped order would
    // show. The count is set without adding groups, because table 17 carries only the number.
    section_count_set(*p, Section::groups, 700);
  }
  int build() {
    begin();
    return write(table_write_set_alphas, {N::trunk_sets, N::conv_sets});
  }
  // Decodes into a new personality, so the counts set up in the constructor cannot pass for values
  // that were read. The set names go to the image's lists, not to the returned personality, and
  // the tests look for them there.
  std::unique_ptr<Personality> read() {
    load();
    auto out = codec_personality(7);  // another band, so that the image's shows
    CodecRun r{ctx, *image, *out};
    EXPECT_TRUE(table_read_set_alphas(r)) << image->error;
    return out;
  }
};

TEST(SetTable, CountsBandAndSetNames) {
  SetTableBench b;
  ASSERT_TRUE(b.build());
  // 38 bytes: counts as 16-bit numbers with the high byte first, the band code 20 at offset 29,
  // then two 32-bit band edges. 824.9876 MHz x 1000000 is 824987600, or 0x312C4FD0; 870 MHz gives
  // 0x33DB2580.
  const Bytes fixed = {0, 2, 0, 0,  0x02, 0xBC, 0,    0,    0,    0,    0,    1,   0,
                       2, 0, 1, 0,  0,    0,    0,    0,    0,    0,    0,    0,   0,
                       0, 0, 0, 20, 0x31, 0x2C, 0x4F, 0xD0, 0x33, 0xDB, 0x25, 0x80};
  // 42 is 4 plus the 38 fixed bytes. The two empty set lists still write a header with count 0, so
  // there are four list sub-blocks whatever the lists hold.
  EXPECT_EQ(b.table_bytes(17), cat({object_header(17),
                                    {4, 42, 0, 8},
                                    fixed,
                                    {4, 4, 1, 8},
                                    text("TRK1    "),
                                    {4, 4, 1, 8},
                                    text("CONV    "),
                                    {4, 4, 0, 8},
                                    {4, 4, 0, 8}}));
  auto out = b.read();
  EXPECT_EQ(section_count(*out, Section::systems), 2);
  EXPECT_EQ(section_count(*out, Section::groups), 700);
  EXPECT_EQ(section_count(*out, Section::trunked_freqs), 2);
  EXPECT_EQ(get(out->header, hdr::BAND_CODE), 20);
  EXPECT_EQ(get(out->header, hdr::BAND_INDEX), 0);
  // The edges keep their Hz (824.9876 MHz, not 824).
  EXPECT_EQ(get(out->header, hdr::BAND_TX_HIGH), 824.9876);
  EXPECT_EQ(get(out->header, hdr::BAND_RX_HIGH), 870.0);
  EXPECT_EQ(name_index_decode(b.image->lists[N::trunk_sets], 0), "TRK1");
  EXPECT_EQ(name_index_decode(b.image->lists[N::conv_sets], 0), "CONV");
}

TEST(SetTable, ShortFixedPartTakesTheBandTableAndBandCodeZeroIs20) {
  SetTableBench b;
  ASSERT_TRUE(b.build());
  const int sub = b.table_at(17) + 6;
  // Thirty bytes end just after the band code at offset 29, which cuts off both stored band edges
  // at offsets 30 to 37. The reader then has to take them from the band table.
  b.image->flash[size_t(sub + 1)] = 4 + 30;  // fixed part of 30 bytes
  b.image->flash[size_t(sub + 4 + 29)] = 0;  // band code 0
  // The sub-blocks after it now lie elsewhere: give the walk an empty one at the new end.
  const int next = sub + 4 + 30;
  const uint8_t empty[] = {4, 4, 0, 8};
  // One empty header for each of the four set lists. The 16 bytes overwrite the eight bytes of the
  // old band edges and the start of the first list's sub-block.
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 4; ++i) b.image->flash[size_t(next + 4 * k + i)] = empty[i];
  auto out = b.read();
  EXPECT_EQ(get(out->header, hdr::BAND_CODE), 20);
  EXPECT_EQ(get(out->header, hdr::BAND_TX_HIGH), 824.9876);
  // The image holds only the high edges, so the low ones come from the band table in any case.
  // Here they also show that band code 0 was taken as 20.
  EXPECT_EQ(get(out->header, hdr::BAND_TX_LOW), 806.0);
  EXPECT_EQ(get(out->header, hdr::BAND_RX_LOW), 851.0);
}

TEST(SetTable, HostileCountsAreClampedToTheCapacities) {
  SetTableBench b;
  ASSERT_TRUE(b.build());
  const int fixed = b.table_at(17) + 6 + 4;
  // Turns the first twelve 16-bit counts into 0xFFFF and stops short of the band code at offset
  // 29.
  for (int i = 0; i < 24; ++i) b.image->flash[size_t(fixed + i)] = 0xFF;
  auto out = b.read();
  // Other readers loop up to these counts and index the personality's arrays with them, so a count
  // above the capacity would run past the end of an array.
  EXPECT_EQ(section_count(*out, Section::systems), SYSTEM_CAPACITY);
  EXPECT_EQ(get(out->header, hdr::SYSTEM_COUNT), SYSTEM_CAPACITY);
  EXPECT_EQ(get(out->header, hdr::GROUP_COUNT), GROUP_CAPACITY);
  EXPECT_EQ(get(out->header, hdr::PHONE_CALL_COUNT), PHONE_CALL_CAPACITY);
  EXPECT_EQ(get(out->header, hdr::CONV_CHANNEL_COUNT), CONV_CHANNEL_CAPACITY);
  // The text pool's count is kept in the image state, not in the personality header, and is
  // limited to the pool's own capacity.
  EXPECT_EQ(b.image->text_pool.count, POOL_CAPACITY);
}

TEST(SetTable, SetListLimits) {
  struct Case {
    N list;
    // One writer handles all four lists, so each case overfills a single list and leaves the rest
    // empty. The error code then tells which limit was hit.
    int accepted;
    int error;
  } cases[] = {{N::icall_sets, 15, IMAGE_ERROR_ICALL_SET_NAMES},
               {N::phone_sets, 15, IMAGE_ERROR_PHONE_SET_NAMES},
               {N::trunk_sets, 254, IMAGE_ERROR_TRUNK_SET_NAMES},
               {N::conv_sets, 254, IMAGE_ERROR_CONV_SET_NAMES}};
  for (const Case& c : cases) {
    TablesABench ok;
    ok.begin();
    fill(ok.image->lists[c.list], c.accepted, "S");
    EXPECT_TRUE(ok.write(table_write_set_alphas));
    TablesABench over;
    over.begin();
    fill(over.image->lists[c.list], c.accepted + 1, "S");
    EXPECT_FALSE(over.write(table_write_set_alphas));
    EXPECT_EQ(over.image->error, c.error);
  }
}

TEST(SetTable, AbsentTableFailsTheRead) {
  TablesABench b;
  b.begin();
  // Without table 17 there are no counts for the later readers to loop over, so its absence is an
  // error and not an empty result.
  descriptor_entry_set_absent(*b.image, 17);
  b.load();
  CodecRun r = b.run();
  EXPECT_FALSE(table_read_set_alphas(r));
  EXPECT_EQ(b.image->error, IMAGE_ERROR_TABLE_READ);
}

}  // namespace
