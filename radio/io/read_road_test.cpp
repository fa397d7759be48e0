// The read road's files: what a failed read leaves, which personality it refuses to
// replace, and the modes of the image files it keeps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "radio/io/program_testutil.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the read road's file tests, with helpers that look at the host file system directly
// instead of through the program's own file layer.
class ReadRoadFiles : public RadioProgramTest {
 protected:
  // Gives the permission bits, or 07777 when stat fails, so a missing file cannot pass for one of
  // the expected modes 0600 or 0644.
  unsigned mode_of(const std::string& name) const {
    struct stat st {};
    return stat(work(name).c_str(), &st) == 0 ? st.st_mode & 07777 : 07777u;
  }
  // Counts directory entries whose name begins with ".~". Searching backwards from position 0 can
  // match only there, which makes rfind a prefix test.
  int temporaries() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_.work_dir()))
      if (e.path().filename().string().rfind(".~", 0) == 0) ++n;
    return n;
  }
};

TEST_F(ReadRoadFiles, AFailedReadLeavesTheOldImageFilesAsTheyWere) {
  {
    // The block ends this simulator's lifetime before the loop makes one for each fault.
    auto sim = radio({"--profile", "qvr2"});
    ASSERT_EQ(dir_.run({"/WSC", "DEMO"}, 120).status, 1);
  }
  // Flash is read before EEPROM, so the second and third cases fail with the flash part already
  // complete and show that it is not installed alone.
  const struct {
    const char* fault;
    const char* value;
    const char* step;
  } cases[] = {
      {"--silent-after", "6", "Error: Reading Flash Personality"},
      {"--silent-after", "7", "Error: Reading Eprom Personality"},  // the flash part was read whole
      // A radio that answers the EEPROM personality read with its status alone.
      {"--force-status", "eeprom-personality-read=22",
       "Radio- EEPROM programming error (22)\nError: Reading Eprom Personality"},
  };
  for (const auto& c : cases) {
    // Rewritten for each case, so a file damaged by one fault cannot affect the checks of the
    // next.
    write_host_file(work("X.FL"), "old flash");
    write_host_file(work("X.EE"), "old eeprom");
    auto sim = radio({"--profile", "qvr2", c.fault, c.value});
    ProgramRun r = dir_.run({"/R", "X", "/NE"}, 120);
    EXPECT_NE(r.err.find(c.step), std::string::npos) << r.err;
    EXPECT_EQ(read_host_file(work("X.FL")), "old flash") << c.step;
    EXPECT_EQ(read_host_file(work("X.EE")), "old eeprom") << c.step;
    // Conversion starts only after both images are installed, so a failed read must leave no
    // personality either.
    EXPECT_FALSE(fs::exists(work("X.QVR")));
    EXPECT_EQ(temporaries(), 0) << c.step;
  }
}

TEST_F(ReadRoadFiles, APersonalityThatCannotBeReplacedIsRefusedBeforeTheRadioIsRead) {
  auto sim = radio({"--profile", "qvr2"});
  ASSERT_EQ(dir_.run({"/WSC", "DEMO"}, 120).status, 1);
  write_host_file(work("RO.QVR"), "read-only");
  ASSERT_EQ(chmod(work("RO.QVR").c_str(), 0444), 0);
  fs::create_directory(work("DIR.QVR"));
  for (const char* name : {"RO", "DIR"}) {
    // The refusal must come before the overwrite question, so it has to look the same with /NE and
    // without it.
    for (const char* ne : {"/NE", "/ND"}) {
      ProgramRun r = dir_.run({"/R", name, ne}, 120);
      // The successful /WSC run above also exits with 1, so the status proves little here; the box
      // text and the absent standby message carry the test.
      EXPECT_EQ(r.status, 1);
      const std::string box = std::string("Error: Unable to open file\nC:\\WORK\\") + name + ".QVR";
      EXPECT_NE(r.err.find(box), std::string::npos) << name << ne << ": " << r.err;
      EXPECT_EQ(r.err.find("Reading personality from radio."), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists(work(std::string(name) + ".EE")));
    }
  }
  EXPECT_EQ(read_host_file(work("RO.QVR")), "read-only");
  EXPECT_TRUE(fs::is_directory(work("DIR.QVR")));
}

TEST_F(ReadRoadFiles, KeptImageFilesHaveTheModesOfBuiltOnes) {
  auto sim = radio({"--profile", "qvr2"});
  ASSERT_EQ(dir_.run({"/WSC", "DEMO"}, 120).status, 1);
  // An old image with wider permissions shows that the mode comes from the install and is not
  // inherited from the replaced file.
  write_host_file(work("KEEP.EE"), "old");
  ASSERT_EQ(chmod(work("KEEP.EE").c_str(), 0644), 0);
  // Fixes the umask so that an ordinary file comes out as 0666 less 022, which is 0644. It is
  // restored before the first assertion that could leave the test early.
  const mode_t saved = umask(022);
  ProgramRun r = dir_.run({"/R", "KEEP", "/ND", "/NE"}, 120);
  umask(saved);
  ASSERT_EQ(r.status, 1);
  ASSERT_TRUE(fs::exists(work("KEEP.QVR"))) << r.err;
  EXPECT_EQ(mode_of("KEEP.EE"), 0600u);  // private, though the file it replaced was not
  EXPECT_EQ(mode_of("KEEP.FL"), 0644u);
  EXPECT_EQ(mode_of("KEEP.QVR"), 0644u);
  EXPECT_EQ(temporaries(), 0);
}

}  // namespace
