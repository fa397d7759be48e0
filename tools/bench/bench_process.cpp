// Program and simulator starts for the benchmarks.
#include "tools/bench/bench_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

pid_t bench_spawn(const std::vector<std::string>& args, const std::string& cwd,
                  const std::string& out, int* pipe_read) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  int p[2] = {-1, -1};
  if (pipe_read) {
    if (pipe(p) != 0) return -1;
    posix_spawn_file_actions_adddup2(&fa, p[1], 1);
    posix_spawn_file_actions_addclose(&fa, p[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, (out + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  }
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
  // posix_spawn takes non-const char pointers, so the words are copied. argv points into these
  // copies, which must not change or go away before the call.
  std::vector<std::string> words = args;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns an error number and promises no usable pid on failure, so the -1 that
  // callers test is set here.
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  if (pipe_read) {
    // While the parent held its own writing end open, a reader would get no end of file after the
    // child exits.
    close(p[1]);
    *pipe_read = p[0];
  }
  return pid;
}

BenchSim bench_sim_start(const std::string& radiosim, const std::vector<std::string>& args) {
  BenchSim sim;
  std::vector<std::string> words{radiosim};
  words.insert(words.end(), args.begin(), args.end());
  int rd = -1;
  sim.pid = bench_spawn(words, "", "", &rd);
  if (sim.pid < 0) return sim;
  char c = 0;
  while (read(rd, &c, 1) == 1 && c != '\n') sim.pty.push_back(c);
  close(rd);
  return sim;
}

void bench_sim_stop(BenchSim& sim) {
  // kill with 0 or -1 would signal a whole process group or every process it may reach.
  if (sim.pid <= 0) return;
  kill(sim.pid, SIGTERM);
  // Waiting reaps the child and ensures it has exited before the caller reads the files it wrote.
  waitpid(sim.pid, nullptr, 0);
  sim.pid = -1;
}

double bench_now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

std::string bench_read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  // A file that cannot be opened gives an empty string, just as an empty file does.
  s << in.rdbuf();
  return s.str();
}

void bench_write_file(const std::string& path, const std::string& data) {
  // The temporary stream closes at the end of this statement, so a program started next finds the
  // data written out.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}
