// Terminal keys to BIOS keyboard words.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "platform/keys.h"

#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Checks keys_from_curses along its two routes. Keys with fixed ncurses codes are compared row by
// row from a table and need no screen. The Ctrl arrows get their codes at run time, so their test
// starts a screen on a pseudo-terminal and runs keys_curses_init before mapping them.
struct KeyCase {
  const char* name;
  int key;   // what wgetch gives with keypad on
  int word;  // the BIOS keyboard word
};

// The function-key rows probe the edges of the ten-key ranges: KEY_F(34) is 9 past KEY_F(25), so
// Ctrl-F10 gives 0x5E00 + 0x900 = 0x6700, while KEY_F(23) is 10 past KEY_F(13) and gives 0.
const KeyCase KEY_CASES[] = {
    {"Backspace as 127", 127, BIOS_BACKSPACE},
    {"Backspace as KEY_BACKSPACE", KEY_BACKSPACE, BIOS_BACKSPACE},
    {"Backspace as 8", 8, BIOS_BACKSPACE},
    {"Enter as CR", '\r', BIOS_ENTER},
    {"Enter as LF", '\n', BIOS_ENTER},
    {"Enter as KEY_ENTER", KEY_ENTER, BIOS_ENTER},
    {"Esc", 27, BIOS_ESC},
    {"Tab", '\t', BIOS_TAB},
    {"Shift-Tab", KEY_BTAB, BIOS_SHIFT_TAB},
    {"F1", KEY_F(1), BIOS_F1},
    {"F10", KEY_F(10), BIOS_F1 + 9 * 0x100},
    {"Shift-F1", KEY_F(13), BIOS_SHIFT_F1},
    {"Shift-F9", KEY_F(21), BIOS_SHIFT_F1 + 8 * 0x100},
    {"Ctrl-F10", KEY_F(34), BIOS_CTRL_F1 + 9 * 0x100},
    {"Alt-F1", KEY_F(49), BIOS_ALT_F1},
    {"F11", KEY_F(11), 0},
    {"F12", KEY_F(12), 0},
    {"Shift-F11", KEY_F(23), 0},
    {"Home", KEY_HOME, BIOS_HOME},
    {"End", KEY_END, BIOS_END},
    {"Up", KEY_UP, BIOS_UP},
    {"Down", KEY_DOWN, BIOS_DOWN},
    {"Left", KEY_LEFT, BIOS_LEFT},
    {"Right", KEY_RIGHT, BIOS_RIGHT},
    {"PgUp", KEY_PPAGE, BIOS_PGUP},
    {"PgDn", KEY_NPAGE, BIOS_PGDN},
    {"Insert", KEY_IC, BIOS_INSERT},
    {"Delete", KEY_DC, BIOS_DELETE},
    {"keypad corner", KEY_A1, BIOS_HOME},
    {"printable", 'q', 'q'},
    {"Ctrl-X keeps its byte", 24, 24},
    {"Ctrl-O keeps its byte", 15, 15},
    {"resize", KEY_RESIZE, 0},
    {"mouse", KEY_MOUSE, 0},
    {"a UTF-8 byte", 0xC3, 0},
    {"NUL", 0, 0},
};

TEST(KeysFromCurses, MapsTerminalKeysToBiosWords) {
  for (const KeyCase& c : KEY_CASES) EXPECT_EQ(keys_from_curses(c.key), c.word) << c.name;
}

// Ctrl-Left and Ctrl-Right have no fixed ncurses codes: they come from the terminal's
// extended key names once a screen is started.
TEST(KeysFromCurses, CtrlArrowsFromTheTerminalDescription) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  // The slave side can be opened only after grantpt and unlockpt.
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  FILE* slave = std::fopen(ptsname(master), "r+");
  ASSERT_NE(slave, nullptr);
  SCREEN* screen = newterm("xterm-256color", slave, slave);
  ASSERT_NE(screen, nullptr);
  set_term(screen);
  // Needs the current screen: it switches the keypad on for stdscr and looks up that terminal's
  // key names.
  keys_curses_init();
  const int left = key_defined("\x1b[1;5D");
  const int right = key_defined("\x1b[1;5C");
  // Codes above KEY_MAX are assigned at run time; this also rules out key_defined's 0 and -1 for a
  // sequence without a key.
  ASSERT_GT(left, KEY_MAX);
  EXPECT_EQ(keys_from_curses(left), BIOS_CTRL_LEFT);
  EXPECT_EQ(keys_from_curses(right), BIOS_CTRL_RIGHT);
  endwin();
  // The screen goes before the stream it writes to.
  delscreen(screen);
  std::fclose(slave);
  close(master);
}

}  // namespace
