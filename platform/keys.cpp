// Terminal keys to BIOS keyboard words.
#include "platform/keys.h"

#include <curses.h>

int keys_from_curses(int ch) {
  if (ch == 127 || ch == KEY_BACKSPACE || ch == 8) return BIOS_BACKSPACE;
  if (ch == '\r' || ch == KEY_ENTER) return BIOS_ENTER;
  if (ch == 27) return BIOS_ESC;
  if (ch == '\t') return BIOS_TAB;
  if (ch >= KEY_F(1) && ch <= KEY_F(10)) return BIOS_F1 + (ch - KEY_F(1)) * 0x100;
  if (ch >= 32 && ch < 127) return ch;
  return 0;
}

void keys_curses_init() {}
