// The ncurses terminal beneath the screen layer: code page 437 cells shown as Unicode,
// DOS attributes as colour pairs (or the monochrome renditions), keys as BIOS words.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/beep.h"
#include "platform/curses_start.h"
#include "platform/keys.h"
#include "shared/forms/cp437.h"
#include "shared/forms/screen_backend.h"

namespace {

// DOS colours (black, blue, green, cyan, red, magenta, brown, grey) as curses colours:
// blue and red, cyan and brown swap places.
const short CURSES_OF_DOS[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

constexpr int ESC = 27;

enum class Colours { NONE, EIGHT, SIXTEEN };

class CursesScreen;
CursesScreen* g_active = nullptr;
void end_at_exit();

class CursesScreen : public ScreenBackend {
 public:
  ~CursesScreen() override { end(); }

  bool start(FILE* out, FILE* in, const char* term, std::string* error) {
    screen_ = curses_screen_start(term, out, in, &utf8_);
    if (screen_ == nullptr) {
      const char* name = term ? term : std::getenv("TERM");
      if (error)
        *error = std::string("Cannot start the terminal screen (TERM=") + (name ? name : "") + ").";
      return false;
    }
    scrollok(stdscr, FALSE);
    set_escdelay(25);
    curs_set(1);
    keys_curses_init();
    if (has_colors() && start_color() == OK) {
      if (COLORS >= 16 && COLOR_PAIRS >= 129)
        colours_ = Colours::SIXTEEN;
      else if (COLORS >= 8 && COLOR_PAIRS >= 65)
        colours_ = Colours::EIGHT;
    }
    init_pairs();
    if (g_active == nullptr) {
      static bool registered = false;
      if (!registered) std::atexit(end_at_exit);
      registered = true;
    }
    g_active = this;
    return true;
  }

  void end() {
    if (screen_ == nullptr) return;
    set_term(screen_);
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    if (g_active == this) g_active = nullptr;
  }

  int rows() const override { return screen_ ? getmaxy(stdscr) : 0; }
  int cols() const override { return screen_ ? getmaxx(stdscr) : 0; }
  bool has_colour() const override { return colours_ != Colours::NONE; }
  void set_monochrome(bool mono) override { mono_ = mono || colours_ == Colours::NONE; }

  void put(int row, int col, uint8_t ch, uint8_t attr) override {
    if (!use()) return;
    attr_t a = A_NORMAL;
    short pair = 0;
    bool visible = true;
    render(attr, a, pair, visible);
    wchar_t text[2] = {L' ', 0};
    if (visible) text[0] = utf8_ ? cp437_glyph(ch) : cp437_ascii_glyph(ch);
    cchar_t cell;
    setcchar(&cell, text, a, pair, nullptr);
    mvwadd_wch(stdscr, row, col, &cell);
  }

  void refresh(int cursor_row, int cursor_col) override {
    if (!use()) return;
    wmove(stdscr, cursor_row, cursor_col);
    wrefresh(stdscr);
  }

  void cursor_shape(int shape) override {
    if (use()) curs_set(shape == 1 ? 2 : 1);
  }

  int read_key() override {
    if (!use()) return -1;
    for (;;) {
      errno = 0;
      const int ch = wgetch(stdscr);
      if (ch == ERR) {
        if (errno == EINTR) continue;
        return -1;
      }
      if (ch == KEY_RESIZE) {
        clearok(curscr, TRUE);
        wrefresh(stdscr);
        continue;
      }
      if (ch == ESC && !lone_escape()) continue;  // Alt and a key: ignored
      const int word = keys_from_curses(ch);
      if (word != 0) return word;
    }
  }

  void beep() override { platform_beep(); }

  void suspend() override {
    if (use()) endwin();
  }

  void resume() override {
    if (!use()) return;
    clearok(curscr, TRUE);
    wrefresh(stdscr);  // the first refresh after endwin takes the terminal back
  }

  void set_timeout(int milliseconds) {
    timeout_ms_ = milliseconds;
    if (use()) wtimeout(stdscr, milliseconds);
  }

 private:
  bool use() {
    if (screen_ == nullptr) return false;
    set_term(screen_);
    return true;
  }

  // An Esc that ncurses could not join to a key sequence is a lone Esc when nothing
  // follows it at once; a character right behind it is the terminal's form of Alt plus
  // that key, which the DOS screens never had. Both are then dropped.
  bool lone_escape() {
    wtimeout(stdscr, 0);
    const int next = wgetch(stdscr);
    wtimeout(stdscr, timeout_ms_);
    return next == ERR;
  }

  void init_pairs() {
    if (colours_ == Colours::NONE) return;
    const int fg_count = colours_ == Colours::SIXTEEN ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < fg_count; ++fg) {
        short fg_colour = CURSES_OF_DOS[fg & 7];
        if (fg >= 8) fg_colour = static_cast<short>(fg_colour + 8);
        init_pair(static_cast<short>(1 + bg * fg_count + fg), fg_colour, CURSES_OF_DOS[bg]);
      }
  }

  // The curses rendition of a DOS attribute. In colour: a pair of foreground and
  // background (the blink bit is not shown; bright foregrounds are the bright colours, or
  // bold on an 8-colour terminal). In monochrome, as a monochrome adapter shows it: a lit
  // background is reverse video, foreground 1 underlined, the intensity bit bold, and a
  // black foreground on black is not shown.
  void render(uint8_t attr, attr_t& a, short& pair, bool& visible) const {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 7;
    if (!mono_) {
      const int fg_count = colours_ == Colours::SIXTEEN ? 16 : 8;
      pair = static_cast<short>(1 + bg * fg_count + (fg % fg_count));
      if (colours_ == Colours::EIGHT && (fg & 8)) a |= A_BOLD;
      return;
    }
    if (bg != 0) {
      a |= A_REVERSE;
      return;
    }
    if ((fg & 7) == 0) {
      visible = false;
      return;
    }
    if ((fg & 7) == 1) a |= A_UNDERLINE;
    if (fg & 8) a |= A_BOLD;
  }

  SCREEN* screen_ = nullptr;
  Colours colours_ = Colours::NONE;
  bool mono_ = true;
  bool utf8_ = false;
  int timeout_ms_ = -1;
};

// A program that ends without screen_end still gets its terminal back.
void end_at_exit() {
  if (g_active) g_active->end();
}

}  // namespace

std::unique_ptr<ScreenBackend> screen_backend_curses(FILE* out, FILE* in, const char* term,
                                                     std::string* error) {
  auto screen = std::make_unique<CursesScreen>();
  if (!screen->start(out, in, term, error)) return nullptr;
  return screen;
}

void screen_backend_curses_timeout(ScreenBackend* backend, int milliseconds) {
  if (auto* s = dynamic_cast<CursesScreen*>(backend)) s->set_timeout(milliseconds);
}
