/*
 * Checks what is typed into the radio dialogs' fields and, for the code and keypad fields, writes
 * it into programmer.settings. The two code fields share code_field_check(), driven by a CodeField
 * that gives the settings offsets, extensions and special words; the keypad field takes a similar
 * path with one extension read from the settings. These names are stored before the file is looked
 * for, so a refused name is already in the settings. The stored keypad name in turn selects the
 * list that control_unit_field_check() steps through.
 */
#include "programmer/field_checks.h"

#include <string>

#include "platform/dosfs.h"
#include "programmer/pickers.h"
#include "programmer/radio_dialogs.h"
#include "programmer/state.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace f = settings_field;

namespace {

// The largest 14-bit number, 0x3FFF.
constexpr int UNIT_ID_MAX = 16383;

// The two lists differ in their first item only, so CU A and CU B have the same positions in both.
const char* const CONTROL_UNIT_NO_KEYPAD[] = {"NONE  ", "CU A  ", "CU B  ", ""};
const char* const CONTROL_UNIT_KEYPAD[] = {"DEF ID", "CU A  ", "CU B  ", ""};

// Returns the 0 that keeps the cursor in the field, so a check can end with "return refuse(...)".
int refuse(std::string_view line1, std::string_view line2 = {}) {
  message_box_curses(14, line1, MSGBOX_WAIT, line2);
  return 0;
}

// The edit text cut to 8 characters without leading blanks (trailing ones too, so that a
// padded buffer names the same file).
std::string typed_name(const char* text) {
  // The cut comes before the trimming, so leading blanks use up part of the 8 characters: two
  // blanks and ABCDEFGH give ABCDEF.
  std::string name = std::string(text ? text : "").substr(0, 8);
  trim_leading_blanks(name);
  trim_trailing_blanks(name);
  return name;
}

// dir\name. as the refusal shows it.
std::string name_prefix(const std::string& dir, const std::string& name) {
  return dir + (!dir.empty() && dir.back() == '\\' ? "" : "\\") + name + ".";
}

// True when name.ext is a file of dir. The name is typed: only a bare 8.3 base name can
// name a file, so no path can be smuggled in through it.
bool code_file_exists(const std::string& dir, const std::string& name, const std::string& ext) {
  if (!dosfs_is_8_3(name + "." + ext)) return false;
  std::string path;
  path_build(path, dir, name, ext);
  return !path.empty() && dosfs_is_file(path);
}

// A code file field: the extensions tried in order, the refusal message and which names
// are accepted unchecked.
struct CodeField {
  // Offsets into the settings record, except name_width, which is the length of the name field.
  size_t dir, name, name_width, ext;
  const char* exts[2];
  // Stored in place of a name left blank.
  const char* empty_name;
  const char* also_accepted;  // besides SAME; null: none
  const char* missing;
};

const CodeField RADIO_CODE{f::RADIO_CODE_DIR,
                           f::RADIO_CODE_NAME,
                           f::RADIO_CODE_NAME_WIDTH,
                           f::RADIO_CODE_EXT,
                           {"BIN", "BIZ"},
                           "SAME",
                           nullptr,
                           "Error: Radio code file does not exist."};
const CodeField ADI_CODE{f::ADI_CODE_DIR,
                         f::ADI_CODE_NAME,
                         f::ADI_CODE_NAME_WIDTH,
                         f::ADI_CODE_EXT,
                         {"ADI", "DSP"},
                         "NONE",
                         "NONE",
                         "Error: ADI code file does not exist."};

// Accepts a blank name, a special word or an existing file. The special words return before the
// extension is touched, so the settings keep the one they had.
int code_field_check(const CodeField& c, const char* text) {
  auto& s = programmer.settings;
  const std::string name = typed_name(text);
  s.set_text(c.name, c.name_width, name);
  if (name.empty()) {
    s.set_text(c.name, c.name_width, c.empty_name);
    program_radio_more_refresh();
    return 1;
  }
  if (name == "SAME" || (c.also_accepted && name == c.also_accepted)) return 1;
  const std::string dir = s.text(c.dir, f::DIR_WIDTH);
  for (const char* ext : c.exts) {
    // Stored before the test, so that a hit leaves the matching extension in the settings. If only
    // the BIZ file exists, BIN is stored and misses, then BIZ is stored and accepted; if both
    // exist, BIN wins.
    s.set_text(c.ext, f::EXT_WIDTH, ext);
    if (code_file_exists(dir, name, ext)) return 1;
  }
  // Removes the last extension tried, which matched no file.
  s.set_text(c.ext, f::EXT_WIDTH, "");
  return refuse(c.missing, name_prefix(dir, name));
}

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Leading blanks and a sign, then digits up to the first other character (0 without any).
long decimal_prefix(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  bool negative = false;
  // The increment steps over the sign, whichever it is.
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  long value = 0;
  // Digits are still consumed once the value has passed the maximum, but no longer added: 99999999
  // stops at 99999. The result stays at or below 163839, so a long row of digits cannot overflow.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value <= UNIT_ID_MAX)
      value = value * 10 + (text[i] - '0');  // beyond the range stays beyond it
  return negative ? -value : value;
}

}  // namespace

