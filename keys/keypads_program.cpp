// QVRKEYS's command line, start-up and the keypad-file list screen with its keys.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <iterator>

#include "keys/keypads.h"
#include "platform/progdir.h"
#include "shared/forms/engine.h"
#include "shared/forms/file_list.h"
#include "shared/forms/help.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

// Runs the keypad utility from the command line to screen shutdown, with one file list as its home
// screen. keypads_main fills the shared program state, then keypads_list_screen loads the settings
// through keypads_startup, fills the static cells from them and hands control to the form. From
// there the function-key handlers pass the name under the cursor to the dialogs or start the
// editor, and redraw the list afterwards. The settings must be loaded before the directory and
// extension are asked for.
constexpr const char* COMPANY_LINE = " TRAXO Radio Programming ";
constexpr const char* PROGRAM_TITLE = "TRAXO-3 Programmable Keypads  (12.0)";
constexpr const char* LEFT_TEXT = "Keypads";
constexpr const char* PART_NUMBER = "KM-5182";
// Eight name characters and the terminating NUL, matching the field width of 8.
constexpr size_t CELL_SIZE = 9;

KeypadsProgram g_program;
// The form's fields hold pointers to these cells, so they must be static and stay in place.
char g_ext_cell[4];
char g_dir_cell[settings_field::DIR_WIDTH + 1];
char g_cells[FILE_LIST_PAGE][CELL_SIZE];

int change_key(char* buffer, int key, FormDescriptor* form, int index);
int new_key(char* buffer, int key, FormDescriptor* form, int index);
int delete_key(char* buffer, int key, FormDescriptor* form, int index);

// The four fixed fields must come first: KEYPADS_FIRST_CELL is 4, and the file list is filled from
// that index on. Adding or removing one means changing that constant too.
std::vector<FieldDescriptor> build_list_fields() {
  std::vector<FieldDescriptor> v = {
      {.flags = FIELD_LABEL, .row = 1, .col = 25, .attr2 = 7, .text = "Programmable Keypads  -"},
      {.flags = FIELD_DISPLAY_ONLY,
       .row = 1,
       .col = 49,
       .width = 3,
       .format = 'C',
       .attr1 = 6,
       .attr2 = 8,
       .cell = g_ext_cell},
      {.flags = FIELD_DISPLAY_ONLY,
       .row = 2,
       .col = 25,
       .width = 49,
       .format = 'C',
       .attr1 = 6,
       .attr2 = 8,
       .cell = g_dir_cell},
      {.flags = FIELD_LABEL,
       .row = 15,
       .col = 3,
       .attr2 = 7,
       .text = "Use the cursor keys to select the keypad."},
  };
  // Seven names to a row, 11 columns apart, filled row by row. Cell 8 lands at row 5, column 14,
  // and cell 69 at row 13, column 69, relative to the form.
  for (int i = 0; i < FILE_LIST_PAGE; ++i)
    v.push_back({.flags = FIELD_NOT_TYPED,
                 .row = static_cast<uint8_t>(4 + i / 7),
                 .col = static_cast<uint8_t>(3 + 11 * (i % 7)),
                 .width = 8,
                 .format = 'C',
                 .attr1 = 6,
                 .attr2 = 8,
                 .cell = g_cells[i]});
  return v;
}

// The form below keeps a raw pointer to this vector's storage and its size, so it must be defined
// first and never grow or be reassigned.
std::vector<FieldDescriptor> g_list_fields = build_list_fields();
const char* const LIST_LABELS[10] = {nullptr, "Change", nullptr,  " New  ", nullptr,
                                     nullptr, nullptr,  "Delete", " Help ", " Exit "};
// Index n serves key F(n+1), as in the labels: 1 is F2, 3 is F4, 7 is F8. The unlisted last two
// entries are null.
const FKeyHandler LIST_HANDLERS[10] = {nullptr, change_key, nullptr, new_key,
                                       nullptr, nullptr,    nullptr, delete_key};
