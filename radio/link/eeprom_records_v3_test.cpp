// The 3.0 edition's record writes against a radio of the 3.0 link. The tracking record
// goes in where it stands at its own length, so that what lies behind a record shorter
// than the 72 bytes of MAINT30's file stays as it was; a record of another length goes
// in only where nothing lies behind the radio's one. The encryption record's write moves
// the end word behind the object, never back over what lies behind it.
#include <gtest/gtest.h>

#include "radio/link/eeprom_chain.h"
#include "radio/link/eeprom_testutil.h"
#include "radio/link/tracking_records.h"

namespace {

SimProfile radio30() {
  SimProfile p = profile_named("qvr2");
  p.link30 = true;
  p.status_length = 34;
  return p;
}

struct Radio30 {
  Radio30() : rig(radio30()) {
    link_edition_set(rig.link, LinkEdition::V3);
    EXPECT_EQ(rig.connect(), LINK_OK);
  }
  const ByteVec& ee() { return rig.sim->eeprom(); }
  void end_word(uint16_t w) {
    rig.sim->eeprom_store(0, {static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w)});
  }
  // The factory record cut or padded to `rows` power rows (its sub-block header says so).
  ByteVec record(uint8_t rows) {
    ByteVec rec = slice(ee(), 2, 72);
    rec[8] = rows;
    rec.resize(48 + 12 * size_t{rows}, 0x33);
    return rec;
  }
  // The file MAINT30 writes: the record edited, in 72 bytes at least.
  bool file(const ByteVec& rec) {
    ByteVec f = rec;
    f[28] ^= 0x5A;
    if (f.size() < 72) f.resize(72, 0x42);
    return here.drive.write("TRACK.TMP", f);
  }
  LinkStatus write() { return tracking_file_write_checked(rig.link, "T:\\TRACK.TMP", false); }
  WorkHere here;
  SimRig rig;
};

TEST(TrackingV3, AShortRecordIsWrittenAtItsOwnLengthAndWhatFollowsStays) {
  const ByteVec encryption = table_object(0x001A, 20);
  for (uint8_t rows : {0, 1, 2, 3}) {
    SCOPED_TRACE(static_cast<int>(rows));
    Radio30 r;
    const ByteVec rec = r.record(rows);
    const size_t behind = 2 + rec.size();
    r.rig.sim->eeprom_store(2, rec);
    r.rig.sim->eeprom_store(behind, encryption);
    const uint16_t end = static_cast<uint16_t>(behind + encryption.size());
    r.end_word(end);
    const ByteVec tail = slice(r.ee(), end, 64);
    ASSERT_TRUE(r.file(rec));
    ASSERT_EQ(r.write(), LINK_RADIO_PROGRAMMED);
    ByteVec expect = rec;
    expect[28] ^= 0x5A;
    // Three rows: the file's 72 bytes are written, the third row stays as the radio has it.
    EXPECT_EQ(slice(r.ee(), 2, rec.size()), expect);
    EXPECT_EQ(slice(r.ee(), behind, encryption.size()), encryption);
    EXPECT_EQ(slice(r.ee(), end, 64), tail);
    EXPECT_EQ(be16_at(r.ee(), 0), end);
    EXPECT_EQ(eeprom_chain_check(r.rig.link, end), LINK_OK);
  }
}

TEST(TrackingV3, ARecordOfAnotherLengthGoesInOnlyWhereNothingLiesBehind) {
  const ByteVec encryption = table_object(0x001A, 20);
  const ByteVec personality = {0x00, 0x04, 'P', 'E', 'R', 'S'};
  struct Case {
    const char* what;
    uint8_t radio_rows, file_rows;
    bool object_behind;       // an encryption object behind the radio's record
    bool personality_behind;  // the EEPROM personality at the end word
    uint16_t end;             // the end word when nothing is behind (0: as the objects say)
    LinkStatus result;
    uint16_t end_after;     // 0: unchanged
    bool file_cut = false;  // the file holds 72 bytes of a longer record
  };
  const Case cases[] = {
      {"grows over an object", 1, 2, true, false, 0, LINK_TOO_LARGE, 0},
      {"grows over the EEPROM personality", 1, 2, false, true, 0, LINK_TOO_LARGE, 0},
      {"grows into erased EEPROM", 1, 2, false, false, 62, LINK_RADIO_PROGRAMMED, 74},
      {"grows beyond what the file holds", 0, 3, false, false, 50, LINK_READ_FAILED, 0, true},
      {"shrinks in front of an object", 2, 1, true, false, 0, LINK_BAD_FILE, 0},
      {"shrinks in front of the end word", 2, 1, false, false, 74, LINK_BAD_FILE, 0},
      {"shrinks in an EEPROM without a chain", 2, 1, false, false, 0xFFFF, LINK_RADIO_PROGRAMMED,
       62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Radio30 r;
    const ByteVec old_rec = r.record(c.radio_rows);
    const size_t behind = 2 + old_rec.size();
    r.rig.sim->eeprom_store(2, old_rec);
    r.rig.sim->eeprom_store(behind, ByteVec(64, 0xFF));
    uint16_t end = c.end;
    if (c.object_behind) {
      r.rig.sim->eeprom_store(behind, encryption);
      end = static_cast<uint16_t>(behind + encryption.size());
    }
    if (c.personality_behind) {
      end = static_cast<uint16_t>(behind);
      r.rig.sim->eeprom_store(end, personality);
    }
    r.end_word(end);
    ByteVec new_rec = old_rec;
    new_rec[8] = c.file_rows;
    new_rec.resize(c.file_cut ? 72 : 48 + 12 * size_t{c.file_rows}, 0x21);
    ASSERT_TRUE(r.file(new_rec));
    const ByteVec before = r.ee();
    EXPECT_EQ(r.write(), c.result);
    if (c.result != LINK_RADIO_PROGRAMMED) {
      EXPECT_EQ(r.ee(), before);
      continue;
    }
    new_rec[28] ^= 0x5A;
    EXPECT_EQ(slice(r.ee(), 2, new_rec.size()), new_rec);
    EXPECT_EQ(be16_at(r.ee(), 0), c.end_after);
    EXPECT_EQ(eeprom_chain_check(r.rig.link, c.end_after), LINK_OK);
  }
}

TEST(EncryptionV3, TheEndWordNeverMovesBackOverWhatFollows) {
  const ByteVec personality = {0x00, 0x04, 'P', 'E', 'R', 'S'};
  ByteVec data(21);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(0xA0 + i);
  data[2] = 0x10;  // n = 21: a 31-byte object at 74
  struct Case {
    uint16_t before, after;
  } cases[] = {{74, 106}, {0xFFFF, 106}, {0, 106}, {90, 106}, {106, 106}, {0x100, 0x100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Radio30 r;
    r.end_word(c.before);
    if (c.before == 0x100) r.rig.sim->eeprom_store(0x100, personality);
    ASSERT_EQ(eeprom_feature_write_from_file(r.rig.link, "", data), LINK_RADIO_PROGRAMMED);
    EXPECT_EQ(slice(r.ee(), 84, 21), data);
    EXPECT_EQ(be16_at(r.ee(), 0), c.after);
    EXPECT_EQ(slice(r.ee(), 0x100, personality.size()),
              c.before == 0x100 ? personality : ByteVec(personality.size(), 0xFF));
  }
}

}  // namespace
