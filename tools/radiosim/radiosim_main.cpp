// radiosim: the simulated radio on a pseudo-terminal. Prints the terminal's path on the
// first line of standard output and plays the radio's side of the link on it until it is
// killed, standard input closes (when it is a pipe, socket or terminal) or the radio
// hangs up (--hangup-after).
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tools/radiosim/radiosim.h"
#include "tools/radiosim/sim_options.h"

namespace {

volatile sig_atomic_t g_stop = 0;
void on_signal(int) {
  g_stop = 1;
}

const struct {
  speed_t code;
  int baud;
} SPEEDS[] = {{B600, 600},     {B1200, 1200},   {B2400, 2400},   {B4800, 4800},    {B9600, 9600},
              {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}};

int speed_baud(speed_t s) {
  for (const auto& e : SPEEDS) {
    if (e.code == s) return e.baud;
  }
  return 0;
}

bool stdin_watchable() {
  struct stat st {};
  if (fstat(STDIN_FILENO, &st) != 0) return false;
  return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || isatty(STDIN_FILENO);
}

// The PC's line settings as the terminal shows them: best effort, since a pseudo-terminal
// has no real rate; the radio uses it to decide what it can hear.
void rate_sync(int slave, RadioSim& sim, int& known, int& known_stop_bits) {
  termios t{};
  if (tcgetattr(slave, &t) != 0) return;
  int baud = speed_baud(cfgetospeed(&t));
  const int stop_bits = (t.c_cflag & CSTOPB) ? 2 : 1;
  if (baud == 0 || (baud == known && stop_bits == known_stop_bits)) return;
  known = baud;
  known_stop_bits = stop_bits;
  sim.line_changed(baud, stop_bits, false, false);
}

int pty_open(std::string& path, int& slave) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return -1;
  char name[128];
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
    close(master);
    return -1;
  }
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  // The radio keeps the terminal open itself, so that the master side never reports a
  // hang-up between two PC sessions; raw, so that nothing the PC sends is echoed.
  slave = open(name, O_RDWR | O_NOCTTY);
  if (slave < 0) {
    close(master);
    return -1;
  }
  termios t{};
  tcgetattr(slave, &t);
  cfmakeraw(&t);
  cfsetispeed(&t, B9600);
  cfsetospeed(&t, B9600);
  tcsetattr(slave, TCSANOW, &t);
  path = name;
  return master;
}

// The signals that stop the simulator; they are let in only while waiting (wait_mask),
// so that none is lost between the check of the stop flag and the wait.
void signals_install(sigset_t& wait_mask) {
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGTERM);
  sigaddset(&block, SIGINT);
  sigaddset(&block, SIGHUP);
  sigprocmask(SIG_BLOCK, &block, &wait_mask);
}

// The radio's side of the pseudo-terminal: what the PC writes goes to the simulator, what
// the simulator sends goes to the terminal, until a stop signal, the end of standard
// input, a failed terminal or the radio's hang-up.
class Pump {
 public:
  Pump(RadioSim& sim, const SimOptions& opt, int master, int slave)
      : sim_(sim), pace_(opt.profile.pace), master_(master), slave_(slave) {}

