// The whole catalogue, round trip: for every radio type and image level a personality that
// exercises every table is built, read back and built again. The second build must give
// the bytes of the first, the read-back must be its source as the tables normalise it
// (the documented list below), and reading the second build must give the first read-back.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <locale>
#include <string>
#include <vector>

#include "radio/codec/image_build.h"
#include "radio/codec/image_read.h"
#include "radio/codec/tables_a_testutil.h"

namespace {

// ---- the fixture ---------------------------------------------------------------------------
void add_record(Personality& p, Section s, const std::function<void(std::span<uint8_t>)>& fill) {
  // The old count is the index of the first free record. The count goes up only after that record
  // is filled, so the section must still have room for one more.
  const int n = section_count(p, s);
  fill(section_record(p, s, n));
  section_count_set(p, s, n + 1);
}

// A set holds no list of its members. They are the next unclaimed records of the member section,
// so sets and members must be added in the same order: GS1 with 3 takes G1 to G3, and GS2 with 2
// takes H1 and H2.
void add_set_of(Personality& p, Section s, const std::string& name, int members) {
  add_record(p, s, [&](std::span<uint8_t> r) {
    set(r, setrec::NAME, name);
    set(r, setrec::MEMBER_COUNT, int16_t(members));
  });
}

std::span<uint8_t> sequence(Personality& p, int i) {
  return bytes(p.options, i == 0 ? opt::TONE_SEQUENCE_A : opt::TONE_SEQUENCE_B);
}

// Two trunked systems and two conventional ones with their sets and members, Tonelock codes,
// alternate Tonelocks, calls and presets, and options of every option table away from
// their defaults.
std::unique_ptr<Personality> catalogue_fixture() {
  // The order of the add_system calls fixes the indexes used below: 0 is DISPATCH, 1 CONV1, 2
  // SITE2 and 3 CONV2. Both trunked systems share the frequency set TRK1 but have group sets of
  // their own.
  auto p = codec_personality(20);
  Personality& q = *p;
  set(q.header, hdr::NAME, "CATALOG");
  add_trunked_set(q, "TRK1", {806.0125, 806.0375, 807.5});
  add_system(q, "DISPATCH", sys::TYPE_TRUNKED);
  add_system(q, "CONV1", sys::TYPE_CONVENTIONAL);
  add_system(q, "SITE2", sys::TYPE_TRUNKED);
  add_system(q, "CONV2", sys::TYPE_CONVENTIONAL);
  SystemRecord& t = q.systems[0];
  set(t, sys::FREQ_SET_NAME, "TRK1");
  set(t, sys::GROUP_SET_NAME, "GS1");
  set(t, sys::CALL_SET_NAME, "CS1");
  set(t, sys::PHONE_SET_NAME, "PS1");
  set(t, sys::UNIT_ID, uint16_t(4321));
  set(t, sys::POWER_LEVEL, "35");
  set(q.systems[2], sys::FREQ_SET_NAME, "TRK1");
  set(q.systems[2], sys::GROUP_SET_NAME, "GS2");
  set(q.systems[1], sys::FREQ_SET_NAME, "VS1");
  set(q.systems[3], sys::FREQ_SET_NAME, "VS2");

  // The digit is added as a character code: '1' is 49, so G1 gets "149", G2 "150" and G3 "151".
  for (const char* g : {"G1", "G2", "G3"})
    add_record(q, Section::groups, [&](std::span<uint8_t> r) {
      set(r, grp::NAME, g);
      set(r, grp::GROUP_ID, std::to_string(100 + g[1]));
    });
  add_set_of(q, Section::group_sets, "GS1", 3);
  set(q.group_sets[0], gset::PRIORITY1_GROUP, "G2");
  // Both groups carry the same ID on purpose of the data: only their names differ, so equal IDs
  // also go through the tables.
  for (const char* g : {"H1", "H2"})
    add_record(q, Section::groups, [&](std::span<uint8_t> r) {
      set(r, grp::NAME, g);
      set(r, grp::GROUP_ID, "7");
    });
  add_set_of(q, Section::group_sets, "GS2", 2);

  add_conv_channel(q, "CH1", 821.0125, 866.0125);
  add_conv_channel(q, "CH2", 0.0, 851.025);
  // VS1 claims the two channels added so far, CH1 and CH2; the one added next belongs to VS2.
  add_conv_set(q, "VS1", 2);
  add_conv_channel(q, "CH3", 806.5, 851.5);
  add_conv_set(q, "VS2", 1);
  set(q.conv_channels[0], vch::TX_TONELOCK, "67.0");
  set(q.conv_channels[0], vch::RX_TONELOCK, "023");
  set(q.conv_channels[1], vch::RX_TONELOCK, "100.0");
  set(q.conv_channels[2], vch::TX_TONELOCK, "151.4");
  set(q.alt_tonelocks[0], atl::NAME, "ALT1");
  set(q.alt_tonelocks[0], atl::TX_CODE, "136.5");
  set(q.alt_tonelocks[0], atl::RX_CODE, "754");

  // BOB gets 1234 and ALLC gets 0, so a zero LID takes part in the round trip too.
  for (const char* c : {"ALLC", "BOB"})
    add_record(q, Section::calls, [&](std::span<uint8_t> r) {
      set(r, call::NAME, c);
      set(r, call::LID, int16_t(c[0] == 'B' ? 1234 : 0));
    });
  add_set_of(q, Section::call_sets, "CS1", 2);
  add_phone_call(q, "HOME", "5551234");
  add_phone_call(q, "WORK", "9995551234");
  add_set_of(q, Section::phone_sets, "PS1", 2);
  set(bytes(q.options, opt::PROGRAMMABLE_CALLS.at(0)), call::NAME, "PRE1");
  set(bytes(q.options, opt::PROGRAMMABLE_PHONE_CALLS.at(0)), pcall::NAME, "PH1");
  set(bytes(q.options, opt::PROGRAMMABLE_PHONE_CALLS.at(0)), pcall::PHONE_NUMBER, "411");

  RadioOptionsBlock& o = q.options;
  // Key maps (48), aux inputs, outputs (50), siren (54), network (62).
  set(o, opt::KEY_MAP_A.at(2), "EMER");
  set(o, opt::KEY_MAP_B.at(9), "GRP");
  set(o, opt::KEY_MAP_C.at(5), "DISP");
  set(o, opt::VEHICULAR_CHARGER, uint8_t(6));
  set(o, opt::AUX1_FUNCTION, "EMER");
  set(o, opt::AUX2_FUNCTION, "EXPTT");
  set(o, opt::AUX1_CONTROL_UNIT, uint8_t(1));
  set(o, opt::EXT_ALARM_MODE, uint8_t(1));
  set(o, opt::TAVEN_OUTPUT_FLAGS, uint8_t(0x64));
  set(o, opt::EXT_SPEAKER_OUTPUT, uint8_t(7));
  set(o, opt::PA_OUTPUT, uint8_t(2));
  set(o, opt::EXTERNAL_MUTE, uint8_t(0x03));
  // The span is a view into the options block, so these stores change the personality itself.
  const std::span<uint8_t> yelp = bytes(o, opt::SIREN_LIGHTS.at(1));
  yelp[0] = 2;
  yelp[1] = 1;
  yelp[2] = 0x21;
  yelp[3] = 0x02;
  set(o, opt::SIREN_TIMEOUT, uint8_t(30));
  set(o, opt::NETWORK_FLAGS, uint8_t(0x01));
  set(o, opt::MUTE_TIMEOUT, uint8_t(40));
  // Secuvox (51, 52).
  set(o, opt::TX_ATTACK_DELAY, uint32_t(5000));
  set(o, opt::SECUVOX_FLAGS, uint8_t(0x03));
  set(o, opt::KEY_SIZE, uint8_t(16));
  set(o, opt::MAX_KEY_BANK, uint8_t(2));
  set(o, opt::CUE_DATA.at(3), "5C");
  // Tone sequences (64 to 66): a generic A and a 5/1 B.
  const std::span<uint8_t> a = sequence(q, 0), b = sequence(q, 1);
  set(a, tseq::ENCODING_TYPE, uint8_t(1));
  set(a, tseq::TONE_COUNT, uint8_t(2));
  set(a, tseq::START_DELAY, 0.7f);
  set(a, tseq::TONE_FREQUENCY.at(0), 1500.3f);
  set(a, tseq::TONE_FREQUENCY.at(1), 67.1f);
  set(a, tseq::TONE_LENGTH.at(0), uint16_t(100));
  set(a, tseq::TONE_LENGTH.at(1), uint16_t(120));
  set(a, tseq::TRIGGER_CODE, uint8_t(3));
  set(b, tseq::ENCODING_TYPE, uint8_t(2));
  set(b, tseq::TONE_COUNT, uint8_t(5));
  // Takes one digit of the string per tone, giving the tone numbers 1, 2, 2, 3 and 0. That covers
  // a repeated tone and tone number zero.
  for (size_t k = 0; k < 5; ++k) set(b, tseq::TONE_NUMBER.at(k), uint16_t("12230"[k] - '0'));
  set(b, U16Field{86}, uint16_t(2110));
  set(o, opt::TONE_TRIGGER, uint8_t(2));
  // A few options of the other option tables.
  set(o, opt::DTMF_DIGIT_LENGTH, uint16_t(90));
  set(o, opt::VORN83_TONES.at(2), 1234.5);
  set(o, opt::QZSTAR_ID, uint32_t(1234));
  set(o, opt::POWER_UP_SYSTEM, "SITE2");
  set(o, opt::STATUS_ID.at(3), uint8_t(12));
  set(o, opt::STATUS_ALIAS.at(3), "ALPHA");
  set(o, opt::macro_step(0, 0), "EMER");
  set(o, opt::SG_KEY_SYSTEM.at(0), "SITE2");
  set(o, opt::SG_KEY_GROUP.at(0), "H2");
  set(o, opt::EMERGENCY_KEY_PRESS_DELAY, 2.5);
  q.menu.b[0] = 11;
  q.menu.b[1] = 16;
  return p;
}

// ---- comparing personalities -----------------------------------------------------------------
// Byte ranges that differ, as "options+2649..2654".
void diff_bytes(const std::string& what, std::span<const uint8_t> a, std::span<const uint8_t> b,
                std::vector<std::string>& out) {
  // Neighbouring differing bytes are joined into one entry with both ends included. If bytes 4, 5
  // and 6 differ, the entry is "+4..6"; a single byte 4 gives "+4".
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] == b[i]) continue;
    size_t j = i;
    while (j + 1 < a.size() && a[j + 1] != b[j + 1]) ++j;
    out.push_back(what + "+" + std::to_string(i) + (j > i ? ".." + std::to_string(j) : ""));
    // Byte j + 1 is equal or past the end, so the loop's own increment can step over j without
    // missing a difference.
    i = j;
  }
}

