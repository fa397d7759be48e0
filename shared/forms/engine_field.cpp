// The field editor: typing, cursor keys, insert mode, TAB toggles, F-key handlers, the
// PgUp/PgDn form callback and help, and the check when the field is left.
#include <cstring>
#include <string>

#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/screen.h"

namespace {

// Runs the editing of one form field, from the first drawing to the key that ends it. field_edit
// builds a FieldEditor, whose run loop reads keys through field_read_key and hands them to act;
// act changes the buffer or the bound byte and returns true once result_ holds the key to leave
// with. Leaving normally converts the text into the bound variable and then asks the field's
// check, and a refusal resumes editing. Handlers, the page callback and help may rewrite the
// buffer, so its length is measured again after them.
constexpr const char* TOGGLE_PROMPT = "Press TAB to toggle, F9 for help";
constexpr int PROMPT_ATTR = 4;
constexpr int PROMPT_COL = 3;
constexpr int F10_ENTRY = 9;  // of FunctionKeyCodeRow

HelpViewer g_help = help_not_available;

// The limit keeps the terminator that buffer_length writes at this index inside the buffer, which
// has room for FIELD_WIDTH_MAX characters and one more byte.
int width_of(const FieldDescriptor* f) {
  return f->width < FIELD_WIDTH_MAX ? f->width : FIELD_WIDTH_MAX;
}
int editing_attr(const FieldDescriptor* f) {
  return (f->attr1 & 7) << 4;
}
int idle_attr(const FieldDescriptor* f) {
  return f->attr2 | f->attr1;
}
bool is_typed(const FieldDescriptor* f) {
  return (f->flags & (FIELD_TOGGLE | FIELD_NOT_TYPED)) == 0;
}
bool is_printable(int k) {
  return k >= 32 && k <= 126;
}

bool is_leave_key(int k) {
  return k == KEY_ENTER || k == KEY_UP || k == KEY_DOWN || k == KEY_HOME || k == KEY_END ||
         k == KEY_CTRL_E || form_key_is_exit(k);
}

// The buffer's text, ended at the width whatever a handler left in it; its length.
int buffer_length(FieldDescriptor* f) {
  f->buffer[width_of(f)] = '\0';
  return static_cast<int>(std::strlen(f->buffer));
}

// A field without a bound byte counts as not set. The & 7 keeps the shift within that one byte, so
// bit number 11 reads bit 3.
bool toggle_bit_set(const FieldDescriptor* f) {
  return f->cell && (*static_cast<const uint8_t*>(f->cell) >> (f->bit_or_len & 7)) & 1;
}

// One field edit: the state of the editor between keys.
class FieldEditor {
 public:
  FieldEditor(FormDescriptor* form, FieldDescriptor* f, int index)
      : form_(form),
        f_(f),
        index_(index),
        width_(width_of(f)),
        typed_(is_typed(f)),
        toggle_((f->flags & FIELD_TOGGLE) != 0) {}

  int run() {
    start();
    for (;;) {
      window_move(win(), f_->row, f_->col + p_);
      window_refresh(win());
      const int k = field_read_key(f_);
      if (!act(k)) continue;
      if (page_changed_) break;  // left at once, nothing converted or checked
      // Leaving: the text goes into the bound variable and the check decides.
      if (!toggle_) field_convert_typed(f_->cell, f_->buffer, f_->format, width_);
      // The check runs after the conversion, so the bound variable already holds the new value.
      // Once the input has ended no key could correct a refusal, so the field is left anyway
      // instead of looping for ever.
      if (field_validate(win(), f_, result_, index_) || screen_input_ended()) break;
      redraw_from_start();
    }
    finish();
    return result_;
  }

 private:
  Window* win() const { return form_->window; }
  // The window reaches down to screen row bottom + 1, so this is the row just above its lower
  // frame: top 5 and bottom 15 give rows 0 to 11, with the prompt on 10.
  int prompt_row() const { return form_->bottom - form_->top; }

