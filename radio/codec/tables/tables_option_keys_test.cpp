// Table 18: the option key codes of each radio model, the pairs of each system, reading
// images of older formats and absent tables.
#include "radio/codec/tables/tables_option_keys.h"

#include <gtest/gtest.h>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/tables/set_tables_testutil.h"

namespace {

// System 0 is trunked and its group set names an emergency group. System 1 is conventional and has
// an emergency only once a test names the QZ-STAR channel. The two therefore take different
// branches of system_set_flag.
struct KeyRig : TableRig {
  explicit KeyRig(int type) : TableRig(20, type) {
    Personality& q = *p;
    add_system(q, "TRUNK", 'T');
    add_system(q, "CONV", 'C');
    set(q.systems[0], sys::GROUP_SET_NAME, "GS");
    add_group_set(q, "GS", 0);
    set(q.group_sets[0], gset::EMERGENCY_GROUP, "EMER");
  }
  // Sub-block k as hex, header included. It steps over the 6-byte object header and then 4 + 2 *
  // count bytes for each earlier sub-block: after one with three pairs, the next starts at offset
  // 16.
  std::string records(int k) {
    const std::vector<uint8_t> b = bytes(18);
    size_t h = 6;
    for (int i = 0; i < k && h + 4 <= b.size(); ++i) h += 4 + size_t(b[h + 2]) * 2;
    return hex_bytes(b, h, 4 + size_t(b[h + 2]) * 2);
  }
};

TEST(OptionKeyTable, CodesOfEachModelRoundTrip) {
  const struct {
    int type;
    U8Field opt1, opt2;
    int choices;
    uint8_t unknown;
  } models[] = {{'D', sys::OPT1_QVR1, sys::OPT2_QVR2, 10, 0},
                {'E', sys::OPT1_QVR2, sys::OPT2_QVR2, 11, 0},
                {'F', sys::OPT1_QVR2, sys::OPT2_QVR2, 11, 0},
                {'P', sys::OPT1_TAVEN, sys::OPT2_TAVEN, 17, 18}};
  for (const auto& m : models) {
    auto p = codec_personality();
    add_system(*p, "S", 'T');
    for (int c = 1; c <= m.choices; ++c) {
      set(p->systems[0], m.opt1, uint8_t(c));
      const uint8_t code = option_key_code(*p, 0, m.type, KEY_OPT1);
      EXPECT_NE(code, KEY_OPT1) << m.type << " " << c;
      set(p->systems[0], m.opt1, uint8_t(0));
      // The field was set to 0 just before, so the choice compared below can only come from
      // decoding the code.
      option_key_decode(*p, 0, m.type, KEY_OPT1, code);
      EXPECT_EQ(get(p->systems[0], m.opt1), c) << m.type;
    }
    set(p->systems[0], m.opt1, uint8_t(m.choices + 1));
    // One past the last choice has no code, so the key code comes back. 0x01 is in none of the
    // lists and tests the opposite direction.
    EXPECT_EQ(option_key_code(*p, 0, m.type, KEY_OPT1), KEY_OPT1);
    option_key_decode(*p, 0, m.type, KEY_OPT1, 0x01);
    EXPECT_EQ(get(p->systems[0], m.opt1), m.unknown) << m.type;
  }
  auto p = codec_personality();
  add_system(*p, "S", 'T');
  set(p->systems[0], sys::OPT1_QVR1, uint8_t(6));
  set(p->systems[0], sys::OPT2_QVR2, uint8_t(10));
  set(p->systems[0], sys::OPT2_TAVEN, uint8_t(10));
  // Choice c is at c - 1 in the model's list: choice 6 is the sixth QVR-1 code, and choice 10
  // gives 0x95 on the QVR-2 but 0x61 on the Taven.
  EXPECT_EQ(option_key_code(*p, 0, 'D', KEY_OPT1), 0xA4);
  EXPECT_EQ(option_key_code(*p, 0, 'E', KEY_OPT2), 0x95);
  EXPECT_EQ(option_key_code(*p, 0, 'P', KEY_OPT2), 0x61);
  EXPECT_EQ(option_key_code(*p, 0, 'D', KEY_OPT2), KEY_OPT2);  // the QVR-1 has no OPT-2
  EXPECT_EQ(option_key_code(*p, 0, 0x60, KEY_OPT1), KEY_OPT1);
}

TEST(OptionKeyTable, PairsPerSystem) {
  KeyRig d('D');
  set(d.p->systems[0], sys::OPT1_QVR1, uint8_t(1));
  ASSERT_TRUE(d.write(table_write_option_keys));
  // The header says three records of two bytes. Both emergency bits are clear, so both pairs are
  // there, and a 'D' adds only OPT-1.
  EXPECT_EQ(d.records(0), "04 04 03 02 8C 8F 8E 00 B6 92");  // its group set's emergency
  EXPECT_EQ(d.records(1), "04 04 03 02 8C 00 8E 00 B6 B6");  // QZ-STAR channel empty

  KeyRig e('E');
  // Set bits make both keys unavailable, so their pairs are left out even though an emergency
  // channel is named below. Only the two button pairs remain.
  bit_put(e.p->options, opt::OPTIONS_980, 4, true);
  bit_put(e.p->options, opt::SUPERVISORY_FLAGS, 0, true);
  set(e.p->systems[1], sys::OPT2_QVR2, uint8_t(11));
  set(e.p->options, opt::QZSTAR_EMERGENCY_CHANNEL, "CH1");
  ASSERT_TRUE(e.write(table_write_option_keys));
  EXPECT_EQ(e.records(1), "04 04 02 02 B6 B6 B7 96");

  KeyRig c('E');
  set(c.p->options, opt::QZSTAR_EMERGENCY_CHANNEL, "CH1");
  ASSERT_TRUE(c.write(table_write_option_keys));
  // With the bits clear again, the named channel turns the declare value into 8F. Both buttons
  // hold choice 0 and repeat their key codes.
  EXPECT_EQ(c.records(1), "04 04 04 02 8C 8F 8E 00 B6 B6 B7 B7");
}

TEST(OptionKeyTable, ReadBack) {
  KeyRig rig('P');
  set(rig.p->systems[0], sys::OPT2_TAVEN, uint8_t(10));
  set(rig.p->systems[1], sys::OPT1_TAVEN, uint8_t(0));
  bit_put(rig.p->options, opt::SUPERVISORY_FLAGS, 0, true);
  ASSERT_TRUE(rig.write(table_write_option_keys));
  EXPECT_EQ(rig.records(0), "04 04 03 02 8C 8F B6 B6 B7 61");
  auto q = rig.reader();
  CodecRun r = rig.run_on(*q);
  ASSERT_TRUE(table_read_option_keys(r));
  EXPECT_EQ(get(q->systems[0], sys::OPT2_TAVEN), 10);
  EXPECT_EQ(get(q->systems[1], sys::OPT1_TAVEN), 18);         // choice 0 went as the key itself
  EXPECT_FALSE(bit_is_set(q->options, opt::OPTIONS_980, 4));  // the 0x8C pair was there
  EXPECT_TRUE(bit_is_set(q->options, opt::SUPERVISORY_FLAGS, 0));  // no 0x8E pair

  // Too few sub-blocks for the systems: refused.
  set(q->header, hdr::SYSTEM_COUNT, int16_t(3));
  // The table has two sub-blocks, so the step to a third system fails.
  EXPECT_FALSE(table_read_option_keys(r));
}

TEST(OptionKeyTable, AbsentTableAndOlderFormats) {
  {
    KeyRig rig('E');
    // Nothing was written, so the reader finds no table. Both bits are cleared first to show that
    // the read itself sets them.
    auto q = rig.reader();
    bit_put(q->options, opt::OPTIONS_980, 4, false);
    bit_put(q->options, opt::SUPERVISORY_FLAGS, 0, false);
    CodecRun r = rig.run_on(*q);
    ASSERT_TRUE(table_read_option_keys(r));
    EXPECT_TRUE(bit_is_set(q->options, opt::OPTIONS_980, 4));
    EXPECT_TRUE(bit_is_set(q->options, opt::SUPERVISORY_FLAGS, 0));
  }
  const struct {
    int type;
    U8Field field;
    uint8_t trunked, conventional;
  } cases[] = {{'E', sys::OPT1_QVR2, 5, 2}, {'P', sys::OPT1_TAVEN, 3, 2}};
  for (const auto& c : cases) {
    KeyRig rig(c.type);
    set(rig.p->systems[0], c.field, uint8_t(5));
    set(rig.p->systems[1], c.field, uint8_t(5));
    ASSERT_TRUE(rig.write(table_write_option_keys));
    auto q = rig.reader();
    // The defaults of the older format depend on whether a system is conventional, which table 18
    // does not carry, so the system records are copied. The tested field is then zeroed to keep
    // the copied 5 from passing as a result.
    q->systems = rig.p->systems;
    for (int i = 0; i < 2; ++i) set(q->systems[size_t(i)], c.field, uint8_t(0));
    // Any format below 4 makes the reader use the first sub-block only, although this table has
    // one for each system.
    rig.image->descriptor_format = 3;
    CodecRun r = rig.run_on(*q);
    ASSERT_TRUE(table_read_option_keys(r));
    // On an 'E' the trunked system keeps the 5 decoded from its pair. On a 'P' the default 3
    // replaces it.
    EXPECT_EQ(get(q->systems[0], c.field), c.trunked) << c.type;
    EXPECT_EQ(get(q->systems[1], c.field), c.conventional) << c.type;
  }
}

}  // namespace
