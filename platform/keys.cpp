// Terminal keys to BIOS keyboard words.
//
// ASCII keys keep their byte: printable characters and control characters (Ctrl-E, Ctrl-X,
// Ctrl-O ...) arrive as themselves. Backspace comes as 127, KEY_BACKSPACE or 8; Enter as
// CR or KEY_ENTER, and also as LF (Ctrl-J, or a terminal that sends LF for Enter), which
// the DOS keyboard never produced for anything else. F11, F12, Alt-letters, mouse and
// resize events and anything unknown have no BIOS word here and give 0.
#include "platform/keys.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

namespace {

struct KeyWord {
  int key;
  int word;
};

const KeyWord FIXED_KEYS[] = {
    {127, BIOS_BACKSPACE},
    {KEY_BACKSPACE, BIOS_BACKSPACE},
    {8, BIOS_BACKSPACE},
    {'\r', BIOS_ENTER},
    {'\n', BIOS_ENTER},
    {KEY_ENTER, BIOS_ENTER},
    {27, BIOS_ESC},
    {'\t', BIOS_TAB},
    {KEY_BTAB, BIOS_SHIFT_TAB},
    {KEY_HOME, BIOS_HOME},
    {KEY_UP, BIOS_UP},
    {KEY_PPAGE, BIOS_PGUP},
    {KEY_LEFT, BIOS_LEFT},
    {KEY_RIGHT, BIOS_RIGHT},
    {KEY_END, BIOS_END},
    {KEY_DOWN, BIOS_DOWN},
    {KEY_NPAGE, BIOS_PGDN},
    {KEY_IC, BIOS_INSERT},
    {KEY_DC, BIOS_DELETE},
    // The corners of the keypad when the terminal reports them apart.
    {KEY_A1, BIOS_HOME},
    {KEY_A3, BIOS_PGUP},
    {KEY_C1, BIOS_END},
    {KEY_C3, BIOS_PGDN},
};

// Ranges of ncurses function keys (xterm numbering: 13..24 with Shift, 25..36 with Ctrl,
// 49..60 with Alt); only the first ten of each have BIOS words.
struct FunctionRange {
  int first_curses;  // KEY_F(n) of F1 in this range
  int first_word;
};
const FunctionRange FUNCTION_RANGES[] = {
    {1, BIOS_F1}, {13, BIOS_SHIFT_F1}, {25, BIOS_CTRL_F1}, {49, BIOS_ALT_F1}};

// Keys that ncurses knows only by their extended names; their codes are found once the
// terminal's description is loaded.
struct ExtendedKey {
  const char* name;
  int word;
  int code;
};
ExtendedKey EXTENDED_KEYS[] = {
    {"kLFT5", BIOS_CTRL_LEFT, 0}, {"kRIT5", BIOS_CTRL_RIGHT, 0},
    {"kEND5", 0x7500, 0},         {"kHOM5", 0x7700, 0},  // Ctrl-End, Ctrl-Home
    {"kNXT5", 0x7600, 0},         {"kPRV5", 0x8400, 0},  // Ctrl-PgDn, Ctrl-PgUp
};

}  // namespace

int keys_from_curses(int ch) {
  for (const KeyWord& k : FIXED_KEYS)
    if (k.key == ch) return k.word;
  if (ch > 0 && ch < 127) return ch;  // printable and control characters
  for (const FunctionRange& r : FUNCTION_RANGES) {
    const int n = ch - KEY_F(r.first_curses);
    if (n >= 0 && n < 10) return r.first_word + n * 0x100;
  }
  for (const ExtendedKey& k : EXTENDED_KEYS)
    if (k.code > 0 && k.code == ch) return k.word;
  return 0;
}

void keys_curses_init() {
  // ncurses loads the terminal's key sequences when the keypad is switched on; every
  // screen of the suite reads keys with it on.
  keypad(stdscr, TRUE);
  for (ExtendedKey& k : EXTENDED_KEYS) {
    k.code = 0;
    char* seq = tigetstr(k.name);
    if (seq == nullptr || seq == reinterpret_cast<char*>(-1)) continue;
    const int code = key_defined(seq);
    if (code > 0) k.code = code;
  }
}
