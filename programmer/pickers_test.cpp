// The TAB pickers and the field checks of the second Program Radio form: which file each
// TAB chooses, the messages of empty and single-file directories, what each check
// accepts, stores and says, and the fields wired into the form.
#include "programmer/pickers.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "programmer/field_checks.h"
#include "programmer/programmer_testutil.h"
#include "programmer/radio_dialogs.h"
#include "programmer/state.h"
#include "shared/forms/forms_testutil.h"

namespace {

namespace fs = std::filesystem;
namespace f = settings_field;

// Index of the control unit field in the second Program Radio form. It both finds the field's
// buffer and is passed to the check, so the two uses must agree.
constexpr int CONTROL_UNIT_FIELD = 12;

// Fixture with one host folder for each kind of file, to which the settings' DOS paths point. The
// code under test reads and writes the global programmer.settings, so the cases set the names and
// extensions they depend on before each call.
class Pickers : public FakeScreenTest {
 protected:
  void SetUp() override {
    FakeScreenTest::SetUp();
    for (const char* d : {"CODE", "ADI", "KEYS"}) fs::create_directories(dir.drive_c() + "/" + d);
    auto& s = programmer.settings;
    // The DOS path and the host folder created above must name the same place: C:\CODE is CODE
    // under drive_c().
    s.set_text(f::RADIO_CODE_DIR, f::DIR_WIDTH, "C:\\CODE");
    s.set_text(f::ADI_CODE_DIR, f::DIR_WIDTH, "C:\\ADI");
    s.set_text(f::KEYPAD_DIR, f::DIR_WIDTH, "C:\\KEYS");
    // The keypad picker has no second extension to fall back on, so it walks only the one set
    // here.
    s.set_text(f::KEYPAD_EXT, f::EXT_WIDTH, "CUK");
  }
  // The content is a dummy; the cases depend only on which names exist in the folder.
  void files(const char* sub, std::initializer_list<const char*> names) {
    for (const char* n : names) write_host_file(dir.drive_c() + "/" + sub + "/" + n, "x");
  }

 public:
  // The settings values the cases compare (public: the case tables name them).
  std::string text(size_t offset, size_t width) const {
    return programmer.settings.text(offset, width);
  }
  // Joins name and extension so that one comparison covers both; an emptied extension shows as a
  // trailing dot, as in "NOPE.".
  std::string radio() const {
    return text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH) + "." +
           text(f::RADIO_CODE_EXT, f::EXT_WIDTH);
  }
  std::string adi() const {
    return text(f::ADI_CODE_NAME, f::ADI_CODE_NAME_WIDTH) + "." +
           text(f::ADI_CODE_EXT, f::EXT_WIDTH);
  }
  std::string keypad() const { return text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH); }

 protected:
  bool seen(const std::string& t) const {
    return std::any_of(fake->screens_at_read.begin(), fake->screens_at_read.end(),
                       [&](const std::string& s) { return s.find(t) != std::string::npos; });
  }
  // Runs a check with a fresh copy of the text; messages are answered with Enter.
  int check(FieldCheck fn, const char* typed, int key = KEY_ENTER, int index = 4) {
    // The check works on this copy, so typed may be a literal or a form field's own buffer, as in
    // the control unit cases.
    char buffer[FIELD_WIDTH_MAX + 1] = {};
    std::strcpy(buffer, typed);
    // Forgets earlier screens, so that a later seen() speaks of this check alone.
    fake->screens_at_read.clear();
    // Queued in advance: a check that shows a message uses this Enter up, and a silent one leaves
    // it.
    fake->push(BIOS_ENTER);
    const int r = fn(nullptr, nullptr, buffer, key, index);
    // A key left over means that no box was shown. It is dropped here so that it cannot answer a
    // box in the next call.
    const bool box = !fake->keys.empty() ? (fake->keys.clear(), false) : true;
    shown_box = box;
    return r;
  }
  ProgrammerDir dir;
  // Result of the latest check() only; each call overwrites it.
  bool shown_box = false;
};

