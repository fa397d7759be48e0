// The screen layer's windows and the standard screen, kept as cell grids and shown on the
// terminal through a ScreenBackend; the direct-video page draws into the same screen
// while the layer is active.
#include "shared/forms/screen.h"

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/video.h"
#include "shared/forms/screen_backend.h"

// Keeps each window as a grid of characters and attributes and brings the result to the terminal
// through a backend. Writes change only a window's own grid; window_refresh copies it onto the
// standard screen, and screen_update sends the backend the cells that differ from those last sent.
// Direct-video writes go straight into the standard screen and appear at the next update. All of
// this shares one static state, and output needs screen_start or screen_start_on to have installed
// a backend first.
struct Window {
  Window(int t, int l, int r, int c, uint8_t fill_attr)
      : top(t),
        left(l),
        rows(r),
        cols(c),
        ch(static_cast<size_t>(r * c), ' '),
        at(static_cast<size_t>(r * c), fill_attr) {}
  int top, left, rows, cols;
  // Parallel arrays stored row by row: a cell has its character in ch and its attribute in at,
  // under the same index.
  std::vector<uint8_t> ch, at;
  // The cursor may lie outside the grid, since window_move stores what it is given; writing and
  // refreshing deal with that.
  int cur_row = 0, cur_col = 0;
  uint8_t attr = 0;

  bool inside(int r, int c) const { return r >= 0 && r < rows && c >= 0 && c < cols; }
  // Callers check inside first, as nothing is checked here. In a window 61 columns wide, row 2,
  // column 5 is cell 2 * 61 + 5 = 127.
  size_t index(int r, int c) const { return static_cast<size_t>(r * cols + c); }
};

namespace {

constexpr uint8_t SCREEN_FILL_ATTR = 0x07;  // a cleared DOS screen: grey on black
constexpr uint16_t NOT_SHOWN = 0xFFFF;      // forces a cell to be drawn on the next update

struct ScreenState {
  std::unique_ptr<ScreenBackend> backend;
  bool mono = false;
  bool input_ended = false;
  std::string error;
  // The standard and spare screens are members, not heap objects, which is why window_delete must
  // pass them over.
  Window standard{0, 0, SCREEN_ROWS, SCREEN_COLS, SCREEN_FILL_ATTR};
  Window spare{0, 0, SCREEN_ROWS, SCREEN_COLS, SCREEN_FILL_ATTR};
  std::vector<uint16_t> shown = std::vector<uint16_t>(SCREEN_ROWS * SCREEN_COLS, NOT_SHOWN);
  Window* title = nullptr;
  Window* key_bar = nullptr;
  int cursor_row = 0, cursor_col = 0;
};

ScreenState& state() {
  static ScreenState s;
  return s;
}

void blank(Window& w, uint8_t attr) {
  std::fill(w.ch.begin(), w.ch.end(), static_cast<uint8_t>(' '));
  std::fill(w.at.begin(), w.at.end(), attr);
}

// The direct-video page of the programs' shared routines (their message box), drawn
// straight onto the standard screen like writes into the PC's video memory.
class ScreenVideo : public VideoBackend {
 public:
  bool interactive() override { return screen_active() != 0; }
  bool monochrome() override { return screen_is_monochrome() != 0; }
  void put(int row, int col, uint8_t ch, uint8_t attr) override {
    Window& s = state().standard;
    if (!s.inside(row, col)) return;
    s.ch[s.index(row, col)] = ch;
    s.at[s.index(row, col)] = attr;
  }
  void clear() override { blank(state().standard, SCREEN_FILL_ATTR); }
  void flush() override { screen_update(); }
  int read_key() override { return screen_read_key(); }
  // Only records the position; the terminal cursor moves at the next update. A position off the
  // screen leaves the old one in force.
  void set_cursor(int row, int col) override {
    if (row < 0 || row >= SCREEN_ROWS || col < 0 || col >= SCREEN_COLS) return;
    state().cursor_row = row;
    state().cursor_col = col;
  }
  void cursor_shape(int shape) override { screen_cursor_shape(shape); }
};

ScreenVideo g_video;

// Clearing the pointers afterwards makes a second call harmless, because window_delete accepts
// null.
void delete_fixed_windows() {
  ScreenState& s = state();
  window_delete(s.title);
  window_delete(s.key_bar);
  s.title = s.key_bar = nullptr;
}

}  // namespace

// ---- start and end ---------------------------------------------------------------------

int screen_start(int mode) {
  if (screen_active()) return 1;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "This program needs a terminal: standard input and output must be one.\n");
    return 0;
  }
  std::string error;
  std::unique_ptr<ScreenBackend> backend = screen_backend_curses(stdout, stdin, nullptr, &error);
  if (!backend) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 0;
  }
  if (!screen_start_on(std::move(backend), mode)) {
    std::fprintf(stderr, "%s\n", state().error.c_str());
    return 0;
  }
  return 1;
}

