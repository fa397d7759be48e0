// Tables 49 and 53: the knob table with its default fill, and the system/group keys.
#include "radio/codec/tables/tables_knob.h"

#include <gtest/gtest.h>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/tables/option_tables_testutil.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Bench for both tables, holding the systems T1, C1 and T2 at indexes 0 to 2. A test fills p,
// writes the image, loads a second personality into back and reads into that, so names seen in
// back come from the image, from its defaults or from a marker the test put there.
struct KnobBench : TableBench {
  KnobBench() { add_three_systems(*p); }
  // The body starts with the four-byte sub-block header, so record 2 begins at 4 + 4 * 2 = 12.
  Bytes record(int e) {
    const Bytes b = body(49);
    const auto at = b.begin() + 4 + 4 * e;
    return Bytes(at, at + 4);
  }
  // The same place as an offset into the flash, for tests that patch bytes: six bytes lie between
  // the descriptor's address and the body. The header's count and record size sit two bytes and
  // one byte before record 0.
  int record_offset(int e) { return descriptor_entry_get(*image, 49) + 6 + 4 + 4 * e; }
  // Sets all four fields of an entry, so leaving out the call also clears the call name and kind
  // that were there.
  void knob(int e, const char* system, const char* member, const char* call = "",
            uint8_t kind = 0) {
    set(p->options, opt::KNOB_SYSTEM.at(size_t(e)), system);
    set(p->options, opt::KNOB_GROUP.at(size_t(e)), member);
    set(p->options, opt::KNOB_CALL.at(size_t(e)), call);
    set(p->options, opt::KNOB_CALL_KIND.at(size_t(e)), kind);
  }
  // Reads from the loaded personality, so load has to be called first.
  std::string back_text(ArrayField<TextField> f, int e) {
    return get(back->options, f.at(size_t(e)));
  }
};