TEST_F(Pickers, TabCyclesThroughBothExtensionsAndWrapsAround) {
  struct Case {
    const char* name;
    int (*next)();
    const char* sub;
    std::initializer_list<const char*> files;
    size_t name_field, name_width, ext_field;
    const char* ext;
    // Each step starts from the name and extension the previous one stored. In "radio code, both",
    // C is the last BIN file, so the walk moves on to B.BIZ, and from there to A.BIN.
    std::vector<std::string> sequence;  // name.ext after each TAB from SAME
  };
  const Case cases[] = {
      {"radio code, BIZ only",
       radio_code_file_next,
       "CODE",
       {"B2.BIZ", "A1.BIZ"},
       f::RADIO_CODE_NAME,
       f::RADIO_CODE_NAME_WIDTH,
       f::RADIO_CODE_EXT,
       "BIN",
       {"A1.BIZ", "B2.BIZ", "A1.BIZ"}},
      {"radio code, both",
       radio_code_file_next,
       "CODE",
       {"A.BIN", "C.BIN", "B.BIZ", "NOTE.TXT"},
       f::RADIO_CODE_NAME,
       f::RADIO_CODE_NAME_WIDTH,
       f::RADIO_CODE_EXT,
       "BIZ",
       {"A.BIN", "C.BIN", "B.BIZ", "A.BIN"}},
      {"ADI only",
       adi_code_file_next,
       "ADI",
       {"X.ADI", "Y.ADI"},
       f::ADI_CODE_NAME,
       f::ADI_CODE_NAME_WIDTH,
       f::ADI_CODE_EXT,
       "ADI",
       {"X.ADI", "Y.ADI", "X.ADI"}},
      {"ADI and DSP",
       adi_code_file_next,
       "ADI",
       {"X.ADI", "D.DSP"},
       f::ADI_CODE_NAME,
       f::ADI_CODE_NAME_WIDTH,
       f::ADI_CODE_EXT,
       "ADI",
       {"D.DSP", "X.ADI", "D.DSP"}},
      {"keypad",
       keypad_file_next,
       "KEYS",
       {"K1.CUK", "K2.CUK", "K3.BIN"},
       f::KEYPAD_NAME,
       f::KEYPAD_NAME_WIDTH,
       f::KEYPAD_EXT,
       "CUK",
       {"K1.CUK", "K2.CUK", "K1.CUK"}},
  };
  for (const Case& c : cases) {
    // Several cases share a folder, and files left by an earlier one would change the sequence.
    fs::remove_all(dir.drive_c() + "/" + c.sub);
    fs::create_directories(dir.drive_c() + "/" + c.sub);
    files(c.sub, c.files);
    programmer.settings.set_text(c.name_field, c.name_width, "SAME");
    programmer.settings.set_text(c.ext_field, f::EXT_WIDTH, c.ext);
    for (const std::string& expected : c.sequence) {
      EXPECT_EQ(c.next(), 0) << c.name;
      EXPECT_EQ(text(c.name_field, c.name_width) + "." + text(c.ext_field, f::EXT_WIDTH), expected)
          << c.name;
    }
  }
}

