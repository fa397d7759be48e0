// Table 1, the system table: option bits of the fixed part, the records, and reading both
// back from current, older and hostile images.
#include "radio/codec/tables/tables_system.h"

#include <gtest/gtest.h>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/tables/system_tables_testutil.h"

namespace {

using N = NameListId;
using Bytes = std::vector<uint8_t>;

// The table's bytes from here on hold a 12-byte fixed part and then 12-byte records, so record i
// starts at 10 + 12 + 12 * i: record 1 at byte 34.
constexpr int FIXED_AT = 6 + 4;  // object header and sub-block header

// Tests set options or systems in p and then call fixed() or record(); each of these builds the
// table afresh, so a later change to p shows up in the next call. read() does not build: it takes
// the image as the last build left it.
struct SystemBench : TablesABench {
  explicit SystemBench(int radio_type = 'E') : TablesABench(20, radio_type) {}
  Bytes build() {
    begin();
    EXPECT_TRUE(write(table_write_systems, {N::systems, N::phone_sets, N::icall_sets}));
    return table_bytes(1);
  }
  Bytes fixed() {
    const Bytes t = build();
    return Bytes(t.begin() + FIXED_AT, t.begin() + FIXED_AT + 12);
  }
  Bytes record(int i) {
    const Bytes t = build();
    const size_t at = size_t(FIXED_AT + 12 + 12 * i);
    return Bytes(t.begin() + long(at), t.begin() + long(at) + 12);
  }
  // Reads the written table into a new personality.
  std::unique_ptr<Personality> read(int revision = DESCRIPTOR_REVISION) {
    load(revision);
    auto out = reader_personality();
    CodecRun r{ctx, *image, *out};
    EXPECT_TRUE(table_read_systems(r)) << image->error;
    return out;
  }
};

// The options the fixed part carries, all cleared.
void clear_fixed_options(Personality& p) {
  // With every listed field at zero the two builds that a case compares differ only in the option
  // under test, whatever values a new personality starts with.
  for (U8Field f : {opt::OPTIONS_979, opt::OPTIONS_980, opt::OPTIONS_981, opt::POWER_UP_FLAGS,
                    opt::OPTIONS_992, opt::SUPERVISORY_FLAGS, opt::SCAN_FLAGS, opt::DATA_FLAGS,
                    opt::SCAN_LIST, opt::P1_PROGRAMMING, opt::OPTIONS_5352})
    set(p.options, f, uint8_t(0));
}

// Each case builds the fixed part twice, with the option clear and with it set, and XORs the two.
// The XOR shows a changed bit in either direction, so one mask serves bits written when the option
// is set and bits written when it is clear: SUPERVISORY_FLAGS 0x04 turns bit 0x04 of byte 2 off,
// and the difference is still 0x04.
TEST(SystemTable, EachOptionMovesItsOwnFixedBitAndReadsBack) {
  // A mask of 0 states that the option must change nothing for that radio type, as POWER_UP_FLAGS
  // 0x02 does for 'P' though it moves 0x40 for 'E'. Cases with read_back false check the written
  // bytes only.
  struct Case {
    U8Field field;
    uint8_t value;
    int byte;
    uint8_t mask;
    int radio;
    bool read_back;
  } cases[] = {
      {opt::POWER_UP_FLAGS, 0x02, 0, 0x40, 'E', true},
      {opt::POWER_UP_FLAGS, 0x02, 0, 0x00, 'P', false},
      {opt::POWER_UP_FLAGS, 0x01, 0, 0x02, 'E', true},
      {opt::POWER_UP_FLAGS, 0x10, 1, 0x02, 'E', true},
      {opt::POWER_UP_FLAGS, 0x20, 1, 0x40, 'E', true},
      {opt::POWER_UP_FLAGS, 0x08, 1, 0x80, 'E', true},
      {opt::POWER_UP_FLAGS, 0x80, 9, 0x04, 'E', true},
      {opt::SUPERVISORY_FLAGS, 0x02, 2, 0x02, 'E', true},
      {opt::SUPERVISORY_FLAGS, 0x04, 2, 0x04, 'E', true},  // written when clear
      {opt::SUPERVISORY_FLAGS, 0x08, 2, 0x08, 'E', true},
      {opt::SUPERVISORY_FLAGS, 0x20, 2, 0x20, 'E', true},
      {opt::SUPERVISORY_FLAGS, 0x80, 5, 0x08, 'E', true},  // written when clear
      {opt::SCAN_LIST, 1, 3, 0x01, 'E', true},
      {opt::SCAN_LIST, 2, 3, 0x02, 'E', true},
      {opt::P1_PROGRAMMING, 1, 3, 0x08, 'E', true},
      {opt::P1_PROGRAMMING, 2, 3, 0x10, 'E', true},
      {opt::SCAN_FLAGS, 0x04, 3, 0x04, 'E', true},
      {opt::SCAN_FLAGS, 0x08, 3, 0x40, 'E', true},  // written when clear
      {opt::SCAN_FLAGS, 0x10, 4, 0x08, 'E', true},
      {opt::SCAN_FLAGS, 0x40, 9, 0x02, 'E', true},
      {opt::OPTIONS_981, 0x20, 4, 0x20, 'E', true},
      {opt::OPTIONS_981, 0x02, 4, 0x02, 'E', true},  // written when clear
      {opt::OPTIONS_981, 0x04, 4, 0x04, 'E', true},  // written when clear
      {opt::OPTIONS_981, 0x40, 4, 0x40, 'E', true},
      {opt::OPTIONS_979, 0x02, 5, 0x10, 'P', true},
      {opt::OPTIONS_979, 0x10, 5, 0x80, 'P', true},
      {opt::OPTIONS_979, 0x02, 5, 0x00, 'E', false},
      {opt::OPTIONS_979, 0x40, 9, 0x20, 'E', true},
      {opt::OPTIONS_979, 0x20, 9, 0x40, 'E', true},
      {opt::DATA_FLAGS, 0x02, 9, 0x08, 'E', true},
      {opt::DATA_FLAGS, 0x01, 9, 0x10, 'E', true},
      {opt::OPTIONS_5352, 1, 9, 0x80, 'E', true},
      {opt::OPTIONS_992, 0x20, 11, 0x01, 'E', false},
      {opt::OPTIONS_992, 0x01, 11, 0x02, 'E', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "+" << c.field.off << " " << int(c.value) << " radio " << char(c.radio));
    SystemBench base(c.radio);
    clear_fixed_options(*base.p);
    const Bytes before = base.fixed();
    SystemBench b(c.radio);
    clear_fixed_options(*b.p);
    set(b.p->options, c.field, c.value);
    const Bytes after = b.fixed();
    // All twelve bytes are compared, so an option that also leaks into a byte other than its own
    // fails the case.
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(before[size_t(i)] ^ after[size_t(i)], i == c.byte ? c.mask : 0) << "F" << i;
    if (!c.read_back) continue;
    auto out = b.read();
    // Only the bits under test are compared, because the personality read into may hold other bits
    // of the same field.
    EXPECT_EQ(get(out->options, c.field) & c.value, c.value);
  }
}

// The key press delay is stored in half seconds, so 2.5 becomes 5 and reads back exactly. The
// timeout of 400 cannot fit a byte and is held at 255 instead of wrapping.
TEST(SystemTable, TimesBatteryRepeatAndThePowerUpGroupBit) {
  SystemBench b;
  set(b.p->options, opt::EMERGENCY_KEY_PRESS_DELAY, 2.5);
  set(b.p->options, opt::EMERGENCY_AUTOKEY_TIMEOUT, 400.0);
  set(b.p->options, opt::POWER_UP_FLAGS, uint8_t(0x01));
  set(b.p->options, opt::POWER_UP_GROUP, "GRP");
  set(b.p->options, opt::BATTERY_ALARM_REPEAT, uint8_t(12));
  Bytes f = b.fixed();
  // Bit 0x02 comes from POWER_UP_FLAGS 0x01, as in the case table above; bit 0x04 is the one that
  // goes with a named power-up group.
  EXPECT_EQ(f[0] & 0x06, 0x06);
  EXPECT_EQ(f[6], 5);
  EXPECT_EQ(f[7], 255);  // clamped to the byte
  EXPECT_EQ(f[10], 12);
  auto out = b.read();
  EXPECT_EQ(get(out->options, opt::EMERGENCY_KEY_PRESS_DELAY), 2.5);
  EXPECT_EQ(get(out->options, opt::BATTERY_ALARM_REPEAT), 12);
  EXPECT_FALSE(get(out->options, opt::DATA_FLAGS) & 0x20);

  set(b.p->options, opt::DATA_FLAGS, uint8_t(0x20));  // no repeat: F10 = 0
  // The repeat of 12 is still in p, but the flag wins and the byte is written as 0. The 12 is
  // therefore lost: reading gives the flag back together with a repeat of 30.
  f = b.fixed();
  EXPECT_EQ(f[10], 0);
  out = b.read();
  EXPECT_EQ(get(out->options, opt::BATTERY_ALARM_REPEAT), 30);
  EXPECT_TRUE(get(out->options, opt::DATA_FLAGS) & 0x20);
}

// The systems are mixed C, T, C on purpose: byte 1 counts within the system's own kind (0, 0, 1),
// while bytes 2 and 3 run over all systems (0, 1, 2).
TEST(SystemTable, RecordsOfConventionalAndTrunkedSystems) {
  SystemBench b;
  add_system(*b.p, "C1", 'C');
  add_system(*b.p, "T1", 'T');
  add_system(*b.p, "C2", 'C');
  SystemRecord& t1 = b.p->systems[1];
  set(t1, sys::POWER_LEVEL, "35");
  set(t1, sys::WJ_KEY, uint8_t(3));
  set(t1, sys::VOICE_MODE, uint8_t(2));
  set(t1, sys::KEY_BANK, uint8_t(5));
  set(t1, sys::SYSTEM_FLAGS, uint8_t(0x4F));
  set(b.p->systems[2], sys::SYSTEM_FLAGS, uint8_t(0x40));
  set(b.p->options, opt::OPTIONS_980, uint8_t(0x01));
  const Bytes t = b.build();
  // The sub-block header: identifier 4, then 0x10 = 16 for the 4 header bytes plus the 12-byte
  // fixed part, then 3 records of 0x0C = 12 bytes.
  EXPECT_EQ(Bytes(t.begin() + 6, t.begin() + 10), (Bytes{0x04, 0x10, 0x03, 0x0C}));
  // Power takes two bytes, high byte first: 0x07D0 is 2000, the value of "MAX", which this system
  // has without being given a power.
  EXPECT_EQ(b.record(0), (Bytes{0, 0, 0, 0, 0, 0, 0x80, 0, 0x07, 0xD0, 0, 0}));
  // Flags 0x4F become 0x8F: the low four bits are copied, 0x80 is present in every record here,
  // and 0x40 is dropped for a trunked system. The power "35" is 350 = 0x015E, and the last byte is
  // the key bank.
  EXPECT_EQ(b.record(1), (Bytes{1, 0, 1, 1, 0, 0xFF, 0x8F, 0, 0x01, 0x5E, 0x2A, 5}));
  // For a conventional system flag 0x40 does count: it is written as 0x20, which with 0x80 gives
  // 0xA0.
  EXPECT_EQ(b.record(2), (Bytes{0, 1, 2, 2, 0, 0, 0xA0, 0, 0x07, 0xD0, 0, 0}));

  auto out = b.read();
  EXPECT_EQ(get(out->systems[0], sys::TYPE), 'C');
  EXPECT_EQ(get(out->systems[1], sys::TYPE), 'T');
  EXPECT_EQ(get(out->systems[1], sys::NAME), "T1");
  EXPECT_EQ(get(out->systems[1], sys::POWER_LEVEL), "35");
  EXPECT_EQ(get(out->systems[0], sys::POWER_LEVEL), "MAX");
  EXPECT_EQ(get(out->systems[1], sys::WJ_KEY), 3);
  EXPECT_EQ(get(out->systems[1], sys::VOICE_MODE), 2);
  EXPECT_EQ(get(out->systems[1], sys::KEY_BANK), 5);
  EXPECT_EQ(get(out->systems[1], sys::SYSTEM_FLAGS), 0x0F);  // 0x40 is conventional only
  EXPECT_EQ(get(out->systems[2], sys::SYSTEM_FLAGS), 0x40);
  EXPECT_TRUE(get(out->options, opt::OPTIONS_980) & 0x01);
}

// The kind byte of a trunked system is 1 only for band code 20 with a set whose bandwidth flag is
// clear. Setting the flag gives 2, and so do band codes 32 and 15 even with the flag clear. The
// system reaches its set by name, so both names must match.
TEST(SystemTable, KindByteFollowsTheBandAndTheTrunkedSetWidth) {
  struct Case {
    int band_code;
    bool narrow_set;
    uint8_t r0;
  } cases[] = {{20, false, 1}, {20, true, 2}, {32, false, 2}, {15, false, 2}};
  for (const Case& c : cases) {
    TablesABench b(c.band_code);
    add_trunked_set(*b.p, "TS", {});
    if (c.narrow_set) set(b.p->trunked_sets[0], tset::BANDWIDTH_FLAGS, uint8_t(1));
    add_system(*b.p, "T1", 'T');
    set(b.p->systems[0], sys::FREQ_SET_NAME, "TS");
    b.begin();
    ASSERT_TRUE(b.write(table_write_systems, {N::systems}));
    EXPECT_EQ(b.table_bytes(1)[FIXED_AT + 12], c.r0) << c.band_code;
  }
}

// Byte 4 holds the call set's position in the high nibble and the phone set's in the low one.
// System B uses IC1 (0) and PH2 (1), hence 0x01.
TEST(SystemTable, CallSetNibblesAndTheirEmptyValue) {
  SystemBench b;
  for (const char* name : {"PH1", "PH2", "PH3"}) {
    // The current count is the first free slot; it is raised only after the slot has its name.
    const int k = section_count(*b.p, Section::phone_sets);
    set(b.p->phone_sets[size_t(k)], pset::NAME, name);
    section_count_set(*b.p, Section::phone_sets, k + 1);
  }
  set(b.p->call_sets[0], cset::NAME, "IC1");
  section_count_set(*b.p, Section::call_sets, 1);
  add_system(*b.p, "A", 'T');
  add_system(*b.p, "B", 'T');
  set(b.p->systems[1], sys::PHONE_SET_NAME, "PH2");
  set(b.p->systems[1], sys::CALL_SET_NAME, "IC1");
  EXPECT_EQ(b.record(0)[4], 0x13);  // no sets: the counts 1 and 3
  EXPECT_EQ(b.record(1)[4], 0x01);
  auto out = b.read();
  // A position equal to the count is one past the last set, so it must read back as no name, not
  // as the last set.
  EXPECT_EQ(get(out->systems[0], sys::PHONE_SET_NAME), "");
  EXPECT_EQ(get(out->systems[0], sys::CALL_SET_NAME), "");
  EXPECT_EQ(get(out->systems[1], sys::PHONE_SET_NAME), "PH2");
  EXPECT_EQ(get(out->systems[1], sys::CALL_SET_NAME), "IC1");
}

// Text that is not a plain number does not survive the round trip: "12W" returns as "12" and the
// empty text as "0".
TEST(SystemTable, PowerTexts) {
  struct Case {
    const char* text;
    uint16_t value;
    const char* back;
  } cases[] = {{"MAX", 2000, "MAX"}, {"35", 350, "35"},    {"0", 0, "0"},
               {"", 0, "0"},         {"999", 9990, "999"}, {"12W", 120, "12"}};
  for (const Case& c : cases) {
    EXPECT_EQ(system_power_encode(c.text), c.value) << c.text;
    EXPECT_EQ(system_power_decode(c.value), c.back) << c.text;
  }
  // The division drops the remainder: 65535 / 10 gives 6553.
  EXPECT_EQ(system_power_decode(65535), "6553");
}

TEST(SystemTable, SystemsOfTypeZeroAreTrunked) {
  SystemBench b;
  add_system(*b.p, "NEW", 0);
  EXPECT_EQ(b.record(0)[0], 1);
  EXPECT_EQ(b.record(0)[5], 0xFF);
  // Writing changes the personality itself, so this check has to come after the calls to record()
  // above.
  EXPECT_EQ(get(b.p->systems[0], sys::TYPE), 'T');
}

// The image carries all three values; only the revision given to read() differs. At revision 3 the
// fields stay at the 0 they had in the new personality, while the name is still read.
TEST(SystemTable, RevisionThreeLeavesKeyVoiceAndBankAlone) {
  SystemBench b;
  add_system(*b.p, "T1", 'T');
  set(b.p->systems[0], sys::WJ_KEY, uint8_t(3));
  set(b.p->systems[0], sys::VOICE_MODE, uint8_t(1));
  set(b.p->systems[0], sys::KEY_BANK, uint8_t(4));
  b.build();
  auto out = b.read(3);
  EXPECT_EQ(get(out->systems[0], sys::WJ_KEY), 0);
  EXPECT_EQ(get(out->systems[0], sys::VOICE_MODE), 0);
  EXPECT_EQ(get(out->systems[0], sys::KEY_BANK), 0);
  EXPECT_EQ(get(out->systems[0], sys::NAME), "T1");
}

// A table 1 laid out by hand: fixed part and records of the given sizes.
struct HandTable : TablesABench {
  // The size byte counts the 4-byte sub-block header too, so a 10-byte fixed part is announced as
  // 14. The function returns void because the ASSERT macros need it; a failure leaves put() only,
  // and the calling test goes on.
  void put(int fixed_size, int count, int record_size, const Bytes& fixed, const Bytes& records) {
    begin();
    ASSERT_TRUE(table_begin(*image, 1));
    ASSERT_TRUE(subblock_header_write(*image, Store::flash, 4, uint8_t(4 + fixed_size),
                                      uint8_t(count), uint8_t(record_size)));
    ASSERT_TRUE(image_put_bytes(*image, Store::flash, fixed));
    ASSERT_TRUE(image_put_bytes(*image, Store::flash, records));
  }
  std::unique_ptr<Personality> read(int revision = DESCRIPTOR_REVISION) {
    load(revision);
    auto out = reader_personality();
    CodecRun r{ctx, *image, *out};
    EXPECT_TRUE(table_read_systems(r));
    return out;
  }
};

TEST(SystemTable, OlderLayoutsReadEachRecordAtItsOwnPlace) {
  // A 10-byte fixed part and 8-byte records: no battery repeat, no power, no key fields.
  HandTable h;
  // The second record starts at byte 8, so a reader stepping by 12 would miss it. Its first byte 1
  // makes it trunked.
  h.put(10, 2, 8, Bytes(10, 0), {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0xFF, 0, 0});
  // put() writes no names, so the test adds them in record order; the position bytes 0 and 1 must
  // lead to them.
  name_list_find_or_add(h.image->lists[N::systems], "FIRST");
  name_list_find_or_add(h.image->lists[N::systems], "SECOND");
  section_count_set(*h.p, Section::systems, 2);
  auto out = h.read();
  const auto defaults = h.reader_personality();
  EXPECT_EQ(get(out->options, opt::BATTERY_ALARM_REPEAT),
            get(defaults->options, opt::BATTERY_ALARM_REPEAT));
  // A battery repeat byte that is not there must not be taken for 0, which would set this flag.
  EXPECT_FALSE(get(out->options, opt::DATA_FLAGS) & 0x20);
  EXPECT_EQ(get(out->systems[0], sys::NAME), "FIRST");
  EXPECT_EQ(get(out->systems[1], sys::NAME), "SECOND");
  EXPECT_EQ(get(out->systems[1], sys::TYPE), 'T');
  EXPECT_EQ(get(out->systems[1], sys::POWER_LEVEL), "MAX");  // the default stays
}

TEST(SystemTable, HostileRecordsStayInsideThePersonality) {
  HandTable h;
  Bytes records;
  // 255 is the highest count the header's one byte can state, while only 64 systems are counted;
  // the checks look at the last of these.
  for (int i = 0; i < 255; ++i) {
    // Positions 0xFE and nibbles 0xE point at no name or set, so these texts must come back empty.
    const Bytes r = {2, 0xFE, 0xFE, 0xFE, 0xEE, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    records.insert(records.end(), r.begin(), r.end());
  }
  h.put(12, 255, 12, Bytes(12, 0xFF), records);
  section_count_set(*h.p, Section::systems, 64);
  auto out = h.read();
  EXPECT_EQ(get(out->systems[63], sys::TYPE), 'T');
  EXPECT_EQ(get(out->systems[63], sys::NAME), "");
  EXPECT_EQ(get(out->systems[63], sys::PHONE_SET_NAME), "");
  EXPECT_EQ(get(out->systems[63], sys::WJ_KEY), 8);
  // 0xFFFF decodes to "6553", of which the field keeps three characters.
  EXPECT_EQ(get(out->systems[63], sys::POWER_LEVEL), "655");  // cut to the field
}

TEST(SystemTable, AbsentOrForeignTableFailsTheRead) {
  TablesABench b;
  b.begin();
  descriptor_entry_set_absent(*b.image, 1);
  b.load();
  auto out = b.reader_personality();
  CodecRun r{b.ctx, *b.image, *out};
  EXPECT_FALSE(table_read_systems(r));
  EXPECT_EQ(b.image->error, IMAGE_ERROR_TABLE_READ);

  TablesABench w;
  w.begin();
  ASSERT_TRUE(w.write(table_write_systems, {N::systems}));
  // The header is otherwise as written, so the failure comes from the identifier alone, and its
  // error differs from that of an absent table.
  w.image->flash[size_t(w.table_at(1) + 5)] = 2;  // another table's identifier
  w.load();
  // The personality of the first half is used again, which is fine here because only the result
  // and the error are checked.
  CodecRun r2{w.ctx, *w.image, *out};
  EXPECT_FALSE(table_read_systems(r2));
  EXPECT_EQ(w.image->error, IMAGE_ERROR_OBJECT_HEADER);
}

}  // namespace
