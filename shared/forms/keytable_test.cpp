// Keyboard words to form key codes through the translation table.
#include <gtest/gtest.h>

#include "shared/forms/fieldutil.h"
#include "shared/forms/forms_testutil.h"

namespace {

// Feeds keyboard words to read_key through the fake screen and checks the form key codes that come
// back. A table of words covers the default translation; the next test patches entries of the
// global table and reads the same keys again; the last reads with nothing queued. Words are queued
// first and then read in the same order, one read_key call to a word.
struct KeyCase {
  const char* name;
  int word;  // BIOS keyboard word
  int code;  // form key code
};

// A low byte from 32 to 126 other than plus or minus is returned as it is: 0x1E41 gives 0x41, 'A'.
// A zero low byte hands over to the scan code: 0x2B00 gives 0x2B, which is '+', and its entry of 0
// lets the character through.
const KeyCase KEY_CASES[] = {
    {"letter", 0x1E41, 'A'},
    {"digit", 0x0B30, '0'},
    {"plus arrives as the character", 0x0D2B, '+'},
    {"minus arrives as the character", 0x0C2D, '-'},
    {"Enter", BIOS_ENTER, KEY_ENTER},
    {"Esc reads the F10 entry", BIOS_ESC, KEY_F10},
    {"Backspace", BIOS_BACKSPACE, KEY_BACKSPACE},
    {"Ctrl-Backspace", 0x0E7F, KEY_CLEAR},
    {"Ctrl-X", 0x2D18, KEY_CLEAR},
    {"Ctrl-E", 0x1205, KEY_CTRL_E},
    {"Ctrl-Z", 0x2C1A, 0},
    {"Tab", BIOS_TAB, KEY_TAB},
    {"Shift-Tab", BIOS_SHIFT_TAB, KEY_SHIFT_TAB},
    {"Ctrl-O is Shift-Tab's value", 0x180F, KEY_SHIFT_TAB},
    {"F1", bios_f(1), KEY_F1},
    {"F8", bios_f(8), KEY_F8},
    {"F9", bios_f(9), KEY_F9},
    {"F10", bios_f(10), KEY_F10},
    {"Shift-F1", bios_shift_f(1), 0},
    {"Shift-F9", bios_shift_f(9), KEY_SHIFT_F9},
    {"Shift-F10", bios_shift_f(10), 0},
    {"Ctrl-F1", BIOS_CTRL_F1, 0},
    {"Alt-F1", BIOS_ALT_F1, 0},
    {"Left", BIOS_LEFT, KEY_LEFT},
    {"Ctrl-Left", BIOS_CTRL_LEFT, KEY_CTRL_LEFT},
    {"Right", BIOS_RIGHT, KEY_RIGHT},
    {"Ctrl-Right", BIOS_CTRL_RIGHT, KEY_CTRL_RIGHT},
    {"Up", BIOS_UP, KEY_UP},
    {"Down", BIOS_DOWN, KEY_DOWN},
    {"Insert", BIOS_INSERT, KEY_INS},
    {"Delete", BIOS_DELETE, KEY_DEL},
    {"Home", BIOS_HOME, KEY_HOME},
    {"End", BIOS_END, KEY_END},
    {"PgUp", BIOS_PGUP, KEY_PGUP},
    {"PgDn", BIOS_PGDN, KEY_PGDN},
    {"Ctrl-End", 0x7500, 0},
    {"Ctrl-PrtSc", 0x7200, 0},
    {"Alt-O shares Ctrl-X's value", 0x1800, KEY_CLEAR},
    {"Alt-] shares Esc's value", 0x1B00, KEY_F10},
    {"Alt-\\ gives plus", 0x2B00, '+'},
    {"Alt-X gives minus", 0x2D00, '-'},
    {"a byte above 126", 0x00C3, 0},
};

class ReadKeyTest : public FakeScreenTest {};

TEST_F(ReadKeyTest, TranslatesEveryKindOfKey) {
  for (const KeyCase& c : KEY_CASES) fake->push(c.word);
  for (const KeyCase& c : KEY_CASES) EXPECT_EQ(read_key(), c.code) << c.name;
}

TEST_F(ReadKeyTest, PatchedEntriesChangeTheirKeys) {
  FKeyRow saved;
  fkey_codes_save(saved);
  FunctionKeyCodeRow[9] = KEY_EXIT_F1;  // F10
  FunctionKeyCodeRow[0] = KEY_EXIT_F2;  // F1
  // An entry of 0 passes '+' on as a character, so a nonzero code here takes the key over. The
  // entry for '-' is left at 0, and the last read still gives '-'.
  KeyTranslationTable[22] = KEY_PGUP;   // '+'
  keys({bios_f(10), BIOS_ESC, bios_f(1), 0x0D2B, 0x0C2D});
  EXPECT_EQ(read_key(), KEY_EXIT_F1);
  EXPECT_EQ(read_key(), KEY_EXIT_F1) << "Esc follows the F10 entry";
  EXPECT_EQ(read_key(), KEY_EXIT_F2);
  EXPECT_EQ(read_key(), KEY_PGUP);
  EXPECT_EQ(read_key(), '-');
  fkey_codes_restore(saved);
  EXPECT_EQ(FunctionKeyCodeRow[9], KEY_F10);
  EXPECT_EQ(FunctionKeyCodeRow[0], KEY_F1);
}

TEST_F(ReadKeyTest, EndOfInputIsBack) {
  fake->on_dry = nullptr;
  EXPECT_EQ(read_key(), KEY_F10);
  EXPECT_TRUE(screen_input_ended());
}

}  // namespace
