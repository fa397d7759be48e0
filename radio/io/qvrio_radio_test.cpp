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

class QvrioRadio : public ::testing::Test {
 protected:
  QvrioRadio() : dir_("qvrio") {
    dosfs_map_drive('C', dir_.drive_c());
    SettingsRecord settings;
    settings_defaults(settings);
    auto p = sample_personality(settings);
    EXPECT_EQ(personality_write(*p, "C:\\WORK\\DEMO.QVR", "DEMO", message_box_sink), 1);
    state_ = dir_.drive_c() + "/SIMSTATE";
    fs::create_directories(state_);
  }
  ~QvrioRadio() override { dosfs_reset_drives(); }

  // Starts the simulator and maps its terminal as COM1.
  std::unique_ptr<SimProcess> radio(std::vector<std::string> args) {
    args.insert(args.end(), {"--state", state_});
    auto sim = std::make_unique<SimProcess>(args);
    EXPECT_FALSE(sim->pty().empty());
    dir_.machine_line("COM1=" + sim->pty());
    return sim;
  }
  std::string work(const std::string& name) const { return dir_.work_dir() + "/" + name; }

  ProgramDir dir_;
  std::string state_;
};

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

}  // namespace
