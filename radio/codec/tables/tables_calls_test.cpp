// Tables 19 and 20: golden bytes, the extra sub-block, read-back and refused images.
#include "radio/codec/tables/tables_calls.h"

#include <gtest/gtest.h>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/set_tables_testutil.h"

namespace {

// Builds small personalities, writes the call tables into a rig's image, and compares the bytes or
// reads them back into a second personality. The helpers append calls and sets by using the
// current section count as the next free index. Name lists and the dial-string pool come from the
// rig's prepass, which has to run after the personality is filled and before a writer whose names
// or numbers are checked. The last tests damage or omit a table and expect the reader to report an
// error.
void add_icall(Personality& p, const std::string& name, int16_t lid, uint8_t kind = 0,
               uint8_t flags = 0) {
  const int n = section_count(p, Section::calls);
  IndividualCallRecord& c = p.calls[size_t(n)];
  set(c, call::NAME, name);
  set(c, call::LID, lid);
  // The kind is poked in as a raw record byte; 1 makes the call an All Call and 0 an individual
  // one.
  c.b[10] = kind;
  set(c, call::CALL_FLAGS, flags);
  section_count_set(p, Section::calls, n + 1);
}

template <class Rec>
void add_set(Personality& p, Section s, Rec& rec, const std::string& name, int members) {
  set(rec, setrec::NAME, name);
  set(rec, setrec::MEMBER_COUNT, int16_t(members));
  // The caller picked rec with the old count as its index, so the count may only rise after the
  // record is filled.
  section_count_set(p, s, section_count(p, s) + 1);
}
// The set takes the next `members` calls of the section, so calls and sets must be added in the
// same order.
void add_icall_set(Personality& p, const std::string& name, int members) {
  add_set(p, Section::call_sets, p.call_sets[size_t(section_count(p, Section::call_sets))], name,
          members);
}
void add_phone_set(Personality& p, const std::string& name, int members) {
  add_set(p, Section::phone_sets, p.phone_sets[size_t(section_count(p, Section::phone_sets))], name,
          members);
}

// The number of sub-blocks of a present table written last into the rig.
int subblocks(TableRig& rig, int table) {
  const std::vector<uint8_t> b = rig.bytes(table);
  // The walk starts after the 6-byte table header. Within a sub-block, byte 1 is the size of
  // header plus fixed part, byte 2 the record count and byte 3 the record size. With 10, 12 and 4,
  // the next one would start at 6 + 10 + 48 = 64, and an odd end is rounded up to even.
  int n = 0;
  for (size_t h = 6; h + 4 <= b.size(); ++n)
    h = (h + b[h + 1] + size_t(b[h + 2]) * b[h + 3] + 1) & ~size_t(1);
  return n;
}

TEST(IcallTable, GoldenBytes) {
  TableRig rig;
  Personality& p = *rig.p;
  add_system(p, "S1", 'T');
  set(p.systems[0], sys::CALL_SET_NAME, "SETA");
  // The LID 0x777 is there to be dropped: an All Call must be written with 0.
  add_icall(p, "ALL", 0x777, 1, 0x02);
  add_icall(p, "BOB", 0x1234, 0, 0x05);
  add_icall_set(p, "SETA", 2);
  set(bytes(p.options, opt::PROGRAMMABLE_CALLS.at(1)), call::NAME, "PRE");
  rig.prepass(NameListId::icalls);
  ASSERT_TRUE(rig.write(table_write_icalls));
  const std::vector<uint8_t> b = rig.bytes(19);
  // Six header bytes, then 04 0A 0C 04: a 10-byte header with fixed part and 12 records (10
  // presets, 2 calls) of 4 bytes. The fixed bytes are timeout 10 doubled, 10.0 seconds in half
  // seconds, the highest LID and the lowest.
  EXPECT_EQ(hex_bytes(b, 0, 16), "00 00 FF FF 00 13 04 0A 0C 04 14 14 3F FF 00 00");
  // Preset 1 is the only named one, so it has name index 00 and the others FF. The last two bytes
  // rise by 2 per preset.
  EXPECT_EQ(hex_bytes(b, 16, 12), "81 FF 00 00 81 00 00 02 81 FF 00 04");
  EXPECT_EQ(hex_bytes(b, 52, 4), "81 FF 00 12");           // preset 9
  EXPECT_EQ(hex_bytes(b, 56), "47 01 00 00 31 02 12 34");  // All Call: 00 00; LID
  // The single system names its set, so no extra sub-block follows.
  EXPECT_EQ(subblocks(rig, 19), 1);
}

TEST(IcallTable, ExtraSubBlockForSystemsWithoutASet) {
  const struct {
    const char* second_system_set;
    int sets;
    int subblocks;
  } cases[] = {{"SETB", 2, 2}, {"", 2, 3}, {"NOSUCH", 2, 2}, {"", 0, 1}, {"NOSUCH", 0, 1}};
  // With two sets, only the empty name adds a third sub-block; the unknown name does not. With no
  // sets there is exactly one, whatever the systems name.
  for (const auto& c : cases) {
    TableRig rig;
    Personality& p = *rig.p;
    add_system(p, "S1", 'T');
    add_system(p, "S2", 'T');
    set(p.systems[0], sys::CALL_SET_NAME, "SETA");
    set(p.systems[1], sys::CALL_SET_NAME, c.second_system_set);
    set(p.systems[0], sys::PHONE_SET_NAME, "PSA");
    set(p.systems[1], sys::PHONE_SET_NAME, c.second_system_set);
    for (int s = 0; s < c.sets; ++s) {
      add_icall(p, "C" + std::to_string(s), int16_t(10 + s));
      add_icall_set(p, s ? "SETB" : "SETA", 1);
      add_phone_call(p, "P" + std::to_string(s), "123");
      add_phone_set(p, s ? "SETB" : "PSA", 1);
    }
    // No prepass runs here, because only the number of sub-blocks is compared and not the name or
    // number bytes.
    ASSERT_TRUE(rig.write(table_write_icalls));
    EXPECT_EQ(subblocks(rig, 19), c.subblocks) << c.second_system_set << " " << c.sets;
    ASSERT_TRUE(rig.write(table_write_phone_calls));
    EXPECT_EQ(subblocks(rig, 20), c.subblocks) << c.second_system_set << " " << c.sets;
  }
}

TEST(IcallTable, ReadBack) {
  // Each pair is the timeout in the personality and the byte expected in the image: 0 and 1
  // unchanged, the rest doubled.
  const int timeouts[][2] = {{0, 0}, {1, 1}, {10, 20}, {30, 60}, {60, 120}};
  for (const auto& t : timeouts) {
    TableRig rig;
    Personality& p = *rig.p;
    add_system(p, "S1", 'T');
    set(p.systems[0], sys::CALL_SET_NAME, "SETA");
    // k & 7 runs through every combination of the three call flags, and call 3 alone is an All
    // Call.
    for (int k = 0; k < 12; ++k)
      add_icall(p, "C" + std::to_string(k), int16_t(100 + k), k == 3, uint8_t(k & 7));
    add_icall_set(p, "SETA", 12);
    set(p.options, opt::ICALL_TIMEOUT, uint8_t(t[0]));
    set(p.options, opt::MIN_LID, uint16_t(5));
    auto preset = bytes(p.options, opt::PROGRAMMABLE_CALLS.at(2));
    set(preset, call::NAME, "PRE");
    preset[10] = 1;
    set(preset, call::CALL_FLAGS, uint8_t(0x04));
    rig.prepass(NameListId::icalls);
    rig.prepass(NameListId::icall_sets);
    ASSERT_TRUE(rig.write(table_write_icalls));
    const std::vector<uint8_t> b = rig.bytes(19);
    // Byte 8 is the sub-block's record count, after the 6-byte table header and two sub-block
    // bytes.
    EXPECT_EQ(b[8], 22);  // a set of 12 calls: 22 records
    EXPECT_EQ(b[10], t[1]);

    // The read goes into a separate personality, so the values checked below come from the image
    // or from what the reader starts with, not from p.
    auto q = rig.reader();
    CodecRun r = rig.run_on(*q);
    ASSERT_TRUE(table_read_icalls(r));
    EXPECT_EQ(get(q->options, opt::ICALL_TIMEOUT), t[0]);
    EXPECT_EQ(get(q->options, opt::MIN_LID), 5);
    EXPECT_EQ(get(q->options, opt::MAX_LID), 0x3FFF);
    EXPECT_EQ(get(q->options, opt::ICALL_ENTRY_TIMEOUT), 10.0);
    const auto pre = bytes(q->options, opt::PROGRAMMABLE_CALLS.at(2));
    EXPECT_EQ(get(pre, call::NAME), "PRE");
    EXPECT_EQ(get(pre, call::CALL_TYPE), "All Call");
    EXPECT_EQ(get(pre, call::CALL_FLAGS), 0x04);
    // Preset numbers count from 1, so index 2 is number 3.
    EXPECT_EQ(get(pre, call::NUMBER), 3);
    EXPECT_EQ(get(q->call_sets[0], cset::NAME), "SETA");
    EXPECT_EQ(get(q->call_sets[0], cset::MEMBER_COUNT), 12);
    EXPECT_EQ(section_count(*q, Section::calls), 12);
    for (int k = 0; k < 12; ++k) {
      const IndividualCallRecord& c = q->calls[size_t(k)];
      EXPECT_EQ(get(c, call::NAME), "C" + std::to_string(k));
      // Members are numbered on from the ten presets, starting at 11.
      EXPECT_EQ(get(c, call::NUMBER), 11 + k);
      // Call 3 had LID 103 but is an All Call, so it returns as 0.
      EXPECT_EQ(get(c, call::LID), k == 3 ? 0 : 100 + k);
      EXPECT_EQ(get(c, call::CALL_TYPE), k == 3 ? "All Call" : "Ind Call");
      EXPECT_EQ(get(c, call::CALL_FLAGS), k & 7);
    }
  }
}

// Phone numbers of 7, 10 and 3 characters (one of them twice) in a set of four calls.
struct PhoneRig : TableRig {
  // Everything is set before the prepass at the end, which takes names and numbers from the
  // records. The global bytes() needs its :: because TableRig has a member of that name.
  PhoneRig() {
    Personality& q = *p;
    add_system(q, "S1", 'T');
    set(q.systems[0], sys::PHONE_SET_NAME, "HOME");
    add_phone_call(q, "A", "5551234");
    add_phone_call(q, "B", "9995551234");
    add_phone_call(q, "C", "911");
    add_phone_call(q, "D", "5551234");
    add_phone_set(q, "HOME", 4);
    set(q.phone_calls[1], pcall::CALL_FLAGS, uint8_t(0x03));
    set(::bytes(q.options, opt::PROGRAMMABLE_PHONE_CALLS.at(3)), pcall::NAME, "PRE3");
    prepass(NameListId::phone_calls);  // fills the dial-string pool too
    prepass(NameListId::phone_sets);
  }
};

TEST(PhoneTable, GoldenBytes) {
  PhoneRig rig;
  // Four calls but three strings: the repeated number is pooled once.
  ASSERT_EQ(rig.image->text_pool.count, 3);
  ASSERT_TRUE(rig.write(table_write_phone_calls));
  const std::vector<uint8_t> b = rig.bytes(20);
  // Fixed size 06 is the 4-byte header plus 2 bytes, and 0E is 14 records, 10 presets and 4 calls.
  EXPECT_EQ(hex_bytes(b, 0, 12), "00 00 FF FF 00 14 04 06 0E 04 14 14");
  EXPECT_EQ(hex_bytes(b, 12 + 3 * 4, 4), "80 00 00 44");  // preset 3 at 20 + 48
  // The strings start at 0, 4 and 0x0A. Call D points back to 0 because it repeats A's number, and
  // B's flags 0x03 show as 0x60.
  EXPECT_EQ(hex_bytes(b, 52), "00 01 00 00 60 02 00 04 00 03 00 0A 00 04 00 00");
}

TEST(PhoneTable, ReadBackFindsNumbersByPosition) {
  PhoneRig rig;
  ASSERT_TRUE(rig.write(table_write_phone_calls));
  auto q = rig.reader();
  CodecRun r = rig.run_on(*q);
  ASSERT_TRUE(table_read_phone_calls(r));
  EXPECT_EQ(get(q->options, opt::PHONE_ENTRY_TIMEOUT), 10.0);
  EXPECT_EQ(get(bytes(q->options, opt::PROGRAMMABLE_PHONE_CALLS.at(3)), pcall::NAME), "PRE3");
  EXPECT_EQ(get(q->phone_sets[0], pset::NAME), "HOME");
  EXPECT_EQ(section_count(*q, Section::phone_calls), 4);
  // The first and last call share position 0, and both must get the full number back.
  const char* numbers[] = {"5551234", "9995551234", "911", "5551234"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(get(q->phone_calls[size_t(k)], pcall::PHONE_NUMBER), numbers[k]) << k;
    EXPECT_EQ(get(q->phone_calls[size_t(k)], pcall::NUMBER), 11 + k);
  }
  EXPECT_EQ(get(q->phone_calls[1], pcall::CALL_FLAGS), 0x03);
}

TEST(PhoneTable, EmptyNumberPointsPastThePoolAndReadsBackEmpty) {
  PhoneRig rig;
  set(rig.p->phone_calls[2], pcall::PHONE_NUMBER, "");
  // The constructor has already pooled the first set of numbers, so the pool is emptied before the
  // prepass runs on the changed ones.
  rig.image->text_pool = TextPool{};
  rig.prepass(NameListId::phone_calls);
  ASSERT_EQ(rig.image->text_pool.count, 2);
  ASSERT_TRUE(rig.write(table_write_phone_calls));
  const std::vector<uint8_t> b = rig.bytes(20);
  EXPECT_EQ(hex_bytes(b, 52 + 8, 4), "00 03 00 0A");  // the pool's total: no string there
  auto q = rig.reader();
  CodecRun r = rig.run_on(*q);
  ASSERT_TRUE(table_read_phone_calls(r));
  EXPECT_EQ(get(q->phone_calls[2], pcall::PHONE_NUMBER), "");
}

TEST(PhoneTable, NumbersThatCannotBeDialledStopTheBuild) {
  // An inner blank, a hyphen, a letter and a leading blank are each enough to stop the writer.
  for (const char* number : {"12 34", "555-1234", "1A", " 12"}) {
    PhoneRig rig;
    set(rig.p->phone_calls[2], pcall::PHONE_NUMBER, number);
    rig.image->text_pool = TextPool{};
    rig.prepass(NameListId::phone_calls);
    EXPECT_FALSE(rig.write(table_write_phone_calls)) << number;
    EXPECT_EQ(rig.image->error, IMAGE_ERROR_DIAL_CHARACTER) << number;
  }
  PhoneRig fine;
  set(fine.p->phone_calls[2], pcall::PHONE_NUMBER, "1p2#3*  ");  // trailing blanks dropped
  fine.image->text_pool = TextPool{};
  fine.prepass(NameListId::phone_calls);
  EXPECT_TRUE(fine.write(table_write_phone_calls));
}

TEST(CallTables, RefusedImages) {
  // Both tables go through the same damage. PhoneRig has no individual call sets, so its table 19
  // is one sub-block with the presets alone.
  for (TableWriter w : {table_write_icalls, table_write_phone_calls}) {
    const bool icalls = w == table_write_icalls;
    const int table = icalls ? 19 : 20;
    TableReader rd = icalls ? table_read_icalls : table_read_phone_calls;
    {
      PhoneRig rig;  // an absent table: the read-back stops
      auto q = rig.reader();
      CodecRun r = rig.run_on(*q);
      EXPECT_FALSE(rd(r)) << table;
      EXPECT_EQ(rig.image->error, IMAGE_ERROR_TABLE_READ);
    }
    // 9 is one short of the presets. 255 passes that test, but its records would need 1020 bytes,
    // more than the table has, so the step to the sub-block must refuse it.
    for (uint8_t count : {uint8_t(9), uint8_t(255)}) {
      PhoneRig rig;
      ASSERT_TRUE(rig.write(w));
      // The descriptor gives the table's place in flash; 6 skips the table header and 2 reaches
      // the count byte of the first sub-block.
      rig.image->flash[size_t(descriptor_entry_get(*rig.image, table) + 6 + 2)] = count;
      auto q = rig.reader();
      CodecRun r = rig.run_on(*q);
      EXPECT_FALSE(rd(r)) << table << " " << int(count);
      EXPECT_EQ(rig.image->error, IMAGE_ERROR_TABLE_READ);
    }
  }
}

}  // namespace
