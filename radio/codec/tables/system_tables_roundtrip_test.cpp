// Whole builds read back (every table): what the system, name-list, trunked, frequency-pool
// and radio tables bring back, and that building what came back gives the same bytes.
#include <gtest/gtest.h>

#include <algorithm>

#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/system_tables_testutil.h"

namespace {

// One parameter set of the round trip. Expectations depend on both fields: band 7 compares receive
// frequencies too, type 0x60 changes the OPTIONS_5352 result, and either one lets the narrow flag
// through.
struct RadioCase {
  int radio_type;
  int band_code;
};

// Trunked systems around a conventional one, two trunked sets, a system of type 0 within
// the count, agencies and options the tables carry.
// The 12.5 kHz flag of a trunked set travels in the pool's 4-byte form only (the bands and
// radios whose table 9 is of type 1).
bool narrow_flag_carried(const RadioCase& c) {
  // Of the cases instantiated below, {0x60, 20} and {'E', 7} carry the flag; the other four expect
  // it to read back as 0.
  return c.radio_type == 0x60 || c.band_code == 7;
}

// The first offset where two byte strings differ, or -1.
int first_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // When one string is a prefix of the other, the answer is the shorter length: sizes 5 and 8 with
  // equal starts give 5. Only equal content of equal size gives -1.
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return int(i);
  return a.size() == b.size() ? -1 : int(std::min(a.size(), b.size()));
}

// Builds the source personality for one case. Names tie the records together: each system refers
// to its frequency set and group set by name, so a renamed set must be renamed in the systems as
// well. The test repeats many of these values as literals, so change both sides together.
std::unique_ptr<Personality> trunked_fixture(const RadioCase& c) {
  const int band_code = c.band_code;
  auto p = codec_personality(band_code);
  set(p->header, hdr::NAME, "RT1");
  const bool vhf = band_code == 7;
  // Every frequency below is an offset from this one, so a further band needs only a suitable base
  // here.
  const double base = vhf ? 151.0 : band_code == 32 ? 896.0125 : 806.0125;
  // Only band 7 gets receive frequencies of its own, 2 MHz above the transmit ones; elsewhere the
  // list is empty, which is why the test compares RX_FREQ for band 7 alone.
  add_trunked_set(*p, "TRK1", {base, base + 0.025},
                  vhf ? std::vector<double>{base + 2, base + 2.025} : std::vector<double>{});
  // base + 0.025 is in TRK1 as well, so one frequency is used by two sets and must come back in
  // both.
  add_trunked_set(*p, "TRK2", {base + 0.5, base + 0.5125, base + 0.025});
  if (narrow_flag_carried(c)) set(p->trunked_sets[1], tset::BANDWIDTH_FLAGS, uint8_t(1));
  set(p->trunked_sets[0], tset::TRUNKED_SET_FLAGS, uint8_t(1));
  // The order of these calls fixes the indexes used below and the order of names the test expects.
  add_system(*p, "DISPATCH", 'T');
  add_system(*p, "CONV1", 'C');
  add_system(*p, "SITE2", 'T');
  // Type 0 is written as trunked, so this system comes back as 'T', not 0. It therefore needs a
  // trunked frequency set and a group set like the others.
  add_system(*p, "SPARE", 0);
  SystemRecord& s0 = p->systems[0];
  set(s0, sys::FREQ_SET_NAME, "TRK1");
  set(s0, sys::POWER_LEVEL, "35");
  set(s0, sys::WJ_KEY, uint8_t(3));
  set(s0, sys::VOICE_MODE, uint8_t(1));
  set(s0, sys::KEY_BANK, uint8_t(2));
  set(s0, sys::UNIT_ID, uint16_t(4321));
  set(s0, sys::SITE_ID, uint8_t(7));
  set(s0, sys::FAILSOFT_CHANNEL, uint8_t(3));
  set(s0, sys::P1_SYSTEM_NAME, "CONV1");
  set(s0, sys::SYSTEM_FLAGS, uint8_t(0x0F));
  set(p->systems[1], sys::SYSTEM_FLAGS, uint8_t(0x40));
  set(p->systems[2], sys::FREQ_SET_NAME, "TRK2");
  set(p->systems[3], sys::FREQ_SET_NAME, "TRK2");
  // Index 1 is left out because CONV1 is conventional and gets VSET as its frequency set instead.
  for (int i : {0, 2, 3}) set(p->systems[size_t(i)], sys::GROUP_SET_NAME, "GSET");
  set(p->groups[0], grp::NAME, "GRP1");
  section_count_set(*p, Section::groups, 1);
  add_group_set(*p, "GSET", 1);
  set(p->systems[1], sys::FREQ_SET_NAME, "VSET");
  add_conv_set(*p, "VSET", 0);
  set(p->systems[2], sys::VOICE_MODE, uint8_t(2));
  set(p->systems[2], sys::TX_POWER, uint8_t(0));
  set(p->options, opt::AGENCY_COUNT, uint16_t(4));
  // The four values are 2, 4, 8 and 16; the test checks the last.
  for (size_t i = 0; i < 4; ++i) set(p->options, opt::AGENCY_FLEETS.at(i), uint16_t(2u << i));
  set(p->options, opt::EMERGENCY_KEY_PRESS_DELAY, 2.5);
  set(p->options, opt::CCT_TIMEOUT, 63.5);
  set(p->options, opt::OPTIONS_979, uint8_t(0x1E));
  set(p->options, opt::OPTIONS_5351, uint8_t(1));
  set(p->options, opt::OPTIONS_5352, uint8_t(2));
  return p;
}

