// The form engine driven by scripted keys on the fake screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shared/forms/fieldutil.h"
#include "shared/forms/forms_testutil.h"

namespace {

// One record per check call. The text is a std::string copy, so edits made to the field after the
// call do not alter what was recorded.
struct CheckCall {
  int index;
  int key;
  std::string text;
};

// Global because the check callback is a plain function that gets no fixture pointer; tests read
// it in call order, refused calls included.
std::vector<CheckCall> g_checks;
int g_refusals = 0;  // so many checks refuse before the next ones accept

// Stands in as the check of a field: 0 refuses the text and keeps the user in the field, 1 accepts
// it. The call is recorded before the decision, so with g_refusals = 1 one refused Enter and one
// accepted Enter give two records.
int record_check(Window*, void*, char* text, int key, int index) {
  g_checks.push_back({index, key, text});
  if (g_refusals > 0) {
    --g_refusals;
    return 0;
  }
  return 1;
}

class Engine : public FakeScreenTest {
 protected:
  void SetUp() override {
    FakeScreenTest::SetUp();
    // The globals outlive each fixture object, so without this reset a test would count the
    // checks, or inherit the refusals, of the one before it.
    g_checks.clear();
    g_refusals = 0;
  }

  // With top 2 and left 0, a field at row r, column c appears on screen row r + 2, column c. A
  // text_field at row 2, column 10 is therefore read back with fake->text(4, 10, ...).
  static FormDescriptor form_of(FieldDescriptor* fields, int count) {
    return FormDescriptor{.top = 2,
                          .left = 0,
                          .bottom = 20,
                          .right = 79,
                          .fields = fields,
                          .field_count = static_cast<uint16_t>(count),
                          .help_file = "window.hlp"};
  }

  // The whole road: open, clear, load, draw, the input loop, close.
  int run(FormDescriptor& form, int start = 0) {
    // EXPECT and not ASSERT, because gtest allows ASSERT only in functions that return void. The
    // form is closed again before returning, so one descriptor can be run several times in a test.
    EXPECT_TRUE(form_open(&form));
    form_show(&form);
    const int k = form_get(&form, start);
    EXPECT_TRUE(form_close(&form));
    return k;
  }

  // The bound variable may be null; such tests see the typed text only through the check records.
  // A non-null cell must have room for width characters, and it gets no terminator when the text
  // fills it.
  static FieldDescriptor text_field(int row, int col, int width, char* cell) {
    return FieldDescriptor{.row = static_cast<uint8_t>(row),
                           .col = static_cast<uint8_t>(col),
                           .width = static_cast<uint8_t>(width),
                           .format = 'C',
                           .attr1 = 6,
                           .attr2 = 8,
                           .cell = cell,
                           .check = record_check};
  }

  // Returns -1 when no check has run, which can't be mistaken for a field index. As the key that
  // ends a form is checked too, this is the field the cursor was in at the end.
  int last_index() const { return g_checks.empty() ? -1 : g_checks.back().index; }
};

// With min_len 2 the cursor position decides, not the text length: "ABC" is three long in each
// case, yet from position 1 neither Enter nor Esc leaves. From 3 and from 2 Enter goes through.
TEST_F(Engine, LeaveKeysWaitForMinLen) {
  struct Case {
    int lefts;  // after Ctrl-Right (the cursor at 3)
    bool leaves;
  };
  for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
    g_checks.clear();
    char cell[5] = {'A', 'B', 'C', 0, 0};
    FieldDescriptor fields[] = {text_field(2, 10, 5, cell), text_field(3, 10, 5, nullptr)};
    fields[0].min_len = 2;
    FormDescriptor form = form_of(fields, 2);
    keys({BIOS_CTRL_RIGHT});
    for (int i = 0; i < c.lefts; ++i) keys({BIOS_LEFT});
    keys({BIOS_ENTER, BIOS_ESC});
    // At position 1 the first Enter and Esc are swallowed, Right moves to 2, and the second pair
    // then does what the first did in the other cases.
    if (!c.leaves) keys({BIOS_RIGHT, BIOS_ENTER, BIOS_ESC});  // from 2 it leaves
    EXPECT_EQ(run(form), KEY_F10);
    ASSERT_EQ(g_checks.size(), 2u) << c.lefts;
    EXPECT_EQ(g_checks[0].index, 0);
    EXPECT_EQ(g_checks[0].key, KEY_ENTER);
    EXPECT_EQ(g_checks[1].index, 1) << "Enter moved on to the next field";
    // Esc reaches the check and the caller as KEY_F10, which is why tests that end with Esc expect
    // that code.
    EXPECT_EQ(g_checks[1].key, KEY_F10);
    // An empty queue proves the held keys were really read. Had the first Enter left the field at
    // position 1, Esc would have ended the form with three keys still waiting.
    EXPECT_TRUE(fake->keys.empty());
  }
}

