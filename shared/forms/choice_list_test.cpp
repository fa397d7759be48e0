// The choice list pop-up: where it opens, how Up and Down walk and scroll, what F10
// takes, and what happens when it cannot open.
#include "shared/forms/choice_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shared/forms/forms_testutil.h"

namespace {

// Drives the pop-up with queued keys on a fake screen and checks what it shows as well as what it
// returns. The fixture's hook records a Shot just before a key is read, so shots[i] is the screen
// that key i meets, keys that close a message box included. Keys are queued before the call,
// because choice_list_popup returns only when its run is over. Smaller counts pass the front part
// of the same table.
constexpr int POP_ROW = 7, POP_COL = 32;  // where the key map editor opens it

// 72 names like the key function table: the empty name first, EMER at 7, YELP last.
struct Names {
  Names() {
    for (int i = 0; i < 72; ++i) {
      char n[8];
      std::snprintf(n, sizeof n, "K%02d", i);
      storage.emplace_back(i == 0 ? "" : i == 7 ? "EMER" : i == 71 ? "YELP" : n);
    }
    // The pointers are taken only once storage is complete: a later insertion could move the
    // strings and leave them dangling. A copied Names would still point into the original's
    // strings.
    for (const std::string& s : storage) table.push_back(s.c_str());
  }
  std::vector<std::string> storage;
  std::vector<const char*> table;
};

// With 9 rows, first is index - 4 held between 0 and count - 9, and row is index - first. For 68
// of 72, 64 is cut to 63, so the cursor starts on row 5; a table of 5 keeps first at 0.
TEST(ChoiceListPosition, PutsTheCurrentNameOnTheMiddleRowWhenItCan) {
  struct Case {
    int index, count, first, row;
  };
  const Case cases[] = {
      {7, 72, 3, 4}, {67, 72, 63, 4}, {68, 72, 63, 5}, {71, 72, 63, 8}, {-1, 72, 0, 0},
      {0, 72, 0, 0}, {3, 72, 0, 3},   {4, 72, 0, 4},   {4, 9, 0, 4},    {8, 9, 0, 8},
      {4, 5, 0, 4},  {2, 5, 0, 2},    {-1, 5, 0, 0},
  };
  for (const Case& c : cases) {
    const ChoiceListPosition p = choice_list_position(c.index, c.count);
    EXPECT_EQ(p.first, c.first) << c.index << " of " << c.count;
    EXPECT_EQ(p.row, c.row) << c.index << " of " << c.count;
  }
}

class ChoiceList : public FakeScreenTest {
 protected:
  void SetUp() override {
    FakeScreenTest::SetUp();
    fake->before_read = [this](FakeScreen& f) {
      Shot s;
      for (int r = 0; r < CHOICE_LIST_ROWS; ++r)
        s.rows.push_back(trimmed(f.text(POP_ROW + 1 + r, POP_COL + 2, 10)));
      // Turned into a list row: the corner is on row 7 and the names begin on row 8, so screen row
      // 12 is list row 4.
      s.cursor_row = f.cursor_row - POP_ROW - 1;
      s.screen = f.screen_text();
      shots.push_back(s);
    };
  }

  struct Shot {
    std::vector<std::string> rows;
    int cursor_row;
    std::string screen;
  };

  static std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  int popup(const char* current, int count = 72, int row = POP_ROW) {
    return choice_list_popup(row, POP_COL, current, count, names.table.data());
  }

  Names names;
  std::vector<Shot> shots;
};

TEST_F(ChoiceList, OpensOnTheCurrentNameAndF10TakesTheNameUnderTheCursor) {
  struct Case {
    const char* current;
    std::vector<int> keys;  // before F10
    int first_shown;        // the first row's name when it opened
    int cursor_row;
    const char* taken;
    int first_after;
  };
  // Five Ups from EMER, index 7: three scroll the first name from 3 to 0 with the cursor on row 4,
  // two more walk it to row 2, K02. From K67 the list already stands at its limit of 63, so three
  // Downs only move the cursor to row 7, K70.
  const Case cases[] = {
      {"EMER", {}, 3, 4, "EMER", 3},
      {"EMER", {BIOS_DOWN}, 3, 4, "K08", 4},  // the list scrolls under the middle row
      {"EMER", {BIOS_UP}, 3, 4, "K06", 2},
      {"EMER", {BIOS_UP, BIOS_UP, BIOS_UP, BIOS_UP, BIOS_UP}, 3, 4, "K02", 0},  // then the cursor
                                                                                // walks
      {"K67", {BIOS_DOWN, BIOS_DOWN, BIOS_DOWN}, 63, 4, "K70", 63},
      {"K68", {}, 63, 5, "K68", 63},
      {"YELP", {BIOS_UP}, 63, 8, "K70", 63},
      {"", {BIOS_ENTER, BIOS_TAB, BIOS_HOME}, 0, 0, "", 0},  // Enter does not select; the empty
                                                             // name can be taken
  };
  for (const Case& c : cases) {
    shots.clear();
    for (int k : c.keys) fake->push(k);
    keys({bios_f(10)});
    EXPECT_EQ(popup(c.current), 1) << c.current;
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots[0].rows[0], names.storage[c.first_shown]) << c.current;
    EXPECT_EQ(shots[0].cursor_row, c.cursor_row) << c.current;
    EXPECT_STREQ(choice_list_selection(), c.taken) << c.current;
    EXPECT_EQ(choice_list_first(), c.first_after) << c.current;
    EXPECT_TRUE(fake->keys.empty());
  }
}

