// Frequencies on the channel grid of the bands whose step is chosen per frequency (5 or
// 6.25 kHz): each one builds to its own channel and reads back exactly as typed, a
// frequency off the grid goes to the channel below, and a second pass changes nothing,
// for every radio type that takes the band.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "radio/codec/pools/band_plan.h"
#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/catalogue_normalise_testutil.h"
#include "radio/codec/tables/system_tables_testutil.h"

namespace {

struct Freq {
  double typed;
  double programmed;  // what the radio gets and the read-back shows
};

struct BandCase {
  const char* band;
  int band_code;
  std::vector<int> radio_types;
  std::vector<Freq> freqs;
  bool on_grid_only() const {
    for (const Freq& f : freqs)
      if (f.typed != f.programmed) return false;
    return true;
  }
};

// On the grid: the frequency itself. The odd multiples of 6.25 kHz (a fifth decimal) are
// the ones a cut to 100 Hz units used to move one channel down.
Freq on(double mhz) {
  return {mhz, mhz};
}

const std::vector<int> NOT_KOLIB = {'D', 'E', 'F', 'P'};
const std::vector<int> KOLIB = {0x60, 0x61};

std::vector<BandCase> band_cases() {
  return {
      {"136-174",
       14,
       KOLIB,
       {on(136.0),
        on(136.00625),
        on(136.005),
        on(152.00625),
        on(155.3375),
        on(155.34),
        on(173.99375),
        on(174.0),
        {136.0063, 136.00625},
        {155.3399, 155.3375}}},
      {"150-174",
       7,
       NOT_KOLIB,
       {on(150.0),
        on(150.00625),
        on(150.005),
        on(152.00625),
        on(152.025),
        on(160.99375),
        on(173.99375),
        on(173.995),
        on(174.0),
        {152.0063, 152.00625},
        {152.0049, 152.0}}},
      {"136-160",
       21,
       NOT_KOLIB,
       {on(136.0), on(136.00625), on(148.01875), on(159.99375), on(160.0), {136.0124, 136.00625}}},
      {"403-470",
       13,
       KOLIB,
       {on(403.0),
        on(403.00625),
        on(403.005),
        on(451.00625),
        on(469.99375),
        on(470.0),
        {451.0071, 451.00625}}},
      {"403-440",
       23,
       NOT_KOLIB,
       {on(403.0), on(403.00625), on(421.51875), on(439.99375), on(440.0), {421.5199, 421.51875}}},
      {"440-470", 22, NOT_KOLIB, {on(440.0), on(440.00625), on(469.99375), on(470.0)}},
      {"450-512",
       11,
       KOLIB,
       {on(450.0),
        on(450.00625),
        on(450.005),
        on(487.03125),
        on(511.99375),
        on(512.0),
        {487.0313, 487.03125},
        {500.0001, 500.0}}},
      {"470-512",
       17,
       NOT_KOLIB,
       {on(470.0), on(470.00625), on(490.00625), on(511.99375), on(512.0), {490.0124, 490.00625}}},
      {"378-403", 8, NOT_KOLIB, {on(378.0), on(378.00625), on(402.99375), on(403.0)}},
  };
}

// A conventional system whose channels transmit and receive each frequency (each channel
// receiving on the next one), and a trunked system whose set holds them all.
std::unique_ptr<Personality> grid_personality(const BandCase& b) {
  auto p = codec_personality(b.band_code);
  set(p->header, hdr::NAME, "GRID");
  const size_t n = b.freqs.size();
  std::vector<double> tx, rx;
  for (size_t i = 0; i < n; ++i) {
    add_conv_channel(*p, "CH" + std::to_string(i), b.freqs[i].typed, b.freqs[(i + 1) % n].typed);
    tx.push_back(b.freqs[i].typed);
    rx.push_back(b.freqs[(i + 1) % n].typed);
  }
  add_conv_set(*p, "VSET", int16_t(n));
  add_trunked_set(*p, "TSET", tx, rx);
  add_system_on_sets(*p, "CONV", sys::TYPE_CONVENTIONAL);
  add_system_on_sets(*p, "TRUNK", sys::TYPE_TRUNKED);
  return p;
}

struct Pass {
  ImageBytes image;
  std::unique_ptr<Personality> back = std::make_unique<Personality>();
};

void pass(CodecContext& ctx, const Personality& p, Pass& out) {
  auto image = codec_image();
  ASSERT_TRUE(build_image(ctx, p, *image, out.image))
      << testing::PrintToString(codec_message_texts());
  ASSERT_TRUE(read_image(ctx, *image, *out.back)) << testing::PrintToString(codec_message_texts());
}

TEST(FrequencyGrid, OnGridFrequenciesAreTheirOwnChannelAndASecondPassChangesNothing) {
  for (const BandCase& b : band_cases()) {
    for (int type : b.radio_types) {
      SCOPED_TRACE(std::string(b.band) + " radio " + std::to_string(type));
      auto p = grid_personality(b);
      CodecContext ctx = codec_test_context();
      ctx.radio_type = type;
      Pass first, second;
      ASSERT_NO_FATAL_FAILURE(pass(ctx, *p, first));
      const size_t n = b.freqs.size();
      for (size_t i = 0; i < n; ++i) {
        const double want_tx = b.freqs[i].programmed, want_rx = b.freqs[(i + 1) % n].programmed;
        const ConventionalChannelRecord& ch = first.back->conv_channels[i];
        EXPECT_EQ(get(ch, vch::TX_FREQ), want_tx) << b.freqs[i].typed;
        EXPECT_EQ(get(ch, vch::RX_FREQ), want_rx) << b.freqs[(i + 1) % n].typed;
        const TrunkedFrequencyRecord& f = first.back->trunked_freqs[i];
        EXPECT_EQ(get(f, tfrq::TX_FREQ), want_tx) << b.freqs[i].typed;
        EXPECT_EQ(get(f, tfrq::RX_FREQ), want_rx) << b.freqs[(i + 1) % n].typed;
      }
      // What came back builds what it read back from, and reads back as itself. (An off-grid
      // frequency whose channel below is a multiple of 5 kHz is encoded in 6.25 kHz steps
      // the first time, in 5 kHz steps once it is on the grid: the same frequency.)
      ASSERT_NO_FATAL_FAILURE(pass(ctx, *first.back, second));
      EXPECT_EQ(personality_diff(*first.back, *second.back), std::vector<std::string>{});
      Pass third;
      ASSERT_NO_FATAL_FAILURE(pass(ctx, *second.back, third));
      EXPECT_TRUE(third.image.eeprom == second.image.eeprom &&
                  third.image.flash == second.image.flash);
      if (b.on_grid_only()) {
        EXPECT_TRUE(second.image.eeprom == first.image.eeprom &&
                    second.image.flash == first.image.flash);
      }
    }
  }
}

// The worked example in the pool itself: 152.00625 MHz over the 150 MHz base is channel 321
// of 6.25 kHz (152.0000 MHz is channel 320).
TEST(FrequencyGrid, TheFifthDecimalIsKeptInThePool) {
  auto p = codec_personality(7);
  add_conv_channel(*p, "A", 152.00625, 152.0);
  auto image = codec_image();
  band_plan_setup(*image, p->header, 'E');
  ASSERT_TRUE(freq_pool_build(*image, *p));
  ASSERT_EQ(image->freq_pool.count, 2);
  EXPECT_EQ(image->freq_pool.entries[0].channel, 321);
  EXPECT_EQ(image->freq_pool.entries[0].step, 6250);
  EXPECT_EQ(image->freq_pool.entries[1].channel, 400);
  EXPECT_EQ(image->freq_pool.entries[1].step, 5000);
}

}  // namespace
