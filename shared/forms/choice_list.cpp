// The choice list pop-up: one form of nine rows redrawn from a moving window into the
// caller's table of names.
#include "shared/forms/choice_list.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/screen.h"

namespace {

// Shows a caller's table of names in a nine-row pop-up and records which one was taken.
// choice_list_popup sets up g_state, places the cursor on the current name and runs the form; the
// engine then calls row_check for keys, which scrolls the window or takes a name, and fill redraws
// the rows. g_state and the form are shared by the whole file, so one list can be open at a time.
// The state outlives the pop-up, and choice_list_selection and choice_list_first read it until the
// next one starts.
constexpr int ERROR_ATTR = 14;
constexpr const char* ROW_HELP = "tog_hlp.hlp";
constexpr int POPUP_COLS = 13;  // right = left + 13

// Declared ahead because choice_row stores its address, while its body needs fill and, through it,
// g_rows.
int row_check(Window* window, void* cell, char* text, int key, int row);

FieldDescriptor choice_row(int r) {
  return {.flags = FIELD_NOT_TYPED,
          .row = static_cast<uint8_t>(r + 1),
          .col = 2,
          .width = CHOICE_LIST_WIDTH,
          .format = 'C',
          .attr1 = 6,
          .attr2 = 8,
          .help_file = ROW_HELP,
          .check = row_check};
}

FieldDescriptor g_rows[CHOICE_LIST_ROWS] = {choice_row(0), choice_row(1), choice_row(2),
                                            choice_row(3), choice_row(4), choice_row(5),
                                            choice_row(6), choice_row(7), choice_row(8)};

// Index 9 labels F10, the key on which row_check takes a name.
const char* const LABELS[10] = {nullptr, nullptr, nullptr, nullptr,  nullptr,
                                nullptr, nullptr, nullptr, " Help ", "Select"};

FormDescriptor g_form{.fields = g_rows, .field_count = std::size(g_rows), .key_labels = LABELS};

struct PopupState {
  // Borrowed from the caller and kept after the pop-up returns, so the table must stay valid as
  // long as choice_list_index may be called.
  const char* const* table = nullptr;
  int count = 0;
  int first = 0;
  int rows_used = 0;   // rows that show a name: 9, or the count of a shorter table
  int last_first = 0;  // the first name shown when the end of the table is in view
  bool taken = false;
  char selection[CHOICE_LIST_WIDTH + 1] = {};
};

PopupState g_state;

// Cuts the name to CHOICE_LIST_WIDTH and ends it, so out needs one byte more than that; a null
// name gives an empty text.
void copy_row_text(char* out, const char* name) {
  const size_t n = name ? strnlen(name, CHOICE_LIST_WIDTH) : 0;
  if (n) std::memcpy(out, name, n);
  out[n] = '\0';
}

void fill() {
  // Clears all nine rows first, so those beyond a short table stay blank.
  form_clear_values(&g_form);
  for (int i = 0; i < g_state.rows_used; ++i)
    copy_row_text(g_rows[i].buffer, g_state.table[g_state.first + i]);
  form_draw(&g_form);
}

// 0 when the key was used up here (the list scrolled, or a message said it cannot), 1
// when the form engine is to move the cursor as usual.
int scroll_up(int row) {
  // While names remain above, the cursor first climbs to the middle row; from there on the window
  // moves and the cursor stays.
  if (g_state.first > 0) {
    if (row > CHOICE_LIST_MIDDLE) return 1;
    --g_state.first;
    return 0;
  }
  if (row > 0) return 1;
  message_box_curses(ERROR_ATTR, "Can not scroll Up, Already at top of list", MSGBOX_WAIT);
  return 0;
}

int scroll_down(int row) {
  // The mirror of scroll_up: once the last name is in view, the cursor walks down to the last used
  // row.
  if (g_state.first < g_state.last_first) {
    if (row < CHOICE_LIST_MIDDLE) return 1;
    ++g_state.first;
    return 0;
  }
  if (row < g_state.rows_used - 1) return 1;
  message_box_curses(ERROR_ATTR, "Can not scroll Down, Already at end of list", MSGBOX_WAIT);
  return 0;
}

int row_check(Window*, void*, char* text, int key, int row) {
  int result = 0;
  switch (key) {
    case KEY_UP:
      // Scrolling comes before fill, which draws from the new first name.
      result = scroll_up(row);
      fill();
      return result;
    case KEY_DOWN:
      result = scroll_down(row);
      fill();
      return result;
    case KEY_F10:
      // An unmatched text has already shown its message in choice_list_index, and returning 0
      // keeps the list open.
      if (choice_list_index(text) < 0) return 0;
      copy_row_text(g_state.selection, text);
      g_state.taken = true;
      return 1;
    default:
      return 0;  // Enter does not select; nothing else moves
  }
}

}  // namespace

