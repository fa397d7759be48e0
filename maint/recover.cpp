// The Recover Radio screen: the radio's code on the left, the chosen code file on the
// right (shown and editable only while the operator chose to overwrite the code), the
// field checks that drive the file searches, and F1 "Recovr".
#include "maint/recover.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "maint/maint.h"
#include "maint/maint_session.h"
#include "platform/dosfs.h"
#include "radio/link/radio_blocks.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
constexpr uint8_t LABEL_ATTR = 7;
constexpr uint8_t VALUE_ATTR1 = 6;
constexpr uint8_t VALUE_ATTR2 = 8;

struct SideCells {
  char type[19], group[4], version[4], revision[4];
};
// The form's fields point at these cells, so they are only a display copy: recover_form_refresh
// rebuilds g_file and the three cells below from the shared RecoverState. It never touches
// g_radio, which recover_radio_status fills from a radio session before the form opens.
SideCells g_radio, g_file;
char g_type_choice[9], g_code_name[RECOVER_NAME_WIDTH + 1], g_overwrite[4];

// Declared early because g_fields stores their addresses. They share one convention: 0 keeps the
// operator in the field, 1 accepts the key and lets the form go on.
int overwrite_check(Window*, void*, char*, int key, int);
int type_check(Window*, void*, char*, int key, int index);
int code_check(Window*, void*, char*, int key, int);

constexpr FieldDescriptor label(uint8_t row, uint8_t col, const char* text) {
  return {.flags = FIELD_LABEL, .row = row, .col = col, .attr2 = LABEL_ATTR, .text = text};
}
// The width comes from the cell's array size less one byte for the terminator, so a cell can be
// resized without touching the field table.
template <size_t N>
constexpr FieldDescriptor value(uint8_t row, uint8_t col, char (&cell)[N]) {
  return {.flags = FIELD_DISPLAY_ONLY,
          .row = row,
          .col = col,
          .width = static_cast<uint8_t>(N - 1),
          .format = 'C',
          .attr1 = VALUE_ATTR1,
          .attr2 = VALUE_ATTR2,
          .cell = cell};
}

// Field indexes: the three editable fields come first, in input order.
enum : int { F_TYPE, F_CODE, F_OVERWRITE, F_RIGHT_LABELS };
// The flags of the two fields while they are editable. right_column_show rebuilds the live flags
// from these, so repeated showing and hiding cannot leave a stale bit behind.
constexpr uint8_t TYPE_FLAGS = FIELD_NOT_TYPED;
constexpr uint8_t CODE_FLAGS = FIELD_UPPER | FIELD_TRIM;

// The order is fixed by the enum above: the three input fields, then the six right-hand labels in
// the order of RIGHT_LABEL_TEXT. An entry inserted among them would make right_column_show change
// the wrong fields.
FieldDescriptor g_fields[] = {
    {.flags = TYPE_FLAGS,
     .row = 3,
     .col = 56,
     .width = 8,
     .format = 'C',
     .attr1 = VALUE_ATTR1,
     .attr2 = VALUE_ATTR2,
     .cell = g_type_choice,
     .help_file = "mntrt.hlp",
     .text = "Press TAB to toggle the Radio Type",
     .check = type_check},
    {.flags = CODE_FLAGS,
     .row = 4,
     .col = 56,
     .width = RECOVER_NAME_WIDTH,
     .format = 'C',
     .attr1 = VALUE_ATTR1,
     .attr2 = VALUE_ATTR2,
     .cell = g_code_name,
     .help_file = "mnt_rc.hlp",
     .text = "Enter the Radio Code filename, or Press TAB",
     .check = code_check},
    {.flags = FIELD_NOT_TYPED,
     .row = 11,
     .col = 31,
     .width = 3,
     .format = 'C',
     .attr1 = VALUE_ATTR1,
     .attr2 = VALUE_ATTR2,
     .cell = g_overwrite,
     .help_file = "mntrdo.hlp",
     .text = "Press TAB to toggle, F9 for Help",
     .check = overwrite_check},
    // The right-hand column's labels (F_RIGHT_LABELS on) and values.
    label(3, 44, "Radio Type:"),
    label(4, 44, "Radio Code:"),
    label(6, 44, "Radio Type:"),
    label(7, 44, "Group Ver:"),
    label(8, 44, "Flash Ver:"),
    label(9, 44, "Flash Rev:"),
    value(6, 56, g_file.type),
    value(7, 56, g_file.group),
    value(8, 56, g_file.version),
    value(9, 56, g_file.revision),
    // The left-hand column.
    label(1, 34, "Recover Radio"),
    label(3, 14, "Radio Code"),
    label(4, 9, "(currently in radio)"),
    label(6, 7, "Radio Type:"),
    value(6, 19, g_radio.type),
    label(7, 7, "Group Ver:"),
    value(7, 19, g_radio.group),
    label(8, 7, "Flash Ver:"),
    value(8, 19, g_radio.version),
    label(9, 7, "Flash Rev:"),
    value(9, 19, g_radio.revision),
    label(11, 7, "Overwrite Radio Code ?"),
    label(13, 7, "Warning:"),
    label(13, 16, "This function should only be used to recover radios with"),
    label(14, 16, "corrupted tracking data.  Please see F9-Help."),
};
// Must equal the run of labels starting at F_RIGHT_LABELS; a larger count would overwrite the text
// of the value fields that follow.
constexpr int RIGHT_LABEL_COUNT = 6;
// The right-hand labels' texts while shown; hidden, each is blanked to its length.
const char* const RIGHT_LABEL_TEXT[RIGHT_LABEL_COUNT] = {
    "Radio Type:", "Radio Code:", "Radio Type:", "Group Ver:", "Flash Ver:", "Flash Rev:"};
