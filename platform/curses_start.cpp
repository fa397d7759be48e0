/*
 * Settles the locale's character type before newterm, because curses depends on it, then sets the
 * input modes on the new screen.
 */
#include "platform/curses_start.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace {

bool utf8_ctype() {
  const char* cs = nl_langinfo(CODESET);
  return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

}  // namespace

SCREEN* curses_screen_start(const char* term, FILE* out, FILE* in, bool* utf8) {
  std::setlocale(LC_CTYPE, "");
  // C.UTF-8 may not be installed, so the character set is queried again afterwards.
  if (!utf8_ctype()) std::setlocale(LC_CTYPE, "C.UTF-8");
  *utf8 = utf8_ctype();
  SCREEN* screen = newterm(term, out, in);
  if (screen == nullptr) return nullptr;
  set_term(screen);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  return screen;
}
