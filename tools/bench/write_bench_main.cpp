// write_bench: measures `qvrio /WSC` of a large personality into the simulated radio over a
// pseudo-terminal, with the radio pacing its output at the wire rate, at 9600, 19200 and
// 38400 baud. For each rate it prints the measured time, the protocol's bound (every byte
// on the wire at the rate in force, plus the waits the protocol mandates: 6 ticks after
// each DLE EOT the PC sends (also one the radio drops because it listens at another
// rate), 3 after each enquiry (and 1 more for an answer that does not come), 3 after DLE
// CAN, 1 after each answered radio frame, 2 after each status request, and the radio's
// 1 ms turnaround per answer), their
// ratio and the CPU seconds qvrio used.
//
// Run it after scripts/build:   build/bin/write_bench
// (it uses qvrio, mksample and radiosim from its own directory).
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/progdir.h"
#include "tools/bench/bench_process.h"

namespace fs = std::filesystem;

namespace {

struct Bound {
  double wire = 0;   // seconds of bytes on the wire
  double waits = 0;  // seconds of mandated waits
  long bytes = 0;
  double first = -1, last = 0;  // trace times of the first PC byte and the last event
};

// Reads the simulator's trace: "T pc> hex ...", "T radio> hex ...", "T PC line R baud ...",
// "T end of transmission", "T handshake: ...", "T application link ready", "T command 1B ...".
// With pacing the simulator logs what the PC sends byte by byte, so consecutive PC bytes
// that follow each other at the wire rate are joined back into the chunk they were sent as.
struct Chunk {
  bool from_pc = false;
  std::vector<std::string> bytes;
};

Bound protocol_bound(const std::string& trace_path) {
  const double tick = 65536.0 / 1193182.0;
  std::ifstream in(trace_path);
  Bound b;
  double rate = 9600;
  bool radio_frame_pending = false;
  double rate_switch_at = -1;
  Chunk chunk;
  double chunk_end = 0;
  auto finish = [&]() {
    if (chunk.bytes.empty()) return;
    const std::vector<std::string>& bytes = chunk.bytes;
    const bool data_frame =
        bytes.size() > 2 && bytes[0] == "10" && (bytes[1] == "01" || bytes[1] == "02");
    if (!chunk.from_pc) {
      b.waits += 0.001;  // the radio's turnaround
      radio_frame_pending = data_frame;
    } else if (bytes.size() == 2 && bytes[1] == "05") {
      b.waits += 4 * tick;  // an enquiry: 3 ticks, and 1 more to read an answer
    } else if (bytes.size() == 2 && bytes[1] == "04") {
      b.waits += 6 * tick;  // DLE EOT, heard by the radio or not
    } else if (radio_frame_pending && bytes.size() >= 2 && bytes[1] == "06") {
      b.waits += tick;  // the PC's pause after answering a radio frame
      radio_frame_pending = false;
    }
    chunk.bytes.clear();
  };
  for (std::string line; std::getline(in, line);) {
    std::istringstream w(line);
    std::string time, who;
    w >> time >> who;
    const double t = std::atof(time.c_str());
    if (who == "pc>" && b.first < 0) b.first = t;
    b.last = t;
    if (who == "radio>" && rate_switch_at >= 0) {
      b.waits += t - rate_switch_at;  // the radio's own time to change its rate
      rate_switch_at = -1;
    }
    if (who == "rate") rate_switch_at = t;
    if (who == "PC") {
      std::string word;
      w >> word >> rate;
      continue;
    }
    // The simulator's note on bytes sent at a rate it does not listen at comes between
    // the bytes of one chunk: it neither ends the chunk nor counts as an event.
    if (who == "bytes" && line.find("bytes lost") != std::string::npos) continue;
    if (who == "pc>" || who == "radio>") {
      std::vector<std::string> bytes;
      for (std::string h; w >> h;) bytes.push_back(h);
      const double byte_time = 10.0 / rate;
      const bool joins =
          who == "pc>" && chunk.from_pc && !chunk.bytes.empty() && t - chunk_end <= 3 * byte_time;
      if (!joins) finish();
      chunk.from_pc = who == "pc>";
      chunk.bytes.insert(chunk.bytes.end(), bytes.begin(), bytes.end());
      chunk_end = t;
      b.bytes += long(bytes.size());
      b.wire += double(bytes.size()) * byte_time;
      continue;
    }
    finish();
    if (line.find("handshake:") != std::string::npos) b.waits -= tick;  // answered at once
    if (line.find("application link ready") != std::string::npos) b.waits += 3 * tick;
    if (line.find("command 1B") != std::string::npos) b.waits += 2 * tick;
  }
  finish();
  return b;
}

}  // namespace

