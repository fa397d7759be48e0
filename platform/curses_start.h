// Starting a curses screen the one way both terminal back-ends do; for files that talk to
// curses only (its key names clash with the form engine's).
#pragma once
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include <cstdio>

// Takes the character type from the environment (C.UTF-8 where that is not UTF-8), sets
// *utf8 to whether the text is UTF-8, opens a curses screen for term (nullptr: $TERM) on
// out and in and makes it current with raw keys, no echo, no newline mapping and the
// keypad on. nullptr when the terminal cannot be started.
SCREEN* curses_screen_start(const char* term, FILE* out, FILE* in, bool* utf8);
