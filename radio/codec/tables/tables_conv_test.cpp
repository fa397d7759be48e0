// Tables 21, 22, 23 and 24: golden bytes, read-back, the band plans' transmit bases and
// hostile images.
#include "radio/codec/tables/tables_conv.h"

#include <gtest/gtest.h>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/pools/band_plan.h"
#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/set_tables_testutil.h"
#include "radio/codec/tables/tables_conv_channels.h"
#include "radio/codec/tables/tables_tonelock.h"

namespace {

// Tests tables 21 to 24 by writing them from small personalities, comparing bytes, then reading
// them into a second personality. Most tests follow one order: fill the personality, build the
// frequency pool or name lists the table draws on, write, then read through a run on the second
// personality. Fields under test are cleared in the reader, so a matching value must have come
// from the image. Other tests damage the image, overfill a pool or a set, or give bad codes, and
// expect a refusal.
ConventionalChannelRecord& ch(Personality& p, int i) {
  return p.conv_channels[size_t(i)];
}

// Three channels of one set on the 800 MHz plan: a simplex channel above the upper
// threshold with codes and every flag, a split channel below it with the preamplifier, and
// a receive-only narrow channel.
struct ChannelRig : TableRig {
  ChannelRig() {
    Personality& q = *p;
    // The 'C' system is what makes table 24 get written at all; with sets but no such system the
    // table is marked absent.
    add_system(q, "CONV", 'C');
    set(q.systems[0], sys::FREQ_SET_NAME, "SET");
    add_conv_channel(q, "A", 866.0125, 866.0125);
    add_conv_channel(q, "B", 821.0125, 866.0125);
    add_conv_channel(q, "C", 0.0, 851.025);
    add_conv_set(q, "SET", 3);
    set(ch(q, 0), vch::TX_TONELOCK, "67.0");
    set(ch(q, 0), vch::RX_TONELOCK, "023");
    set(ch(q, 0), vch::CHANNEL_FLAGS_A, uint8_t(0x42));
    set(ch(q, 0), vch::CHANNEL_FLAGS_B, uint8_t(0x1C));
    set(ch(q, 0), vch::KEY_SELECT, uint8_t(4));
    set(ch(q, 0), vch::TX_OUTSIDE_ADDRESS, "55");
    set(ch(q, 1), vch::CHANNEL_FLAGS_B, uint8_t(0x20));
    set(ch(q, 2), vch::RX_TONELOCK, "023");
    set(ch(q, 2), vch::CHANNEL_BANDWIDTH, uint8_t(1));
    ctx.tx_code_direct = 1;  // no partner codes in these vectors
  }
  // The pool is built apart from the constructor because ASSERT_TRUE returns from its function,
  // which a constructor does not allow. A failure here ends only this helper, not the calling
  // test.
  void pool() { ASSERT_TRUE(freq_pool_build(*image, *p)); }
};

TEST(ConvChannelTable, GoldenBytes) {
  ChannelRig rig;
  rig.pool();
  ASSERT_TRUE(rig.write(table_write_conv_channels));
  // The first row holds six bytes of table header, four of sub-block header with 3 channels of
  // 0x0A bytes, and two zero bytes. A and B receive on the same frequency yet use entries 0 and 1,
  // because B's preamplifier flag calls for an entry of its own. B's two frequencies share entry
  // 1, being equally far from their bases.
  EXPECT_EQ(hex_bytes(rig.bytes(24)),
            "00 00 FF FF 00 18 04 06 03 0A 00 00 "
            "00 FF 00 FF 00 01 3F 0B 55 00 "   // upper base, codes 0 and 1, every E6 bit
            "01 FF 01 FF FF FF 00 00 00 00 "   // below the threshold: TX base
            "FF FF 02 FF FF 02 00 00 00 00");  // receive only; its code has no STE mark
  // The three entries are "67.0" and "023" with the STE mark, and "023" without it for the third
  // channel.
  EXPECT_EQ(rig.image->tonelock_pool.count, 3);
  EXPECT_EQ(outside_address_pack("5"), 0x50);
  EXPECT_EQ(outside_address_pack("A1"), 0xA1);
  EXPECT_EQ(outside_address_pack("a1"), 0x01);  // not a digit of the table: 0
}

TEST(ConvChannelTable, ReadBack) {
  ChannelRig rig;
  rig.pool();
  ASSERT_TRUE(rig.write(table_write_conv_channels));
  // The Tonelock table is written second because writing the channels is what fills its pool.
  ASSERT_TRUE(rig.write(table_write_tonelock));
  auto q = rig.reader();
  *q = *rig.p;  // the sets and names as tables 17 and 22 give them; codes and flags cleared
  // Whatever table 24 should restore is wiped first, so a value left over from the copy cannot
  // pass for one that was read.
  for (int i = 0; i < 3; ++i) {
    for (TextField f :
         {vch::TX_TONELOCK, vch::RX_TONELOCK, vch::TX_OUTSIDE_ADDRESS, vch::RX_OUTSIDE_ADDRESS})
      set(ch(*q, i), f, "");
    for (U8Field f : {vch::CHANNEL_FLAGS_A, vch::CHANNEL_FLAGS_B, vch::CHANNEL_BANDWIDTH,
                      vch::KEY_SELECT, vch::OSC_SHIFT})
      set(ch(*q, i), f, uint8_t(0));
    set(ch(*q, i), vch::TX_FREQ, 0.0);
    set(ch(*q, i), vch::RX_FREQ, 0.0);
  }
  CodecRun r = rig.run_on(*q);
  // The Tonelock pool must be read before the channels, whose records hold only indexes into it.
  ASSERT_TRUE(table_read_tonelock(r));
  ASSERT_TRUE(table_read_conv_channels(r));
  const double tx[] = {866.0125, 821.0125, 0.0}, rx[] = {866.0125, 866.0125, 851.025};
  for (int i = 0; i < 3; ++i) {
    // Comparing through freq_hz avoids a mismatch from the rounding of doubles rebuilt from a base
    // and an offset.
    EXPECT_EQ(freq_hz(get(ch(*q, i), vch::TX_FREQ)), freq_hz(tx[i])) << i;
    EXPECT_EQ(freq_hz(get(ch(*q, i), vch::RX_FREQ)), freq_hz(rx[i])) << i;
    // The shift has no byte in the record; it was cleared above and returns through the
    // frequency-pool entry.
    EXPECT_EQ(get(ch(*q, i), vch::OSC_SHIFT), 2) << i;
  }
  // The code is formatted on reading, so "67.0" comes back padded to five characters.
  EXPECT_EQ(get(ch(*q, 0), vch::TX_TONELOCK), " 67.0");
  EXPECT_EQ(get(ch(*q, 0), vch::RX_TONELOCK), "023");
  EXPECT_EQ(get(ch(*q, 0), vch::CHANNEL_FLAGS_A), 0x42);
  // The value is joined from two sources: 0x04 and 0x10 come from E6, and 0x08 from the STE mark
  // of the Tonelock entries.
  EXPECT_EQ(get(ch(*q, 0), vch::CHANNEL_FLAGS_B), 0x1C);
  EXPECT_EQ(get(ch(*q, 0), vch::KEY_SELECT), 4);
  EXPECT_EQ(get(ch(*q, 0), vch::TX_OUTSIDE_ADDRESS), "55");
  // This address was empty when written; it packs to 0, which reads as "00".
  EXPECT_EQ(get(ch(*q, 0), vch::RX_OUTSIDE_ADDRESS), "00");
  EXPECT_EQ(get(ch(*q, 1), vch::CHANNEL_FLAGS_B), 0x20);  // the pool entry's preamplifier
  EXPECT_EQ(get(ch(*q, 2), vch::CHANNEL_BANDWIDTH), 1);   // taken from the RX entry
  EXPECT_EQ(get(ch(*q, 2), vch::CHANNEL_FLAGS_B), 0);

  // An image of revision 3 leaves key selections and outside addresses as they are.
  auto old = rig.reader();
  *old = *q;
  set(ch(*old, 0), vch::KEY_SELECT, uint8_t(2));
  set(ch(*old, 0), vch::TX_OUTSIDE_ADDRESS, "");
  // The bytes still hold key 4 and address "55", so the values 2 and "" survive only if the reader
  // stops at the revision check.
  rig.image->descriptor_revision = 3;
  CodecRun r3 = rig.run_on(*old);
  ASSERT_TRUE(table_read_conv_channels(r3));
  EXPECT_EQ(get(ch(*old, 0), vch::KEY_SELECT), 2);
  EXPECT_EQ(get(ch(*old, 0), vch::TX_OUTSIDE_ADDRESS), "");
}

// The transmit base the reader takes inverts the writer's choice on every kind of plan.
TEST(ConvChannelTable, TransmitBasesRoundTrip) {
  // Simplex rows transmit in the receive band and split rows below it. Whole-MHz frequencies such
  // as 851.0 and 395.0 try exact values where a comparison could fall on either side.
  const struct {
    int band;
    double tx, rx;
  } cases[] = {
      {20, 866.0125, 866.0125}, {20, 851.0125, 851.0125}, {20, 851.0, 851.0},
      {20, 821.0125, 866.0125}, {32, 935.0125, 935.0125}, {32, 896.0125, 935.0125},
      {7, 155.34, 155.34},      {35, 395.0, 395.0},       {35, 385.0, 395.0},
  };
  for (const auto& c : cases) {
    TableRig rig(c.band);
    Personality& p = *rig.p;
    if (c.band == 35) {  // the band edges the operator gave: TX from 380, RX from 390 MHz
      set(p.header, hdr::BAND_TX_LOW, 380.0);
      set(p.header, hdr::BAND_RX_LOW, 390.0);
      set(p.header, hdr::BAND_KIND, uint8_t(2));
      // The plan is set up again after the header edits and before the pool is built, since the
      // pool's entries depend on the plan's bases.
      band_plan_setup(*rig.image, p.header, rig.ctx.radio_type);
    }
    add_system(p, "CONV", 'C');
    add_conv_channel(p, "A", c.tx, c.rx);
    add_conv_set(p, "SET", 1);
    ASSERT_TRUE(freq_pool_build(*rig.image, p)) << c.band << " " << c.tx;
    ASSERT_TRUE(rig.write(table_write_conv_channels));
    auto q = rig.reader();
    *q = p;
    set(ch(*q, 0), vch::TX_FREQ, 0.0);
    set(ch(*q, 0), vch::RX_FREQ, 0.0);
    CodecRun r = rig.run_on(*q);
    // The record does not name the base, so a wrong choice would show up as a shifted transmit
    // frequency.
    ASSERT_TRUE(table_read_conv_channels(r));
    EXPECT_EQ(freq_hz(get(ch(*q, 0), vch::TX_FREQ)), freq_hz(c.tx)) << c.band << " " << c.tx;
    EXPECT_EQ(freq_hz(get(ch(*q, 0), vch::RX_FREQ)), freq_hz(c.rx)) << c.band << " " << c.rx;
  }
}

TEST(ConvChannelTable, TonelockCodesThatCannotBeSentStopTheBuild) {
  // The first two codes hold digits that are not octal, the next two are tones the encoder
  // refuses, and the last two contain a stray blank or letter.
  for (const char* code : {"089", "778", "6.6", "211.5", "6 7.0", "A12"}) {
    // A fresh rig for each code keeps an earlier error or pool entry from deciding the result.
    ChannelRig rig;
    rig.pool();
    set(ch(*rig.p, 1), vch::RX_TONELOCK, code);
    EXPECT_FALSE(rig.write(table_write_conv_channels)) << code;
    EXPECT_EQ(rig.image->error, IMAGE_ERROR_TONELOCK_CODE) << code;
  }
  std::string l1, l2;
  // The message is split over two display lines; joining them with a bar checks where the break
  // falls.
  image_error_lines(IMAGE_ERROR_TONELOCK_CODE, 0, l1, l2);
  EXPECT_EQ(l1 + "|" + l2,
            "Error: Building Tonelock table. Invalid|       tonelock code in personality.");
}

TEST(ConvChannelTable, FullTonelockPoolStopsTheBuild) {
  TableRig rig;
  Personality& p = *rig.p;
  add_system(p, "CONV", 'C');
  // 128 channels with two tones each: the 255th distinct code does not fit.
  for (int i = 0; i < 128; ++i) {
    // The channels share one frequency, so only the Tonelock pool can fill. Channel i uses 67.0 +
    // 0.2i and 67.1 + 0.2i, which never repeat; channel 127 has 92.4 and 92.5. Channels 0 to 126
    // take 254 entries, and the transmit code of channel 127 is the one refused.
    add_conv_channel(p, "C" + std::to_string(i), 851.0125);
    set(ch(p, i), vch::TX_TONELOCK, format_fixed(67.0 + 0.2 * i, 1));
    set(ch(p, i), vch::RX_TONELOCK, format_fixed(67.1 + 0.2 * i, 1));
  }
  add_conv_set(p, "SET", 128);
  ASSERT_TRUE(freq_pool_build(*rig.image, p));
  EXPECT_FALSE(rig.write(table_write_conv_channels));
  EXPECT_EQ(rig.image->error, IMAGE_ERROR_TONELOCK_POOL_FULL);
}

TEST(ConvChannelTable, HostileIndexes) {
  ChannelRig rig;
  rig.pool();
  ASSERT_TRUE(rig.write(table_write_conv_channels));
  ImageState& im = *rig.image;
  // The first record lies after the table header (6 bytes), the sub-block header (4) and the set's
  // two bytes.
  const int rec = descriptor_entry_get(im, 24) + 6 + 4 + 2;
  // 0xFE is used because 0xFF is the regular mark for no entry and would not reach the range
  // checks.
  im.flash[size_t(rec + 0)] = 0xFE;  // frequency and code indexes beyond their pools
  im.flash[size_t(rec + 4)] = 0xFE;
  auto q = rig.reader();
  *q = *rig.p;
  set(q->conv_sets[0], vset::MEMBER_COUNT, int16_t(3));
  CodecRun r = rig.run_on(*q);
  ASSERT_TRUE(table_read_conv_channels(r));
  // An index beyond the pool reads as no frequency or no code, and the table as a whole is still
  // accepted.
  EXPECT_EQ(get(ch(*q, 0), vch::TX_FREQ), 0.0);
  EXPECT_EQ(get(ch(*q, 0), vch::TX_TONELOCK), "");
  // A set announcing 255 channels passes the loaded bytes: refused.
  im.flash[size_t(rec - 4)] = 255;
  // The count is the third sub-block header byte, at rec - 4. At ten bytes each, 255 records need
  // 2,550 bytes. The reader's set has only 3 channels, but the size is checked before that limit
  // applies.
  EXPECT_FALSE(table_read_conv_channels(r));
}

TEST(ConvChannelTable, SetsOfMoreThan255ChannelsStopTheBuild) {
  // The count is stored in one byte, so 255 is the largest set that fits and 256 the first that
  // does not. Both tables have to refuse it with the same error.
  for (int n : {255, 256}) {
    for (TableWriter w : {table_write_channel_flags, table_write_conv_channels}) {
      TableRig rig;
      add_system(*rig.p, "CONV", 'C');
      for (int i = 0; i < n; ++i) add_conv_channel(*rig.p, "C" + std::to_string(i), 851.0125);
      add_conv_set(*rig.p, "BIG", int16_t(n));
      ASSERT_TRUE(freq_pool_build(*rig.image, *rig.p));
      EXPECT_EQ(rig.write(w), n == 255 ? 1 : 0) << n;
      EXPECT_EQ(rig.image->error, n == 255 ? 0 : int(IMAGE_ERROR_SET_TOO_LARGE)) << n;
    }
  }
}

// ---- tables 21, 22 and 23 ----

TEST(ConvSystemTables, WrittenOnlyWithConventionalSystems) {
  TableRig rig;
  // With only a trunked system, tables 21, 23 and 24 have nothing to describe, while table 22
  // depends on the set alone and is still written.
  add_system(*rig.p, "TRUNK", 'T');
  add_conv_channel(*rig.p, "A", 851.0125);
  add_conv_set(*rig.p, "SET", 1);
  rig.prepass(NameListId::channels);
  for (TableWriter w : {table_write_conv_systems, table_write_channel_flags, table_write_conv_modes,
                        table_write_conv_channels})
    ASSERT_TRUE(rig.write(w));
  EXPECT_TRUE(rig.absent(21));
  EXPECT_FALSE(rig.absent(22));
  EXPECT_TRUE(rig.absent(23));
  EXPECT_TRUE(rig.absent(24));
}

TEST(ChannelTable, GoldenBytesAndReadBack) {
  TableRig rig;
  Personality& p = *rig.p;
  add_conv_channel(p, "A", 851.0125);
  add_conv_channel(p, "B", 0.0, 851.0125);
  add_conv_set(p, "SET", 2);
  set(ch(p, 0), vch::CHANNEL_FLAGS_B, uint8_t(0x43));
  set(ch(p, 0), vch::CHANNEL_FLAGS_A, uint8_t(0x36));
  // The name lists are gathered before writing, because the records refer to names by their index.
  rig.prepass(NameListId::channels);
  rig.prepass(NameListId::conv_sets);
  ASSERT_TRUE(rig.write(table_write_channel_flags));
  // The sub-block announces 2 records of 2 bytes, a name index and a flag byte. The seven flags
  // set on A give 0xF7; B, which has no transmit frequency, has just the remaining bit 0x08.
  EXPECT_EQ(hex_bytes(rig.bytes(22)), "00 00 FF FF 00 16 04 04 02 02 00 F7 01 08");
  auto q = rig.reader();
  CodecRun r = rig.run_on(*q);
  ASSERT_TRUE(table_read_channel_flags(r));
  EXPECT_EQ(get(q->conv_sets[0], vset::NAME), "SET");
  EXPECT_EQ(get(q->conv_sets[0], vset::MEMBER_COUNT), 2);
  EXPECT_EQ(get(q->conv_sets[0], vset::BAND_CODE), 20);
  EXPECT_EQ(get(ch(*q, 0), vch::NAME), "A");
  EXPECT_EQ(get(ch(*q, 1), vch::NUMBER), 2);
  EXPECT_EQ(get(ch(*q, 0), vch::CHANNEL_FLAGS_B), 0x43);
  EXPECT_EQ(get(ch(*q, 0), vch::CHANNEL_FLAGS_A), 0x36);
  EXPECT_EQ(get(ch(*q, 1), vch::CHANNEL_FLAGS_A), 0);  // receive only comes from table 24
}

TEST(ConvSystemTable, GoldenBytesAndReadBack) {
  TableRig rig;
  Personality& p = *rig.p;
  add_system(p, "T", 'T');
  add_system(p, "C1", 'C');
  add_system(p, "C2", 'C');
  set(p.systems[1], sys::FREQ_SET_NAME, "SETB");
  set(p.systems[1], sys::TONE_SEQ_FLAGS, uint8_t(1));
  add_conv_set(p, "SETA", 0);
  add_conv_set(p, "SETB", 0);
  set(p.options, opt::CCT_TIMEOUT, 10.5);
  set(p.options, opt::K83_FLAGS, uint8_t(0x0C));
  rig.prepass(NameListId::conv_sets);
  ASSERT_TRUE(rig.write(table_write_conv_systems));
  // Three systems give a count of 2, as the trunked one is skipped. The third byte of each
  // six-byte record is the set's index: 01 for "SETB", the second set, and FF for C2, which names
  // none.
  EXPECT_EQ(hex_bytes(rig.bytes(21)),
            "00 00 FF FF 00 15 04 0A 02 06 15 01 FF FF 05 02 "
            "00 00 01 FF 01 00 00 00 FF FF 00 00");  // no table 8 in this image: offsets 0
  auto q = rig.reader();
  // The systems are copied so that the reader knows which ones are conventional; the fields the
  // table restores are then cleared.
  for (int i = 0; i < 3; ++i) q->systems[size_t(i)] = p.systems[size_t(i)];
  set(q->systems[1], sys::FREQ_SET_NAME, "");
  set(q->systems[1], sys::TONE_SEQ_FLAGS, uint8_t(0));
  set(q->options, opt::K83_FLAGS, uint8_t(0));
  CodecRun r = rig.run_on(*q);
  ASSERT_TRUE(table_read_conv_systems(r));
  EXPECT_EQ(get(q->options, opt::CCT_TIMEOUT), 10.5);
  EXPECT_EQ(get(q->options, opt::K83_FLAGS), 0x0C);
  EXPECT_EQ(get(q->systems[1], sys::FREQ_SET_NAME), "SETB");
  EXPECT_EQ(get(q->systems[1], sys::TONE_SEQ_FLAGS), 1);
  EXPECT_EQ(get(q->systems[2], sys::FREQ_SET_NAME), "");
}

TEST(ConvModeTable, Vorn83BitsAndReadBack) {
  const struct {
    uint8_t flags, k83, r1, read_back;
  } cases[] = {
      {0x02, 0x02, 0x02, 0x02},  // per-mode bit chosen by k83 bit 0x02: 0x40 clear
      {0x42, 0x02, 0x0A, 0x4A},  // 0x40 carried as 0x08; read back as 0x48
      {0x0A, 0x01, 0x0A, 0x4A},  // k83 bit 0x02 clear for a 0x02 system: 0x08 itself
      {0x40, 0x01, 0x08, 0x48},  // k83 bit 0x01 for the others: 0x40
      {0x34, 0x00, 0x34, 0x34},
  };
  for (const auto& c : cases) {
    TableRig rig;
    add_system(*rig.p, "C", 'C');
    set(rig.p->systems[0], sys::VORN83_FLAGS, c.flags);
    set(rig.p->options, opt::K83_FLAGS, c.k83);
    set(rig.p->options, opt::SCAN_FLAGS, uint8_t(0x03));
    ASSERT_TRUE(rig.write(table_write_conv_modes));
    const std::vector<uint8_t> b = rig.bytes(23);
    ASSERT_EQ(b.size(), 14u);
    // Byte 10 is the first after the two headers; the scan flags 0x03 arrive there two bits
    // higher.
    EXPECT_EQ(b[10], 0x0C);
    EXPECT_EQ(b[13], c.r1) << int(c.flags);
    auto q = rig.reader();
    q->systems[0] = rig.p->systems[0];
    set(q->systems[0], sys::VORN83_FLAGS, uint8_t(0));
    CodecRun r = rig.run_on(*q);
    ASSERT_TRUE(table_read_conv_modes(r));
    // Flags 0x40 and 0x08 share one bit in the image, so reading sets both and the result can
    // differ from what was written: 0x42 returns as 0x4A.
    EXPECT_EQ(get(q->systems[0], sys::VORN83_FLAGS), c.read_back) << int(c.flags);
    EXPECT_EQ(get(q->options, opt::SCAN_FLAGS) & 0x03, 0x03);
  }
}

}  // namespace
