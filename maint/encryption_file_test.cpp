/*
 * Exercises loading, saving and the ENCRYPT.TMP build of encryption data against real files on the
 * host. The tests prepare and inspect files through host paths and call the code with the matching
 * T: paths, so host_of() and dos() must name the same directory. Expected contents come from
 * pattern(), and the bytes under test pass through the one shared encryption_data(), which a test
 * sets or loads before it checks. The tests of the work file reuse these helpers through a derived
 * fixture.
 */
#include "maint/encryption_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "maint/maint_testutil.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class EncryptionFileTest : public MaintTest {
 protected:
  std::string host_of(const std::string& name) const { return host + "/PROG/MAINT/" + name; }
  static std::string dos(const std::string& name) { return "T:\\PROG\\MAINT\\" + name; }
  Bytes read(const std::string& name) const {
    std::ifstream in(host_of(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void write(const std::string& name, const Bytes& b) const {
    std::ofstream(host_of(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  // Byte i is i * 7 + 3 modulo 256: 3, 10, 17 and so on. No value repeats within 256 bytes, so a
  // shifted byte is noticed, and pattern(90) is the start of pattern(120), which lets the cut be
  // checked.
  static Bytes pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
    return b;
  }
  // The copy has no bound of its own, so b must fit the data's fixed array; the tests here pass 90
  // bytes at most.
  static void set_data(const Bytes& b) {
    encryption_clear();
    std::copy(b.begin(), b.end(), encryption_data().bytes);
    encryption_data().count = static_cast<uint16_t>(b.size());
  }
  static Bytes data() {
    const EncryptionData& d = encryption_data();
    return Bytes(d.bytes, d.bytes + d.count);
  }
};

TEST_F(EncryptionFileTest, FilesRoundTripAndLongOnesAreCutTo90) {
  struct Case {
    size_t length, loaded;
  };
  // 120 bytes load as the first 90, and the save that follows writes those 90, not the length of
  // the file read.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{90, 90}, Case{120, 90}}) {
    SCOPED_TRACE(c.length);
    write("IN.ENC", pattern(c.length));
    ASSERT_EQ(encryption_file_load(dos("IN.ENC")), 1);
    EXPECT_EQ(encryption_data().count, c.loaded);
    EXPECT_EQ(data(), pattern(c.loaded));
    ASSERT_EQ(encryption_file_save(dos("OUT.ENC")), 1);
    EXPECT_EQ(read("OUT.ENC"), pattern(c.loaded));
    EXPECT_EQ(fs::status(host_of("OUT.ENC")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
  // Checked once for all four cases: an empty file also loads without the open error.
  EXPECT_FALSE(has_shown(ENCRYPTION_MSG_OPEN));
}

TEST_F(EncryptionFileTest, FilesThatCannotBeOpenedAreReportedAndLeaveTheDataCleared) {
  // Both the bytes and a hexadecimal field are made non-zero first; otherwise the zero checks
  // below would hold even if nothing were cleared.
  set_data(pattern(5));
  encryption_hex_fields()[3][0] = 'A';
  keys({BIOS_ENTER});
  EXPECT_EQ(encryption_file_load(dos("NONE.ENC")), 0);
  EXPECT_TRUE(has_shown(ENCRYPTION_MSG_OPEN));
  EXPECT_EQ(encryption_data().count, 0);
  EXPECT_EQ(encryption_data().bytes[0], 0);
  EXPECT_EQ(encryption_hex_fields()[3][0], '\0');

  // A directory of that name is no file either; a save into a missing directory fails.
  fs::create_directory(host_of("DIR.ENC"));
  // Earlier screens are dropped so that the count at the end covers just these two failures, each
  // with one box waiting for one key.
  fake->screens_at_read.clear();
  keys({BIOS_ENTER, BIOS_ENTER});
  EXPECT_EQ(encryption_file_load(dos("DIR.ENC")), 0);
  EXPECT_EQ(encryption_file_save("T:\\PROG\\NODIR\\X.ENC"), 0);
  EXPECT_EQ(fake->screens_at_read.size(), 2u);
}

class EncryptionTmpTest : public EncryptionFileTest {
 protected:
  std::string tmp() const { return dos(ENCRYPTION_TMP_NAME); }
};

TEST_F(EncryptionTmpTest, RecordAndBareForms) {
  struct Case {
    size_t count;
    bool record_form;
    size_t length;
  };
  for (const Case c : {Case{90, true, 100}, Case{0, true, 10}, Case{3, true, 13},
                       Case{90, false, 90}, Case{0, false, 0}}) {
    SCOPED_TRACE(testing::Message() << c.count << " record " << c.record_form);
    set_data(pattern(c.count));
    ASSERT_EQ(encryption_tmp_build(tmp(), c.record_form), 1);
    const Bytes got = read(ENCRYPTION_TMP_NAME);
    ASSERT_EQ(got.size(), c.length);
    Bytes body = got;
    if (c.record_form) {
      // The eighth byte is the data length plus 4, so 3 bytes give 7 and an empty object gives 4;
      // the other nine do not depend on the data.
      const Bytes head = {
          0x00, 0x00, 0xFF, 0xFF, 0x00, 0x1A, 0x04, static_cast<uint8_t>(c.count + 4), 0, 0};
      EXPECT_EQ(Bytes(got.begin(), got.begin() + 10), head);
      body.erase(body.begin(), body.begin() + 10);
    }
    EXPECT_EQ(body, pattern(c.count));
    EXPECT_EQ(fs::status(host_of(ENCRYPTION_TMP_NAME)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
  // A literal check beside the computed one above: 90 + 4 = 94 = 0x5E.
  set_data(pattern(90));
  encryption_tmp_build(tmp(), true);
  EXPECT_EQ(read(ENCRYPTION_TMP_NAME)[7], 0x5E);
}

TEST_F(EncryptionTmpTest, EachBuildStartsAFreshFileAndNeverFollowsALink) {
  // A 100-byte record file is followed by a 2-byte bare one, so a build that kept the old file
  // would leave 98 bytes behind the new data.
  set_data(pattern(90));
  encryption_tmp_build(tmp(), true);
  set_data(pattern(2));
  encryption_tmp_build(tmp(), false);
  EXPECT_EQ(read(ENCRYPTION_TMP_NAME), pattern(2));

  // A link planted under the work file's name is replaced, its target left alone.
  write("VICTIM", {1, 2, 3});
  // The bare build above left a regular file under this name, and a link cannot be created over
  // it.
  fs::remove(host_of(ENCRYPTION_TMP_NAME));
  fs::create_symlink(host_of("VICTIM"), host_of(ENCRYPTION_TMP_NAME));
  encryption_tmp_build(tmp(), false);
  EXPECT_EQ(read("VICTIM"), Bytes({1, 2, 3}));
  EXPECT_FALSE(fs::is_symlink(host_of(ENCRYPTION_TMP_NAME)));
  EXPECT_EQ(read(ENCRYPTION_TMP_NAME), pattern(2));

  // A file that cannot be made still returns 1: the send reports the failure.
  EXPECT_EQ(encryption_tmp_build("T:\\PROG\\NODIR\\ENCRYPT.TMP", true), 1);
}

// Whatever directory an earlier test left the process in: the test names its own.
TEST_F(EncryptionTmpTest, TheWorkFileIsInTheCurrentDirectory) {
  ASSERT_TRUE(dosfs_change_dir("T:\\PROG\\MAINT"));
  EXPECT_EQ(encryption_tmp_path(), "T:\\PROG\\MAINT\\ENCRYPT.TMP");
  // The second change of directory shows that the path is worked out at each call, not kept from
  // the first.
  ASSERT_TRUE(dosfs_change_dir("T:\\PROG"));
  EXPECT_EQ(encryption_tmp_path(), "T:\\PROG\\ENCRYPT.TMP");
}

}  // namespace