// The expected extension shows how far the walk went. An empty CODE folder starts at BIN, moves
// the setting to BIZ for the second walk and stops there, giving SAME.BIZ and the pattern *.BIZ.
// With ONLY.ADI the setting moves to DSP, finds nothing, and the wrap puts ADI back.
TEST_F(Pickers, EmptyAndSingleFileDirectoriesSaySo) {
  struct Case {
    int (*next)();
    const char* sub;
    const char* file;  // null: the directory is empty
    const char* line1;
    const char* line2;  // null: no second line expected
    // Pointer to the fixture method that reads the setting this case changes; the methods are
    // public so that the table can name them.
    std::string (Pickers::*value)() const;
    const char* result;
  };
  const Case cases[] = {
      {radio_code_file_next, "CODE", nullptr, "Radio Code Files not found in directory.",
       "C:\\CODE\\*.BIZ", &Pickers::radio, "SAME.BIZ"},
      {adi_code_file_next, "ADI", nullptr, "Adi Code Files not found in directory.",
       "C:\\ADI\\*.DSP", &Pickers::adi, "SAME.DSP"},
      {keypad_file_next, "KEYS", nullptr, "Keypad Files not found in directory.", "C:\\KEYS\\*.CUK",
       &Pickers::keypad, "NONE"},
      {radio_code_file_next, "CODE", "ONLY.BIZ", "Only one Radio Code File found in directory.",
       "C:\\CODE\\*.BIZ", &Pickers::radio, "ONLY.BIZ"},
      {adi_code_file_next, "ADI", "ONLY.ADI", "Only one Adi/DSP Code File found in directory.",
       nullptr, &Pickers::adi, "ONLY.ADI"},
      {keypad_file_next, "KEYS", "ONLY.CUK", "Only one Keypad File found in directory.",
       "C:\\KEYS\\*.CUK", &Pickers::keypad, "ONLY"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir.drive_c() + "/" + c.sub);
    fs::create_directories(dir.drive_c() + "/" + c.sub);
    if (c.file) files(c.sub, {c.file});
    // OLD matches none of the files, so the picker cannot simply step to a following name.
    programmer.settings.set_text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH, "OLD");
    programmer.settings.set_text(f::RADIO_CODE_EXT, f::EXT_WIDTH, "BIN");
    programmer.settings.set_text(f::ADI_CODE_NAME, f::ADI_CODE_NAME_WIDTH, "OLD");
    programmer.settings.set_text(f::ADI_CODE_EXT, f::EXT_WIDTH, "ADI");
    programmer.settings.set_text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH, "OLD");
    fake->screens_at_read.clear();
    // Exactly one Enter, for the one message each case expects.
    keys({BIOS_ENTER});
    EXPECT_EQ(c.next(), 0) << c.line1;
    // The Enter was used up, so the message did wait for a key.
    EXPECT_TRUE(fake->keys.empty()) << c.line1;
    EXPECT_TRUE(seen(c.line1)) << c.line1;
    if (c.line2) {
      EXPECT_TRUE(seen(c.line2)) << c.line1;
    } else {
      // The ADI picker leaves the pattern out of its single-file message, so no part of one may
      // appear on a screen.
      EXPECT_FALSE(seen("*.")) << c.line1;
    }
    EXPECT_EQ((this->*c.value)(), c.result) << c.line1;
  }
}

