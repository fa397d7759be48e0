// QVRIO's write and read roads through the real link against a simulated radio on a
// line that loses bytes: the seeded line that once made the write give up, and a lost
// byte of a doubled DLE in the middle of a read.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "radio/io/program_testutil.h"

namespace {

namespace fs = std::filesystem;

using QvrioNoise = RadioProgramTest;

// The 1-based position, among the bytes the radio sent, of the first 10 10 04 in a
// simulator trace; 0 when there is none.
long long doubled_dle_before_eot(const std::string& trace) {
  std::istringstream lines(trace);
  long long n = 0;
  std::vector<int> last;
  for (std::string line; std::getline(lines, line);) {
    size_t at = line.find("radio> ");
    if (at == std::string::npos) continue;
    std::istringstream hex(line.substr(at + 7));
    for (std::string h; hex >> h;) {
      ++n;
      last.push_back(std::stoi(h, nullptr, 16));
      if (last.size() > 3) last.erase(last.begin());
      if (last == std::vector<int>{0x10, 0x10, 0x04}) return n - 2;
    }
  }
  return 0;
}

TEST_F(QvrioNoise, AWriteRidesOutALostByteOfAOneFrameReply) {
  // This line loses a byte of the rate-change capability reply: the PC asks for the
  // frame again with SYN and must wait for the repeat.
  {
    auto sim = radio({"--profile", "qvr2", "--drop-rate", "0.001", "--seed", "2"});
    ProgramRun r = dir_.run({"/WSC", "DEMO"}, 120);
    EXPECT_NE(r.err.find("Programming of radio complete."), std::string::npos) << r.err;
  }
  // What the radio holds is what a clean write leaves.
  const std::string fl = sim_state_flash_personality(state_);
  const std::string ee = sim_state_eeprom_personality(state_);
  ASSERT_EQ(dir_.run({"/QVR2", "/WSC", "DEMO", "/ND"}).status, 1);
  EXPECT_EQ(read_host_file(work("DEMO.FL")), fl);
  EXPECT_EQ(read_host_file(work("DEMO.EE")), ee);
}

TEST_F(QvrioNoise, AReadLosingADleOfADoubledPairReadsTheSamePersonality) {
  const std::string trace = dir_.drive_c() + "/trace.txt";
  {
    auto sim = radio({"--profile", "qvr2"});
    ASSERT_EQ(dir_.run({"/WSC", "DEMO"}, 120).status, 1);
  }
  fs::rename(work("DEMO.QVR"), work("ORIG.QVR"));
  {
    auto sim = radio({"--profile", "qvr2", "--trace", trace});
    ProgramRun r = dir_.run({"/R", "DEMO"}, 120);
    ASSERT_NE(r.err.find("Reading radio complete."), std::string::npos) << r.err;
  }
  const std::string clean = read_host_file(work("DEMO.QVR"));
  const long long pair = doubled_dle_before_eot(read_host_file(trace));
  ASSERT_GT(pair, 0) << "the images hold no 10 04";
  fs::remove(work("DEMO.QVR"));
  {
    // The same read with the first DLE of that pair lost: on the line DLE EOT inside a
    // frame, which must be refused, not taken for the end of the data.
    auto sim = radio({"--profile", "qvr2", "--drop-byte", std::to_string(pair)});
    ProgramRun r = dir_.run({"/R", "DEMO"}, 120);
    EXPECT_NE(r.err.find("Reading radio complete."), std::string::npos) << r.err;
  }
  EXPECT_EQ(read_host_file(work("DEMO.QVR")), clean);
}

}  // namespace
