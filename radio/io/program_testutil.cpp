/*
 * Runs programs as child processes for tests, inside a temporary directory that is removed
 * afterwards. ProgramDir copies a program there, gives it a MACHINE.CFG and collects its exit
 * status and output. SimProcess starts the radio simulator and takes its pty from the first line
 * it prints. RadioProgramTest joins the two: radio must be called before a run that needs COM1,
 * since it writes the pty into MACHINE.CFG.
 */
#include "radio/io/program_testutil.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dosfs.h"
#include "shared/personality/personality.h"
#include "shared/personality/utils.h"
#include "tools/samples/samples.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::vector<std::string> argument_words(const std::string& exe,
                                        const std::vector<std::string>& args) {
  std::vector<std::string> words{exe};
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

// The argument vector over words (which must outlive it), ended by nullptr.
std::vector<char*> argv_of(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

ProgramDir::ProgramDir(const std::string& program) : program_(program) {
  // mkdtemp overwrites the X's in place, so the template must be a writable array.
  char tmpl[] = "/tmp/suite-prog-XXXXXX";
  root_ = mkdtemp(tmpl);
  fs::create_directories(prog_dir());
  fs::create_directories(work_dir());
  fs::copy_file(std::string(SUITE_BIN_DIR) + "/" + program, prog_dir() + "/" + program);
  write_host_file(prog_dir() + "/MACHINE.CFG", "C=" + drive_c() + "\n");
}

ProgramDir::~ProgramDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void ProgramDir::machine_line(const std::string& line) const {
  std::ofstream out(prog_dir() + "/MACHINE.CFG", std::ios::app);
  out << line << "\n";
}

ProgramRun ProgramDir::run(const std::vector<std::string>& args, int timeout_seconds) const {
  // Output goes to files, not pipes, so a program that prints a lot cannot block while this
  // process only waits for it.
  const std::string out_path = root_ + "/stdout.txt";
  const std::string err_path = root_ + "/stderr.txt";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string cwd = run_dir_.empty() ? work_dir() : run_dir_;
  posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
  std::vector<std::string> env_words = env_;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // Own entries win over inherited ones of the same name. The compared part includes the '=', so
    // an own "AB=1" replaces "AB=2" but not "ABC=2".
    for (const std::string& own : env_)
      replaced = replaced || entry.compare(0, own.find('=') + 1, own, 0, own.find('=') + 1) == 0;
    if (!replaced) env_words.push_back(entry);
  }
  // Pointers are taken only once env_words has stopped growing; a later push_back could move the
  // strings.
  std::vector<char*> envp;
  for (std::string& w : env_words) envp.push_back(w.data());
  envp.push_back(nullptr);
  const std::string exe = prog_dir() + "/" + program_;
  std::vector<std::string> words = argument_words(exe, args);
  std::vector<char*> argv = argv_of(words);
  pid_t pid = 0;
  ProgramRun r;
  if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) {
    posix_spawn_file_actions_destroy(&fa);
    return r;
  }
  posix_spawn_file_actions_destroy(&fa);
  int status = 0;
  // Polls about every 10 ms, so 100 rounds make roughly a second; a timeout of 2 kills at round
  // 201. The waitpid after the kill reaps the child.
  for (int waited = 0;; ++waited) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (waited > timeout_seconds * 100) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    usleep(10000);
  }
  // -1 marks a program ended by a signal, the SIGKILL of the timeout included.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_host_file(out_path);
  r.err = read_host_file(err_path);
  return r;
}

// Blocks until the simulator prints its first line or closes its output. A failed pipe or spawn
// returns before pty_ is set.
SimProcess::SimProcess(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  const std::string exe = std::string(SUITE_BIN_DIR) + "/radiosim";
  std::vector<std::string> words = argument_words(exe, args);
  std::vector<char*> argv = argv_of(words);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // If the parent kept this write end open, the read below would never see the end of the pipe
  // when the simulator exits without printing a line.
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return;
  }
  pid_ = pid;
  std::string line;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
  close(out[0]);
  pty_ = line;
}

SimProcess::~SimProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

// Returns the contents of the file on the last matching block line, or an empty string when none
// matches.
std::string sim_state_flash_personality(const std::string& state_dir) {
  std::istringstream map(read_host_file(state_dir + "/flash.map"));
  std::string found;
  for (std::string line; std::getline(map, line);) {
    std::istringstream words(line);
    std::string kind, offset, reserved, name, file;
    words >> kind >> offset >> reserved >> name >> file;
    if (kind == "block" && (name == "0000FFFF" || name == "0000ffff"))
      found = read_host_file(state_dir + "/" + file);
  }
  return found;
}

// The first two bytes, high byte first, give the offset of a two-byte length that stands before
// the data. With 00 10 at the start and 00 05 at offset 16, the result is the 5 bytes from offset
// 18. An offset or length that runs past the image gives an empty string.
std::string sim_state_eeprom_personality(const std::string& state_dir) {
  const std::string ee = read_host_file(state_dir + "/eeprom.bin");
  if (ee.size() < 2) return "";
  const size_t end = (static_cast<uint8_t>(ee[0]) << 8) | static_cast<uint8_t>(ee[1]);
  if (end + 2 > ee.size()) return "";
  const size_t len = (static_cast<uint8_t>(ee[end]) << 8) | static_cast<uint8_t>(ee[end + 1]);
  if (end + 2 + len > ee.size()) return "";
  return ee.substr(end + 2, len);
}

RadioProgramTest::RadioProgramTest() : dir_("qvrio") {
  // Maps C for the test process itself; the program under test has the C= line of MACHINE.CFG.
  dosfs_map_drive('C', dir_.drive_c());
  SettingsRecord settings;
  settings_defaults(settings);
  auto p = sample_personality(settings);
  EXPECT_EQ(personality_write(*p, "C:\\WORK\\DEMO.QVR", "DEMO", message_box_sink), 1);
  state_ = dir_.drive_c() + "/SIMSTATE";
  fs::create_directories(state_);
}

RadioProgramTest::~RadioProgramTest() {
  // Runs before dir_ is destroyed, so the drive is unmapped while its directory still exists.
  dosfs_reset_drives();
}

std::unique_ptr<SimProcess> RadioProgramTest::radio(std::vector<std::string> args) {
  args.insert(args.end(), {"--state", state_});
  auto sim = std::make_unique<SimProcess>(args);
  EXPECT_FALSE(sim->pty().empty());
  write_host_file(dir_.prog_dir() + "/MACHINE.CFG",
                  "C=" + dir_.drive_c() + "\nCOM1=" + sim->pty() + "\n");
  return sim;
}
