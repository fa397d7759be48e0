// Tables 29, 30 and 31: Vorn 83 tones, QZ-STAR options and DTMF timing.
#include <gtest/gtest.h>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/tables/option_tables_testutil.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Checks the writers and readers of tables 29, 30 and 31 through a TableBench. The usual path sets
// options in b.p, writes the table into the flash image, compares its bytes, then loads the image
// and reads the table into b.back. Checking the bytes between the two halves keeps a writer error
// from being hidden by a matching reader error. A body opens with a four-byte sub-block header, so
// fixed byte n is looked up at 4 + n. Some cases patch the flash between write and load to give
// the reader contents that the writer would not produce.
TEST(DtmfTable, DefaultsGiveTheKnownBytes) {
  TableBench b;
  ASSERT_TRUE(b.write({31}));
  EXPECT_EQ(b.table_bytes(31), (Bytes{0x00, 0x00, 0xFF, 0xFF, 0x00, 0x1F, 0x04, 0x0C, 0x00, 0x00,
                                      0x07, 0x14, 0x14, 0x0A, 0x08, 0x28, 0x01, 0x00}));
}

TEST(DtmfTable, EachTimingIsStoredInItsStepsAndReadBackTruncated) {
  struct Case {
    U16Field field;
    uint16_t value;
    int byte;  // index in the fixed part
    uint8_t stored;
    uint16_t read_back;
  };
  // A byte holds the time divided by its step, with the remainder dropped: 75 / 10 gives 7 and
  // reads back as 70, 149 / 50 gives 2 and reads back as 100. 2550 and 12750 are the largest times
  // that fit a byte at steps of 10 and 50.
  const Case cases[] = {
      {opt::DTMF_DIGIT_LENGTH, 75, 0, 7, 70},
      {opt::DTMF_STAR_LENGTH, 2550, 1, 255, 2550},
      {opt::DTMF_PAUSE_DELAY, 149, 2, 2, 100},
      {opt::DTMF_INTERDIGIT_DELAY, 0, 3, 0, 0},
      {opt::DTMF_ATTACK_DELAY, 12750, 4, 255, 12750},
      {opt::DTMF_HANG_DELAY, 50, 5, 1, 50},
      // A word above 32767 is divided as the negative number it is: -10 / 10 = -1.
      {opt::DTMF_DIGIT_LENGTH, 0xFFF6, 0, 0xFF, 2550},
  };
  for (const Case& c : cases) {
    TableBench b;
    set(b.p->options, c.field, c.value);
    ASSERT_TRUE(b.write({31}));
    EXPECT_EQ(b.body(31)[size_t(4 + c.byte)], c.stored) << c.value;
    b.load();
    ASSERT_TRUE(b.read(31));
    EXPECT_EQ(get(b.back->options, c.field), c.read_back) << c.value;
  }
}

TEST(DtmfTable, OnlyAMutedSideToneIsReadBack) {
  TableBench b;
  bit_put(b.p->options, opt::OPTIONS_979, 0, true);  // Muted
  ASSERT_TRUE(b.write({31}));
  // F6 is 0 for a muted side tone and 1 otherwise, the reverse of the option bit.
  EXPECT_EQ(b.body(31)[4 + 6], 0);
  b.load();
  ASSERT_TRUE(b.read(31));
  EXPECT_TRUE(bit_is_set(b.back->options, opt::OPTIONS_979, 0));

  TableBench audible;
  ASSERT_TRUE(audible.write({31}));
  audible.load();
  // The bit is set in the target before the read. From the default clear bit, a reader that
  // cleared it and one that left it alone would look the same.
  bit_put(audible.back->options, opt::OPTIONS_979, 0, true);
  ASSERT_TRUE(audible.read(31));
  EXPECT_TRUE(bit_is_set(audible.back->options, opt::OPTIONS_979, 0)) << "F6 = 1 leaves the bit";
}

