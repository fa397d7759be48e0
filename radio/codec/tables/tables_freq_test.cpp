// Table 9 (the frequency pool) and table 5 (trunked channels).
#include "radio/codec/tables/tables_freq.h"

#include <gtest/gtest.h>

#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/system_tables_testutil.h"

namespace {

using N = NameListId;
using Bytes = std::vector<uint8_t>;

// Builds tables 9 and 5 from a small personality, compares their bytes and reads them back into a
// new one. FreqBench carries the flow: its constructor makes one trunked system with its set,
// build() writes the pool and then the channels, and read() decodes them in the same order because
// channel indexes need the pool. Some tests alter the image or its catalogue between the two
// calls. Expected offsets count from SUB, the size of the object header, where the first sub-block
// starts.
constexpr int SUB = 6;

// The range is not checked against the vector, so at + n must not pass the end of the table.
Bytes slice(const Bytes& b, size_t at, size_t n) {
  return Bytes(b.begin() + long(at), b.begin() + long(at + n));
}

// A personality of one trunked system on a band, its set's frequencies as given.
struct FreqBench : TablesABench {
  // An empty rx list suits the bands that store no receive frequencies. In these tests radio type
  // 0x60 brings the 4-byte pool records on band code 20.
  FreqBench(int band_code, const std::vector<double>& tx, const std::vector<double>& rx = {},
            int radio_type = 'E')
      : TablesABench(band_code, radio_type) {
    add_trunked_set(*p, "TS", tx, rx);
    add_system(*p, "T1", 'T');
    set(p->systems[0], sys::FREQ_SET_NAME, "TS");
  }
  // begin() has to run before either table is written. A failed ASSERT in here leaves only this
  // function, and the calling test carries on.
  void build() {
    begin();
    ASSERT_TRUE(write(table_write_freq_pool));
    ASSERT_TRUE(write(table_write_trunk_channels, {N::trunk_sets}));
  }
  // Reads tables 9 and 5 into a new personality, as the read-back does after table 17.
  std::unique_ptr<Personality> read() {
    load();
    auto out = reader_personality();
    CodecRun r{ctx, *image, *out};
    // Dropping the pool left from the build means that any frequency read back must have come
    // through table 9.
    image->freq_pool = FreqPool{};
    EXPECT_TRUE(table_read_freq_pool(r));
    EXPECT_TRUE(table_read_trunk_channels(r));
    return out;
  }
};

TEST(TrunkChannels, ReceiveFrequenciesOfTheBandsWithoutThem) {
  struct Case {
    int band_code;
    int radio_type;
    double tx;
    double rx;
  } cases[] = {
      {20, 'E', 806.0125, 851.0125},  {20, 'E', 806.0, 806.0},       {20, 'E', 830.0, 830.0},
      {20, 'E', 826.0, 871.0},        {32, 'E', 896.0125, 935.0125}, {32, 'E', 902.5, 902.5},
      {15, 0x60, 896.0125, 935.0125},
  };
  // The cases lie on both sides of each limit: 826.0 still gains 45 MHz while 806.0 and 830.0 do
  // not, and 902.5 is past the range that gains 39.
  for (const Case& c : cases) {
    FreqBench b(c.band_code, {c.tx}, {}, c.radio_type);
    b.build();
    const Bytes t = b.table_bytes(5);
    EXPECT_EQ(slice(t, SUB, 4), (Bytes{4, 6, 1, 2})) << c.tx;
    // Name index 0 and the fixed 0, then the single record: pool index 0 and its 0xFF byte.
    EXPECT_EQ(slice(t, SUB + 4, 4), (Bytes{0, 0, 0, 0xFF})) << c.tx;
    auto out = b.read();
    const TrunkedFrequencyRecord& f = out->trunked_freqs[0];
    // Comparing whole Hz keeps floating-point rounding from failing an equal frequency.
    EXPECT_EQ(freq_hz(get(f, tfrq::TX_FREQ)), freq_hz(c.tx)) << c.tx;
    EXPECT_EQ(freq_hz(get(f, tfrq::RX_FREQ)), freq_hz(c.rx)) << c.tx;
    EXPECT_EQ(get(out->trunked_sets[0], tset::NAME), "TS");
    EXPECT_EQ(get(out->trunked_sets[0], tset::BAND_CODE), c.band_code);
  }
}

TEST(TrunkChannels, OwnReceiveFrequenciesTravelAsSecondEntries) {
  FreqBench b(7, {151.0, 0.0}, {156.0, 157.0});
  set(b.p->trunked_sets[0], tset::TRUNKED_SET_FLAGS, uint8_t(1));
  set(b.p->trunked_sets[0], tset::BANDWIDTH_FLAGS, uint8_t(1));
  b.build();
  const Bytes t = b.table_bytes(5);
  EXPECT_EQ(slice(t, SUB, 4), (Bytes{4, 6, 2, 4}));
  // The pool holds 151.0, 156.0 and 157.0 as entries 0 to 2. The second channel has no transmit
  // frequency, so its first index is 0xFF while its receive index is still 2.
  EXPECT_EQ(slice(t, SUB + 6, 8), (Bytes{0, 0xFF, 1, 0xFF, 0xFF, 0xFF, 2, 0xFF}));
  auto out = b.read();
  EXPECT_EQ(freq_hz(get(out->trunked_freqs[0], tfrq::RX_FREQ)), freq_hz(156.0));
  EXPECT_EQ(get(out->trunked_freqs[1], tfrq::TX_FREQ), 0.0);
  EXPECT_EQ(freq_hz(get(out->trunked_freqs[1], tfrq::RX_FREQ)), freq_hz(157.0));
  // Table 5 has no flag bytes. Both bits come back through the pool entries its indexes point to.
  EXPECT_EQ(get(out->trunked_sets[0], tset::TRUNKED_SET_FLAGS) & 1, 1);
  EXPECT_EQ(get(out->trunked_sets[0], tset::BANDWIDTH_FLAGS) & 1, 1);  // the 4-byte form
}

TEST(TrunkChannels, NoTransmitFrequencyGivesNoReceiveFrequency) {
  FreqBench b(32, {0.0});
  b.build();
  auto out = b.read();
  EXPECT_EQ(get(out->trunked_freqs[0], tfrq::TX_FREQ), 0.0);
  EXPECT_EQ(get(out->trunked_freqs[0], tfrq::RX_FREQ), 0.0);
}

TEST(TrunkChannels, HostileSubBlocksStayInsideTheFrequencyArray) {
  FreqBench b(20, {806.0125});
  b.build();
  // The first set claims 200 frequencies with index 0xFE; a second set was promised.
  const int sub = b.table_at(5) + SUB;
  // Byte 2 of a sub-block header is its record count.
  b.image->flash[size_t(sub + 2)] = 200;
  for (int i = 0; i < 400; i += 2) {
    b.image->flash[size_t(sub + 6 + i)] = 0xFE;
    b.image->flash[size_t(sub + 7 + i)] = 0xFF;
  }
  // The 200 records of 2 bytes fit exactly, so the first set is limited by the frequency array and
  // not by the loaded length.
  b.image->flash_length = sub + 6 + 400;
  b.load();
  auto out = b.reader_personality();
  CodecRun r{b.ctx, *b.image, *out};
  ASSERT_TRUE(table_read_trunk_channels(r));
  EXPECT_EQ(get(out->trunked_sets[0], tset::MEMBER_COUNT), TRUNKED_FREQ_CAPACITY);
  EXPECT_EQ(section_count(*out, Section::trunked_freqs), TRUNKED_FREQ_CAPACITY);
  EXPECT_EQ(get(out->trunked_freqs[149], tfrq::TX_FREQ), 0.0);  // 0xFE is beyond the pool

  section_count_set(*out, Section::trunked_sets, 2);
  EXPECT_FALSE(table_read_trunk_channels(r));  // the second sub-block is not there
}

TEST(FrequencyPool, RecordForms) {
  struct Case {
    int band_code;
    int radio_type;
    Bytes header;
  } cases[] = {{20, 'E', {4, 18, 1, 2}}, {20, 0x60, {4, 18, 1, 4}}};
  for (const Case& c : cases) {
    FreqBench b(c.band_code, {806.0125}, {}, c.radio_type);
    b.begin();
    b.image->freq_pool.count = 1;
    // Replaces the entry begin() made with one whose 12-bit channel, shift and flags can all be
    // recognised in the packed bytes.
    b.image->freq_pool.entries[0] =
        FreqPoolEntry{0x0ABC, 12500, 3, FREQ_FLAG_PREAMP | FREQ_FLAG_NARROW};
    ASSERT_TRUE(b.write(table_write_freq_pool));
    const Bytes t = b.table_bytes(9);
    EXPECT_EQ(slice(t, SUB, 4), c.header);
    // The bases are 806000000, 851000000 and 851000000 Hz, and 30 D4 is the 12500 Hz step.
    const Bytes fixed = {0x30, 0x0A, 0x95, 0x80, 0x32, 0xB9, 0x3A,
                         0xC0, 0x32, 0xB9, 0x3A, 0xC0, 0x30, 0xD4};
    EXPECT_EQ(slice(t, SUB + 4, 14), fixed);
    const Bytes record = c.radio_type == 0x60 ? Bytes{0xA0, 0x0A, 0xBC, 0x01} : Bytes{0xAA, 0xBC};
    EXPECT_EQ(slice(t, SUB + 18, record.size()), record) << c.radio_type;
    // Table 5 was not written in this test. It is optional, so read() still succeeds.
    auto out = b.read();
    const FreqPoolEntry& e = b.image->freq_pool.entries[0];
    EXPECT_EQ(b.image->freq_pool.count, 1);
    EXPECT_EQ(e.channel, 0x0ABC);
    EXPECT_EQ(e.step, 12500);
    EXPECT_EQ(e.osc_shift, 3);
    EXPECT_EQ(e.flags & FREQ_FLAG_PREAMP, FREQ_FLAG_PREAMP);
    // Only the 4-byte form has a byte for the narrow flag, so the 2-byte case loses it.
    EXPECT_EQ((e.flags & FREQ_FLAG_NARROW) != 0, c.radio_type == 0x60);
    EXPECT_EQ(get(out->header, hdr::BAND_TX_LOW), 806.0);
    EXPECT_EQ(get(out->header, hdr::BAND_RX_LOW), 851.0);
  }
}

TEST(FrequencyPool, StepFlagWhenThePlanHasNoStep) {
  FreqBench b(7, {151.0, 151.00625});  // 5000 Hz and 6250 Hz steps
  b.build();
  const Bytes t = b.table_bytes(9);
  ASSERT_EQ(t[SUB + 2], 2);
  // The first record starts after 4 header and 14 fixed bytes, and the next 4 bytes later at 22,
  // this band using the wide form.
  EXPECT_EQ(t[SUB + 18] & 0x10, 0x10);
  EXPECT_EQ(t[SUB + 22] & 0x10, 0x00);
  b.read();
  EXPECT_EQ(b.image->freq_pool.entries[0].step, 5000);
  // Without a step in the plan, the reader sets the split-range flag together with the 5000 Hz
  // step.
  EXPECT_EQ(b.image->freq_pool.entries[0].flags & FREQ_FLAG_SPLIT_RANGE, FREQ_FLAG_SPLIT_RANGE);
  EXPECT_EQ(b.image->freq_pool.entries[1].step, 6250);
}

TEST(FrequencyPool, SplitRangeFlagOn800MHz) {
  FreqBench b(20, {822.0125, 806.0125});
  b.build();
  const Bytes t = b.table_bytes(9);
  // This plan has its own step, so the bit marks the split range: set for 822.0125, clear for
  // 806.0125. The records are 2 bytes apart.
  EXPECT_EQ(t[SUB + 18] & 0x10, 0x10);
  EXPECT_EQ(t[SUB + 20] & 0x10, 0x00);
}

TEST(FrequencyPool, TheImagesFormWinsOverThisProcesssPlan) {
  // Written by a Kolib build (4-byte form), read by a process whose plan is type 0.
  FreqBench b(20, {806.0125}, {}, 0x60);
  b.build();
  // Read in the short form, the record's second byte would be taken for the low channel byte and
  // give another frequency.
  b.image->catalogue = TABLE_CATALOGUE;  // this process's own catalogue: type 0
  auto out = b.read();
  EXPECT_EQ(freq_hz(get(out->trunked_freqs[0], tfrq::TX_FREQ)), freq_hz(806.0125));
}

TEST(FrequencyPool, HostileCountIsClampedToThePool) {
  FreqBench b(20, {806.0125});
  b.build();
  const int sub = b.table_at(9) + SUB;
  b.image->flash[size_t(sub + 2)] = 255;
  // All 255 claimed records lie within the loaded bytes, so the read succeeds and only the pool's
  // capacity limits the count.
  b.image->flash_length = sub + 18 + 255 * 2;
  b.read();
  EXPECT_EQ(b.image->freq_pool.count, POOL_CAPACITY);
}

}  // namespace
