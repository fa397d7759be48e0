/*
 * Runs the program's main screen: a grid of personality names with a row of F-keys that act on the
 * name under the cursor. The form is a static table of fields; a NameGrid fills the name cells
 * from the directory and extension in the settings. Key handlers pass the selected name to the
 * radio dialogs or to the editor functions given to main_form_editor_install(). The form must be
 * opened with main_form_open() before main_form_run(), which closes it at the end.
 */
#include "programmer/main_form.h"

#include <string>

#include "programmer/menus.h"
#include "programmer/name_grid.h"
#include "programmer/radio_dialogs.h"
#include "programmer/state.h"
#include "shared/forms/engine.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"

namespace f = settings_field;

namespace {

constexpr int NAME_ROWS = 10;
constexpr int NAME_COLUMNS = 7;
// Columns are 11 apart: 8 for the name and 3 between names.
constexpr uint8_t NAME_COLUMN[NAME_COLUMNS] = {3, 14, 25, 36, 47, 58, 69};

// Three fields before the names, 70 names and the hint line after them, 74 in all.
constexpr int FIELD_COUNT = MAIN_FORM_FIRST_NAME + MAIN_FORM_NAME_CELLS + 1;

// Forms an address and reads nothing. make_fields() runs during static initialization, when
// programmer may not have been constructed yet.
uint8_t* personality_dir_cell() {
  return reinterpret_cast<uint8_t*>(&programmer.settings.raw) + f::PERSONALITY_DIR;
}

std::array<FieldDescriptor, FIELD_COUNT> make_fields() {
  std::array<FieldDescriptor, FIELD_COUNT> fields{};
  fields[0] = {
      .flags = FIELD_LABEL, .row = 1, .col = 18, .attr1 = 6, .text = "Current Personality"};
  fields[1] = {
      .flags = FIELD_LABEL, .row = 1, .col = 41, .attr1 = 6, .text = "[QVR, KOLIB, TAVEN]"};
  fields[2] = {.flags = FIELD_DISPLAY_ONLY,
               .row = 2,
               .col = 25,
               .width = 49,
               .format = 'c',
               .attr1 = 6,
               .attr2 = 8,
               .cell = personality_dir_cell()};
  // Cells run left to right, then down: cell 9 is at row 5, column 25, and the last, 69, at row
  // 13, column 69.
  for (int i = 0; i < MAIN_FORM_NAME_CELLS; ++i)
    fields[MAIN_FORM_FIRST_NAME + i] = {.flags = FIELD_NOT_TYPED,
                                        .row = static_cast<uint8_t>(4 + i / NAME_COLUMNS),
                                        .col = NAME_COLUMN[i % NAME_COLUMNS],
                                        .width = 8,
                                        .format = 'c',
                                        .attr1 = 2};
  fields[FIELD_COUNT - 1] = {.flags = FIELD_LABEL,
                             .row = 15,
                             .col = 3,
                             .attr1 = 4,
                             .text = "Use the cursor keys to select the personality"};
  return fields;
}

std::array<FieldDescriptor, FIELD_COUNT> fields = make_fields();
// Keeps the row and column counts in step with the cell count in the header.
static_assert(NAME_ROWS * NAME_COLUMNS == MAIN_FORM_NAME_CELLS);

// Both stay null until an editor is installed, and the F2 and F4 handlers test them before the
// call.
int (*g_change)(const std::string& name) = nullptr;
int (*g_new)() = nullptr;

// The editor's screens behind F2 and F4 when no editor is linked in.
int not_available(char*, int key, FormDescriptor*, int) {
  // Indexed by the distance from F1, so F2 gives "Change Personality" and F4 "New Personality". A
  // key beyond F4 would read past the end.
  static const char* const SCREENS[] = {"Sets", "Change Personality", "Utility", "New Personality"};
  const std::string line = std::string(SCREENS[key - KEY_F1]) + " is not available yet";
  message_box_curses(14, line, MSGBOX_WAIT);
  return 0;
}

// Cuts trailing blanks so that the text can serve as a file name; a blank cell gives an empty
// name.
std::string selected_name(const char* text) {
  std::string name(text ? text : "");
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

int program_key(char* text, int, FormDescriptor*, int) {
  program_radio_dialog(selected_name(text));
  return 0;
}

int read_key_handler(char* text, int, FormDescriptor*, int) {
  read_radio_dialog(selected_name(text));
  return 0;
}

int change_key(char* text, int key, FormDescriptor* form, int index) {
  if (!g_change) return not_available(text, key, form, index);
  g_change(selected_name(text));
  // The editor may have added or removed files, so the directory is listed again.
  main_form_refresh();
  return 0;
}

int new_key(char* text, int key, FormDescriptor* form, int index) {
  if (!g_new) return not_available(text, key, form, index);
  g_new();
  main_form_refresh();
  return 0;
}

// Declared ahead because the grid needs main_form, which in turn needs page_callback.
NameGrid& grid();

// PgUp/PgDn: the next or previous 70 personalities; nothing when there are none.
int page_callback(char*, int key, FormDescriptor*, int) {
  // The key tells the grid which way to page. When it reports no change, the screen is left alone
  // and 0 is returned.
  if (!grid().show(programmer.settings.text(f::PERSONALITY_DIR, f::DIR_WIDTH),
                   programmer.settings.text(f::PERSONALITY_EXT, f::EXT_WIDTH), key))
    return 0;
  form_switch_focus(nullptr, &main_form);
  form_draw(&main_form);
  window_refresh(main_form.window);
  return 1;
}

const char* const LABELS[10] = {" Sets ", "Change", "Utilty", " New  ", "Progrm",
                                " Read ", nullptr,  nullptr,  " Help ", " Exit "};
// Runs parallel to LABELS: entry 0 is F1. The four entries not given are null, so F7 to F10 have
// no handler here.
const FKeyHandler HANDLERS[10] = {sets_menu_key, change_key,  utility_menu_key,
                                  new_key,       program_key, read_key_handler};

}  // namespace

FormDescriptor main_form{.top = 5,
                         .left = 0,
                         .bottom = 20,
                         .right = 79,
                         .fields = fields.data(),
                         .field_count = FIELD_COUNT,
                         .key_labels = LABELS,
                         .key_handlers = HANDLERS,
                         .help_file = "curpersw.hlp",
                         .form_callback = page_callback};

namespace {
NameGrid& grid() {
  // Built on the first call, not at program start.
  static NameGrid g(main_form, MAIN_FORM_FIRST_NAME);
  return g;
}
}  // namespace

void main_form_editor_install(int (*change)(const std::string& name), int (*new_personality)()) {
  g_change = change;
  g_new = new_personality;
}

void main_form_refresh() {
  grid().show(programmer.settings.text(f::PERSONALITY_DIR, f::DIR_WIDTH),
              programmer.settings.text(f::PERSONALITY_EXT, f::EXT_WIDTH));
  form_switch_focus(nullptr, &main_form);
  form_draw(&main_form);
  window_refresh(main_form.window);
}

int main_form_open() {
  return form_open(&main_form);
}

void main_form_run() {
  // Forgets the page of an earlier run before the first listing.
  grid().reset();
  main_form_refresh_hook = main_form_refresh;
  main_form_refresh();
  form_get(&main_form, 0);
  // Cleared before the form is closed, so that nothing can redraw a closed form through the hook.
  main_form_refresh_hook = nullptr;
  form_close(&main_form);
}