// Left at position 0 skips both min_len (3 here, with the cursor at 0) and the trimming asked for
// by FIELD_TRIM, but the check still runs and gets KEY_LEFT.
TEST_F(Engine, LeftAtTheStartLeavesWithoutMinLenOrTrimButChecks) {
  char first[6] = {};
  char second[6] = {'A', ' ', ' ', 0, 0, 0};
  FieldDescriptor fields[] = {text_field(2, 10, 6, first), text_field(2, 30, 6, second)};
  fields[1].min_len = 3;
  fields[1].flags = FIELD_TRIM;
  FormDescriptor form = form_of(fields, 2);
  keys({BIOS_LEFT, BIOS_ESC});
  EXPECT_EQ(run(form, 1), KEY_F10);
  ASSERT_EQ(g_checks.size(), 2u);
  EXPECT_EQ(g_checks[0].index, 1);
  EXPECT_EQ(g_checks[0].key, KEY_LEFT);
  EXPECT_EQ(g_checks[0].text, "A  ") << "not trimmed";
  // Both strings are built with an explicit length of 6, so the zero bytes after the text are
  // compared as well.
  EXPECT_EQ(std::string(second, 6), std::string("A  \0\0\0", 6));
  EXPECT_EQ(g_checks[1].index, 0) << "Left moved to the previous field";
}

// The label at index 2 is last in the array but cannot hold the cursor, so going left from field 0
// must land on index 1.
TEST_F(Engine, LeftFromTheFirstFieldWrapsToTheLastEditable) {
  FieldDescriptor fields[] = {
      text_field(2, 10, 4, nullptr),
      text_field(3, 10, 4, nullptr),
      {.flags = FIELD_LABEL, .row = 5, .col = 2, .attr2 = 7, .text = "Label"}};
  FormDescriptor form = form_of(fields, 3);
  keys({BIOS_LEFT, BIOS_ESC});
  EXPECT_EQ(run(form), KEY_F10);
  ASSERT_EQ(g_checks.size(), 2u);
  EXPECT_EQ(g_checks[1].index, 1);
}

// FIELD_TRIM acts on Enter but not on Tab: "AB" plus two blanks is checked and stored as "AB" in
// the first case and stays four characters long in the second.
TEST_F(Engine, TrailingBlanksAreCutOnLeaveKeysButNotOnTab) {
  struct Case {
    int key;
    const char* checked;
  };
  for (const Case c : {Case{BIOS_ENTER, "AB"}, Case{BIOS_TAB, "AB  "}}) {
    g_checks.clear();
    char cell[4] = {'A', 'B', ' ', ' '};
    FieldDescriptor fields[] = {text_field(2, 10, 4, cell), text_field(3, 10, 4, nullptr)};
    fields[0].flags = FIELD_TRIM;
    FormDescriptor form = form_of(fields, 2);
    keys({c.key, BIOS_ESC});
    run(form);
    ASSERT_EQ(g_checks.size(), 2u);
    EXPECT_EQ(g_checks[0].text, c.checked);
    // The cell is full and has no terminator, so it is compared by length. For Enter the expected
    // value is "AB" plus 4 - 2 = 2 zero bytes; for Tab the fill is 0 characters long.
    EXPECT_EQ(std::string(cell, 4),
              std::string(c.checked) +
                  std::string(4 - std::strlen(c.checked), c.key == BIOS_TAB ? ' ' : '\0'));
  }
}

// For an auto-leave field bit_or_len is the length at which it leaves, not a bit number. With 2,
// the second digit of "123" moves on as if Right had been pressed, although the field is 6 wide,
// and the '3' is no longer part of its text.
TEST_F(Engine, AutoLeaveFieldsLeaveAtTheirLength) {
  char cell[6] = {};
  FieldDescriptor fields[] = {text_field(2, 10, 6, cell), text_field(3, 10, 4, nullptr)};
  fields[0].flags = FIELD_AUTO_LEAVE;
  fields[0].bit_or_len = 2;
  FormDescriptor form = form_of(fields, 2);
  type("123");
  keys({BIOS_ESC});
  run(form);
  ASSERT_EQ(g_checks.size(), 2u);
  EXPECT_EQ(g_checks[0].text, "12");
  EXPECT_EQ(g_checks[0].key, KEY_RIGHT);
  EXPECT_EQ(g_checks[1].index, 1);
}