TEST(Vorn83Table, TonesAndFlagsBothWays) {
  TableBench b;
  set(b.p->options, opt::VORN83_TONES.at(0), 1234.5);
  set(b.p->options, opt::VORN83_TONES.at(7), 67.0);
  set(b.p->options, opt::K83_FLAGS, uint8_t(1));  // group 1 K83, group 2 not
  ASSERT_TRUE(b.write({29}));
  const Bytes body = b.body(29);
  // Four header bytes, then 18 fixed bytes (eight tone words, the flag byte and a zero), then
  // eight records of ten bytes. The header's 0x16 is 22, the offset at which the records start.
  ASSERT_EQ(body.size(), 4u + 18 + 8 * 10);
  // Tones are stored in tenths, high byte first: 1234.5 becomes 12345, which is 0x3039.
  EXPECT_EQ(Bytes(body.begin(), body.begin() + 6), (Bytes{0x04, 0x16, 0x08, 0x0A, 0x30, 0x39}));
  EXPECT_EQ(body[4 + 14], 0x02);
  EXPECT_EQ(body[4 + 15], 0x9E);  // 670
  // The image flag is the reverse of the option: k83_flags 1 marks group 1 as K83, while the byte
  // marks the groups that are not.
  EXPECT_EQ(body[4 + 16], 0x02);  // only group 2 is not K83
  EXPECT_EQ(body[4 + 17], 0x00);
  const Bytes k83_record = {0, 0, 0, 0, 0, 0, 2, 0, 1, 0};
  const Bytes plain_record = {0, 0, 0, 0, 0, 0, 1, 0, 2, 0};
  // The first four records follow group 1 and the last four group 2, so k83_flags 1 must give both
  // record forms in one table.
  for (int k = 0; k < 8; ++k) {
    const auto r = body.begin() + 22 + 10 * k;
    EXPECT_EQ(Bytes(r, r + 10), k < 4 ? k83_record : plain_record) << k;
  }
  b.load();
  set(b.back->options, opt::K83_FLAGS, uint8_t(2));
  // The target holds 2 before the read, so a result of 1 shows that one bit was set and the other
  // cleared.
  ASSERT_TRUE(b.read(29));
  EXPECT_DOUBLE_EQ(get(b.back->options, opt::VORN83_TONES.at(0)), 1234.5);
  EXPECT_DOUBLE_EQ(get(b.back->options, opt::VORN83_TONES.at(7)), 67.0);
  EXPECT_EQ(get(b.back->options, opt::K83_FLAGS), 1);
}

TEST(Vorn83Table, BothGroupsK83GiveFlagsZeroAndReadBackSet) {
  TableBench b;  // the defaults hold k83_flags 3
  ASSERT_TRUE(b.write({29}));
  EXPECT_EQ(b.body(29)[4 + 16], 0x00);
  b.load();
  set(b.back->options, opt::K83_FLAGS, uint8_t(0));
  // Starting from 0 proves that the reader sets both bits, since the defaults already hold 3.
  ASSERT_TRUE(b.read(29));
  EXPECT_EQ(get(b.back->options, opt::K83_FLAGS), 3);
}

TEST(Vorn83Table, ToneOutsideTheWordIsHeldAtItsEnds) {
  TableBench b;
  set(b.p->options, opt::VORN83_TONES.at(0), -5.0);
  set(b.p->options, opt::VORN83_TONES.at(1), 1e9);
  ASSERT_TRUE(b.write({29}));
  const Bytes body = b.body(29);
  // These are the words of tones 0 and 1: the negative tone becomes 0 and the huge one 65535,
  // where plain truncation would give unrelated tones.
  EXPECT_EQ(Bytes(body.begin() + 4, body.begin() + 8), (Bytes{0x00, 0x00, 0xFF, 0xFF}));
}

TEST(Vorn83Table, RevisionThreeKeepsTheDefaultsEvenWhenTheTableIsMissing) {
  TableBench b;
  set(b.p->options, opt::VORN83_TONES.at(0), 1234.5);
  set(b.p->options, opt::K83_FLAGS, uint8_t(0));
  ASSERT_TRUE(b.write({29}));
  b.load(3);
  // The flash holds 1234.5 and flags 0, neither of them a default, so finding 0.0 and 3 afterwards
  // shows that the stored table was passed over.
  ASSERT_TRUE(b.read(29));
  EXPECT_DOUBLE_EQ(get(b.back->options, opt::VORN83_TONES.at(0)), 0.0);
  EXPECT_EQ(get(b.back->options, opt::K83_FLAGS), 3);

  TableBench missing;
  // At a later revision an absent table 29 fails the read, so success here shows that the revision
  // decides before the table is looked for.
  missing.load(3);
  EXPECT_TRUE(missing.read(29));
}