// Slot 20 must be changed from its default GRP, or the fill would take the members of one system
// instead.
TEST(KnobTable, AnEmptyTableIsFilledWithEverySystem) {
  KnobBench b;
  set(b.p->options, opt::KEY_MAP_B.at(20), "SYS");
  ASSERT_TRUE(b.write({49}));
  const Bytes body = b.body(49);
  // All 32 records are written even though three systems exist: 4 + 32 * 4 = 132 bytes, with 20
  // hex as the count in the header.
  ASSERT_EQ(body.size(), 4u + 32 * 4);
  EXPECT_EQ(Bytes(body.begin(), body.begin() + 4), (Bytes{0x04, 0x04, 0x20, 0x04}));
  EXPECT_EQ(b.record(0), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(b.record(1), (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(b.record(2), (Bytes{2, 0, 0, 0}));
  // Entries without a system have FF for system and member but 0 for the call bytes, since no call
  // was asked for.
  for (int e = 3; e < 32; ++e) EXPECT_EQ(b.record(e), (Bytes{0xFF, 0xFF, 0, 0})) << e;
  b.load();
  ASSERT_TRUE(b.read(49));
  const char* systems[] = {"T1", "C1", "T2"};
  const char* members[] = {"G00", "C00", "G10"};
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(b.back_text(opt::KNOB_SYSTEM, e), systems[e]);
    EXPECT_EQ(b.back_text(opt::KNOB_GROUP, e), members[e]);
  }
  // An FF system is skipped on reading, so the entry keeps the empty name it was loaded with.
  EXPECT_EQ(b.back_text(opt::KNOB_SYSTEM, 3), "");
}

// The expected members show both the choice of system and the length of the fill: C1 takes its
// conventional channels and T2 its groups. Knobs beyond the set's last member stay empty.
TEST(KnobTable, WithGrpInSlot20TheFillTakesThePowerUpSystemsSet) {
  struct Case {
    const char* power_up;
    const char* system;
    std::vector<std::string> members;
  };
  const Case cases[] = {
      {"T2", "T2", {"G10", "G11", "G12", "G13"}},
      {"C1", "C1", {"C00", "C01"}},
      {"", "T1", {"G00", "G01", "G02", "G03", "G04"}},
      {"NOPE", "T1", {"G00", "G01", "G02", "G03", "G04"}},  // names no system: system 0
  };
  for (const Case& c : cases) {
    KnobBench b;  // the defaults hold "GRP" in slot 20
    set(b.p->options, opt::POWER_UP_SYSTEM, c.power_up);
    // Calls the fill directly, without building an image, because its effect is visible in the
    // options.
    table_write_knobs_check(*b.p);
    for (int e = 0; e < 32; ++e) {
      const bool used = e < int(c.members.size());
      EXPECT_EQ(get(b.p->options, opt::KNOB_SYSTEM.at(size_t(e))), used ? c.system : "")
          << c.power_up << e;
      EXPECT_EQ(get(b.p->options, opt::KNOB_GROUP.at(size_t(e))), used ? c.members[size_t(e)] : "")
          << e;
    }
  }
}

// A group alone in knob 0, with no system, already counts as a filled table, so knob 1 stays empty
// too.
TEST(KnobTable, AFilledTableIsLeftAlone) {
  KnobBench b;
  b.knob(0, "", "G03");
  table_write_knobs_check(*b.p);
  EXPECT_EQ(get(b.p->options, opt::KNOB_SYSTEM.at(0)), "");
  EXPECT_EQ(get(b.p->options, opt::KNOB_SYSTEM.at(1)), "");
}

// Uses the plain bench, which adds no systems. The default GRP in slot 20 leads to the branch that
// falls back to system 0, so this also guards the check for an empty list.
TEST(KnobTable, NoSystemsNoFill) {
  TableBench b;
  ASSERT_TRUE(b.write({49}));
  for (int e = 0; e < 32; ++e) EXPECT_EQ(b.body(49)[size_t(4 + 4 * e)], 0xFF);
}

// Each record is system index, member index, call code and call index, where 96 hex is a phone
// call and 95 an individual call. Programmable calls take 0 to 9 and set members start at 10,
// hence P01 as 10 + 1 = 11. The last case shows that a programmable call is found even when the
// system name is unknown.
TEST(KnobTable, MembersAndCalls) {
  struct Case {
    const char* system;
    const char* member;
    const char* call;
    uint8_t kind;
    Bytes record;
  };
  const Case cases[] = {
      {"T1", "G03", "PP2", 1, {0, 3, 0x96, 2}},   // programmable phone call 3
      {"T1", "G03", "P01", 1, {0, 3, 0x96, 11}},  // second member of T1's phone set
      {"T2", "G11", "I01", 2, {2, 1, 0x95, 11}},  // second member of T2's call set
      {"T2", "G11", "IP1", 2, {2, 1, 0x95, 1}},   // programmable individual call 2
      {"C1", "C01", "", 0, {1, 1, 0, 0}},
      {"C1", "G01", "", 0, {1, 0xFF, 0, 0}},  // not a channel of C1's set
      {"NOPE", "G01", "PP0", 1, {0xFF, 0xFF, 0x96, 0}},
  };
  for (const Case& c : cases) {
    KnobBench b;
    b.knob(0, c.system, c.member, c.call, c.kind);
    ASSERT_TRUE(b.write({49}));
    EXPECT_EQ(b.record(0), c.record) << c.system << "/" << c.member << "/" << c.call;
  }
}

// A rejected name keeps its call code and gets FF as the call, and the write still succeeds.
TEST(KnobTable, ACallTheChecksRejectIsNoneAndTheMessageGoesThroughTheSink) {
  KnobBench b;
  b.knob(0, "T1", "G00", "NOPE", 1);
  ASSERT_TRUE(b.write({49}));
  EXPECT_EQ(b.record(0), (Bytes{0, 0, 0x96, 0xFF}));
  EXPECT_EQ(codec_message_texts(),
            (std::vector<std::string>{"Error - QVR-1 Options.  Phone Call must be|a valid Phone "
                                      "Call in the selected System "}));

  KnobBench quiet;  // a build without messages never shows (or waits on) one
  // The kind is 2 this time, so the individual call check is run with no sink to report to.
  quiet.ctx.sink = nullptr;
  quiet.knob(0, "T1", "G00", "NOPE", 2);
  ASSERT_TRUE(quiet.write({49}));
  EXPECT_EQ(quiet.record(0), (Bytes{0, 0, 0x95, 0xFF}));
}

// Covers the four sources of a call name: programmable or set member, each for phone and
// individual calls.
TEST(KnobTable, ReadingEntries) {
  KnobBench b;
  b.knob(0, "T1", "G03", "PP2", 1);
  b.knob(1, "T1", "G04", "P02", 1);
  b.knob(2, "T2", "G11", "I01", 2);
  b.knob(3, "C1", "C01", "IP0", 2);
  b.knob(4, "C1", "NOPE");
  ASSERT_TRUE(b.write({49}));
  b.load();
  set(b.back->options, opt::KNOB_GROUP.at(4), "KEPT");
  ASSERT_TRUE(b.read(49));
  const char* expected[][3] = {{"T1", "G03", "PP2"},
                               {"T1", "G04", "P02"},
                               {"T2", "G11", "I01"},
                               {"C1", "C01", "IP0"},
                               {"C1", "KEPT", ""}};
  const uint8_t kinds[] = {1, 1, 2, 2, 0};
  for (int e = 0; e < 5; ++e) {
    EXPECT_EQ(b.back_text(opt::KNOB_SYSTEM, e), expected[e][0]) << e;
    EXPECT_EQ(b.back_text(opt::KNOB_GROUP, e), expected[e][1]) << e;
    EXPECT_EQ(b.back_text(opt::KNOB_CALL, e), expected[e][2]) << e;
    EXPECT_EQ(get(b.back->options, opt::KNOB_CALL_KIND.at(size_t(e))), kinds[e]) << e;
  }
}

// The writer does not produce these indexes, so they are patched into record 0 after a normal
// write. Three outcomes are told apart: an unknown system keeps the whole entry, FF keeps one
// field, and an index beyond its set empties that field.
TEST(KnobTable, IndexesTheImageDoesNotHoldAreNotUsed) {
  struct Case {
    Bytes record;
    const char* system;
    const char* member;
    const char* call;
  };
  // The limits are tested from just outside: 3 is the first index after three systems, 5 the first
  // after T1's five groups, and call 12 is member 2 of a set of two.
  const Case cases[] = {
      {{0xFE, 0, 0x96, 0}, "OLD", "OLD", "OLD"},  // no such system: the entry is kept
      {{3, 0, 0x96, 0}, "OLD", "OLD", "OLD"},
      {{0, 0xFE, 0x96, 0xFE}, "T1", "", ""},        // member and call beyond their sets
      {{0, 0xFF, 0x96, 0xFF}, "T1", "OLD", "OLD"},  // no member, no call
      {{0, 5, 0x95, 10}, "T1", "", ""},             // T1 has no individual-call set
      {{2, 3, 0x95, 12}, "T2", "G13", ""},          // IS0 has two calls
      {{2, 3, 0x95, 11}, "T2", "G13", "I01"},
  };
  for (const Case& c : cases) {
    KnobBench b;
    ASSERT_TRUE(b.write({49}));
    for (int i = 0; i < 4; ++i)
      b.image->flash[size_t(b.record_offset(0) + i)] = c.record[size_t(i)];
    b.load();
    // The marker makes "left alone" differ from "set to empty", which a freshly loaded personality
    // would not show.
    for (auto f : {opt::KNOB_SYSTEM, opt::KNOB_GROUP, opt::KNOB_CALL})
      set(b.back->options, f.at(0), "OLD");
    ASSERT_TRUE(b.read(49));
    EXPECT_EQ(b.back_text(opt::KNOB_SYSTEM, 0), c.system) << int(c.record[0]);
    EXPECT_EQ(b.back_text(opt::KNOB_GROUP, 0), c.member) << int(c.record[1]);
    EXPECT_EQ(b.back_text(opt::KNOB_CALL, 0), c.call) << int(c.record[3]);
  }
}

// Patches the count and record size in the sub-block header to see that the reader follows the
// image and not its own constants.
TEST(KnobTable, ShortTablesReadOnlyTheirRecords) {
  KnobBench b;
  b.knob(0, "T1", "G01");
  b.knob(5, "T2", "G12");
  ASSERT_TRUE(b.write({49}));
  // With the count cut to three, record 5 is still in the flash but must not be read.
  b.image->flash[size_t(b.record_offset(0) - 2)] = 3;  // three records
  b.load();
  ASSERT_TRUE(b.read(49));
  EXPECT_EQ(b.back_text(opt::KNOB_SYSTEM, 0), "T1");
  EXPECT_EQ(b.back_text(opt::KNOB_SYSTEM, 5), "");

  KnobBench narrow;  // records of one byte: the system only
  narrow.knob(0, "T1", "G01");
  ASSERT_TRUE(narrow.write({49}));
  // With a size of one byte, member, call code and call lie outside the record, so their fallback
  // values apply and the group stays empty.
  narrow.image->flash[size_t(narrow.record_offset(0) - 1)] = 1;
  narrow.load();
  ASSERT_TRUE(narrow.read(49));
  EXPECT_EQ(narrow.back_text(opt::KNOB_SYSTEM, 0), "T1");
  EXPECT_EQ(narrow.back_text(opt::KNOB_GROUP, 0), "");

  KnobBench past;
  ASSERT_TRUE(past.write({49}));
  // 255 records of four bytes need 1020 bytes, far more than the 128 written, so the read fails as
  // a whole instead of using the records that do fit.
  past.image->flash[size_t(past.record_offset(0) - 2)] = 255;
  past.load();
  EXPECT_FALSE(past.read(49));
  EXPECT_EQ(past.image->error, IMAGE_ERROR_TABLE_READ);
}

// ---- table 53 ----

struct KeyBench : KnobBench {
  // Adds C2 as a fourth system, index 3, with the channels D0 to D3 in a conventional set of its
  // own. The system has to be added before its frequency set name can be set through index 3.
  KeyBench() {
    ctx.radio_type = 'P';
    add_system(*p, "C2", sys::TYPE_CONVENTIONAL);
    set(p->systems[3], sys::FREQ_SET_NAME, "CS1");
    add_conv_set(*p, "CS1", 4);
    for (const char* name : {"D0", "D1", "D2", "D3"}) add_conv_channel(*p, name, 0.0);
  }
  void key(int k, const char* system, const char* member) {
    set(p->options, opt::SG_KEY_SYSTEM.at(size_t(k)), system);
    set(p->options, opt::SG_KEY_GROUP.at(size_t(k)), member);
  }
};

// With another radio type the write still succeeds, and the table is marked absent in the
// descriptor.
TEST(SystemGroupKeys, WrittenForTavenOnly) {
  KeyBench b;
  b.ctx.radio_type = 'E';
  ASSERT_TRUE(b.write({53}));
  EXPECT_TRUE(b.absent(53));
}

// Covers a conventional key, a trunked key, a member that is not in the system's set, an unknown
// system and an empty key.
TEST(SystemGroupKeys, KeysBothWays) {
  KeyBench b;
  b.key(0, "C2", "D3");
  b.key(1, "T2", "G12");
  b.key(2, "T2", "G01");  // not in T2's set
  b.key(3, "NOPE", "D1");
  ASSERT_TRUE(b.write({53}));
  // Five records of two bytes, system then member: C2/D3 is 3 3 and T2/G12 is 2 2. G01 belongs to
  // another set, so that key keeps system 2 with FF. The last two keys are FF in both bytes.
  EXPECT_EQ(b.body(53),
            (Bytes{0x04, 0x04, 0x05, 0x02, 3, 3, 2, 2, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  b.load(5);
  set(b.back->options, opt::SG_KEY_SYSTEM.at(4), "OLD");
  ASSERT_TRUE(b.read(53));
  const char* expected[][2] = {{"C2", "D3"}, {"T2", "G12"}, {"T2", ""}, {"", ""}, {"", ""}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(get(b.back->options, opt::SG_KEY_SYSTEM.at(size_t(k))), expected[k][0]) << k;
    EXPECT_EQ(get(b.back->options, opt::SG_KEY_GROUP.at(size_t(k))), expected[k][1]) << k;
  }
}

// The table is in the image, but loaded as revision 4 it is passed over: the read succeeds and the
// old key stays. The tests that expect keys back therefore load revision 5.
TEST(SystemGroupKeys, RevisionFourLeavesTheKeys) {
  KeyBench b;
  b.key(0, "C2", "D3");
  ASSERT_TRUE(b.write({53}));
  b.load(4);
  set(b.back->options, opt::SG_KEY_SYSTEM.at(0), "OLD");
  ASSERT_TRUE(b.read(53));
  EXPECT_EQ(get(b.back->options, opt::SG_KEY_SYSTEM.at(0)), "OLD");
}

TEST(SystemGroupKeys, IndexesTheImageDoesNotHoldReadAsNone) {
  KeyBench b;
  b.key(0, "C2", "D3");
  b.key(1, "C2", "D3");
  b.key(2, "T1", "G00");
  ASSERT_TRUE(b.write({53}));
  // Points to key 0's system byte. Records are two bytes here, so at + 3 is key 1's member and at
  // + 4 is key 2's system.
  const int at = descriptor_entry_get(*b.image, 53) + 6 + 4;
  b.image->flash[size_t(at)] = 0xFE;      // key 0: no such system
  b.image->flash[size_t(at + 3)] = 0xFE;  // key 1: beyond the channels
  b.image->flash[size_t(at + 4)] = 4;     // key 2: just past the four systems
  b.load(5);
  ASSERT_TRUE(b.read(53));
  EXPECT_EQ(get(b.back->options, opt::SG_KEY_SYSTEM.at(0)), "");
  // A member beyond the channels empties just the group, while an unknown system, as for keys 0
  // and 2, empties both names.
  EXPECT_EQ(get(b.back->options, opt::SG_KEY_SYSTEM.at(1)), "C2");
  EXPECT_EQ(get(b.back->options, opt::SG_KEY_GROUP.at(1)), "");
  EXPECT_EQ(get(b.back->options, opt::SG_KEY_SYSTEM.at(2)), "");
  EXPECT_EQ(get(b.back->options, opt::SG_KEY_GROUP.at(2)), "");
}

}  // namespace