// Each case starts from "ABCDE" in an 8-wide field with the cursor at the start. Insert mode must
// not carry over between runs: the second insert case still inserts, and the last case overwrites
// again.
TEST_F(Engine, EditingKeys) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    const char* stored;
  };
  const Case cases[] = {
      {"typing overwrites", {'X'}, "XBCDE"},
      {"Backspace at the end", {BIOS_CTRL_RIGHT, BIOS_BACKSPACE}, "ABCD"},
      {"Backspace inside", {BIOS_RIGHT, BIOS_RIGHT, BIOS_BACKSPACE}, "ACDE"},
      {"Backspace at the start does nothing", {BIOS_BACKSPACE}, "ABCDE"},
      {"Delete", {BIOS_DELETE}, "BCDE"},
      {"Delete at the end does nothing", {BIOS_CTRL_RIGHT, BIOS_DELETE}, "ABCDE"},
      {"insert", {BIOS_RIGHT, BIOS_INSERT, 'X', 'Y'}, "AXYBCDE"},
      {"insert until full", {BIOS_INSERT, '1', '2', '3', '4'}, "123ABCDE"},
      {"clear", {BIOS_CTRL_X, 'Q'}, "Q"},
      {"append", {BIOS_CTRL_RIGHT, 'F'}, "ABCDEF"},
      {"Ctrl-Left", {BIOS_CTRL_RIGHT, BIOS_CTRL_LEFT, 'Z'}, "ZBCDE"},
  };
  for (const Case& c : cases) {
    char cell[8] = {'A', 'B', 'C', 'D', 'E', 0, 0, 0};
    FieldDescriptor fields[] = {text_field(2, 10, 8, cell)};
    FormDescriptor form = form_of(fields, 1);
    for (int k : c.keys) fake->push(k);
    // Enter stores the text and, with a single field, comes back to that field; Esc then ends the
    // form.
    keys({BIOS_ENTER, BIOS_ESC});
    EXPECT_EQ(run(form), KEY_F10) << c.name;
    // strnlen stops at 8 because "123ABCDE" fills the cell and leaves no terminator.
    EXPECT_EQ(std::string(cell, strnlen(cell, 8)), c.stored) << c.name;
    // The expected text is padded to the full width, so a character left on screen after a
    // deletion would make this fail.
    EXPECT_EQ(fake->text(4, 10, 8), (std::string(c.stored) + "        ").substr(0, 8)) << c.name;
    EXPECT_EQ(fake->beeps, 0) << c.name;
  }
}

// Both ways of adding to a full field are tried: inserting at the start and typing at the end. The
// text must stay "ABC", and the silence differs from the beep a numeric field gives for a wrong
// character.
TEST_F(Engine, AFullFieldIgnoresMoreTypingWithoutABeep) {
  char cell[3] = {'A', 'B', 'C'};
  FieldDescriptor fields[] = {text_field(2, 10, 3, cell)};
  FormDescriptor form = form_of(fields, 1);
  keys({BIOS_INSERT, 'X', BIOS_CTRL_RIGHT, 'Y', BIOS_ENTER, BIOS_ESC});
  run(form);
  EXPECT_EQ(std::string(cell, 3), "ABC");
  EXPECT_EQ(fake->beeps, 0);
}

// 'A', '-' and 'e' are refused with one beep each, leaving "300". That is 0x12C, and its low byte
// 0x2C is 44, so the stored value and the text on screen differ afterwards.
TEST_F(Engine, NumericFieldsBeepAtLettersAndTakeDigits) {
  uint8_t value = 0;
  FieldDescriptor fields[] = {
      {.row = 2, .col = 10, .width = 3, .format = 'B', .attr1 = 6, .cell = &value}};
  FormDescriptor form = form_of(fields, 1);
  type("A3-0e0");
  keys({BIOS_ENTER, BIOS_ESC});
  run(form);
  EXPECT_EQ(fake->beeps, 3);
  EXPECT_EQ(value, 44) << "\"300\" is stored as its low 8 bits";
  EXPECT_EQ(fake->text(4, 10, 3), "300") << "the text stays as typed";
  FieldDescriptor upper[] = {text_field(2, 10, 4, nullptr)};
  upper[0].flags = FIELD_UPPER;
  FormDescriptor upper_form = form_of(upper, 1);
  type("ab1%");
  keys({BIOS_ENTER, BIOS_ESC});
  run(upper_form);
  // The numeric field has no check, so the first record comes from the upper-case form. The digit
  // and the percent sign pass through unchanged.
  EXPECT_EQ(g_checks.front().text, "AB1%");
}