TEST_F(ChoiceList, SaysWhenItCannotScrollFurther) {
  struct Case {
    const char* current;
    int key;
    const char* message;
  };
  const Case cases[] = {
      {"YELP", BIOS_DOWN, "Can not scroll Down, Already at end of list"},
      {"", BIOS_UP, "Can not scroll Up, Already at top of list"},
  };
  for (const Case& c : cases) {
    shots.clear();
    keys({c.key, BIOS_ENTER, bios_f(10)});
    EXPECT_EQ(popup(c.current), 1);
    // One shot each for the scroll key, the Enter that closes the box and F10, so the message must
    // be in shot 1 and gone in shot 2.
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NE(shots[1].screen.find(c.message), std::string::npos) << c.message;
    EXPECT_EQ(shots[2].screen.find(c.message), std::string::npos) << "the box closed";
    EXPECT_STREQ(choice_list_selection(), c.current) << "the cursor stayed";
  }
}

TEST_F(ChoiceList, ATextNotInTheTableOpensOnTheFirstName) {
  keys({BIOS_ENTER, bios_f(10)});
  EXPECT_EQ(popup("NOPE"), 1);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(shots[0].screen.find("Error: Choice selection is invalid."), std::string::npos);
  // Row 1 is compared because the first name is empty and would look the same as a blank row.
  EXPECT_EQ(shots[1].rows[1], "K01");
  EXPECT_EQ(shots[1].cursor_row, 0);
  EXPECT_STREQ(choice_list_selection(), "");
}

TEST_F(ChoiceList, AShortTableShowsEveryNameAndNeverScrolls) {
  keys(
      {BIOS_DOWN, BIOS_ENTER, BIOS_UP, BIOS_UP, BIOS_UP, BIOS_UP, BIOS_UP, BIOS_ENTER, bios_f(10)});
  EXPECT_EQ(popup("K04", 5), 1);
  // Nine keys give nine shots. Down hits the end at once, seen in shot 1; after Enter, four Ups
  // climb from row 4 to row 0 and the fifth raises the message in shot 7.
  ASSERT_EQ(shots.size(), 9u);
  EXPECT_EQ(shots[0].rows,
            (std::vector<std::string>{"", "K01", "K02", "K03", "K04", "", "", "", ""}));
  EXPECT_EQ(shots[0].cursor_row, 4);
  EXPECT_NE(shots[1].screen.find("Can not scroll Down, Already at end of list"), std::string::npos);
  EXPECT_NE(shots[7].screen.find("Can not scroll Up, Already at top of list"), std::string::npos);
  EXPECT_STREQ(choice_list_selection(), "");
  EXPECT_EQ(choice_list_first(), 0);
}

TEST_F(ChoiceList, SelectsWithF10WhateverTheCallerMadeOfItAndPutsTheScreenBack) {
  // Gives F10 another code beforehand: the pop-up must still end on it, and must put this code
  // back afterwards.
  FunctionKeyCodeRow[9] = KEY_EXIT_F2;
  const std::string before = fake->screen_text();
  keys({bios_f(10)});
  EXPECT_EQ(popup("EMER"), 1);
  EXPECT_STREQ(choice_list_selection(), "EMER");
  EXPECT_EQ(FunctionKeyCodeRow[9], KEY_EXIT_F2) << "the caller's codes are back";
  screen_update();
  EXPECT_EQ(fake->screen_text(), before);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(shots[0].screen.find("Select"), std::string::npos) << "the key bar's F10";
}

TEST_F(ChoiceList, ReturnsZeroWhenItCannotOpen) {
  keys({BIOS_ENTER});  // the form engine's own message
  EXPECT_EQ(popup("EMER", 72, 20), 0) << "rows 20..30 do not fit the screen";
  EXPECT_STREQ(choice_list_selection(), "");
  EXPECT_EQ(popup("EMER", 0), 0) << "an empty table";
}

}  // namespace
