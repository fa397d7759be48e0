// Tables 6, 7 and 8: golden bytes, read-back, the table-7 patch and the table-8 offsets,
// set sizes and hostile images.
#include "radio/codec/tables/tables_groups.h"

#include <gtest/gtest.h>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/set_tables_testutil.h"
#include "radio/codec/tables/tables_conv.h"

namespace {

// A group set named `name` owning n new groups G<set><k> with IDs 100 + k.
void add_groups(Personality& p, const std::string& name, int n) {
  const int set_index = section_count(p, Section::group_sets);
  add_group_set(p, name, int16_t(n));
  int g = section_count(p, Section::groups);
  for (int k = 0; k < n; ++k, ++g) {
    set(p.groups[size_t(g)], grp::NAME, "G" + std::to_string(set_index) + "_" + std::to_string(k));
    set(p.groups[size_t(g)], grp::GROUP_ID, std::to_string(100 + k));
  }
  section_count_set(p, Section::groups, g);
}

// A conventional set owning n new channels C<set>_<k>.
void add_channels(Personality& p, const std::string& name, int n) {
  const int set_index = section_count(p, Section::conv_sets);
  for (int k = 0; k < n; ++k)
    add_conv_channel(p, "C" + std::to_string(set_index) + "_" + std::to_string(k), 851.0125);
  add_conv_set(p, name, int16_t(n));
}

GroupRecord& group(Personality& p, int set, int k) {
  return p.groups[size_t(set_members(p, SetKind::group, set).first + k)];
}
ConventionalChannelRecord& channel(Personality& p, int set, int k) {
  return p.conv_channels[size_t(set_members(p, SetKind::conventional, set).first + k)];
}

TEST(GroupSetTable, GoldenBytesAndReadBack) {
  TableRig rig;
  Personality& p = *rig.p;
  add_system(p, "TRUNK", 'T');
  add_groups(p, "GS1", 2);
  set(group(p, 0, 0), grp::GROUP_ID, "2047");
  set(group(p, 0, 0), grp::GROUP_FLAGS, uint8_t(0x40));
  set(group(p, 0, 0), grp::KEY_SELECT, uint8_t(1));
  set(group(p, 0, 1), grp::GROUP_ID, " -1");
  set(group(p, 0, 1), grp::KEY_SELECT, uint8_t(4));
  ASSERT_TRUE(rig.write(table_write_group_sets));
  EXPECT_EQ(hex_bytes(rig.bytes(6)), "00 00 FF FF 00 06 04 06 02 04 00 00 07 FF 01 08 FF FF 00 0B");

  auto q = rig.reader();
  CodecRun r = rig.run_on(*q);
  ASSERT_TRUE(table_read_group_sets(r));
  EXPECT_EQ(get(q->group_sets[0], gset::MEMBER_COUNT), 2);
  EXPECT_EQ(section_count(*q, Section::groups), 2);
  EXPECT_EQ(get(q->groups[0], grp::GROUP_ID), "2047");
  EXPECT_EQ(get(q->groups[0], grp::GROUP_FLAGS), 0x40);
  EXPECT_EQ(get(q->groups[0], grp::KEY_SELECT), 1);
  EXPECT_EQ(get(q->groups[1], grp::GROUP_ID), "6553");  // 65535 keeps four characters
  EXPECT_EQ(get(q->groups[1], grp::KEY_SELECT), 4);
}

TEST(GroupSetTable, GroupIdText) {
  const struct {
    const char* text;
    uint16_t value;
  } cases[] = {{"2047", 0x07FF}, {"  12", 12}, {"+5", 5}, {"-1", 0xFFFF}, {"", 0}, {"12AB", 12}};
  for (const auto& c : cases) EXPECT_EQ(group_id_value(c.text), c.value) << c.text;
}

TEST(GroupTables, AbsentWithoutTrunkedSystemsOrGroupSets) {
  TableRig rig;
  add_system(*rig.p, "CONV", 'C');
  add_groups(*rig.p, "GS1", 1);
  ASSERT_TRUE(rig.write(table_write_group_sets));
  ASSERT_TRUE(rig.write(table_write_groups));
  EXPECT_TRUE(rig.absent(6));
  EXPECT_TRUE(rig.absent(7));

  TableRig trunked;
  add_system(*trunked.p, "TRUNK", 0);  // a type-0 system is written as trunked
  ASSERT_TRUE(trunked.write(table_write_groups));
  EXPECT_TRUE(trunked.absent(7));  // no group set
  ASSERT_TRUE(trunked.write(table_write_group_sets));
  EXPECT_EQ(hex_bytes(trunked.bytes(6)), "00 00 FF FF 00 06");
}

// Three group sets (9, 3 and 17 groups) and two conventional sets (empty, then 10
// channels), as one build writes tables 7, 8 and 21.
struct ScanListRig : TableRig {
  ScanListRig() {
    Personality& q = *p;
    add_system(q, "TRUNK", 'T');
    add_system(q, "CONV0", 'C');
    add_system(q, "CONV1", 'C');
    set(q.systems[1], sys::FREQ_SET_NAME, "CS0");
    set(q.systems[2], sys::FREQ_SET_NAME, "CS1");
    add_groups(q, "GS0", 9);
    add_groups(q, "GS1", 3);
    add_groups(q, "GS2", 17);
    add_channels(q, "CS0", 0);
    add_channels(q, "CS1", 10);
    for (int k : {0, 8}) set(group(q, 0, k), grp::GROUP_SCAN_FLAGS, uint8_t(0x04));
    set(group(q, 1, 1), grp::GROUP_SCAN_FLAGS, uint8_t(0x04));
    set(group(q, 2, 16), grp::GROUP_SCAN_FLAGS, uint8_t(0x04));
    set(group(q, 1, 2), grp::GROUP_FLAGS, uint8_t(0x45));
    set(q.group_sets[0], gset::PRIORITY1_GROUP, "G0_3");
    set(q.group_sets[1], gset::EMERGENCY_GROUP, "G1_2");
    set(channel(q, 1, 0), vch::CHANNEL_FLAGS_A, uint8_t(0x80));
    set(channel(q, 1, 9), vch::CHANNEL_FLAGS_A, uint8_t(0x08));
    set(q.conv_sets[1], vset::PRIORITY2_CHANNEL, "C1_9");
    set(q.options, opt::SCAN_HANG_TIME, 2.5);
    for (NameListId id :
         {NameListId::group_sets, NameListId::groups, NameListId::conv_sets, NameListId::channels})
      prepass(id);
  }
};

TEST(ScanListTable, GoldenBytesWithTable7PatchAndTable21Offsets) {
  ScanListRig rig;
  ASSERT_TRUE(rig.write(table_write_groups));
  ASSERT_TRUE(rig.write(table_write_scan_lists));
  ASSERT_TRUE(rig.write(table_write_conv_systems));
  // Base = after table 8's object header; sub-blocks at 0, 10, 20 (groups), 32, 42 (conv).
  EXPECT_EQ(hex_bytes(rig.bytes(8)),
            "10 00 FF FF 00 08 "
            "04 08 01 02 05 03 FF 01 01 01 "         // 9 groups: two mask bytes
            "04 08 01 02 05 FF FF 01 02 00 "         // 3 groups: one mask byte, one pad
            "04 08 01 04 05 FF FF 01 00 00 01 00 "   // 17 groups: three bytes, one pad
            "04 08 01 02 05 FF FF 01 00 00 "         // empty set: its 2-byte record
            "04 08 01 04 05 FF 09 01 01 00 00 02");  // 10 channels: mask A, mask B
  const std::vector<uint8_t> t7 = rig.bytes(7);
  // Group names are indexes after the eight regroup names (the regroup option is on).
  EXPECT_EQ(hex_bytes(t7, 0, 16), "00 00 FF FF 00 07 04 08 09 02 00 00 00 FF 08 00");
  // Sub-block 1 (after 9 records of 2 bytes) carries offset 10, its emergency group 2.
  EXPECT_EQ(hex_bytes(t7, 32, 8), "04 08 03 02 00 0A 01 02");
  EXPECT_EQ(hex_bytes(t7, 40, 6), "11 00 12 00 13 05");  // group names, flags AND 0x0F
  EXPECT_EQ(hex_bytes(t7, 46, 6), "04 08 11 02 00 14");
  // Table 21's records: R0 R1 the offsets of the fourth and fifth sub-blocks.
  EXPECT_EQ(hex_bytes(rig.bytes(21), 16), "00 20 00 FF 00 00 00 2A 01 FF 00 00");
}

TEST(ScanListTable, ReadBackWithEmptyConventionalSet) {
  ScanListRig rig;
  for (TableWriter w : {table_write_group_sets, table_write_groups, table_write_scan_lists,
                        table_write_channel_flags})
    ASSERT_TRUE(rig.write(w));
  // The last sub-block's hang time and TX select are the ones that remain.
  ImageState& im = *rig.image;
  const int last = im.eeprom_length - 12;
  im.eeprom[size_t(last + 4)] = 7;
  im.eeprom[size_t(last + 7)] = 0;
  auto q = rig.reader();
  CodecRun r = rig.run_on(*q);
  for (TableReader rd :
       {table_read_channel_flags, table_read_group_sets, table_read_groups, table_read_scan_lists})
    ASSERT_TRUE(rd(r));
  EXPECT_EQ(get(q->options, opt::SCAN_HANG_TIME), 3.5);
  EXPECT_FALSE(bit_is_set(q->options, opt::OPTIONS_980, 3));
  EXPECT_EQ(get(q->group_sets[1], gset::NAME), "GS1");
  EXPECT_EQ(get(q->group_sets[1], gset::EMERGENCY_GROUP), "G1_2");
  EXPECT_EQ(get(q->group_sets[0], gset::PRIORITY1_GROUP), "G0_3");
  EXPECT_EQ(get(q->group_sets[0], gset::PRIORITY2_GROUP), "");
  EXPECT_EQ(get(group(*q, 1, 2), grp::NAME), "G1_2");
  EXPECT_EQ(get(group(*q, 1, 2), grp::NUMBER), 3);
  EXPECT_EQ(get(group(*q, 1, 2), grp::GROUP_FLAGS), 0x45);  // 0x40 from table 6, 0x05 from 7
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < get(q->group_sets[size_t(s)], gset::MEMBER_COUNT); ++k)
      EXPECT_EQ(get(group(*q, s, k), grp::GROUP_SCAN_FLAGS),
                get(group(*rig.p, s, k), grp::GROUP_SCAN_FLAGS))
          << s << " " << k;
  EXPECT_EQ(get(q->conv_sets[0], vset::MEMBER_COUNT), 0);
  EXPECT_EQ(get(q->conv_sets[1], vset::MEMBER_COUNT), 10);
  EXPECT_EQ(get(q->conv_sets[1], vset::PRIORITY2_CHANNEL), "C1_9");
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(get(channel(*q, 1, k), vch::CHANNEL_FLAGS_A),
              get(channel(*rig.p, 1, k), vch::CHANNEL_FLAGS_A))
        << k;
}

