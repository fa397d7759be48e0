// Tables 55 to 58: status and message IDs and their names.
#include <gtest/gtest.h>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/tables/option_tables_testutil.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Checks tables 55 to 58 with a bench whose helpers set the ID and alias of one key. The round
// trips write all four tables, compare the bytes, then load the image and read the name tables
// ahead of the ID tables, because the IDs refer to names by index. The last cases build or alter
// the flash by hand to test name positions, the limit of ten names and damaged images.
const std::initializer_list<int> ALL = {55, 57, 56, 58};  // in write order

// Copies exactly eight characters, so the caller must pad a shorter name with blanks up to the
// width of a name record.
Bytes text(const char* s) {
  return Bytes(s, s + 8);
}

struct StatusBench : TableBench {
  void status(int k, uint8_t id, const char* alias) {
    set(p->options, opt::STATUS_ID.at(size_t(k)), id);
    set(p->options, opt::STATUS_ALIAS.at(size_t(k)), alias);
  }
  void message(int k, uint8_t id, const char* alias) {
    set(p->options, opt::MESSAGE_ID.at(size_t(k)), id);
    set(p->options, opt::MESSAGE_ALIAS.at(size_t(k)), alias);
  }
  // The name tables first, as the read order has them.
  void read_all() {
    // Each name table comes just before the ID table that uses its list. A failed ASSERT_TRUE
    // leaves only this helper, and the calling test goes on.
    for (int t : {57, 55, 58, 56}) ASSERT_TRUE(read(t)) << t;
  }
};

TEST(StatusTables, NamesWithoutIdsLeaveTheIdTablesAbsent) {
  StatusBench b;
  b.status(0, 0, "ALPHA");
  b.message(4, 0, "BRAVO");
  ASSERT_TRUE(b.write(ALL));
  EXPECT_TRUE(b.absent(55));
  EXPECT_TRUE(b.absent(56));
  // The sub-block header: four bytes long, records starting at 4 because there is no fixed part,
  // one name, eight bytes for each name.
  Bytes names = {0x04, 0x04, 0x01, 0x08};
  Bytes alpha = text("ALPHA   ");
  names.insert(names.end(), alpha.begin(), alpha.end());
  EXPECT_EQ(b.body(57), names);
  EXPECT_FALSE(b.absent(58));
}

TEST(StatusTables, NoNamesLeaveTheNameTablesAbsent) {
  StatusBench b;
  b.status(2, 7, "");
  ASSERT_TRUE(b.write(ALL));
  EXPECT_TRUE(b.absent(57));
  EXPECT_TRUE(b.absent(58));
  EXPECT_FALSE(b.absent(55));
  EXPECT_FALSE(b.absent(56)) << "any of the twenty IDs writes both";
}

TEST(StatusTables, TheOnlyStatusGivesItsRecordAndTheRestNone) {
  StatusBench b;
  b.status(3, 12, "ALPHA");
  ASSERT_TRUE(b.write(ALL));
  const Bytes body = b.body(55);
  ASSERT_EQ(body.size(), 4u + 2 + 20);
  // The records start at 6, after four header bytes and two fixed ones, and there are ten of two
  // bytes. F0 is 1 because Poll is not set.
  EXPECT_EQ(Bytes(body.begin(), body.begin() + 6), (Bytes{0x04, 0x06, 0x0A, 0x02, 0x01, 0x00}));
  // Key 3 holds ID 12 and index 0, the only name in the list. In the others the first FF means no
  // ID and the second no name.
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(Bytes(body.begin() + 6 + 2 * k, body.begin() + 8 + 2 * k),
              k == 3 ? (Bytes{0x0C, 0x00}) : (Bytes{0xFF, 0xFF}))
        << k;
  b.load();
  b.read_all();
  EXPECT_EQ(get(b.back->options, opt::STATUS_ID.at(3)), 12);
  EXPECT_EQ(get(b.back->options, opt::STATUS_ALIAS.at(3)), "ALPHA");
  EXPECT_EQ(get(b.back->options, opt::STATUS_ID.at(4)), 0);
  EXPECT_EQ(get(b.back->options, opt::STATUS_ALIAS.at(4)), "");
}

TEST(StatusTables, TransmitTypeIsTheFirstFixedByte) {
  for (bool poll : {false, true}) {
    StatusBench b;
    b.status(0, 1, "");
    bit_put(b.p->options, opt::STATUS_FLAGS, 0, poll);
    ASSERT_TRUE(b.write(ALL));
    EXPECT_EQ(b.body(55)[4], poll ? 0 : 1);
    b.load();
    b.read_all();
    EXPECT_EQ(bit_is_set(b.back->options, opt::STATUS_FLAGS, 0), poll);
  }
}

