// The speaker: the terminal bell.
#include "platform/beep.h"

#include <curses.h>
#include <unistd.h>

namespace {
int g_beeps = 0;
}

void platform_beep() {
  ++g_beeps;
  if (stdscr != nullptr && !isendwin()) {
    beep();  // curses owns the terminal: let it ring the bell in its own output
    return;
  }
  int fd = isatty(STDERR_FILENO) ? STDERR_FILENO : isatty(STDOUT_FILENO) ? STDOUT_FILENO : -1;
  if (fd >= 0) {
    ssize_t r = write(fd, "\a", 1);
    (void)r;
  }
}

int platform_beep_count() {
  return g_beeps;
}
