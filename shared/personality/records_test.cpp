// The byte fields, the set members, the wide-scan matrix rules and the macro layout.
#include <gtest/gtest.h>

#include "shared/personality/personality_testutil.h"

namespace {

// Checks raw bytes beside get and set, so that a matching mistake in both accessors can't hide.
// Fresh records start zeroed, which the checks on neighbouring bytes rely on.
TEST(Fields, LittleEndianDoublesAndBoundedText) {
  SystemRecord s;
  set(s, sys::UNIT_ID, uint16_t(0x1234));
  EXPECT_EQ(s.b[48], 0x34);
  EXPECT_EQ(s.b[49], 0x12);

  ConventionalChannelRecord c;
  set(c, vch::TX_FREQ, 1.0);  // 0x3FF0000000000000, little-endian at an odd offset
  EXPECT_EQ(c.b[10], 0x00);
  EXPECT_EQ(c.b[16], 0xF0);
  EXPECT_EQ(c.b[17], 0x3F);
  EXPECT_EQ(get(c, vch::TX_FREQ), 1.0);

  GroupSetRecord g;
  set(g, gset::MEMBER_COUNT, int16_t(-2));
  EXPECT_EQ(get(g, gset::MEMBER_COUNT), -2);

  // Text is cut to width - 1 and NUL-filled; reads stop at the width without a NUL.
  set(s, sys::NAME, "ABCDEFGHIJK");
  // NAME is 9 bytes wide at offset 1, so 8 characters fit and byte 9 holds the NUL.
  EXPECT_EQ(get(s, sys::NAME), "ABCDEFGH");
  EXPECT_EQ(s.b[9], 0);
  set(s, sys::NAME, "AB");
  // Byte 3 held the C of the longer name, so a zero here shows that the shorter text cleared the
  // old tail.
  EXPECT_EQ(s.b[3], 0);
  for (int i = 0; i < 9; ++i) s.b[size_t(1 + i)] = 'Z';
  EXPECT_EQ(get(s, sys::NAME), "ZZZZZZZZZ");
  // Byte 10 is SYSTEM_FLAGS, the next field, which the text writes must not reach.
  EXPECT_EQ(s.b[10], 0);

  // An array element beyond the array lies nowhere.
  RadioOptionsBlock o;
  set(o, opt::KEY_MAP_A.at(27), "PTT");
  EXPECT_EQ(get(o, opt::KEY_MAP_A.at(27)), "");
  // The write through element 27 is dropped, not spilled into the first entry of the next map.
  EXPECT_EQ(get(o, opt::KEY_MAP_B.at(0)), "");
  EXPECT_TRUE(bytes(o, opt::PROGRAMMABLE_CALLS.at(10)).empty());
}

TEST(Fields, WritingMacroNineLeavesTheAuxFunctionIntact) {
  RadioOptionsBlock o;
  set(o, opt::AUX1_FUNCTION, "EMER");
  for (int s = 0; s < opt::MACRO_STEPS; ++s) {
    set(o, opt::macro_step(9, s), "ABCDEFGH");
    set(o, opt::macro_keyword(9, s), 0xFF);
    set(o, opt::macro_activation(9, s), 0xFF);
  }
  set(o, opt::macro_mode(9), 2);
  // Macro 9 is the last one, so its mode byte and cut step texts are where an overrun could reach
  // this function.
  EXPECT_EQ(get(o, opt::AUX1_FUNCTION), "EMER");
  EXPECT_EQ(get(o, opt::macro_step(9, 19)), "ABCDEF");
  // The mode of macro m + 1 is the last byte of macro m.
  set(o, opt::macro_mode(5), 1);
  // Macros are 201 bytes each from offset 3136, so the mode of macro 5 is at 3136 + 804 + 200 =
  // 4140, the end of macro 4. Macro 0 has no predecessor, which puts its mode at 3135.
  EXPECT_EQ(o.b[3136 + 201 * 4 + 200], 1);
  EXPECT_EQ(opt::macro_mode(0).off, 3135u);
  EXPECT_EQ(opt::macro_step(10, 0).off, FIELD_NOWHERE);
}

// Sets own consecutive runs of members in set order: the first set counts 3 groups (0 to 2), so
// the second starts at 3. Group 5 lies past both and belongs to no set.
TEST(Sets, SecondGroupSetOwnsGroupsThreeAndFour) {
  auto p = personality_test_sample();
  const MemberRange r = set_members(*p, SetKind::group, 1);
  EXPECT_EQ(r.first, 3);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(set_of_member(*p, SetKind::group, 4), 1);
  EXPECT_EQ(set_of_member(*p, SetKind::group, 5), -1);
}

TEST(Sets, MemberCountsAreClamped) {
  struct Case {
    const char* what;
    int count0, count1, groups, sets;
    MemberRange set0, set1;
  };
  // Each set starts where the one before it ended and gets at most what is left. With counts 3 and
  // 9 over 5 groups, the second set starts at 3 and gets 5 - 3 = 2.
  const Case cases[] = {
      {"as counted", 3, 2, 5, 2, {0, 3}, {3, 2}},
      {"negative count owns nothing", -4, 2, 5, 2, {0, 0}, {0, 2}},
      {"counts past the section stop at it", 3, 9, 5, 2, {0, 3}, {3, 2}},
      {"first set takes everything", 900, 2, 5, 2, {0, 5}, {5, 0}},
      {"section count beyond capacity is the capacity", 900, 2, 2000, 2, {0, 800}, {800, 0}},
      {"negative section count", 3, 2, -1, 2, {0, 0}, {0, 0}},
      {"set beyond the set count", 3, 2, 5, 1, {0, 3}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new sample for each case keeps one case's counts out of the next.
    auto p = personality_test_sample();
    set(p->group_sets[0], gset::MEMBER_COUNT, int16_t(c.count0));
    set(p->group_sets[1], gset::MEMBER_COUNT, int16_t(c.count1));
    set(p->header, hdr::GROUP_COUNT, int16_t(c.groups));
    set(p->header, hdr::GROUP_SET_COUNT, int16_t(c.sets));
    const MemberRange a = set_members(*p, SetKind::group, 0);
    const MemberRange b = set_members(*p, SetKind::group, 1);
    EXPECT_EQ(a.first, c.set0.first);
    EXPECT_EQ(a.count, c.set0.count);
    EXPECT_EQ(b.first, c.set1.first);
    EXPECT_EQ(b.count, c.set1.count);
  }
  auto p = personality_test_sample();
  EXPECT_EQ(set_members(*p, SetKind::group, -1).count, 0);
  EXPECT_EQ(set_members(*p, SetKind::group, 64).count, 0);
}

TEST(WideScan, MatrixRulesForTrunkedConventionalTrunked) {
  auto pp = personality_test_new();
  Personality& p = *pp;
  const uint8_t types[] = {'T', 'C', 'T'};
  for (int i = 0; i < 3; ++i) set(p.systems[size_t(i)], sys::TYPE, types[i]);
  set(p.systems[1], sys::PRIORITY_SYSTEM, 3);
  set(p.systems[0], sys::PRIORITY_SYSTEM, 3);
  // Seeds each row with values the rebuild must change; row 2 cycles through 0, 1 and 2 to show
  // which survive.
  for (int j = 0; j < 64; ++j) {
    p.wide_scan.at(0, j) = 2;
    p.wide_scan.at(1, j) = 1;
    p.wide_scan.at(2, j) = uint8_t(j % 3);
  }
  scan_matrix_rebuild(p);
  for (int j = 0; j < 64; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(p.wide_scan.at(1, j), 2);
    EXPECT_EQ(p.wide_scan.at(0, j), j == 0 ? 2 : 0);
    const int was = j % 3;
    // In a trunked row the diagonal becomes 2 and a 2 elsewhere becomes 0, while 0 and 1 are kept:
    // cell 4 stays 1, cell 5 goes from 2 to 0.
    EXPECT_EQ(p.wide_scan.at(2, j), j == 2 ? 2 : (was == 2 ? 0 : was));
    EXPECT_EQ(p.wide_scan.at(5, j), 2);  // an unused slot
  }
  // The rebuild also edits the system records: the conventional system loses its priority system,
  // the trunked one keeps it.
  EXPECT_EQ(get(p.systems[1], sys::PRIORITY_SYSTEM), 0);
  EXPECT_EQ(get(p.systems[0], sys::PRIORITY_SYSTEM), 3);
}

TEST(Sections, CountsAreClampedToCapacity) {
  auto p = personality_test_new();
  section_count_set(*p, Section::calls, 151);
  EXPECT_EQ(section_count(*p, Section::calls), 150);
  section_count_set(*p, Section::calls, -3);
  EXPECT_EQ(section_count(*p, Section::calls), 0);
  // Index 799 is the last of 800 group slots and is reachable although the new personality has not
  // been given that many groups; 800 yields an empty span.
  EXPECT_EQ(section_record(*p, Section::groups, 799).size(), 18u);
  EXPECT_TRUE(section_record(*p, Section::groups, 800).empty());
}

}  // namespace
