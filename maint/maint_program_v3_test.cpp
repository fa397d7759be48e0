// MAINT30 through its program entry: the built program, started on a pseudo-terminal
// from a program directory whose MACHINE.CFG maps drive C: and maps COM1 to the simulated
// radio, shows the radio's status, and leaves the settings file of that directory as the
// 3.0 settings rules say.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<char*> argv_of(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}

// A process and its pid, killed when the object goes if it still runs.
class Child {
 public:
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The exit status once it has ended; -1 while it runs or when a signal ended it.
  int reap() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
  }
  pid_t pid_ = -1;
};

// The simulated radio program on its own pseudo-terminal (the first line it prints).
class Radio : public Child {
 public:
  explicit Radio(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    args.insert(args.begin(), std::string(SUITE_BIN_DIR) + "/radiosim");
    std::vector<char*> argv = argv_of(args);
    const int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    if (rc != 0) pid_ = -1;
    for (char c = 0; rc == 0 && read(out[0], &c, 1) == 1 && c != '\n';) pty.push_back(c);
    close(out[0]);
  }
  std::string pty;
};

// A program on a pseudo-terminal of 80x25, as an operator's terminal would run it.
class Terminal : public Child {
 public:
  Terminal(const std::string& exe, const std::string& cwd) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ioctl(master_, TIOCSWINSZ, &ws);
    const std::string slave = ptsname(master_);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, slave.c_str(), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&fa, 0, 1);
    posix_spawn_file_actions_adddup2(&fa, 0, 2);
    posix_spawn_file_actions_addclose(&fa, master_);
    posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);  // the terminal becomes its own
    std::vector<std::string> words{exe};
    std::vector<char*> argv = argv_of(words);
    std::vector<std::string> env_words{"TERM=xterm", "HOME=" + cwd, "PATH=/usr/bin:/bin"};
    std::vector<char*> envp = argv_of(env_words);
    if (posix_spawn(&pid_, exe.c_str(), &fa, &attr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
  }
  ~Terminal() {
    if (master_ >= 0) close(master_);
  }
  // Reads the screen's output until it holds text (true) or the time is up.
  bool wait_for(const std::string& text, int seconds) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (output.find(text, seen_) == std::string::npos) {
      if (Clock::now() > end || !drain(50)) return false;
    }
    seen_ = output.find(text, seen_) + text.size();
    return true;
  }
  void send(const std::string& keys) const {
    if (write(master_, keys.data(), keys.size()) < 0) ADD_FAILURE() << "key write";
  }
  // The exit status, reading the output meanwhile; -1 when it has not ended in time.
  int wait_exit(int seconds) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      const int status = reap();
      if (status != -1 || Clock::now() > end) return status;
      drain(50);
    }
  }
  std::string output;

 private:
  bool drain(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return true;
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    output.append(buf, static_cast<size_t>(n));
    return true;
  }
  int master_ = -1;
  size_t seen_ = 0;
};

constexpr const char* KEY_F1 = "\033OP";
constexpr const char* KEY_F10 = "\033[21~";

class MaintProgramV3 : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/maint30_prog.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    fs::create_directories(prog());
    fs::create_directories(work());
    fs::create_directories(root_ + "/state");
    fs::copy_file(std::string(SUITE_BIN_DIR) + "/maint30", prog() + "/maint30");
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string prog() const { return root_ + "/DRIVE_C/PROG"; }
  std::string work() const { return root_ + "/DRIVE_C/WORK"; }

  // Runs MAINT30 with the radio on COM1: F1 shows the radio's status, F10 leaves it and
  // F10 the program. Returns the screen's output; the exit status in *status.
  std::string status_run(int* status) {
    Radio radio({"--profile", "qvr2", "--state", root_ + "/state"});
    EXPECT_FALSE(radio.pty.empty());
    write_file(prog() + "/MACHINE.CFG", "C=" + root_ + "/DRIVE_C\nCOM1=" + radio.pty + "\n");
    Terminal t(prog() + "/maint30", work());
    EXPECT_TRUE(t.wait_for("F1  -  Radio Status", 20)) << t.output;
    t.send(KEY_F1);
    EXPECT_TRUE(t.wait_for("Radio Status Information", 20)) << t.output;
    EXPECT_TRUE(t.wait_for("256K", 30)) << t.output;  // the radio's flash size
    t.send(KEY_F10);
    EXPECT_TRUE(t.wait_for("F1  -  Radio Status", 20)) << t.output;
    t.send(KEY_F10);
    *status = t.wait_exit(20);
    return t.output;
  }
  std::string root_;
};

TEST_F(MaintProgramV3, ReachesTheRadioOnTheMappedPortAndKeepsTheCurrentSettingsFile) {
  std::string current(1174, '\0');
  current[0] = 1;
  current[162] = 'C';
  write_file(prog() + "/OVRLAY.OVR", current);
  int status = -1;
  const std::string screen = status_run(&status);
  EXPECT_NE(screen.find("QVR II"), std::string::npos);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(read_file(prog() + "/OVRLAY.OVR"), current);
}

TEST_F(MaintProgramV3, CreatesThe3SettingsFileWhenThereIsNone) {
  int status = -1;
  status_run(&status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(read_file(prog() + "/OVRLAY.OVR").size(), 994u);
  EXPECT_FALSE(fs::exists(root_ + "/DRIVE_C/OVRLAY.OVR"));
}

}  // namespace
