// Tracking and encryption records against the simulated radio: the tracking object read
// into a file and written back, the repair of a reversed table id, the checks of a
// tracking file (version, band edges), the older record's conversion, and the
// encryption object written behind the tracking object and read back.
#include "radio/link/tracking_records.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dosfs.h"
#include "radio/link/eeprom_testutil.h"
#include "radio/link/link_open.h"

namespace {

namespace fs = std::filesystem;

// Runs the tracking and encryption calls against a simulated radio and compares status, EEPROM
// image and files with expected bytes. The radio tests build a Radio, plant bytes in the image
// with eeprom_store, make their calls and look at slices of the image; the conversion test works
// on plain buffers alone. The end-of-data word stands at address 0 and the tracking object at 2,
// so record offset n is EEPROM address n + 2, and what follows a 72-byte record starts at 74. The
// bytes below mark the place behind the chain and have to survive each move.
const ByteVec PERSONALITY = {0x00, 0x04, 'P', 'E', 'R', 'S'};

// Sums the half-open range [from, to) modulo 256, so a range that includes its own checksum byte
// gives 0.
unsigned sum_from(const uint8_t* p, size_t from, size_t to) {
  unsigned s = 0;
  for (size_t i = from; i < to; ++i) s += p[i];
  return s & 0xFF;
}

// Stores the frequency in Hz, high byte first: 153 MHz becomes 09 1E 98 40. Values up to 4294 MHz
// fit the 32-bit product.
void put_mhz(ByteVec& rec, size_t at, uint32_t mhz) {
  const uint32_t hz = mhz * 1000000u;
  for (int i = 0; i < 4; ++i) rec[at + i] = static_cast<uint8_t>(hz >> (24 - 8 * i));
}

// An older 32-byte record whose bytes sum to 0.
ByteVec older_record() {
  ByteVec b(32);
  // The bytes 1, 4, 7 up to 91 all differ, so a field copied from the wrong offset shows up. They
  // sum to 1426, which is 146 modulo 256, and the last byte becomes 110.
  for (size_t i = 0; i < 31; ++i) b[i] = static_cast<uint8_t>(i * 3 + 1);
  b[31] = static_cast<uint8_t>(0x100 - sum_from(b.data(), 0, 31));
  return b;
}

struct Radio {
  explicit Radio(SimProfile p = profile_named("qvr2")) : rig(p) {
    // EXPECT and not ASSERT, because a fatal assertion cannot return from a constructor; after a
    // failed connect the test body still runs.
    EXPECT_EQ(rig.connect(), LINK_OK);
  }
  const ByteVec& ee() { return rig.sim->eeprom(); }
  // Declared before rig, so the working place exists before the radio connects and is destroyed
  // after it.
  WorkHere here;
  SimRig rig;
};

TEST(Tracking, ReadIntoAFileAndWriteBack) {
  Radio r;
  ByteVec got;
  ASSERT_EQ(tracking_region_read(r.rig.link, "T:\\RADIO.TRK", &got), LINK_OK);
  EXPECT_EQ(got, slice(r.ee(), 2, 72));
  EXPECT_EQ(r.here.drive.read("RADIO.TRK"), got);
  EXPECT_EQ(fs::status(r.here.drive.host + "/RADIO.TRK").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // Back in with a new version and squelch level, into an EEPROM without an end word.
  got[10] = 6;
  got[28] = 0x77;
  ASSERT_TRUE(r.here.drive.write("NEW.TRK", got));
  // FF FF must not count as an end beyond the record: the write has to replace it with 2 + 72 =
  // 74.
  r.rig.sim->eeprom_store(0, {0xFF, 0xFF});
  ASSERT_EQ(tracking_file_write_checked(r.rig.link, "T:\\NEW.TRK", true), LINK_RADIO_PROGRAMMED);
  EXPECT_EQ(slice(r.ee(), 2, 72), got);
  EXPECT_EQ(be16_at(r.ee(), 0), 74);
  // An end word already beyond the record stays.
  r.rig.sim->eeprom_store(0, {0x01, 0x00});
  ASSERT_EQ(tracking_file_write_checked(r.rig.link, "T:\\NEW.TRK", true), LINK_RADIO_PROGRAMMED);
  EXPECT_EQ(be16_at(r.ee(), 0), 0x100);
}

// A ROM-6 radio takes the record at address 2 as it stands: one of another length moves
// the encryption object and the EEPROM personality behind it, never overwrites them.
TEST(Tracking, ARecordOfAnotherLengthMovesWhatFollowsOnRom6Radios) {
  const ByteVec encryption = table_object(0x001A, 20);
  Radio r(profile_named("rom6"));
  // The object takes 10 header bytes and 20 data bytes, so it ends at 74 + 30 = 104, where the
  // personality and the end word are put.
  r.rig.sim->eeprom_store(74, encryption);
  r.rig.sim->eeprom_store(104, PERSONALITY);
  r.rig.sim->eeprom_store(0, {0x00, 104});
  const ByteVec factory = slice(r.ee(), 2, 72);
  // The same radio serves all three passes, each starting from the layout the last one left. The
  // encryption object moves from 74 to 98, then to 86 and back to 74.
  for (uint8_t rows : {4, 3, 2}) {  // grows by 24, shrinks by 12 and 12
    SCOPED_TRACE(rows);
    ByteVec rec = factory;
    // The record's length follows from its sub-block header, so this byte and the file size must
    // change together: at 12 bytes a row, 4 rows give 96 bytes, 3 give 84 and 2 give 72.
    rec[8] = rows;
    rec.resize(72 + (rows - 2) * 12, 0x42);
    ASSERT_TRUE(r.here.drive.write("NEW.TRK", rec));
    ASSERT_EQ(tracking_file_write_checked(r.rig.link, "T:\\NEW.TRK", true), LINK_RADIO_PROGRAMMED);
    const size_t at = 2 + rec.size();
    EXPECT_EQ(slice(r.ee(), 2, rec.size()), rec);
    EXPECT_EQ(slice(r.ee(), at, encryption.size()), encryption);
    EXPECT_EQ(be16_at(r.ee(), 0), at + encryption.size());
    // The personality lies beyond the end word and yet has to move with the chain.
    EXPECT_EQ(slice(r.ee(), at + encryption.size(), PERSONALITY.size()), PERSONALITY);
    EXPECT_TRUE(r.here.work_dirs().empty());  // no backup stays after a whole write
  }
}

TEST(Tracking, CheckRepairsAReversedIdAndFindsTheEncryptionObject) {
  Radio r;
  // Address 6 is record offset 4, the table id, stored here low byte first.
  r.rig.sim->eeprom_store(6, {0x0D, 0x00});
  TrackingCheck c;
  ASSERT_EQ(tracking_check(r.rig.link, c), LINK_OK);
  EXPECT_EQ(r.ee()[6], 0x00);
  EXPECT_EQ(r.ee()[7], 0x0D);
  EXPECT_EQ(c.version, r.ee()[12]);
  EXPECT_EQ(c.tracking_length, 72u);
  EXPECT_FALSE(c.encryption_present);

  // The header length 4 and data offset 0x0A give 10 - 4 = 6 data bytes, which is the length
  // expected below.
  r.rig.sim->eeprom_store(
      74, {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x1A, 0x04, 0x0A, 0x00, 0x00, 1, 2, 3, 4, 5, 6});
  ASSERT_EQ(tracking_check(r.rig.link, c), LINK_OK);
  EXPECT_TRUE(c.encryption_present);
  EXPECT_EQ(c.encryption_length, 6u);

  // Something else at address 2 reports nothing.
  r.rig.sim->eeprom_store(6, {0x00, 0x42});
  ASSERT_EQ(tracking_check(r.rig.link, c), LINK_OK);
  EXPECT_EQ(c.version, 0);
  EXPECT_FALSE(c.encryption_present);
}

TEST(Tracking, ASubBlockWithoutDataOffsetIsReadAs72Bytes) {
  Radio r;
  // Address 9 holds the data offset. A value of 4 points no further than the header itself, so no
  // length can be derived and the read falls back to 72.
  r.rig.sim->eeprom_store(9, {0x04});
  EXPECT_EQ(tracking_size_get(r.rig.link), 0u);
  ByteVec got;
  ASSERT_EQ(tracking_region_read(r.rig.link, "", &got), LINK_OK);
  EXPECT_EQ(got.size(), 72u);
}

TEST(Tracking, FileChecksVersionAndBand) {
  struct Case {
    const char* what;
    uint8_t family;
    uint32_t tx_high_mhz;
    uint8_t version;
    uint8_t byte1;
    bool check;
    LinkStatus result;
  };
  // Band code 4: TX 136-153 MHz on the Taven family, 136-160 MHz on the others.
  const Case cases[] = {
      {"Taven, 150 MHz", 2, 150, 6, 0, true, LINK_RADIO_PROGRAMMED},
      {"Taven, 155 MHz", 2, 155, 6, 0, true, 57},
      {"other, 155 MHz", 1, 155, 6, 0, true, LINK_RADIO_PROGRAMMED},
      {"other, 161 MHz", 1, 161, 6, 0, true, 57},
      {"unchecked", 2, 155, 6, 0, false, LINK_RADIO_PROGRAMMED},
      {"version 3", 1, 150, 3, 0, true, 58},
      {"not a tracking object", 1, 150, 6, 1, true, 58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimProfile p = profile_named(c.family == 2 ? "taven" : "qvr2");
    // The band has to be set before the Radio is built, since its constructor connects with this
    // profile.
    p.band_split = 4;
    Radio r(p);
    ByteVec rec = slice(r.ee(), 2, 72);
    put_mhz(rec, 12, 140);
    // Only the upper TX edge varies between the cases; the other three edges stay the same.
    put_mhz(rec, 16, c.tx_high_mhz);
    put_mhz(rec, 20, 140);
    put_mhz(rec, 24, 150);
    rec[10] = c.version;
    rec[1] = c.byte1;
    ASSERT_TRUE(r.here.drive.write("T.TRK", rec));
    // A copy, because ee() refers to the live image and would follow any change made by the write.
    const ByteVec before = r.ee();
    EXPECT_EQ(tracking_file_write_checked(r.rig.link, "T:\\T.TRK", c.check), c.result);
    if (c.result == LINK_RADIO_PROGRAMMED) {
      EXPECT_EQ(slice(r.ee(), 2, 72), rec);
    } else {
      EXPECT_EQ(r.ee(), before);
    }
  }
}

TEST(Tracking, OlderRecordConversion) {
  const ByteVec b = older_record();
  uint8_t out[72];
  struct Case {
    uint8_t band;
    uint8_t row1_watts;
    bool talk_around_copied;
  };
  // Bands 6 and 12 repeat one half of each row in the other, while band 14 fills the two halves
  // from separate bytes of the older record.
  const Case cases[] = {{6, 0x3C, true}, {12, 0x32, true}, {14, 0x1E, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.band);
    ASSERT_EQ(tracking_record_prepare(b.data(), b.size(), 'E', c.band, out), 0);
    // The sub-block header accounts for the whole size: 6 + 0x2A + 2 * 0x0C = 72.
    EXPECT_EQ(ByteVec(out, out + 12),
              (ByteVec{0x00, 0x00, 0xFF, 0xFF, 0x00, 0x0D, 0x04, 0x2A, 0x02, 0x0C, 0x04, 0x3E}));
    EXPECT_EQ(sum_from(out, 10, 72), 0u);  // the zero-sum checksum at offset 47
    EXPECT_EQ(out[45], 'E');
    // The source slices do not overlap, so each of these three targets proves its own offset in
    // the older record.
    EXPECT_EQ(ByteVec(out + 28, out + 33), slice(b, 0, 5));
    EXPECT_EQ(ByteVec(out + 38, out + 43), slice(b, 26, 5));
    EXPECT_EQ(ByteVec(out + 67, out + 72), slice(b, 21, 5));
    EXPECT_EQ(out[48], 0x00);
    EXPECT_EQ(out[49], 0x0A);
    EXPECT_EQ(out[61], c.row1_watts);
    // The ten power levels of row 0 from six points, with the midpoints between.
    const uint8_t* p = &b[15];
    EXPECT_EQ(out[55], p[3]);
    // The midpoint is cut to a whole number: the points 55 and 58 give 113 / 2 = 56.
    EXPECT_EQ(out[56], (p[3] + p[4]) / 2);
    EXPECT_EQ(out[59], p[5]);
    if (c.talk_around_copied) {
      EXPECT_EQ(ByteVec(out + 50, out + 55), ByteVec(out + 55, out + 60));
      EXPECT_EQ(ByteVec(out + 62, out + 67), ByteVec(out + 67, out + 72));
      EXPECT_EQ(ByteVec(out + 33, out + 38), ByteVec(out + 38, out + 43));
    } else {
      EXPECT_EQ(out[50], p[0]);
      EXPECT_EQ(out[51], (p[0] + p[1]) / 2);
      EXPECT_EQ(ByteVec(out + 62, out + 67), slice(b, 5, 5));
      EXPECT_EQ(ByteVec(out + 33, out + 38), slice(b, 10, 5));
    }
  }
  // Band edges from the family's table: Taven ('P') and the others differ on band 4.
  ASSERT_EQ(tracking_record_prepare(b.data(), b.size(), 'P', 4, out), 0);
  EXPECT_EQ(ByteVec(out + 16, out + 20), (ByteVec{0x09, 0x1E, 0x98, 0x40}));  // 153 MHz
  ASSERT_EQ(tracking_record_prepare(b.data(), b.size(), 'E', 4, out), 0);
  EXPECT_EQ(ByteVec(out + 16, out + 20), (ByteVec{0x09, 0x89, 0x68, 0x00}));  // 160 MHz

  ByteVec bad = b;
  // One flipped bit turns byte 3 from 10 into 11, so the sum becomes 1 instead of 0.
  bad[3] ^= 1;
  EXPECT_EQ(tracking_record_prepare(bad.data(), bad.size(), 'E', 6, out), 59);
  // The buffer holds just 32 bytes, so the length has to be refused before any of them is read.
  EXPECT_EQ(tracking_record_prepare(b.data(), 33, 'E', 6, out), TRACKING_PREPARE_BAD_LENGTH);
}

TEST(Tracking, OlderRecordConvertedInTheRadio) {
  Radio r;
  r.rig.sim->eeprom_store(OLDER_TRACKING_ADDRESS, older_record());
  r.rig.sim->eeprom_store(
      74, {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x1A, 0x04, 0x0A, 0x00, 0x00, 1, 2, 3, 4, 5, 6});
  ASSERT_EQ(tracking_read_to_file(r.rig.link, "T:\\CONV.TRK", 'E'), LINK_RADIO_PROGRAMMED);
  uint8_t expected[72];
  // The call above is given no band code and takes it from the radio. The expected record uses 14,
  // so this test depends on the band of the default profile.
  ASSERT_EQ(tracking_record_prepare(older_record().data(), 32, 'E', 14, expected), 0);
  EXPECT_EQ(r.here.drive.read("CONV.TRK"), ByteVec(expected, expected + 72));
  EXPECT_EQ(slice(r.ee(), 2, 72), ByteVec(expected, expected + 72));
  EXPECT_EQ(be16_at(r.ee(), 0), 74 + 16);  // the encryption object stays covered

  // A record whose checksum is wrong changes nothing.
  ByteVec bad = older_record();
  // Byte 31 is not adjusted, so the sum is off by 16.
  bad[0] ^= 0x10;
  r.rig.sim->eeprom_store(OLDER_TRACKING_ADDRESS, bad);
  // Taken after the successful conversion, so the comparison covers the converted record as well
  // as the planted bad one.
  const ByteVec before = r.ee();
  EXPECT_EQ(tracking_read_to_file(r.rig.link, "T:\\BAD.TRK", 'E'), 59);
  EXPECT_EQ(r.ee(), before);
}

TEST(Encryption, WrittenBehindTheTrackingObjectAndReadBack) {
  Radio r;
  r.rig.sim->eeprom_store(74, PERSONALITY);  // the EEPROM personality behind the chain
  struct Step {
    ByteVec data;  // bare form: byte 2 + 5 bytes are sent
    uint16_t end;
  };
  // The end is 74 plus 10 header bytes plus the data: 6 bytes give 90, 10 give 94, and 7 give 91,
  // raised to 92.
  const Step steps[] = {
      {{0x11, 0x22, 0x01, 0x44, 0x55, 0x66}, 74 + 16},
      {{0x11, 0x22, 0x05, 0x44, 0x55, 0x66, 7, 8, 9, 10}, 74 + 20},
      {{0x11, 0x22, 0x02, 0x44, 0x55, 0x66, 0x77}, 74 + 18},  // 17 bytes, room kept even
  };
  // Each pass replaces the object of the one before, so the personality moves to 90, on to 94 and
  // then back to 92.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.end);
    ASSERT_TRUE(r.here.drive.write("ENCRYPT.TMP", s.data));
    ASSERT_EQ(eeprom_feature_write_from_file(r.rig.link, "T:\\ENCRYPT.TMP"), LINK_RADIO_PROGRAMMED);
    const uint8_t n = static_cast<uint8_t>(s.data.size());
    // The data offset counts from the sub-block header, which is 4 bytes long: 6 data bytes give
    // 10.
    EXPECT_EQ(slice(r.ee(), 74, 10), (ByteVec{0x00, 0x00, 0xFF, 0xFF, 0x00, 0x1A, 0x04,
                                              static_cast<uint8_t>(n + 4), 0x00, 0x00}));
    EXPECT_EQ(be16_at(r.ee(), 0), s.end);
    EXPECT_EQ(slice(r.ee(), s.end, PERSONALITY.size()), PERSONALITY);
    ByteVec back;
    ASSERT_EQ(eeprom_feature_read(r.rig.link, "T:\\BACK.ENC", &back), LINK_OK);
    // The odd-sized step reads back as 7 bytes, so the padding byte is not part of the data
    // length.
    EXPECT_EQ(back, s.data);
    EXPECT_EQ(r.here.drive.read("BACK.ENC"), s.data);
  }
}

TEST(Encryption, RefusedDataChangesNothing) {
  Radio r;
  struct Case {
    const char* what;
    ByteVec file;
    LinkStatus result;
  };
  // Byte 2 decides how much is needed: 9 announces 14 bytes where 5 are there. The file of 256 FF
  // bytes announces 260, which is also more than it holds, but the one-byte data offset limit has
  // to be tested first to give LINK_BAD_FILE. The 257-byte file announces only 6 and fails on its
  // size alone.
  const Case cases[] = {
      {"already in object form",
       {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x1A, 0x04, 0x05, 0, 0, 1},
       LINK_BAD_FILE},
      {"longer than 256 bytes", ByteVec(257, 0x01), LINK_BAD_FILE},
      {"announces more than it holds", {0x01, 0x02, 0x09, 0x04, 0x05}, LINK_READ_FAILED},
      {"too long for the data offset", ByteVec(256, 0xFF), LINK_BAD_FILE},
      {"shorter than its probe", {0x01, 0x02}, LINK_READ_FAILED},
  };
  const ByteVec before = r.ee();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(r.here.drive.write("ENCRYPT.TMP", c.file));
    EXPECT_EQ(eeprom_feature_write_from_file(r.rig.link, "T:\\ENCRYPT.TMP"), c.result);
  }
  EXPECT_EQ(eeprom_feature_write_from_file(r.rig.link, "T:\\MISSING.TMP"), LINK_FILE_NOT_FOUND);
  // One comparison after all the cases is enough, since a write by any of them would remain in the
  // image.
  EXPECT_EQ(r.ee(), before);
  ByteVec none;
  // A radio without an encryption object reports LINK_NO_DATA, and the empty path keeps files out
  // of it.
  EXPECT_EQ(eeprom_feature_read(r.rig.link, "", &none), LINK_NO_DATA);
}

}  // namespace
