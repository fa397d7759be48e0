// The key map editor, reached through New on the list screen: what a new keypad shows,
// typed names and their checks, the choice list, the toggles, Switch and DefKey.
#include "keys/keys_testutil.h"

namespace {

class KeymapEditor : public KeysTest {
 protected:
  // F10 Back, F2 No (the editor ends unsaved), F10 Exit.
  void leave_unsaved() { keys({F(10), F(2), F(10)}); }
  void clear_and_type(const char* text) {
    keys({BIOS_CTRL_X});
    type(text);
    keys({BIOS_ENTER});
  }
};

TEST_F(KeymapEditor, NewShowsTheDefaultsOfTheSystemKeypad) {
  keys({F(4)});
  leave_unsaved();
  run_list();
  struct Cell {
    int row, col;
    const char* text;
  };
  // Screen positions: the keypad form's window starts at row 7, column 7.
  const Cell cells[] = {
      {9, 42, "SYS  "},  {9, 50, "GRP  "},  {9, 58, "     "},  {9, 66, "OPT1 "},  {10, 9, " VOL "},
      {11, 42, "     "}, {11, 50, "     "}, {11, 58, "     "}, {11, 66, "MENU "}, {13, 9, "GRP  "},
      {13, 42, "STAT "}, {13, 50, "MSG  "}, {13, 58, "     "}, {13, 66, "CLR  "}, {14, 17, "SYSUP"},
      {14, 25, "SCAN "}, {14, 33, "SCNAD"}, {15, 17, "SYSDN"}, {15, 25, "     "}, {15, 33, "SCNDL"},
      {15, 42, "PHN  "}, {15, 50, "DIS  "}, {15, 58, "IND  "}, {15, 66, "EMER "},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(at_read(1, c.row, c.col, 5), c.text) << c.row << "," << c.col;
  EXPECT_EQ(at_read(1, 6, 24, 32), "Taven System Control Unit Keypad");
  EXPECT_EQ(at_read(1, 17, 29, 14), "Taven  Keycaps");
  EXPECT_EQ(at_read(1, 20, 2, 32), KEYPADS_STATUS_IDLE);
  EXPECT_EQ(at_read(1, 8, 44, 3), "1  ");
  EXPECT_EQ(at_read(1, 12, 66, 5), "CLEAR");
}

TEST_F(KeymapEditor, TypedNamesAreCheckedWhenTheFieldIsLeft) {
  keys({F(4)});
  clear_and_type("emer");  // slot 15: slot 0 holds EMER
  keys({BIOS_ENTER});
  clear_and_type("XYZ");  // not a key function
  keys({BIOS_ENTER});
  clear_and_type("alm");  // accepted; the cursor goes on to slot 11
  clear_and_type("");     // an empty key is always accepted
  leave_unsaved();
  run_list();
  EXPECT_TRUE(saw("Error:  EMER is already selected."));
  EXPECT_TRUE(saw("Can not define duplicate keys in the keypad."));
  EXPECT_TRUE(saw("Error: Key selection is invalid."));
  EXPECT_EQ(slot(working(), KeypadMap::system, 15), "ALM");
  EXPECT_EQ(slot(working(), KeypadMap::system, 11), "");
  EXPECT_EQ(slot(working(), KeypadMap::system, 0), "EMER");
}

TEST_F(KeymapEditor, ChoiceListPutsTheChosenNameIntoTheSlot) {
  keys({F(4)});
  // Slot 15 (SYS): the list opens on SYS, Down takes TALK; leaving is accepted.
  keys({BIOS_TAB, BIOS_DOWN, F(10), BIOS_ENTER});
  // Slot 11 (GRP): five Ups reach EMER, which slot 0 holds: taken, refused on leaving.
  keys(
      {BIOS_SHIFT_TAB, BIOS_UP, BIOS_UP, BIOS_UP, BIOS_UP, BIOS_UP, F(10), BIOS_ENTER, BIOS_ENTER});
  clear_and_type("");
  leave_unsaved();
  run_list();
  EXPECT_EQ(slot(working(), KeypadMap::system, 15), "TALK");
  EXPECT_EQ(slot(working(), KeypadMap::system, 11), "");
  EXPECT_TRUE(saw(KEYPADS_STATUS_CHOOSING));
  EXPECT_TRUE(saw("Error:  EMER is already selected."));
}

TEST_F(KeymapEditor, TogglesStepTheirLinkedSlotsTogether) {
  keys({F(4)});
  for (int i = 0; i < 13; ++i) keys({BIOS_ENTER});  // to the slot 20 toggle
  keys({BIOS_TAB, BIOS_TAB, BIOS_TAB, BIOS_SHIFT_TAB, BIOS_ENTER});
  keys({BIOS_TAB});  // slot 16: SCAN with PRI
  leave_unsaved();
  run_list();
  // Reads 14..18: before each TAB, the Shift-TAB and the Enter.
  EXPECT_EQ(at_read(14, 14, 17, 5), "SYSUP");
  EXPECT_EQ(at_read(15, 14, 17, 5), "GRPUP");
  EXPECT_EQ(at_read(15, 15, 17, 5), "GRPDN");
  EXPECT_EQ(at_read(16, 14, 17, 5), "     ");
  EXPECT_EQ(at_read(17, 14, 17, 5), "SYSUP");
  EXPECT_EQ(at_read(17, 15, 17, 5), "SYSDN");
  EXPECT_EQ(at_read(18, 14, 17, 5), "     ");
  EXPECT_EQ(at_read(18, 15, 17, 5), "     ");
  const KeypadFileRecord& r = working();
  EXPECT_EQ(keypad_slot_index(r, KeypadMap::system, 20), 2);
  EXPECT_EQ(keypad_slot_index(r, KeypadMap::system, 19), 2);
  EXPECT_EQ(keypad_slot_index(r, KeypadMap::system, 16), 1);
  EXPECT_EQ(slot(r, KeypadMap::system, 16), "SCAN ");
  EXPECT_EQ(slot(r, KeypadMap::system, 23), " PRI ");
  EXPECT_EQ(keypad_slot_index(r, KeypadMap::scan, 20), 0);  // the other map keeps its own
}

TEST_F(KeymapEditor, SwitchRecordsTheKeypadAndDefKeyResetsOnlyItsOwnMap) {
  keys({F(4)});
  clear_and_type("ALM");  // System slot 15
  keys({F(1)});           // Switch: the Scan keypad
  clear_and_type("ALM");  // Scan slot 3: the same name on the other map is allowed
  keys({F(2)});           // DefKey on the Scan keypad
  keys({F(1), F(1), F(10)});
  type("SW");
  keys({F(1), F(10)});
  run_list();
  EXPECT_TRUE(saw("Taven Scan Control Unit Keypad"));
  EXPECT_FALSE(saw("is already selected."));
  KeypadFileRecord r;
  ASSERT_TRUE(read_keypad("SW", r));
  EXPECT_EQ(get(r, kpf::SELECTED), 1);
  EXPECT_EQ(slot(r, KeypadMap::system, 15), "ALM");
  EXPECT_EQ(slot(r, KeypadMap::scan, 3), "OPT1");
}

}  // namespace

namespace {

TEST_F(KeymapEditor, BackFromTheSaveDialogKeepsEveryChange) {
  keys({F(4)});
  clear_and_type("ALM");
  keys({F(10), F(10)});  // the Save File dialog, and Back to the editor
  keys({F(10)});
  type("KEPT");
  keys({F(1), F(10)});
  run_list();
  KeypadFileRecord r;
  ASSERT_TRUE(read_keypad("KEPT", r));
  EXPECT_EQ(slot(r, KeypadMap::system, 15), "ALM");
}

TEST_F(KeymapEditor, SaveRefusesANameThatIsNotAFileName) {
  keys({F(4), F(10)});
  type("A.B");  // a name of its own extension: the whole path has two periods
  keys({F(1), BIOS_ENTER, F(2), F(10)});
  run_list();
  EXPECT_TRUE(saw("Multiple periods not allowed")) << fake->screen_text();
  EXPECT_EQ(keypad_dir_entries(), std::vector<std::string>{});
}

TEST_F(KeysTest, SettingsNameThatIsNotABareNameEndsTheProgram) {
  keypads_program().settings_name = "A\\B";
  keys({BIOS_ENTER});
  EXPECT_EQ(keypads_list_screen(), 0);
  EXPECT_TRUE(saw("Invalid characters in file name."));
}

}  // namespace