// Two refusals are told apart: a number outside the range, which includes empty text, and text
// that is not a number. Blanks around the value are accepted, but SAME must be in capitals.
TEST_F(Pickers, UnitIdAcceptsSameOrOneTo16383) {
  struct Case {
    const char* text;
    int result;
    const char* message;
  };
  const Case cases[] = {
      {"16383", 1, nullptr},
      {"1", 1, nullptr},
      {"  42 ", 1, nullptr},
      {"SAME", 1, nullptr},
      {" SAME", 1, nullptr},
      {"16384", 0, "Valid LID range is 1 to 16383, or SAME"},
      {"0", 0, "Valid LID range is 1 to 16383, or SAME"},
      {"-5", 0, "Valid LID range is 1 to 16383, or SAME"},
      {"99999", 0, "Valid LID range is 1 to 16383, or SAME"},
      {"", 0, "Valid LID range is 1 to 16383, or SAME"},
      {"12A", 0, "Enter the the numeric value 1 to 16383, or SAME"},
      {"same", 0, "Enter the the numeric value 1 to 16383, or SAME"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(check(unit_id_field_check, c.text), c.result) << c.text;
    // A refusal must show a box and an accepted value must not.
    EXPECT_EQ(shown_box, c.message != nullptr) << c.text;
    if (c.message) {
      EXPECT_TRUE(seen(c.message)) << c.text;
    }
  }
}

// A refused name is still stored, with its extension emptied, as "NOPE." shows. F10 differs by
// field: the radio code check lets an unknown name through and stores nothing, while the ADI check
// still refuses it. Empty text becomes SAME for the radio code and NONE for the other two.
TEST_F(Pickers, CodeAndKeypadChecksAcceptExistingFilesOnly) {
  files("CODE", {"RC1.BIZ", "RC2.BIN"});
  files("ADI", {"AD1.DSP"});
  files("KEYS", {"K1.CUK"});
  struct Case {
    FieldCheck fn;
    const char* typed;
    int key;
    int result;
    std::string (Pickers::*value)() const;
    const char* stored;
    const char* message;  // both lines, in part
  };
  const Case cases[] = {
      {radio_code_field_check, "  RC1", KEY_ENTER, 1, &Pickers::radio, "RC1.BIZ", nullptr},
      {radio_code_field_check, "RC2", KEY_ENTER, 1, &Pickers::radio, "RC2.BIN", nullptr},
      {radio_code_field_check, "", KEY_ENTER, 1, &Pickers::radio, "SAME.OLD", nullptr},
      {radio_code_field_check, "SAME", KEY_ENTER, 1, &Pickers::radio, "SAME.OLD", nullptr},
      {radio_code_field_check, "NOPE", KEY_ENTER, 0, &Pickers::radio, "NOPE.", "C:\\CODE\\NOPE."},
      {radio_code_field_check, "..\\RC1", KEY_ENTER, 0, &Pickers::radio, "..\\RC1.",
       "Error: Radio code file does not exist."},
      {radio_code_field_check, "NOPE", KEY_F10, 1, &Pickers::radio, "PREV.OLD",
       nullptr},  // not checked
      {adi_code_field_check, "AD1", KEY_ENTER, 1, &Pickers::adi, "AD1.DSP", nullptr},
      {adi_code_field_check, "", KEY_ENTER, 1, &Pickers::adi, "NONE.OLD", nullptr},
      {adi_code_field_check, "NONE", KEY_ENTER, 1, &Pickers::adi, "NONE.OLD", nullptr},
      {adi_code_field_check, "NOPE", KEY_F10, 0, &Pickers::adi, "NOPE.",
       "Error: ADI code file does not exist."},
      {keypad_file_field_check, "K1", KEY_ENTER, 1, &Pickers::keypad, "K1", nullptr},
      {keypad_file_field_check, "", KEY_ENTER, 1, &Pickers::keypad, "NONE", nullptr},
      {keypad_file_field_check, "K2", KEY_ENTER, 0, &Pickers::keypad, "K2", "C:\\KEYS\\K2.CUK"},
  };
  for (const Case& c : cases) {
    auto& s = programmer.settings;
    // PREV and OLD are markers: where they survive in the stored value, the check left that
    // setting alone. "SAME.OLD" means that only the name was written.
    s.set_text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH, "PREV");
    s.set_text(f::RADIO_CODE_EXT, f::EXT_WIDTH, "OLD");
    s.set_text(f::ADI_CODE_NAME, f::ADI_CODE_NAME_WIDTH, "PREV");
    s.set_text(f::ADI_CODE_EXT, f::EXT_WIDTH, "OLD");
    s.set_text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH, "PREV");
    EXPECT_EQ(check(c.fn, c.typed, c.key), c.result) << c.typed;
    EXPECT_EQ((this->*c.value)(), c.stored) << c.typed;
    EXPECT_EQ(shown_box, c.message != nullptr) << c.typed;
    if (c.message) {
      EXPECT_TRUE(seen(c.message)) << c.typed;
    }
  }
  // F10 with an empty name gives it SAME.
  programmer.settings.set_text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH, "");
  EXPECT_EQ(check(radio_code_field_check, "", KEY_F10), 1);
  EXPECT_EQ(text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH), "SAME");
}

// An empty name is refused on Enter but accepted on F10 and KEY_EXIT_F2, or while the editor holds
// a personality. The trailing blanks of "DEMO    " do not keep the file from being found.
TEST_F(Pickers, PersonalityNameCheck) {
  write_host_file(dir.work_dir() + "/DEMO.QVR", "x");
  EXPECT_EQ(check(personality_name_field_check, "", KEY_ENTER), 0);
  EXPECT_TRUE(seen("Must specify file name"));
  EXPECT_EQ(check(personality_name_field_check, "", KEY_F10), 1);
  EXPECT_EQ(check(personality_name_field_check, "", KEY_EXIT_F2), 1);
  EXPECT_FALSE(shown_box);
  EXPECT_EQ(check(personality_name_field_check, "DEMO    ", KEY_ENTER), 1);
  EXPECT_FALSE(shown_box);
  fake->on_dry = [] {};
  // A name with a directory part is refused, although DEMO.QVR does exist in the work directory.
  EXPECT_EQ(check(personality_name_field_check, "..\\DEMO", KEY_ENTER), 0);
  // Set last, because the first check above needs an empty name to be refused.
  programmer.editor_holds_personality = true;
  EXPECT_EQ(check(personality_name_field_check, "", KEY_ENTER), 1);
}

