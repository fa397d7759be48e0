// QVRIO against the simulated radio on a pseudo-terminal mapped as COM1.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dosfs.h"
#include "radio/io/program_testutil.h"
#include "shared/personality/personality.h"
#include "shared/personality/utils.h"
#include "tools/samples/samples.h"

namespace {

namespace fs = std::filesystem;

using QvrioRadio = RadioProgramTest;

TEST_F(QvrioRadio, WriteLeavesTheImagesOfAFileOnlyBuildInTheRadio) {
  ProgramRun build = dir_.run({"/QVR2", "/WSC", "DEMO", "/ND"});
  ASSERT_EQ(build.status, 1) << build.err;
  const std::string fl = read_host_file(work("DEMO.FL"));
  const std::string ee = read_host_file(work("DEMO.EE"));
  fs::remove(work("DEMO.FL"));
  fs::remove(work("DEMO.EE"));

  auto sim = radio({"--profile", "qvr2"});
  ProgramRun r = dir_.run({"/WSC", "DEMO"}, 120);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Programming of radio complete."), std::string::npos) << r.err;
  EXPECT_EQ(sim_state_flash_personality(state_), fl);
  EXPECT_EQ(sim_state_eeprom_personality(state_), ee);
  // Without /ND the image files are gone.
  EXPECT_FALSE(fs::exists(work("DEMO.FL")));
  EXPECT_FALSE(fs::exists(work("DEMO.EE")));
}

// Beside the radio's code the flash image fits when it fills the free flash exactly (its
// length word included); one byte less and the radio's code is rewritten first, which
// erases the flash and makes the room.
TEST_F(QvrioRadio, AFlashImageThatFillsTheFreeFlashExactlyIsWrittenBesideTheCode) {
  ASSERT_EQ(dir_.run({"/QVR2", "/WSC", "DEMO", "/ND"}).status, 1);
  const std::string fl = read_host_file(work("DEMO.FL"));
  const std::string ee = read_host_file(work("DEMO.EE"));
  fs::remove(work("DEMO.FL"));
  fs::remove(work("DEMO.EE"));
  const size_t length = (fl.size() + 2 + 1) & ~size_t{1};
  fs::create_directories(work("BIN"));  // the radio code directory: the code read goes there
  for (size_t free_flash : {length, length - 1}) {
    SCOPED_TRACE(free_flash);
    fs::remove_all(state_);
    fs::create_directories(state_);
    auto sim = radio({"--profile", "qvr2", "--free-flash", std::to_string(free_flash)});
    ProgramRun r = dir_.run({"/WSC", "DEMO"}, 120);
    EXPECT_NE(r.err.find("Programming of radio complete."), std::string::npos) << r.err;
    EXPECT_TRUE(sim_state_flash_personality(state_) == fl);
    EXPECT_TRUE(sim_state_eeprom_personality(state_) == ee);
    // The gap that made the free flash is gone only when the code was rewritten.
    const std::string map = read_host_file(state_ + "/flash.map");
    EXPECT_EQ(map.find("gap") != std::string::npos, free_flash == length) << map;
    EXPECT_EQ(r.err.find("Writing Radio Code.") != std::string::npos, free_flash != length)
        << r.err;
  }
}

TEST_F(QvrioRadio, RinfoStoresWhatTheRadioIs) {
  auto sim = radio({"--profile", "qvr2"});
  ProgramRun r = dir_.run({"/RINFO", "X"}, 120);
  EXPECT_EQ(r.status, 1);
  const std::string s = read_host_file(dir_.prog_dir() + "/OVRLAY.OVR");
  ASSERT_EQ(s.size(), 1174u);
  EXPECT_EQ(s[638], 2);  // model: QVR-2
  EXPECT_EQ(s[639], 0);  // ROM 8 with a 256 K flash
  EXPECT_EQ(s[648], 1);  // answered
}

TEST_F(QvrioRadio, ASilentRadioFailsAtTheConnectBeforeAnyImageFileExists) {
  auto sim = radio({"--profile", "qvr2", "--silent"});
  ProgramRun r = dir_.run({"/WSC", "DEMO"}, 120);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("PC- Timeout, radio not responding (60)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Error: Initializing Radio Communication"), std::string::npos);
  EXPECT_FALSE(fs::exists(work("DEMO.FL")));

  ProgramRun info = dir_.run({"/RINFO", "X"}, 120);
  EXPECT_NE(info.err.find("Warning - Radio serial communication failed "), std::string::npos);
  const std::string s = read_host_file(dir_.prog_dir() + "/OVRLAY.OVR");
  ASSERT_EQ(s.size(), 1174u);
  EXPECT_EQ(s[638], 0);
  EXPECT_EQ(s[648], 0);
}

TEST_F(QvrioRadio, ReadBringsBackAPersonalityThatBuildsTheSameImages) {
  auto sim = radio({"--profile", "qvr2"});
  ASSERT_EQ(dir_.run({"/WSC", "DEMO"}, 120).status, 1);
  const std::string fl = sim_state_flash_personality(state_);
  const std::string ee = sim_state_eeprom_personality(state_);

  // Read back under the same name (the name is part of the image's descriptor).
  fs::remove(work("DEMO.QVR"));
  ProgramRun r = dir_.run({"/R", "demo"}, 120);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Reading radio complete."), std::string::npos) << r.err;
  ASSERT_TRUE(fs::exists(work("DEMO.QVR")));
  EXPECT_FALSE(fs::exists(work("DEMO.FL")));

  // The personality read back builds the images the radio holds.
  ASSERT_EQ(dir_.run({"/QVR2", "/WSC", "DEMO", "/ND"}).status, 1);
  EXPECT_EQ(read_host_file(work("DEMO.FL")), fl);
  EXPECT_EQ(read_host_file(work("DEMO.EE")), ee);
}

