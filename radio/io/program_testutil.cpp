#include "radio/io/program_testutil.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace fs = std::filesystem;

std::string read_host_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_host_file(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

ProgramDir::ProgramDir(const std::string& program) : program_(program) {
  char tmpl[] = "/tmp/suite-prog-XXXXXX";
  root_ = mkdtemp(tmpl);
  fs::create_directories(prog_dir());
  fs::create_directories(work_dir());
  fs::copy_file(std::string(SUITE_BIN_DIR) + "/" + program, prog_dir() + "/" + program);
  write_host_file(prog_dir() + "/MACHINE.CFG", "C=" + drive_c() + "\n");
}

ProgramDir::~ProgramDir() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void ProgramDir::machine_line(const std::string& line) const {
  std::ofstream out(prog_dir() + "/MACHINE.CFG", std::ios::app);
  out << line << "\n";
}

ProgramRun ProgramDir::run(const std::vector<std::string>& args, int timeout_seconds) const {
  const std::string out_path = root_ + "/stdout.txt";
  const std::string err_path = root_ + "/stderr.txt";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&fa, work_dir().c_str());
  const std::string exe = prog_dir() + "/" + program_;
  std::vector<std::string> words{exe};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ProgramRun r;
  if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&fa);
    return r;
  }
  posix_spawn_file_actions_destroy(&fa);
  int status = 0;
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
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_host_file(out_path);
  r.err = read_host_file(err_path);
  return r;
}