  void start() {
    current_field_index = index_;
    if (toggle_) {
      field_toggle_text(*f_, toggle_bit_set(f_), f_->buffer);
      prompt_ = TOGGLE_PROMPT;
    } else {
      prompt_ = f_->text;
    }
    if (prompt_) window_write_at(win(), PROMPT_ATTR, prompt_row(), PROMPT_COL, prompt_);
    n_ = buffer_length(f_);
    draw_buffer(editing_attr(f_));
    p_ = 0;
  }

  void finish() {
    window_set_attr(win(), 0);
    if (prompt_) {
      // 32 is the length of TOGGLE_PROMPT; a longer text there would leave its tail on the screen
      // unless this number grows with it.
      const size_t blanks = toggle_ ? 32 : std::strlen(prompt_);
      window_write_at(win(), 0, prompt_row(), PROMPT_COL, std::string(blanks, ' '));
    }
    draw_buffer(idle_attr(f_));
    screen_cursor_shape(0);
  }

  // The buffer padded to the width.
  void draw_buffer(int attr) {
    std::string text(f_->buffer, static_cast<size_t>(buffer_length(f_)));
    text.resize(static_cast<size_t>(width_), ' ');
    window_write_at(win(), attr, f_->row, f_->col, text);
  }

  // The buffer again after a refused check, a handler or help: cursor at the start.
  void redraw_from_start() {
    n_ = buffer_length(f_);
    draw_buffer(editing_attr(f_));
    p_ = 0;
  }

  void draw_text_from(int from) {
    window_write_at(win(), editing_attr(f_), f_->row, f_->col + from,
                    std::string_view(f_->buffer + from, static_cast<size_t>(n_ - from)));
  }

  void blank_cell(int at) { window_write_at(win(), editing_attr(f_), f_->row, f_->col + at, " "); }

  bool leave(int k) {
    result_ = k;
    return true;
  }

  // A leave key or a TAB that leaves: only from min_len on (unless the input has ended).
  bool leave_from_min_len(int k, bool trim) {
    // Measured by the cursor, not by the length of the text: with min_len 3, an Enter at position
    // 2 is ignored even if more text follows.
    if (p_ < f_->min_len && !screen_input_ended()) return false;
    f_->buffer[n_] = '\0';
    if (trim && (f_->flags & FIELD_TRIM)) field_trim_blanks(f_->buffer);
    return leave(k);
  }

  // Acts on one key; true when the field is to be left with result_.
  bool act(int k) {
    if (is_printable(k)) return typed_ ? type_char(k) : false;
    switch (k) {
      case KEY_LEFT:
        if (typed_ && p_ >= 1) {
          --p_;
          return false;
        }
        return leave(KEY_LEFT);
      case KEY_RIGHT:
        if (typed_ && p_ < n_) {
          ++p_;
          return false;
        }
        return leave(KEY_RIGHT);
      case KEY_CTRL_LEFT:
        if (typed_) p_ = 0;
        return false;
      case KEY_CTRL_RIGHT:
        if (typed_) p_ = n_;
        return false;
      case KEY_INS:
        if (typed_) {
          insert_ = !insert_;
          screen_cursor_shape(insert_ ? 1 : 0);
        }
        return false;
      case KEY_BACKSPACE:
        if (typed_ && p_ >= 1) backspace();
        return false;
      case KEY_DEL:
        if (typed_ && p_ < n_) delete_char();
        return false;
      case KEY_CLEAR:
        if (typed_) clear();
        return false;
      case KEY_TAB:
      case KEY_SHIFT_TAB:
        if (toggle_ && f_->cell) {
          flip_toggle();
          return false;
        }
        return leave_from_min_len(k, false);
      case KEY_PGUP:
      case KEY_PGDN:
        return page(k);
      case KEY_F9:
      case KEY_SHIFT_F9:
        help(k);
        return false;
      default:
        break;
    }
    if (is_leave_key(k)) return leave_from_min_len(k, true);
    if (form_key_is_fkey(k)) return function_key(k);
    return false;  // any other key is ignored
  }

