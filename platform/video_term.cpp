// The terminal page: the 80x25 cells drawn through ncurses, code page 437 shown as
// Unicode, DOS attributes as curses colour pairs, keys as BIOS words.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "platform/video_term.h"

#include <curses.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/curses_start.h"
#include "platform/keys.h"

namespace {

// Code page 437, 0x00..0xFF.
const wchar_t CP437[256] = {
    L' ',      L'\u263A', L'\u263B', L'\u2665', L'\u2666', L'\u2663', L'\u2660', L'\u2022',
    L'\u25D8', L'\u25CB', L'\u25D9', L'\u2642', L'\u2640', L'\u266A', L'\u266B', L'\u263C',
    L'\u25BA', L'\u25C4', L'\u2195', L'\u203C', L'\u00B6', L'\u00A7', L'\u25AC', L'\u21A8',
    L'\u2191', L'\u2193', L'\u2192', L'\u2190', L'\u221F', L'\u2194', L'\u25B2', L'\u25BC',
    L' ',      L'!',      L'"',      L'#',      L'$',      L'%',      L'&',      L'\'',
    L'(',      L')',      L'*',      L'+',      L',',      L'-',      L'.',      L'/',
    L'0',      L'1',      L'2',      L'3',      L'4',      L'5',      L'6',      L'7',
    L'8',      L'9',      L':',      L';',      L'<',      L'=',      L'>',      L'?',
    L'@',      L'A',      L'B',      L'C',      L'D',      L'E',      L'F',      L'G',
    L'H',      L'I',      L'J',      L'K',      L'L',      L'M',      L'N',      L'O',
    L'P',      L'Q',      L'R',      L'S',      L'T',      L'U',      L'V',      L'W',
    L'X',      L'Y',      L'Z',      L'[',      L'\\',     L']',      L'^',      L'_',
    L'`',      L'a',      L'b',      L'c',      L'd',      L'e',      L'f',      L'g',
    L'h',      L'i',      L'j',      L'k',      L'l',      L'm',      L'n',      L'o',
    L'p',      L'q',      L'r',      L's',      L't',      L'u',      L'v',      L'w',
    L'x',      L'y',      L'z',      L'{',      L'|',      L'}',      L'~',      L'\u2302',
    L'\u00C7', L'\u00FC', L'\u00E9', L'\u00E2', L'\u00E4', L'\u00E0', L'\u00E5', L'\u00E7',
    L'\u00EA', L'\u00EB', L'\u00E8', L'\u00EF', L'\u00EE', L'\u00EC', L'\u00C4', L'\u00C5',
    L'\u00C9', L'\u00E6', L'\u00C6', L'\u00F4', L'\u00F6', L'\u00F2', L'\u00FB', L'\u00F9',
    L'\u00FF', L'\u00D6', L'\u00DC', L'\u00A2', L'\u00A3', L'\u00A5', L'\u20A7', L'\u0192',
    L'\u00E1', L'\u00ED', L'\u00F3', L'\u00FA', L'\u00F1', L'\u00D1', L'\u00AA', L'\u00BA',
    L'\u00BF', L'\u2310', L'\u00AC', L'\u00BD', L'\u00BC', L'\u00A1', L'\u00AB', L'\u00BB',
    L'\u2591', L'\u2592', L'\u2593', L'\u2502', L'\u2524', L'\u2561', L'\u2562', L'\u2556',
    L'\u2555', L'\u2563', L'\u2551', L'\u2557', L'\u255D', L'\u255C', L'\u255B', L'\u2510',
    L'\u2514', L'\u2534', L'\u252C', L'\u251C', L'\u2500', L'\u253C', L'\u255E', L'\u255F',
    L'\u255A', L'\u2554', L'\u2569', L'\u2566', L'\u2560', L'\u2550', L'\u256C', L'\u2567',
    L'\u2568', L'\u2564', L'\u2565', L'\u2559', L'\u2558', L'\u2552', L'\u2553', L'\u256B',
    L'\u256A', L'\u2518', L'\u250C', L'\u2588', L'\u2584', L'\u258C', L'\u2590', L'\u2580',
    L'\u03B1', L'\u00DF', L'\u0393', L'\u03C0', L'\u03A3', L'\u03C3', L'\u00B5', L'\u03C4',
    L'\u03A6', L'\u0398', L'\u03A9', L'\u03B4', L'\u221E', L'\u03C6', L'\u03B5', L'\u2229',
    L'\u2261', L'\u00B1', L'\u2265', L'\u2264', L'\u2320', L'\u2321', L'\u00F7', L'\u2248',
    L'\u00B0', L'\u2219', L'\u00B7', L'\u221A', L'\u207F', L'\u00B2', L'\u25A0', L'\u00A0',
};

// DOS colour order (black, blue, green, cyan, red, magenta, brown, grey) to curses'.
const int DOS_TO_CURSES[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// On a terminal that cannot show Unicode: frames in ASCII, everything else '?'.
wchar_t ascii_fallback(uint8_t ch) {
  // Codes below 0x20 would act as control characters on the terminal, so they become blanks.
  if (ch < 0x80) return ch < 0x20 ? L' ' : static_cast<wchar_t>(ch);
  // The straight lines are tested first because 0xBA, 0xC4 and 0xCD also lie in the 0xB4 to 0xDA
  // range that becomes '+' below. So 0xC4 gives '-', while the corner 0xDA gives '+'.
  if (ch == 0xB3 || ch == 0xBA) return L'|';
  if (ch == 0xC4 || ch == 0xCD) return L'-';
  if (ch >= 0xB0 && ch <= 0xB2) return L'#';
  if (ch >= 0xDB && ch <= 0xDF) return L'#';
  if (ch >= 0xB4 && ch <= 0xDA) return L'+';
  return L'?';
}

void end_curses_at_exit() {
  // Does nothing when curses has no screen or has already been ended, so the terminal is not reset
  // a second time.
  if (stdscr != nullptr && !isendwin()) endwin();
}

// Keeps its own copy of the page in ch_ and attr_ and paints curses from it. The screen is started
// by the first call that needs it, and drawing reaches the terminal at the next flush or key read.
class TerminalVideo : public VideoBackend {
 public:
  TerminalVideo() { reset_cells(); }

  // Does not start the screen, so the answer is true until a start has been tried and has failed.
  bool interactive() override { return !failed_; }
  // Colour support is known only after the start, so this call triggers it; a failed start counts
  // as monochrome.
  bool monochrome() override { return !start() || mono_; }

  void put(int row, int col, uint8_t ch, uint8_t attr) override {
    if (row < 0 || row >= VIDEO_ROWS || col < 0 || col >= VIDEO_COLS) return;
    ch_[row][col] = ch;
    attr_[row][col] = attr;
    // The cell is stored first, so it is kept even if the screen cannot start, and the full redraw
    // on starting already includes it.
    if (start()) draw(row, col);
  }

  void clear() override {
    reset_cells();
    if (start()) redraw();
  }

  void flush() override {
    if (!start()) return;
    // Drawing cells moves the curses cursor, so it is put back to the remembered place before the
    // refresh.
    wmove(stdscr, cur_row_, cur_col_);
    wrefresh(stdscr);
  }

  int read_key() override {
    if (!start()) return -1;
    flush();
    for (;;) {
      // wgetch returns ERR for an interruption as well as for end of input. Clearing errno first
      // keeps an old EINTR from being taken for a new one, which would loop without end.
      errno = 0;
      int ch = wgetch(stdscr);
      if (ch == ERR) {
        if (errno == EINTR) continue;
        return -1;
      }
      // A resize can spoil what is on the terminal, so the page is painted again from the stored
      // cells and the wait goes on.
      if (ch == KEY_RESIZE) {
        redraw();
        flush();
        continue;
      }
      int key = keys_from_curses(ch);
      // 0 means that the curses code has no BIOS word; such keys are skipped.
      if (key != 0) return key;
    }
  }

  void set_cursor(int row, int col) override {
    if (row < 0 || row >= VIDEO_ROWS || col < 0 || col >= VIDEO_COLS) return;
    cur_row_ = row;
    cur_col_ = col;
    // Tests started_ instead of calling start(), so placing the cursor does not open the screen;
    // flush applies the position later.
    if (started_) wmove(stdscr, row, col);
  }

  // Shape 1 is the block cursor, any other the underline.
  void cursor_shape(int shape) override {
    if (start()) curs_set(shape == 1 ? 2 : 1);
  }

 private:
  bool start() {
    if (started_) return true;
    // A failure is remembered, so the start is not tried again and the message appears once for
    // this object.
    if (failed_) return false;
    screen_ = curses_screen_start(nullptr, stdout, stdin, &utf8_);
    if (screen_ == nullptr) {
      failed_ = true;
      const char* term = std::getenv("TERM");
      std::fprintf(stderr, "Cannot start the terminal screen (TERM=%s).\n", term ? term : "");
      return false;
    }
    // curses waits this many milliseconds after an Esc byte to see whether a key sequence follows.
    // A longer delay would make the Esc key itself feel slow.
    set_escdelay(25);
    keys_curses_init();
    mono_ = true;
    // Eight backgrounds times eight foregrounds need 64 pairs, and pair 0 is reserved by curses,
    // which makes 65.
    if (has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= 65) {
      mono_ = false;
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg)
          init_pair(static_cast<short>(1 + bg * 8 + fg), static_cast<short>(DOS_TO_CURSES[fg]),
                    static_cast<short>(DOS_TO_CURSES[bg]));
    }
    started_ = true;
    // Registered only after a successful start, so the terminal is given back even if the program
    // leaves through exit.
    std::atexit(end_curses_at_exit);
    redraw();
    return true;
  }

  void reset_cells() {
    for (auto& r : ch_)
      for (auto& c : r) c = ' ';
    for (auto& r : attr_)
      for (auto& a : r) a = 0x07;
  }

  void draw(int row, int col) {
    uint8_t attr = attr_[row][col];
    // setcchar takes a wide string, so the single glyph is followed by a terminating zero.
    wchar_t text[2] = {utf8_ ? video_cp437_glyph(ch_[row][col]) : ascii_fallback(ch_[row][col]), 0};
    // Must match the numbering used with init_pair in start(). Attribute 0x1F has background 1 and
    // low foreground bits 7, giving 1 + 8 + 7 = 16; its bright bit is shown as bold instead.
    short pair = mono_ ? 0 : static_cast<short>(1 + ((attr >> 4) & 7) * 8 + (attr & 7));
    cchar_t cell;
    setcchar(&cell, text, static_cast<attr_t>(video_curses_attrs(attr, mono_)), pair, nullptr);
    mvwadd_wch(stdscr, row, col, &cell);
  }

  void redraw() {
    for (int r = 0; r < VIDEO_ROWS; ++r)
      for (int c = 0; c < VIDEO_COLS; ++c) draw(r, c);
  }

  // Both flags false means that no start has been tried yet; start() sets at most one of them, and
  // neither is cleared again.
  bool started_ = false;
  bool failed_ = false;
  bool mono_ = true;
  bool utf8_ = false;
  SCREEN* screen_ = nullptr;
  int cur_row_ = 0;
  int cur_col_ = 0;
  uint8_t ch_[VIDEO_ROWS][VIDEO_COLS];
  uint8_t attr_[VIDEO_ROWS][VIDEO_COLS];
};

}  // namespace

wchar_t video_cp437_glyph(uint8_t ch) {
  return CP437[ch];
}

int video_curses_colour(int dos_colour) {
  // The mask drops the bright bit, so 12 gives the same curses colour as 4, and the index stays
  // inside the table.
  return DOS_TO_CURSES[dos_colour & 7];
}

// In monochrome a lit background wins over the underline: 0x01 is underlined, 0x71 is only
// reversed, and 0x09 is underlined and bold.
unsigned long video_curses_attrs(uint8_t attr, bool mono) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 7;  // the blink bit is not shown
  unsigned long a = A_NORMAL;
  if (mono) {
    // Monochrome: a lit background is reverse video, foreground 1 underlines.
    if (bg != 0)
      a |= A_REVERSE;
    else if ((fg & 7) == 1)
      a |= A_UNDERLINE;
  }
  // Applies in both modes, since the colour pairs cover only the eight basic foregrounds.
  if (fg & 8) a |= A_BOLD;
  return a;
}

// Creating the object leaves the terminal untouched; a failure to start shows up only at first
// use.
std::unique_ptr<VideoBackend> video_terminal_create() {
  return std::make_unique<TerminalVideo>();
}