// Picks the window and cursor row for an index, centred unless it is near an end. With 20 names
// the last window starts at 20 - 9 = 11, so index 19 gives first 11 and row 8.
ChoiceListPosition choice_list_position(int index, int count) {
  const int last_first = std::max(0, count - CHOICE_LIST_ROWS);
  const int rows_used = std::min(count, CHOICE_LIST_ROWS);
  // An index of -1, the result for an unknown name, becomes 0 and opens the list at the top.
  index = std::clamp(index, 0, std::max(0, count - 1));
  ChoiceListPosition p{0, index};
  if (index < CHOICE_LIST_MIDDLE)
    p = {0, index};
  else if (index > count - CHOICE_LIST_MIDDLE - 1)
    p = {last_first, index - last_first};
  else
    p = {index - CHOICE_LIST_MIDDLE, CHOICE_LIST_MIDDLE};
  p.row = std::clamp(p.row, 0, std::max(0, rows_used - 1));
  return p;
}

// Needs an exact match and returns the first of duplicates; null table entries are skipped, and a
// null text is looked up as an empty one.
int choice_list_index(const char* text) {
  const char* t = text ? text : "";
  for (int i = 0; i < g_state.count; ++i)
    if (g_state.table[i] && std::strcmp(g_state.table[i], t) == 0) return i;
  message_box_curses(ERROR_ATTR, "Error: Choice selection is invalid.", MSGBOX_WAIT);
  return -1;
}

int choice_list_popup(int row, int col, const char* current, int count, const char* const* table) {
  // Reset before any early return, so a refused call leaves an empty selection and not the
  // previous one.
  g_state = PopupState{};
  if (table == nullptr || count <= 0) return 0;
  g_state.table = table;
  g_state.count = count;
  g_state.rows_used = std::min(count, CHOICE_LIST_ROWS);
  g_state.last_first = std::max(0, count - CHOICE_LIST_ROWS);

  // The table and count must be set by now, since choice_list_index searches g_state.
  const ChoiceListPosition start = choice_list_position(choice_list_index(current), count);
  g_state.first = start.first;
  // The corners are stored in single bytes, so the far edges must not pass 255.
  if (row < 0 || col < 0 || row + CHOICE_LIST_ROWS > 255 || col + POPUP_COLS > 255) return 0;
  g_form.top = static_cast<uint8_t>(row);
  g_form.left = static_cast<uint8_t>(col);
  g_form.bottom = static_cast<uint8_t>(row + CHOICE_LIST_ROWS);
  g_form.right = static_cast<uint8_t>(col + POPUP_COLS);
  // Set for every row on each call, because the flags persist from the last list, which may have
  // been shorter.
  for (int i = 0; i < CHOICE_LIST_ROWS; ++i)
    g_rows[i].flags =
        i < g_state.rows_used ? FIELD_NOT_TYPED : FIELD_NOT_TYPED | FIELD_DISPLAY_ONLY;

  // Holds the whole screen beneath; without it there would be nothing to restore, so the list is
  // not opened.
  Window* saved = window_from_corners(0, SCREEN_ROWS - 1, 0, SCREEN_COLS - 1);
  if (saved == nullptr) return 0;
  window_copy(standard_screen(), saved);
  // The list's own keys whatever a dialog beneath has made of them: F10 selects.
  FKeyRow keys;
  fkey_codes_save(keys);
  if (form_open(&g_form)) {
    fill();
    form_get(&g_form, start.row);
    form_close(&g_form);
  }
  // Runs even when the form did not open, so the keys and the screen are put back either way.
  fkey_codes_restore(keys);
  window_copy(saved, standard_screen());
  window_delete(saved);
  return g_state.taken ? 1 : 0;
}

// Points into g_state: the next pop-up overwrites it, and it is empty when nothing was taken.
const char* choice_list_selection() {
  return g_state.selection;
}

int choice_list_first() {
  return g_state.first;
}