  bool type_char(int k) {
    // Here bit_or_len is a length, not a bit number: with 3, the third character is stored and the
    // next one typed only leaves the field to the right, without being stored.
    if ((f_->flags & FIELD_AUTO_LEAVE) && (p_ >= f_->bit_or_len || n_ >= f_->bit_or_len))
      return leave(KEY_RIGHT);
    char* b = f_->buffer;
    if (insert_ && p_ < n_) {
      if (n_ >= width_) return false;  // full: the key is ignored
      // Moves the tail with its terminator: inserting C at 2 in ABD shifts two bytes and gives
      // ABCD. The test above made sure of room for the extra byte.
      std::memmove(b + p_ + 1, b + p_, static_cast<size_t>(n_ - p_ + 1));
      b[p_] = static_cast<char>(k);
      ++n_;
      draw_text_from(p_);
      ++p_;
      return false;
    }
    if (p_ >= width_) return false;
    b[p_] = static_cast<char>(k);
    window_write_at(win(), editing_attr(f_), f_->row, f_->col + p_,
                    std::string(1, static_cast<char>(k)));
    ++p_;
    if (p_ > n_) {
      n_ = p_;
      b[n_] = '\0';
    }
    return false;
  }

  // Needs p_ >= 1, which act checks. In ABCD with the cursor at 2, the tail CD moves left over B,
  // giving ACD with the cursor at 1; the old last cell is blanked because the text is now shorter.
  void backspace() {
    char* b = f_->buffer;
    if (p_ < n_) {
      std::memmove(b + p_ - 1, b + p_, static_cast<size_t>(n_ - p_ + 1));
      --n_;
      draw_text_from(0);
      blank_cell(n_);
    } else {
      b[--n_] = '\0';
      blank_cell(n_);
    }
    --p_;
    n_ = buffer_length(f_);
  }

  void delete_char() {
    char* b = f_->buffer;
    std::memmove(b + p_, b + p_ + 1, static_cast<size_t>(n_ - p_));
    --n_;
    draw_text_from(p_);
    blank_cell(n_);
  }

  void clear() {
    std::memset(f_->buffer, 0, static_cast<size_t>(width_));
    window_write_at(win(), editing_attr(f_), f_->row, f_->col,
                    std::string(static_cast<size_t>(width_), ' '));
    p_ = n_ = 0;
  }

  // Writes straight into the bound variable, before the check and with nothing kept to undo it.
  // This is why the text conversion is skipped for toggles elsewhere.
  void flip_toggle() {
    uint8_t* cell = static_cast<uint8_t*>(f_->cell);
    *cell = static_cast<uint8_t>(*cell ^ (1u << (f_->bit_or_len & 7)));
    field_toggle_text(*f_, toggle_bit_set(f_), f_->buffer);
    n_ = buffer_length(f_);
    draw_buffer(editing_attr(f_));
    window_refresh(win());
  }

  bool function_key(int k) {
    const FKeyHandler handler = form_->key_handlers ? form_->key_handlers[k - KEY_F1] : nullptr;
    if (handler == nullptr) return false;
    if (f_->flags & FIELD_TRIM) field_trim_blanks(f_->buffer);
    if (f_->flags & FIELD_CHECK_ON_FKEY) {
      if (!toggle_) field_convert_typed(f_->cell, f_->buffer, f_->format, width_);
      // A refusal keeps the handler from running, and the cursor goes to the end of the text
      // rather than to the start.
      if (!field_validate(win(), f_, k, index_)) {
        n_ = buffer_length(f_);
        draw_buffer(editing_attr(f_));
        p_ = n_;
        return false;
      }
    }
    // The handler may run other forms, whose editors overwrite current_field_index in start.
    const int saved_index = current_field_index;
    const bool switch_focus = form_->window != form_->frame_window;
    if (switch_focus) form_switch_focus(form_, nullptr);
    const int r = handler(f_->buffer, k, form_, index_);
    if (switch_focus) form_switch_focus(nullptr, form_);
    result_ = r;
    redraw_from_start();
    window_refresh(win());
    current_field_index = saved_index;
    // Only KEY_F10 from the handler leaves the field, and run then converts and checks the text
    // once more; after another result editing goes on.
    return r == KEY_F10;
  }

