/*
 * Checks how the settings record is defaulted, repaired, loaded and saved, using real files in a
 * temporary directory that serves as drive C:. The fixture sets up the drive and its directories
 * for each test and undoes them afterwards, because the drive map, the current directory and the
 * refresh flag outlive a single test. Loading tests write raw bytes on the host side, load them
 * through the DOS path and compare the record with a patterned one or with the expected defaults.
 * The last two tests need no drive and cover byte order and path building.
 */
#include "shared/personality/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/dosfs.h"

namespace fs = std::filesystem;
namespace f = settings_field;

namespace {

// A temporary directory mapped as drive C:, with C:\WORK current and C:\PROG as the
// program directory.
class SettingsTest : public ::testing::Test {
 protected:
  // The drive must be mapped before the first dosfs call, since the C: paths below are resolved
  // through the map. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    saved_cwd_ = fs::current_path();
    char tmpl[] = "/tmp/util_settings_XXXXXX";
    // mkdtemp writes the final name over the X's, so the template has to be a writable array.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    dosfs_map_drive('C', root_.string());
    ASSERT_TRUE(dosfs_make_dir("C:\\WORK"));
    ASSERT_TRUE(dosfs_make_dir("C:\\PROG"));
    ASSERT_TRUE(dosfs_change_dir("C:\\WORK"));
    // Left true, the flag would make every settings_fixup overwrite the personality directory.
    settings_refresh_personality_dir = false;
  }
  // The process goes back to its old directory before the tree is deleted, so that it is not left
  // standing in a removed one.
  void TearDown() override {
    settings_refresh_personality_dir = false;
    fs::current_path(saved_cwd_);
    dosfs_reset_drives();
    fs::remove_all(root_);
  }

