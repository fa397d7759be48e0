/*
 * Runs the Save File and Change/Edit File dialogs on one common form layout. Opening a dialog
 * copies the offered name into the static g_name_cell, from which the typed name is read back
 * after F1, and the loop goes on until an action succeeds or another key ends it. The codes of F1,
 * F2 and F10 are replaced for the life of the dialog and restored on the way out. Since both forms
 * share the one cell, only one dialog may be open at a time. A save goes through
 * maint_save_dispatch to the writer of its kind, an edit to the reader passed in.
 */
#include "maint/file_dialogs.h"

#include <cstring>
#include <iterator>

#include "maint/encryption_file.h"
#include "maint/maint.h"
#include "maint/tracking_file.h"
#include "platform/dosfs.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
constexpr size_t NAME_WIDTH = 8;
// Index of the name field in DialogForm::fields; it must follow any change to the order in
// make_dialog.
constexpr int NAME_FIELD = 2;
constexpr uint8_t PROMPT_COL = 3;

// One byte longer than the field, so a full eight-character name still ends in a zero.
char g_name_cell[NAME_WIDTH + 1];

// The layout both dialogs share: a title, the name prompt and field, the question.
struct DialogForm {
  FieldDescriptor fields[5];
  FormDescriptor form;
};

// The name field stands one blank behind its prompt.
uint8_t name_col(const char* prompt) {
  // For "File to be saved:", 17 characters long, the field starts at column 3 + 17 + 1 = 21.
  return static_cast<uint8_t>(PROMPT_COL + std::strlen(prompt) + 1);
}

DialogForm make_dialog(const char* title, const char* prompt, const char* help_file) {
  // Static because the form keeps the pointer after this function returns. The entries run from F1
  // to F10, so Yes and No are F1 and F2, Back is F10.
  static const char* const LABELS[10] = {" Yes  ", "  No  ", nullptr, nullptr,  nullptr,
                                         nullptr,  nullptr,  nullptr, " Help ", " Back "};
  DialogForm d{
      .fields = {{.flags = FIELD_LABEL, .row = 1, .col = 15, .attr2 = 14, .text = title},
                 {.flags = FIELD_LABEL, .row = 3, .col = PROMPT_COL, .attr2 = 7, .text = prompt},
                 {.flags = FIELD_TRIM | FIELD_UPPER,
                  .row = 3,
                  .col = name_col(prompt),
                  .width = NAME_WIDTH,
                  .format = 'C',
                  .attr1 = 6,
                  .attr2 = 8,
                  .cell = g_name_cell,
                  .text = "Enter the file name",
                  .check = filename_field_check},
                 {.flags = FIELD_LABEL,
                  .row = 6,
                  .col = 5,
                  .attr2 = 7,
                  .text = "Are you sure?  Yes - Press F1"},
                 {.flags = FIELD_LABEL, .row = 7, .col = 20, .attr2 = 7, .text = "No  - Press F2"}},
      .form = {}};
  // The fields pointer is left unset, because d is returned by value and a pointer into this local
  // could outlive it; dialog_open sets it on the final object.
  d.form = {.top = 8,
            .left = 20,
            .bottom = 17,
            .right = 60,
            .field_count = 5,
            .key_labels = LABELS,
            .help_file = help_file};
  return d;
}

DialogForm g_save = make_dialog("Save  File", "File to be saved:", "savfile.hlp");
DialogForm g_edit = make_dialog("Change/Edit File", "File to be edited:", "editfile.hlp");

// Passed to file_base_name_check in place of a message box, so that a bad name is not reported a
// second time.
int quiet_sink(int, std::string_view, std::string_view) {
  return 1;
}

// The name field's value, trailing blanks cut.
std::string typed_name() {
  std::string name(g_name_cell, strnlen(g_name_cell, NAME_WIDTH));
  trim_trailing_blanks(name);
  return name;
}

