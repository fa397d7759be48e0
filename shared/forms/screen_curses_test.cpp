// The ncurses screen on a pseudo-terminal: DOS attributes as colour pairs, the
// monochrome renditions, the frame glyphs, and the size check.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <gtest/gtest.h>

#include <string>

#include "shared/forms/forms_pty_testutil.h"
#include "shared/forms/screen.h"
#include "shared/forms/screen_backend.h"

namespace {

// The colours start at -1 and the tests expect colours 0 to 15, so a cell whose pair_content call
// fails cannot match by chance.
struct Cell {
  wchar_t glyph = 0;
  attr_t attrs = 0;
  short fg = -1, bg = -1;
};

// What curses holds for a screen cell.
Cell cell_at(int row, int col) {
  // Reads stdscr of the terminal that curses has selected, so a screen must be active; the call
  // also moves the cursor of stdscr.
  cchar_t cc;
  mvwin_wch(stdscr, row, col, &cc);
  // getcchar stores every character of the cell and a closing null, hence the extra element.
  wchar_t text[CCHARW_MAX + 1] = {};
  Cell c;
  short pair = 0;
  getcchar(&cc, text, &c.attrs, &pair, nullptr);
  c.glyph = text[0];
  // The attribute bits may carry the pair number too. Without them attrs holds renditions only,
  // and colours are compared through fg and bg.
  c.attrs &= ~A_COLOR;
  // Comparing colours and not pair numbers keeps the tests free of the numbering in init_pairs:
  // 0x1E is pair 1 + 1 * 16 + 14 = 31 with 16 colours, but 1 + 1 * 8 + 6 = 15 with eight.
  pair_content(pair, &c.fg, &c.bg);
  return c;
}

class CursesScreen : public ::testing::Test {
 protected:
  // A failed ASSERT leaves this function but not the test that called it. started then stays 0,
  // which is why the tests check it before they look at any cell.
  void start(const char* term, int mode, int rows = 25, int cols = 80) {
    pty = std::make_unique<TestPty>(rows, cols);
    ASSERT_TRUE(pty->ok());
    std::string error;
    auto backend = screen_backend_curses(pty->slave(), pty->slave(), term, &error);
    ASSERT_NE(backend, nullptr) << error;
    started = screen_start_on(std::move(backend), mode);
  }
  void TearDown() override {
    // The screen ends first because endwin still writes to the slave stream, which belongs to the
    // pseudo-terminal.
    screen_end();
    pty.reset();
  }
  // One character of each attribute on row 0 from column 0.
  static void write_attrs(std::initializer_list<int> attrs) {
    // The attribute at index i lands in column i. The window can go right after the refresh, since
    // its cells were copied to the standard screen and shown.
    Window* w = window_from_corners(0, 0, 0, 79);
    int col = 0;
    for (int a : attrs) window_write_at(w, a, 0, col++, "X");
    window_refresh(w);
    window_delete(w);
  }
  std::unique_ptr<TestPty> pty;
  int started = 0;
};

TEST_F(CursesScreen, DosColoursBecomeColourPairs) {
  start("xterm-256color", SCREEN_MODE_COLOUR);
  ASSERT_TRUE(started) << screen_last_error();
  ASSERT_FALSE(screen_is_monochrome());
  struct Case {
    int attr;
    short fg, bg;
  };
  // The index of a case is its column. For 0x1E render splits off foreground 14 and background 1;
  // 14 & 7 = 6 gives COLOR_YELLOW, and 14 >= 8 adds 8. For 0xF2 the background is (0xF2 >> 4) & 7
  // = 7, which is white.
  const Case cases[] = {
      {0x07, COLOR_WHITE, COLOR_BLACK},
      {0x1E, COLOR_YELLOW + 8, COLOR_BLUE},  // DOS yellow on blue
      {0x4F, COLOR_WHITE + 8, COLOR_RED},    // the message box frame
      {0x30, COLOR_BLACK, COLOR_CYAN},       // key cells
      {0x06, COLOR_YELLOW, COLOR_BLACK},     // DOS brown
      {0x03, COLOR_CYAN, COLOR_BLACK},
      {0x01, COLOR_BLUE, COLOR_BLACK},
      {0x04, COLOR_RED, COLOR_BLACK},
      {0x09, COLOR_BLUE + 8, COLOR_BLACK},
      {0x0C, COLOR_RED + 8, COLOR_BLACK},
      {0x0B, COLOR_CYAN + 8, COLOR_BLACK},
      {0x60, COLOR_BLACK, COLOR_YELLOW},  // an editing field: brown background
      {0xF2, COLOR_GREEN, COLOR_WHITE},   // the blink bit is not shown
  };
  Window* w = window_from_corners(0, 0, 0, 79);
  for (size_t i = 0; i < std::size(cases); ++i)
    window_write_at(w, cases[i].attr, 0, static_cast<int>(i), "X");
  window_refresh(w);
  window_delete(w);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Cell c = cell_at(0, static_cast<int>(i));
    EXPECT_EQ(c.glyph, L'X');
    EXPECT_EQ(c.fg, cases[i].fg) << std::hex << cases[i].attr;
    EXPECT_EQ(c.bg, cases[i].bg) << std::hex << cases[i].attr;
    // Bold would mean that the eight-colour path was taken, where bright foregrounds are drawn as
    // A_BOLD.
    EXPECT_EQ(c.attrs & (A_REVERSE | A_BOLD | A_UNDERLINE), 0u) << std::hex << cases[i].attr;
  }
}

