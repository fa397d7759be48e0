// Starting the suite's programs and the simulated radio for the benchmarks: a program
// with its output in files or a pipe, the radiosim program on its pseudo-terminal, and
// the small file helpers the benchmarks share.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// Starts args[0] (a path) with args, standard input from /dev/null, in cwd (empty: this
// one). Standard output goes to out and standard error to out + ".err"; with pipe_read
// set, standard output goes to a pipe whose reading end it receives and standard error
// is dropped. -1 when it could not start.
pid_t bench_spawn(const std::vector<std::string>& args, const std::string& cwd,
                  const std::string& out, int* pipe_read = nullptr);

// The radiosim program: started with args (after the program's path), its terminal's
// path read from its first line. pid -1 when it did not start.
struct BenchSim {
  pid_t pid = -1;
  std::string pty;
};
BenchSim bench_sim_start(const std::string& radiosim, const std::vector<std::string>& args);
void bench_sim_stop(BenchSim& sim);

double bench_now_seconds();
std::string bench_read_file(const std::string& path);
void bench_write_file(const std::string& path, const std::string& data);
