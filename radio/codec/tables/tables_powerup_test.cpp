// Table 37: power-up and display options.
#include "radio/codec/tables/tables_powerup.h"

#include <gtest/gtest.h>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/tables/option_tables_testutil.h"

namespace {

using Bytes = std::vector<uint8_t>;
// The sub-block header takes 4 bytes and the fixed part 2, so record r starts at 6 + 14 * r in the
// bytes that body(37) returns.
constexpr int RECORDS = 4 + 2;  // sub-block header and fixed part

// The expected indexes below rest on the three systems added here: C1 is index 1 and T2 is index
// 2, so index 3 is the first one free.
struct PowerUpBench : TableBench {
  explicit PowerUpBench(int type = 'E') {
    ctx.radio_type = type;
    add_three_systems(*p);
  }
  // Copies the 14 bytes of record r out of the written table. There is no range check, so the
  // table must have been written with more than r records.
  Bytes record(int r) {
    const Bytes b = body(37);
    const auto at = b.begin() + RECORDS + 14 * r;
    return Bytes(at, at + 14);
  }
  // Gives the place of record 0 in the whole flash image, unlike record(), which counts from the
  // table body. The first 6 skips the table's own header and RECORDS skips the sub-block header
  // and fixed part. It holds only after the table is written, because it starts from the
  // descriptor entry.
  int record_offset() { return descriptor_entry_get(*image, 37) + 6 + RECORDS; }
};

// The last byte of each record is its selector. Type 'D' with flash size code 4 gives three
// records ending in 1, 3 and 2, so the body is 6 + 14 * 3 = 48 bytes long.
TEST(PowerUpTable, SelectorsFollowTheRadioTypeAndFlashSize) {
  struct Case {
    int type, flash;
    Bytes selectors;
  };
  const Case cases[] = {
      {'D', 2, {1}},  {'D', 4, {1, 3, 2}}, {'F', 2, {5}},    {'F', 4, {5, 3, 2}},
      {'E', 2, {0}},  {'E', 4, {0, 3, 2}}, {'P', 2, {3, 2}}, {'P', 4, {3, 2}},
      {0x60, 4, {4}}, {0x61, 2, {6}},
  };
  for (const Case& c : cases) {
    PowerUpBench b(c.type);
    b.ctx.flash_size_code = c.flash;
    ASSERT_TRUE(b.write({37}));
    const Bytes body = b.body(37);
    ASSERT_EQ(body.size(), size_t(RECORDS + 14 * c.selectors.size())) << c.type;
    // The header holds the offset of the fixed part (4), the offset of the first record (4 + 2 =
    // 6), the record count and the record size (14).
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 4),
              (Bytes{0x04, 0x06, uint8_t(c.selectors.size()), 0x0E}));
    const Bytes first = b.record(0);
    for (size_t r = 0; r < c.selectors.size(); ++r) {
      const Bytes record = b.record(int(r));
      EXPECT_EQ(record[13], c.selectors[r]) << c.type << " " << c.flash;
      EXPECT_EQ(Bytes(record.begin(), record.begin() + 13),
                Bytes(first.begin(), first.begin() + 13))
          << "the records differ only in their selector";
    }
  }
}