TEST_F(Pickers, ControlUnitStepsItsListAndFollowsTheKeypadFile) {
  files("KEYS", {"K1.CUK"});
  // The real form's field is used because the check writes the chosen item there, not into the
  // copy that check() hands it.
  FieldDescriptor& field = program_radio_more_form()->fields[CONTROL_UNIT_FIELD];
  programmer.settings.set_text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH, "NONE");
  programmer.settings.set_u8(f::CONTROL_UNIT_CHOICE, 0);
  struct Step {
    int key;
    const char* item;
    bool warning;
  };
  // Starting from index 0, TAB goes through both units and wraps to NONE, and Shift-Tab wraps back
  // from NONE to CU B. The warning comes with the units but not with NONE.
  const Step steps[] = {{KEY_TAB, "CU A  ", true},
                        {KEY_TAB, "CU B  ", true},
                        {KEY_TAB, "NONE  ", false},
                        {KEY_SHIFT_TAB, "CU B  ", true}};
  for (const Step& s : steps) {
    EXPECT_EQ(check(control_unit_field_check, field.buffer, s.key, CONTROL_UNIT_FIELD), 0)
        << s.item;
    EXPECT_STREQ(field.buffer, s.item);
    EXPECT_EQ(shown_box, s.warning) << s.item;
    if (s.warning) {
      EXPECT_TRUE(seen("Warning: Before Enabling Dual Control, please refer to"));
      EXPECT_TRUE(seen("the TAVEN Installation Manual for Dual Control Radio"));
    }
  }
  // Enter accepts the item the steps ended on, CU B, and leaves the field.
  EXPECT_EQ(check(control_unit_field_check, field.buffer, KEY_ENTER, CONTROL_UNIT_FIELD), 1);

  // Choosing a keypad file turns NONE into DEF ID at the same index, and back.
  programmer.settings.set_u8(f::CONTROL_UNIT_CHOICE, 0);
  // The choice is at index 0, the slot whose text depends on the keypad file, so the change shows
  // in the cell at once.
  EXPECT_EQ(check(keypad_file_field_check, "K1"), 1);
  EXPECT_STREQ(programmer.control_unit_cell, "DEF ID");
  // Stepping back from DEF ID reaches CU B, just as it did from NONE: only the text of index 0 has
  // changed.
  EXPECT_EQ(check(control_unit_field_check, field.buffer, KEY_SHIFT_TAB, CONTROL_UNIT_FIELD), 0);
  EXPECT_STREQ(field.buffer, "CU B  ");
  // Shift-Tab moved the choice to CU B, so it returns to index 0 before the text is tested again.
  programmer.settings.set_u8(f::CONTROL_UNIT_CHOICE, 0);
  EXPECT_EQ(check(keypad_file_field_check, "NONE"), 1);
  EXPECT_STREQ(programmer.control_unit_cell, "NONE  ");
}

// Goes through the form itself, so it also covers how the pickers are attached to the fields. The
// first TAB finds no SAME and wraps to RC1, and the second steps to RC2. With two files in the
// folder, no single-file message takes a key.
TEST_F(Pickers, TheSecondProgramRadioFormRunsThePickersOnTab) {
  files("CODE", {"RC1.BIN", "RC2.BIN"});
  programmer.settings.set_text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH, "SAME");
  programmer.settings.set_text(f::RADIO_CODE_EXT, f::EXT_WIDTH, "BIN");
  // A writable array, since the handler takes a plain char pointer.
  char name[] = "DEMO";
  keys({BIOS_ENTER,          // the name field (not checked against a file) to the radio code
        BIOS_TAB, BIOS_TAB,  // RC1, RC2; the cursor stays
        bios_f(10)});
  EXPECT_EQ(program_radio_more(name, KEY_F2, nullptr, 2), 1);
  // Nothing is left over, so the F10 was read by the form and ended it.
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_EQ(radio(), "RC2.BIN");
  // RC1 was on the screen when the second TAB was read, so the form is redrawn after each pick.
  EXPECT_TRUE(seen("RC1"));
}

}  // namespace
