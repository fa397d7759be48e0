// The whole start-up over a real pseudo-terminal: the radiosim program plays the radio,
// the link talks to it through the termios serial kit on the real clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "radio/link/link_open.h"
#include "radio/link/radio_commands.h"

extern char** environ;

namespace {

// radiosim started with pipes on its standard input (it ends when that closes) and its
// standard output (the first line is the terminal's path).
class SimProgram {
 public:
  explicit SimProgram(std::vector<std::string> args) {
    std::string path = std::string(SUITE_BIN_DIR) + "/radiosim";
    int in[2], out[2];
    if (access(path.c_str(), X_OK) != 0 || pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    args.insert(args.begin(), path);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, path.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
  }
  ~SimProgram() {
    if (stdin_ >= 0) close(stdin_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (stdout_ >= 0) close(stdout_);
  }
  bool started() const { return pid_ > 0; }
  // The first line of its output, waiting at most timeout_ms.
  std::string first_line(int timeout_ms) {
    std::string line;
    char c;
    while (line.size() < 200) {
      pollfd p{stdout_, POLLIN, 0};
      if (poll(&p, 1, timeout_ms) <= 0 || read(stdout_, &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    return line;
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1, stdout_ = -1;
};

TEST(LinkPty, ConnectsToTheSimulatorAndReadsItsStatus) {
  char tmpl[] = "/tmp/link_pty.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string state = std::string(tmpl) + "/radio";
  {
    SimProgram sim({"--state", state, "--profile", "qvr2"});
    if (!sim.started()) GTEST_SKIP() << "radiosim is not built";
    std::string tty = sim.first_line(5000);
    ASSERT_FALSE(tty.empty());

    std::string error;
    std::unique_ptr<SerialPort> port = serial_open_device(tty, 1024, 512, 9600, &error);
    ASSERT_NE(port, nullptr) << error;
    Link link;
    ASSERT_EQ(link_open_port(link, std::move(port), 256, 0, false), LINK_OK);
    ASSERT_EQ(link_connect(link, 0), LINK_OK);
    EXPECT_EQ(link.protocol, LINK_PROTOCOL_APPLICATION);
    EXPECT_EQ(link.baud, 38400u);  // found at 9600, raised to the AT ceiling
    ASSERT_EQ(radio_status_read(link), LINK_OK);
    EXPECT_EQ(radio_type(link.radio), 'E');
    EXPECT_EQ(radio_code_group(link.radio), 13);
    EXPECT_EQ(radio_free_flash(link.radio), 0x38000u);
    link_close(link);
  }
  std::error_code ec;
  std::filesystem::remove_all(tmpl, ec);
}

}  // namespace
