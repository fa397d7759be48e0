// The console of programs that run without the form engine (QVRIO's usage screen and
// its progress figures): plain text on standard output and one key from the terminal.
#pragma once
#include <string_view>

// Writes text to standard output as it is (no translation) and flushes.
void console_write(std::string_view text);
// Clears the terminal when standard output is one; otherwise does nothing.
void console_clear();
// Waits for one key when standard input is a terminal and returns its byte; returns -1
// at once when standard input is not a terminal (nobody can answer).
int console_wait_key();
// True when standard input is a terminal.
bool console_interactive();