// Starts from 7, so the field first shows a value that Ctrl-X has to clear; 300 - 256 = 44 then
// replaces it.
TEST_F(Engine, ThreeHundredIntoAByteIs44) {
  uint8_t value = 7;
  FieldDescriptor fields[] = {
      {.row = 2, .col = 10, .width = 3, .format = 'B', .attr1 = 6, .cell = &value}};
  FormDescriptor form = form_of(fields, 1);
  keys({BIOS_CTRL_X});
  type("300");
  keys({BIOS_ENTER, BIOS_ESC});
  run(form);
  EXPECT_EQ(value, 44);
}

// bit_or_len 3 selects the mask 0x08, so each TAB or Shift-TAB switches between 0x01 and 0x09 and
// leaves bit 0 alone. The variable changes while the cursor is still in the field, not when it is
// left.
TEST_F(Engine, TabFlipsTheToggleBitAtOnce) {
  uint8_t flags = 0x01;
  FieldDescriptor fields[] = {{.flags = FIELD_TOGGLE,
                               .row = 2,
                               .col = 10,
                               .width = 3,
                               .bit_or_len = 3,
                               .attr1 = 6,
                               .attr2 = 8,
                               .cell = &flags,
                               .text = "Yes/No ",
                               .check = record_check}};
  FormDescriptor form = form_of(fields, 1);
  std::vector<uint8_t> seen;
  std::vector<std::string> shown;
  // Runs before each key is read, so entry 0 is the state before the first TAB and entry n the
  // state after n keys. Four keys give four entries.
  fake->before_read = [&](FakeScreen& s) {
    seen.push_back(flags);
    shown.push_back(s.text(4, 10, 3));
  };
  keys({BIOS_TAB, BIOS_SHIFT_TAB, BIOS_TAB, BIOS_ESC});
  EXPECT_EQ(run(form), KEY_F10);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen, (std::vector<uint8_t>{0x01, 0x09, 0x01, 0x09}));
  // The blank at the end of "Yes/No " makes both choices three wide, so "No " fully covers "Yes".
  EXPECT_EQ(shown, (std::vector<std::string>{"No ", "Yes", "No ", "Yes"}));
  EXPECT_EQ(flags, 0x09);
  ASSERT_EQ(g_checks.size(), 1u) << "TAB on a toggle does not leave it";
  EXPECT_EQ(g_checks[0].key, KEY_F10);
  EXPECT_NE(fake->screens_at_read[0].find("Press TAB to toggle, F9 for help"), std::string::npos);
  screen_update();
  EXPECT_EQ(fake->text(2 + 18, 1, 40), std::string(40, ' '))
      << "the prompt row is blanked when the field is left";
}

// Number of page_callback calls and the value it returns. Tests must set both themselves, since
// SetUp does not reset them.
int g_page_calls = 0;
int g_page_result = 0;
// A return of 0 means the page did not change and the field is kept; 1 means it did, and input
// restarts at the first field.
int page_callback(char*, int key, FormDescriptor*, int) {
  EXPECT_TRUE(key == KEY_PGDN || key == KEY_PGUP);
  ++g_page_calls;
  return g_page_result;
}

// PgDn is checked like a key that leaves, then the callback says no change. The cursor had moved
// to position 2 and returns to 0, so 'Z' replaces the 'A' and gives "ZBC". The three checks are
// PgDn, Enter and the final Esc in field 1.
TEST_F(Engine, PgDnWithoutAPageChangeKeepsTheField) {
  char cell[5] = {'A', 'B', 'C', 0, 0};
  FieldDescriptor fields[] = {text_field(2, 10, 5, cell), text_field(3, 10, 5, nullptr)};
  FormDescriptor form = form_of(fields, 2);
  form.form_callback = page_callback;
  g_page_calls = 0;
  g_page_result = 0;
  int cursor_col = -1;
  fake->before_read = [&](FakeScreen& s) {
    // Keeps only the first cursor position seen after the callback; without the test for a
    // negative value the later reads would overwrite it.
    if (g_page_calls == 1 && cursor_col < 0) cursor_col = s.cursor_col;
  };
  keys({BIOS_RIGHT, BIOS_RIGHT, BIOS_PGDN, 'Z', BIOS_ENTER, BIOS_ESC});
  EXPECT_EQ(run(form), KEY_F10);
  EXPECT_EQ(g_page_calls, 1);
  EXPECT_EQ(cursor_col, 10) << "the cursor goes back to the start of the same field";
  EXPECT_EQ(std::string(cell, 3), "ZBC");
  ASSERT_EQ(g_checks.size(), 3u);
  EXPECT_EQ(g_checks[0].key, KEY_PGDN);
  EXPECT_EQ(g_checks[1].key, KEY_ENTER);
  EXPECT_EQ(g_checks[1].index, 0);
}