const char* const* control_unit_choices() {
  std::string keypad = programmer.settings.text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH);
  trim_trailing_blanks(keypad);
  return keypad.empty() || keypad == "NONE" ? CONTROL_UNIT_NO_KEYPAD : CONTROL_UNIT_KEYPAD;
}

int personality_name_field_check(Window*, void*, char* text, int key, int) {
  if (key == KEY_F10 || key == KEY_EXIT_F2 || programmer.editor_holds_personality) return 1;
  std::string name(text ? text : "");
  trim_trailing_blanks(name);
  if (name.empty()) return refuse("Must specify file name");
  // The name becomes part of a path: a bare base name only.
  return file_base_name_check(name);
}

int radio_code_field_check(Window*, void*, char* text, int key, int) {
  if (key == KEY_F10 || key == KEY_EXIT_F2) {
    // Leaving by these keys skips the file check and ignores the edit text; a name still blank in
    // the settings becomes SAME.
    if (programmer.settings.text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH).empty())
      programmer.settings.set_text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH, "SAME");
    return 1;
  }
  if (key == KEY_TAB) return radio_code_file_next();
  return code_field_check(RADIO_CODE, text);
}

int adi_code_field_check(Window*, void*, char* text, int key, int) {
  if (key == KEY_TAB) return adi_code_file_next();
  return code_field_check(ADI_CODE, text);
}

int unit_id_field_check(Window*, void*, char* text, int, int) {
  std::string id(text ? text : "");
  trim_trailing_blanks(id);
  // Leading blanks are not trimmed here, so the form with one blank in front is listed separately.
  if (id == "SAME" || id == " SAME") return 1;
  // Without this, 12A would be read as 12 by decimal_prefix() and accepted.
  for (size_t i = 0; i < id.size() && i < 5; ++i)
    if (is_letter(id[i])) return refuse("Enter the the numeric value 1 to 16383, or SAME");
  // A blank field gives 0 and is refused by the range below.
  const long value = decimal_prefix(id);
  if (value < 1 || value > UNIT_ID_MAX) return refuse("Valid LID range is 1 to 16383, or SAME");
  return 1;
}

int keypad_file_field_check(Window*, void*, char* text, int key, int) {
  if (key == KEY_TAB) return keypad_file_next();
  auto& s = programmer.settings;
  const std::string name = typed_name(text);
  s.set_text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH, name.empty() ? "NONE" : name);
  if (name.empty() || name == "NONE") {
    program_radio_more_refresh();
    return 1;
  }
  const std::string dir = s.text(f::KEYPAD_DIR, f::DIR_WIDTH);
  const std::string ext = s.text(f::KEYPAD_EXT, f::EXT_WIDTH);
  if (!code_file_exists(dir, name, ext))
    return refuse("Error: Keypad file does not exist.", name_prefix(dir, name) + ext);
  program_radio_more_refresh();
  return 1;
}

int control_unit_field_check(Window*, void*, char*, int key, int index) {
  if (key != KEY_TAB && key != KEY_SHIFT_TAB) return 1;
  // Points straight into the raw settings bytes, so the step needs no separate store.
  uint8_t* choice = programmer.settings.raw.data() + f::CONTROL_UNIT_CHOICE;
  toggle_list_step(program_radio_more_form(), index, choice, control_unit_choices(), key);
  if (*choice != 0)
    message_box_curses(14, "Warning: Before Enabling Dual Control, please refer to", MSGBOX_WAIT,
                       "the TAVEN Installation Manual for Dual Control Radio");
  // The cursor stays in the field after a step, so that TAB can be pressed again.
  return 0;
}
