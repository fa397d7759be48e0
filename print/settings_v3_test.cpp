// The 3.0 settings record: its defaults, loading only at the exact length, applying to
// the working variables, and saving the 994-byte record atomically with byte 0 cleared.
#include "print/settings_v3.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dosfs.h"
#include "print/print_testutil.h"

namespace {

namespace f = settings_field;

// Each test works with two separate directories, C:\WORK as the current one and C:\PROG as the
// program directory, so an expected path shows which of the two a default was taken from.
class SettingsTestV3 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dosfs_make_dir("C:\\PROG"));
    ASSERT_TRUE(dosfs_make_dir("C:\\WORK"));
    ASSERT_TRUE(dosfs_change_dir("C:\\WORK"));
    s.program_dir = "C:\\PROG";
  }
  // A valid record with markers in every working field and in a reserved area.
  static std::string marked_record() {
    SettingsRecordV3 r;
    r.set_u8(f::VALID, 1);
    // The D: directories, the extensions ABC and IMG, the band code 7 and byte 600 all differ from
    // what a load without a file gives (C:\WORK, QVR, BIN, 20 and 0), so a test can tell file
    // values from defaults.
    r.set_text(f::PERSONALITY_DIR, f::DIR_WIDTH, "D:\\PERS");
    r.set_text(f::FREQ_SET_DIR, f::DIR_WIDTH, "D:\\FREQ");
    r.set_text(f::PERSONALITY_EXT, f::EXT_WIDTH, "ABC");
    r.set_text(f::RADIO_CODE_DIR, f::DIR_WIDTH, "D:\\CODE");
    r.set_text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH, "RADIO");
    r.set_text(f::RADIO_CODE_EXT, f::EXT_WIDTH, "IMG");
    r.set_u8(f::BAND_CODE, 7);
    r.set_u16(f::AGENCY_COUNT, 3);
    r.set_u8(600, 0x5A);  // reserved
    return std::string(r.raw.begin(), r.raw.end());
  }

  PrintDrive drive;
  SettingsV3 s;
};

TEST_F(SettingsTestV3, MissingFileGivesTheDefaultsAndMakesThePool) {
  // The pool directory must be missing here, or the check after the load would not show that the
  // load created it.
  ASSERT_FALSE(dosfs_is_dir("C:\\QZ"));
  s.record.set_u16(f::AGENCY_COUNT, 4);  // bytes without a default keep what they held
  EXPECT_EQ(settings_load_v3(s), 1);
  EXPECT_TRUE(dosfs_is_dir("C:\\QZ\\POOL"));
  const SettingsRecordV3& r = s.record;
  for (size_t dir : {f::FREQ_SET_DIR, f::GROUP_SET_DIR, f::ICALL_DIR, f::PHONE_CALL_DIR})
    EXPECT_EQ(r.text(dir, f::DIR_WIDTH), "C:\\QZ\\POOL");
  EXPECT_EQ(r.text(f::PERSONALITY_DIR, f::DIR_WIDTH), "C:\\WORK");
  EXPECT_EQ(r.text(f::RADIO_CODE_DIR, f::DIR_WIDTH), "C:\\PROG");
  EXPECT_EQ(r.u8(f::VALID), 0);
  EXPECT_EQ(r.u8(f::COM_PORT), '1');
  EXPECT_EQ(r.u8(f::BAND_CODE), 20);
  EXPECT_EQ(r.u8(f::BAND_KIND), 2);
  EXPECT_EQ(r.u16(f::AGENCY_COUNT), 4);
  const uint8_t partitions[][4] = {
      {2, 1, 0, 0}, {6, 1, 0, 56}, {11, 1, 0, 128}, {1, 0, 0, 148}, {2, 1, 0, 164}};
  const size_t entries[] = {0, 5, 9, 12, 14};
  // An entry takes four bytes, so byte 3 of entry 9 lies at PARTITION_TABLE + 39 and must be 128.
  // The entry number is printed when a comparison fails.
  for (size_t k = 0; k < std::size(entries); ++k)
    for (size_t b = 0; b < 4; ++b)
      EXPECT_EQ(r.u8(f::PARTITION_TABLE + 4 * entries[k] + b), partitions[k][b]) << entries[k];
  const SettingsWorkingV3& w = s.working;
  EXPECT_EQ(w.personality_dir, "C:\\WORK");
  EXPECT_EQ(w.group_set_dir, "C:\\QZ\\POOL");
  EXPECT_EQ(w.phone_call_ext, "QPN");
  EXPECT_EQ(w.personality_ext, "QVR");
  EXPECT_EQ(w.freq_set_ext, "QFQ");
  EXPECT_EQ(w.group_set_ext, "QGR");
  EXPECT_EQ(w.icall_ext, "QSX");
  EXPECT_EQ(w.radio_code_dir, "C:\\PROG");
  EXPECT_EQ(w.radio_code_name, "SAME");
  EXPECT_EQ(w.radio_code_ext, "BIN");
}

TEST_F(SettingsTestV3, OnlyAFileOfExactlyTheRecordLengthIsRead) {
  const std::string rec = marked_record();
  // The lengths are 994, then 993, 995, 1174 and 0: one byte too few or too many already means
  // defaults.
  const struct {
    std::string bytes;
    bool read;
  } cases[] = {
      {rec, true},
      {rec.substr(0, 993), false},
      {rec + '\0', false},
      {rec + std::string(1174 - 994, '\0'), false},  // a current-edition record
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    drive.put("PROG/OVRLAY.OVR", c.bytes);
    // A fresh object for each case matters because defaults leave some bytes alone. In a reused
    // one, the 0x5A that the first case puts in byte 600 could still be there later.
    SettingsV3 t;
    t.program_dir = s.program_dir;
    // The result is 1 whether the file was read or the defaults were used, so only the values tell
    // the two apart.
    EXPECT_EQ(settings_load_v3(t), 1);
    EXPECT_EQ(t.working.personality_dir, c.read ? "D:\\PERS" : "C:\\WORK");
    EXPECT_EQ(t.working.personality_ext, c.read ? "ABC" : "QVR");
    EXPECT_EQ(t.record.u8(f::BAND_CODE), c.read ? 7 : 20);
    EXPECT_EQ(t.record.u8(600), c.read ? 0x5A : 0);
  }
}