TEST(SignallingTables, AnAbsentTableFailsTheReadWithError36) {
  for (int table : {29, 30, 31}) {
    TableBench b;
    b.load();
    EXPECT_FALSE(b.read(table)) << table;
    EXPECT_EQ(b.image->error, IMAGE_ERROR_TABLE_READ) << table;
    EXPECT_EQ(b.image->current_table, table);
  }
}

TEST(SignallingTables, AWrongObjectHeaderIsError37) {
  for (int table : {29, 30, 31}) {
    TableBench b;
    ASSERT_TRUE(b.write({table}));
    // The object header takes six bytes and its last one is the table number, 0x1F for table 31.
    // 0x63 is 99, which matches none of the three tables.
    b.image->flash[descriptor_entry_get(*b.image, table) + 5] = 0x63;
    b.load();
    EXPECT_FALSE(b.read(table)) << table;
    EXPECT_EQ(b.image->error, IMAGE_ERROR_OBJECT_HEADER) << table;
  }
}

// ---- table 30 ----

struct QzBench : TableBench {
  // Table 30 stores the emergency system and channel as indexes, so there must be systems to point
  // at. The cases below rely on T1 at index 0, without a conventional set, and C1 at index 1, with
  // the channels C00 and C01.
  QzBench() { add_three_systems(*p); }
};

TEST(QzStarTable, IdAndDelay) {
  QzBench b;
  set(b.p->options, opt::QZSTAR_ID, uint32_t(0x10000 + 16383));  // only the low 16 bits go
  ASSERT_TRUE(b.write({30}));
  const Bytes body = b.body(30);
  ASSERT_EQ(body.size(), 4u + 14);
  EXPECT_EQ(Bytes(body.begin(), body.begin() + 4), (Bytes{0x04, 0x12, 0x00, 0x00}));
  // 0x3FFF shifted left by five bits is 0x07FFE0, seen here under a high nibble of 7. The second
  // copy, at F4 to F6, differs in its lowest bit.
  EXPECT_EQ(Bytes(body.begin() + 4, body.begin() + 7), (Bytes{0x77, 0xFF, 0xE0}));
  EXPECT_EQ(Bytes(body.begin() + 8, body.begin() + 11), (Bytes{0x77, 0xFF, 0xE1}));
  EXPECT_EQ(body[4 + 3] & 0xC0, 0x40);
  EXPECT_EQ(body[4 + 7] & 0xC0, 0xC0);
  // F8 holds the start delay in tens, so 36 reads back as 360.
  EXPECT_EQ(Bytes(body.begin() + 12, body.begin() + 15), (Bytes{36, 5, 10}));
  b.load();
  ASSERT_TRUE(b.read(30));
  EXPECT_EQ(get(b.back->options, opt::QZSTAR_ID), 16383u);
  EXPECT_EQ(get(b.back->options, opt::QZSTAR_START_DELAY), 360);
}

TEST(QzStarTable, EmergencySystemAndChannel) {
  struct Case {
    const char* system;
    const char* channel;
    uint8_t f11, f12;
    const char* back_system;
    const char* back_channel;
  };
  // F11 is the index of the system and F12 that of the channel within its conventional set, with
  // 0xFF for none. A system that is not found drops the channel too, whatever its name.
  const Case cases[] = {
      {"C1", "C01", 1, 1, "C1", "C01"}, {"C1", "NOPE", 1, 0xFF, "C1", ""},
      {"T1", "C00", 0, 0xFF, "T1", ""},  // a trunked system has no conventional set
      {"", "C00", 0xFF, 0xFF, "", ""},  {"NOPE", "C00", 0xFF, 0xFF, "", ""},
  };
  for (const Case& c : cases) {
    QzBench b;
    set(b.p->options, opt::QZSTAR_EMERGENCY_SYSTEM, c.system);
    set(b.p->options, opt::QZSTAR_EMERGENCY_CHANNEL, c.channel);
    ASSERT_TRUE(b.write({30}));
    EXPECT_EQ(b.body(30)[4 + 11], c.f11) << c.system;
    EXPECT_EQ(b.body(30)[4 + 12], c.f12) << c.system;
    b.load();
    set(b.back->options, opt::QZSTAR_EMERGENCY_SYSTEM, "OLD");
    set(b.back->options, opt::QZSTAR_EMERGENCY_CHANNEL, "OLD");
    // OLD stands in both options before the read, so the blank results show that the reader clears
    // the text instead of leaving it.
    ASSERT_TRUE(b.read(30));
    EXPECT_EQ(get(b.back->options, opt::QZSTAR_EMERGENCY_SYSTEM), c.back_system) << c.system;
    EXPECT_EQ(get(b.back->options, opt::QZSTAR_EMERGENCY_CHANNEL), c.back_channel) << c.system;
  }
}