FormDescriptor g_list_form{.top = 5,
                           .left = 0,
                           .bottom = 20,
                           .right = 79,
                           .fields = g_list_fields.data(),
                           .field_count = static_cast<uint16_t>(g_list_fields.size()),
                           .key_labels = LIST_LABELS,
                           .key_handlers = LIST_HANDLERS,
                           .help_file = "curkeysw.hlp",
                           .form_callback = file_list_show};

// Drops the padding blanks of a fixed-width cell, so "KEY1    " becomes "KEY1"; a null pointer or
// an all-blank cell gives an empty name.
std::string trimmed(const char* text) {
  std::string s(text ? text : "");
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// After a dialog or the editor: the list screen and its key bar again.
int back_to_list(int key) {
  key_bar_draw(key_bar_window(), &g_list_form);
  form_draw(&g_list_form);
  return key;
}

// The dialog's result is ignored: the list is redrawn whether or not a file was edited.
int change_key(char* buffer, int key, FormDescriptor*, int) {
  keymap_edit_existing(trimmed(buffer));
  return back_to_list(key);
}
int new_key(char*, int key, FormDescriptor*, int) {
  keymap_new();
  return back_to_list(key);
}
int delete_key(char* buffer, int key, FormDescriptor*, int) {
  keypad_delete_dialog(trimmed(buffer));
  return back_to_list(key);
}

}  // namespace

KeypadsProgram& keypads_program() {
  return g_program;
}
void keypads_program_reset() {
  // Assigns in place, so references from keypads_program() stay valid. The status is empty until
  // keypads_startup sets it.
  g_program = KeypadsProgram{};
}

std::string keypads_dir() {
  return g_program.settings.text(settings_field::KEYPAD_DIR, settings_field::DIR_WIDTH);
}
std::string keypads_ext() {
  return g_program.settings.text(settings_field::KEYPAD_EXT, settings_field::EXT_WIDTH);
}

FormDescriptor* keypads_list_form() {
  return &g_list_form;
}

std::string keypads_settings_name(int argc, const char* const* argv) {
  std::string name = "OVRLAY";
  // The index never skips the word taken, and a later match replaces an earlier one. A "/U" at the
  // end has no word after it and changes nothing.
  for (int i = 1; i < argc; ++i)
    if (strncasecmp(argv[i], "/U", 2) == 0 && i + 1 < argc)
      name = std::string(argv[i + 1]).substr(0, KEYPADS_SETTINGS_NAME_MAX);
  return name;
}

int keypads_startup() {
  help_install(g_program.program_dir);
  // The settings name becomes part of a path: a bare base name only.
  if (!file_base_name_check(g_program.settings_name)) return 0;
  settings_load(g_program.settings, g_program.program_dir, g_program.settings_name);
  g_program.status = KEYPADS_STATUS_IDLE;
  return 1;
}

int keypads_list_screen() {
  if (!form_open(&g_list_form)) return 0;
  int ok = keypads_startup();
  if (ok) {
    title_window_draw(title_window(), COMPANY_LINE, PROGRAM_TITLE, LEFT_TEXT, PART_NUMBER);
    fixed_cell_set(g_ext_cell, sizeof g_ext_cell, keypads_ext());
    fixed_cell_set(g_dir_cell, sizeof g_dir_cell, keypads_dir());
    // A failure here skips the form's input loop but still reaches form_close below.
    ok = file_list_refresh(&g_list_form, KEYPADS_FIRST_CELL, keypads_dir(), keypads_ext());
    if (ok) {
      form_load_values(&g_list_form);
      form_draw(&g_list_form);
      form_get(&g_list_form, 0);
    }
  }
  form_close(&g_list_form);
  return ok;
}

int keypads_main(int argc, char** argv) {
  // Must come before the settings name is stored, since it would put "OVRLAY" back.
  keypads_program_reset();
  g_program.settings_name = keypads_settings_name(argc, argv);
  std::string error;
  if (!platform_start(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  screen_segment_detect();
  // keypads_startup finds the help and settings files through this directory, so it is set before
  // the list screen runs.
  if (!program_dir_from_argv0(argv, g_program.program_dir)) return 1;
  if (!screen_windows_create()) return 1;
  keypads_list_screen();
  window_erase(standard_screen());
  screen_update();
  screen_end();
  return 1;
}