  fs::path settings_host() const { return root_ / "PROG" / "OVRLAY.OVR"; }
  // Writes past the code under test, so a file can have any length or content. trunc drops the
  // tail of a longer file from an earlier step.
  void write_settings(const std::vector<uint8_t>& bytes) const {
    std::ofstream out(settings_host(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // A file that cannot be opened reads as no bytes, which the size checks of the callers then
  // catch.
  std::vector<uint8_t> read_host(const fs::path& p) const {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  // A full record unlike the defaults: every byte has a value.
  static SettingsRecord patterned() {
    SettingsRecord s;
    // Because 7 is odd, any 256 neighbouring bytes all differ (offset 0 holds 3, 36 holds 255, 37
    // wraps to 6), so data landing at a wrong offset shows up.
    for (size_t i = 0; i < SETTINGS_SIZE; ++i) s.raw[i] = static_cast<uint8_t>(i * 7 + 3);
    s.set_u8(f::VALID, 1);
    // With no directory, name or extension empty and VALID at 1, settings_fixup finds nothing to
    // repair, and the record passes through a load byte for byte.
    for (size_t dir : {f::FREQ_SET_DIR, f::GROUP_SET_DIR, f::PERSONALITY_DIR, f::ICALL_DIR,
                       f::PHONE_CALL_DIR, f::RADIO_CODE_DIR, f::ADI_CODE_DIR, f::KEYPAD_DIR})
      s.set_text(dir, f::DIR_WIDTH, "D:\\SOME\\DIR");
    // Unlike the other directories, so that a test can tell a field copied from the personality
    // directory.
    s.set_text(f::PERSONALITY_DIR, f::DIR_WIDTH, "C:\\PERS");
    for (size_t ext : {f::PHONE_CALL_EXT, f::PERSONALITY_EXT, f::FREQ_SET_EXT, f::GROUP_SET_EXT,
                       f::ICALL_EXT, f::RADIO_CODE_EXT, f::ADI_CODE_EXT, f::KEYPAD_EXT})
      s.set_text(ext, f::EXT_WIDTH, "ZZZ");
    s.set_text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH, "R1");
    s.set_text(f::ADI_CODE_NAME, f::ADI_CODE_NAME_WIDTH, "A1");
    s.set_text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH, "K1");
    return s;
  }

  // Holds only while C:\WORK is the current directory, from which the personality, keypad and code
  // directories are derived.
  static void expect_defaults(const SettingsRecord& s) {
    EXPECT_EQ(s.u8(f::VALID), 1);
    for (size_t dir : {f::FREQ_SET_DIR, f::GROUP_SET_DIR, f::ICALL_DIR, f::PHONE_CALL_DIR})
      EXPECT_EQ(s.text(dir, f::DIR_WIDTH), "C:\\QZ\\POOL") << dir;
    EXPECT_EQ(s.text(f::PERSONALITY_DIR, f::DIR_WIDTH), "C:\\WORK");
    EXPECT_EQ(s.text(f::KEYPAD_DIR, f::DIR_WIDTH), "C:\\WORK");
    EXPECT_EQ(s.text(f::RADIO_CODE_DIR, f::DIR_WIDTH), "C:\\WORK\\BIN");
    EXPECT_EQ(s.text(f::ADI_CODE_DIR, f::DIR_WIDTH), "C:\\WORK\\BIN");
    const std::pair<size_t, const char*> texts[] = {
        {f::PHONE_CALL_EXT, "QPH"}, {f::PERSONALITY_EXT, "QVR"}, {f::FREQ_SET_EXT, "TFQ"},
        {f::GROUP_SET_EXT, "QGR"},  {f::ICALL_EXT, "QSX"},       {f::RADIO_CODE_EXT, "BIN"},
        {f::ADI_CODE_EXT, "ADI"},   {f::KEYPAD_EXT, "CUK"}};
    for (auto [at, text] : texts) EXPECT_EQ(s.text(at, f::EXT_WIDTH), text) << at;
    EXPECT_EQ(s.text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH), "SAME");
    EXPECT_EQ(s.text(f::ADI_CODE_NAME, f::ADI_CODE_NAME_WIDTH), "SAME");
    EXPECT_EQ(s.text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH), "NONE");
    // The port is stored as the character '1', not as the number 1.
    EXPECT_EQ(s.u8(f::COM_PORT), '1');
    EXPECT_EQ(s.u8(f::BAND_CODE), 20);
    EXPECT_EQ(s.u8(f::BAND_KIND), 0);
    EXPECT_EQ(s.u8(f::BAND_INDEX), 0);
    // These limits are what band_limits gives for band code 20, stored as 8-byte doubles.
    EXPECT_EQ(s.f64(f::BAND_TX_LOW), 806.0);
    EXPECT_EQ(s.f64(f::BAND_TX_HIGH), 824.9876);
    EXPECT_EQ(s.f64(f::BAND_RX_LOW), 851.0);
    EXPECT_EQ(s.f64(f::BAND_RX_HIGH), 870.0);
    EXPECT_EQ(s.u16(f::AGENCY_COUNT), 0);
    EXPECT_EQ(s.u8(f::RADIO_MODEL), 0);
    EXPECT_EQ(s.u32(f::FLASH_IMAGE_SIZE), 0u);
    EXPECT_EQ(s.u8(f::CONTROL_UNIT_CHOICE), 0);
    const uint8_t units[] = {2, 2, 2, 2, 2, 6, 2, 3, 2, 11, 2, 2, 1, 2, 2};
    for (size_t i = 0; i < f::PARTITION_COUNT; ++i) {
      const size_t at = f::PARTITION_TABLE + 4 * i;
      EXPECT_EQ(s.u8(at), units[i]) << i;
      EXPECT_EQ(s.u8(at + 1), i == 12 ? 0 : 1) << i;
      EXPECT_EQ(s.u8(at + 2), 0) << i;
      // Each offset is the previous one plus four times the entry's units.
      if (i > 0) {
        // at - 1 is the offset byte of the entry before. For entry 5 that is 32 + 4 * 6 = 56. An
        // entry's own units count, not those of its predecessor.
        EXPECT_EQ(s.u8(at + 3), s.u8(at - 1) + 4 * units[i]) << i;
      }
    }
    // The loop compares offsets from entry 1 on, so the start of the chain is pinned here and its
    // end on the next line.
    EXPECT_EQ(s.u8(f::PARTITION_TABLE + 3), 0);
    EXPECT_EQ(s.u8(f::PARTITION_TABLE + 4 * 14 + 3), 164);
    for (size_t i = 494; i < 605; ++i) ASSERT_EQ(s.raw[i], 0) << i;  // reserved
  }

  fs::path saved_cwd_;
  fs::path root_;
};