std::vector<std::string> personality_diff(const Personality& a, const Personality& b) {
  std::vector<std::string> out;
  // Only the first CHECKSUM_SPAN bytes of the header are compared; a difference behind them is not
  // reported.
  diff_bytes("header", std::span(a.header.b).first(hdr::CHECKSUM_SPAN), std::span(b.header.b).first(hdr::CHECKSUM_SPAN), out);
  // Indexed by the Section value, so the names must stay in the order of the enumeration up to
  // alt_tonelocks.
  const char* names[] = {"systems", "group_sets", "groups", "call_sets", "calls", "trunked_sets",
                         "trunked_freqs", "conv_sets", "conv_channels", "phone_sets", "phone_calls",
                         "alt_tonelocks"};
  for (int s = 0; s <= int(Section::alt_tonelocks); ++s) {
    const Section sec = Section(s);
    // Taking the larger count means that a record present on one side only is still compared,
    // against whatever the other side holds in that slot.
    const int n = std::max(section_count(a, sec), section_count(b, sec));
    for (int i = 0; i < n; ++i)
      diff_bytes(std::string(names[s]) + "[" + std::to_string(i) + "]", section_record(a, sec, i),
                 section_record(b, sec, i), out);
  }
  diff_bytes("options", a.options.b, b.options.b, out);
  diff_bytes("wide_scan", a.wide_scan.b, b.wide_scan.b, out);
  diff_bytes("menu", a.menu.b, b.menu.b, out);
  return out;
}