// Starts in field 1 so that the return to field 0 can be seen. Field 1 is checked once, before the
// callback, and the second record is Esc in field 0.
TEST_F(Engine, APageChangeRestartsAtTheFirstField) {
  FieldDescriptor fields[] = {text_field(2, 10, 5, nullptr), text_field(3, 10, 5, nullptr)};
  FormDescriptor form = form_of(fields, 2);
  form.form_callback = page_callback;
  g_page_calls = 0;
  g_page_result = 1;
  keys({BIOS_PGUP, BIOS_ESC});
  EXPECT_EQ(run(form, 1), KEY_F10);
  EXPECT_EQ(g_page_calls, 1);
  ASSERT_EQ(g_checks.size(), 2u);
  EXPECT_EQ(g_checks[0].index, 1);
  EXPECT_EQ(g_checks[0].key, KEY_PGUP);
  EXPECT_EQ(g_checks[1].index, 0) << "back at the first field, with no further check on field 1";
}

// Counts calls of both handlers below; like the page counters it is set to 0 by the tests that use
// it.
int g_handler_calls = 0;
// Returning KEY_F10 asks the engine to end the form, which still depends on the field's check
// accepting.
int handler_back(char*, int, FormDescriptor*, int) {
  ++g_handler_calls;
  return KEY_F10;
}
// Writes straight into the edit buffer and returns a value that does not end the form, so editing
// goes on with the new text. The buffer needs room for three characters and the terminator.
int handler_stay(char* buffer, int, FormDescriptor*, int) {
  ++g_handler_calls;
  std::strcpy(buffer, "HND");
  return 5;
}

// Handlers are indexed from F1 = 0, so F2 ends and F3 writes "HND"; the entries not listed are
// null. F3 writes, 'Q' makes it "QND", F4 does nothing, the first F2 is refused by the check and
// the second is accepted. That is three handler calls but only two checks, because F3 causes none.
TEST_F(Engine, AHandlerReturningBackEndsTheFormAfterTheCheck) {
  static const FKeyHandler handlers[10] = {nullptr, handler_back, handler_stay};
  char cell[5] = {};
  FieldDescriptor fields[] = {text_field(2, 10, 5, cell)};
  FormDescriptor form = form_of(fields, 1);
  form.key_handlers = handlers;
  g_handler_calls = 0;
  g_refusals = 1;  // the first check (with F10 from the handler) refuses
  keys({bios_f(3), 'Q', bios_f(4), bios_f(2), bios_f(2)});
  EXPECT_EQ(run(form), KEY_F10);
  EXPECT_EQ(g_handler_calls, 3);
  ASSERT_EQ(g_checks.size(), 2u);
  EXPECT_EQ(g_checks[0].key, KEY_F10);
  EXPECT_EQ(g_checks[0].text, "QND") << "F3's handler wrote its text, typing went on at the start";
  EXPECT_EQ(g_checks[1].key, KEY_F10);
  EXPECT_EQ(std::string(cell, 3), "QND");
}

// FIELD_CHECK_ON_FKEY puts a check before the handler. The first F1 is refused and its handler
// never runs; the second is accepted, the handler returns KEY_F10, and that code is checked once
// more, giving three checks for one handler call.
TEST_F(Engine, CheckOnFKeyRefusalKeepsTheHandlerFromRunning) {
  static const FKeyHandler handlers[10] = {handler_back};
  FieldDescriptor fields[] = {text_field(2, 10, 5, nullptr)};
  fields[0].flags = FIELD_CHECK_ON_FKEY;
  FormDescriptor form = form_of(fields, 1);
  form.key_handlers = handlers;
  g_handler_calls = 0;
  g_refusals = 1;
  keys({bios_f(1), bios_f(1)});
  EXPECT_EQ(run(form), KEY_F10);
  EXPECT_EQ(g_handler_calls, 1);
  ASSERT_EQ(g_checks.size(), 3u);
  EXPECT_EQ(g_checks[0].key, KEY_F1);
  EXPECT_EQ(g_checks[1].key, KEY_F1);
  EXPECT_EQ(g_checks[2].key, KEY_F10);
}