TEST(ScanListTable, NoPatchWhenTable7IsNotInTheImage) {
  TableRig rig;
  add_system(*rig.p, "CONV", 'C');
  add_groups(*rig.p, "GS0", 9);
  add_groups(*rig.p, "GS1", 2);
  // Whatever the flash image starts with stays as it is.
  const uint8_t first[] = {0xAB, 0xCD, 0xFF, 0xFF, 0x00, 0x01};
  ASSERT_TRUE(image_put_bytes(*rig.image, Store::flash, first));
  ASSERT_TRUE(rig.write(table_write_groups));
  ASSERT_TRUE(rig.write(table_write_scan_lists));
  EXPECT_TRUE(rig.absent(7));
  EXPECT_EQ(rig.image->flash[0], 0xAB);
  EXPECT_EQ(rig.image->flash[1], 0xCD);
  EXPECT_EQ(rig.image->flash_length, 6);
}

TEST(GroupTables, SetsOfMoreThan255MembersStopTheBuild) {
  for (TableWriter w : {table_write_group_sets, table_write_groups, table_write_scan_lists}) {
    TableRig rig;
    add_system(*rig.p, "TRUNK", 'T');
    add_groups(*rig.p, "BIG", 256);
    EXPECT_FALSE(rig.write(w));
    EXPECT_EQ(rig.image->error, IMAGE_ERROR_SET_TOO_LARGE);
  }
  TableRig fits;
  add_system(*fits.p, "TRUNK", 'T');
  add_groups(*fits.p, "FULL", 255);
  EXPECT_TRUE(fits.write(table_write_group_sets));
  std::string l1, l2;
  image_error_lines(IMAGE_ERROR_SET_TOO_LARGE, 0, l1, l2);
  EXPECT_EQ(l1, "Error: Building Personality tables. A set");
  EXPECT_EQ(l2, "       holds more than 255 members.");
}