TEST_F(CursesScreen, MonochromeRule) {
  start("xterm-256color", SCREEN_MODE_MONO);
  ASSERT_TRUE(started) << screen_last_error();
  ASSERT_TRUE(screen_is_monochrome());
  // Columns 0 to 6 in this order. 0x07 comes last as the plain cell that the others are compared
  // with.
  write_attrs({0x30, 0x04, 0x0F, 0x01, 0x00, 0x4F, 0x07});
  const Cell key_cell = cell_at(0, 0);
  EXPECT_TRUE(key_cell.attrs & A_REVERSE) << "0x30 is shown as 0x70";
  // In monochrome render leaves the pair at 0, so a reversed cell and a plain one must report the
  // same foreground.
  EXPECT_EQ(key_cell.fg, cell_at(0, 6).fg) << "no colour pair in monochrome";
  EXPECT_EQ(cell_at(0, 1).attrs & A_REVERSE, 0u) << "a prompt in 4 stays 4";
  EXPECT_EQ(cell_at(0, 1).glyph, L'X');
  EXPECT_TRUE(cell_at(0, 2).attrs & A_BOLD);
  EXPECT_TRUE(cell_at(0, 3).attrs & A_UNDERLINE);
  EXPECT_EQ(cell_at(0, 4).glyph, L' ') << "black on black is not shown";
  EXPECT_TRUE(cell_at(0, 5).attrs & A_REVERSE);
  EXPECT_EQ(cell_at(0, 6).attrs & (A_REVERSE | A_BOLD | A_UNDERLINE), 0u);
}

// Colour mode is asked for, but the terminal type has no colours, so has_colour is false and the
// layer must fall back to the monochrome rule by itself.
TEST_F(CursesScreen, ATerminalWithoutColoursIsMonochrome) {
  start("vt100", SCREEN_MODE_COLOUR);
  ASSERT_TRUE(started) << screen_last_error();
  EXPECT_TRUE(screen_is_monochrome());
  write_attrs({0x30});
  EXPECT_TRUE(cell_at(0, 0).attrs & A_REVERSE);
}

// The window starts at row 2, so its rows 0 to 4 are screen rows 2 to 6. The Unicode glyphs appear
// only when curses_screen_start reported UTF-8; otherwise put takes cp437_ascii_glyph.
TEST_F(CursesScreen, FramesShowTheirUnicodeGlyphs) {
  start("xterm-256color", SCREEN_MODE_COLOUR);
  ASSERT_TRUE(started) << screen_last_error();
  Window* w = window_from_corners(2, 6, 0, 20);
  draw_frame(w, 2, FRAME_SINGLE, 0, 4, 0, 9);
  draw_frame(w, 11, FRAME_DOUBLE, 0, 4, 10, 20);
  window_refresh(w);
  window_delete(w);
  struct Case {
    int row, col;
    wchar_t glyph;
  };
  const Case cases[] = {
      {2, 0, L'\u250C'},  {2, 1, L'\u2500'},  {2, 9, L'\u2510'},  {3, 0, L'\u2502'},
      {6, 0, L'\u2514'},  {6, 9, L'\u2518'},  {2, 10, L'\u2554'}, {2, 11, L'\u2550'},
      {2, 20, L'\u2557'}, {4, 20, L'\u2551'}, {6, 10, L'\u255A'}, {6, 20, L'\u255D'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cell_at(c.row, c.col).glyph, c.glyph) << c.row << "," << c.col;
}

// The back-end itself starts, so the assertions in start pass; it is screen_start_on that refuses
// the 24 rows and leaves no screen active.
TEST_F(CursesScreen, RefusesATerminalSmallerThan80By25) {
  start("xterm-256color", SCREEN_MODE_COLOUR, 24, 80);
  EXPECT_FALSE(started);
  EXPECT_FALSE(screen_active());
  EXPECT_NE(screen_last_error().find(
                "The screen is 80 by 24; this program needs at least 80 columns by 25 rows."),
            std::string::npos)
      << screen_last_error();
}

}  // namespace
