// Forms as a whole: open, close, focus, draw, clear, load, and the input loop that moves
// between the fields.
#include <cstring>
#include <string>

#include "shared/forms/engine.h"
#include "shared/forms/screen.h"

int last_form_key = KEY_RIGHT;
int current_field_index = 0;

namespace {

constexpr int ERROR_ATTR = 14;

int field_count(const FormDescriptor* form) {
  return form->fields ? form->field_count : 0;
}

bool editable(const FormDescriptor* form, int i) {
  return field_is_editable(form->fields[i]);
}

int first_editable(const FormDescriptor* form) {
  for (int i = 0; i < field_count(form); ++i)
    if (editable(form, i)) return i;
  return -1;
}

int last_editable(const FormDescriptor* form) {
  for (int i = field_count(form) - 1; i >= 0; --i)
    if (editable(form, i)) return i;
  return -1;
}

void frame_whole(Window* w, int attr, int style) {
  draw_frame(w, attr, style, 0, window_rows(w) - 1, 0, window_cols(w) - 1);
}

// Up: the nearest editable field above row r, or the form's last field when there is
// none; then, scanning back from it, the first editable field at or left of column c.
int move_up(const FormDescriptor* form, int i, int r, int c) {
  int candidate = -1;
  for (int j = i - 1; j >= 0; --j)
    if (editable(form, j) && form->fields[j].row < r) {
      candidate = j;
      break;
    }
  if (candidate < 0) candidate = field_count(form) - 1;
  for (int j = candidate; j >= 0; --j)
    if (editable(form, j) && form->fields[j].col <= c) return j;
  return candidate;
}

// Down: the first editable field below row r, or the form's first editable field; on
// that row the editable field in column c, else the last one left of it.
int move_down(const FormDescriptor* form, int i, int r, int c) {
  const int count = field_count(form);
  int candidate = -1;
  for (int j = i + 1; j < count; ++j)
    if (editable(form, j) && form->fields[j].row > r) {
      candidate = j;
      break;
    }
  if (candidate < 0) candidate = first_editable(form);
  if (candidate < 0) return 0;
  const int target_row = form->fields[candidate].row;
  int best = -1;
  for (int j = candidate; j < count; ++j) {
    const FieldDescriptor& f = form->fields[j];
    if (f.row != target_row || f.col > c) break;
    if (!field_is_editable(f)) continue;
    if (f.col == c) return j;
    best = j;
  }
  return best >= 0 ? best : candidate;
}

}  // namespace

int form_open(FormDescriptor* form) {
  if (form == nullptr) return 0;
  Window* w = form->window
                  ? nullptr
                  : window_from_corners(form->top, form->bottom + 1, form->left, form->right);
  if (w == nullptr) {
    message_box_curses(ERROR_ATTR, "OPEN: NULL Pointer ERROR", MSGBOX_WAIT);
    return 0;
  }
  form->window = w;
  frame_whole(w, 2, FRAME_SINGLE);
  return 1;
}

int form_close(FormDescriptor* form) {
  if (form == nullptr || form->window == nullptr) {
    message_box_curses(ERROR_ATTR, "Close: NULL Pointer ERROR", MSGBOX_WAIT);
    return 0;
  }
  window_delete(form->window);
  form->window = nullptr;
  return 1;
}

void form_switch_focus(FormDescriptor* old_form, FormDescriptor* new_form) {
  if (old_form && old_form->window) {
    frame_whole(old_form->window, 2, FRAME_SINGLE);
    window_copy_to_screen(old_form->window);
  }
  if (new_form) {
    if (new_form->window && new_form->window != new_form->frame_window)
      frame_whole(new_form->window, 11, FRAME_DOUBLE);
    key_bar_draw(key_bar_window(), new_form);
  }
}

void field_draw(Window* window, const FieldDescriptor* f) {
  if (f == nullptr) return;
  const char* text = (f->flags & FIELD_LABEL) ? f->text : f->buffer;
  if (text) window_write_at(window, f->attr2 | f->attr1, f->row, f->col, text);
}

void form_draw(FormDescriptor* form) {
  if (form == nullptr) return;
  for (int i = 0; i < field_count(form); ++i) field_draw(form->window, &form->fields[i]);
  window_copy_to_screen(form->window);
}

void form_clear_values(FormDescriptor* form) {
  if (form == nullptr) return;
  for (int i = 0; i < field_count(form); ++i) {
    FieldDescriptor& f = form->fields[i];
    if (f.flags & FIELD_LABEL) continue;
    std::memset(f.buffer, 0, sizeof f.buffer);
    const int width = f.width < FIELD_WIDTH_MAX ? f.width : FIELD_WIDTH_MAX;
    window_write_at(form->window, f.attr1, f.row, f.col,
                    std::string(static_cast<size_t>(width), ' '));
  }
  window_copy_to_screen(form->window);
}

void form_load_values(FormDescriptor* form) {
  if (form == nullptr) return;
  for (int i = 0; i < field_count(form); ++i) {
    FieldDescriptor& f = form->fields[i];
    if ((f.flags & FIELD_LABEL) || f.cell == nullptr) continue;
    field_format_value(f, f.buffer);
  }
}

int field_validate(Window* window, FieldDescriptor* f, int key, int index) {
  if (f->check == nullptr) return 1;
  return f->check(window, f->cell, f->buffer, static_cast<int8_t>(key), index);
}

int form_get(FormDescriptor* form, int start) {
  if (form == nullptr) {
    message_box_curses(ERROR_ATTR, "Get: NULL Pointer ERROR", MSGBOX_WAIT);
    return KEY_F10;
  }
  const int count = field_count(form);
  if (first_editable(form) < 0) return KEY_F10;  // nothing to edit: never loop
  int i = start >= 0 && start < count ? start : 0;
  last_form_key = KEY_RIGHT;
  form_switch_focus(nullptr, form);
  int c = 0;
  for (;;) {
    // Labels and display-only fields are skipped in the direction of the last move. A
    // handler may have made every field display-only: then the form ends.
    for (int skipped = 0; !editable(form, i); ++skipped) {
      if (skipped >= count) {
        form_switch_focus(form, nullptr);
        return KEY_F10;
      }
      if (last_form_key == KEY_UP || last_form_key == KEY_LEFT)
        i = i == 0 ? count - 1 : i - 1;
      else
        i = i + 1 == count ? 0 : i + 1;
    }
    FieldDescriptor& f = form->fields[i];
    if (last_form_key != KEY_UP && last_form_key != KEY_DOWN) c = f.col;
    const int k = field_edit(form, &f, i);
    last_form_key = k;
    const int r = f.row;
    if (form_key_is_exit(k)) {
      form_switch_focus(form, nullptr);
      return k;
    }
    switch (k) {
      case KEY_LEFT:
        i = i == 0 ? count - 1 : i - 1;  // skipped backwards to an editable field
        break;
      case KEY_HOME:
        last_form_key = KEY_RIGHT;
        i = 0;
        break;
      case KEY_END:
        last_form_key = KEY_RIGHT;
        i = last_editable(form);
        break;
      case KEY_UP:
        i = move_up(form, i, r, c);
        break;
      case KEY_DOWN:
        i = move_down(form, i, r, c);
        break;
      default:
        last_form_key = KEY_RIGHT;
        i = i + 1 == count ? 0 : i + 1;
        break;
    }
    if (i < 0) i = 0;  // every field became display-only; the skip above ends the form
  }
}
