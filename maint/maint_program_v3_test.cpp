// MAINT30 through its program entry: the built program, started on a pseudo-terminal
// from a program directory whose MACHINE.CFG maps drive C: and maps COM1 to the simulated
// radio in its 3.0 link mode, shows the radio's status, edits and writes back its
// tracking record (with the Power Level pages) and its feature encryption data, and
// leaves the settings file of that directory as the 3.0 settings rules say.
#include <fcntl.h>
#include <gtest/gtest.h>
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
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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
constexpr const char* KEY_F2 = "\033OQ";
constexpr const char* KEY_F3 = "\033OR";
constexpr const char* KEY_F10 = "\033[21~";
constexpr const char* MENU = "F1  -  Radio Status";
constexpr const char* TRACKING_QUESTION = "Press 'Y' to overwrite Tracking Data, 'N' to quit.";
constexpr const char* ENCRYPTION_QUESTION = "Press 'Y' to overwrite Encryption Data, 'N' to quit.";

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
  std::string state() const { return root_ + "/state"; }

  // The simulated radio in its 3.0 link mode on the state directory, with more options.
  std::unique_ptr<Radio> radio30(std::vector<std::string> more = {"--profile", "qvr2"}) {
    std::vector<std::string> args = {"--link30", "--state", state()};
    args.insert(args.end(), more.begin(), more.end());
    auto radio = std::make_unique<Radio>(args);
    EXPECT_FALSE(radio->pty.empty());
    return radio;
  }
  // MAINT30 started with the radio on COM1, at its menu.
  std::unique_ptr<Terminal> start(const Radio& radio) {
    write_file(prog() + "/MACHINE.CFG", "C=" + root_ + "/DRIVE_C\nCOM1=" + radio.pty + "\n");
    auto t = std::make_unique<Terminal>(prog() + "/maint30", work());
    EXPECT_TRUE(t->wait_for(MENU, 20)) << t->output;
    return t;
  }
  // F10 at the menu ends the program: its exit status.
  static int leave(Terminal& t) {
    t.send(KEY_F10);
    return t.wait_exit(20);
  }

  // Runs MAINT30 with the radio on COM1: F1 shows the radio's status, F10 leaves it and
  // F10 the program. Returns the screen's output; the exit status in *status.
  std::string status_run(int* status,
                         std::vector<std::string> radio_options = {"--profile", "qvr2"},
                         const char* flash_size = "256K") {
    auto radio = radio30(radio_options);
    auto t = start(*radio);
    t->send(KEY_F1);
    EXPECT_TRUE(t->wait_for("Radio Status Information", 20)) << t->output;
    EXPECT_TRUE(t->wait_for(flash_size, 30)) << t->output;  // the radio's flash size
    t->send(KEY_F10);
    EXPECT_TRUE(t->wait_for(MENU, 20)) << t->output;
    *status = leave(*t);
    return t->output;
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

TEST_F(MaintProgramV3, StatusScreenShowsTheRadiosData) {
  int status = -1;
  const std::string screen =
      status_run(&status, {"--profile", "taven", "--band", "10", "--flash-size-code", "2"}, "128K");
  // Radio type and board, RF band, RAM size, the flag every 3.0 status read sets.
  for (const char* text : {"TAVEN", "403-440 Mhz", "32K", "Yes"})
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
  EXPECT_EQ(screen.find("QVR II"), std::string::npos);
  EXPECT_EQ(status, 1);
}

// ---- tracking and encryption written back into a radio of the 3.0 link ------------------

class MaintProgramV3Radio : public MaintProgramV3 {
 protected:
  std::string eeprom() const { return read_file(state() + "/eeprom.bin"); }
  // The radio's state directory with factory contents, then EEPROM bytes stored at `at`
  // (and the end word set to `end`).
  void eeprom_with(size_t at, const std::string& bytes, uint16_t end) {
    radio30();  // creates the state directory's files and ends
    std::string e = eeprom();
    ASSERT_GE(e.size(), at + bytes.size());
    e.replace(at, bytes.size(), bytes);
    e[0] = static_cast<char>(end >> 8);
    e[1] = static_cast<char>(end);
    write_file(state() + "/eeprom.bin", e);
  }
  static unsigned sum(const std::string& b, size_t from, size_t to) {
    unsigned s = 0;
    for (size_t i = from; i < to; ++i) s += static_cast<uint8_t>(b[i]);
    return s & 0xFF;
  }
  // The record with squelch level 1 at 200 and TX power level 1 of power row 1 at 77, its
  // checksum brought up to date.
  static std::string edited(std::string rec) {
    rec[28] = static_cast<char>(200);
    rec[50] = static_cast<char>(77);
    rec[47] = 0;
    rec[47] = static_cast<char>(0x100 - sum(rec, 10, rec.size()));
    return rec;
  }
  // F10 leaves the form; the question is answered with `answer` and the menu comes back.
  static void leave_form(Terminal& t, const char* question, const char* answer) {
    t.send(KEY_F10);
    ASSERT_TRUE(t.wait_for(question, 20)) << t.output;
    t.send(answer);
    ASSERT_TRUE(t.wait_for(MENU, 30)) << t.output;
  }
  // At the menu: F2, squelch level 1 set to 200, F1 "TX Pwr", TX power level 1 of row 1
  // set to 77, back, and Y writes the record.
  static void tracking_edit(Terminal& t) {
    t.send(KEY_F2);
    ASSERT_TRUE(t.wait_for("TQZ Tracking Data", 30)) << t.output;
    ASSERT_TRUE(t.wait_for("Enter the Version of the Tracking Data", 20)) << t.output;
    t.send("\r\r\r\r200\r");  // version, length, two deviations, then squelch level 1
    t.send(KEY_F1);
    // The screen is sent as it changes: the prompt's "Enter " is already there.
    ASSERT_TRUE(t.wait_for("TX Power Level (5 - 2000)", 20)) << t.output;
    t.send("\r77\r");  // across row 1: its watts, then TX power level 1
    t.send(KEY_F10);
    ASSERT_TRUE(t.wait_for("TX Pwr", 20)) << t.output;  // the tracking form's keys again
    leave_form(t, TRACKING_QUESTION, "y");
  }
};

TEST_F(MaintProgramV3Radio, TrackingEditOnBothPagesIsWrittenAndReadBackIdentical) {
  auto radio = radio30();
  const std::string before = eeprom();
  auto t = start(*radio);
  tracking_edit(*t);
  const std::string expect = edited(before.substr(2, 72));
  ASSERT_NE(expect[47], before[49]);  // the checksum followed the edits
  const std::string after = eeprom();
  EXPECT_EQ(after.substr(2, 72), expect);
  EXPECT_EQ(sum(after, 12, 74), 0u);  // the record sums to zero from its version byte on
  EXPECT_EQ(after.substr(0, 2), before.substr(0, 2));
  EXPECT_EQ(after.substr(74), before.substr(74));
  EXPECT_EQ(read_file(work() + "/TRACK.TMP"), expect);

  // Read back: the record comes out as written; N leaves the radio as it is.
  t->send(KEY_F2);
  ASSERT_TRUE(t->wait_for("Enter the Version of the Tracking Data", 30)) << t->output;
  EXPECT_EQ(read_file(work() + "/TRACK.TMP"), expect);
  leave_form(*t, TRACKING_QUESTION, "n");
  EXPECT_EQ(eeprom(), after);
  EXPECT_EQ(leave(*t), 1);
}

TEST_F(MaintProgramV3Radio, AShortRecordIsWrittenWithoutTouchingTheObjectBehindIt) {
  // A record of one power row (60 bytes) with an encryption object right behind it.
  radio30();
  std::string rec = eeprom().substr(2, 60);
  rec[8] = 1;
  rec[11] = static_cast<char>(12 + 38);
  rec[47] = 0;
  rec[47] = static_cast<char>(0x100 - sum(rec, 10, 60));
  std::string object = {0, 0, '\xFF', '\xFF', 0, 0x1A, 4, 24, 0, 0, 0x11, 0x22, 15};
  for (char c = 'a'; object.size() < 30; ++c) object.push_back(c);
  eeprom_with(2, rec + object, 92);
  const std::string before = eeprom();

  auto radio = radio30();
  auto t = start(*radio);
  tracking_edit(*t);
  const std::string after = eeprom();
  EXPECT_EQ(after.substr(2, 60), edited(rec));
  EXPECT_EQ(sum(after, 12, 62), 0u);
  EXPECT_EQ(after.substr(62), before.substr(62));  // the object and all behind it
  EXPECT_EQ(after.substr(0, 2), before.substr(0, 2));
  EXPECT_EQ(leave(*t), 1);
}

TEST_F(MaintProgramV3Radio, EncryptionDataIsReadEditedAndWrittenBack) {
  std::string object = {0, 0, '\xFF', '\xFF', 0, 0x1A, 4, 25, 0, 0, 0x11, 0x22, 0x10};
  for (char c = 0x30; object.size() < 31; ++c) object.push_back(c);
  eeprom_with(74, object, 106);
  const std::string before = eeprom();

  auto radio = radio30();
  auto t = start(*radio);
  t->send(KEY_F3);
  ASSERT_TRUE(t->wait_for("Encryption Data", 30)) << t->output;
  ASSERT_TRUE(t->wait_for("Enter Encryption Data (0-FF)", 20)) << t->output;
  EXPECT_EQ(read_file(work() + "/ENCRYPT.TMP"), object.substr(10));
  t->send("ab\r");  // byte 0, upper-cased as typed
  leave_form(*t, ENCRYPTION_QUESTION, "y");
  std::string expect = before;
  expect[84] = static_cast<char>(0xAB);
  EXPECT_EQ(eeprom(), expect);  // the object in place, its length and the end word kept

  // Read back: the data as written; N writes nothing.
  t->send(KEY_F3);
  ASSERT_TRUE(t->wait_for("Enter Encryption Data (0-FF)", 30)) << t->output;
  EXPECT_EQ(read_file(work() + "/ENCRYPT.TMP"), expect.substr(84, 21));
  leave_form(*t, ENCRYPTION_QUESTION, "n");
  EXPECT_EQ(eeprom(), expect);
  EXPECT_EQ(leave(*t), 1);
}

}  // namespace
