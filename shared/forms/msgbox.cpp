// The message box of the interactive programs: errors, questions and stand-by notices in
// a framed box over the screen, with a beep.
#include <cstdio>

#include "shared/forms/form.h"
#include "shared/forms/screen.h"

namespace {

constexpr int BOX_TOP = 10, BOX_LEFT = 10, BOX_COLS = 61;
constexpr int BOX_CENTRE = 30;

struct Prompt {
  bool beep;
  const char* text;
  int col;
};

Prompt prompt_of(int type) {
  switch (type) {
    case MSGBOX_WAIT:
      return {true, "Press enter to continue.", 17};
    case MSGBOX_CHOICE:
      return {true, "Please enter choice.", 22};
    case MSGBOX_YES_NO:
      return {true, "Press 'Y' to continue, 'N' to return.", 12};
    default:
      return {false, "Please Stand By.", 22};
  }
}

// A line centred on column 30 of the box; one that would start left of the box is left
// out, one that runs past its right edge is cut there.
void put_centred(Window* box, int attr, int row, std::string_view line) {
  window_write_at(box, attr, row, BOX_CENTRE - static_cast<int>(line.size() / 2), line);
}

void write_plain(std::string_view line1, std::string_view line2) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line1.size()), line1.data());
  if (!line2.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(line2.size()), line2.data());
  std::fflush(stderr);
}

}  // namespace

namespace {

// The box with its lines and a prompt row; waits for a key when wait is set.
int box_show(int attr, std::string_view line1, std::string_view line2, const Prompt& prompt,
             bool wait) {
  if (!screen_active()) {
    write_plain(line1, line2);
    if (prompt.col < 0) write_plain(prompt.text, {});
    return 1;
  }
  const bool two_lines = !line2.empty();
  const int rows = two_lines ? 8 : 7;
  Window* box = window_from_corners(BOX_TOP, BOX_TOP + rows - 1, BOX_LEFT, BOX_LEFT + BOX_COLS - 1);
  if (!box) return 0;
  window_copy(standard_screen(), spare_screen());

  draw_frame(box, 0x4F, FRAME_SINGLE, 0, rows - 1, 0, BOX_COLS - 1);
  window_set_attr(box, attr);
  put_centred(box, attr, 2, line1);
  if (two_lines) put_centred(box, attr, 3, line2);

  if (prompt.beep) screen_beep();
  const int length = static_cast<int>(std::char_traits<char>::length(prompt.text));
  const int col = prompt.col >= 0 ? prompt.col : BOX_CENTRE - length / 2;
  window_write_at(box, attr, two_lines ? 5 : 4, col, prompt.text);
  window_move(box, two_lines ? 5 : 4, col + length);
  window_refresh(box);

  if (wait) read_key();
  window_delete(box);
  // What was under the box comes back on the standard screen; the terminal shows it at
  // the next refresh, so a choice or stand-by box stays visible until then.
  window_copy(spare_screen(), standard_screen());
  return 1;
}

}  // namespace

int message_box_curses(int attr, std::string_view line1, int type, std::string_view line2) {
  return box_show(attr, line1, line2, prompt_of(type), type == MSGBOX_WAIT);
}

int message_box_question(int attr, std::string_view line1, std::string_view line2,
                         const char* question) {
  return box_show(attr, line1, line2, {true, question, -1}, false);
}