TEST(GroupTables, HostileImages) {
  ScanListRig rig;
  for (TableWriter w : {table_write_group_sets, table_write_groups}) ASSERT_TRUE(rig.write(w));
  ImageState& im = *rig.image;
  const int t7 = descriptor_entry_get(im, 7);
  im.flash[size_t(t7 + 6 + 7)] = 200;   // sub-block 0's emergency group far beyond the set
  im.flash[size_t(t7 + 6 + 8)] = 0xFE;  // its first group's name index beyond the list
  {
    auto q = rig.reader();
    CodecRun r = rig.run_on(*q);
    ASSERT_TRUE(table_read_group_sets(r));
    ASSERT_TRUE(table_read_groups(r));
    EXPECT_EQ(get(q->group_sets[0], gset::EMERGENCY_GROUP), "");
    EXPECT_EQ(get(q->groups[0], grp::NAME), "");
  }
  // Table 6 announcing 255 groups in its first sub-block: the sub-block passes the loaded
  // bytes and the read fails.
  const int t6 = descriptor_entry_get(im, 6);
  im.flash[size_t(t6 + 6 + 2)] = 255;
  {
    auto q = rig.reader();
    CodecRun r = rig.run_on(*q);
    EXPECT_FALSE(table_read_group_sets(r));
    EXPECT_EQ(im.error, IMAGE_ERROR_TABLE_READ);
  }
  // More group sets in the personality than sub-blocks in the image: refused.
  im.flash[size_t(t6 + 6 + 2)] = 9;
  {
    auto q = rig.reader();
    set(q->header, hdr::GROUP_SET_COUNT, int16_t(64));
    CodecRun r = rig.run_on(*q);
    im.error = 0;
    EXPECT_FALSE(table_read_group_sets(r));
    EXPECT_LE(section_count(*q, Section::groups), GROUP_CAPACITY);
  }
}

}  // namespace