// A key whose row entry holds an exit code ends the form, and that code is what form_get returns.
TEST_F(Engine, PatchedFunctionKeysEndTheFormWithTheirCodes) {
  FieldDescriptor fields[] = {text_field(2, 10, 5, nullptr)};
  FormDescriptor form = form_of(fields, 1);
  FKeyRow saved;
  // The save must come before the two assignments, because it also resets the row to the defaults.
  // The row is global, so the restore at the end keeps the patched codes out of later tests.
  fkey_codes_save(saved);
  FunctionKeyCodeRow[0] = KEY_EXIT_F1;
  FunctionKeyCodeRow[1] = KEY_EXIT_F2;
  keys({bios_f(2)});
  EXPECT_EQ(run(form), KEY_EXIT_F2);
  keys({bios_f(1)});
  EXPECT_EQ(run(form), KEY_EXIT_F1);
  fkey_codes_restore(saved);
}

// Up and Down pick, in the row they reach, the last field whose column is not beyond the
// remembered one. From column 30 the top row offers 10, 25 and 40, so 25 is taken.
TEST_F(Engine, UpAndDownKeepTheColumn) {
  // Row 2: columns 10, 25, 40. Row 4: columns 10, 30. Labels in between.
  FieldDescriptor fields[] = {
      {.flags = FIELD_LABEL, .row = 2, .col = 2, .text = "A:"},
      text_field(2, 10, 4, nullptr),
      text_field(2, 25, 4, nullptr),
      text_field(2, 40, 4, nullptr),
      {.flags = FIELD_LABEL, .row = 4, .col = 2, .text = "B:"},
      text_field(4, 10, 4, nullptr),
      text_field(4, 30, 4, nullptr),
  };
  FormDescriptor form = form_of(fields, 7);
  struct Case {
    const char* name;
    int start;
    std::vector<int> moves;
    int arrives;
  };
  const Case cases[] = {
      {"Down from the last row wraps, column 30 takes 25", 6, {BIOS_DOWN}, 2},
      {"Up from the top row: the last field, then back to column <= 25", 2, {BIOS_UP}, 5},
      {"Up scans back past the candidate's row", 6, {BIOS_UP}, 2},
      {"Down to the next row takes the last field left of the column", 2, {BIOS_DOWN}, 5},
      {"Down on an equal column", 1, {BIOS_DOWN}, 5},
      {"the column is remembered across moves", 6, {BIOS_UP, BIOS_DOWN}, 6},
      {"Home", 6, {BIOS_HOME}, 1},
      {"End", 1, {BIOS_END}, 6},
      {"Enter moves on", 3, {BIOS_ENTER}, 5},
      {"Right at the end of the text moves on", 6, {BIOS_RIGHT}, 1},
  };
  for (const Case& c : cases) {
    g_checks.clear();
    for (int k : c.moves) fake->push(k);
    keys({BIOS_ESC});
    EXPECT_EQ(run(form, c.start), KEY_F10) << c.name;
    // Esc is checked in whichever field the moves reached, so the last record names the arrival.
    EXPECT_EQ(last_index(), c.arrives) << c.name;
  }
}

// 3 equals the field count and is the smallest index too large. Index 0 is a label, so the first
// field that can be edited is 1.
TEST_F(Engine, StartOutOfRangeStartsAtTheFirstField) {
  FieldDescriptor fields[] = {{.flags = FIELD_LABEL, .row = 2, .col = 2, .text = "L"},
                              text_field(2, 10, 4, nullptr),
                              text_field(3, 10, 4, nullptr)};
  FormDescriptor form = form_of(fields, 3);
  for (int start : {3, -1, 100}) {
    g_checks.clear();
    keys({BIOS_ESC});
    EXPECT_EQ(run(form, start), KEY_F10);
    EXPECT_EQ(last_index(), 1) << start;
  }
}