TEST_F(SettingsTest, MissingOrOverLongFileGivesTheDefaults) {
  SettingsRecord s;
  ASSERT_EQ(settings_load(s, "C:\\PROG"), 1);
  expect_defaults(s);
  // Making the defaults also creates the pool directory on disk, both levels of it.
  EXPECT_TRUE(fs::is_directory(root_ / "QZ" / "POOL"));

  // One byte too many is already enough for the whole file to be refused.
  std::vector<uint8_t> big(SETTINGS_SIZE + 1, 0x41);
  write_settings(big);
  // Starts from a filled record to show that settings_defaults clears everything first; a byte
  // left over would fail the zero checks.
  SettingsRecord t = patterned();
  ASSERT_EQ(settings_load(t, "C:\\PROG"), 1);
  expect_defaults(t);
  EXPECT_EQ(read_host(settings_host()), big);  // the file itself is left alone
}

TEST_F(SettingsTest, PoolDirectoryIsOnTheCurrentDrive) {
  // D: lies inside root_, so TearDown removes it too, while a pool made on the wrong drive would
  // still be seen under root_ itself.
  fs::create_directory(root_ / "d");
  dosfs_map_drive('D', (root_ / "d").string());
  ASSERT_TRUE(dosfs_change_dir("D:\\"));
  SettingsRecord s;
  settings_defaults(s);
  EXPECT_EQ(s.text(f::FREQ_SET_DIR, f::DIR_WIDTH), "D:\\QZ\\POOL");
  EXPECT_EQ(s.text(f::PERSONALITY_DIR, f::DIR_WIDTH), "D:\\");
  // The current directory is a drive root that already ends in a backslash, so "BIN" is added
  // without a second one.
  EXPECT_EQ(s.text(f::RADIO_CODE_DIR, f::DIR_WIDTH), "D:\\BIN");
  EXPECT_TRUE(fs::is_directory(root_ / "d" / "QZ" / "POOL"));
  EXPECT_FALSE(fs::exists(root_ / "QZ"));
}

// Z: = / of the default map: working there must not create \QZ\POOL at the host's root,
// so the pool goes on C:; the other directories stay where the operator works.
TEST_F(SettingsTest, PoolDirectoryOfADriveAtTheHostRootIsOnC) {
  dosfs_map_drive('Z', "/");
  std::string here;
  ASSERT_TRUE(dosfs_from_host(fs::temp_directory_path().string(), here));
  ASSERT_TRUE(dosfs_change_dir(here));
  // The test depends on this: on another drive pool_drive would not meet the host root and the
  // case would go untested.
  ASSERT_EQ(here[0], 'Z');
  SettingsRecord s;
  settings_defaults(s);
  EXPECT_EQ(s.text(f::FREQ_SET_DIR, f::DIR_WIDTH), "C:\\QZ\\POOL");
  EXPECT_EQ(s.text(f::PERSONALITY_DIR, f::DIR_WIDTH), here);
  EXPECT_EQ(s.text(f::RADIO_CODE_DIR, f::DIR_WIDTH), here + "\\BIN");
  EXPECT_TRUE(fs::is_directory(root_ / "QZ" / "POOL"));
}

TEST_F(SettingsTest, ShortFileFillsTheFrontAndGetsTheFixUps) {
  const SettingsRecord src = patterned();
  // 500 bytes take in the first five directories, their extensions and the band code, but end
  // before RADIO_CODE_DIR at 894. The radio code, ADI and keypad fields are therefore empty when
  // the fix-up runs.
  write_settings(std::vector<uint8_t>(src.raw.begin(), src.raw.begin() + 500));
  SettingsRecord s;
  ASSERT_EQ(settings_load(s, "C:\\PROG"), 1);
  EXPECT_TRUE(std::equal(src.raw.begin(), src.raw.begin() + 500, s.raw.begin()));
  for (size_t i = 500; i < 894; ++i) ASSERT_EQ(s.raw[i], 0) << i;  // as at start-up
  EXPECT_EQ(s.text(f::RADIO_CODE_EXT, f::EXT_WIDTH), "BIN");
  // The fix-up puts in the current directory itself, whereas the defaults use its BIN
  // subdirectory.
  EXPECT_EQ(s.text(f::RADIO_CODE_DIR, f::DIR_WIDTH), "C:\\WORK");
  EXPECT_EQ(s.text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH), "SAME");
  EXPECT_EQ(s.text(f::ADI_CODE_EXT, f::EXT_WIDTH), "ADI");
  // Copied from the radio code directory, which the fix-up has filled just before; the order of
  // those two steps matters.
  EXPECT_EQ(s.text(f::ADI_CODE_DIR, f::DIR_WIDTH), "C:\\WORK");
  // The fix-up and the defaults differ here: an empty ADI name is repaired to "NONE", but a new
  // record gets "SAME".
  EXPECT_EQ(s.text(f::ADI_CODE_NAME, f::ADI_CODE_NAME_WIDTH), "NONE");
  EXPECT_EQ(s.text(f::KEYPAD_EXT, f::EXT_WIDTH), "CUK");
  // Comes from the personality directory in the file, not from the current directory C:\WORK.
  EXPECT_EQ(s.text(f::KEYPAD_DIR, f::DIR_WIDTH), "C:\\PERS");
  EXPECT_EQ(s.text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH), "NONE");
}

