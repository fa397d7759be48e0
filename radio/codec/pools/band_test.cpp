// The band split check, the band plan and the build flags.
#include <gtest/gtest.h>

#include "radio/codec/image/codec_testutil.h"
#include "radio/codec/image/image_build.h"
#include "radio/codec/pools/band_plan.h"

namespace {

// Checks which personalities a radio's band split accepts, which band plan values follow from the
// band code and radio type, and which code flags and image level are computed. The work is driven
// by tables of cases, and the loops that need a context, image or header make a new one for each
// case, so no value carries over. The split cases compare both the return value and the message
// texts. The plan tests run the setup on an image and then read its plan and its catalogue
// entries.
struct SplitCase {
  const char* what;
  int radio_type, split, band_code;
  double conv_rx, trunk_tx, trunk_rx;  // 0: none
  int file_only;
  // Both lines of the message are written as one string with '|' between them, blanks included.
  const char* message;  // nullptr: passes
};

// Several rows repeat a setup with one thing changed, to show which input decides. RX 505 MHz on
// split 2 is refused for 'E' but passes for 'P', because that range applies only to radios that
// are not Taven. A trunked RX of 155 MHz passes where a trunked TX of 155 MHz fails, since trunked
// receive frequencies are not checked.
const SplitCase SPLIT_CASES[] = {
    {"QVR-2 800 MHz", 'E', 14, 20, 0, 0, 0, 0, nullptr},
    {"QVR-2 800 MHz, 900 MHz personality", 'E', 14, 32, 0, 0, 0, 0,
     "Error:  Radio's band split is 800 MHz      |        Personality is incorrect band split"},
    {"QVR UHF, RX 505 MHz", 'E', 2, 17, 505.0, 0, 0, 0,
     "Error: QVR radio's band split is 470-500 MHz  |  Frequencies in personality are out of "
     "range."},
    {"Taven UHF, RX 505 MHz", 'P', 2, 17, 505.0, 0, 0, 0, nullptr},
    {"QVR UHF, within range", 'E', 13, 17, 499.0, 0, 0, 0, nullptr},
    {"Taven VHF, trunked TX 155 MHz", 'P', 3, 21, 0, 155.0, 0, 0,
     "Error: TAVEN radio's band split is 136-153 MHz|  Frequencies in personality are out of "
     "range."},
    {"Taven VHF, trunked RX 155 MHz alone", 'P', 3, 21, 0, 150.0, 155.0, 0, nullptr},
    {"QVR VHF, TX 155 MHz", 'E', 4, 21, 0, 155.0, 0, 0, nullptr},
    {"QVR 403-430, RX 435 MHz", 'F', 10, 23, 435.0, 0, 0, 0,
     "Error: QVR radio's band split is 403-430 MHz  |  Frequencies in personality are out of "
     "range."},
    {"Kolib 800 MHz, band 20", 0x60, 7, 20, 0, 0, 0, 0, nullptr},
    {"Kolib 800 MHz, band 7", 0x61, 7, 7, 0, 0, 0, 0, nullptr},
    {"Kolib 800 MHz, band 35", 0x60, 7, 35, 0, 0, 0, 0,
     "Error: Radio's band split is 800 Mhz|       Personality is incorrect band split"},
    {"special-type split", 'E', 7, 35, 0, 0, 0, 0, nullptr},
    {"special-type split, band 20", 'D', 7, 20, 0, 0, 0, 0,
     "Error:  Radio is Special-Type band split|        Personality is incorrect band split"},
    {"no radio, band 20", 0, 0, 20, 0, 0, 0, 0,
     "Error: Radio's band split is Low Band 29-42 Mhz|       Personality is incorrect band split"},
    {"file-only radio", 0, 0, 20, 0, 0, 0, 2, nullptr},
    {"split 16", 'E', 16, 20, 0, 0, 0, 0,
     "Error:  Radio's band split is unknown   |        This band split is not supported"},
    {"Kolib split 2", 0x60, 2, 17, 0, 0, 0, 0,
     "Error:  Radio's band split is unknown   |        This band split is not supported"},
};

TEST(BandSplitCheck, EdgeCases) {
  for (const SplitCase& c : SPLIT_CASES) {
    CodecContext ctx = codec_test_context();
    ctx.radio_type = c.radio_type;
    ctx.band_split_code = c.split;
    ctx.options.file_only_radio = c.file_only;
    auto p = codec_personality(c.band_code);
    // The channel transmits 1 MHz below its receive frequency, so the 499.0 case also has a TX of
    // 498.0 and both stay under the limit of 500.0001.
    if (c.conv_rx > 0) add_conv_channel(*p, "C1", c.conv_rx - 1.0, c.conv_rx);
    // A trunk_rx of 0 still goes in as the receive frequency; the check does not look at it.
    if (c.trunk_tx > 0) add_trunked_set(*p, "T", {c.trunk_tx}, {c.trunk_rx});
    EXPECT_EQ(band_split_check(ctx, *p), c.message ? 0 : 1) << c.what;
    // A case that passes expects an empty list, so a stray message fails the test even when the
    // return value is right.
    const std::vector<std::string> expected =
        c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
    EXPECT_EQ(codec_message_texts(), expected) << c.what;
  }
}

TEST(BandPlan, BasesStepsAndCatalogueValues) {
  struct Case {
    int radio_type, band_code;
    uint32_t tx, rx, threshold;
    uint16_t step;
    int upper, table9_type;
  };
  // Band code 20 has no row of its own in either plan table and so tests the fallback row. The
  // bases and step come out the same for 'E' and 0x60, but the type of table 9 is 0 for the first
  // and 1 for the second.
  const Case cases[] = {
      {'E', 20, 806000000, 851000000, 8510000, 12500, 1, 0},
      {'E', 32, 896000000, 935000000, 9350000, 12500, 1, 0},
      {'E', 7, 150000000, 150000000, 1500000, 0, 0, 1},
      {'D', 1, 29000000, 29000000, 290000, 5000, 0, 1},
      {'P', 22, 440000000, 440000000, 4400000, 0, 0, 1},
      {0x60, 20, 806000000, 851000000, 8510000, 12500, 1, 1},
      {0x61, 14, 136000000, 136000000, 1360000, 0, 0, 1},
      {0x60, 15, 896000000, 935000000, 9350000, 12500, 1, 1},
  };
  for (const Case& c : cases) {
    auto image = codec_image();
    band_plan_setup(*image, codec_personality(c.band_code)->header, c.radio_type);
    const BandPlan& plan = image->plan;
    EXPECT_EQ(plan.tx_base, c.tx) << c.band_code;
    EXPECT_EQ(plan.rx_base, c.rx) << c.band_code;
    EXPECT_EQ(plan.upper_base, c.rx) << c.band_code;
    EXPECT_EQ(plan.upper_threshold, c.threshold) << c.band_code;
    EXPECT_EQ(plan.step, c.step) << c.band_code;
    EXPECT_EQ(plan.upper_used, c.upper) << c.band_code;
    // The catalogue is indexed from 0, so table 9 is entry 8.
    EXPECT_EQ(image->catalogue[9 - 1].type, c.table9_type) << c.band_code;
  }
}

TEST(BandPlan, SpecialBandTakesTheHeadersEdges) {
  // Band code 35 takes its values from the header only when the radio is not a Kolib, which is why
  // the setup below runs with 'E'.
  auto p = codec_personality(35);
  set(p->header, hdr::BAND_TX_LOW, 380.0);
  set(p->header, hdr::BAND_RX_LOW, 390.0);
  // Each pair is a band kind and the step it gives. Kind 0 stands for whatever is neither 1 nor 2,
  // which falls through to 12500.
  const int kinds[][2] = {{2, 5000}, {1, 0}, {0, 12500}};
  for (const auto& k : kinds) {
    set(p->header, hdr::BAND_KIND, uint8_t(k[0]));
    auto image = codec_image();
    band_plan_setup(*image, p->header, 'E');
    EXPECT_EQ(image->plan.tx_base, 380000000u);
    EXPECT_EQ(image->plan.rx_base, 390000000u);
    // The threshold counts in 100 Hz units while the bases are in Hz: 390.0 MHz gives 3900000 here
    // and 390000000 above.
    EXPECT_EQ(image->plan.upper_threshold, 3900000u);
    EXPECT_EQ(image->plan.step, k[1]);
    EXPECT_EQ(image->plan.upper_used, 0);
    // No plan row is used for this band, so the type keeps the value 1 that the setup starts from.
    EXPECT_EQ(image->catalogue[9 - 1].type, 1);
  }
}

TEST(BandPlan, Table5RecordSizeByBandIndex) {
  for (int band_index = 0; band_index <= 13; ++band_index) {
    auto p = codec_personality(20);
    set(p->header, hdr::BAND_INDEX, uint8_t(band_index));
    auto image = codec_image();
    band_plan_setup(*image, p->header, 'E');
    // These are the same four indexes that the setup tests for, so a change to that list has to be
    // made here too.
    const bool pairs = band_index == 0 || band_index == 1 || band_index == 11 || band_index == 13;
    EXPECT_EQ(image->catalogue[5 - 1].record_size, pairs ? 2 : 4) << band_index;
    EXPECT_EQ(image->plan.band_index, band_index);
  }
  // image_init restores the constant catalogue.
  auto image = codec_image();
  // Band code 7 on an 'E' sets the type of table 9 to 1, so the 0 expected after image_init shows
  // that the entry was really reset.
  band_plan_setup(*image, codec_personality(7)->header, 'E');
  image_init(*image);
  EXPECT_EQ(image->catalogue[9 - 1].type, 0);
  EXPECT_EQ(image->catalogue[5 - 1].record_size, 2);
}

TEST(BuildFlags, TxCodeDirectAndRxCodePartner) {
  struct Case {
    int radio_type, split, sw, band_code, band_index;
    int tx_direct, rx_partner;
  };
  const Case cases[] = {
      {'D', 3, 1, 17, 4, 0, 1},   // QVR-1 never transmits codes directly
      {'E', 3, 0, 20, 0, 1, 1},   // wide-band split without /SW
      {'E', 14, 1, 20, 0, 0, 1},  // /SW with a band code outside the list
      {'E', 14, 1, 21, 5, 1, 0},  // /SW and band code 21; band index 5 on a QVR
      {'F', 9, 0, 23, 2, 1, 1},
      {'P', 14, 0, 21, 5, 1, 1},  // band index 5 on a Taven keeps the partner
      {'P', 14, 0, 20, 1, 1, 0},  // band index 1: never a partner
      {0x60, 7, 0, 20, 0, 1, 0},
      {'E', 14, 0, 7, 6, 0, 0},
  };
  for (const Case& c : cases) {
    CodecContext ctx;
    ctx.radio_type = c.radio_type;
    ctx.band_split_code = c.split;
    ctx.options.sw_option = c.sw;
    PersonalityHeader h;
    set(h, hdr::BAND_CODE, uint8_t(c.band_code));
    set(h, hdr::BAND_INDEX, uint8_t(c.band_index));
    // The results are written into the context, so the radio type, split code, option and header
    // fields must all be set before this call.
    build_flags_compute(ctx, h);
    // The radio type is an int and prints as a number in a failure: 'D' with split 3 shows as
    // 68/3.
    EXPECT_EQ(ctx.tx_code_direct, c.tx_direct) << c.radio_type << "/" << c.split;
    EXPECT_EQ(ctx.rx_code_partner, c.rx_partner) << c.radio_type << "/" << c.split;
  }
}

TEST(ImageLevel, FromTheCodeGroup) {
  // Each row is radio type, code group and expected level, but the call takes the code group
  // first, hence c[1] before c[0]. The row for 'E' with group 5 expects level 2.
  const int cases[][3] = {{'P', 1, 1}, {'P', 2, 4}, {0x61, 0, 4}, {'E', 4, 1},
                          {'E', 5, 2}, {'F', 6, 3}, {'D', 13, 4}};
  for (const auto& c : cases) EXPECT_EQ(image_level_for_code_group(c[1], c[0]), c[2]);
}

}  // namespace
