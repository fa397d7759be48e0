// The in-process serial line: the PC side of a wire whose far end is a LinePeer.
//
// Writes reach the peer at once, stamped with the current clock time. A read first
// collects what the peer has sent up to now; when nothing is there it sleeps the
// installed clock to the peer's next output or to the deadline, whichever comes first,
// and looks again. On a FakeClock that sleep is a jump, so nothing waits for real.
#include "platform/serial_line.h"

#include <algorithm>

#include "platform/clock.h"

namespace {

constexpr uint64_t NS_PER_S = 1000000000ull;

class LinePort : public SerialPort {
 public:
  LinePort(LinePeer& peer, int baud) : peer_(peer), baud_(baud) {}

  bool set_line(int baud, int stop_bits) override {
    if (baud <= 0 || (stop_bits != 1 && stop_bits != 2)) return false;
    baud_ = baud;
    stop_bits_ = stop_bits;
    notify();
    return true;
  }
  int baud() const override { return baud_; }
  void set_dtr(bool on) override {
    dtr_ = on;
    notify();
  }
  void set_rts(bool on) override {
    rts_ = on;
    notify();
  }

  size_t write_some(const uint8_t* data, size_t n) override {
    if (n == 0) return 0;
    peer_.receive(data, n, clock_current().monotonic_ns());
    return n;
  }
  bool tx_empty() override { return true; }
  bool wait_tx_empty(uint64_t) override { return true; }

  size_t rx_waiting() override {
    collect(clock_current().monotonic_ns());
    return rx_.size();
  }

  int read_byte(uint64_t deadline_ns, bool watch_keyboard) override {
    Clock& clock = clock_current();
    for (;;) {
      uint64_t now = clock.monotonic_ns();
      collect(now);
      if (!rx_.empty()) {
        int b = rx_.front();
        rx_.pop_front();
        return b;
      }
      if (peer_.hung_up()) return SERIAL_HANGUP;
      if (watch_keyboard && keyboard_abort_pending()) return SERIAL_KEY;
      if (now >= deadline_ns) return SERIAL_TIMEOUT;
      // A peer that claims output now but gave none is looked at again one byte time
      // later, so a confused peer cannot make this loop spin.
      uint64_t next = std::max(peer_.next_output_ns(now), now + byte_time_ns());
      clock.sleep_until_ns(std::min(deadline_ns, next));
    }
  }

  void flush_rx() override {
    collect(clock_current().monotonic_ns());
    rx_.clear();
  }
  void flush_tx() override {}
  int line_errors() override { return 0; }

 private:
  void collect(uint64_t now) {
    scratch_.clear();
    peer_.transmit(now, scratch_);
    rx_.insert(rx_.end(), scratch_.begin(), scratch_.end());
  }
  void notify() { peer_.line_changed(baud_, stop_bits_, dtr_, rts_); }
  uint64_t byte_time_ns() const {
    uint64_t bits = 9u + static_cast<uint64_t>(stop_bits_);
    return bits * NS_PER_S / static_cast<uint64_t>(baud_ > 0 ? baud_ : 9600);
  }

  LinePeer& peer_;
  int baud_;
  int stop_bits_ = 1;
  bool dtr_ = false;
  bool rts_ = false;
  std::deque<uint8_t> rx_;
  std::vector<uint8_t> scratch_;
};

}  // namespace

std::unique_ptr<SerialPort> serial_line_open(LinePeer& peer, int baud) {
  return std::make_unique<LinePort>(peer, baud);
}