TEST_F(SettingsTest, FileLengthsUpToTheRecordSize) {
  const SettingsRecord src = patterned();
  for (size_t len : {SETTINGS_SIZE, SETTINGS_SIZE - 1}) {
    write_settings(std::vector<uint8_t>(src.raw.begin(), src.raw.begin() + static_cast<long>(len)));
    SettingsRecord s;
    // A marker in the last byte, the one that the shorter file does not reach.
    s.raw[SETTINGS_SIZE - 1] = 0x5A;
    settings_load(s, "C:\\PROG");
    EXPECT_TRUE(
        std::equal(src.raw.begin(), src.raw.begin() + static_cast<long>(len), s.raw.begin()))
        << len;
    // A byte the file does not reach keeps what the record held.
    EXPECT_EQ(s.raw[SETTINGS_SIZE - 1], len == SETTINGS_SIZE ? src.raw[SETTINGS_SIZE - 1] : 0x5A);
  }

  // An empty file leaves an empty record, repaired where it cannot stay empty.
  write_settings({});
  SettingsRecord e;
  settings_load(e, "C:\\PROG");
  // Loading does not make the record valid; that is left to settings_save.
  EXPECT_EQ(e.u8(f::VALID), 0);
  EXPECT_EQ(e.u8(f::COM_PORT), 0);
  // The fix-up takes only the personality directory and the five extensions from a default record,
  // so the set directories stay empty.
  EXPECT_EQ(e.text(f::FREQ_SET_DIR, f::DIR_WIDTH), "");
  EXPECT_EQ(e.text(f::PERSONALITY_DIR, f::DIR_WIDTH), "C:\\WORK");
  EXPECT_EQ(e.text(f::PERSONALITY_EXT, f::EXT_WIDTH), "QVR");
  EXPECT_EQ(e.text(f::ICALL_EXT, f::EXT_WIDTH), "QSX");
  EXPECT_EQ(e.text(f::KEYPAD_DIR, f::DIR_WIDTH), "C:\\WORK");
  EXPECT_EQ(e.text(f::RADIO_CODE_DIR, f::DIR_WIDTH), "C:\\WORK");
  EXPECT_EQ(e.f64(f::BAND_TX_LOW), 0.0);  // band code 0 has no entry

  // One byte over a record already holding values: only byte 0 changes, and a 0 there
  // recomputes the band data from the band code.
  write_settings({0});
  SettingsRecord one = patterned();
  one.set_u8(f::BAND_CODE, 21);
  // The fix-up does not write this field, so its value shows that the rest of the record survived
  // the load.
  one.set_u8(f::RADIO_MODEL, 4);
  settings_load(one, "C:\\PROG");
  EXPECT_EQ(one.u8(f::VALID), 0);
  EXPECT_EQ(one.u8(f::RADIO_MODEL), 4);
  EXPECT_EQ(one.text(f::PERSONALITY_DIR, f::DIR_WIDTH), "C:\\PERS");
  EXPECT_EQ(one.u8(f::BAND_INDEX), 5);
  EXPECT_EQ(one.f64(f::BAND_TX_HIGH), 160.0);
}