// Takes ownership of the backend, also on failure. The size is checked before screen_end, so a
// backend that is too small leaves a running screen and its windows as they were.
int screen_start_on(std::unique_ptr<ScreenBackend> backend, int mode) {
  ScreenState& s = state();
  if (!backend) return 0;
  if (backend->rows() < SCREEN_ROWS || backend->cols() < SCREEN_COLS) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "The screen is %d by %d; this program needs at least %d columns by %d rows.",
                  backend->cols(), backend->rows(), SCREEN_COLS, SCREEN_ROWS);
    s.error = text;
    return 0;  // the back-end ends the terminal as it goes
  }
  screen_end();
  s.backend = std::move(backend);
  s.mono = mode == SCREEN_MODE_MONO || !s.backend->has_colour();
  s.backend->set_monochrome(s.mono);
  s.input_ended = false;
  s.error.clear();
  blank(s.standard, SCREEN_FILL_ATTR);
  blank(s.spare, SCREEN_FILL_ATTR);
  // The new terminal has none of our cells yet, so the record is reset and the update below sends
  // the whole screen.
  std::fill(s.shown.begin(), s.shown.end(), NOT_SHOWN);
  s.cursor_row = s.cursor_col = 0;
  video_install(&g_video);
  screen_update();
  return 1;
}

void screen_end() {
  ScreenState& s = state();
  delete_fixed_windows();
  if (!s.backend) return;
  video_install(nullptr);
  s.backend.reset();
}

// Rows 0 to 4 become the title and rows 22 to 24 the key bar. Calling it again deletes the old
// pair, so pointers obtained earlier from title_window or key_bar_window are no longer valid.
int screen_windows_create(int mode) {
  if (!screen_active() && !screen_start(mode)) return 0;
  ScreenState& s = state();
  delete_fixed_windows();
  s.title = window_from_corners(0, 4, 0, SCREEN_COLS - 1);
  s.key_bar = window_from_corners(22, 24, 0, SCREEN_COLS - 1);
  if (!s.title || !s.key_bar) {
    delete_fixed_windows();
    return 0;
  }
  return 1;
}

int screen_active() {
  return state().backend ? 1 : 0;
}
int screen_is_monochrome() {
  return state().mono ? 1 : 0;
}
const std::string& screen_last_error() {
  return state().error;
}

Window* standard_screen() {
  return &state().standard;
}
Window* spare_screen() {
  return &state().spare;
}
Window* title_window() {
  return state().title;
}
Window* key_bar_window() {
  return state().key_bar;
}

// ---- keys, beep, cursor -----------------------------------------------------------------

int screen_read_key() {
  ScreenState& s = state();
  const int key = s.backend ? s.backend->read_key() : -1;
  // Describes the latest read only: a later successful read clears it. With no backend the key is
  // -1, which counts as ended input.
  s.input_ended = key < 0;
  return key;
}

int screen_input_ended() {
  return state().input_ended ? 1 : 0;
}

void screen_beep() {
  if (state().backend) state().backend->beep();
}

void screen_cursor_shape(int shape) {
  if (state().backend) state().backend->cursor_shape(shape == 1 ? 1 : 0);
}

void screen_update() {
  ScreenState& s = state();
  if (!s.backend) return;
  const Window& w = s.standard;
  for (int r = 0; r < w.rows; ++r)
    for (int c = 0; c < w.cols; ++c) {
      const size_t i = w.index(r, c);
      // The character goes in the low byte and the attribute in the high one: 'A' (0x41) in 0x07
      // gives 0x0741.
      const uint16_t cell = static_cast<uint16_t>(w.ch[i] | (w.at[i] << 8));
      if (s.shown[i] == cell) continue;
      s.shown[i] = cell;
      s.backend->put(r, c, w.ch[i], w.at[i]);
    }
  // Runs even when no cell changed, since the cursor alone may have moved.
  s.backend->refresh(s.cursor_row, s.cursor_col);
}

void screen_suspend() {
  if (state().backend) state().backend->suspend();
}

void screen_resume() {
  ScreenState& s = state();
  if (!s.backend) return;
  s.backend->resume();
  // Other output may have replaced our cells during the suspension, so the record of what is shown
  // no longer holds and everything is sent again.
  std::fill(s.shown.begin(), s.shown.end(), NOT_SHOWN);
  screen_update();
}

// ---- windows ---------------------------------------------------------------------------

