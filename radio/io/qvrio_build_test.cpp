// QVRIO processes that build image files without a radio: /RSIZE and the file-only write.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dosfs.h"
#include "radio/codec/keypad/keymap_defaults.h"
#include "radio/codec/keypad/keypad_file.h"
#include "radio/io/program_testutil.h"
#include "shared/personality/personality.h"
#include "shared/personality/utils.h"
#include "tools/samples/samples.h"

namespace {

namespace fs = std::filesystem;

// Reads four bytes, lowest first: 96 04 00 00 gives 0x496, or 1174. The caller must make sure that
// at + 3 lies inside the string. The uint8_t casts stop bytes from 0x80 up from sign-extending,
// and the top byte is widened to unsigned before it is shifted into bit 31.
uint32_t le32(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 |
         static_cast<uint8_t>(s[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

// Gives each test its own program directory holding a fresh DEMO.QVR. The test process writes that
// file through a DOS path, while the program under test runs separately and finds drive C: through
// MACHINE.CFG, so both must point at the same tree.
class QvrioBuild : public ::testing::Test {
 protected:
  QvrioBuild() : dir_("qvrio") {
    // Must come before personality_write, whose C: path is resolved through this mapping.
    dosfs_map_drive('C', dir_.drive_c());
    SettingsRecord settings;
    settings_defaults(settings);
    auto p = sample_personality(settings);
    EXPECT_EQ(personality_write(*p, "C:\\WORK\\DEMO.QVR", "DEMO", message_box_sink), 1);
  }
  // The mapping belongs to the test process, not to the fixture, so it is dropped before the next
  // test makes its own directory.
  ~QvrioBuild() override { dosfs_reset_drives(); }
  std::string work(const std::string& name) const { return dir_.work_dir() + "/" + name; }
  ProgramDir dir_;
};

TEST_F(QvrioBuild, FileOnlyWriteKeepsBothImageFiles) {
  ProgramRun r = dir_.run({"/QVR2", "/WSC", "DEMO"});
  // Status 1 alone proves little, since a failed write returns it too; the files checked next are
  // the real evidence.
  EXPECT_EQ(r.status, 1);
  ASSERT_TRUE(fs::exists(work("DEMO.EE"))) << r.err;
  ASSERT_TRUE(fs::exists(work("DEMO.FL")));
  const std::string ee = read_host_file(work("DEMO.EE"));
  const std::string fl = read_host_file(work("DEMO.FL"));
  // Both files end with the same trailer: the CRC of the whole flash image.
  ASSERT_GE(ee.size(), 2u);
  ASSERT_GE(fl.size(), 2u);
  EXPECT_EQ(ee.substr(ee.size() - 2), fl.substr(fl.size() - 2));
  EXPECT_EQ(r.err.find("Programming of radio complete."), std::string::npos);
}

// A plain write first supplies the expected sizes. Its files are then deleted, so that their
// absence after /RSIZE shows that the second run cleaned up its own and did not merely leave old
// ones alone.
TEST_F(QvrioBuild, RsizeStoresTheSizesOfTheFilesItBuiltAndRemovesThem) {
  ProgramRun keep = dir_.run({"/QVR2", "/WSC", "DEMO", "/ND"});
  ASSERT_EQ(keep.status, 1);
  const auto ee_size = fs::file_size(work("DEMO.EE"));
  const auto fl_size = fs::file_size(work("DEMO.FL"));
  fs::remove(work("DEMO.EE"));
  fs::remove(work("DEMO.FL"));

  ProgramRun r = dir_.run({"/QVR2", "/RSIZE", "DEMO"});
  EXPECT_EQ(r.status, 1);
  const std::string settings = read_host_file(dir_.prog_dir() + "/OVRLAY.OVR");
  // Stops the test on a short or absent file, which le32 would otherwise read past the end of.
  ASSERT_EQ(settings.size(), 1174u);
  // The flash size comes first, at bytes 640 to 643, and the EEPROM size follows at 644 to 647.
  EXPECT_EQ(le32(settings, 640), fl_size);
  EXPECT_EQ(le32(settings, 644), ee_size);
  EXPECT_FALSE(fs::exists(work("DEMO.EE")));
  EXPECT_FALSE(fs::exists(work("DEMO.FL")));
}

TEST_F(QvrioBuild, RsizeOfAnotherBandFailsSilentlyAndWritesNoSettings) {
  // Without a file-only word the band split code is 0, which stands for band code 1: the
  // sample personality of band code 20 fails the check and nothing is stored.
  ProgramRun r = dir_.run({"/RSIZE", "DEMO"});
  EXPECT_EQ(r.status, 1);
  // The fixture only fills a settings record in memory and never saves it, so a file here could
  // only come from the run.
  EXPECT_FALSE(fs::exists(dir_.prog_dir() + "/OVRLAY.OVR"));
  EXPECT_TRUE(r.err.empty()) << r.err;
  EXPECT_FALSE(fs::exists(work("DEMO.EE")));
}

TEST_F(QvrioBuild, AMissingPersonalityBuildsNothing) {
  ProgramRun r = dir_.run({"/QVR2", "/WSC", "NOSUCH"});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fs::exists(work("NOSUCH.EE")));
  // With the status at 1 either way, this message is what tells the failure apart from a success.
  EXPECT_NE(r.err.find("Error writing radio. "), std::string::npos) << r.err;
}

TEST_F(QvrioBuild, AFileOnlyTavenWriteBuildsTheKeypadData) {
  // Settings that choose the keypad file PAD1 in C:\WORK.
  SettingsRecord settings;
  settings_defaults(settings);
  namespace f = settings_field;
  settings.set_text(f::PERSONALITY_DIR, f::DIR_WIDTH, "C:\\WORK");
  settings.set_text(f::KEYPAD_DIR, f::DIR_WIDTH, "C:\\WORK");
  settings.set_text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH, "PAD1");
  // Saved to the program directory before the run, because the program loads its settings once at
  // start-up.
  ASSERT_EQ(settings_save(settings, "C:\\PROG"), 1);
  KeypadFileRecord pad;
  keymap_system_defaults(pad);
  ASSERT_EQ(keypad_file_write("C:\\WORK", "CUK", "PAD1", pad), 1);

  ProgramRun r = dir_.run({"/TAVEN", "/WSC", "DEMO"});
  EXPECT_EQ(r.status, 1) << r.err;
  ASSERT_TRUE(fs::exists(work("PAD1.KTB"))) << r.err;
  EXPECT_EQ(fs::file_size(work("PAD1.KTB")), 99u);
  EXPECT_TRUE(fs::exists(work("DEMO.FL")));
}

}  // namespace
