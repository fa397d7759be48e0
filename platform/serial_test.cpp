// The serial kit over a pseudo-terminal, the in-process line on both clocks, and the
// keyboard abort.
#include "platform/serial.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <thread>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/serial_line.h"

namespace {

// Deadlines and clock readings here are absolute nanoseconds, so t0 + 300 * MS means 300 ms after
// t0.
constexpr uint64_t MS = 1000000ull;

// Processor time of the whole process, all threads together. A wait that spins shows up here even
// when its wall time is right.
uint64_t cpu_ns() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

// Reads whichever clock is installed at the moment, so deadlines built from it agree with the
// clock the port waits on.
uint64_t now_ns() {
  return clock_current().monotonic_ns();
}

// A pseudo-terminal pair: the kit opens the slave; the test plays the far end on the
// master.
class Pty : public ::testing::Test {
 protected:
  void SetUp() override {
    // O_NOCTTY keeps the pair from becoming the controlling terminal of the test process, which a
    // later hang-up could then signal.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // ptsname returns static storage that the next call may overwrite, so the name is copied into
    // a string.
    slave = ptsname(master);
  }
  void TearDown() override {
    // A test that closes the master itself sets it to -1, which keeps the descriptor from being
    // closed twice.
    if (master >= 0) close(master);
  }
  std::unique_ptr<SerialPort> open_slave(int baud = 38400) {
    std::string error;
    auto port = serial_open_device(slave, 4096, 512, baud, &error);
    // This has to be an EXPECT: a fatal ASSERT needs a function that returns void. Callers
    // therefore test the port themselves before using it.
    EXPECT_TRUE(port) << error;
    return port;
  }
  termios settings() {
    termios t{};
    EXPECT_EQ(tcgetattr(master, &t), 0);  // a pty master reports its slave's settings
    return t;
  }

  int master = -1;
  std::string slave;
};

TEST_F(Pty, OpensRawWithoutFlowControl) {
  auto port = open_slave(38400);
  ASSERT_TRUE(port);
  termios t = settings();
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B38400));
  EXPECT_EQ(port->baud(), 38400);

  // The second argument counts stop bits: 2 must set CSTOPB, and the 3 tried below is refused.
  EXPECT_TRUE(port->set_line(9600, 2));
  t = settings();
  EXPECT_EQ(t.c_cflag & CSTOPB, static_cast<tcflag_t>(CSTOPB));
  EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B9600));
  for (int rate : {1200, 2400, 4800, 19200, 57600, 115200}) EXPECT_TRUE(port->set_line(rate, 1));
  EXPECT_FALSE(port->set_line(12345, 1));
  EXPECT_FALSE(port->set_line(9600, 3));
  // 115200 is the last rate the loop set, so this shows that the two refused calls left the port's
  // rate unchanged.
  EXPECT_EQ(port->baud(), 115200);
}

TEST_F(Pty, Echoes10kBWithModemLineCallsTolerated) {
  auto port = open_slave(38400);
  ASSERT_TRUE(port);
  // A pseudo-terminal has no modem lines: the calls are refused and ignored.
  port->set_dtr(true);
  port->set_rts(true);
  port->set_dtr(false);
  port->set_rts(false);
  port->set_dtr(true);

  std::atomic<bool> stop{false};
  std::thread echo([&] {
    char buf[1024];
    while (!stop) {
      // The 20 ms limit lets the thread look at stop regularly. A plain blocking read could wait
      // for good once the data ends, and join would never return.
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      // One write may take only part of the block, so the rest is offered again from done onwards.
      for (ssize_t done = 0; done < n;) {
        ssize_t w = write(master, buf + done, static_cast<size_t>(n - done));
        if (w <= 0) break;
        done += w;
      }
    }
  });

  std::vector<uint8_t> sent(10 * 1024);
  // Since 131 is odd, the 256 values within a block all differ, and i >> 8 shifts each block by
  // one: index 0 gives 0, index 256 gives 1. A lost or repeated block therefore cannot pass
  // unnoticed.
  for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<uint8_t>(i * 131 + (i >> 8));
  std::vector<uint8_t> got;
  size_t written = 0;
  uint64_t give_up = now_ns() + 10000 * MS;
  while (got.size() < sent.size() && now_ns() < give_up) {
    // write_some may take fewer bytes than offered, so sending and receiving alternate and written
    // moves on only by what was taken.
    if (written < sent.size()) written += port->write_some(&sent[written], sent.size() - written);
    int b = port->read_byte(now_ns() + 20 * MS);
    if (b >= 0)
      got.push_back(static_cast<uint8_t>(b));
    else
      ASSERT_EQ(b, SERIAL_TIMEOUT);
  }
  stop = true;
  echo.join();
  EXPECT_EQ(got, sent);
  EXPECT_TRUE(port->wait_tx_empty(now_ns() + 1000 * MS));
  EXPECT_TRUE(port->tx_empty());
  EXPECT_EQ(port->line_errors(), 0);
}

