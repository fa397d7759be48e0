// The help viewer's pages: drawing one page of the text and the key loop that moves
// through it.
#include <algorithm>
#include <string>

#include "shared/forms/engine.h"
#include "shared/forms/help.h"
#include "shared/forms/screen.h"

namespace {

constexpr int TEXT_ATTR = 14;
constexpr int STATUS_ATTR = 3;
constexpr int MESSAGE_ATTR = 14;
constexpr int TEXT_COL = 2;
constexpr uint8_t CTRL_Z = 0x1A;
constexpr int KEY_BACK_61 = -61;  // the last F-key code; also leaves the viewer

// What a text byte shows as: control bytes (NUL among them) are blanks.
char shown_char(uint8_t ch) {
  return ch < 0x20 || ch == 0x7F ? ' ' : static_cast<char>(ch);
}

size_t page_lines(const FormDescriptor* form) {
  return static_cast<size_t>(form->bottom - form->top - 2);
}

}  // namespace

std::string help_text_from_bytes(std::span<const uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t b = bytes[i];
    if (b == CTRL_Z) break;
    if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text.push_back(static_cast<char>(b));
  }
  return text;
}

size_t help_draw_page(HelpPager& pager, Window* window, int rows, int cols) {
  if (rows < 3 || cols < 4) return 0;
  const size_t lines = static_cast<size_t>(rows - 2);
  const size_t width = static_cast<size_t>(cols - 3);
  const size_t size = pager.text.size();
  if (pager.line_lengths.size() < pager.line + lines) pager.line_lengths.resize(pager.line + lines);

  size_t at = pager.position;
  size_t total = 0;
  for (size_t i = 0; i < lines; ++i) {
    std::string shown;
    size_t taken = 0;
    while (taken < width) {
      // Beyond the text every position reads as a NUL: it is taken and shows blank.
      const uint8_t ch = at < size ? static_cast<uint8_t>(pager.text[at]) : 0;
      const bool last_or_beyond = at + 1 >= size;
      ++at;
      ++taken;
      if (ch == '\n') break;
      shown.push_back(last_or_beyond ? ' ' : shown_char(ch));
    }
    shown.resize(width, ' ');  // a newline blanks the rest of its line
    window_write_at(window, TEXT_ATTR, static_cast<int>(i) + 1, TEXT_COL, shown);
    pager.line_lengths[pager.line + i] = taken;
    total += taken;
  }
  return total;
}

void help_message(FormDescriptor* form, const char* text) {
  screen_beep();
  form_switch_focus(form, nullptr);
  message_box_curses(MESSAGE_ATTR, text, MSGBOX_WAIT);
  form_switch_focus(nullptr, form);
}

int help_page_loop(HelpPager& pager, FormDescriptor* form) {
  Window* w = form->window;
  const int rows = form->bottom - form->top;
  const int cols = form->right - form->left;
  const size_t lines = page_lines(form);
  const size_t size = pager.text.size();
  pager.position = 0;
  pager.line = 0;
  for (;;) {
    const size_t start = pager.position;
    const size_t end = start + help_draw_page(pager, w, rows, cols);
    std::string status = "Active: [F10-Back]";
    status += start != 0 ? " [PgUp]" : "       ";
    status += end <= size ? " [PgDn]" : "       ";
    window_write_at(w, STATUS_ATTR, rows, TEXT_COL, status);
    window_refresh(w);

    switch (read_key()) {
      case KEY_UP:
        help_message(form, "Cannot cursor up");
        break;
      case KEY_DOWN:
        help_message(form, "Cannot cursor down");
        break;
      case KEY_HOME:
        if (pager.line == 0) {
          help_message(form, "Start of help reached.");
        } else {
          pager.position = 0;
          pager.line = 0;
        }
        break;
      case KEY_END:
        if (end >= size) {
          help_message(form, "End of help reached.");
          break;
        }
        // Page forward, recording every page's line lengths for PgUp, to the page that
        // PgDn would stop at: the first one that reaches the end of the text.
        for (size_t page_end = end; page_end < size;) {
          pager.position = page_end;
          pager.line += lines;
          page_end = pager.position + help_draw_page(pager, w, rows, cols);
        }
        break;
      case KEY_PGUP:
        if (pager.line == 0) {
          help_message(form, "Cannot page up");
          break;
        }
        for (size_t i = 0; i < lines && pager.line > 0; ++i) {
          --pager.line;
          pager.position -= std::min(pager.position, pager.line_lengths[pager.line]);
        }
        break;
      case KEY_PGDN:
        if (end >= size) {
          help_message(form, "Cannot page down");
          break;
        }
        pager.position = end;
        pager.line += lines;
        break;
      case KEY_F10:
      case KEY_BACK_61:
        return 1;
      default:
        screen_beep();
        break;
    }
  }
}