  void run() {
    sigset_t wait_mask;
    signals_install(wait_mask);
    const bool watch_stdin = stdin_watchable();
    while (!g_stop) {
      const uint64_t now = clock_.monotonic_ns();
      deliver_arrived(now);
      send(now);
      if (sim_.hung_up()) break;
      timespec ts{};
      pollfd fds[2] = {{master_, static_cast<short>(POLLIN | (pending_.empty() ? 0 : POLLOUT)), 0},
                       {watch_stdin ? STDIN_FILENO : -1, POLLIN, 0}};
      const int r = ppoll(fds, 2, wait_time(now, ts), &wait_mask);
      if (r < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if ((fds[0].revents & (POLLERR | POLLNVAL | POLLHUP)) && !(fds[0].revents & POLLIN)) {
        std::fputs("radiosim: the pseudo-terminal failed\n", stderr);
        break;
      }
      if (fds[0].revents & POLLIN) receive();
      if (fds[1].revents & (POLLIN | POLLHUP)) {
        char buf[256];
        if (read(STDIN_FILENO, buf, sizeof buf) <= 0) break;
      }
    }
    if (sim_.hung_up()) drain_after_hangup();
  }

 private:
  // With pacing, what the PC writes reaches the radio as it would over a real line: one
  // byte every 10 bit times at the radio's rate (a pseudo-terminal passes it at once).
  struct Arrival {
    uint64_t at;
    uint8_t byte;
  };

  // What has arrived goes to the radio together once the last queued byte is due, each
  // byte with its own arrival time.
  void deliver_arrived(uint64_t now) {
    if (inbound_.empty() || inbound_.back().at > now) return;
    for (const Arrival& a : inbound_) sim_.receive(&a.byte, 1, a.at);
    inbound_.clear();
  }

  void send(uint64_t now) {
    std::vector<uint8_t> out;
    sim_.transmit(now, out);
    pending_.insert(pending_.end(), out.begin(), out.end());
    if (!pending_.empty()) {
      const ssize_t w = write(master_, pending_.data(), pending_.size());
      if (w > 0) pending_.erase(pending_.begin(), pending_.begin() + w);
    }
    if (pending_.size() > (1u << 20)) pending_.clear();  // nobody is reading the terminal
  }

  // How long to wait for the next output or arrival; null: until something happens.
  timespec* wait_time(uint64_t now, timespec& ts) const {
    uint64_t next = sim_.next_output_ns(now);
    uint64_t slack = pace_ ? 1000000 : 0;  // paced bytes go out in batches
    if (!inbound_.empty() && inbound_.back().at < next) {
      next = inbound_.back().at;
      slack = 0;
    }
    if (next == UINT64_MAX) return nullptr;
    const uint64_t d = next > now ? next - now + slack : 0;
    ts.tv_sec = static_cast<time_t>(d / 1000000000);
    ts.tv_nsec = static_cast<long>(d % 1000000000);
    return &ts;
  }

  void receive() {
    uint8_t buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return;
    rate_sync(slave_, sim_, pc_rate_, pc_stop_bits_);
    const uint64_t t = clock_.monotonic_ns();
    if (pace_ && sim_.rate() > 0) {
      const uint64_t byte_ns = 10000000000ull / static_cast<uint64_t>(sim_.rate());
      for (ssize_t i = 0; i < n; ++i) {
        last_arrival_ = (last_arrival_ > t ? last_arrival_ : t) + byte_ns;
        inbound_.push_back({last_arrival_, buf[i]});
      }
    } else {
      sim_.receive(buf, static_cast<size_t>(n), t);
    }
  }

  // Closing the terminal throws away what the PC has not read yet: the last bytes before
  // the hang-up are left to be read first, for half a second at most. (The terminal
  // passes written bytes on a moment later, so an empty queue counts only after 50 ms.)
  void drain_after_hangup() {
    for (int i = 0; i < 100; ++i) {
      int waiting = 0;
      if (i >= 10 && (ioctl(slave_, TIOCINQ, &waiting) != 0 || waiting == 0)) break;
      clock_.sleep_until_ns(clock_.monotonic_ns() + 5000000);
    }
    std::fputs("radiosim: hung up\n", stderr);
  }

  RadioSim& sim_;
  Clock& clock_ = clock_system();
  const bool pace_;
  const int master_, slave_;
  std::vector<uint8_t> pending_;
  std::deque<Arrival> inbound_;
  uint64_t last_arrival_ = 0;
  int pc_rate_ = 0, pc_stop_bits_ = 0;
};

// The trace file of --trace, or null without one; false when it cannot be opened.
bool trace_open(const std::string& path, std::FILE*& trace) {
  trace = nullptr;
  if (path.empty()) return true;
  trace = std::fopen(path.c_str(), "w");
  if (!trace) std::perror(path.c_str());
  return trace != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  SimOptions opt;
  std::string error;
  if (!sim_options_parse(args, opt, error)) {
    std::fprintf(stderr, "radiosim: %s\n%s", error.c_str(), sim_options_usage());
    return 2;
  }
  if (opt.help) {
    std::fputs(sim_options_usage(), stdout);
    return 0;
  }
  std::FILE* trace = nullptr;
  if (!trace_open(opt.trace_path, trace)) return 1;
  RadioSim sim(opt.profile, opt.faults, opt.state_dir);
  if (!sim.state_ok()) {
    std::fprintf(stderr, "radiosim: state directory %s: %s\n", opt.state_dir.c_str(),
                 sim.state_error().c_str());
    return 1;
  }
  if (trace) {
    sim.set_trace([trace](const std::string& line) {
      std::fprintf(trace, "%s\n", line.c_str());
      std::fflush(trace);
    });
  }
  std::string path;
  int slave = -1;
  int master = pty_open(path, slave);
  if (master < 0) {
    std::perror("radiosim: pseudo-terminal");
    return 1;
  }
  std::printf("%s\n", path.c_str());
  std::fflush(stdout);

  Pump(sim, opt, master, slave).run();
  close(master);
  close(slave);
  sim.save();
  if (trace) std::fclose(trace);
  return 0;
}