TEST_F(SettingsTest, ValidZeroRecomputesTheBandData) {
  struct Case {
    uint8_t valid, band_code;
    bool recomputed;
  };
  // Band data is recomputed only if VALID is 0 and the band code is known: 23 is, 35 is not. In
  // the third case the code is known, but VALID at 1 keeps the stored data.
  const Case cases[] = {{0, 23, true}, {0, 35, false}, {1, 23, false}};
  for (const Case& c : cases) {
    SettingsRecord src = patterned();
    src.set_u8(f::VALID, c.valid);
    src.set_u8(f::BAND_CODE, c.band_code);
    // The 9s and the 1.25s below differ from everything code 23 yields, so a field that was
    // wrongly kept or wrongly replaced is noticed.
    src.set_u8(f::BAND_KIND, 9);
    src.set_u8(f::BAND_INDEX, 9);
    for (size_t at : {f::BAND_TX_LOW, f::BAND_TX_HIGH, f::BAND_RX_LOW, f::BAND_RX_HIGH})
      src.set_f64(at, 1.25);
    write_settings(std::vector<uint8_t>(src.raw.begin(), src.raw.end()));
    SettingsRecord s;
    settings_load(s, "C:\\PROG");
    if (c.recomputed) {
      EXPECT_EQ(s.u8(f::BAND_KIND), 1);
      EXPECT_EQ(s.u8(f::BAND_INDEX), 2);
      EXPECT_EQ(s.f64(f::BAND_TX_LOW), 403.0);
      EXPECT_EQ(s.f64(f::BAND_TX_HIGH), 440.0);
      EXPECT_EQ(s.f64(f::BAND_RX_LOW), 403.0);
      EXPECT_EQ(s.f64(f::BAND_RX_HIGH), 440.0);
    } else {
      // The whole record is compared, so the load may not have touched any other field either.
      EXPECT_EQ(s.raw, src.raw) << int(c.valid) << '/' << int(c.band_code);
    }
  }
}

TEST_F(SettingsTest, SaveWritesTheWholeRecordValid) {
  SettingsRecord s = patterned();
  // Starts at 0 to show that the save writes 1 to the file and also sets it in the caller's
  // record.
  s.set_u8(f::VALID, 0);
  s.set_u8(f::COM_PORT, '9');  // kept as stored; the link refuses it
  ASSERT_EQ(settings_save(s, "C:\\PROG"), 1);
  EXPECT_EQ(s.u8(f::VALID), 1);
  const std::vector<uint8_t> file = read_host(settings_host());
  ASSERT_EQ(file.size(), SETTINGS_SIZE);
  EXPECT_EQ(file[0], 1);
  EXPECT_TRUE(std::equal(file.begin(), file.end(), s.raw.begin()));

  SettingsRecord back;
  settings_load(back, "C:\\PROG");
  EXPECT_EQ(back.raw, s.raw);

  // Another name replaces "OVRLAY" only; the extension stays OVR.
  ASSERT_EQ(settings_save(s, "C:\\PROG", "MYSET"), 1);
  EXPECT_TRUE(fs::is_regular_file(root_ / "PROG" / "MYSET.OVR"));
}

TEST_F(SettingsTest, SaveThatCannotWriteReturnsZero) {
  SettingsRecord s = patterned();
  s.set_u8(f::VALID, 0);
  EXPECT_EQ(settings_save(s, "C:\\NOPE"), 0);  // no such directory
  EXPECT_FALSE(fs::exists(root_ / "NOPE"));
  // VALID is set after the write has succeeded, so a failed save leaves the record as it was.
  EXPECT_EQ(s.u8(f::VALID), 0);
  EXPECT_EQ(settings_save(s, ""), 0);

  // A target that cannot be replaced stays as it was, with no temporary file left.
  fs::create_directory(settings_host());
  // The entry inside makes the directory non-empty, so a file cannot take its place.
  fs::create_directory(settings_host() / "KEEP");
  EXPECT_EQ(settings_save(s, "C:\\PROG"), 0);
  EXPECT_TRUE(fs::is_directory(settings_host() / "KEEP"));
  size_t entries = 0;
  for (auto& e : fs::directory_iterator(root_ / "PROG")) {
    (void)e;
    ++entries;
  }
  // The one entry is the OVRLAY.OVR directory; a temporary file left behind would make it two.
  EXPECT_EQ(entries, 1u);
}

