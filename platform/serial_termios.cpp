// The serial kit on a POSIX terminal device: raw 8N1 (or 8N2), no flow control, the
// modem lines driven explicitly, and every wait a poll() with a deadline.
//
// The kit keeps its own transmit buffer of the size asked for at open; bytes handed over
// are drained to the device whenever the kit writes, waits or reads. Received bytes are
// read from the device in blocks and kept in the kit's receive buffer.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/serial.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/serial.h"

namespace {

struct RateEntry {
  int baud;
  speed_t code;
};
const RateEntry RATES[] = {
    {600, B600},     {1200, B1200},   {2400, B2400},   {4800, B4800},     {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

bool rate_code(int baud, speed_t& code) {
  for (const RateEntry& r : RATES)
    if (r.baud == baud) {
      code = r.code;
      return true;
    }
  return false;
}

// Milliseconds from now to deadline, rounded up, for poll().
int poll_timeout_ms(uint64_t deadline_ns) {
  uint64_t now = clock_current().monotonic_ns();
  if (deadline_ns <= now) return 0;
  uint64_t ms = (deadline_ns - now + 999999u) / 1000000u;
  return ms > 60000000u ? 60000000 : static_cast<int>(ms);
}

class TermiosPort : public SerialPort {
 public:
  TermiosPort(int fd, size_t rx_cap, size_t tx_cap)
      : fd_(fd), rx_cap_(rx_cap ? rx_cap : 1), tx_cap_(tx_cap ? tx_cap : 1) {
#ifdef TIOCGICOUNT
    serial_icounter_struct c{};
    icount_ok_ = ioctl(fd_, TIOCGICOUNT, &c) == 0;
    if (icount_ok_) last_errors_ = error_total(c);
#endif
  }
  ~TermiosPort() override {
    close(fd_);
  }

  bool set_line(int baud, int stop_bits) override {
    speed_t code{};
    if (!rate_code(baud, code) || (stop_bits != 1 && stop_bits != 2)) return false;
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return false;
    cfmakeraw(&t);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP);
    t.c_iflag |= IGNBRK;
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    if (stop_bits == 2) t.c_cflag |= CSTOPB;
    t.c_cc[VMIN] = 1;  // with O_NONBLOCK: EAGAIN when empty, 0 only at a hang-up
    t.c_cc[VTIME] = 0;
    if (cfsetispeed(&t, code) != 0 || cfsetospeed(&t, code) != 0) return false;
    if (tcsetattr(fd_, TCSANOW, &t) != 0) return false;
    baud_ = baud;
    return true;
  }
  int baud() const override {
    return baud_;
  }

  void set_dtr(bool on) override {
    modem_line(TIOCM_DTR, on);
  }
  void set_rts(bool on) override {
    modem_line(TIOCM_RTS, on);
  }

  size_t write_some(const uint8_t* data, size_t n) override {
    size_t room = tx_cap_ - std::min(tx_cap_, tx_.size());
    size_t take = std::min(room, n);
    tx_.insert(tx_.end(), data, data + take);
    drain();
    return take;
  }

  bool tx_empty() override {
    drain();
    return tx_.empty() && device_queue() == 0;
  }

  bool wait_tx_empty(uint64_t deadline_ns) override {
    for (;;) {
      drain();
      if (tx_.empty() || hung_up_) break;
      pollfd p{fd_, POLLOUT, 0};
      int timeout = poll_timeout_ms(deadline_ns);
      int r = poll(&p, 1, timeout);
      if (r == 0) return false;
      if (r < 0 && errno != EINTR) return false;
      if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) hung_up_ = true;
    }
    // The device still shifts out what it holds: sleep for about the time that takes.
    for (;;) {
      int queued = device_queue();
      if (queued <= 0 || hung_up_) return true;
      uint64_t now = clock_current().monotonic_ns();
      if (now >= deadline_ns) return false;
      uint64_t need =
          static_cast<uint64_t>(queued) * 10u * 1000000000u / static_cast<uint64_t>(baud_);
      clock_current().sleep_until_ns(std::min(deadline_ns, now + need + 1000000u));
    }
  }

  size_t rx_waiting() override {
    fill();
    int n = 0;
    if (ioctl(fd_, FIONREAD, &n) != 0 || n < 0) n = 0;
    return rx_.size() + static_cast<size_t>(n);
  }

  int read_byte(uint64_t deadline_ns, bool watch_keyboard) override {
    for (;;) {
      drain();
      if (!rx_.empty()) return take();
      if (fill()) return take();
      if (hung_up_) return SERIAL_HANGUP;
      if (watch_keyboard && keyboard_abort_pending()) return SERIAL_KEY;

      pollfd fds[2];
      nfds_t count = 1;
      fds[0] = {fd_, static_cast<short>(POLLIN | (tx_.empty() ? 0 : POLLOUT)), 0};
      int key_fd = watch_keyboard ? keyboard_watch_fd() : -1;
      if (key_fd >= 0) fds[count++] = {key_fd, POLLIN, 0};
      int r = poll(fds, count, poll_timeout_ms(deadline_ns));
      if (r < 0) {
        if (errno == EINTR) continue;  // a recorded Ctrl-C is seen at the top
        return SERIAL_HANGUP;
      }
      if (r == 0) return SERIAL_TIMEOUT;  // poll waited out the whole remaining time
      if (fds[0].revents & POLLIN) continue;
      if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        hung_up_ = true;
        continue;
      }
      if (count > 1 && fds[1].revents != 0) return SERIAL_KEY;
    }
  }