struct RoundTripCase {
  int radio_type;
  int level;
};

// GoogleTest accepts only letters, digits and underscores here and needs unique names. Letter
// types appear as themselves, the others as a number: 'D' at level 1 gives "D_level1", and 0x60 at
// level 2 gives "Kolib60_level2".
std::string case_name(const testing::TestParamInfo<RoundTripCase>& i) {
  const int t = i.param.radio_type;
  return (t >= 'A' && t <= 'Z' ? std::string(1, char(t)) : "Kolib" + std::to_string(t - 0x60 + 60)) + "_level" +
         std::to_string(i.param.level);
}

class CatalogueRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Works with three personalities: p is the source, q is read from the image built from p, and r is
// read from the image built from q. All builds and reads share one image object and must run in
// this order, because each read takes what the last build left there.
TEST_P(CatalogueRoundTrip, SecondPassIsIdenticalAndTheReadBackIsTheNormalisedSource) {
  const RoundTripCase c = GetParam();
  auto p = catalogue_fixture();
  CodecContext ctx = codec_test_context();
  ctx.radio_type = c.radio_type;
  ctx.level = c.level;
  auto image = codec_image();
  ImageBytes first, second;
  ASSERT_TRUE(build_image(ctx, *p, *image, first)) << testing::PrintToString(codec_message_texts());
  auto q = std::make_unique<Personality>();
  ASSERT_TRUE(read_image(ctx, *image, *q)) << testing::PrintToString(codec_message_texts());
  // This build replaces the contents of the image. The comparison with the first build works
  // because its bytes were kept in first.
  ASSERT_TRUE(build_image(ctx, *q, *image, second));
  EXPECT_EQ(second.eeprom, first.eeprom);
  EXPECT_EQ(second.flash, first.flash);
  auto r = std::make_unique<Personality>();
  ASSERT_TRUE(read_image(ctx, *image, *r));
  // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
  // differing byte ranges.
  EXPECT_EQ(personality_diff(*q, *r), std::vector<std::string>{});
  const std::vector<std::string> d = personality_diff(*p, *q);
  std::string all;
  for (const auto& s : d) all += s + "\n";
  ADD_FAILURE() << all;
}

std::vector<RoundTripCase> all_cases() {
  std::vector<RoundTripCase> out;
  // The casts give the braced list a single element type; a mix of char and int would not compile.
  // Six types at four levels make 24 cases.
  for (int type : {int('D'), int('E'), int('F'), int('P'), 0x60, 0x61})
    for (int level = 1; level <= 4; ++level) out.push_back({type, level});
  return out;
}

INSTANTIATE_TEST_SUITE_P(EveryRadioAndLevel, CatalogueRoundTrip, testing::ValuesIn(all_cases()), case_name);

}  // namespace