class RoundTrip : public testing::TestWithParam<RadioCase> {};

// Builds an image, reads it into an empty personality, compares fields, then builds again from
// what came back. The second build covers values without a field check of their own: if reading
// loses something that a writer puts in the image, the bytes differ.
TEST_P(RoundTrip, BringsBackSystemsNamesBandAndFrequenciesAndRebuildsTheSameBytes) {
  const RadioCase c = GetParam();
  auto p = trunked_fixture(c);
  CodecContext ctx = codec_test_context();
  ctx.radio_type = c.radio_type;
  ctx.codecs = nullptr;  // every table: the sets of what comes back must build again
  auto image = codec_image();
  ImageBytes first, second;
  ASSERT_TRUE(build_image(ctx, *p, *image, first));
  auto back = std::make_unique<Personality>();
  ASSERT_TRUE(read_image(ctx, *image, *back)) << testing::PrintToString(codec_message_texts());

  ASSERT_EQ(section_count(*back, Section::systems), 4);
  const char* names[] = {"DISPATCH", "CONV1", "SITE2", "SPARE"};
  // The last entry is 'T' although the fixture gave SPARE type 0.
  const uint8_t types[] = {'T', 'C', 'T', 'T'};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(get(back->systems[i], sys::NAME), names[i]);
    EXPECT_EQ(get(back->systems[i], sys::TYPE), types[i]) << i;
  }
  const SystemRecord& s0 = back->systems[0];
  EXPECT_EQ(get(s0, sys::FREQ_SET_NAME), "TRK1");
  EXPECT_EQ(get(s0, sys::POWER_LEVEL), "35");
  EXPECT_EQ(get(back->systems[1], sys::POWER_LEVEL), "MAX");
  EXPECT_EQ(get(s0, sys::WJ_KEY), 3);
  EXPECT_EQ(get(s0, sys::VOICE_MODE), 1);
  EXPECT_EQ(get(back->systems[2], sys::VOICE_MODE), 2);
  EXPECT_EQ(get(s0, sys::KEY_BANK), 2);
  EXPECT_EQ(get(s0, sys::UNIT_ID), 4321);
  EXPECT_EQ(get(s0, sys::SITE_ID), 7);
  EXPECT_EQ(get(s0, sys::FAILSOFT_CHANNEL), 3);
  EXPECT_EQ(get(s0, sys::P1_SYSTEM_NAME), "CONV1");
  EXPECT_EQ(get(s0, sys::SYSTEM_FLAGS), 0x0F);
  EXPECT_EQ(get(back->systems[1], sys::SYSTEM_FLAGS), 0x40);
  EXPECT_EQ(get(back->systems[2], sys::FREQ_SET_NAME), "TRK2");
  EXPECT_EQ(get(back->systems[2], sys::TX_POWER), 0);

  const PersonalityHeader& h = back->header;
  EXPECT_EQ(get(h, hdr::BAND_CODE), get(p->header, hdr::BAND_CODE));
  EXPECT_EQ(get(h, hdr::BAND_INDEX), get(p->header, hdr::BAND_INDEX));
  EXPECT_EQ(get(h, hdr::BAND_KIND), get(p->header, hdr::BAND_KIND));
  EXPECT_EQ(get(h, hdr::BAND_TX_HIGH), get(p->header, hdr::BAND_TX_HIGH));
  EXPECT_EQ(get(h, hdr::BAND_RX_HIGH), get(p->header, hdr::BAND_RX_HIGH));

  ASSERT_EQ(section_count(*back, Section::trunked_sets), 2);
  // An ASSERT, because the loop below indexes both personalities by the source's count.
  ASSERT_EQ(section_count(*back, Section::trunked_freqs),
            section_count(*p, Section::trunked_freqs));
  EXPECT_EQ(get(back->trunked_sets[0], tset::NAME), "TRK1");
  EXPECT_EQ(get(back->trunked_sets[1], tset::NAME), "TRK2");
  EXPECT_EQ(get(back->trunked_sets[0], tset::TRUNKED_SET_FLAGS) & 1, 1);
  EXPECT_EQ(get(back->trunked_sets[1], tset::BANDWIDTH_FLAGS) & 1, narrow_flag_carried(c) ? 1 : 0);
  const bool own_rx = c.band_code == 7;
  for (int f = 0; f < section_count(*p, Section::trunked_freqs); ++f) {
    const auto& want = p->trunked_freqs[size_t(f)];
    const auto& got = back->trunked_freqs[size_t(f)];
    // Both sides go through freq_hz, so the comparison is made in hertz and not on the stored
    // doubles.
    EXPECT_EQ(freq_hz(get(got, tfrq::TX_FREQ)), freq_hz(get(want, tfrq::TX_FREQ))) << f;
    if (own_rx) {
      EXPECT_EQ(freq_hz(get(got, tfrq::RX_FREQ)), freq_hz(get(want, tfrq::RX_FREQ))) << f;
    }
    EXPECT_EQ(get(got, tfrq::OSC_SHIFT), get(want, tfrq::OSC_SHIFT));
  }
  EXPECT_EQ(get(back->options, opt::AGENCY_COUNT), 4);
  EXPECT_EQ(get(back->options, opt::AGENCY_FLEETS.at(3)), 16);
  EXPECT_EQ(get(back->options, opt::EMERGENCY_KEY_PRESS_DELAY), 2.5);
  EXPECT_EQ(get(back->options, opt::CCT_TIMEOUT), 63.5);
  // Kolib radios keep the diagnostics mode in table 15 instead.
  EXPECT_EQ(get(back->options, opt::OPTIONS_5352), c.radio_type == 0x60 ? 0 : 2);

  // The same image object is built into again; the first result survives because its bytes were
  // taken into a separate ImageBytes.
  ASSERT_TRUE(build_image(ctx, *back, *image, second))
      << testing::PrintToString(codec_message_texts());
  // Comparing against -1 makes a failure print the offset of the first differing byte instead of
  // two whole images.
  EXPECT_EQ(first_difference(second.eeprom, first.eeprom), -1);
  EXPECT_EQ(first_difference(second.flash, first.flash), -1);
}

