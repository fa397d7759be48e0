/*
 * Builds the four file dialogs from one table and runs them. At startup make() turns each row of
 * TABLES into five fields and a form, kept in g_dialogs for the life of the program. Callers reach
 * them by kind through dialog(), which also sets the form's pointer to its fields.
 * file_dialog_run() puts the caller's name into the edit buffer, runs the form and turns the
 * closing key into its result.
 */
#include "programmer/file_dialog.h"

#include <cstring>
#include <iterator>

#include "programmer/utility_support.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"

namespace {

// One dialog: its rows of the shared layout.
struct FileDialogTable {
  const char* title;
  uint8_t title_col;
  uint8_t top;  // rows top..17, columns 20..60
  const char* help;
  const char* label;
  uint8_t label_row, label_col, field_col;
  // Null where the dialog has no prompt for its field.
  const char* prompt;
  const char* sure;  // "Are you sure? ..." and "No  - Press F2"
  uint8_t sure_col, no_col;
};

// The rows follow the order of FileDialogKind, whose value is used as the index in dialog(). A new
// kind needs its row at the same position.
constexpr FileDialogTable TABLES[] = {
    {"Change/Edit File", 11, 8, "editfile.hlp", "File to be edited:", 4, 7, 26, nullptr,
     "Are you sure?  Yes - Press F1", 6, 21},
    {"Delete File", 13, 9, "del_wind.hlp", "Delete the file", 3, 5, 23, "Enter the file to delete",
     "Are you sure?   Yes - Press F1", 3, 19},
    {"Save  File", 13, 8, "savfile.hlp", "File to be saved:", 4, 7, 26, nullptr,
     "Are you sure?  Yes - Press F1", 6, 21},
    {"Store File", 13, 8, "storfile.hlp", "File to be saved:", 4, 7, 26, nullptr,
     "Are you sure?  Yes - Press F1", 6, 21},
};
constexpr int NAME_FIELD = 2;

const char* const LABELS[10] = {" Yes  ", "  No  ", nullptr, nullptr,  nullptr,
                                nullptr,  nullptr,  nullptr, " Help ", " Back "};

// form.fields points at the fields of the same object, so a copied Dialog would still point at the
// original's.
struct Dialog {
  FieldDescriptor fields[5];
  FormDescriptor form;
};

Dialog make(const FileDialogTable& t) {
  Dialog d{};
  // The question stands two rows below the label and the F2 line one row further: label row 4
  // gives 6 and 7, label row 3 gives 5 and 6.
  const auto sure_row = uint8_t(t.label_row + 2);
  d.fields[0] = {.flags = FIELD_LABEL, .row = 1, .col = t.title_col, .attr1 = 4, .text = t.title};
  d.fields[1] = {
      .flags = FIELD_LABEL, .row = t.label_row, .col = t.label_col, .attr1 = 2, .text = t.label};
  d.fields[NAME_FIELD] = {.flags = FIELD_UPPER | FIELD_TRIM,
                          .row = t.label_row,
                          .col = t.field_col,
                          .width = 8,
                          .format = 'c',
                          .attr1 = 6,
                          .attr2 = 8,
                          .help_file = t.help,
                          .text = t.prompt,
                          .check = filename_field_check};
  d.fields[3] = {
      .flags = FIELD_LABEL, .row = sure_row, .col = t.sure_col, .attr1 = 2, .text = t.sure};
  d.fields[4] = {.flags = FIELD_LABEL,
                 .row = uint8_t(sure_row + 1),
                 .col = t.no_col,
                 .attr1 = 2,
                 .text = "No  - Press F2"};
  d.form = FormDescriptor{.top = t.top,
                          .left = 20,
                          .bottom = 17,
                          .right = 60,
                          .fields = d.fields,
                          .field_count = 5,
                          .key_labels = LABELS,
                          .help_file = t.help};
  return d;
}

Dialog g_dialogs[] = {make(TABLES[0]), make(TABLES[1]), make(TABLES[2]), make(TABLES[3])};
// Catches a row added without its dialog, but not a wrong order.
static_assert(std::size(TABLES) == std::size(g_dialogs));

Dialog& dialog(FileDialogKind k) {
  Dialog& d = g_dialogs[static_cast<int>(k)];
  d.form.fields = d.fields;  // the array moved into place after make()
  return d;
}

}  // namespace

FormDescriptor* file_dialog_form(FileDialogKind kind) {
  return &dialog(kind).form;
}

int file_dialog_run(FileDialogKind kind, std::string& name) {
  Dialog& d = dialog(kind);
  DialogKeys keys(KEY_EXIT_F1, KEY_EXIT_F2, KEY_F10);
  if (!form_open(&d.form)) return -1;
  utility_form_reload(&d.form);
  char* buffer = d.fields[NAME_FIELD].buffer;
  // strncpy adds no terminator to a name of 8 characters or more, so the zeros must be there
  // first. Both steps precede form_draw(), which then has the new text to show.
  std::memset(buffer, 0, sizeof d.fields[NAME_FIELD].buffer);
  std::strncpy(buffer, name.c_str(), 8);
  form_draw(&d.form);
  const int key = form_get(&d.form, NAME_FIELD);
  form_close(&d.form);
  // The caller's string is changed on F1 alone; F2 and F10 leave it as it was.
  if (key == KEY_EXIT_F1) {
    name = buffer;
    return 1;
  }
  return key == KEY_EXIT_F2 ? 0 : -1;
}
