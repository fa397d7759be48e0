// The whole catalogue, round trip: for every radio type and image level a personality that
// exercises every table is built, read back and built again. The second build must give
// the bytes of the first, the read-back must be its source as the tables normalise it (the
// documented list of catalogue_normalise_testutil.cpp), and reading the second build must
// give the first read-back. The same under a locale whose decimal mark is a comma.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <locale>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/locale_testutil.h"
#include "radio/codec/image/image_build.h"
#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/catalogue_normalise_testutil.h"
#include "radio/codec/tables/system_tables_testutil.h"
#include "radio/codec/tables/table_codecs.h"

namespace {

// ---- the fixture ---------------------------------------------------------------------------
void add_record(Personality& p, Section s, const std::function<void(std::span<uint8_t>)>& fill) {
  const int n = section_count(p, s);
  fill(section_record(p, s, n));
  section_count_set(p, s, n + 1);
}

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

  for (const char* g : {"G1", "G2", "G3"})
    add_record(q, Section::groups, [&](std::span<uint8_t> r) {
      set(r, grp::NAME, g);
      set(r, grp::GROUP_ID, std::to_string(100 + g[1]));
    });
  add_set_of(q, Section::group_sets, "GS1", 3);
  set(q.group_sets[0], gset::PRIORITY1_GROUP, "G2");
  for (const char* g : {"H1", "H2"})
    add_record(q, Section::groups, [&](std::span<uint8_t> r) {
      set(r, grp::NAME, g);
      set(r, grp::GROUP_ID, "7");
    });
  add_set_of(q, Section::group_sets, "GS2", 2);

  add_conv_channel(q, "CH1", 821.0125, 866.0125);
  add_conv_channel(q, "CH2", 0.0, 851.025);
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
  set(o, opt::MESSAGE_ID.at(1), uint8_t(20));
  set(o, opt::MESSAGE_ALIAS.at(1), "BRAVO");
  set(o, opt::AGENCY_COUNT, uint16_t(4));  // agency counts are powers of two
  for (size_t i = 0; i < 4; ++i) set(o, opt::AGENCY_FLEETS.at(i), uint16_t(2u << i));
  bit_put(o, opt::OPTIONS_980, 5, true);  // system scan, for the wide scan table
  q.wide_scan.at(0, 2) = 1;
  q.wide_scan.at(2, 0) = 1;
  scan_matrix_rebuild(q);
  return p;
}

// The fixture with values beyond what the tables hold: names the keyword lists do not have,
// outputs, modes, codes, counts and times out of range, network bits the table cannot carry.
std::unique_ptr<Personality> edge_fixture() {
  auto p = catalogue_fixture();
  RadioOptionsBlock& o = p->options;
  for (auto m : {opt::KEY_MAP_A, opt::KEY_MAP_B, opt::KEY_MAP_C}) {
    set(o, m.at(0), "emer");
    set(o, m.at(3), "HOME");
    set(o, m.at(7), "NOFNC");
    set(o, m.at(20), "HOME");
  }
  set(o, opt::VEHICULAR_CHARGER, uint8_t(9));
  set(o, opt::AUX1_FUNCTION, "NOFNC");
  set(o, opt::AUX2_CONTROL_UNIT, uint8_t(0xFE));
  set(o, opt::EXT_ALARM_MODE, uint8_t(7));
  set(o, opt::EXT_ALARM_OUTPUT, uint8_t(9));
  set(o, opt::TAVEN_OUTPUT_FLAGS, uint8_t(0xFF));
  set(o, opt::EXT_SPEAKER_OUTPUT, uint8_t(0x8F));
  set(o, opt::DATA_FLAGS, uint8_t(0xC0));
  set(o, opt::DUAL_CONTROL_SPEAKER_OUTPUT, uint8_t(2));
  set(o, opt::EXTERNAL_MUTE, uint8_t(0xFD));
  set(o, opt::SIREN_TIMEOUT, uint8_t(200));
  const std::span<uint8_t> wail = bytes(o, opt::SIREN_LIGHTS.at(0));
  wail[0] = 7;
  wail[1] = 3;
  wail[2] = 0xFF;
  wail[3] = 0x7F;  // bit 7 lies outside the lights (see the siren row of the list)
  set(o, opt::NETWORK_FLAGS, uint8_t(0x1E));
  set(o, opt::OPTIONS_992, uint8_t(0xC8));
  set(o, opt::OPTIONS_5353, uint8_t(6));
  set(o, opt::TX_ATTACK_DELAY, uint32_t(70000));
  set(o, opt::SECUVOX_FLAGS, uint8_t(0xFF));
  set(o, opt::KEY_SIZE, uint8_t(12));
  set(o, opt::CUE_DATA.at(0), "1g");
  set(o, opt::CUE_DATA.at(1), "");
  set(o, opt::TONE_TRIGGER, uint8_t(40));
  const std::span<uint8_t> a = sequence(*p, 0), b = sequence(*p, 1);
  set(a, tseq::TONE_COUNT, uint8_t(12));
  set(a, tseq::TRIGGER_CODE, uint8_t(9));
  set(a, tseq::TRIGGER_FLAGS, uint8_t(0xFF));
  set(a, tseq::AUDIBLE_FLAGS, uint8_t(0xFE));
  set(a, tseq::END_DELAY, 99.9999f);
  set(a, tseq::TONE_FREQUENCY.at(4), 288.55f);
  set(b, tseq::ENCODING_TYPE, uint8_t(9));
  set(b, tseq::TONE_NUMBER.at(0), uint16_t(12));
  set(b, tseq::TONE_NUMBER.at(1), uint16_t(9));
  set(b, tseq::TONE_DELAY.at(7), uint8_t(5));
  return p;
}

