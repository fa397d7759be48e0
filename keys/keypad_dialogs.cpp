// The three file dialogs of the keypad utility (Change/Edit File, Save File, Delete
// File), and the two ways into the key map editor (an existing file, New).
#include <cstring>
#include <iterator>
#include <vector>

#include "keys/keypads.h"
#include "platform/dosfs.h"
#include "radio/codec/keypad/keymap_defaults.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/file_list.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
// Eight characters, the width of the name field, and the ending zero.
constexpr size_t NAME_CELL = 9;
// The position of the name field in the list that Dialog's constructor builds; it must follow any
// change of order there.
constexpr int NAME_FIELD = 2;

const char* const DIALOG_LABELS[10] = {" Yes  ", "  No  ", nullptr, nullptr,  nullptr,
                                       nullptr,  nullptr,  nullptr, " Help ", " Back "};

// One dialog's layout: title, prompt, name field, and the two lines below.
struct DialogLayout {
  uint8_t top, bottom;
  const char* help;
  uint8_t title_row, title_col;
  const char* title;
  uint8_t prompt_row, prompt_col;
  const char* prompt;
  uint8_t name_row, name_col;
  uint8_t sure_row, sure_col;
  const char* sure;
  uint8_t no_row, no_col;
  int8_t f2_code;  // what F2 gives while the dialog runs
};

// The layouts are filled by position, so a member added to DialogLayout or moved in it shifts the
// values of all three tables.
constexpr DialogLayout OPEN_LAYOUT{8,
                                   17,
                                   "editfile.hlp",
                                   1,
                                   11,
                                   "Change/Edit File",
                                   4,
                                   7,
                                   "File to be edited:",
                                   4,
                                   26,
                                   6,
                                   6,
                                   "Are you sure?  Yes - Press F1",
                                   7,
                                   21,
                                   KEY_EXIT_F2};
constexpr DialogLayout SAVE_LAYOUT{8,
                                   17,
                                   "savfile.hlp",
                                   1,
                                   13,
                                   "Save  File",
                                   4,
                                   7,
                                   "File to be saved:",
                                   4,
                                   26,
                                   6,
                                   6,
                                   "Are you sure?  Yes - Press F1",
                                   7,
                                   21,
                                   KEY_EXIT_F2};
// F2 gives KEY_F10 here, so No and Back end this dialog in the same way. The save dialog needs a
// separate F2 code, because there No ends the editor without saving and Back returns to it.
constexpr DialogLayout DELETE_LAYOUT{9,
                                     17,
                                     "del_wind.hlp",
                                     1,
                                     13,
                                     "Delete File",
                                     3,
                                     5,
                                     "Delete the file",
                                     3,
                                     23,
                                     5,
                                     3,
                                     "Are you sure?   Yes - Press F1",
                                     6,
                                     19,
                                     KEY_F10};

// The form points into the fields vector, and the name field points at the name array, so a Dialog
// must stay where it was built: a copy would still refer to the first object. Members are
// initialized in declaration order, so fields has to stay above form, which takes its data and
// size.
struct Dialog {
  char name[NAME_CELL] = {};
  std::vector<FieldDescriptor> fields;
  FormDescriptor form;

  explicit Dialog(const DialogLayout& d)
      : fields{
            {.flags = FIELD_LABEL, .row = d.title_row, .col = d.title_col, .attr2 = 7, .text = d.title},
            {.flags = FIELD_LABEL, .row = d.prompt_row, .col = d.prompt_col, .attr2 = 7, .text = d.prompt},
            {.flags = FIELD_UPPER | FIELD_TRIM, .row = d.name_row, .col = d.name_col, .width = 8, .format = 'C',
             .attr1 = 6, .attr2 = 8, .cell = name, .check = filename_field_check},
            {.flags = FIELD_LABEL, .row = d.sure_row, .col = d.sure_col, .attr2 = 7, .text = d.sure},
            {.flags = FIELD_LABEL, .row = d.no_row, .col = d.no_col, .attr2 = 7, .text = "No  - Press F2"},
        },
        form{.top = d.top, .left = 20, .bottom = d.bottom, .right = 60, .fields = fields.data(),
             .field_count = static_cast<uint16_t>(fields.size()), .key_labels = DIALOG_LABELS,
             .help_file = d.help},
        f2_code(d.f2_code) {}

  int8_t f2_code;
  FKeyRow saved{};

