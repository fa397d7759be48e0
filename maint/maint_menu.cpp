// QVRMAINT's menu: the files of the work directory in 70 name cells, and the maintenance
// operations on the function keys, in Tracking Data or Encryption Data mode.
#include <array>
#include <cstring>

#include "maint/eeprom_backups.h"
#include "maint/encryption_editor.h"
#include "maint/maint.h"
#include "maint/recover.h"
#include "maint/status_screen.h"
#include "maint/tracking_editor.h"
#include "shared/forms/engine.h"
#include "shared/forms/file_list.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

constexpr int NAME_COLUMNS = 7;
// Columns are 11 apart, so an eight-character name leaves three blanks before the next one.
constexpr uint8_t NAME_COLUMN[NAME_COLUMNS] = {3, 14, 25, 36, 47, 58, 69};
// The count covers the heading fields, one page of names and the closing label.
// MAINT_MENU_FIRST_NAME has to be at least 4, or the loop in make_fields would overwrite the
// headings.
constexpr int FIELD_COUNT = MAINT_MENU_FIRST_NAME + FILE_LIST_PAGE + 1;
constexpr size_t TITLE_WIDTH = 20, EXT_WIDTH = 3, DIR_WIDTH = 49;

// The form's descriptors point straight at these buffers, so filling them changes what the next
// load and draw show. Each has one byte more than its field's width.
char g_title[TITLE_WIDTH + 1];
char g_ext[EXT_WIDTH + 1];
char g_dir[DIR_WIDTH + 1];
char g_names[FILE_LIST_PAGE][9];

// Everything that differs between the two modes, so that a switch is a change of pointers in
// g_menu. Entry i of labels and handlers belongs to function key i + 1. Nothing is owned; the
// pointers refer to constants of this file.
struct ModeInfo {
  const char* ext;
  const char* title;
  const char* help_file;
  const char* const* labels;
  const FKeyHandler* handlers;
};

std::array<FieldDescriptor, FIELD_COUNT> make_fields() {
  std::array<FieldDescriptor, FIELD_COUNT> f{};
  f[0] = {.flags = FIELD_DISPLAY_ONLY,
          .row = 1,
          .col = 3,
          .width = TITLE_WIDTH,
          .format = 'C',
          .attr1 = 6,
          .cell = g_title};
  f[1] = {.flags = FIELD_LABEL, .row = 1, .col = 25, .attr1 = 6, .text = "TRAXO-3 Maintenance"};
  f[2] = {.flags = FIELD_DISPLAY_ONLY,
          .row = 1,
          .col = 49,
          .width = EXT_WIDTH,
          .format = 'C',
          .attr1 = 6,
          .cell = g_ext};
  f[3] = {.flags = FIELD_DISPLAY_ONLY,
          .row = 2,
          .col = 25,
          .width = DIR_WIDTH,
          .format = 'C',
          .attr1 = 6,
          .attr2 = 8,
          .cell = g_dir};
  // Cells run left to right, then down: i = 9 lands in row 4 + 9 / 7 = 5 and in column
  // NAME_COLUMN[2] = 25.
  for (int i = 0; i < FILE_LIST_PAGE; ++i)
    f[MAINT_MENU_FIRST_NAME + i] = {.flags = FIELD_NOT_TYPED,
                                    .row = static_cast<uint8_t>(4 + i / NAME_COLUMNS),
                                    .col = NAME_COLUMN[i % NAME_COLUMNS],
                                    .width = 8,
                                    .format = 'C',
                                    .attr1 = 2,
                                    .cell = g_names[i]};
  f[FIELD_COUNT - 1] = {.flags = FIELD_LABEL,
                        .row = 15,
                        .col = 3,
                        .attr1 = 4,
                        .text = "Use the cursor keys to select a file."};
  return f;
}
std::array<FieldDescriptor, FIELD_COUNT> g_fields = make_fields();

// The selected name cell's text, for the editors and the transfers.
template <int (*Operation)(std::string_view)>
int operation_key(char* buffer, int, FormDescriptor*, int) {
  // A name may fill all eight characters, so the length is bounded instead of relying on a
  // terminator. The view borrows the buffer for the duration of the call. The operation's result
  // is dropped: whatever it did, the menu is listed again, so a file it made or removed shows up
  // at once.
  Operation(std::string_view(buffer, strnlen(buffer, 8)));
  maint_menu_redraw();
  return 0;
}

int status_key(char*, int, FormDescriptor*, int) {
  radio_status_show();
  maint_menu_redraw();
  return 0;
}

// Unlike the operation keys, the two mode keys need no redraw of their own, because mode_install
// already lists and refreshes the form.
int encryption_key(char*, int, FormDescriptor*, int) {
  maint_mode_encryption();
  return 0;
}
int tracking_key(char*, int, FormDescriptor*, int) {
  maint_mode_tracking();
  return 0;
}

// A null entry is a key without a label in this mode. Label and handler tables are matched by
// position alone, so a key that moves has to move in both.
const char* const TRACKING_LABELS[10] = {"Status", " Edit ", " New  ", " Read ", "Write ",
                                         "Recovr", "Encryt", nullptr,  " Help ", " Exit "};