int main() {
  const std::string bin = program_host_dir();
  char tmpl[] = "/tmp/write-bench-XXXXXX";
  const std::string root = mkdtemp(tmpl);
  const std::string drive = root + "/drive", prog = drive + "/PROG", work = drive + "/WORK";
  fs::create_directories(prog);
  fs::create_directories(work);
  for (const char* p : {"qvrio", "mksample"}) fs::copy_file(bin + "/" + p, prog + "/" + p);
  std::ofstream(prog + "/MACHINE.CFG") << "C=" << drive << "\n";
  pid_t mk = bench_spawn({prog + "/mksample", "BIG", "--large"}, work, root + "/mksample.out");
  int st = 0;
  waitpid(mk, &st, 0);
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
    std::fprintf(stderr, "write_bench: could not write the sample personality\n");
    return 1;
  }
  std::printf(
      "write_bench: qvrio /WSC of a large personality into the simulated radio,\n"
      "paced at the wire rate over a pseudo-terminal. Run: build/bin/write_bench\n\n");
  std::printf(
      "measured: from the PC's first byte to the last exchange of the session;\n"
      "whole run: qvrio's start to its exit (the image build included).\n\n");
  std::printf("%7s %10s %10s %7s %10s %9s %9s %8s\n", "baud", "measured", "bound", "ratio",
              "whole run", "cpu s", "cpu %", "bytes");
  // The radio's highest rate caps the link: at 9600 it stays where it was found; a radio
  // that answers only at 19200 and goes no higher is found there on the second rate, so
  // that row holds the search at 9600 that went unanswered (its enquiries and the DLE EOT
  // the radio dropped, each with its wait, are in the bound too).
  const struct {
    int baud;
    std::vector<std::string> radio;
    const char* note;
  } rates[] = {{9600, {"--max-rate-index", "4"}, ""},
               {19200,
                {"--max-rate-index", "5", "--answer-rates", "19200"},
                "  (includes the failed 9600 search)"},
               {38400, {"--max-rate-index", "6"}, ""}};
  int failures = 0;
  for (const auto& r : rates) {
    const std::string state = root + "/state" + std::to_string(r.baud);
    const std::string trace = root + "/trace" + std::to_string(r.baud) + ".txt";
    fs::create_directories(state);
    std::vector<std::string> args{"--profile", "qvr2",    "--pace", "--state",
                                  state,       "--trace", trace};
    args.insert(args.end(), r.radio.begin(), r.radio.end());
    BenchSim sim = bench_sim_start(bin + "/radiosim", args);
    std::ofstream(prog + "/MACHINE.CFG") << "C=" << drive << "\nCOM1=" << sim.pty << "\n";
    const double t0 = bench_now_seconds();
    pid_t q = bench_spawn({prog + "/qvrio", "/WSC", "BIG", "/NE"}, work, root + "/qvrio.out");
    rusage use{};
    wait4(q, &st, 0, &use);
    const double measured = bench_now_seconds() - t0;
    bench_sim_stop(sim);
    const std::string e = bench_read_file(root + "/qvrio.out.err");
    if (e.find("Programming of radio complete.") == std::string::npos &&
        e.find("Error") != std::string::npos) {
      std::fprintf(stderr, "write_bench: the write at %d baud failed:\n%s\n", r.baud, e.c_str());
      ++failures;
      continue;
    }
    const Bound b = protocol_bound(trace);
    const double bound = b.wire + b.waits;
    const double link_time = b.last - b.first;
    const double cpu = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                       double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    std::printf("%7d %9.3fs %9.3fs %7.3f %9.3fs %9.3f %8.2f%% %8ld%s\n", r.baud, link_time, bound,
                link_time / bound, measured, cpu, 100.0 * cpu / measured, b.bytes, r.note);
  }
  std::printf("\nTarget: ratio at most 1.10, CPU at most 2%% of the wall time.\n");
  std::error_code ec;
  fs::remove_all(root, ec);
  return failures ? 1 : 0;
}