Window* window_from_corners(int top, int bottom, int left, int right) {
  // Corners are inclusive, so rows 22 to 24 make three. A window that would cross the screen's
  // edge is refused, not clipped; the caller owns the one returned and gives it to window_delete.
  if (top < 0 || left < 0 || bottom >= SCREEN_ROWS || right >= SCREEN_COLS) return nullptr;
  if (bottom < top || right < left) return nullptr;
  return new Window(top, left, bottom - top + 1, right - left + 1, 0);
}

void window_delete(Window* w) {
  if (w == nullptr || w == &state().standard || w == &state().spare) return;
  delete w;
}

int window_rows(const Window* w) {
  return w ? w->rows : 0;
}
int window_cols(const Window* w) {
  return w ? w->cols : 0;
}
int window_top(const Window* w) {
  return w ? w->top : 0;
}
int window_left(const Window* w) {
  return w ? w->left : 0;
}

int screen_no_scroll(Window*) {
  return 1;
}

void window_set_attr(Window* w, int attr) {
  if (!w) return;
  uint8_t a = static_cast<uint8_t>(attr);
  // In monochrome any background colour becomes reverse video: 0x4F & 0x70 is 0x40, so 0x70 is
  // used. An attribute such as 0x0E has no background bits and stays.
  if (state().mono && (a & 0x70) != 0) a = 0x70;
  w->attr = a;
}

void window_move(Window* w, int row, int col) {
  if (!w) return;
  w->cur_row = row;
  w->cur_col = col;
}

void window_erase(Window* w) {
  if (!w) return;
  // Erased cells get attribute 0, not the grey of a cleared screen; the window's current attribute
  // is kept.
  blank(*w, 0);
  w->cur_row = w->cur_col = 0;
}

void window_put_char(Window* w, uint8_t ch) {
  if (!w) return;
  // A character outside the grid is dropped, but the cursor still advances: text begun at column
  // -2 loses two characters and continues at column 0.
  if (w->inside(w->cur_row, w->cur_col)) {
    const size_t i = w->index(w->cur_row, w->cur_col);
    w->ch[i] = ch;
    w->at[i] = w->attr;
  }
  if (w->cur_col < w->cols) ++w->cur_col;  // the cursor stops at the right edge: no wrap
}

void window_put_text(Window* w, std::string_view text) {
  for (char c : text) window_put_char(w, static_cast<uint8_t>(c));
}

int window_write_at(Window* w, int attr, int row, int col, std::string_view text) {
  // Only the starting cell is tested. A start outside writes nothing, while text that runs past
  // the right edge is cut there.
  if (!w || !w->inside(row, col)) return 0;
  window_set_attr(w, attr);
  window_move(w, row, col);
  window_put_text(w, text);
  // The attribute does not outlast the call; a later window_put_char writes with 0 unless it is
  // set again.
  window_set_attr(w, 0);
  return 1;
}

int window_printf_at(Window* w, int attr, int row, int col, const char* format, ...) {
  char text[162];
  va_list args;
  va_start(args, format);
  // Longer output is cut to 161 characters plus the terminator. The result is then the full
  // length, so only a negative value means failure.
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) return 0;
  return window_write_at(w, attr, row, col, text);
}

void window_copy(const Window* from, Window* to) {
  if (!from || !to || from == to) return;
  for (int r = 0; r < from->rows; ++r)
    for (int c = 0; c < from->cols; ++c) {
      // Both windows are matched by screen position, and only the overlap is copied: cell (2, 5)
      // of a box at (10, 10) lands on (12, 15) of the standard screen.
      const int tr = from->top + r - to->top, tc = from->left + c - to->left;
      if (!to->inside(tr, tc)) continue;
      to->ch[to->index(tr, tc)] = from->ch[from->index(r, c)];
      to->at[to->index(tr, tc)] = from->at[from->index(r, c)];
    }
}

void window_copy_to_screen(const Window* w) {
  window_copy(w, &state().standard);
}

void window_refresh(Window* w) {
  if (!w) return;
  window_copy_to_screen(w);
  ScreenState& s = state();
  // After a full row the cursor stands one past the last column, so it is drawn back inside:
  // column 61 of a 61-column box at left 10 shows at 10 + 60 = 70.
  const int r = w->top + std::clamp(w->cur_row, 0, w->rows - 1);
  const int c = w->left + std::clamp(w->cur_col, 0, w->cols - 1);
  s.cursor_row = std::clamp(r, 0, SCREEN_ROWS - 1);
  s.cursor_col = std::clamp(c, 0, SCREEN_COLS - 1);
  screen_update();
}

uint8_t window_char_at(const Window* w, int row, int col) {
  return w && w->inside(row, col) ? w->ch[w->index(row, col)] : 0;
}

uint8_t window_attr_at(const Window* w, int row, int col) {
  return w && w->inside(row, col) ? w->at[w->index(row, col)] : 0;
}