TEST(StatusTables, HangAndSelectTimes) {
  struct Case {
    uint8_t hang, f0, hang_back;
    uint8_t select, f1, select_back;
  };
  // Times are stored doubled, so a hang time of 10 gives 0x14. 0 and 255 pass unchanged, and 127
  // is the largest time that survives the round trip: 128 and 200 both give 0xFE and come back as
  // 127.
  const Case cases[] = {
      {10, 0x14, 10, 2, 4, 2},     {255, 0xFF, 255, 0, 0, 0},
      {0, 0x00, 0, 127, 254, 127}, {127, 0xFE, 127, 1, 2, 1},
      {128, 0xFE, 127, 3, 6, 3},   {200, 0xFE, 127, 3, 6, 3},  // held, not wrapped
  };
  for (const Case& c : cases) {
    StatusBench b;
    // Some ID must be set, or table 56 would be absent and have no fixed bytes to compare.
    b.message(0, 9, "");
    set(b.p->options, opt::MODE_HANG_TIME, c.hang);
    set(b.p->options, opt::STATUS_SELECT_TIME, c.select);
    ASSERT_TRUE(b.write(ALL));
    const Bytes body = b.body(56);
    EXPECT_EQ(body[4], c.f0) << int(c.hang);
    EXPECT_EQ(body[5], c.f1) << int(c.select);
    b.load();
    b.read_all();
    EXPECT_EQ(get(b.back->options, opt::MODE_HANG_TIME), c.hang_back) << int(c.hang);
    EXPECT_EQ(get(b.back->options, opt::STATUS_SELECT_TIME), c.select_back) << int(c.select);
    EXPECT_EQ(get(b.back->options, opt::MESSAGE_ID.at(0)), 9);
  }
}

TEST(StatusTables, EqualAliasesShareAName) {
  StatusBench b;
  const char* aliases[] = {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9"};
  for (int k = 0; k < 10; ++k) b.status(k, uint8_t(k + 1), aliases[k]);
  b.message(0, 1, "A5");
  b.message(1, 2, "M");
  b.message(2, 3, "M");
  ASSERT_TRUE(b.write(ALL));
  EXPECT_EQ(b.body(57)[2], 10);
  // Messages have a list of their own: A5 is index 0 here although it is index 5 among the status
  // names, and the two keys named M share index 1.
  EXPECT_EQ(b.body(58)[2], 2);
  const Bytes messages = b.body(56);
  EXPECT_EQ(Bytes(messages.begin() + 6, messages.begin() + 12), (Bytes{1, 0, 2, 1, 3, 1}));
  b.load();
  b.read_all();
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(get(b.back->options, opt::STATUS_ALIAS.at(size_t(k))), aliases[k]);
  EXPECT_EQ(get(b.back->options, opt::MESSAGE_ALIAS.at(0)), "A5");
  EXPECT_EQ(get(b.back->options, opt::MESSAGE_ALIAS.at(2)), "M");
}

// A status name table made by hand.
void hand_made_names(TableBench& b, const std::vector<const char*>& names) {
  ImageState& im = *b.image;
  ASSERT_TRUE(table_begin(im, 57));
  // The arguments follow the header bytes: length 4, records at 4, the number of names, eight
  // bytes each.
  subblock_header_write(im, Store::flash, 4, 4, uint8_t(names.size()), 8);
  for (const char* n : names) image_put_text(im, Store::flash, n, 8);
}

TEST(StatusTables, NamesAreReadByPositionAndAtMostTen) {
  StatusBench b;
  // The repeated and the blank name must keep their places; a list that dropped them would shift
  // the index of every later name.
  hand_made_names(b, {"SAME", "SAME", "", "LAST", "4", "5", "6", "7", "8", "9", "TEN", "ELEVEN"});
  ASSERT_TRUE(table_begin(*b.image, 55));
  subblock_header_write(*b.image, Store::flash, 4, 6, 10, 2);
  image_put_bytes(*b.image, Store::flash, Bytes{1, 0});
  // Index 9 is the last that can be used. 10 and 11 point at TEN and ELEVEN, which the image holds
  // but the reader leaves out, so they read blank just as 0xFE and 0xFF do.
  const uint8_t refs[10] = {0, 1, 2, 3, 9, 10, 11, 0xFE, 0xFF, 1};
  for (uint8_t r : refs) image_put_bytes(*b.image, Store::flash, Bytes{5, r});
  b.load();
  b.read_all();
  EXPECT_EQ(name_list_count(b.image->lists[NameListId::status]), 0) << "released after table 55";
  const char* expected[10] = {"SAME", "SAME", "", "LAST", "9", "", "", "", "", "SAME"};
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(get(b.back->options, opt::STATUS_ALIAS.at(size_t(k))), expected[k]) << k;
}

TEST(StatusTables, BrokenImagesFailCleanly) {
  StatusBench b;
  b.status(0, 1, "A");
  ASSERT_TRUE(b.write(ALL));
  // After the six-byte object header, byte 2 of the sub-block header is the name count. 255 names
  // of eight bytes would need 2040 bytes.
  b.image->flash[size_t(descriptor_entry_get(*b.image, 57) + 6 + 2)] = 255;  // names past the image
  b.load();
  EXPECT_FALSE(b.read(57));
  EXPECT_EQ(b.image->error, IMAGE_ERROR_TABLE_READ);

  StatusBench header;
  header.status(0, 1, "A");
  ASSERT_TRUE(header.write(ALL));
  // The last byte of the object header is the table number, so table 56 now claims to be 55.
  header.image->flash[size_t(descriptor_entry_get(*header.image, 56) + 5)] = 55;
  header.load();
  EXPECT_FALSE(header.read(56));
  EXPECT_EQ(header.image->error, IMAGE_ERROR_OBJECT_HEADER);
}

}  // namespace