TEST_F(Pty, TransmitBufferTakesWhatFits) {
  auto port = serial_open_device(slave, 64, 16, 9600);
  ASSERT_TRUE(port);
  std::vector<uint8_t> data(100, 'q');
  size_t taken = port->write_some(data.data(), data.size());
  EXPECT_EQ(taken, 16u);  // what the kit's transmit buffer holds
  // The bytes must have left the port before the read below, which is expected to return all 16 at
  // once.
  EXPECT_TRUE(port->wait_tx_empty(now_ns() + 1000 * MS));
  char buf[256];
  EXPECT_EQ(read(master, buf, sizeof buf), static_cast<ssize_t>(taken));
}

TEST_F(Pty, WaitingForAByteUsesNoCpu) {
  auto port = open_slave();
  ASSERT_TRUE(port);
  uint64_t cpu0 = cpu_ns();
  uint64_t t0 = now_ns();
  EXPECT_EQ(port->read_byte(t0 + 300 * MS, true), SERIAL_TIMEOUT);
  uint64_t elapsed = now_ns() - t0;
  uint64_t cpu = cpu_ns() - cpu0;
  // One millisecond of slack is allowed below the 300 ms asked for; the upper bound is loose to
  // allow for a busy machine.
  EXPECT_GE(elapsed, 299 * MS);
  EXPECT_LT(elapsed, 1000 * MS);
  // A loop that polled without sleeping would use close to the full 300 ms of processor time.
  EXPECT_LT(cpu, 10 * MS) << "CPU ns used during the wait: " << cpu;
  EXPECT_EQ(port->rx_waiting(), 0u);
}

TEST_F(Pty, ReceivesWhatArrivesAndReportsAHangUp) {
  auto port = open_slave();
  ASSERT_TRUE(port);
  ASSERT_EQ(write(master, "ab", 2), 2);
  EXPECT_EQ(port->read_byte(now_ns() + 500 * MS), 'a');
  EXPECT_EQ(port->rx_waiting(), 1u);
  port->flush_rx();
  EXPECT_EQ(port->rx_waiting(), 0u);
  // A new byte after the flush shows that flush_rx drops only what had already come in.
  ASSERT_EQ(write(master, "z", 1), 1);
  EXPECT_EQ(port->read_byte(now_ns() + 500 * MS), 'z');

  // Closing the master hangs up the slave side. The read must then end long before its 2000 ms
  // deadline.
  close(master);
  master = -1;
  uint64_t t0 = now_ns();
  EXPECT_EQ(port->read_byte(t0 + 2000 * MS), SERIAL_HANGUP);
  EXPECT_LT(now_ns() - t0, 500 * MS);
  // A second read gives the same answer: the hang-up is a lasting state, not an event reported
  // once.
  EXPECT_EQ(port->read_byte(now_ns() + 2000 * MS), SERIAL_HANGUP);
}