TEST_F(SettingsTest, FullWidthTextFieldsStayInTheirWidth) {
  SettingsRecord src = patterned();
  // All 80 bytes are filled, leaving no NUL in the field, so reading must stop at the width. The
  // neighbouring fields hold other letters, and one read too far would show them.
  std::memset(src.raw.data() + f::FREQ_SET_DIR, 'X', f::DIR_WIDTH);
  std::memset(src.raw.data() + f::GROUP_SET_DIR, 'Y', f::DIR_WIDTH);
  std::memset(src.raw.data() + f::PERSONALITY_DIR, 'P', f::DIR_WIDTH);
  // The extension ends at 422, where COM_PORT begins, so a fifth character would be the port byte.
  std::memset(src.raw.data() + f::ICALL_EXT, 'E', f::EXT_WIDTH);
  std::memset(src.raw.data() + f::KEYPAD_DIR, 0, f::DIR_WIDTH);  // taken from the personality dir
  write_settings(std::vector<uint8_t>(src.raw.begin(), src.raw.end()));
  SettingsRecord s;
  settings_load(s, "C:\\PROG");
  EXPECT_EQ(s.text(f::FREQ_SET_DIR, f::DIR_WIDTH), std::string(80, 'X'));
  EXPECT_EQ(s.text(f::PERSONALITY_DIR, f::DIR_WIDTH), std::string(80, 'P'));
  EXPECT_EQ(s.text(f::ICALL_EXT, f::EXT_WIDTH), "EEEE");
  // Written back into a field, a full-width text is cut to leave its NUL.
  EXPECT_EQ(s.text(f::KEYPAD_DIR, f::DIR_WIDTH), std::string(79, 'P'));
  EXPECT_EQ(s.raw[f::KEYPAD_DIR + 79], 0);
  // Repairing the keypad directory also resets its extension, here from "ZZZ", while the name,
  // which was not empty, is kept.
  EXPECT_EQ(s.text(f::KEYPAD_EXT, f::EXT_WIDTH), "CUK");
  EXPECT_EQ(s.text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH), "K1");
}

TEST_F(SettingsTest, RefreshTakesTheCurrentDirectory) {
  const SettingsRecord src = patterned();
  write_settings(std::vector<uint8_t>(src.raw.begin(), src.raw.end()));
  // Must be set before the load, because settings_fixup reads it there. It replaces even a
  // directory that is filled in, here C:\PERS.
  settings_refresh_personality_dir = true;
  SettingsRecord s;
  settings_load(s, "C:\\PROG");
  EXPECT_EQ(s.text(f::PERSONALITY_DIR, f::DIR_WIDTH), "C:\\WORK");
}

// Pins the byte order in the raw record itself, as a set followed by a get would also agree with
// the bytes reversed.
TEST(SettingsRecordTest, LittleEndianFields) {
  SettingsRecord s;
  s.set_u16(f::AGENCY_COUNT, 0x1234);
  s.set_u32(f::FLASH_IMAGE_SIZE, 0x01020304);
  s.set_f64(f::BAND_TX_LOW, 806.0);  // 0x4089300000000000
  const uint8_t u16[] = {0x34, 0x12};
  const uint8_t u32[] = {0x04, 0x03, 0x02, 0x01};
  const uint8_t f64[] = {0, 0, 0, 0, 0, 0x30, 0x89, 0x40};
  EXPECT_EQ(0, std::memcmp(s.raw.data() + f::AGENCY_COUNT, u16, 2));
  EXPECT_EQ(0, std::memcmp(s.raw.data() + f::FLASH_IMAGE_SIZE, u32, 4));
  EXPECT_EQ(0, std::memcmp(s.raw.data() + f::BAND_TX_LOW, f64, 8));
  EXPECT_EQ(s.u16(f::AGENCY_COUNT), 0x1234);
  EXPECT_EQ(s.u32(f::FLASH_IMAGE_SIZE), 0x01020304u);
  EXPECT_EQ(s.f64(f::BAND_TX_LOW), 806.0);
  // A text at the end of the record is bounded by the record.
  std::memset(s.raw.data() + f::KEYPAD_NAME, 'K', f::KEYPAD_NAME_WIDTH);
  // KEYPAD_NAME starts at 1164 and the record ends at 1174, so the asked width of 40 is cut to 10.
  EXPECT_EQ(s.text(f::KEYPAD_NAME, 40), std::string(10, 'K'));
}

TEST(SettingsPathTest, BuildsTheFileName) {
  EXPECT_EQ(settings_path("C:\\PROG", "OVRLAY"), "C:\\PROG\\OVRLAY.OVR");
  // A program directory that is a drive root keeps its single backslash.
  EXPECT_EQ(settings_path("C:\\", "MINE"), "C:\\MINE.OVR");
}

}  // namespace
