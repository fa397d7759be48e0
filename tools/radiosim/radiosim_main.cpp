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
void on_signal(int) { g_stop = 1; }

const struct {
  speed_t code;
  int baud;
} SPEEDS[] = {{B600, 600},     {B1200, 1200},   {B2400, 2400},   {B4800, 4800},
              {B9600, 9600},   {B19200, 19200}, {B38400, 38400}, {B57600, 57600},
              {B115200, 115200}};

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
  if (!opt.trace_path.empty()) {
    trace = std::fopen(opt.trace_path.c_str(), "w");
    if (!trace) {
      std::perror(opt.trace_path.c_str());
      return 1;
    }
  }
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

  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  // The signals are let in only while waiting, so that none is lost between the check of
  // the stop flag and the wait.
  sigset_t block, wait_mask;
  sigemptyset(&block);
  sigaddset(&block, SIGTERM);
  sigaddset(&block, SIGINT);
  sigaddset(&block, SIGHUP);
  sigprocmask(SIG_BLOCK, &block, &wait_mask);

  Clock& clock = clock_system();
  const bool watch_stdin = stdin_watchable();
  const uint64_t slack_ns = opt.profile.pace ? 1000000 : 0;  // paced bytes go out in batches
  std::vector<uint8_t> pending;
  int pc_rate = 0, pc_stop_bits = 0;
  // With pacing, what the PC writes reaches the radio as it would over a real line: one
  // byte every 10 bit times at the radio's rate (a pseudo-terminal passes it at once).
  struct Arrival {
    uint64_t at;
    uint8_t byte;
  };
  std::deque<Arrival> inbound;
  uint64_t last_arrival = 0;
  while (!g_stop) {
    uint64_t now = clock.monotonic_ns();
    // What has arrived goes to the radio together once the last queued byte is due, each
    // byte with its own arrival time.
    if (!inbound.empty() && inbound.back().at <= now) {
      for (const Arrival& a : inbound) sim.receive(&a.byte, 1, a.at);
      inbound.clear();
    }
    std::vector<uint8_t> out;
    sim.transmit(now, out);
    pending.insert(pending.end(), out.begin(), out.end());
    if (!pending.empty()) {
      ssize_t w = write(master, pending.data(), pending.size());
      if (w > 0) pending.erase(pending.begin(), pending.begin() + w);
    }
    if (sim.hung_up()) break;
    if (pending.size() > (1u << 20)) pending.clear();  // nobody is reading the terminal
    uint64_t next = sim.next_output_ns(now);
    uint64_t slack = slack_ns;
    if (!inbound.empty() && inbound.back().at < next) {
      next = inbound.back().at;
      slack = 0;
    }
    timespec ts{};
    timespec* wait = nullptr;
    if (next != UINT64_MAX) {
      uint64_t d = next > now ? next - now + slack : 0;
      ts.tv_sec = static_cast<time_t>(d / 1000000000);
      ts.tv_nsec = static_cast<long>(d % 1000000000);
      wait = &ts;
    }
    pollfd fds[2] = {{master, static_cast<short>(POLLIN | (pending.empty() ? 0 : POLLOUT)), 0},
                     {watch_stdin ? STDIN_FILENO : -1, POLLIN, 0}};
    int r = ppoll(fds, 2, wait, &wait_mask);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if ((fds[0].revents & (POLLERR | POLLNVAL | POLLHUP)) && !(fds[0].revents & POLLIN)) {
      std::fputs("radiosim: the pseudo-terminal failed\n", stderr);
      break;
    }
    if (fds[0].revents & POLLIN) {
      uint8_t buf[4096];
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) {
        rate_sync(slave, sim, pc_rate, pc_stop_bits);
        const uint64_t t = clock.monotonic_ns();
        if (opt.profile.pace && sim.rate() > 0) {
          const uint64_t byte_ns = 10000000000ull / static_cast<uint64_t>(sim.rate());
          for (ssize_t i = 0; i < n; ++i) {
            last_arrival = (last_arrival > t ? last_arrival : t) + byte_ns;
            inbound.push_back({last_arrival, buf[i]});
          }
        } else {
          sim.receive(buf, static_cast<size_t>(n), t);
        }
      }
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char buf[256];
      if (read(STDIN_FILENO, buf, sizeof buf) <= 0) break;
    }
  }
  if (sim.hung_up()) {
    // Closing the terminal throws away what the PC has not read yet: the last bytes before
    // the hang-up are left to be read first, for half a second at most. (The terminal
    // passes written bytes on a moment later, so an empty queue counts only after 50 ms.)
    for (int i = 0; i < 100; ++i) {
      int waiting = 0;
      if (i >= 10 && (ioctl(slave, TIOCINQ, &waiting) != 0 || waiting == 0)) break;
      clock.sleep_until_ns(clock.monotonic_ns() + 5000000);
    }
    std::fputs("radiosim: hung up\n", stderr);
  }
  close(master);
  close(slave);
  sim.save();
  if (trace) std::fclose(trace);
  return 0;
}
