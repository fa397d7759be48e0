/*
 * Exercises saving and loading of the tracking record through files on the host, using a DOS path
 * and the host path it maps to. The round-trip tests fill the global record with a known pattern,
 * save it, then inspect or alter the bytes on the host side and load them again. Expected sizes,
 * lengths and checksum positions are written as plain numbers, so they don't follow the code's own
 * formulas. A refused load is checked both by the message on the screen and by a fully zeroed
 * record.
 */
#include "maint/tracking_file.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "maint/maint_testutil.h"

namespace {

constexpr const char* PATH = "T:\\PROG\\MAINT\\RADIO1.TRK";

// A record with every field set to a distinct value and n power rows.
void record_fill(uint8_t version, uint8_t rows) {
  tracking_clear();
  uint8_t* r = tracking_record().bytes;
  r[TRK_VERSION] = version;
  r[TRK_ROW_COUNT] = rows;
  r[TRK_LENGTH] = 0x99;    // stale: the writer recomputes it
  r[TRK_CHECKSUM] = 0x55;  // stale as well
  // Multiplying by 7 never repeats within a byte's range, so the 51 bytes from 12 to 62 all differ
  // and a shifted copy shows up. Offset 46, for example, gets 323 - 256 = 67.
  for (size_t i = TRK_TX_START; i < TRK_CHECKSUM; ++i) r[i] = static_cast<uint8_t>(i * 7 + 1);
  for (size_t i = 0; i < rows * TRK_POWER_ROW_SIZE; ++i)
    r[TRK_HEAD_SIZE + i] = static_cast<uint8_t>(0xA0 + i);
}

std::vector<uint8_t> file_bytes(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void file_put(const std::string& host_path, const std::vector<uint8_t>& bytes) {
  std::ofstream(host_path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

class TrackingFileTest : public MaintTest {
 protected:
  std::string host_path() const { return host + "/PROG/MAINT/RADIO1.TRK"; }
};

struct FormCase {
  uint8_t version;
  uint8_t rows;
  size_t size;
  uint8_t length;
  uint8_t row_offset;
  size_t checksum_at;
};

TEST_F(TrackingFileTest, WritesTheFormItsVersionChoosesAndReadsItBack) {
  // Version 200 would be negative as a signed byte and must still pick the new form. Two new rows
  // give 64 + 24 = 88 bytes and length 88 - 10 = 78; twenty give 304 bytes and 294 - 256 = 38.
  const FormCase cases[] = {
      {7, 2, 88, 78, 0x3A, 63}, {6, 2, 72, 62, 0x2A, 47}, {200, 2, 88, 78, 0x3A, 63},
      {7, 0, 64, 54, 0x3A, 63}, {0, 0, 48, 38, 0x2A, 47}, {9, 20, 304, 38, 0x3A, 63},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << int(c.version) << " rows " << int(c.rows));
    record_fill(c.version, c.rows);
    // A copy, not a reference: the write stores the length back and the read clears the global
    // record.
    const TrackingRecord written = tracking_record();
    ASSERT_EQ(tracking_file_write(PATH), 1);
    const std::vector<uint8_t> f = file_bytes(host_path());
    ASSERT_EQ(f.size(), c.size);
    EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.begin() + 7),
              (std::vector<uint8_t>{0x00, 0x00, 0xFF, 0xFF, 0x00, 0x0D, 0x04}));
    EXPECT_EQ(f[TRK_ROW_OFFSET], c.row_offset);
    EXPECT_EQ(f[TRK_ROW_COUNT], c.rows);
    EXPECT_EQ(f[TRK_ROW_SIZE], 12);
    EXPECT_EQ(f[TRK_LENGTH], c.length);
    EXPECT_EQ(tracking_record().bytes[TRK_LENGTH], c.length);  // stored back
    EXPECT_TRUE(tracking_checksum_ok(f));
    unsigned sum = 0;
    for (size_t i = TRK_VERSION; i < f.size(); ++i) sum += f[i];
    EXPECT_EQ(sum % 256, 0u);
    if (c.checksum_at == TRK_OLD_CHECKSUM) {
      // The record holds 67 at this offset, so 0 shows the writer put its own value there.
      EXPECT_EQ(f[46], 0);
    }
    struct stat st {};
    ASSERT_EQ(stat(host_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_EQ(tracking_file_read(PATH), 1);
    const uint8_t* r = tracking_record().bytes;
    const uint8_t* w = written.bytes;
    EXPECT_EQ(std::memcmp(r + TRK_TX_START, w + TRK_TX_START, TRK_SQUELCH_NARROW - TRK_TX_START),
              0);
    EXPECT_EQ(std::memcmp(r + TRK_HEAD_SIZE, w + TRK_HEAD_SIZE, c.rows * TRK_POWER_ROW_SIZE), 0);
    EXPECT_EQ(r[TRK_CHECKSUM], f[c.checksum_at]);
    if (c.checksum_at == TRK_CHECKSUM) {
      EXPECT_EQ(std::memcmp(r + TRK_SQUELCH_NARROW, w + TRK_SQUELCH_NARROW,
                            TRK_CHECKSUM - TRK_SQUELCH_NARROW),
                0);
    } else {
      // The older form has no narrow-bandwidth fields or reserved bytes: they come back 0.
      for (size_t i = TRK_SQUELCH_NARROW; i < TRK_CHECKSUM; ++i) EXPECT_EQ(r[i], 0) << i;
    }
  }
}

TEST_F(TrackingFileTest, ReaderTakesItsOwnTableMarkerOverTheFilesByteOrder) {
  record_fill(7, 1);
  ASSERT_EQ(tracking_file_write(PATH), 1);
  std::vector<uint8_t> f = file_bytes(host_path());
  // Offsets 4 and 5 lie before the version at 10, outside the sum, so the checksum still matches.
  f[4] = 0x0D;  // an earlier version's table id byte order
  f[5] = 0x00;
  file_put(host_path(), f);
  ASSERT_EQ(tracking_file_read(PATH), 1);
  const uint8_t* r = tracking_record().bytes;
  EXPECT_EQ(std::vector<uint8_t>(r + 2, r + 6), (std::vector<uint8_t>{0xFF, 0xFF, 0x00, 0x0D}));
}

TEST_F(TrackingFileTest, DamagedFilesAreRefusedAndLeaveTheRecordCleared) {
  struct Case {
    const char* what;
    void (*damage)(std::vector<uint8_t>&);
    const char* message;
  };
  // Each case damages a version 7 image of 88 bytes. Offset 70 is in the first row, 63 is the
  // checksum, and the cut files have 87, 64 and 10 bytes.
  const Case cases[] = {
      {"a row byte changed", [](std::vector<uint8_t>& f) { f[70] ^= 0x01; }, TRACKING_MSG_CHECKSUM},
      {"the checksum changed", [](std::vector<uint8_t>& f) { f[63] += 1; }, TRACKING_MSG_CHECKSUM},
      {"the last row cut short", [](std::vector<uint8_t>& f) { f.pop_back(); },
       TRACKING_MSG_DAMAGED},
      {"only the head", [](std::vector<uint8_t>& f) { f.resize(64); }, TRACKING_MSG_DAMAGED},
      {"too short to hold a version", [](std::vector<uint8_t>& f) { f.resize(10); },
       TRACKING_MSG_DAMAGED},
      {"more rows than fit",
       [](std::vector<uint8_t>& f) {
         // 21 rows need 64 + 252 = 316 bytes, so with 350 present only the row limit can give the
         // damaged message.
         f[TRK_ROW_COUNT] = 21;
         f.resize(350, 0);
       },
       TRACKING_MSG_DAMAGED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record_fill(7, 2);
    ASSERT_EQ(tracking_file_write(PATH), 1);
    std::vector<uint8_t> f = file_bytes(host_path());
    c.damage(f);
    file_put(host_path(), f);
    fake->screens_at_read.clear();
    keys({BIOS_ENTER});
    EXPECT_EQ(tracking_file_read(PATH), 0);
    EXPECT_NE(seen().find(c.message), std::string::npos) << seen();
    const TrackingRecord empty{};
    EXPECT_EQ(std::memcmp(tracking_record().bytes, empty.bytes, TRK_RECORD_SIZE), 0);
  }
}

TEST_F(TrackingFileTest, MissingFileGivesAClearedRecord) {
  // Filled first, so the zeroes below can come only from the read.
  record_fill(7, 2);
  EXPECT_EQ(tracking_file_read("T:\\PROG\\MAINT\\NOFILE.TRK"), 1);
  const TrackingRecord empty{};
  EXPECT_EQ(std::memcmp(tracking_record().bytes, empty.bytes, TRK_RECORD_SIZE), 0);
  EXPECT_TRUE(fake->screens_at_read.empty());
}

TEST_F(TrackingFileTest, WriteThatCannotCreateTheFileSaysSo) {
  record_fill(7, 1);
  // Succeeding once with the same record leaves the other path as the reason for the failure
  // below.
  ASSERT_EQ(tracking_file_write(PATH), 1);
  keys({BIOS_ENTER});
  EXPECT_EQ(tracking_file_write("T:\\PROG\\NODIR\\RADIO1.TRK"), 0);
  EXPECT_NE(seen().find("Error - Could not open Tracking Data file"), std::string::npos) << seen();
}

}  // namespace
