// Plain console output and a single raw key read.
#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

void console_write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void console_clear() {
  if (isatty(STDOUT_FILENO)) console_write("\033[H\033[2J");
}

bool console_interactive() {
  return isatty(STDIN_FILENO) != 0;
}

int console_wait_key() {
  if (!console_interactive()) return -1;
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return -1;
  termios raw = saved;
  // Without ICANON a key arrives without Enter; without ECHO it is not shown.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  // Unsigned, so byte 0xFF returns as 255 and stays distinct from the -1 of a failed read.
  unsigned char c = 0;
  ssize_t n = read(STDIN_FILENO, &c, 1);
  // Restored before the result is examined, so a failed read also leaves the terminal as found.
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return n == 1 ? c : -1;
}