// Entries beyond the seventh are null. F10 carries a label but needs no handler, since maint_menu
// ends its loop on KEY_F10.
const FKeyHandler TRACKING_HANDLERS[10] = {status_key,
                                           operation_key<tracking_edit>,
                                           operation_key<tracking_new>,
                                           operation_key<tracking_read_dialog>,
                                           operation_key<tracking_write_dialog>,
                                           recover_radio_key,
                                           encryption_key};
// F6 has neither label nor handler here, as recovery is offered in Tracking Data mode only. F7 is
// the way back to the other mode.
const char* const ENCRYPTION_LABELS[10] = {"Status", " Edit ", " New  ", " Read ", "Write ",
                                           nullptr,  "Track ", nullptr,  " Help ", " Exit "};
const FKeyHandler ENCRYPTION_HANDLERS[10] = {status_key,
                                             operation_key<encryption_edit>,
                                             operation_key<encryption_new>,
                                             operation_key<encryption_read_dialog>,
                                             operation_key<encryption_write_dialog>,
                                             nullptr,
                                             tracking_key};

const ModeInfo TRACKING_MODE{"TRK", "Tracking Data", "curmntt.hlp", TRACKING_LABELS,
                             TRACKING_HANDLERS};
const ModeInfo ENCRYPTION_MODE{"ENC", "Encryption Data", "curmnte.hlp", ENCRYPTION_LABELS,
                               ENCRYPTION_HANDLERS};

// The labels, handlers and help file given here are just the starting values; mode_install
// replaces all three. The window stays null until form_open, and the functions below use that to
// tell whether they may draw.
FormDescriptor g_menu{.top = 5,
                      .left = 0,
                      .bottom = 20,
                      .right = 79,
                      .fields = g_fields.data(),
                      .field_count = FIELD_COUNT,
                      .key_labels = TRACKING_LABELS,
                      .key_handlers = TRACKING_HANDLERS,
                      .help_file = "curmntt.hlp",
                      .form_callback = file_list_show};

// The mode is looked up afresh on each call, so title, extension and key tables cannot disagree
// with maint_program().mode.
const ModeInfo& mode_info() {
  return maint_program().mode == MaintMode::TRACKING ? TRACKING_MODE : ENCRYPTION_MODE;
}

// Installs the current mode in the form and shows the rebuilt list.
void mode_install() {
  const ModeInfo& m = mode_info();
  g_menu.key_labels = m.labels;
  g_menu.key_handlers = m.handlers;
  g_menu.help_file = m.help_file;
  fixed_cell_set(g_title, m.title);
  fixed_cell_set(g_ext, m.ext);
  fixed_cell_set(g_dir, maint_current_dir());
  // Names of the previous mode must not linger in cells that a shorter list leaves unfilled.
  std::memset(g_names, 0, sizeof g_names);
  // Without an open window the mode is still installed in the form, but nothing is listed or
  // drawn.
  if (g_menu.window == nullptr) return;
  // The key bar is a window apart from the form, so the new labels need a draw of their own.
  key_bar_draw(key_bar_window(), &g_menu);
  // The list module fills the name cells (and loads and draws the form) from a fresh
  // listing of the new mode's directory, from its first page.
  file_list_refresh(&g_menu, MAINT_MENU_FIRST_NAME, maint_current_dir(), maint_current_ext());
  window_refresh(g_menu.window);
}

}  // namespace

FormDescriptor* maint_menu_form() {
  return &g_menu;
}

// The reference points into the program state and follows later changes to it. maint_setup_paths
// gives both modes the same directory, so there it is the extension that keeps their lists apart.
const std::string& maint_current_dir() {
  const MaintProgram& p = maint_program();
  return p.mode == MaintMode::TRACKING ? p.tracking_dir : p.encryption_dir;
}
const char* maint_current_ext() {
  return mode_info().ext;
}
const char* maint_menu_title() {
  return mode_info().title;
}

// Used after an operation or another screen has covered the menu. It does nothing while the menu
// is not open, and unlike mode_install it keeps the page that was shown.
void maint_menu_redraw() {
  if (g_menu.window == nullptr) return;
  // The same page again, from a fresh listing.
  file_list_show(nullptr, 0, &g_menu, 0);
  form_switch_focus(nullptr, &g_menu);
  window_refresh(g_menu.window);
}

int maint_mode_encryption() {
  // The mode has to be set first: mode_install reads it for the labels, the directory and the
  // extension.
  maint_program().mode = MaintMode::ENCRYPTION;
  mode_install();
  return 1;
}

int maint_mode_tracking() {
  maint_program().mode = MaintMode::TRACKING;
  mode_install();
  return 1;
}

// The form is opened before the paths are set up, so that mode_install finds a window to draw in.
// Setup must in turn come before mode_install, because it fills in the directories and selects
// Tracking Data mode. If setup refuses the settings name, the menu is skipped and the form closed,
// still with result 1; 0 means that the form could not be opened.
int maint_menu() {
  if (!form_open(&g_menu)) return 0;
  if (maint_setup_paths()) {
    mode_install();
    // The EEPROM data of a write that was interrupted is offered back first.
    if (maint_backups_offer()) maint_menu_redraw();
    // The body is empty because the work is done by the key handlers. Whatever else ends form_get,
    // the form is entered again at the first name cell.
    while (form_get(&g_menu, MAINT_MENU_FIRST_NAME) != KEY_F10) {
    }
  }
  form_close(&g_menu);
  return 1;
}