// Must be at least as long as the longest right-hand label, since right_column_show takes its
// blanks from the tail of this string.
constexpr const char* BLANKS = "                    ";

int recover_key(char*, int, FormDescriptor*, int);

const char* const LABELS[10] = {"Recovr", nullptr, nullptr, nullptr,  nullptr,
                                nullptr,  nullptr, nullptr, " Help ", " Back "};
const FKeyHandler HANDLERS[10] = {recover_key};

FormDescriptor g_form{.top = 5,
                      .left = 0,
                      .bottom = 20,
                      .right = 79,
                      .fields = g_fields,
                      .field_count = std::size(g_fields),
                      .key_labels = LABELS,
                      .key_handlers = HANDLERS,
                      .help_file = "mnt_rad.hlp"};

// Meant for single bytes: 255 gives three digits, which just fill the four-byte group, version and
// revision cells with their terminator.
template <size_t N>
void put_number(char (&cell)[N], const char* format, unsigned v) {
  char text[16];
  std::snprintf(text, sizeof text, format, v);
  fixed_cell_set(cell, text);
}

void side_clear(SideCells& c) {
  std::memset(&c, 0, sizeof c);
}

void wait_box(std::string_view line1, std::string_view line2 = {}) {
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_WAIT, line2);
}
// Adapter that lets file_base_name_check report through this screen's message box; the first
// argument is not used.
int name_fault_box(int, std::string_view line1, std::string_view line2) {
  wait_box(line1, line2);
  return 0;
}

// Shows or hides the right-hand column; hidden, it cannot be edited.
void right_column_show(bool shown) {
  // For "Radio Type:" (11 characters) the pointer moves 20 - 11 = 9 into BLANKS, leaving exactly
  // 11 blanks to draw over the old label.
  for (int i = 0; i < RIGHT_LABEL_COUNT; ++i)
    g_fields[F_RIGHT_LABELS + i].text =
        shown ? RIGHT_LABEL_TEXT[i]
              : BLANKS + (std::strlen(BLANKS) - std::strlen(RIGHT_LABEL_TEXT[i]));
  const uint8_t hidden = shown ? 0 : FIELD_DISPLAY_ONLY;
  g_fields[F_TYPE].flags = TYPE_FLAGS | hidden;
  g_fields[F_CODE].flags = CODE_FLAGS | hidden;
}

// Expects g_file to be cleared already: a missing file leaves the whole side blank, and an
// unreadable one shows only "Unknown". As it runs on each refresh with a name chosen, the notice
// returns until the name changes.
void file_side_fill(const RecoverState& st) {
  const std::string path = recover_code_path(st.code_name, st.code_ext);
  if (!dosfs_is_file(path)) {
    wait_box("Error: Radio Code file does not exist.", path);
    return;
  }
  CodeFileIdentity id;
  if (!code_file_identity_read(path, id)) {
    wait_box("Warning: Could not read Radio Code file ");
    fixed_cell_set(g_file.type, "Unknown");
    return;
  }
  fixed_cell_set(g_file.type, recover_file_type_text(id.type()));
  put_number(g_file.group, "%u", id.group());
  put_number(g_file.version, "%u", id.version());
  put_number(g_file.revision, "%u", id.revision());
}

// ---- field checks ---------------------------------------------------------------------------

int overwrite_check(Window*, void*, char*, int key, int) {
  // Only TAB toggles; any other key is accepted and changes nothing.
  if (key != KEY_TAB) return 1;
  // Flips between 0 and 1. The refresh then shows or hides the right-hand column, and on a change
  // to "No" also drops the chosen file.
  recover_state().overwrite ^= 1;
  recover_form_refresh();
  return 0;
}

int type_check(Window*, void*, char*, int key, int index) {
  RecoverState& st = recover_state();
  if (key == KEY_TAB || key == KEY_SHIFT_TAB) {
    // Steps type_index in place. The file chosen for the previous type stays until the field is
    // left, when radio_code_pick replaces it.
    toggle_list_step(&g_form, index, &st.type_index, RECOVER_TYPE_CHOICES, key);
    recover_form_refresh();
    return 0;
  }
  radio_code_pick();  // on every leave key, F10 too: the choice and its file go together
  return 1;
}

