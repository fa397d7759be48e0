// Tables 27, 35 and 36: Tonelock code vectors and partner rules, the pool order, the
// alternate channels and their names, full pools and hostile images.
#include "radio/codec/tables/tables_tonelock.h"

#include <gtest/gtest.h>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/set_tables_testutil.h"

namespace {

std::string record(TableRig& rig, const char* code, uint8_t attr_a, uint8_t attr_b) {
  uint8_t out[2] = {0, 0};
  CodecRun r = rig.run();
  if (!tonelock_record_encode(r, code, attr_a, attr_b, out)) return "invalid";
  return hex_bytes({out[0], out[1]});
}

TEST(TonelockCodes, RecordVectors) {
  TableRig rig;
  rig.ctx.tx_code_direct = 1;
  rig.ctx.rx_code_partner = 0;
  EXPECT_EQ(record(rig, "67.0", 0, 1), "42 5B");
  EXPECT_EQ(record(rig, "210.7", 0, 1), "47 F8");
  EXPECT_EQ(record(rig, "023", 0, 1), "C0 13");
  EXPECT_EQ(record(rig, "023", 1, 1), "E0 13");
  EXPECT_EQ(record(rig, "754", 0, 0), "C1 EC");
  EXPECT_EQ(record(rig, "67.0", 1, 0), "62 5B");
  // With the band plan flag clear every partner is 001.
  set(rig.p->options, opt::BAND_PLAN_FLAG, uint8_t(0));
  rig.ctx.rx_code_partner = 1;
  EXPECT_EQ(record(rig, "754", 0, 0), "C0 01");  // a second code: the partner applies
  EXPECT_EQ(record(rig, "754", 0, 1), "C1 EC");  // a first code sent directly
  rig.ctx.options.spk_option = 1;
  EXPECT_EQ(record(rig, "754", 0, 1), "C0 01");  // /SPK4471: the partner for every code
  rig.ctx.options.spk_option = 0;
  rig.ctx.tx_code_direct = 0;
  EXPECT_EQ(record(rig, "754", 0, 1), "C0 01");
  EXPECT_EQ(record(rig, "67.0", 0, 1), "42 5B");  // tones have no partner
}

TEST(TonelockCodes, PackingAndValidity) {
  const unsigned packs[][2] = {{23, 0x013}, {754, 0x1EC}, {777, 0x1FF}, {0, 0}, {1, 1}};
  for (const auto& c : packs) {
    EXPECT_EQ(tonelock_code_pack(c[0]), c[1]) << c[0];
    EXPECT_EQ(tonelock_code_unpack(c[1]), c[0]) << c[0];
  }
  for (const char* ok : {"6.7", "211.4", "67.0", "777", "000", " 023", "23", "67."})
    EXPECT_TRUE(tonelock_code_valid(ok)) << ok;
  for (const char* bad : {"6.6", "211.5", "778", "089", "1.2.3", "", "A12", "-67.0", "6 7"})
    EXPECT_FALSE(tonelock_code_valid(bad)) << bad;
}

// Channel codes pooled by table 24 (simulated), then alternate channels with codes of
// their own and shared ones.
struct AltRig : TableRig {
  AltRig() {
    ctx.tx_code_direct = 1;
    tonelock_pool_code(*image, "67.0", 1, 1);  // as the channel table pooled it
    Personality& q = *p;
    auto alt = [&](int i, const char* name, const char* tx, const char* rx, uint8_t flags) {
      set(q.alt_tonelocks[size_t(i)], atl::NAME, name);
      set(q.alt_tonelocks[size_t(i)], atl::TX_CODE, tx);
      set(q.alt_tonelocks[size_t(i)], atl::RX_CODE, rx);
      set(q.alt_tonelocks[size_t(i)], atl::ALT_TONELOCK_FLAGS, flags);
    };
    alt(0, "ALTA", "67.0", "023", 1);  // the first code is the channel's entry
    alt(1, "ALTB", "", "754", 1);      // only a second code
    alt(2, "ALTC", "100.0", "", 0);    // only a first code, used nowhere else
    alt(3, "ALTA", "", "", 0);         // a repeated name
    prepass(NameListId::alt_channels);
  }
};

TEST(TonelockTables, GoldenBytes) {
  AltRig rig;
  ASSERT_TRUE(rig.write(table_write_tonelock));
  ASSERT_TRUE(rig.write(table_write_alt_channels));
  ASSERT_TRUE(rig.write(table_write_alt_channel_alpha));
  // The alternate channels' codes are in table 27 before table 35 refers to them.
  EXPECT_EQ(hex_bytes(rig.bytes(27), 0, 30),
            "00 00 FF FF 00 1B 04 14 04 02 01 90 04 1A 1C 3C 46 1E 2B 05 49 A0 64 41 69 3C "
            "62 5B E0 13");
  const std::vector<uint8_t> t27 = rig.bytes(27);
  EXPECT_EQ(hex_bytes(t27, 30, 4), "E1 EC 43 A5");  // 754 (second code), 100.0 (first code)
  EXPECT_EQ(hex_bytes(rig.bytes(35), 0, 26),
            "00 00 FF FF 00 23 04 04 04 04 00 00 01 00 01 FF 02 00 02 03 FF 00 00 FF FF 00");
  EXPECT_EQ(hex_bytes(rig.bytes(36)),
            "00 00 FF FF 00 24 04 06 03 08 41 4C 54 41 20 20 20 20 41 4C 54 42 20 20 20 20 "
            "41 4C 54 43 20 20 20 20");
}

TEST(TonelockTables, ReadBack) {
  AltRig rig;
  for (TableWriter w :
       {table_write_tonelock, table_write_alt_channels, table_write_alt_channel_alpha})
    ASSERT_TRUE(rig.write(w));
  auto q = rig.reader();
  rig.image->tonelock_pool = TonelockPool{};
  name_list_free(rig.image->lists[NameListId::alt_channels]);
  CodecRun r = rig.run_on(*q);
  for (TableReader rd :
       {table_read_tonelock, table_read_alt_channel_alpha, table_read_alt_channels})
    ASSERT_TRUE(rd(r));
  const AltTonelockRecord* a = q->alt_tonelocks.data();
  EXPECT_EQ(get(a[0], atl::NAME), "ALTA");
  EXPECT_EQ(get(a[0], atl::TX_CODE), " 67.0");
  EXPECT_EQ(get(a[0], atl::RX_CODE), "023");
  EXPECT_EQ(get(a[0], atl::ALT_TONELOCK_FLAGS), 1);
  EXPECT_EQ(get(a[1], atl::TX_CODE), "");
  EXPECT_EQ(get(a[1], atl::RX_CODE), "754");
  EXPECT_EQ(get(a[1], atl::ALT_TONELOCK_FLAGS), 1);  // from the second code's entry
  EXPECT_EQ(get(a[2], atl::TX_CODE), "100.0");
  EXPECT_EQ(get(a[2], atl::ALT_TONELOCK_FLAGS), 0);  // no second code: cleared
  EXPECT_EQ(get(a[3], atl::NAME), "ALTA");
}

TEST(TonelockTables, AbsentWithoutCodesOrAlternateChannels) {
  TableRig rig;
  for (TableWriter w :
       {table_write_tonelock, table_write_alt_channels, table_write_alt_channel_alpha})
    ASSERT_TRUE(rig.write(w));
  EXPECT_TRUE(rig.absent(27));
  EXPECT_TRUE(rig.absent(35));
  EXPECT_TRUE(rig.absent(36));
  EXPECT_EQ(rig.image->flash_length, 0);
}

TEST(TonelockTables, FullPoolAndInvalidCodesFailEveryPoolingWriter) {
  for (TableWriter w : {table_write_tonelock, table_write_alt_channels}) {
    AltRig rig;
    for (int i = 1; rig.image->tonelock_pool.count < POOL_CAPACITY; ++i)
      ASSERT_GE(tonelock_pool_code(*rig.image, format_fixed(67.0 + 0.1 * i, 1), 0, 0), 0);
    EXPECT_FALSE(rig.write(w));
    EXPECT_EQ(rig.image->error, IMAGE_ERROR_TONELOCK_POOL_FULL);
  }
  for (TableWriter w : {table_write_tonelock, table_write_alt_channels}) {
    AltRig rig;
    set(rig.p->alt_tonelocks[1], atl::RX_CODE, "758");
    EXPECT_FALSE(rig.write(w));
    EXPECT_EQ(rig.image->error, IMAGE_ERROR_TONELOCK_CODE);
  }
}

TEST(TonelockTables, HostileImages) {
  AltRig rig;
  for (TableWriter w :
       {table_write_tonelock, table_write_alt_channels, table_write_alt_channel_alpha})
    ASSERT_TRUE(rig.write(w));
  ImageState& im = *rig.image;
  const int t35 = descriptor_entry_get(im, 35) + 6 + 4;
  im.flash[size_t(t35 + 0)] = 0xFE;  // name, first and second code beyond their lists
  im.flash[size_t(t35 + 1)] = 0xFE;
  im.flash[size_t(t35 + 2)] = 0xFE;
  auto q = rig.reader();
  CodecRun r = rig.run_on(*q);
  for (TableReader rd :
       {table_read_tonelock, table_read_alt_channel_alpha, table_read_alt_channels})
    ASSERT_TRUE(rd(r));
  EXPECT_EQ(get(q->alt_tonelocks[0], atl::NAME), "");
  EXPECT_EQ(get(q->alt_tonelocks[0], atl::TX_CODE), "");
  EXPECT_EQ(get(q->alt_tonelocks[0], atl::RX_CODE), "");
  EXPECT_EQ(get(q->alt_tonelocks[0], atl::ALT_TONELOCK_FLAGS), 0);
  // Table 27 announcing 255 codes passes the loaded bytes: refused.
  im.flash[size_t(descriptor_entry_get(im, 27) + 6 + 2)] = 255;
  EXPECT_FALSE(table_read_tonelock(r));
  EXPECT_LE(im.tonelock_pool.count, POOL_CAPACITY);
}

}  // namespace