// Installs the dialogs' key codes; the caller restores the saved row.
void dialog_keys(FKeyRow saved) {
  // The row must be saved before it is changed, or the restore would bring back the dialog's own
  // codes. The other seven keys keep theirs.
  fkey_codes_save(saved);
  FunctionKeyCodeRow[0] = static_cast<int8_t>(KEY_EXIT_F1);
  FunctionKeyCodeRow[1] = static_cast<int8_t>(KEY_EXIT_F2);
  FunctionKeyCodeRow[9] = static_cast<int8_t>(KEY_F10);
}

bool dialog_open(DialogForm& d, std::string_view name) {
  d.form.fields = d.fields;
  // Clearing the whole cell removes the name of the last dialog and provides the final zero. A
  // longer name is cut to eight characters: LONGNAME12 is offered as LONGNAME.
  std::memset(g_name_cell, 0, sizeof g_name_cell);
  std::memcpy(g_name_cell, name.data(), name.size() < NAME_WIDTH ? name.size() : NAME_WIDTH);
  // A false return means that there is no form to close; both callers skip form_close then.
  if (!form_open(&d.form)) return false;
  form_clear_values(&d.form);
  form_load_values(&d.form);
  form_draw(&d.form);
  return true;
}

// Y or y: 1; N or n (or the end of the input): 0.
int overwrite_confirmed() {
  message_box_curses(MESSAGE_ATTR, FILE_EXISTS_QUESTION, MSGBOX_CHOICE);
  for (;;) {
    const int k = read_key();
    if (k == 'Y' || k == 'y') return 1;
    // Without the test for the end of the input this loop would never finish once the keys run
    // out; other keys are ignored.
    if (k == 'N' || k == 'n' || screen_input_ended()) return 0;
  }
}

}  // namespace

int maint_save_dispatch(int kind, std::string_view path) {
  switch (kind) {
    case SAVE_KIND_TRACKING:
      return tracking_file_write(path);
    case SAVE_KIND_ENCRYPTION:
      return encryption_file_save(path);
    // An unknown kind writes nothing, and file_save_dialog treats the 0 like a failed save and
    // stays open.
    default:
      return 0;
  }
}

int file_save_dialog(std::string& name, std::string_view dir, std::string_view ext, int kind) {
  FKeyRow saved;
  dialog_keys(saved);
  int result = 0;
  if (dialog_open(g_save, name)) {
    for (;;) {
      const int k = form_get(&g_save.form, NAME_FIELD);
      if (k == KEY_EXIT_F2) {
        // The result tells the editor to close, not that a file was written, so leaving without
        // saving also gives 1.
        result = 1;
        break;
      }
      if (k != KEY_EXIT_F1) break;  // F10: back to the editor
      const std::string typed = typed_name();
      if (!file_base_name_check(typed, quiet_sink)) continue;  // the field said why
      std::string path;
      path_build(path, dir, typed, ext);
      // Asked before the writer runs, so that N leaves the old file as it was; the form is then
      // drawn again over the question.
      if (dosfs_exists(path) && !overwrite_confirmed()) {
        form_draw(&g_save.form);
        continue;
      }
      if (!maint_save_dispatch(kind, path)) {
        form_draw(&g_save.form);
        continue;
      }
      // Set only after a successful save, so a failed or abandoned one leaves the caller's name
      // unchanged.
      name = typed;
      maint_menu_redraw();
      result = 1;
      break;
    }
    form_close(&g_save.form);
  }
  // Also reached when the form could not be opened, because the key codes were already replaced by
  // then.
  fkey_codes_restore(saved);
  return result;
}

int file_edit_dialog(std::string_view selected, std::string& file_name, FileReader reader) {
  FKeyRow saved;
  dialog_keys(saved);
  int result = 0;
  if (dialog_open(g_edit, selected)) {
    while (form_get(&g_edit.form, NAME_FIELD) == KEY_EXIT_F1) {
      const std::string typed = typed_name();
      if (!file_base_name_check(typed, quiet_sink)) continue;
      std::string path;
      path_build(path, maint_current_dir(), typed, maint_current_ext());
      // Set before the reader runs, so the typed name stays in file_name even when the load fails.
      file_name = typed;
      if (reader(path)) {
        result = 1;
        break;
      }
      form_draw(&g_edit.form);
    }
    form_close(&g_edit.form);
  }
  fkey_codes_restore(saved);
  return result;
}
