// Terminal keys to BIOS keyboard words: (scan code << 8) | ASCII, extended keys with
// ASCII 0. Backspace (127 or KEY_BACKSPACE) is 0x0E08, Enter (CR or KEY_ENTER) 0x1C0D,
// Esc 0x011B, Tab 0x0F09, Shift-Tab 0x0F00, F1..F10 0x3B00..0x4400, Shift-F1..F10
// 0x5400..0x5D00, Ctrl-F1..F10 0x5E00..0x6700, Alt-F1..F10 0x6800..0x7100, Home 0x4700,
// Up 0x4800, PgUp 0x4900, Left 0x4B00, Right 0x4D00, End 0x4F00, Down 0x5000,
// PgDn 0x5100, Insert 0x5200, Delete 0x5300, Ctrl-Left 0x7300, Ctrl-Right 0x7400.
#pragma once

// Maps one ncurses key (wgetch with keypad on) to a BIOS word; 0 for keys that have none
// (a resize, an unknown sequence), which the caller ignores.
int keys_from_curses(int ch);
// Prepares the extended key names (Ctrl-Left and the like) once curses has started.
void keys_curses_init();

constexpr int BIOS_ENTER = 0x1C0D;
constexpr int BIOS_ESC = 0x011B;
constexpr int BIOS_BACKSPACE = 0x0E08;
constexpr int BIOS_TAB = 0x0F09;
constexpr int BIOS_SHIFT_TAB = 0x0F00;
constexpr int BIOS_F1 = 0x3B00;  // F1..F10 are BIOS_F1 + (n-1) * 0x100
constexpr int BIOS_SHIFT_F1 = 0x5400;
constexpr int BIOS_CTRL_F1 = 0x5E00;
constexpr int BIOS_ALT_F1 = 0x6800;
constexpr int BIOS_HOME = 0x4700;
constexpr int BIOS_UP = 0x4800;
constexpr int BIOS_PGUP = 0x4900;
constexpr int BIOS_LEFT = 0x4B00;
constexpr int BIOS_RIGHT = 0x4D00;
constexpr int BIOS_END = 0x4F00;
constexpr int BIOS_DOWN = 0x5000;
constexpr int BIOS_PGDN = 0x5100;
constexpr int BIOS_INSERT = 0x5200;
constexpr int BIOS_DELETE = 0x5300;
constexpr int BIOS_CTRL_LEFT = 0x7300;
constexpr int BIOS_CTRL_RIGHT = 0x7400;