struct RoundTripCase {
  ReadBackCase c;
  bool edge;
};

std::string case_name(const testing::TestParamInfo<RoundTripCase>& i) {
  const int t = i.param.c.radio_type;
  return std::string(i.param.edge ? "Edge_" : "") +
         (t >= 'A' && t <= 'Z' ? std::string(1, char(t))
                               : "Kolib" + std::to_string(t - 0x60 + 60)) +
         "_level" + std::to_string(i.param.c.level);
}

struct Pass {
  ImageBytes image;
  std::unique_ptr<Personality> back = std::make_unique<Personality>();
};

// Builds p for the case and reads the image back.
void pass(const Personality& p, const ReadBackCase& c, Pass& out) {
  CodecContext ctx = codec_test_context();
  ctx.radio_type = c.radio_type;
  ctx.level = c.level;
  auto image = codec_image();
  ASSERT_TRUE(build_image(ctx, p, *image, out.image))
      << testing::PrintToString(codec_message_texts());
  ASSERT_TRUE(read_image(ctx, *image, *out.back)) << testing::PrintToString(codec_message_texts());
}

// "" when two builds are the same, else the tables in which they differ (by the first
// build's descriptor).
std::string image_difference(const ImageBytes& a, const ImageBytes& b) {
  std::string out;
  for (Store s : {Store::eeprom, Store::flash}) {
    const std::vector<uint8_t>& x = s == Store::eeprom ? a.eeprom : a.flash;
    const std::vector<uint8_t>& y = s == Store::eeprom ? b.eeprom : b.flash;
    if (x == y) continue;
    if (x.size() != y.size())
      out += (s == Store::eeprom ? "EEPROM" : "flash") + std::string(" lengths differ; ");
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
      if (x[i] == y[i]) continue;
      int table = 0, start = -1;
      for (int t = 1; t <= TABLE_COUNT; ++t) {
        const size_t e = size_t(DESCRIPTOR_ENTRY_START +
                                DESCRIPTOR_ENTRY_SIZE * TABLE_CATALOGUE[size_t(t - 1)].slot);
        if (e + 2 >= a.eeprom.size() ||
            TABLE_CATALOGUE[size_t(t - 1)].storage != (s == Store::eeprom ? 1 : 0))
          continue;
        const int at = a.eeprom[e + 1] * 256 + a.eeprom[e + 2];
        if (at != 0xFFFF && at <= int(i) && at > start) start = at, table = t;
      }
      out += "table " + std::to_string(table) + " byte " + std::to_string(int(i) - start) + "; ";
      break;
    }
  }
  return out;
}

class CatalogueRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(CatalogueRoundTrip, SecondPassIsIdenticalAndTheReadBackIsTheNormalisedSource) {
  const RoundTripCase rc = GetParam();
  auto p = rc.edge ? edge_fixture() : catalogue_fixture();
  Pass first, second;
  ASSERT_NO_FATAL_FAILURE(pass(*p, rc.c, first));
  ASSERT_NO_FATAL_FAILURE(pass(*first.back, rc.c, second));
  EXPECT_EQ(image_difference(first.image, second.image), "");
  EXPECT_EQ(personality_diff(*first.back, *second.back), std::vector<std::string>{});
  EXPECT_EQ(personality_diff(*readback_expected(*p, rc.c), *first.back),
            std::vector<std::string>{});
}

std::vector<RoundTripCase> all_cases() {
  std::vector<RoundTripCase> out;
  for (bool edge : {false, true})
    for (int type : {int('D'), int('E'), int('F'), int('P'), 0x60, 0x61})
      for (int level = 1; level <= 4; ++level) out.push_back({{type, level}, edge});
  return out;
}

INSTANTIATE_TEST_SUITE_P(EveryRadioAndLevel, CatalogueRoundTrip, testing::ValuesIn(all_cases()),
                         case_name);