  // The function-key codes for the dialog, and the form opened.
  bool open() {
    // The codes are saved before they are overwritten and put back if the form does not open.
    // After a false result the caller must therefore not call close(); after a true one it must,
    // or the dialog's key codes would stay in force.
    fkey_codes_save(saved);
    FunctionKeyCodeRow[0] = KEY_EXIT_F1;
    FunctionKeyCodeRow[1] = f2_code;
    FunctionKeyCodeRow[9] = KEY_F10;
    if (form_open(&form)) return true;
    fkey_codes_restore(saved);
    return false;
  }
  void close() {
    form_close(&form);
    fkey_codes_restore(saved);
  }
  // Clears the whole cell first, then copies at most 8 characters, so the text stays
  // zero-terminated and nothing of a longer earlier name remains. A name of 10 characters loses
  // its last two.
  void set_name(std::string_view text) {
    std::memset(name, 0, sizeof name);
    std::memcpy(name, text.data(), text.size() < NAME_CELL - 1 ? text.size() : NAME_CELL - 1);
  }
  // The length is bounded by the cell, and trailing blanks are dropped so that they do not get
  // into the file path.
  std::string name_text() const {
    std::string s(name, strnlen(name, NAME_CELL - 1));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // Call after set_name, so that the name in the cell is brought into the form before it is drawn.
  void show() {
    form_clear_values(&form);
    form_load_values(&form);
    form_draw(&form);
  }
};

// Each dialog lives as long as the program, so its name cell keeps its text from one opening to
// the next.
Dialog g_open{OPEN_LAYOUT};
Dialog g_save{SAVE_LAYOUT};
Dialog g_delete{DELETE_LAYOUT};

std::string dialog_path(const Dialog& d) {
  std::string path;
  path_build(path, keypads_dir(), d.name_text(), keypads_ext());
  return path;
}

// Reads keys after a choice box until Y or N (N when the input has ended).
bool answer_yes(const char* question) {
  message_box_curses(MESSAGE_ATTR, question, MSGBOX_CHOICE);
  for (;;) {
    const int k = read_key();
    if (k == 'Y' || k == 'y') return true;
    if (k == 'N' || k == 'n' || screen_input_ended()) return false;
  }
}

void list_again() {
  file_list_show(nullptr, 0, nullptr, 0);
}

}  // namespace

// Returns 1 once a file has been read into the working record, and 0 when the dialog is left or
// cannot open.
int keypad_open_dialog(std::string_view name_under_cursor) {
  Dialog& d = g_open;
  if (!d.open()) return 0;
  // With no name under the cursor, the name from the last use of this dialog stays in the field.
  if (!name_under_cursor.empty()) d.set_name(name_under_cursor);
  d.show();
  int result = 0;
  // A failed read shows the dialog again for another name; any exit key other than F1 ends it.
  while (form_get(&d.form, NAME_FIELD) == KEY_EXIT_F1) {
    if (keypad_file_read(dialog_path(d), keypads_program().working, d.name_text())) {
      result = 1;
      break;
    }
    d.show();
  }
  d.close();
  return result;
}

// The result tells the editor whether to end: 1 after a successful save and after F2, which writes
// nothing, and 0 for Back or when the dialog cannot open, so that editing goes on with the working
// record as it is.
int keypad_save_dialog(std::string_view name, std::string_view dir, std::string_view ext) {
  Dialog& d = g_save;
  if (!d.open()) return 0;
  d.set_name(name);
  d.show();
  int result = 0;
  for (;;) {
    const int k = form_get(&d.form, NAME_FIELD);
    if (k == KEY_EXIT_F2) {
      result = 1;
      break;
    }
    if (k != KEY_EXIT_F1) break;  // Back: to the editor
    std::string path;
    path_build(path, dir, d.name_text(), ext);
    // The check sees the whole path, extension included: the name A.B is refused because the
    // extension brings a second period. The user stays in the dialog.
    if (!file_name_check(path)) continue;
    // Only a file is offered to be overwritten; a directory of that name fails to open.
    if (dosfs_is_file(path) && !answer_yes("File exists. Press 'Y' to overwrite, 'N' to quit.")) {
      d.show();
      continue;
    }
    // A failed write leaves the result at 0 and shows the dialog again, so the changes can still
    // be saved under another name.
    if (keypad_file_write(dir, ext, d.name_text(), keypads_program().working)) {
      list_again();
      result = 1;
      break;
    }
    d.show();
  }
  d.close();
  return result;
}

int keypad_delete_dialog(std::string_view name_under_cursor) {
  Dialog& d = g_delete;
  if (!d.open()) return 0;
  d.set_name(name_under_cursor);
  d.show();
  int result = 0;
  // Runs until a file is deleted or a key other than F1 leaves the dialog; a refusal or an error
  // lets the user try again.
  while (result == 0 && form_get(&d.form, NAME_FIELD) == KEY_EXIT_F1) {
    if (!answer_yes("Press 'Y' to Delete, 'N' to quit.")) {
      d.show();
      continue;
    }
    const std::string path = dialog_path(d);
    std::vector<uint8_t> probe;
    // The file must exist as a plain file and be readable before it is removed; either failure
    // gives the same message.
    if (!dosfs_is_file(path) || !dosfs_read_file(path, probe, 1)) {
      message_box_curses(MESSAGE_ATTR, "File not found.", MSGBOX_WAIT);
    } else if (!dosfs_remove(path)) {
      message_box_curses(MESSAGE_ATTR, "Could not delete file.", MSGBOX_WAIT);
    } else {
      list_again();
      result = 1;
    }
    if (result == 0) d.show();
  }
  d.close();
  return result;
}

// The editor works on the shared working record, so it starts only after the dialog has read a
// file into it. The 1 means that the editor ran, not that anything was saved.
int keymap_edit_existing(std::string_view name_under_cursor) {
  if (!keypad_open_dialog(name_under_cursor)) return 0;
  keymap_editor();
  return 1;
}

// Both maps get their defaults, whichever keypad is shown first. The name is emptied because the
// save dialog starts from it, and an earlier file's name would otherwise be offered for the new
// keypad.
int keymap_new() {
  KeypadsProgram& g = keypads_program();
  set(g.working, kpf::NAME, "");
  keymap_system_defaults(g.working);
  keymap_scan_defaults(g.working);
  keymap_editor();
  return 1;
}