TEST_F(Pty, CtrlCEndsAWaitThatWatchesTheKeyboard) {
  auto port = open_slave();
  ASSERT_TRUE(port);
  // The handler has to be in place before the thread sends SIGINT, whose default action would end
  // the test process.
  keyboard_abort_install();
  // The signal is aimed at this thread, so that the blocked wait is what gets interrupted rather
  // than some other thread.
  pthread_t waiter = pthread_self();
  std::thread sender([waiter] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pthread_kill(waiter, SIGINT);
  });
  uint64_t t0 = now_ns();
  EXPECT_EQ(port->read_byte(t0 + 3000 * MS, true), SERIAL_KEY);
  EXPECT_LT(now_ns() - t0, 1000 * MS);
  sender.join();
  // SERIAL_KEY only tells that a key is there; the key itself stays queued until keyboard_poll
  // takes it.
  EXPECT_EQ(keyboard_poll(), 0x2E03);

  // A wait that does not watch the keyboard sits out its time; the abort stays recorded.
  std::thread again([waiter] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pthread_kill(waiter, SIGINT);
  });
  t0 = now_ns();
  // SIGINT arrives after about 30 ms, yet the wait must carry on to its original 150 ms deadline.
  EXPECT_EQ(port->read_byte(t0 + 150 * MS, false), SERIAL_TIMEOUT);
  EXPECT_GE(now_ns() - t0, 149 * MS);
  again.join();
  EXPECT_TRUE(keyboard_abort_pending());
  EXPECT_EQ(keyboard_poll(), 0x2E03);
  keyboard_abort_remove();
}

TEST_F(Pty, OpensComPortsThroughTheMachineMap) {
  std::string error;
  // 0 and 9 are the nearest values outside the accepted range on either side.
  for (int bad : {-1, 0, 9, 10}) {
    EXPECT_EQ(serial_open(bad, 64, 64, 9600, &error), nullptr);
    EXPECT_NE(error.find("1 to 8"), std::string::npos) << error;
  }
  // Three ports are remapped, one for each case: a working terminal, a path that does not exist,
  // and a device that is no terminal.
  MachineMap m = machine_map_defaults();
  m.com[3] = slave;
  m.com[4] = "/nonexistent/ttyQ4";
  m.com[5] = "/dev/null";
  machine_map_install(m);
  auto port = serial_open(3, 64, 64, 19200, &error);
  EXPECT_TRUE(port) << error;
  if (port) {
    EXPECT_EQ(port->baud(), 19200);
    termios t = settings();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));
  }
  EXPECT_EQ(serial_open(4, 64, 64, 9600, &error), nullptr);
  EXPECT_NE(error.find("COM4"), std::string::npos) << error;
  EXPECT_NE(error.find("/nonexistent/ttyQ4"), std::string::npos) << error;
  EXPECT_EQ(serial_open(5, 64, 64, 9600, &error), nullptr);  // not a terminal device
  EXPECT_NE(error.find("/dev/null"), std::string::npos) << error;
  EXPECT_EQ(serial_open(3, 64, 64, 31250, &error), nullptr);  // a rate the kit lacks
  // The map outlives this test, so the defaults go back. The checks above are all EXPECTs, so a
  // failed one still gets here.
  machine_map_install(machine_map_defaults());
}

// ---- the in-process line --------------------------------------------------------------

// A peer that sends scripted bytes at given times and keeps what it receives.
class TimedPeer : public LinePeer {
 public:
  struct Out {
    uint64_t at;
    uint8_t byte;
  };
  // Entries must be in rising time order, because transmit and next_output_ns look only at the
  // front one.
  std::deque<Out> outs;
  std::vector<uint8_t> received;
  std::vector<uint64_t> received_at;
  bool hang_up_when_done = false;
  // Makes next_output_ns promise output at once although transmit may have nothing to give.
  bool claims_output_now = false;
  int line_changes = 0;
  bool last_dtr = false;

