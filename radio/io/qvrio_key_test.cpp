// QVRIO writing a personality with key encryption into the simulated radio on a
// pseudo-terminal: the radio's table 170 is made to the personality's size once and
// left alone by the next write.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dosfs.h"
#include "radio/io/program_testutil.h"
#include "shared/personality/personality.h"
#include "shared/personality/utils.h"
#include "tools/samples/samples.h"

namespace {

namespace fs = std::filesystem;

struct Table {
  size_t address = 0;
  int length = -1;  // data bytes (the object less its 10 header bytes)
};

uint8_t at(const std::string& s, size_t i) {
  return static_cast<uint8_t>(s[i]);
}

// Walks the chain of an EEPROM image as the radio does.
Table chain_find(const std::string& ee, uint16_t id) {
  const size_t end = std::min<size_t>(at(ee, 0) << 8 | at(ee, 1), ee.size());
  for (size_t pos = 2; pos + 10 <= end;) {
    if (at(ee, pos + 2) != 0xFF || at(ee, pos + 3) != 0xFF) break;
    const int object = at(ee, pos + 8) * at(ee, pos + 9) - 4 + at(ee, pos + 7) + 10;
    if (object < 10) break;
    if ((at(ee, pos + 4) << 8 | at(ee, pos + 5)) == id) return {pos, object - 10};
    pos = (pos + static_cast<size_t>(object) + 1) & ~size_t{1};
  }
  return {};
}

TEST(QvrioKeyEncryption, WriteMakesTable170OnceAndThenLeavesIt) {
  ProgramDir dir("qvrio");
  dosfs_map_drive('C', dir.drive_c());
  SettingsRecord settings;
  settings_defaults(settings);
  auto p = sample_personality(settings);
  set(p->options, opt::MAX_KEY_BANK, 2);
  set(p->options, opt::KEY_SIZE, 8);
  ASSERT_EQ(personality_write(*p, "C:\\WORK\\DEMO.QVR", "DEMO", message_box_sink), 1);
  dosfs_reset_drives();
  const std::string state = dir.drive_c() + "/SIMSTATE";
  const std::string trace = dir.drive_c() + "/trace.txt";
  fs::create_directories(state);
  SimProcess sim({"--profile", "qvr2", "--state", state, "--trace", trace});
  ASSERT_FALSE(sim.pty().empty());
  dir.machine_line("COM1=" + sim.pty());

  ProgramRun first = dir.run({"/WSC", "DEMO"}, 120);
  EXPECT_EQ(first.status, 1);
  ASSERT_NE(first.err.find("Programming of radio complete."), std::string::npos) << first.err;
  const std::string ee = read_host_file(state + "/eeprom.bin");
  const Table t = chain_find(ee, 0x00AA);
  ASSERT_EQ(t.length, 268);
  EXPECT_EQ(ee.substr(t.address + 6, 4), std::string("\x04\x84\x02\x46", 4));
  EXPECT_FALSE(fs::exists(dir.work_dir() + "/DEMO.KEY"));  // the work copy is gone
  EXPECT_EQ(chain_find(ee, 0x000D).address, 2u);           // the tracking record stays first

  const size_t traced = read_host_file(trace).size();
  ProgramRun second = dir.run({"/WSC", "DEMO"}, 120);
  EXPECT_EQ(second.status, 1);
  ASSERT_NE(second.err.find("Programming of radio complete."), std::string::npos) << second.err;
  EXPECT_EQ(read_host_file(state + "/eeprom.bin"), ee);
  // Nothing but the EEPROM personality went into the EEPROM: no EEPROM write at all.
  const std::string later = read_host_file(trace).substr(traced);
  EXPECT_EQ(later.find("command 18"), std::string::npos);
  EXPECT_NE(later.find("command 16"), std::string::npos);
}

}  // namespace