  void flush_rx() override {
    tcflush(fd_, TCIFLUSH);
    rx_.clear();
  }
  void flush_tx() override {
    tx_.clear();
    tcflush(fd_, TCOFLUSH);
  }

  int line_errors() override {
#ifdef TIOCGICOUNT
    if (!icount_ok_) return 0;
    serial_icounter_struct c{};
    if (ioctl(fd_, TIOCGICOUNT, &c) != 0) return 0;
    long total = error_total(c);
    long delta = total - last_errors_;
    last_errors_ = total;
    return delta > 0 ? static_cast<int>(delta) : 0;
#else
    return 0;
#endif
  }

 private:
#ifdef TIOCGICOUNT
  static long error_total(const serial_icounter_struct& c) {
    return static_cast<long>(c.frame) + c.overrun + c.parity + c.brk + c.buf_overrun;
  }
#endif

  void modem_line(int bit, bool on) {
    if (no_modem_lines_) return;
    if (ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) != 0) {
      // A pseudo-terminal has no modem lines: recorded once, and otherwise harmless.
      if (errno == ENOTTY || errno == EINVAL) no_modem_lines_ = true;
    }
  }

  int device_queue() {
    int n = 0;
    if (ioctl(fd_, TIOCOUTQ, &n) != 0) return 0;
    return n;
  }

  // Writes as much of the kit's transmit buffer as the device takes now.
  void drain() {
    while (!tx_.empty() && !hung_up_) {
      uint8_t block[512];
      size_t n = std::min(tx_.size(), sizeof block);
      std::copy_n(tx_.begin(), n, block);
      ssize_t w = write(fd_, block, n);
      if (w > 0) {
        tx_.erase(tx_.begin(), tx_.begin() + w);
        continue;
      }
      if (w < 0 && errno == EINTR) continue;
      if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      hung_up_ = true;  // EIO and the like: the line is gone
    }
  }

  // Reads what the device holds now into the receive buffer; true when it got bytes.
  bool fill() {
    if (hung_up_) return false;
    bool got = false;
    while (rx_.size() < rx_cap_) {
      uint8_t block[512];
      size_t want = std::min(sizeof block, rx_cap_ - rx_.size());
      ssize_t n = read(fd_, block, want);
      if (n > 0) {
        rx_.insert(rx_.end(), block, block + n);
        got = true;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      hung_up_ = true;  // read 0 (the far end closed) or EIO
      break;
    }
    return got;
  }

  int take() {
    int b = rx_.front();
    rx_.pop_front();
    return b;
  }

  int fd_;
  size_t rx_cap_;
  size_t tx_cap_;
  int baud_ = 9600;
  bool hung_up_ = false;
  bool no_modem_lines_ = false;  // the device refused a modem-line call (ENOTTY)
  bool icount_ok_ = false;
  long last_errors_ = 0;
  std::deque<uint8_t> rx_;
  std::deque<uint8_t> tx_;
};

void set_error(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

std::unique_ptr<SerialPort> serial_open_device(const std::string& host_path, size_t rx_buffer,
                                               size_t tx_buffer, int baud, std::string* error) {
  speed_t code{};
  if (!rate_code(baud, code)) {
    set_error(error, "Serial rate " + std::to_string(baud) + " is not supported");
    return nullptr;
  }
  int fd = open(host_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    set_error(error, "Cannot open serial device " + host_path + ": " + std::strerror(errno));
    return nullptr;
  }
  if (!isatty(fd)) {
    close(fd);
    set_error(error, "Serial device " + host_path + " is not a terminal device");
    return nullptr;
  }
  auto port = std::make_unique<TermiosPort>(fd, rx_buffer, tx_buffer);
  if (!port->set_line(baud, 1)) {
    set_error(error, "Cannot configure serial device " + host_path + ": " + std::strerror(errno));
    return nullptr;
  }
  port->flush_rx();
  port->flush_tx();
  port->set_dtr(false);
  port->set_rts(false);
  return port;
}

std::unique_ptr<SerialPort> serial_open(int com_number, size_t rx_buffer, size_t tx_buffer,
                                        int baud, std::string* error) {
  if (com_number < 1 || com_number > 8) {
    set_error(error, "COM" + std::to_string(com_number) +
                         " is not a serial port: the port number must be 1 to 8");
    return nullptr;
  }
  const std::string& path = machine_map().com[com_number];
  if (path.empty()) {
    set_error(error, "COM" + std::to_string(com_number) + " has no device in MACHINE.CFG");
    return nullptr;
  }
  std::string why;
  auto port = serial_open_device(path, rx_buffer, tx_buffer, baud, &why);
  if (!port) set_error(error, "COM" + std::to_string(com_number) + ": " + why);
  return port;
}