// No keys are queued: a form with nothing to edit must return KEY_F10 without reading the
// keyboard, which dry_reads 0 confirms. The same holds with no field array at all.
TEST_F(Engine, AFormWithoutAnEditableFieldReturnsAtOnce) {
  FieldDescriptor fields[] = {{.flags = FIELD_LABEL, .row = 2, .col = 2, .text = "Only a label"},
                              {.flags = FIELD_DISPLAY_ONLY, .row = 3, .col = 2, .width = 4}};
  FormDescriptor form = form_of(fields, 2);
  EXPECT_EQ(run(form), KEY_F10);
  FormDescriptor empty = form_of(nullptr, 0);
  EXPECT_EQ(run(empty), KEY_F10);
  EXPECT_EQ(fake->dry_reads, 0);
}

// The refused Enter leaves "42" in the field and puts the cursor at the start, so '7' overwrites
// the '4' and the second Enter stores 72. The third check belongs to Esc.
TEST_F(Engine, ARefusedCheckKeepsTheTextAsTyped) {
  uint8_t value = 0;
  FieldDescriptor fields[] = {{.row = 2,
                               .col = 10,
                               .width = 3,
                               .format = 'B',
                               .attr1 = 6,
                               .cell = &value,
                               .check = record_check}};
  FormDescriptor form = form_of(fields, 1);
  g_refusals = 1;
  type("42");
  keys({BIOS_ENTER, '7', BIOS_ENTER, BIOS_ESC});
  run(form);
  ASSERT_EQ(g_checks.size(), 3u);
  EXPECT_EQ(g_checks[0].text, "42");
  EXPECT_EQ(g_checks[1].text, "72") << "after a refusal the cursor is back at the start";
  EXPECT_EQ(value, 72);
}

// Typing, Backspace and Ctrl-X leave "ONE" untouched. Right leaves at once instead of walking
// through the text, and from the last field it wraps to field 0.
TEST_F(Engine, NotTypedFieldsIgnoreTypingAndLeaveWithTheArrows) {
  char cell[4] = {'O', 'N', 'E', 0};
  FieldDescriptor fields[] = {text_field(2, 10, 4, nullptr), text_field(3, 10, 4, cell)};
  fields[1].flags = FIELD_NOT_TYPED;
  FormDescriptor form = form_of(fields, 2);
  keys({'x', BIOS_BACKSPACE, BIOS_CTRL_X, BIOS_RIGHT, BIOS_ESC});
  EXPECT_EQ(run(form, 1), KEY_F10);
  EXPECT_EQ(std::string(cell), "ONE");
  ASSERT_EQ(g_checks.size(), 2u);
  EXPECT_EQ(g_checks[0].key, KEY_RIGHT);
  EXPECT_EQ(g_checks[1].index, 0);
}

// f10_entry is the F10 code in force at the moment help is called, which can't be seen once the
// form has ended.
struct HelpCall {
  std::string file;
  int code;
  int f10_entry;
};
std::vector<HelpCall> g_help;
void record_help(Window*, const char* file, int code) {
  g_help.push_back({file, code, FunctionKeyCodeRow[9]});
}

// F9 prefers the field's own help and Shift-F9 asks for the window's. In field 1, which has none,
// F9 falls back to the window's file and also reports KEY_SHIFT_F9. The last F10 returns
// KEY_EXIT_F2, so the dialog's code is back in the row after each help call.
TEST_F(Engine, HelpKeysShowTheFieldsOrTheWindowsHelp) {
  form_help_install(record_help);
  g_help.clear();
  FieldDescriptor fields[] = {text_field(2, 10, 4, nullptr), text_field(3, 10, 4, nullptr)};
  fields[0].help_file = "field.hlp";
  FormDescriptor form = form_of(fields, 2);
  FKeyRow saved;
  fkey_codes_save(saved);
  FunctionKeyCodeRow[9] = KEY_EXIT_F2;  // a dialog's F10
  keys({bios_f(9), bios_shift_f(9), BIOS_ENTER, bios_f(9), bios_f(10)});
  EXPECT_EQ(run(form), KEY_EXIT_F2);
  fkey_codes_restore(saved);
  ASSERT_EQ(g_help.size(), 3u);
  EXPECT_EQ(g_help[0].file, "field.hlp");
  EXPECT_EQ(g_help[0].code, KEY_F9);
  EXPECT_EQ(g_help[1].file, "window.hlp");
  EXPECT_EQ(g_help[1].code, KEY_SHIFT_F9);
  EXPECT_EQ(g_help[2].file, "window.hlp") << "a field without help shows the window help";
  EXPECT_EQ(g_help[2].code, KEY_SHIFT_F9);
  for (const HelpCall& h : g_help)
    EXPECT_EQ(h.f10_entry, KEY_F10) << "F10 is Back while help shows";
}