INSTANTIATE_TEST_SUITE_P(Radios, RoundTrip,
                         testing::Values(RadioCase{'D', 20}, RadioCase{'E', 20}, RadioCase{'P', 20},
                                         RadioCase{0x60, 20}, RadioCase{'E', 32},
                                         RadioCase{'E', 7}));

// With no trunked system, the trunked options, sites and channels (tables 2, 3 and 5) must be
// marked absent, and reading must bring back no trunked set. The descriptor is checked in the raw
// bytes so that the first half does not depend on the reader.
TEST(RoundTrip, AConventionalOnlyPersonalityHasNoTrunkedTables) {
  auto p = codec_personality(20);
  add_system_on_sets(*p, "CONV1", 'C');
  add_system_on_sets(*p, "CONV2", 'C');
  CodecContext ctx = codec_test_context();
  TableCodecs codecs = tables_a_codecs();
  ctx.codecs = &codecs;
  auto image = codec_image();
  ImageBytes built;
  ASSERT_TRUE(build_image(ctx, *p, *image, built));
  for (int table : {2, 3, 5}) {
    // An entry's place follows the table's catalogue slot, not its number. Bytes +1 and +2 hold
    // the offset, and 0xFF in both marks the table absent.
    const int at =
        DESCRIPTOR_ENTRY_START + DESCRIPTOR_ENTRY_SIZE * TABLE_CATALOGUE[size_t(table - 1)].slot;
    EXPECT_EQ(built.eeprom[size_t(at + 1)], 0xFF) << table;
    EXPECT_EQ(built.eeprom[size_t(at + 2)], 0xFF) << table;
  }
  auto back = std::make_unique<Personality>();
  ASSERT_TRUE(read_image(ctx, *image, *back));
  EXPECT_EQ(get(back->systems[1], sys::NAME), "CONV2");
  EXPECT_EQ(get(back->systems[1], sys::TYPE), 'C');
  EXPECT_EQ(section_count(*back, Section::trunked_sets), 0);
}

}  // namespace
