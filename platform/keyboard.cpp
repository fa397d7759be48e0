// The keyboard during transfers: ESC and Ctrl-C abort a link operation.
//
// Ctrl-C arrives either as SIGINT (a terminal in its normal mode) or as the byte 3 (a
// terminal in raw mode). While the abort handler is installed SIGINT only records the
// abort; the link picks it up through keyboard_poll and ends the transfer with its own
// status. The handler is installed without SA_RESTART so that a poll() in progress
// returns at once with EINTR.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <deque>

#include "platform/serial.h"

namespace {

constexpr int KEY_ESC_WORD = 0x011B;
constexpr int KEY_CTRL_C_WORD = 0x2E03;
constexpr uint8_t BYTE_ESC = 0x1B;
constexpr uint8_t BYTE_CTRL_C = 0x03;

volatile sig_atomic_t g_sigint = 0;
bool g_installed = false;
struct sigaction g_saved {};

std::deque<int> g_pushed;     // keys pushed by tests
std::deque<uint8_t> g_typed;  // bytes typed ahead, read with an earlier key
bool g_stdin_gone = false;    // standard input reached its end or failed

void on_sigint(int) {
  g_sigint = 1;
}

int word_for_byte(uint8_t b) {
  if (b == BYTE_CTRL_C) return KEY_CTRL_C_WORD;
  if (b == BYTE_ESC) return KEY_ESC_WORD;
  return b;
}

// Reads what the terminal holds now (never waits) and returns the first key of it.
// An ESC alone (or followed only by the line end of a terminal in line mode) is the ESC
// key; an ESC followed by more bytes starts a function-key sequence, which is dropped.
int read_terminal() {
  int fd = keyboard_watch_fd();
  if (fd < 0) return 0;
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return 0;
  if ((p.revents & POLLIN) == 0) {
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) g_stdin_gone = true;
    return 0;
  }
  uint8_t buf[32];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n == 0) {
    g_stdin_gone = true;
    return 0;
  }
  if (n < 0) {
    if (errno != EAGAIN && errno != EINTR) g_stdin_gone = true;
    return 0;
  }
  size_t len = static_cast<size_t>(n);
  if (buf[0] == BYTE_ESC) {
    bool alone = true;
    for (size_t i = 1; i < len; ++i)
      if (buf[i] != '\n' && buf[i] != '\r') alone = false;
    return alone ? KEY_ESC_WORD : 0;
  }
  for (size_t i = 1; i < len && buf[i] != BYTE_ESC; ++i) g_typed.push_back(buf[i]);
  return word_for_byte(buf[0]);
}

}  // namespace

void keyboard_abort_install() {
  if (g_installed) return;
  struct sigaction sa {};
  sa.sa_handler = on_sigint;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a wait in poll() ends with EINTR
  if (sigaction(SIGINT, &sa, &g_saved) == 0) g_installed = true;
}

void keyboard_abort_remove() {
  if (!g_installed) return;
  sigaction(SIGINT, &g_saved, nullptr);
  g_installed = false;
  g_sigint = 0;
}

int keyboard_poll() {
  if (!g_pushed.empty()) {
    int k = g_pushed.front();
    g_pushed.pop_front();
    return k;
  }
  if (g_sigint) {
    g_sigint = 0;
    return KEY_CTRL_C_WORD;
  }
  if (!g_typed.empty()) {
    uint8_t b = g_typed.front();
    g_typed.pop_front();
    return word_for_byte(b);
  }
  return read_terminal();
}

void keyboard_push_key(int bios_key) {
  g_pushed.push_back(bios_key);
}

bool keyboard_abort_pending() {
  return !g_pushed.empty() || g_sigint != 0 || !g_typed.empty();
}

int keyboard_watch_fd() {
  if (g_stdin_gone) return -1;
  return isatty(STDIN_FILENO) ? STDIN_FILENO : -1;
}