// Byte 5 packs both contrasts, each less one, with the inverted one in the high nibble: inverted 3
// and normal 9 give 0x28. With flag bit 1 clear the options are ignored and a default goes out,
// 0x55 for 'E' and 0x22 for types 0x60 and 0x61. Type 'P' writes 0x80 in bytes 5 and 6 whatever
// the flag says.
TEST(PowerUpTable, ContrastByte) {
  struct Case {
    int type;
    bool contrast_set;
    uint8_t inverted, normal;
    uint8_t r5, r6;
  };
  const Case cases[] = {
      {'E', true, 6, 6, 0x55, 0x00},   {'E', true, 3, 9, 0x28, 0x00},
      {'E', false, 3, 9, 0x55, 0x00},  {0x60, false, 3, 9, 0x22, 0x00},
      {0x61, false, 3, 9, 0x22, 0x00}, {0x60, true, 3, 9, 0x28, 0x00},
      {'P', true, 3, 9, 0x80, 0x80},   {'P', false, 3, 9, 0x80, 0x80},
  };
  for (const Case& c : cases) {
    PowerUpBench b(c.type);
    bit_put(b.p->options, opt::POWER_UP_FLAGS, 1, c.contrast_set);
    set(b.p->options, opt::INVERTED_CONTRAST, c.inverted);
    set(b.p->options, opt::NORMAL_CONTRAST, c.normal);
    ASSERT_TRUE(b.write({37}));
    EXPECT_EQ(b.record(0)[5], c.r5) << c.type << " " << c.contrast_set;
    EXPECT_EQ(b.record(0)[6], c.r6) << c.type;
    // Both contrasts are then seeded with 1, a value no case writes, so a reader that leaves them
    // alone can be told from one that restores them.
    b.load();
    set(b.back->options, opt::INVERTED_CONTRAST, uint8_t(1));
    set(b.back->options, opt::NORMAL_CONTRAST, uint8_t(1));
    ASSERT_TRUE(b.read(37));
    // Without the flag, or on type 'P', the record still carries a contrast byte, but the reader
    // must not take it over.
    const bool restored = c.contrast_set && c.type != 'P';
    EXPECT_EQ(get(b.back->options, opt::INVERTED_CONTRAST), restored ? c.inverted : 1) << c.type;
    EXPECT_EQ(get(b.back->options, opt::NORMAL_CONTRAST), restored ? c.normal : 1) << c.type;
  }
}

// Byte 0 is the system index and byte 1 the member's position within that system, with 0xFF for
// none. An unknown member keeps its system, while an unknown system drops the member too, even
// when a group of that name exists elsewhere.
TEST(PowerUpTable, PowerUpSystemAndMember) {
  struct Case {
    const char* system;
    const char* member;
    uint8_t r0, r1;
    const char* back_member;
  };
  const Case cases[] = {
      {"T2", "G12", 2, 2, "G12"},  // group 7 of the group array: 5 groups of GS0 come first
      {"T2", "G02", 2, 0xFF, ""},  // a group of another set
      {"C1", "C01", 1, 1, "C01"},      {"C1", "NOPE", 1, 0xFF, ""},
      {"NOPE", "G12", 0xFF, 0xFF, ""}, {"", "G12", 0xFF, 0xFF, ""},
  };
  for (const Case& c : cases) {
    PowerUpBench b;
    bit_put(b.p->options, opt::POWER_UP_FLAGS, 0, true);
    set(b.p->options, opt::POWER_UP_SYSTEM, c.system);
    set(b.p->options, opt::POWER_UP_GROUP, c.member);
    ASSERT_TRUE(b.write({37}));
    EXPECT_EQ(b.record(0)[0], c.r0) << c.system << "/" << c.member;
    EXPECT_EQ(b.record(0)[1], c.r1) << c.system << "/" << c.member;
    b.load();
    ASSERT_TRUE(b.read(37));
    // A system byte of 0xFF must come back as an empty name and not as the unknown name that was
    // written.
    EXPECT_EQ(get(b.back->options, opt::POWER_UP_SYSTEM), c.r0 == 0xFF ? "" : c.system);
    EXPECT_EQ(get(b.back->options, opt::POWER_UP_GROUP), c.back_member)
        << c.system << "/" << c.member;
  }
}

// A missing group set is not the same as a missing group: byte 1 becomes 0, not 0xFF. On reading,
// the system name survives and the member stays empty.
TEST(PowerUpTable, ATrunkedSystemWithoutAGroupSetGivesMemberZero) {
  PowerUpBench b;
  set(b.p->systems[2], sys::GROUP_SET_NAME, "");
  bit_put(b.p->options, opt::POWER_UP_FLAGS, 0, true);
  set(b.p->options, opt::POWER_UP_SYSTEM, "T2");
  set(b.p->options, opt::POWER_UP_GROUP, "G12");
  ASSERT_TRUE(b.write({37}));
  EXPECT_EQ(b.record(0)[0], 2);
  EXPECT_EQ(b.record(0)[1], 0);
  b.load();
  ASSERT_TRUE(b.read(37));
  EXPECT_EQ(get(b.back->options, opt::POWER_UP_SYSTEM), "T2");
  EXPECT_EQ(get(b.back->options, opt::POWER_UP_GROUP), "") << "no set to take member 0 from";
}

