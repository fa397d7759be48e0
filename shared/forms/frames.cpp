// Frames, dividers, the title window and the function-key bar.
#include <algorithm>
#include <cstdio>
#include <string>

#include "shared/forms/form.h"
#include "shared/forms/screen.h"

namespace {

// Shapes are drawn by setting a window's attribute, moving its cursor and writing glyphs, with the
// attribute put back to 0 at the end. The edge helpers take a window that must exist; the drawing
// functions that call them return early on a null one. The title window and key bar are composed
// completely in their window and copied to the screen once, as the last step.
constexpr int KEY_CELL_WIDTH = 6;
constexpr int KEY_CELL_STEP = 8;

// Any style other than FRAME_DOUBLE gets the single-line glyphs.
const FrameGlyphs& glyphs_of(int style) {
  return style == FRAME_DOUBLE ? FRAME_GLYPHS_DOUBLE : FRAME_GLYPHS_SINGLE;
}

void put_at(Window* w, int row, int col, uint8_t ch) {
  window_move(w, row, col);
  window_put_char(w, ch);
}

// A signed length keeps column sums such as 75 - length signed, where size_t would wrap round for
// a long text.
int text_length(std::string_view s) {
  return static_cast<int>(s.size());
}

}  // namespace

void frame_top_edge(Window* w, const FrameGlyphs& g, int row, int left, int right) {
  put_at(w, row, left, g.top_left);
  for (int c = left + 1; c < right; ++c) window_put_char(w, g.horizontal);
  put_at(w, row, right, g.top_right);
}

void frame_sides(Window* w, const FrameGlyphs& g, int top, int bottom, int left, int right) {
  // A right column of 0, or one beyond the window (off the screen), has no side.
  const bool right_side = right >= 1 && right < window_cols(w);
  // Only rows strictly between top and bottom are touched, so the corners stay intact.
  for (int r = top + 1; r < bottom; ++r) {
    put_at(w, r, left, g.vertical);
    if (right_side) put_at(w, r, right, g.vertical);
  }
}

void frame_bottom_edge(Window* w, const FrameGlyphs& g, int row, int left, int right) {
  put_at(w, row, left, g.bottom_left);
  for (int c = left + 1; c < right; ++c) window_put_char(w, g.horizontal);
  put_at(w, row, right, g.bottom_right);
}

void draw_frame(Window* w, int attr, int style, int top, int bottom, int left, int right) {
  if (!w) return;
  const FrameGlyphs& g = glyphs_of(style);
  window_set_attr(w, attr);
  frame_top_edge(w, g, top, left, right);
  frame_sides(w, g, top, bottom, left, right);
  frame_bottom_edge(w, g, bottom, left, right);
  window_set_attr(w, 0);
}

void frame_divider(Window* w, int attr, uint8_t fill, uint8_t left_end, uint8_t right_end,
                   uint8_t tee, int row, int left, int right, std::span<const int> tee_columns) {
  if (!w) return;
  window_set_attr(w, attr);
  put_at(w, row, left, left_end);
  size_t next_tee = 0;
  // tee_columns must be in ascending order, because next_tee only moves forward: with {30, 10} the
  // tee at 10 is lost. Columns at or before left, and duplicates, are skipped.
  for (int c = left + 1; c <= right; ++c) {
    while (next_tee < tee_columns.size() && tee_columns[next_tee] < c) ++next_tee;
    const bool is_tee = next_tee < tee_columns.size() && tee_columns[next_tee] == c;
    window_put_char(w, is_tee ? tee : fill);
  }
  window_put_char(w, right_end);
  window_set_attr(w, 0);
}

void title_window_draw(Window* w, std::string_view maker, std::string_view title,
                       std::string_view left_text, std::string_view part_number) {
  if (!w) return;
  constexpr int TEXT_ATTR = 15;
  window_erase(w);
  draw_frame(w, 2, FRAME_SINGLE, 0, 4, 0, SCREEN_COLS - 1);
  draw_frame(w, 0x30, FRAME_SINGLE, 1, 3, 1, SCREEN_COLS - 2);
  // Centres the title on column 40: 11 characters start at 40 - 5 = 35. The texts come after the
  // frames because maker is written over the outer frame's top edge.
  window_write_at(w, TEXT_ATTR, 2, 40 - text_length(title) / 2, title);
  window_write_at(w, TEXT_ATTR, 0, 2, maker);
  window_write_at(w, TEXT_ATTR, 2, 5, left_text);
  // Right-aligned to end in column 74: 8 characters start at 67.
  window_write_at(w, TEXT_ATTR, 2, 75 - text_length(part_number), part_number);
  window_copy_to_screen(w);
}

void key_label_draw(Window* w, int key_code, const char* label) {
  if (!w || !form_key_is_fkey(key_code)) return;
  const int n = key_code - KEY_F1 + 1;  // 1..10
  const int col = 1 + KEY_CELL_STEP * (n - 1);
  char cell[8];
  // Both formats give six characters, "  F9  " and "  F10 ", so each number fills its cell
  // exactly.
  std::snprintf(cell, sizeof cell, n < 10 ? "  F%d  " : "  F%d ", n);
  window_write_at(w, 0x30, 0, col, cell);
  if (label == nullptr || label[0] == '\0') {
    window_write_at(w, 0, 1, col, std::string(KEY_CELL_WIDTH, ' '));
    return;
  }
  std::string text(label, std::min<size_t>(std::char_traits<char>::length(label), KEY_CELL_WIDTH));
  // A label is cut or padded to six characters, so a shorter one covers all of the label it
  // replaces.
  text.resize(KEY_CELL_WIDTH, ' ');
  window_write_at(w, 0x30, 1, col, text);
}

void key_bar_draw(Window* w, const FormDescriptor* form) {
  if (!w) return;
  // key_labels, when set, must hold FKEY_ROW_SIZE entries. Without a form or labels the label
  // cells are blanked.
  for (int i = 0; i < FKEY_ROW_SIZE; ++i)
    key_label_draw(w, KEY_F1 + i, form && form->key_labels ? form->key_labels[i] : nullptr);
  window_write_at(w, 7, 2, 15, KEY_BAR_HINT);
  window_copy_to_screen(w);
}
