// Function-key rows, choice lists, fields switched on and off, forms in one call and the
// banner.
#include "shared/forms/fieldutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shared/forms/forms_testutil.h"

namespace {

// The row is global, so it is reset before and after. Two entries at opposite ends are patched to
// show that the whole row is saved and put back.
TEST(FkeyCodes, SaveInstallsTheDefaultsAndRestorePutsTheRowBack) {
  key_table_reset();
  FunctionKeyCodeRow[0] = KEY_EXIT_F1;
  FunctionKeyCodeRow[9] = KEY_EXIT_F2;
  FKeyRow saved;
  EXPECT_EQ(fkey_codes_save(saved), 1);
  EXPECT_EQ(saved[0], KEY_EXIT_F1);
  EXPECT_EQ(saved[9], KEY_EXIT_F2);
  // Written as numbers, not key names, so a changed constant would be noticed here.
  const int8_t defaults[10] = {-70, -69, -68, -67, -66, -65, -64, -63, -37, -40};
  EXPECT_EQ(std::memcmp(FunctionKeyCodeRow, defaults, 10), 0);
  EXPECT_EQ(fkey_codes_restore(saved), 1);
  EXPECT_EQ(FunctionKeyCodeRow[0], KEY_EXIT_F1);
  EXPECT_EQ(FunctionKeyCodeRow[9], KEY_EXIT_F2);
  key_table_reset();
}

// No window is opened: the step functions work on the choice variable and the field's buffer
// alone, so a bare descriptor with one 4-wide field is enough.
class ChoiceSteps : public ::testing::Test {
 protected:
  FieldDescriptor fields[1] = {{.flags = FIELD_NOT_TYPED, .width = 4, .format = 'C'}};
  FormDescriptor form{.fields = fields, .field_count = 1};
};

// The empty string ends the list, which leaves three entries. Index 9 counts as 3, one past the
// end, so Tab goes to 0 and Shift-Tab to 2, the same as stepping from a valid end of the list.
TEST_F(ChoiceSteps, ListStepsWrapAtTheEmptyEntry) {
  static const char* const list[] = {"NONE", "CU A", "CU B", ""};
  struct Case {
    uint8_t from;
    int key;
    uint8_t to;
    const char* shown;
  };
  const Case cases[] = {
      {2, KEY_TAB, 0, "NONE"},       {0, KEY_SHIFT_TAB, 2, "CU B"}, {0, KEY_TAB, 1, "CU A"},
      {2, KEY_SHIFT_TAB, 1, "CU A"}, {9, KEY_TAB, 0, "NONE"},       {9, KEY_SHIFT_TAB, 2, "CU B"},
  };
  for (const Case& c : cases) {
    uint8_t choice = c.from;
    EXPECT_EQ(toggle_list_step(&form, 0, &choice, list, c.key), 1);
    EXPECT_EQ(choice, c.to) << int(c.from) << " " << c.key;
    EXPECT_STREQ(fields[0].buffer, c.shown);
  }
  uint8_t choice = 1;
  // A marker text that is not in the list, so any write to the buffer by the Enter call would
  // show.
  std::strcpy(fields[0].buffer, "kept");
  EXPECT_EQ(toggle_list_step(&form, 0, &choice, list, KEY_ENTER), KEY_ENTER + 34);
  EXPECT_EQ(choice, 1);
  EXPECT_STREQ(fields[0].buffer, "kept");
}

TEST_F(ChoiceSteps, ChoiceTextIsCutToTheFieldWidth) {
  static const char* const list[] = {"LONGER TEXT", ""};
  uint8_t choice = 0;
  // With one entry Tab goes from 0 back to 0, but the text is still written, cut from "LONGER
  // TEXT" to four characters.
  toggle_list_step(&form, 0, &choice, list, KEY_TAB);
  EXPECT_STREQ(fields[0].buffer, "LONG");
}

TEST_F(ChoiceSteps, CountStepsReachTheLastEntry) {
  // Has no empty entry at the end, so it may only be used with an explicit count; toggle_list_step
  // would read past the array.
  static const char* const list[] = {"A", "B", "C"};
  uint8_t choice = 0;
  std::string forward;
  for (int i = 0; i < 4; ++i) {
    toggle_count_step(&form, 0, &choice, list, KEY_TAB, 3);
    forward += fields[0].buffer;
  }
  // Starting at 0, the first Tab already moves to "B"; the third wraps to "A" and the fourth is at
  // "B" again.
  EXPECT_EQ(forward, "BCAB");
  choice = 0;
  toggle_count_step(&form, 0, &choice, list, KEY_SHIFT_TAB, 3);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(toggle_count_step(&form, 0, &choice, list, KEY_LEFT, 3), KEY_LEFT + 34);
  EXPECT_EQ(choice, 2);
  // A count of 0 returns 1, the same as a step, so the result alone does not tell whether the
  // choice moved.
  EXPECT_EQ(toggle_count_step(&form, 0, &choice, list, KEY_TAB, 0), 1);
  EXPECT_EQ(choice, 2) << "no entries: nothing changes";
}

// Field 1 starts with FIELD_TRIM to show that switching it off and on leaves the other flags
// alone. Index 2 equals the field count and a null form has no fields, so both calls return 0.
TEST(FieldSwitches, EnabledAndEditable) {
  FieldDescriptor fields[2] = {{.attr1 = 6, .attr2 = 8}, {.flags = FIELD_TRIM}};
  FormDescriptor form{.fields = fields, .field_count = 2};
  EXPECT_EQ(field_set_enabled(&form, 0, 0), 1);
  EXPECT_EQ(fields[0].attr1, 0);
  field_set_enabled(&form, 1, 0);
  EXPECT_EQ(fields[0].attr1, 2);
  EXPECT_EQ(field_set_editable(&form, 0, 1), 1);
  EXPECT_EQ(fields[1].flags, FIELD_TRIM | FIELD_DISPLAY_ONLY);
  EXPECT_EQ(fields[1].attr1, 0);
  EXPECT_EQ(fields[1].attr2, 0);
  field_set_editable(&form, 1, 1);
  EXPECT_EQ(fields[1].flags, FIELD_TRIM);
  EXPECT_EQ(fields[1].attr1, 6);
  EXPECT_EQ(fields[1].attr2, 8);
  EXPECT_EQ(field_set_enabled(&form, 1, 2), 0);
  EXPECT_EQ(field_set_editable(nullptr, 1, 0), 0);
}

using FormsInOneCall = FakeScreenTest;

TEST_F(FormsInOneCall, RunModalShowsRunsClosesAndRestoresTheKeyRow) {
  uint16_t count = 1234;
  FieldDescriptor fields[] = {
      {.flags = FIELD_LABEL, .row = 1, .col = 2, .attr2 = 7, .text = "Count:"},
      {.row = 1, .col = 10, .width = 5, .format = 'U', .attr1 = 6, .cell = &count}};
  FormDescriptor form{
      .top = 5, .left = 10, .bottom = 9, .right = 60, .fields = fields, .field_count = 2};
  // Plays the caller's own F10 code: it has to be replaced by the default while the form runs and
  // be back afterwards.
  FunctionKeyCodeRow[9] = KEY_EXIT_F1;
  std::vector<int> f10_entries;
  fake->before_read = [&](FakeScreen&) { f10_entries.push_back(FunctionKeyCodeRow[9]); };
  keys({BIOS_CTRL_X, '9', BIOS_ESC});
  EXPECT_EQ(form_run_modal(&form), 1);
  // Ctrl-X removes the 1234 and '9' is typed; Esc, which ends the form, stores the value too.
  EXPECT_EQ(count, 9);
  EXPECT_EQ(form.window, nullptr);
  // The label fills columns 2 to 7 and the field starts at 10, which gives the two blanks between
  // them.
  EXPECT_NE(fake->screens_at_read[0].find("Count:  1234"), std::string::npos);
  // One entry for each key read, Ctrl-X, '9' and Esc, all with the default in force.
  EXPECT_EQ(f10_entries, (std::vector<int>{KEY_F10, KEY_F10, KEY_F10}));
  EXPECT_EQ(FunctionKeyCodeRow[9], KEY_EXIT_F1);
}

TEST_F(FormsInOneCall, FormShowDrawsWithoutInput) {
  uint8_t b = 0;
  double d = 146.525;
  FieldDescriptor fields[] = {
      {.row = 1, .col = 2, .width = 3, .format = 'B', .attr1 = 6, .cell = &b},
      {.flags = FIELD_DISPLAY_ONLY,
       .row = 2,
       .col = 2,
       .width = 10,
       .format = 'D',
       .attr1 = 6,
       .cell = &d}};
  FormDescriptor form{
      .top = 5, .left = 10, .bottom = 9, .right = 60, .fields = fields, .field_count = 2};
  ASSERT_TRUE(form_open(&form));
  form_show(&form);
  // form_show draws into the window, and this call brings the result to the screen. Field row 1,
  // column 2 then lies at screen row 5 + 1, column 10 + 2.
  window_refresh(form.window);
  EXPECT_EQ(fake->text(6, 12, 3), "   ") << "a zero byte shows blank";
  // Six decimals make the text exactly 10 characters, the width of the field.
  EXPECT_EQ(fake->text(7, 12, 10), "146.525000");
  EXPECT_EQ(fake->dry_reads, 0);
  form_close(&form);
}

TEST_F(FormsInOneCall, BannerShowsForHalfASecond) {
  banner_set_text("FIRST LINE", "Second line", nullptr);
  // Time is taken from the fixture's clock, in nanoseconds: 50 centiseconds are 500,000,000.
  const uint64_t before = clock.monotonic_ns();
  banner_popup();
  EXPECT_GE(clock.monotonic_ns() - before, 500'000'000u);
  EXPECT_TRUE(fake->shows("FIRST LINE"));
  EXPECT_EQ(fake->text(10, 35, 10), "FIRST LINE");  // row 5 of the window, centred
  // 11 / 2 rounds down to 5, so this line also starts at column 35; window row 7 under top 5 is
  // screen row 12.
  EXPECT_EQ(fake->text(12, 35, 11), "Second line");
  EXPECT_EQ(fake->dry_reads, 0);
  banner_popup();  // it was closed, so it opens again
  // Measured from the same start as before, so two popups of half a second add up to a full one. A
  // banner left open would have returned at once without the second wait.
  EXPECT_GE(clock.monotonic_ns() - before, 1'000'000'000u);
}

}  // namespace
