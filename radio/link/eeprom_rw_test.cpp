// The EEPROM read/write test against the simulated radio: a sound EEPROM passes and is
// restored, one that keeps its old contents fails at the first word that differs, and a
// restore that fails keeps the saved image.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "radio/link/eeprom_selftest.h"
#include "radio/link/eeprom_testutil.h"
#include "radio/link/radio_commands.h"

namespace {

// Does nothing when called. Passing it is what matters: eeprom_test takes a callback that isn't
// null as the sign to run quietly, without boxes or an operator prompt.
void quiet_progress(Link&, const char*, void*) {}

// n must be even, because each step writes two bytes; an odd n would put the last one behind the
// vector's end.
ByteVec repeated(uint8_t a, uint8_t b, size_t n) {
  ByteVec v(n);
  for (size_t i = 0; i < n; i += 2) {
    v[i] = a;
    v[i + 1] = b;
  }
  return v;
}

// Standard input from /dev/null for the test's lifetime.
struct StdinFromNull {
  // A duplicate of the old standard input is held in `saved`, since dup2 closes what descriptor 0
  // referred to; the destructor puts it back from there.
  StdinFromNull() : saved(dup(STDIN_FILENO)) {
    const int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, STDIN_FILENO);
    close(null_fd);
  }
  ~StdinFromNull() {
    dup2(saved, STDIN_FILENO);
    close(saved);
  }
  int saved;
};

ByteVec host_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return ByteVec(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(EepromTest, SoundEepromPassesAndIsRestored) {
  struct Case {
    uint16_t pattern;
    bool quiet;
  };
  const Case cases[] = {{0, false}, {0x1234, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    WorkHere here;
    SimRig rig(profile_named("taven"));  // 8 KiB: only the first 2048 bytes are tested
    ASSERT_EQ(rig.connect(), LINK_OK);
    // These bytes lie behind the 2048 tested ones, so the comparison with `before` also shows that
    // neither the pattern nor the restore reaches past the tested range.
    rig.sim->eeprom_store(3000, {1, 2, 3});
    const ByteVec before = rig.sim->eeprom();
    link_verbose_set(rig.link, true);
    testing::internal::CaptureStdout();
    const LinkStatus s = eeprom_test(rig.link, c.pattern, c.quiet ? quiet_progress : nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s, LINK_OK) << out;
    EXPECT_EQ(rig.sim->eeprom(), before);
    // After a restore that worked, the work directory with the saved image must be gone.
    EXPECT_TRUE(here.work_dirs().empty());
    if (c.quiet) {
      EXPECT_EQ(out.find("******"), std::string::npos) << out;
    } else {
      EXPECT_NE(out.find("\r****** Write Data pattern = aa 55\n"), std::string::npos) << out;
      EXPECT_NE(out.find("\n****** \xB3 EEPROM read/write test was successful \xB3"),
                std::string::npos);
      EXPECT_NE(out.find("\r       \xDA" + std::string(39, '\xC4') + "\xBF"), std::string::npos);
      EXPECT_NE(out.find("\n****** Restore EEPROM image\n"), std::string::npos);
    }
  }
}

TEST(EepromTest, AWordThatReadsBackWrongFailsTheTest) {
  struct Case {
    const char* what;
    size_t bad_at;  // where the EEPROM keeps 55 AA instead of AA 55
    const char* shown;
  };
  const Case cases[] = {{"at the start", 0, " Test fail at EEPROM address = 0    "},
                        {"further on", 0x102, " Test fail at EEPROM address = 102  "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkHere here;
    SimFaults f;
    // The restore's writes are forgotten too but still reported as done, so eeprom_test returns
    // the comparison's verdict and not LINK_ABORTED.
    f.eeprom_read_only = true;  // writes are taken and forgotten
    SimRig rig(profile_named("qvr2"), f);
    ASSERT_EQ(rig.connect(), LINK_OK);
    // The EEPROM already holds what pattern 0 would write, except for one swapped word, so the
    // comparison runs up to exactly that word. With bad_at 0x102 the first block of 256 bytes
    // matches and the second fails at offset 2, which is shown as 102.
    ByteVec held = repeated(0xAA, 0x55, 2048);
    held[c.bad_at] = 0x55;
    held[c.bad_at + 1] = 0xAA;
    rig.sim->eeprom_store(0, held);
    link_verbose_set(rig.link, true);
    testing::internal::CaptureStdout();
    EXPECT_EQ(eeprom_test(rig.link, 0), LINK_EEPROM_TEST_FAILED);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\n****** \xB3" + std::string(c.shown) + "\xB3"), std::string::npos) << out;
    // 36 is the length of the failure text with its address padded to four places; the success box
    // above needs 39.
    EXPECT_NE(out.find("\r       \xDA" + std::string(36, '\xC4') + "\xBF"), std::string::npos);
  }
}

TEST(EepromTest, AFailedRestoreKeepsTheSavedImage) {
  struct Case {
    const char* what;
    bool quiet;
  };
  // Without a terminal nobody can answer the operator's prompt: the test gives up.
  const Case cases[] = {{"nobody answers the prompt", false}, {"quiet", true}};
  StdinFromNull no_terminal;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkHere here;
    SimFaults f;
    // The same command carries the pattern and the restore, so both fail. The expected
    // LINK_ABORTED shows that a failed restore outranks the pattern write's own failure.
    f.forced_status[RADIO_CMD_EEPROM_WRITE] = 22;
    SimRig rig(profile_named("qvr2"), f);
    ASSERT_EQ(rig.connect(), LINK_OK);
    const ByteVec before = rig.sim->eeprom();
    link_verbose_set(rig.link, true);
    testing::internal::CaptureStdout();
    EXPECT_EQ(eeprom_test(rig.link, 0, c.quiet ? quiet_progress : nullptr), LINK_ABORTED);
    const std::string out = testing::internal::GetCapturedStdout();
    if (!c.quiet) {
      EXPECT_NE(out.find("press ESC key to terminate\n"), std::string::npos) << out;
    }
    const auto dirs = here.work_dirs();
    ASSERT_EQ(dirs.size(), 1u);
    // The image was read before the pattern was sent, so the kept file must equal the first 2048
    // bytes as they were at the start.
    EXPECT_EQ(host_file(dirs[0] + "/PCCEETST.EE"), slice(before, 0, 2048));
  }
}

}  // namespace