  void receive(const uint8_t* data, size_t n, uint64_t now) override {
    for (size_t i = 0; i < n; ++i) {
      received.push_back(data[i]);
      received_at.push_back(now);
    }
  }
  void transmit(uint64_t now, std::vector<uint8_t>& out) override {
    // Everything due by now goes out in one call, so two bytes with the same time arrive together.
    while (!outs.empty() && outs.front().at <= now) {
      out.push_back(outs.front().byte);
      outs.pop_front();
    }
  }
  uint64_t next_output_ns(uint64_t now) override {
    if (claims_output_now) return now;
    // UINT64_MAX stands for no output planned.
    return outs.empty() ? UINT64_MAX : outs.front().at;
  }
  void line_changed(int, int, bool dtr, bool) override {
    ++line_changes;
    last_dtr = dtr;
  }
  bool hung_up() override { return hang_up_when_done && outs.empty(); }
};

class FakeLine : public ::testing::Test {
 protected:
  void SetUp() override { clock_install(&clock); }
  void TearDown() override {
    // The clock is a member of this fixture and is about to be destroyed, so it must not stay
    // installed. Pending keys are drained because the next test would otherwise see them.
    clock_install(nullptr);
    while (keyboard_abort_pending()) keyboard_poll();
  }
  FakeClock clock;
  TimedPeer peer;
};

TEST_F(FakeLine, ReadsJumpTheClockToTheNextByteOrTheDeadline) {
  uint64_t t0 = clock.monotonic_ns();
  peer.outs = {{t0 + 5 * MS, 'x'}, {t0 + 5 * MS, 'y'}, {t0 + 900 * MS, 'z'}};
  auto port = serial_line_open(peer, 9600);
  EXPECT_EQ(port->read_byte(t0 + 1000 * MS), 'x');
  EXPECT_EQ(clock.monotonic_ns(), t0 + 5 * MS);
  EXPECT_EQ(port->rx_waiting(), 1u);
  EXPECT_EQ(port->read_byte(t0 + 1000 * MS), 'y');
  // The deadline at 100 ms comes before 'z' at 900 ms, so the clock stops at the deadline and 'z'
  // stays queued for the next read.
  EXPECT_EQ(port->read_byte(t0 + 100 * MS), SERIAL_TIMEOUT);
  EXPECT_EQ(clock.monotonic_ns(), t0 + 100 * MS);
  EXPECT_EQ(port->read_byte(t0 + 1000 * MS), 'z');
  EXPECT_EQ(clock.monotonic_ns(), t0 + 900 * MS);

  const uint8_t hello[] = {'h', 'i'};
  EXPECT_EQ(port->write_some(hello, 2), 2u);
  EXPECT_EQ(peer.received, (std::vector<uint8_t>{'h', 'i'}));
  EXPECT_EQ(peer.received_at[0], t0 + 900 * MS);
  EXPECT_TRUE(port->tx_empty());

  port->set_dtr(true);
  EXPECT_TRUE(peer.last_dtr);
  EXPECT_TRUE(port->set_line(38400, 1));
  EXPECT_EQ(port->baud(), 38400);
  // set_dtr and set_line account for one change each; the check allows more, such as one on
  // opening.
  EXPECT_GE(peer.line_changes, 2);
}

TEST_F(FakeLine, HangUpComesAfterTheLastByte) {
  uint64_t t0 = clock.monotonic_ns();
  peer.outs = {{t0 + MS, 'a'}};
  // hung_up turns true only once outs is empty, so 'a' is still delivered first.
  peer.hang_up_when_done = true;
  auto port = serial_line_open(peer);
  EXPECT_EQ(port->read_byte(t0 + 1000 * MS), 'a');
  EXPECT_EQ(port->read_byte(t0 + 1000 * MS), SERIAL_HANGUP);
}