int code_check(Window*, void*, char*, int key, int) {
  RecoverState& st = recover_state();
  if (key == KEY_TAB) {
    // The search refreshes the form itself, so no refresh follows here.
    radio_code_cycle();
    return 0;
  }
  // The length is bounded by the field width, so the read stays inside the cell even if no
  // terminator is found.
  std::string name(g_code_name, strnlen(g_code_name, RECOVER_NAME_WIDTH));
  // With only blanks the search gives npos, which min turns into the full length, so the name
  // becomes empty; "  AB" loses two characters and becomes "AB".
  name.erase(0, std::min(name.find_first_not_of(' '), name.size()));  // leading blanks
  // The name becomes part of a path: a bare base name only (the extension is the search's).
  if (!name.empty()) {
    // A refused name returns before the state is touched, so the earlier choice stays in force.
    if (!file_base_name_check(name, name_fault_box)) return 0;
    if (name.find('.') != std::string::npos) {
      wait_box("Invalid characters in file name.");
      return 0;
    }
  }
  // An empty name is accepted and means no code file: F1 then skips the rewrite and only resets
  // the end-of-data word.
  st.code_name = name;
  // A typed name brings no extension. The one already in the state is kept, and the settings'
  // extension is used only when there is none.
  if (st.code_ext.empty()) {
    namespace f = settings_field;
    st.code_ext = maint_program().settings.text(f::RADIO_CODE_EXT, f::EXT_WIDTH);
  }
  if (key != KEY_F10) recover_form_refresh();  // not when the screen is being left
  return 1;
}

// The result of recover_radio is not used; the form is refreshed after success and failure alike.
int recover_key(char*, int key, FormDescriptor*, int) {
  recover_radio();
  recover_form_refresh();
  return key;
}

}  // namespace

FormDescriptor* recover_form() {
  return &g_form;
}

// Brings cells, field flags and screen into line with RecoverState, and must be called after each
// change to it. The cells are zeroed first so that nothing of an earlier file remains when the new
// one is missing or unreadable.
void recover_form_refresh() {
  RecoverState& st = recover_state();
  side_clear(g_file);
  std::memset(g_type_choice, 0, sizeof g_type_choice);
  std::memset(g_code_name, 0, sizeof g_code_name);
  if (st.overwrite) {
    fixed_cell_set(g_overwrite, "Yes");
    fixed_cell_set(g_type_choice, recover_type_list_text(st.type_index));
    fixed_cell_set(g_code_name, st.code_name);
    if (!st.code_name.empty()) file_side_fill(st);
  } else {
    // Emptying the name is what makes "No" effective: recover_radio_code looks at the name, not at
    // the overwrite flag, so a name left here would still be flashed by F1. type_index is kept.
    st.code_name.clear();
    fixed_cell_set(g_overwrite, "No ");
  }
  right_column_show(st.overwrite != 0);
  // Without an open window the state and cells are still updated; only the drawing is skipped.
  if (g_form.window == nullptr) return;
  form_clear_values(&g_form);
  form_load_values(&g_form);
  form_draw(&g_form);
}

// Clears the radio's side first, so a failed session cannot leave the values of an earlier radio
// on the screen.
int recover_radio_status() {
  side_clear(g_radio);
  Link link;
  if (!maint_session_open(link)) return 0;
  // A copy, so the values can be used independently of the link.
  const RadioBlocks blocks = link.radio;
  const uint8_t type = radio_type(blocks);
  if (type == 0x60 || type == 0x61) {
    // The session is closed before the box, which waits for the operator, so the link is not held
    // open meanwhile.
    maint_session_close(link);
    message_box_curses(MESSAGE_ATTR, "Kolib radios are not supported", MSGBOX_WAIT,
                       "in maintenance functions");
    return 0;
  }
  fixed_cell_set(g_radio.type, recover_radio_type_text(type));
  put_number(g_radio.group, "%u", radio_code_group(blocks));
  put_number(g_radio.version, "%x", radio_code_version(blocks));
  put_number(g_radio.revision, "%u", radio_code_revision(blocks));
  maint_session_close(link);
  return 1;
}

int recover_radio_screen() {
  if (!recover_radio_status()) return 0;
  RecoverState& st = recover_state();
  // Each visit starts at "No"; the first refresh then also discards a file name left from the last
  // visit, so a rewrite has to be chosen anew.
  st.overwrite = 0;
  FKeyRow saved;
  fkey_codes_save(saved);
  if (form_open(&g_form)) {
    // Has to follow form_open, because the refresh draws only when the form has a window.
    recover_form_refresh();
    // form_get also returns for other keys; the form is entered again until F10.
    while (form_get(&g_form, 0) != KEY_F10) {
    }
    form_close(&g_form);
  }
  // Runs even when the form could not be opened, so the caller gets its function keys back.
  fkey_codes_restore(saved);
  return 1;
}

int recover_radio_key(char*, int, FormDescriptor*, int) {
  recover_radio_screen();
  // The menu is redrawn even when the screen was refused.
  maint_menu_redraw();
  return 0;
}
