// Tables 59, 60 and 61: the dynamic regroup work tables.
#include <gtest/gtest.h>

#include "radio/codec/tables/option_tables_testutil.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(RegroupTables, OnWritesThreeEmptyWorkTables) {
  TableBench b;  // the defaults have dynamic regroup on
  ASSERT_TRUE(b.write({59, 60, 61}));
  // 46 is a 6-byte table header, a 4-byte sub-block header, 4 fixed bytes and 8 records of 4.
  // Table 60 has 2-byte records (14 + 16 = 30) and table 61 a single one (14 + 2 = 16).
  EXPECT_EQ(b.table_bytes(59).size(), 46u);
  EXPECT_EQ(b.table_bytes(60).size(), 30u);
  EXPECT_EQ(b.table_bytes(61).size(), 16u);
  // Only the 14 bytes before the records are spelled out; the resize adds the 32 zero bytes of the
  // records.
  Bytes t59 = {0, 0, 0xFF, 0xFF, 0, 59, 4, 8, 8, 4, 0, 0, 0xFF, 0xFF};
  t59.resize(46, 0);
  // Table 59 lies in the EEPROM image, before table 61.
  const Bytes e59 = b.table_bytes(59);
  EXPECT_EQ(Bytes(e59.begin(), e59.begin() + 46), t59);
  EXPECT_EQ(b.table_bytes(60), (Bytes{0, 0, 0xFF, 0xFF, 0, 60, 4, 8, 8, 2, 0, 0, 0xFF, 0xFF, 0,
                                      0, 1, 0,    2,    0, 3,  0, 4, 0, 5, 0, 6, 0,    7,    0}));
  EXPECT_EQ(b.table_bytes(61),
            (Bytes{0, 0, 0xFF, 0xFF, 0, 61, 4, 8, 1, 2, 4, 0xFF, 0xFF, 0, 0, 0}));
  EXPECT_EQ(table_store(*b.image, 59), Store::eeprom);
  EXPECT_EQ(table_store(*b.image, 60), Store::flash);
  EXPECT_EQ(table_store(*b.image, 61), Store::eeprom);
}

TEST(RegroupTables, OffLeavesAllThreeAbsentAndReadsBackOff) {
  TableBench b;
  bit_put(b.p->options, opt::REGROUP_FLAGS, 0, false);
  ASSERT_TRUE(b.write({59, 60, 61}));
  for (int t : {59, 60, 61}) EXPECT_TRUE(b.absent(t)) << t;
  b.load();
  ASSERT_TRUE(b.read(59));
  // The loaded personality starts with the bit on, so a reader that did nothing for an absent
  // table would fail here.
  EXPECT_FALSE(bit_is_set(b.back->options, opt::REGROUP_FLAGS, 0)) << "the defaults have it on";
}

TEST(RegroupTables, OnlyThePresenceOfTable59IsReadBack) {
  TableBench b;
  ASSERT_TRUE(b.write({59}));  // tables 60 and 61 absent
  // Offset 5 holds the table number, 59 in the bytes expected above. The read below still succeeds
  // because it looks at the descriptor entry and not at the table.
  b.image->eeprom[size_t(descriptor_entry_get(*b.image, 59) + 5)] = 0x11;  // a damaged header
  b.load();
  // Cleared first, so that the bit found set afterwards can only come from the read.
  bit_put(b.back->options, opt::REGROUP_FLAGS, 0, false);
  ASSERT_TRUE(b.read(59));
  EXPECT_TRUE(bit_is_set(b.back->options, opt::REGROUP_FLAGS, 0));
  EXPECT_TRUE(b.read(60));
  EXPECT_TRUE(b.read(61));
}

}  // namespace