TEST_F(FakeLine, KeysEndWaitsThatWatchTheKeyboard) {
  auto port = serial_line_open(peer);
  uint64_t t0 = clock.monotonic_ns();
  keyboard_push_key(0x011B);
  EXPECT_EQ(port->read_byte(t0 + 1000 * MS, false), SERIAL_TIMEOUT);
  // The first read used up its 1000 ms on the fake clock, so this deadline is counted from the
  // clock's new time.
  EXPECT_EQ(port->read_byte(clock.monotonic_ns() + 1000 * MS, true), SERIAL_KEY);
  EXPECT_EQ(keyboard_poll(), 0x011B);
}

TEST_F(FakeLine, APeerThatPromisesOutputItNeverSendsCannotHangARead) {
  // A read that kept jumping to the promised time would never move the fake clock. It has to reach
  // its deadline all the same.
  peer.claims_output_now = true;
  auto port = serial_line_open(peer, 9600);
  uint64_t t0 = clock.monotonic_ns();
  EXPECT_EQ(port->read_byte(t0 + 50 * MS), SERIAL_TIMEOUT);
  EXPECT_EQ(clock.monotonic_ns(), t0 + 50 * MS);
}

TEST(SystemLine, ReadsWaitOnTheRealClock) {
  TimedPeer peer;
  uint64_t t0 = now_ns();
  peer.outs = {{t0 + 30 * MS, 'r'}};
  auto port = serial_line_open(peer);
  uint64_t cpu0 = cpu_ns();
  EXPECT_EQ(port->read_byte(t0 + 2000 * MS), 'r');
  uint64_t elapsed = now_ns() - t0;
  EXPECT_GE(elapsed, 29 * MS);
  EXPECT_LT(elapsed, 1000 * MS);
  EXPECT_EQ(port->read_byte(now_ns() + 40 * MS), SERIAL_TIMEOUT);
  // The allowance covers both waits, about 70 ms in all.
  EXPECT_LT(cpu_ns() - cpu0, 10 * MS);
}

// ---- the keyboard ----------------------------------------------------------------------

TEST(Keyboard, PushedKeysThenCtrlC) {
  keyboard_abort_install();
  keyboard_abort_install();  // idempotent
  keyboard_push_key(0x011B);
  keyboard_push_key('a');
  // raise returns only after the handler has run, so the abort can be checked straight away.
  std::raise(SIGINT);  // recorded, not fatal
  EXPECT_TRUE(keyboard_abort_pending());
  EXPECT_EQ(keyboard_poll(), 0x011B);
  EXPECT_EQ(keyboard_poll(), 'a');
  // The abort is handed out after the keys that were pushed before it, and taking it clears the
  // pending state.
  EXPECT_EQ(keyboard_poll(), 0x2E03);
  EXPECT_FALSE(keyboard_abort_pending());
  keyboard_abort_remove();
  keyboard_abort_remove();
}

TEST(Keyboard, RemoveRestoresTheEarlierHandler) {
  struct sigaction ignore {
  }, old{}, now{};
  // SIG_IGN serves as a recognisable earlier setting: finding it again after the removal proves
  // that it was restored.
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ASSERT_EQ(sigaction(SIGINT, &ignore, &old), 0);
  keyboard_abort_install();
  sigaction(SIGINT, nullptr, &now);
  EXPECT_NE(now.sa_handler, SIG_IGN);
  // With SA_RESTART the kernel could resume a blocked read by itself, and the wait would not
  // notice the signal.
  EXPECT_EQ(now.sa_flags & SA_RESTART, 0);
  keyboard_abort_remove();
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  // Gives SIGINT back the action it had before the test.
  sigaction(SIGINT, &old, nullptr);
}

TEST(Keyboard, NeverBlocksWithoutATerminal) {
  if (isatty(STDIN_FILENO)) GTEST_SKIP() << "standard input is a terminal";
  EXPECT_EQ(keyboard_watch_fd(), -1);
  uint64_t t0 = now_ns();
  // 0 means that no key is waiting.
  EXPECT_EQ(keyboard_poll(), 0);
  EXPECT_LT(now_ns() - t0, 50 * MS);
}

}  // namespace