// 254 is the highest position that can be stored, since 255 is the mark for none. Position 261 cut
// to a byte would be 5 and would name group B5, so it has to become 0xFF as well.
TEST(PowerUpTable, APositionAByteCannotCarryIsNone) {
  for (const auto& [group, r1] :
       {std::pair{"B254", 254}, std::pair{"B255", 0xFF}, std::pair{"B261", 0xFF}}) {
    PowerUpBench b;
    // The bench already holds three systems, so the new one lands at index 3, where its group set
    // is named next.
    add_system(*b.p, "BIG", sys::TYPE_TRUNKED);
    set(b.p->systems[3], sys::GROUP_SET_NAME, "BIGSET");
    add_group_set(*b.p, "BIGSET", 300);
    // The 300 new groups go behind the existing ones, so group "B" + i sits at array index first +
    // i and at position i within its set. The section count is raised afterwards to take them in.
    const int first = section_count(*b.p, Section::groups);
    for (int i = 0; i < 300; ++i)
      set(b.p->groups[size_t(first + i)], grp::NAME, "B" + std::to_string(i));
    section_count_set(*b.p, Section::groups, first + 300);
    bit_put(b.p->options, opt::POWER_UP_FLAGS, 0, true);
    set(b.p->options, opt::POWER_UP_SYSTEM, "BIG");
    set(b.p->options, opt::POWER_UP_GROUP, group);
    ASSERT_TRUE(b.write({37}));
    EXPECT_EQ(b.record(0)[1], r1) << group << ": never wrapped round to another group";
  }
}

// With flag bit 0 clear both bytes are 0, not 0xFF, so a 0 here does not mean the first system.
TEST(PowerUpTable, WithoutThePowerUpSystemFlagBothNamesEmpty) {
  PowerUpBench b;
  set(b.p->options, opt::POWER_UP_SYSTEM, "T2");
  set(b.p->options, opt::POWER_UP_GROUP, "G12");
  ASSERT_TRUE(b.write({37}));
  EXPECT_EQ(b.record(0)[0], 0);
  EXPECT_EQ(b.record(0)[1], 0);
  // The names are filled in before the read to show that the reader clears them and does not
  // merely leave them as they were.
  b.load();
  set(b.back->options, opt::POWER_UP_SYSTEM, "T2");
  set(b.back->options, opt::POWER_UP_GROUP, "G12");
  ASSERT_TRUE(b.read(37));
  EXPECT_EQ(get(b.back->options, opt::POWER_UP_SYSTEM), "");
  EXPECT_EQ(get(b.back->options, opt::POWER_UP_GROUP), "");
}

// Flags 0x7C leave bits 0 and 1 clear, which is why the expected record has 0 for system and
// member and the default 0x55 for contrast. The levels go unchanged into bytes 4, 8, 9 and 10.
TEST(PowerUpTable, FixedPartLevelsAndFlags) {
  PowerUpBench b;
  RadioOptionsBlock& o = b.p->options;
  bit_put(o, opt::OPTIONS_980, 1, true);
  set(o, opt::OPTIONS_992, uint8_t(0x30));
  set(o, opt::POWER_UP_FLAGS, uint8_t(0x7C));  // bits 2..6
  bit_put(o, opt::OPTIONS_980, 5, true);
  bit_put(o, opt::OPTIONS_980, 6, true);
  set(o, opt::BACKLIGHT_BRIGHTNESS, uint8_t(7));
  set(o, opt::MIN_VOLUME, uint8_t(3));
  set(o, opt::MIN_ALERT_VOLUME, uint8_t(4));
  set(o, opt::MAX_ALERT_VOLUME, uint8_t(20));
  ASSERT_TRUE(b.write({37}));
  const Bytes body = b.body(37);
  EXPECT_EQ(body[4], 0x0F);
  // Both bits of 0x30 are set in OPTIONS_992, and this pair is written as the value 2.
  EXPECT_EQ(body[5], 2);
  EXPECT_EQ(b.record(0), (Bytes{0, 0, 0, 0, 7, 0x55, 0, 0xCE, 3, 4, 20, 0, 0, 0}));
  b.load();
  ASSERT_TRUE(b.read(37));
  const RadioOptionsBlock& q = b.back->options;
  EXPECT_TRUE(bit_is_set(q, opt::OPTIONS_980, 1));
  EXPECT_EQ(get(q, opt::OPTIONS_992) & 0x30, 0x10) << "F1 = 2 gives back bit 4 only";
  // Bits 3 and 5 came back with the system table; 2 and 6 only follow them.
  EXPECT_EQ(get(q, opt::POWER_UP_FLAGS), 0x7C);
  EXPECT_TRUE(bit_is_set(q, opt::OPTIONS_980, 5));
  EXPECT_TRUE(bit_is_set(q, opt::OPTIONS_980, 6));
  EXPECT_EQ(get(q, opt::BACKLIGHT_BRIGHTNESS), 7);
  EXPECT_EQ(get(q, opt::MIN_VOLUME), 3);
  EXPECT_EQ(get(q, opt::MIN_ALERT_VOLUME), 4);
  EXPECT_EQ(get(q, opt::MAX_ALERT_VOLUME), 20);
}