TEST(QzStarTable, ModeAndEmergencyFlag) {
  struct Case {
    uint8_t mode, emergency;
    const char* system;
    uint8_t f13;
    uint8_t back_mode, back_emergency;
  };
  // The low two bits hold mode + 1, or 0 for mode 3 and for the out-of-range 9, and 0x04 is the
  // emergency bit: mode 1 with emergency on gives 2 + 4 = 0x06. One bit cannot tell emergency 1
  // from 2, so the reader chooses by whether there is a system.
  const Case cases[] = {
      {0, 0, "", 0x01, 0, 0},
      {1, 0, "", 0x02, 1, 0},
      {2, 0, "", 0x03, 2, 0},
      {3, 0, "", 0x00, 3, 0},
      {9, 0, "", 0x00, 3, 0},
      // Emergency on: 1 with an emergency system, 2 without one.
      {0, 1, "C1", 0x05, 0, 1},
      {0, 2, "C1", 0x05, 0, 1},
      {1, 1, "", 0x06, 1, 2},
  };
  for (const Case& c : cases) {
    QzBench b;
    set(b.p->options, opt::QZSTAR_MODE, c.mode);
    set(b.p->options, opt::QZSTAR_EMERGENCY, c.emergency);
    set(b.p->options, opt::QZSTAR_EMERGENCY_SYSTEM, c.system);
    ASSERT_TRUE(b.write({30}));
    EXPECT_EQ(b.body(30)[4 + 13], c.f13) << int(c.mode) << " " << int(c.emergency);
    b.load();
    ASSERT_TRUE(b.read(30));
    EXPECT_EQ(get(b.back->options, opt::QZSTAR_MODE), c.back_mode);
    EXPECT_EQ(get(b.back->options, opt::QZSTAR_EMERGENCY), c.back_emergency);
  }
}

TEST(QzStarTable, IndexesTheImageDoesNotHoldReadAsNone) {
  struct Case {
    uint8_t f11, f12;
    const char* back_system;
    const char* back_channel;
  };
  // A bad index reads as a blank name and does not fail the table, and a good system is kept when
  // only its channel is bad.
  const Case cases[] = {
      {0xFE, 0x00, "", ""},  // no such system
      {3, 0x00, "", ""},     // just past the three systems
      {1, 0xFE, "C1", ""},   // beyond the channel set
      {1, 2, "C1", ""},      // just past its two channels
      {0, 0, "T1", ""},      // a system without a conventional set
  };
  for (const Case& c : cases) {
    QzBench b;
    ASSERT_TRUE(b.write({30}));
    // Skips the six-byte object header and the four-byte sub-block header to reach F0.
    const int at = descriptor_entry_get(*b.image, 30) + 6 + 4;
    b.image->flash[size_t(at + 11)] = c.f11;
    b.image->flash[size_t(at + 12)] = c.f12;
    b.load();
    ASSERT_TRUE(b.read(30)) << int(c.f11);
    EXPECT_EQ(get(b.back->options, opt::QZSTAR_EMERGENCY_SYSTEM), c.back_system) << int(c.f11);
    EXPECT_EQ(get(b.back->options, opt::QZSTAR_EMERGENCY_CHANNEL), c.back_channel) << int(c.f11);
  }
}

TEST(QzStarTable, AShorterFixedPartReadsOnlyWhatItHolds) {
  QzBench b;
  set(b.p->options, opt::QZSTAR_START_DELAY, uint16_t(500));
  set(b.p->options, opt::QZSTAR_MODE, uint8_t(2));
  ASSERT_TRUE(b.write({30}));
  const int at = descriptor_entry_get(*b.image, 30) + 6;
  // The second header byte counts the header and the fixed part together, normally 4 + 14 = 18.
  // Lowering it to 13 hides F9 to F13 although their bytes are still in the flash.
  b.image->flash[size_t(at + 1)] = 4 + 9;  // fixed part of 9 bytes: F0..F8
  b.load();
  ASSERT_TRUE(b.read(30));
  EXPECT_EQ(get(b.back->options, opt::QZSTAR_START_DELAY), 500);
  EXPECT_EQ(get(b.back->options, opt::QZSTAR_MODE), 0) << "F13 is not there";
}

}  // namespace
