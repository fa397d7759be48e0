// Tables 32 and 38: the programmable menus and the names of their items.
#include <gtest/gtest.h>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/tables/option_tables_testutil.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Both menus live in one array, menu 1 in the first MENU_ITEMS bytes and menu 2 in the next.
// Unused slots are set to 0, so a shorter menu leaves nothing of a longer one.
void menu_set(ProgrammableMenu& m, int menu, const std::vector<uint8_t>& codes) {
  const size_t base = menu == 2 ? ProgrammableMenu::MENU_ITEMS : 0;
  for (size_t i = 0; i < ProgrammableMenu::MENU_ITEMS; ++i)
    m.b[base + i] = i < codes.size() ? codes[i] : 0;
}

// Returns all the slots, including the zeros after the menu's end, so the expected value has to be
// padded to the same length.
std::vector<uint8_t> menu_of(const ProgrammableMenu& m, int menu) {
  const size_t base = menu == 2 ? ProgrammableMenu::MENU_ITEMS : 0;
  return std::vector<uint8_t>(m.b.begin() + long(base),
                              m.b.begin() + long(base + ProgrammableMenu::MENU_ITEMS));
}

std::vector<uint8_t> padded(std::vector<uint8_t> v) {
  v.resize(ProgrammableMenu::MENU_ITEMS, 0);
  return v;
}