  bool page(int k) {
    if (form_->form_callback == nullptr) return false;
    if (!toggle_) {
      if (f_->flags & FIELD_TRIM) field_trim_blanks(f_->buffer);
      field_convert_typed(f_->cell, f_->buffer, f_->format, width_);
    }
    // The callback runs only when the check has accepted the field. A refusal, or a result of 0,
    // keeps the user in this field.
    const bool changed = field_validate(win(), f_, k, index_) &&
                         form_->form_callback(f_->buffer, k, form_, index_) != 0;
    redraw_from_start();
    window_refresh(win());
    if (!changed) return false;
    form_switch_focus(nullptr, form_);
    // Makes run skip its own conversion: the text was converted before the callback, which may
    // since have given the buffer new contents.
    page_changed_ = true;
    return leave(KEY_HOME);  // the input loop starts again at the first field
  }

  void help(int k) {
    // While the viewer runs, F10 gives KEY_F10 even where another code was set for it; the old
    // code is put back at the end.
    const int8_t saved_f10 = FunctionKeyCodeRow[F10_ENTRY];
    FunctionKeyCodeRow[F10_ENTRY] = KEY_F10;
    form_switch_focus(form_, nullptr);
    const bool own = k == KEY_F9 && f_->help_file && f_->help_file[0];
    if (own)
      g_help(win(), f_->help_file, KEY_F9);
    else
      g_help(win(), form_->help_file ? form_->help_file : "", KEY_SHIFT_F9);
    form_switch_focus(nullptr, form_);
    // Unlike redraw_from_start this leaves p_ alone, so the user goes on typing where help was
    // called.
    n_ = buffer_length(f_);
    draw_buffer(editing_attr(f_));
    FunctionKeyCodeRow[F10_ENTRY] = saved_f10;
  }

  FormDescriptor* form_;
  FieldDescriptor* f_;
  const int index_;
  const int width_;
  const bool typed_;
  const bool toggle_;
  const char* prompt_ = nullptr;
  int p_ = 0;
  int n_ = 0;
  bool insert_ = false;
  bool page_changed_ = false;
  int result_ = 0;
};

}  // namespace

int field_edit(FormDescriptor* form, FieldDescriptor* field, int index) {
  if (form == nullptr || field == nullptr || !field_is_editable(*field)) return last_form_key;
  return FieldEditor(form, field, index).run();
}

int field_read_key(const FieldDescriptor* f) {
  // A refused character beeps and the loop reads the next key. Formats other than C take digits
  // and the dot, so a minus sign is refused; a field that is not typed gets the key as it is, and
  // act ignores it.
  for (;;) {
    const int k = read_key();
    if (!is_printable(k)) return k;
    if (f->flags & (FIELD_TOGGLE | FIELD_NOT_TYPED)) return k;
    const char format =
        f->format >= 'a' && f->format <= 'z' ? static_cast<char>(f->format - 32) : f->format;
    if (format == 'C') return (f->flags & FIELD_UPPER) && k >= 'a' && k <= 'z' ? k - 32 : k;
    if ((k >= '0' && k <= '9') || k == '.') return k;
    screen_beep();
  }
}

int field_trim_blanks(char* text) {
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
  return 1;
}

void form_help_install(HelpViewer viewer) {
  // Keeps g_help from being null, which is why help calls it without a test.
  g_help = viewer ? viewer : help_not_available;
}

void help_not_available(Window*, const char*, int) {
  message_box_curses(14, "Sorry, Help not available.", MSGBOX_WAIT);
}