// Bits 2 and 6 are written only together with their partners, bits 3 and 5, so 0x44 alone leaves
// byte 7 at zero.
TEST(PowerUpTable, PairedFlagsNeedTheirPartner) {
  PowerUpBench b;
  set(b.p->options, opt::POWER_UP_FLAGS, uint8_t(0x44));  // bits 2 and 6 without 3 and 5
  ASSERT_TRUE(b.write({37}));
  EXPECT_EQ(b.record(0)[7], 0x00);
  // An image that has the flags anyway sets them only where their partner is set.
  b.image->flash[size_t(b.record_offset() + 7)] = 0xC0;
  b.load();
  set(b.back->options, opt::POWER_UP_FLAGS, uint8_t(0x08));  // bit 3 only
  ASSERT_TRUE(b.read(37));
  // Bit 3 was set, so its partner bit 2 is added: 0x08 | 0x04 = 0x0C. Bit 5 was clear, so bit 6
  // stays clear although the image asks for it.
  EXPECT_EQ(get(b.back->options, opt::POWER_UP_FLAGS), 0x0C);
}

// System index 3 is the first past the three systems, and member 4 the first past a set whose last
// group, G13, has position 3. A bad system index empties both names; a bad member index empties
// just the member.
TEST(PowerUpTable, IndexesTheImageDoesNotHoldReadAsNone) {
  struct Case {
    uint8_t r0, r1;
    const char* system;
    const char* member;
  };
  const Case cases[] = {{0xFE, 0, "", ""},
                        {3, 0, "", ""},
                        {2, 0xFE, "T2", ""},
                        {2, 4, "T2", ""},
                        {2, 3, "T2", "G13"}};
  for (const Case& c : cases) {
    PowerUpBench b;
    bit_put(b.p->options, opt::POWER_UP_FLAGS, 0, true);
    ASSERT_TRUE(b.write({37}));
    // The index bytes are patched in the image because the writer would not produce indexes that
    // point at nothing.
    b.image->flash[size_t(b.record_offset())] = c.r0;
    b.image->flash[size_t(b.record_offset() + 1)] = c.r1;
    b.load();
    ASSERT_TRUE(b.read(37));
    EXPECT_EQ(get(b.back->options, opt::POWER_UP_SYSTEM), c.system)
        << int(c.r0) << " " << int(c.r1);
    EXPECT_EQ(get(b.back->options, opt::POWER_UP_GROUP), c.member) << int(c.r0) << " " << int(c.r1);
  }
}

TEST(PowerUpTable, RequiredOnReading) {
  PowerUpBench b;
  // Nothing has written table 37 in this bench, so the reader must fail with an error and not
  // treat the table as optional.
  b.load();
  EXPECT_FALSE(b.read(37));
  EXPECT_EQ(b.image->error, IMAGE_ERROR_TABLE_READ);

  // The second bench has a complete table, which is then cut by a single byte.
  PowerUpBench cut;
  ASSERT_TRUE(cut.write({37}));
  cut.load();
  cut.image->flash_loaded -= 1;  // the last record runs past the loaded bytes
  EXPECT_FALSE(cut.read(37));
  EXPECT_EQ(cut.image->error, IMAGE_ERROR_TABLE_READ);
}

}  // namespace
