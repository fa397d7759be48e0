// A pseudo-terminal for tests of the ncurses screen: the slave side opened as a stdio
// stream for newterm, the master side written with the bytes a terminal would send and
// drained in the background so the screen's output never blocks.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string_view>
#include <thread>

class TestPty {
 public:
  TestPty(int rows, int cols) {
    // The size comes from the pseudo-terminal, not from the test's environment.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* name = ptsname(master_);
    if (name == nullptr) return;
    resize(rows, cols);
    slave_ = std::fopen(name, "r+");
    if (slave_ == nullptr) return;
    drain_ = std::thread([this] {
      char buf[4096];
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
          if (read(master_, buf, sizeof buf) <= 0) break;
        } else if (p.revents & (POLLHUP | POLLERR)) {
          usleep(10000);
        }
      }
    });
  }
  ~TestPty() {
    stop_ = true;
    if (drain_.joinable()) drain_.join();
    if (slave_) std::fclose(slave_);
    if (master_ >= 0) close(master_);
  }
  TestPty(const TestPty&) = delete;
  TestPty& operator=(const TestPty&) = delete;

  bool ok() const { return slave_ != nullptr; }
  FILE* slave() const { return slave_; }
  // The bytes a terminal sends for a key, in one write.
  void send(std::string_view bytes) const {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    (void)n;
  }
  void resize(int rows, int cols) const {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
  }

 private:
  int master_ = -1;
  FILE* slave_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread drain_;
};
