// noise_sweep: runs `qvrio /WSC` and `qvrio /R` against the simulated radio over
// pseudo-terminals on a noisy line: 20 seeds at each of 0.1 % and 0.3 % of the bytes lost,
// and the same for garbled bytes, the radio pacing its output at the wire rate. For each
// line and road it prints the successes, the failures by the link status they reported,
// the runs that reported success with wrong data (which must never happen), and the wall
// time.
//
// A write counts as a success when qvrio reports "Programming of radio complete." and the
// radio then holds exactly the images a file-only build makes; one that reports success
// with other images is "wrong". A read counts as a success when qvrio reports "Reading
// radio complete." and the personality is byte for byte the one a clean read gives.
//
// Run it after scripts/build:   build/bin/noise_sweep [seeds] [parallel runs]
// (it uses qvrio, mksample and radiosim from its own directory; defaults 20 and 4).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/progdir.h"
#include "tools/bench/bench_process.h"

namespace fs = std::filesystem;

namespace {

struct Line {
  const char* label;
  const char* option;  // the radiosim option
  const char* rate;
};
const Line LINES[] = {{"loss 0.1%", "--drop-rate", "0.001"},
                      {"loss 0.3%", "--drop-rate", "0.003"},
                      {"garble 0.1%", "--garble-rate", "0.001"},
                      {"garble 0.3%", "--garble-rate", "0.003"}};

enum class Road { WRITE, READ };

struct Outcome {
  bool ok = false;
  bool wrong = false;   // reported success with data that is not right
  std::string failure;  // the link status "(NN)" it reported, or what else went wrong
  double seconds = 0;
};

struct Fixture {
  std::string bin, root;
  std::string personality;    // DEMO.QVR
  std::string flash, eeprom;  // the images a file-only build makes
  std::string written_state;  // a radio state directory holding DEMO, for the reads
  std::string clean_read;     // the personality a clean read gives
};

void copy_tree(const std::string& from, const std::string& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// A program directory of its own (qvrio linked in, MACHINE.CFG naming the terminal) with
// C:\WORK holding DEMO.QVR unless told otherwise.
std::string run_dir(const Fixture& f, const std::string& name, const std::string& pty,
                    bool with_personality) {
  const std::string drive = f.root + "/" + name;
  fs::remove_all(drive);
  fs::create_directories(drive + "/PROG");
  fs::create_directories(drive + "/WORK");
  std::error_code ec;
  fs::create_hard_link(f.bin + "/qvrio", drive + "/PROG/qvrio", ec);
  if (ec) fs::copy_file(f.bin + "/qvrio", drive + "/PROG/qvrio");
  bench_write_file(drive + "/PROG/MACHINE.CFG",
                   "C=" + drive + "\n" + (pty.empty() ? "" : "COM1=" + pty + "\n"));
  if (with_personality) bench_write_file(drive + "/WORK/DEMO.QVR", f.personality);
  return drive;
}

std::string qvrio(const std::string& drive, const std::vector<std::string>& args) {
  std::vector<std::string> words{drive + "/PROG/qvrio"};
  words.insert(words.end(), args.begin(), args.end());
  pid_t q = bench_spawn(words, drive + "/WORK", drive + "/qvrio.out");
  int st = 0;
  if (q > 0) waitpid(q, &st, 0);
  return bench_read_file(drive + "/qvrio.out.err");
}

// The status "(NN)" of the last "text (NN)" message, or the first line that says what
// failed.
std::string failure_of(const std::string& err) {
  size_t close = err.rfind(")");
  while (close != std::string::npos) {
    size_t open = err.rfind('(', close);
    if (open == std::string::npos) break;
    const std::string inside = err.substr(open + 1, close - open - 1);
    if (!inside.empty() && inside.size() <= 3 &&
        std::all_of(inside.begin(), inside.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return inside;
    close = open == 0 ? std::string::npos : err.rfind(")", open - 1);
  }
  return "other";
}

std::string flash_of_state(const std::string& state) {
  const std::string map = bench_read_file(state + "/flash.map");
  std::string found;
  size_t at = 0;
  while ((at = map.find("block ", at)) != std::string::npos) {
    size_t eol = map.find('\n', at);
    const std::string line = map.substr(at, eol - at);
    char offset[32], reserved[32], name[32], file[128];
    if (std::sscanf(line.c_str(), "block %31s %31s %31s %127s", offset, reserved, name, file) ==
            4 &&
        (std::string(name) == "0000FFFF" || std::string(name) == "0000ffff"))
      found = bench_read_file(state + "/" + file);
    at = eol == std::string::npos ? map.size() : eol;
  }
  return found;
}

std::string eeprom_of_state(const std::string& state) {
  const std::string ee = bench_read_file(state + "/eeprom.bin");
  if (ee.size() < 2) return "";
  const size_t end = (static_cast<uint8_t>(ee[0]) << 8) | static_cast<uint8_t>(ee[1]);
  if (end + 2 > ee.size()) return "";
  const size_t len = (static_cast<uint8_t>(ee[end]) << 8) | static_cast<uint8_t>(ee[end + 1]);
  if (end + 2 + len > ee.size()) return "";
  return ee.substr(end + 2, len);
}

Outcome run_one(const Fixture& f, Road road, const Line& line, int seed, int slot) {
  const std::string name = "run" + std::to_string(slot);
  const std::string state = f.root + "/" + name + "-state";
  fs::remove_all(state);
  if (road == Road::READ)
    copy_tree(f.written_state, state);
  else
    fs::create_directories(state);
  BenchSim sim = bench_sim_start(
      f.bin + "/radiosim", {"--profile", "qvr2", "--pace", "--state", state, line.option, line.rate,
                            "--seed", std::to_string(seed)});
  const std::string drive = run_dir(f, name, sim.pty, road == Road::WRITE);
  Outcome o;
  const double t0 = bench_now_seconds();
  const std::string err =
      road == Road::WRITE ? qvrio(drive, {"/WSC", "DEMO"}) : qvrio(drive, {"/R", "DEMO"});
  o.seconds = bench_now_seconds() - t0;
  bench_sim_stop(sim);
  if (road == Road::WRITE) {
    const bool said_ok = err.find("Programming of radio complete.") != std::string::npos;
    const bool right = flash_of_state(state) == f.flash && eeprom_of_state(state) == f.eeprom;
    o.ok = said_ok && right;
    o.wrong = said_ok && !right;
  } else {
    const bool said_ok = err.find("Reading radio complete.") != std::string::npos;
    const bool right = bench_read_file(drive + "/WORK/DEMO.QVR") == f.clean_read;
    o.ok = said_ok && right;
    o.wrong = said_ok && !right;
  }
  if (!o.ok) o.failure = o.wrong ? "WRONG" : failure_of(err);
  fs::remove_all(drive);
  fs::remove_all(state);
  return o;
}

bool fixture_make(Fixture& f) {
  // The sample personality and the images a file-only build makes of it.
  const std::string base = run_dir(f, "base", "", false);
  fs::create_hard_link(f.bin + "/mksample", base + "/PROG/mksample");
  pid_t mk = bench_spawn({base + "/PROG/mksample", "DEMO"}, base + "/WORK", base + "/mk.out");
  int st = 0;
  waitpid(mk, &st, 0);
  f.personality = bench_read_file(base + "/WORK/DEMO.QVR");
  if (f.personality.empty()) return false;
  qvrio(base, {"/QVR2", "/WSC", "DEMO", "/ND"});
  f.flash = bench_read_file(base + "/WORK/DEMO.FL");
  f.eeprom = bench_read_file(base + "/WORK/DEMO.EE");
  if (f.flash.empty() || f.eeprom.empty()) return false;
  // A radio that holds them, and what a clean read of it gives.
  f.written_state = f.root + "/written";
  fs::create_directories(f.written_state);
  for (Road road : {Road::WRITE, Road::READ}) {
    const std::string state = f.root + "/clean-state";
    if (road == Road::READ) copy_tree(f.written_state, state);
    BenchSim sim = bench_sim_start(
        f.bin + "/radiosim",
        {"--profile", "qvr2", "--pace", "--state", road == Road::WRITE ? f.written_state : state});
    const std::string drive = run_dir(f, "clean", sim.pty, road == Road::WRITE);
    const std::string err = qvrio(drive, {road == Road::WRITE ? "/WSC" : "/R", "DEMO"});
    bench_sim_stop(sim);
    if (road == Road::READ) f.clean_read = bench_read_file(drive + "/WORK/DEMO.QVR");
    if (err.find(road == Road::WRITE ? "Programming of radio complete."
                                     : "Reading radio complete.") == std::string::npos) {
      std::fprintf(stderr, "noise_sweep: the clean %s failed:\n%s\n",
                   road == Road::WRITE ? "write" : "read", err.c_str());
      return false;
    }
  }
  return flash_of_state(f.written_state) == f.flash && !f.clean_read.empty();
}

}  // namespace

int main(int argc, char** argv) {
  const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const int parallel = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 8) : 4;
  Fixture f;
  f.bin = program_host_dir();
  char tmpl[] = "/tmp/noise-sweep-XXXXXX";
  f.root = mkdtemp(tmpl);
  if (!fixture_make(f)) {
    std::fprintf(stderr, "noise_sweep: could not set up the sample personality and radio\n");
    return 1;
  }
  std::printf(
      "noise_sweep: qvrio /WSC and /R of the sample personality against the simulated\n"
      "radio (qvr2, paced) over pseudo-terminals, %d seeds per line, %d at a time.\n\n",
      seeds, parallel);
  std::printf("%-12s %-5s %9s  %-28s %6s %9s %9s\n", "line", "road", "success",
              "failures by status", "wrong", "mean s", "wall s");
  int wrong_total = 0;
  for (const Line& line : LINES) {
    for (Road road : {Road::WRITE, Road::READ}) {
      std::vector<Outcome> outcomes(static_cast<size_t>(seeds));
      std::mutex m;
      int next = 0;
      const double t0 = bench_now_seconds();
      std::vector<std::thread> workers;
      for (int w = 0; w < parallel; ++w) {
        workers.emplace_back([&, w] {
          for (;;) {
            int seed;
            {
              std::lock_guard<std::mutex> lock(m);
              if (next >= seeds) return;
              seed = ++next;
            }
            outcomes[static_cast<size_t>(seed - 1)] = run_one(f, road, line, seed, w);
          }
        });
      }
      for (std::thread& t : workers) t.join();
      const double wall = bench_now_seconds() - t0;
      int ok = 0, wrong = 0;
      double total = 0;
      std::map<std::string, int> by;
      std::string failed_seeds;
      for (size_t i = 0; i < outcomes.size(); ++i) {
        const Outcome& o = outcomes[i];
        total += o.seconds;
        if (o.ok) {
          ++ok;
          continue;
        }
        if (o.wrong) ++wrong;
        ++by[o.failure];
        failed_seeds += " " + std::to_string(i + 1);
      }
      wrong_total += wrong;
      std::string failures;
      for (const auto& [status, n] : by)
        failures += (failures.empty() ? "" : " ") + status + ":" + std::to_string(n);
      if (failures.empty()) failures = "-";
      std::printf("%-12s %-5s %6d/%-2d  %-28s %6d %9.2f %9.1f%s%s\n", line.label,
                  road == Road::WRITE ? "/WSC" : "/R", ok, seeds, failures.c_str(), wrong,
                  total / seeds, wall,
                  failed_seeds.empty() ? "" : "   seeds:", failed_seeds.c_str());
      std::fflush(stdout);
    }
  }
  std::printf(
      "\nTargets: at least 19 of 20 at 0.1 %%, 18 of 20 at 0.3 %%, on both roads, for loss\n"
      "and garble; no write reports success while the radio holds other images.\n");
  std::error_code ec;
  fs::remove_all(f.root, ec);
  return wrong_total ? 1 : 0;
}