TEST(CatalogueRoundTrip, TonesAndTimesSurviveRepeatedRoundTrips) {
  auto p = catalogue_fixture();
  Pass first;
  ASSERT_NO_FATAL_FAILURE(pass(*p, {'P', 4}, first));
  const Personality* q = first.back.get();
  std::vector<std::unique_ptr<Pass>> passes;
  for (int n = 0; n < 3; ++n) {
    passes.push_back(std::make_unique<Pass>());
    ASSERT_NO_FATAL_FAILURE(pass(*q, {'P', 4}, *passes.back()));
    EXPECT_EQ(passes.back()->image.flash, first.image.flash) << n;
    q = passes.back()->back.get();
  }
  const std::span<const uint8_t> a = bytes(q->options, opt::TONE_SEQUENCE_A);
  EXPECT_EQ(get(a, tseq::TONE_FREQUENCY.at(0)), 1500.3f);
  EXPECT_EQ(get(a, tseq::TONE_FREQUENCY.at(1)), 67.1f);
  EXPECT_EQ(get(a, tseq::START_DELAY), 0.7f);
}

// ---- locale ------------------------------------------------------------------------------------
// Sets the C and the C++ locale (the classic C++ locale for "C"); nullptr when the machine
// has no locale of that name. Leak detection is off meanwhile: the C library keeps what it
// loads for a locale for the life of the process.
const char* locale_set(const char* name) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();
#endif
  const char* r = std::setlocale(LC_ALL, name);
  try {
    std::locale::global(r && std::string(name) != "C" ? std::locale(name) : std::locale::classic());
  } catch (const std::exception&) {
    std::locale::global(std::locale::classic());
  }
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
  return r;
}

// CODEC_TEST_LOCALE=<name> runs the whole test program under that locale (C and C++), for
// example one whose decimal mark is a comma: nothing of the codec may format or parse a
// number by the locale.
class LocaleEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    const char* name = std::getenv("CODEC_TEST_LOCALE");
    if (!name || !*name) return;
    ASSERT_NE(locale_set(name), nullptr) << name;
  }
};
[[maybe_unused]] testing::Environment* const LOCALE_ENVIRONMENT =
    testing::AddGlobalTestEnvironment(new LocaleEnvironment);

TEST(CatalogueRoundTrip, TonelockCodesTonesAndTimesDoNotDependOnTheLocale) {
  auto p = catalogue_fixture();
  Pass plain;
  const char* before = std::setlocale(LC_ALL, nullptr);
  const std::string restore = before ? before : "C";
  locale_set("C");
  ASSERT_NO_FATAL_FAILURE(pass(*p, {'E', 4}, plain));
  Pass comma;
  {
    DecimalCommaLocale decimal_comma;  // for C and C++
    DECIMAL_COMMA_LOCALE_SET(decimal_comma);
    pass(*p, {'E', 4}, comma);
  }
  locale_set(restore.c_str());
  EXPECT_EQ(comma.image.eeprom, plain.image.eeprom);
  EXPECT_EQ(comma.image.flash, plain.image.flash);
  EXPECT_EQ(personality_diff(*comma.back, *plain.back), std::vector<std::string>{});
  EXPECT_EQ(get(comma.back->conv_channels[0], vch::TX_TONELOCK), " 67.0");
  EXPECT_EQ(get(comma.back->conv_channels[1], vch::RX_TONELOCK), "100.0");
}

}  // namespace
namespace {

// Every position of the catalogue has its writer and reader, or is absent as the tables
// say: the rows without a writer are 46 and 67..69 (recorded absent by the write order),
// the rows without a reader those never read (46, 60, 61, 67..69). A level-4 build of the
// fixture writes every table but the always-absent ones (13, 25, 26, 28, 41, 42, 45, 46,
// 67..69), table 63 (band code 35 only), the Taven tables 50, 53 and 54 for other radios,
// and table 52 for the Kolib radios.
TEST(Catalogue, EveryPositionIsWrittenOrAbsentAsTheTablesSay) {
  std::vector<int> no_writer, no_reader;
  for (const TableCodec& c : TABLE_CODECS) {
    if (!c.writer) no_writer.push_back(c.table);
    if (!c.reader) no_reader.push_back(c.table);
  }
  EXPECT_EQ(no_writer, (std::vector<int>{46, 67, 68, 69}));
  EXPECT_EQ(no_reader, (std::vector<int>{46, 60, 61, 67, 68, 69}));
  for (int type : {int('D'), int('E'), int('F'), int('P'), 0x60, 0x61}) {
    auto p = catalogue_fixture();
    CodecContext ctx = codec_test_context();
    ctx.radio_type = type;
    auto image = codec_image();
    ImageBytes b;
    ASSERT_TRUE(build_image(ctx, *p, *image, b));
    std::vector<int> absent, want = {13, 25, 26, 28, 41, 42, 45, 46};
    if (type != 'P') want.insert(want.end(), {50, 53, 54});
    if (type == 0x60 || type == 0x61) want.push_back(52);
    want.insert(want.end(), {63, 67, 68, 69});
    std::sort(want.begin(), want.end());
    for (int t = 1; t <= TABLE_COUNT; ++t)
      if (descriptor_entry_get(*image, t) == TABLE_ABSENT) absent.push_back(t);
    EXPECT_EQ(absent, want) << type;
  }
}

}  // namespace