// Takes exactly 8 bytes without a terminator, so the text must have at least 8 characters.
Bytes text(const char* s) {
  return Bytes(s, s + 8);
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(MenuTables, AMenuEndsAtItsFirstZero) {
  TableBench b;
  // Item 19 stands after the zero, so it must appear neither in the menu table nor among the
  // names.
  menu_set(b.p->menu, 1, {11, 16, 0, 19});
  menu_set(b.p->menu, 2, {});
  ASSERT_TRUE(b.write({32, 38}));
  // A record is FF, the position of the item's name in the name list, its radio code and 0.
  EXPECT_EQ(b.body(32), (Bytes{0x04, 0x06, 0x02, 0x04, 0x08, 0x00,  // menu 1: two items
                               0xFF, 0x00, 0x95, 0x00, 0xFF, 0x01, 0x96,
                               0x00, 0x04, 0x06, 0x00, 0x04, 0x08, 0x00}));  // menu 2: empty
  EXPECT_EQ(b.body(38),
            cat({{0x04, 0x06, 0x02, 0x08, 0x01, 0x01}, text("IND CALL"), text("PHN CALL")}));
  b.load();
  ASSERT_TRUE(b.read(38));
  ASSERT_TRUE(b.read(32));
  EXPECT_EQ(menu_of(b.back->menu, 1), padded({11, 16}));
  EXPECT_EQ(menu_of(b.back->menu, 2), padded({}));
}

TEST(MenuTables, ACodeBeyondItsItemTableEndsTheMenu) {
  TableBench b;
  // Items 48 and 37 lie one past the end of their tables and act like a zero: the valid items
  // after them are dropped too.
  menu_set(b.p->menu, 1, {11, 48, 16});  // menu 1 has items 1..47
  menu_set(b.p->menu, 2, {14, 37, 1});   // menu 2 has items 1..36
  ASSERT_TRUE(b.write({32, 38}));
  const Bytes body = b.body(32);
  EXPECT_EQ(body[2], 1);
  // Menu 1 takes 4 header bytes, 2 fixed bytes and one 4-byte record, so menu 2 starts at 10 and
  // its count is at 12.
  EXPECT_EQ(body[4 + 2 + 4 + 2], 1);
  EXPECT_EQ(b.body(38)[2], 2) << "only IND CALL and PHN CALL are named";
}

TEST(MenuTables, BothMenusUseTheirOwnItemTables) {
  TableBench b;
  // Item 2 is in both menus but names a different entry in each, so a mix-up of the two item
  // tables would show.
  menu_set(b.p->menu, 1, {2, 47});      // CONTRAST A6, MUTE 2 D3
  menu_set(b.p->menu, 2, {2, 13, 36});  // CHN SEL 99, NOISBLKR B5, MUTE 2 D3
  ASSERT_TRUE(b.write({32, 38}));
  const Bytes body = b.body(32);
  EXPECT_EQ(Bytes(body.begin() + 6, body.begin() + 14),
            (Bytes{0xFF, 0, 0xA6, 0, 0xFF, 1, 0xD3, 0}));
  // Menu 1's records end at 14 and menu 2's header and fixed bytes at 20. MUTE 2 was already named
  // by menu 1 and reuses position 1, while the two new names get 2 and 3.
  EXPECT_EQ(Bytes(body.begin() + 20, body.end()),
            (Bytes{0xFF, 2, 0x99, 0, 0xFF, 3, 0xB5, 0, 0xFF, 1, 0xD3, 0}));
  b.load();
  ASSERT_TRUE(b.read(38));
  ASSERT_TRUE(b.read(32));
  EXPECT_EQ(menu_of(b.back->menu, 1), padded({2, 47}));
  EXPECT_EQ(menu_of(b.back->menu, 2), padded({2, 13, 36}));
}

TEST(MenuTables, NoItemsLeaveTheNameTableAbsent) {
  TableBench b;
  menu_set(b.p->menu, 1, {});
  menu_set(b.p->menu, 2, {});
  ASSERT_TRUE(b.write({32, 38}));
  EXPECT_TRUE(b.absent(38));
  // Both sub-blocks are written even when empty, because the reader fails if either is missing.
  EXPECT_EQ(b.body(32),
            (Bytes{0x04, 0x06, 0x00, 0x04, 0x08, 0x00, 0x04, 0x06, 0x00, 0x04, 0x08, 0x00}));
}

TEST(MenuTables, OlderImagesGetTheDefaultMenusOfTheirRadioType) {
  struct Case {
    int type;
    std::vector<uint8_t> menu1, menu2;
  };
  // Only 'P' has menus of its own; 'E' stands for the other types, which share the second pair.
  const Case cases[] = {
      {'P', {11, 16, 1, 19, 5, 7, 17, 3, 13}, {14, 1, 17, 5, 7, 15, 4, 11}},
      {'E', {14, 1, 2, 19, 41, 3}, {12, 1, 3, 17, 30, 4}},
  };
  for (const Case& c : cases) {
    TableBench b;
    b.ctx.radio_type = c.type;
    // Item 20 is in none of the default menus, so it would give away a reader that used the table
    // in the image.
    menu_set(b.p->menu, 1, {20});
    ASSERT_TRUE(b.write({32}));
    // Revision 7 is the last one that gets the defaults; from 8 on the table is read.
    b.load(7);
    ASSERT_TRUE(b.read(32));
    EXPECT_EQ(menu_of(b.back->menu, 1), padded(c.menu1)) << c.type;
    EXPECT_EQ(menu_of(b.back->menu, 2), padded(c.menu2)) << c.type;
  }
}

TEST(MenuTables, AnAbsentMenuTableEmptiesBothMenus) {
  TableBench b;
  b.load();
  // An absent table is a success, and the reader clears both menus before it looks for one.
  ASSERT_TRUE(b.read(32));
  EXPECT_EQ(menu_of(b.back->menu, 1), padded({}));
  EXPECT_EQ(menu_of(b.back->menu, 2), padded({}));
}

TEST(MenuTables, ACodeOfNoItemEndsTheMenuOnReading) {
  TableBench b;
  menu_set(b.p->menu, 1, {11, 16, 19});
  ASSERT_TRUE(b.write({32}));
  // 6 bytes of object header, then 4 of sub-block header and 2 fixed, lead to the first record.
  const int at = descriptor_entry_get(*b.image, 32) + 6 + 6;
  b.image->flash[size_t(at + 4 + 2)] = 0x01;  // record 1's radio code names no item
  b.load();
  ASSERT_TRUE(b.read(32));
  // Item 19 still has a valid code but comes after the unknown one, so it is not kept.
  EXPECT_EQ(menu_of(b.back->menu, 1), padded({11}));
}

// A menu table made by hand: menu 1 with `count` records of IND CALL, menu 2 empty.
void hand_made_menus(TableBench& b, int count) {
  // The table is built from raw sub-blocks because a menu holds at most 20 items, so the writer
  // couldn't produce 30 records.
  ImageState& im = *b.image;
  ASSERT_TRUE(table_begin(im, 32));
  subblock_header_write(im, Store::flash, 4, 6, uint8_t(count), 4);
  image_put_bytes(im, Store::flash, Bytes{8, 0});
  for (int i = 0; i < count; ++i) image_put_bytes(im, Store::flash, Bytes{0xFF, 0, 0x95, 0});
  subblock_header_write(im, Store::flash, 4, 6, 0, 4);
  image_put_bytes(im, Store::flash, Bytes{8, 0});
}

TEST(MenuTables, MoreThanTwentyRecordsAreClampedToTheMenu) {
  TableBench b;
  hand_made_menus(b, 30);
  b.load();
  ASSERT_TRUE(b.read(32));
  // 11 is menu 1's item for code 0x95. Ten of the 30 records are dropped, yet menu 2 must still be
  // found after all of them.
  EXPECT_EQ(menu_of(b.back->menu, 1), std::vector<uint8_t>(20, 11));
  EXPECT_EQ(menu_of(b.back->menu, 2), padded({})) << "menu 1 never spills into menu 2";
}

TEST(MenuTables, ACountPastTheImageFailsCleanly) {
  TableBench b;
  hand_made_menus(b, 3);
  // 255 records of 4 bytes would need 1020 bytes, where only 12 were written for menu 1.
  b.image->flash[size_t(descriptor_entry_get(*b.image, 32) + 6 + 2)] = 255;
  b.load();
  EXPECT_FALSE(b.read(32));
  EXPECT_EQ(b.image->error, IMAGE_ERROR_TABLE_READ);
}

TEST(MenuTables, AMissingSecondSubBlockFailsCleanly) {
  TableBench b;
  ImageState& im = *b.image;
  ASSERT_TRUE(table_begin(im, 32));
  // Menu 1 is complete and valid, so the failure can come only from the search for menu 2.
  subblock_header_write(im, Store::flash, 4, 6, 1, 4);
  image_put_bytes(im, Store::flash, Bytes{8, 0, 0xFF, 0, 0x95, 0});
  b.load();
  EXPECT_FALSE(b.read(32));
  EXPECT_EQ(b.image->error, IMAGE_ERROR_TABLE_READ);
}

TEST(MenuTables, TheNameTableRefillsTheMenuNameList) {
  TableBench b;
  menu_set(b.p->menu, 1, {11, 16});
  menu_set(b.p->menu, 2, {14});  // PHN CALL again: one name
  ASSERT_TRUE(b.write({32, 38}));
  b.load();
  ASSERT_TRUE(b.read(38));
  const NameList& names = b.image->lists[NameListId::menus];
  // Three items share two names, since a name already in the list is not added again.
  ASSERT_EQ(name_list_count(names), 2);
  EXPECT_EQ(name_list_nth(names, 0), "IND CALL");
  EXPECT_EQ(name_list_nth(names, 1), "PHN CALL");
}

}  // namespace