TEST_F(Engine, TheDefaultHelpSaysItIsNotAvailable) {
  FieldDescriptor fields[] = {text_field(2, 10, 4, nullptr)};
  fields[0].help_file = "missing.hlp";
  FormDescriptor form = form_of(fields, 1);
  // F9 brings up the message, Enter answers it and Esc ends the form. The screen at the second
  // read, index 1, is therefore the one with the message on it.
  keys({bios_f(9), BIOS_ENTER, BIOS_ESC});
  run(form);
  ASSERT_GE(fake->screens_at_read.size(), 2u);
  EXPECT_NE(fake->screens_at_read[1].find("Sorry, Help not available."), std::string::npos);
  EXPECT_EQ(fake->beeps, 1);
}

// Opens and closes by hand instead of using run(), because the frame and attributes have to be
// examined while the window is still open after the loop.
TEST_F(Engine, FocusFramesAndPrompts) {
  FieldDescriptor fields[] = {text_field(2, 10, 4, nullptr)};
  fields[0].text = "Enter a name";
  FormDescriptor form = form_of(fields, 1);
  keys({BIOS_ESC});
  ASSERT_TRUE(form_open(&form));
  form_show(&form);
  std::string during;
  fake->before_read = [&](FakeScreen& s) { during = s.screen_text(); };
  form_get(&form, 0);
  EXPECT_NE(during.find("Enter a name"), std::string::npos);
  EXPECT_EQ(fake->ch(2, 0), 0xC9) << "active: double frame";
  EXPECT_EQ(fake->attr(2, 0), 11);
  // attr1 6 moved to the background half gives 0x60; when idle, 8 | 6 gives 0x0E.
  EXPECT_EQ(fake->attr(4, 10), 0x60) << "editing attribute: attr1 as background";
  // The fake screen still holds what the last key read saw; this refresh brings the inactive look
  // to it.
  window_refresh(form.window);
  EXPECT_EQ(fake->ch(2, 0), 0xDA) << "inactive again after the loop";
  EXPECT_EQ(fake->attr(4, 10), 0x0E) << "idle attribute attr2 | attr1";
  // Row 20 is the prompt row: a frame character, 78 blanks and a frame character fill the 80
  // columns, so nothing of the prompt remains.
  EXPECT_EQ(fake->row_text(2 + 18), std::string(1, static_cast<char>(0xB3)) + std::string(78, ' ') +
                                        std::string(1, static_cast<char>(0xB3)));
  form_close(&form);
}

TEST_F(Engine, OpenAndCloseFaults) {
  FieldDescriptor fields[] = {text_field(2, 10, 4, nullptr)};
  FormDescriptor form = form_of(fields, 1);
  // The error messages wait for a key, so Enters are queued to answer them.
  keys({BIOS_ENTER, BIOS_ENTER, BIOS_ENTER});
  ASSERT_TRUE(form_open(&form));
  Window* w = form.window;
  EXPECT_FALSE(form_open(&form));
  EXPECT_EQ(form.window, w) << "an open form keeps its window";
  EXPECT_NE(fake->screens_at_read.back().find("OPEN: NULL Pointer ERROR"), std::string::npos);
  EXPECT_TRUE(form_close(&form));
  EXPECT_FALSE(form_close(&form));
  EXPECT_NE(fake->screens_at_read.back().find("Close: NULL Pointer ERROR"), std::string::npos);
  FormDescriptor too_low{.top = 20, .bottom = 24, .right = 79};
  EXPECT_FALSE(form_open(&too_low)) << "the window would reach row 25";
  // A failed open must leave the pointer null, since a non-null window marks the form as open.
  EXPECT_EQ(too_low.window, nullptr);
}

// The end of input has to override everything that would normally hold the user: the empty field
// is below min_len 3 and the check would refuse 1000 times. A single read of the empty queue shows
// the loop does not keep trying.
TEST_F(Engine, InputThatEndsEndsTheForm) {
  fake->on_dry = nullptr;
  FieldDescriptor fields[] = {text_field(2, 10, 4, nullptr)};
  fields[0].min_len = 3;
  FormDescriptor form = form_of(fields, 1);
  g_refusals = 1000;
  EXPECT_EQ(run(form), KEY_F10);
  EXPECT_EQ(fake->dry_reads, 1);
}

}  // namespace