TEST_F(SettingsTestV3, EmptyRadioCodeDirectoryTakesTheProgramDirectory) {
  SettingsRecordV3 r;
  r.set_text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH, "RADIO");
  r.set_text(f::RADIO_CODE_EXT, f::EXT_WIDTH, "IMG");
  drive.put("PROG/OVRLAY.OVR", std::string(r.raw.begin(), r.raw.end()));
  ASSERT_EQ(settings_load_v3(s), 1);
  EXPECT_EQ(s.working.radio_code_dir, "C:\\PROG");
  // With no directory stored, the extension falls back along with it: IMG from the file gives way
  // to BIN, while the name RADIO is kept.
  EXPECT_EQ(s.working.radio_code_ext, "BIN");
  EXPECT_EQ(s.working.radio_code_name, "RADIO");
}

TEST_F(SettingsTestV3, SaveWritesTheWorkingValuesIn994BytesWithByteZeroCleared) {
  ASSERT_EQ(settings_load_v3(s), 1);  // no file: the defaults
  // Set to 1 so that the zero found in the saved file must come from the save itself.
  s.record.set_u8(f::VALID, 1);
  s.record.set_u8(700, 0x77);  // reserved bytes are written as they are
  // These three changes go into the working values only, so the save has to carry them over into
  // the record before writing.
  s.working.personality_dir = "C:\\OTHER";
  s.working.icall_ext = "ICX";
  s.working.radio_code_name = "A_VERY_LONG_NAME";  // cut to the field's 8 characters
  EXPECT_EQ(settings_save_v3(s), 1);
  const std::string saved = drive.read("PROG/OVRLAY.OVR");
  ASSERT_EQ(saved.size(), SETTINGS_SIZE_V3);
  EXPECT_EQ(saved[0], '\0');
  EXPECT_EQ(uint8_t(saved[700]), 0x77);
  EXPECT_EQ(drive.temp_files(), 0);

  SettingsV3 again;
  again.program_dir = s.program_dir;
  ASSERT_EQ(settings_load_v3(again), 1);
  EXPECT_EQ(again.working.personality_dir, "C:\\OTHER");
  EXPECT_EQ(again.working.icall_ext, "ICX");
  EXPECT_EQ(again.working.radio_code_name, "A_VERY_L");
  // Comparing the raw bytes also shows that the save updated s.record itself, since the new
  // directory was set only in s.working.
  EXPECT_EQ(again.record.raw, s.record.raw);
}

// The program directory is shared with the current edition, whose settings file is
// 1174 bytes: a file that is not a 994-byte record is left byte-identical.
TEST_F(SettingsTestV3, AFileOfAnotherLengthIsNeverWritten) {
  const std::string rec = marked_record();
  for (const std::string& bytes :
       {rec.substr(0, 993), rec + '\0', rec + std::string(180, 'x'), std::string()}) {
    SCOPED_TRACE(bytes.size());
    drive.put("PROG/OVRLAY.OVR", bytes);
    SettingsV3 t;
    t.program_dir = s.program_dir;
    // The load succeeds with defaults and does not report the odd length, so the refusal has to
    // come from the save.
    ASSERT_EQ(settings_load_v3(t), 1);
    EXPECT_EQ(t.working.personality_dir, "C:\\WORK");  // the defaults, in memory
    EXPECT_EQ(settings_save_v3(t), 0);
    EXPECT_EQ(drive.read("PROG/OVRLAY.OVR"), bytes);
  }
  // A directory of that name, and a file that appeared between the load and the save.
  std::filesystem::remove(drive.host("PROG/OVRLAY.OVR"));
  ASSERT_TRUE(dosfs_make_dir("C:\\PROG\\OVRLAY.OVR"));
  // A directory in the file's place also loads as defaults, and the save must then refuse.
  ASSERT_EQ(settings_load_v3(s), 1);
  EXPECT_EQ(settings_save_v3(s), 0);
  ASSERT_TRUE(dosfs_remove_dir("C:\\PROG\\OVRLAY.OVR"));
  // This load sees no file at all. The 1174-byte file is put there afterwards, so the save has to
  // examine what is on the disk at that moment instead of relying on what the load found.
  ASSERT_EQ(settings_load_v3(s), 1);
  drive.put("PROG/OVRLAY.OVR", rec + std::string(180, 'x'));
  EXPECT_EQ(settings_save_v3(s), 0);
  EXPECT_EQ(drive.read("PROG/OVRLAY.OVR").size(), 1174u);
}

TEST_F(SettingsTestV3, UnwritableSettingsFileIsNotWritten) {
  // With a program directory that does not exist, loading still gives 1, but saving gives 0 and
  // creates nothing.
  s.program_dir = "C:\\NOSUCH";
  ASSERT_EQ(settings_load_v3(s), 1);
  EXPECT_EQ(settings_save_v3(s), 0);
  EXPECT_FALSE(dosfs_exists("C:\\NOSUCH\\OVRLAY.OVR"));
  EXPECT_EQ(settings_path_v3("C:\\PROG"), "C:\\PROG\\OVRLAY.OVR");
}

}  // namespace