TEST_F(QvrioRadio, AnExistingPersonalityIsOverwrittenOnlyWhenAllowed) {
  auto sim = radio({"--profile", "qvr2"});
  ASSERT_EQ(dir_.run({"/WSC", "DEMO"}, 120).status, 1);
  write_host_file(work("OLD.QVR"), "old");
  // Nobody can answer the question: the answer is N and the file stays.
  EXPECT_EQ(dir_.run({"/R", "OLD"}, 120).status, 1);
  EXPECT_EQ(read_host_file(work("OLD.QVR")), "old");
  // /NE overwrites without asking.
  EXPECT_EQ(dir_.run({"/R", "OLD", "/NE"}, 120).status, 1);
  EXPECT_NE(read_host_file(work("OLD.QVR")), "old");
}

TEST_F(QvrioRadio, ARadioOfAnUnknownBandSplitIsNotRead) {
  auto sim = radio({"--profile", "qvr2", "--band", "16"});
  ProgramRun r = dir_.run({"/R", "X"}, 120);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Error:  Radio's band split is unknown.  "), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(work("X.FL")));
  EXPECT_FALSE(fs::exists(work("X.QVR")));
}

TEST_F(QvrioRadio, AnOldCodeGroupIsRefusedBeforeAnyImageFileExists) {
  auto sim = radio({"--profile", "qvr2", "--code-group", "4"});
  ProgramRun r = dir_.run({"/WSC", "DEMO"}, 120);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("        Please update Radio Code to Group 5."), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(work("DEMO.FL")));
  EXPECT_FALSE(fs::exists(work("DEMO.EE")));
}

TEST_F(QvrioRadio, FailuresDuringTheWriteEndWithTheRoadsMessageAndNoFilesLeft) {
  struct Case {
    std::vector<std::string> radio;
    const char* link_text;  // the status shown before the road's message
  };
  // A radio that hangs up in the flash data or stops answering leaves frames without
  // their acknowledgement.
  const Case cases[] = {
      {{"--hangup-after", "1500"}, "Protocol- Transmit error  (8)\n"},
      {{"--silent-after", "10"}, "Protocol- Transmit error  (8)\n"},
      {{"--force-status", "eeprom-data-write=22"}, "Radio- EEPROM programming error (22)\n"},
  };
  for (const Case& c : cases) {
    fs::remove_all(state_);
    fs::create_directories(state_);
    std::vector<std::string> args{"--profile", "qvr2"};
    args.insert(args.end(), c.radio.begin(), c.radio.end());
    auto sim = radio(args);
    ProgramRun r = dir_.run({"/WSC", "DEMO"}, 120);
    EXPECT_EQ(r.status, 1) << c.radio[0];
    EXPECT_NE(r.err.find("Error writing radio. \nRadio not programmed."), std::string::npos)
        << c.radio[0] << ": " << r.err;
    EXPECT_NE(r.err.find(c.link_text), std::string::npos) << c.radio[0] << ": " << r.err;
    EXPECT_EQ(r.err.find("Programming of radio complete."), std::string::npos) << c.radio[0];
    EXPECT_FALSE(fs::exists(work("DEMO.FL"))) << c.radio[0];
    EXPECT_FALSE(fs::exists(work("DEMO.EE"))) << c.radio[0];
  }
}

TEST_F(QvrioRadio, NoRunCodeCommandWithNj) {
  const std::string trace = dir_.drive_c() + "/trace.txt";
  auto sim = radio({"--profile", "qvr2", "--trace", trace});
  ASSERT_EQ(dir_.run({"/WSC", "DEMO", "/NJ"}, 120).status, 1);
  sim.reset();
  const std::string t = read_host_file(trace);
  EXPECT_NE(t.find("command 16"), std::string::npos);  // the EEPROM image went out
  EXPECT_EQ(t.find("command 1A"), std::string::npos);  // and no run-code command
}

TEST_F(QvrioRadio, ASwitchablePersonalityIsRefusedUnlessTheFilesAreKept) {
  // One 12.5 kHz trunked set beside 25 kHz channels.
  SettingsRecord settings;
  settings_defaults(settings);
  auto p = sample_personality(settings, "MIXED");
  set(p->trunked_sets[0], tset::BANDWIDTH_FLAGS, uint8_t(1));
  ASSERT_EQ(personality_write(*p, "C:\\WORK\\MIXED.QVR", "MIXED", message_box_sink), 1);
  auto sim = radio({"--profile", "qvr2"});
  ProgramRun refused = dir_.run({"/WSC", "MIXED"}, 120);
  EXPECT_NE(refused.err.find("Error:  This is a switchable personality and cannot"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(sim_state_flash_personality(state_), "");
  ProgramRun kept = dir_.run({"/WSC", "MIXED", "/ND"}, 120);
  EXPECT_NE(kept.err.find("Programming of radio complete."), std::string::npos) << kept.err;
}

}  // namespace
