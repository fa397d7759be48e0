// The radiosim program on its pseudo-terminal, talked to by a tiny raw-terminal client.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "tools/radiosim/sim_testutil.h"

using namespace simtest;

// Runs the built radiosim binary as a child process and talks to it over a real terminal device.
// Program starts the child and reads its first output line, which is the path of the
// pseudo-terminal; Client then opens that path, sends bytes and turns the answers into events. The
// path must therefore be read before a Client is made. Time is real here, so the waits for output,
// answers and exit are bounded by deadlines.
extern char** environ;

namespace {

using Bytes = std::vector<uint8_t>;

uint64_t real_now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}

// The program, started with pipes on its standard input and output.
class Program {
 public:
  explicit Program(std::vector<std::string> args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    // The child must not keep its own copy of this write end, or closing ours in finish would
    // never give it end of input.
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    std::string path = std::string(SUITE_BIN_DIR) + "/radiosim";
    args.insert(args.begin(), path);
    std::vector<char*> argv;
    // The pointers refer to the strings inside args, so args must not change between here and the
    // spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, path.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
  }
  // A positive pid_ means the child has not been reaped yet; finish resets it to -1, so a reused
  // process id is never signalled.
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (stdin_ >= 0) close(stdin_);
    if (stdout_ >= 0) close(stdout_);
  }
  // The first line of its output.
  std::string first_line(uint64_t wait_ns) {
    std::string line;
    uint64_t deadline = real_now() + wait_ns;
    char c;
    // Reads one byte at a time, so nothing after the newline is consumed. On a timeout or end of
    // output the partial line is dropped and an empty string returned.
    while (real_now() < deadline) {
      pollfd p = {stdout_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      if (read(stdout_, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return {};
  }
  // Closes its standard input (or sends SIGTERM) and waits for it to end: its exit
  // status, or -1.
  int finish(uint64_t wait_ns, bool terminate = false) {
    if (terminate) {
      kill(pid_, SIGTERM);
    } else {
      close(stdin_);
      // Keeps the destructor from closing the same descriptor number again.
      stdin_ = -1;
    }
    uint64_t deadline = real_now() + wait_ns;
    int status = 0;
    while (real_now() < deadline) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        // Death by a signal gives -1, just like a timeout, so a 0 after SIGTERM means the program
        // caught it and exited normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      timespec pause = {0, 5000000};
      nanosleep(&pause, nullptr);
    }
    return -1;
  }
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1, stdout_ = -1;
};

// A raw terminal on the program's pseudo-terminal, with the tests' PC parser.
class Client {
 public:
  explicit Client(const std::string& path) {
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd_ < 0) return;
    termios t{};
    tcgetattr(fd_, &t);
    // Raw mode turns off echo, line buffering and the special meaning of control bytes, which the
    // link protocol uses as data.
    cfmakeraw(&t);
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    tcsetattr(fd_, TCSANOW, &t);
    tcflush(fd_, TCIOFLUSH);
  }
  ~Client() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  void send(const Bytes& b) { ASSERT_EQ(write(fd_, b.data(), b.size()), ssize_t(b.size())); }
  // One read can complete several events; the extra ones stay queued and are handed out by later
  // calls without waiting.
  bool next(PcEvent& ev, uint64_t wait_ns) {
    uint64_t deadline = real_now() + wait_ns;
    while (events_.empty()) {
      uint64_t now = real_now();
      if (now >= deadline) return false;
      pollfd p = {fd_, POLLIN, 0};
      // Adding 1 rounds up, so 300,000 ns left polls for 1 ms instead of spinning with a zero
      // timeout.
      if (poll(&p, 1, int((deadline - now) / 1000000) + 1) <= 0) continue;
      uint8_t buf[512];
      ssize_t n = read(fd_, buf, sizeof buf);
      for (ssize_t i = 0; i < n; ++i) parser_.feed(buf[i], now, events_);
    }
    ev = events_.front();
    events_.pop_front();
    return true;
  }
  // True when the terminal's far end goes away within wait_ns (a read ends or fails).
  bool hangs_up(uint64_t wait_ns) {
    uint64_t deadline = real_now() + wait_ns;
    while (real_now() < deadline) {
      pollfd p = {fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      uint8_t buf[64];
      // Bytes still waiting are read and thrown away until the read ends or fails.
      if (read(fd_, buf, sizeof buf) <= 0) return true;
    }
    return false;
  }
  // One command message (a single frame) and the radio's first reply message.
  bool command(const Bytes& msg, Bytes& reply) {
    for (const Bytes& f : pc_frames(msg, false, control_)) {
      send(f);
      PcEvent ev;
      // The acknowledgement must come before anything else; a reply frame in its place fails the
      // command.
      if (!next(ev, ms(2000)) || ev.frame || ev.code != ACK) return false;
    }
    reply.clear();
    PcEvent ev;
    while (next(ev, ms(2000))) {
      if (!ev.frame || !ev.crc_ok) return false;
      // A frame that opens with SOH has two bytes ahead of the message, which are skipped; other
      // frames are appended whole.
      reply.insert(reply.end(), ev.data.begin() + (ev.start == SOH ? 2 : 0), ev.data.end());
      // Sent before the end check so that the last frame is acknowledged too; otherwise the radio
      // would send it again.
      send({DLE, ACK});
      if (ev.end == ETB) return true;
    }
    return false;
  }

 private:
  int fd_ = -1;
  uint8_t control_ = 0;
  PcParser parser_;
  std::deque<PcEvent> events_;
};

TEST(SimProgram, AnswersOnItsPseudoTerminal) {
  // Declared before the program, so it is destroyed after the child has been stopped.
  TempDir dir;
  std::string trace = dir.path() + "/trace.txt";
  Program prog({"--state", dir.path() + "/radio", "--profile", "qvr2", "--trace", trace});
  ASSERT_TRUE(prog.started());
  std::string path = prog.first_line(ms(5000));
  ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
  Client pc(path);
  ASSERT_TRUE(pc.ok());
  pc.send({DLE, EOT, DLE, ENQ});
  PcEvent ev;
  ASSERT_TRUE(pc.next(ev, ms(2000)));
  EXPECT_FALSE(ev.frame);
  EXPECT_EQ(ev.code, ACK);
  pc.send({DLE, CAN});
  Bytes reply;
  ASSERT_TRUE(pc.command({0x02, 0x01}, reply));
  ASSERT_EQ(reply.size(), 19u);
  EXPECT_EQ(reply[0], 0);
  // The expected values are those of the qvr2 row in the profile table.
  EXPECT_EQ(reply[5 + 1], 8);   // ROM generation
  EXPECT_EQ(reply[5 + 8], 4);   // flash size code
  EXPECT_EQ(reply[5 + 6], 14);  // band split
  // The program has to end before the trace is read, so that the file is complete.
  EXPECT_EQ(prog.finish(ms(3000)), 0);
  std::ifstream in(trace);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("handshake: application protocol"), std::string::npos);
  EXPECT_NE(text.find("command 02, 2 bytes"), std::string::npos);
}

TEST(SimProgram, HangsUpAfterItsBytes) {
  // The limit counts both directions: four handshake bytes sent plus the two-byte answer make 6.
  Program prog({"--hangup-after", "6"});
  Client pc(prog.first_line(ms(5000)));
  ASSERT_TRUE(pc.ok());
  pc.send({DLE, EOT, DLE, ENQ});
  PcEvent ev;
  ASSERT_TRUE(pc.next(ev, ms(2000)));  // the answer is the sixth byte: it still arrives
  EXPECT_EQ(ev.code, ACK);
  EXPECT_TRUE(pc.hangs_up(ms(3000)));
  EXPECT_EQ(prog.finish(ms(3000)), 0);
}

TEST(SimProgram, KeepsItsMemoryBetweenRuns) {
  TempDir dir;
  // Contains 0x10 0x04, the same bytes as DLE EOT, so the data must survive framing as well as
  // storage.
  const Bytes data = {0x10, 0x20, 0x10, 0x04, 0x55};
  for (int run = 0; run < 2; ++run) {
    Program prog({"--state", dir.path(), "--profile", "taven"});
    std::string path = prog.first_line(ms(5000));
    Client pc(path);
    ASSERT_TRUE(pc.ok()) << path;
    pc.send({DLE, EOT, DLE, ENQ});
    PcEvent ev;
    ASSERT_TRUE(pc.next(ev, ms(2000)));
    pc.send({DLE, CAN});
    Bytes reply;
    if (run == 0) {
      // Address 0x0140 and length 0x0005, each high byte first, then the data. The second run
      // reads with the same address and length.
      Bytes m = {0x18, 0x01, 0x40, 0x00, uint8_t(data.size())};
      m.insert(m.end(), data.begin(), data.end());
      ASSERT_TRUE(pc.command(m, reply));
      EXPECT_EQ(reply, Bytes{10});
    } else {
      ASSERT_TRUE(pc.command({0x17, 0x01, 0x40, 0x00, uint8_t(data.size())}, reply));
      EXPECT_EQ(reply, data);
    }
    // The first run ends by SIGTERM, so the write must reach the state directory on that path too.
    EXPECT_EQ(prog.finish(ms(3000), run == 0), 0);  // SIGTERM, then end of input
  }
}

}  // namespace
