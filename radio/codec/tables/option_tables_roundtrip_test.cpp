// Round trips over the option tables (signalling, menus, macros, power-up, knobs, wide
// scan, status, regroup): build, read back, build again; the second build is the first.
#include <gtest/gtest.h>

#include "radio/codec/image/image_build.h"
#include "radio/codec/image/image_errors.h"
#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/option_tables_testutil.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes as many steps as are given and leaves the macro's later steps as they were. A step with
// no matching activation gets 0, so a short activation list cannot be read past its end.
void macro_set(Personality& p, int m, uint8_t mode, const std::vector<std::string>& steps,
               const std::vector<uint8_t>& activations) {
  set(p.options, opt::macro_mode(m), mode);
  for (size_t s = 0; s < steps.size(); ++s) {
    set(p.options, opt::macro_step(m, int(s)), steps[s]);
    set(p.options, opt::macro_activation(m, int(s)),
        s < activations.size() ? activations[s] : uint8_t(0));
  }
}

// Every option the tables carry set away from its default, within what the tables hold.
void rich_options(Personality& p) {
  RadioOptionsBlock& o = p.options;
  set(o, opt::DTMF_DIGIT_LENGTH, uint16_t(90));
  set(o, opt::DTMF_HANG_DELAY, uint16_t(1500));
  bit_put(o, opt::OPTIONS_979, 0, true);
  set(o, opt::VORN83_TONES.at(2), 1234.5);
  set(o, opt::VORN83_TONES.at(5), 2100.0);
  set(o, opt::K83_FLAGS, uint8_t(2));
  set(o, opt::QZSTAR_ID, uint32_t(1234));
  set(o, opt::QZSTAR_START_DELAY, uint16_t(500));
  set(o, opt::QZSTAR_MODE, uint8_t(1));
  set(o, opt::QZSTAR_EMERGENCY, uint8_t(1));
  set(o, opt::QZSTAR_EMERGENCY_SYSTEM, "C1");
  set(o, opt::QZSTAR_EMERGENCY_CHANNEL, "C01");

  // Five codes fill bytes 0 to 4 and four fill bytes 20 to 23. The initialiser zeroes the 16 bytes
  // after those, so the copy replaces 40 menu bytes in full.
  const uint8_t menu[40] = {11, 16, 19, 3, 47, 0, 0, 0, 0,  0, 0,  0,
                            0,  0,  0,  0, 0,  0, 0, 0, 14, 1, 36, 2};
  std::copy(std::begin(menu), std::end(menu), p.menu.b.begin());

  macro_set(p, 0, 0, {"1", "2", "MACDY", "PTT"}, {0, 1, 0, 2});
  // "EMER" is the earlier of two keywords that share a code, so it reads back as itself; "QZ*" in
  // its place would come back as "EMER".
  macro_set(p, 1, 1, {"EMER", "MODE"}, {3, 1});
  // Macros 2 and 3 are not set here, so macro 4 shows that a macro keeps its number when the ones
  // before it have no steps.
  macro_set(p, 4, 2, {"SG1", "ST9", "#"}, {2, 2, 0});

  set(o, opt::POWER_UP_FLAGS, uint8_t(0x7F));  // power-up system and contrast on, flags 2..6
  set(o, opt::POWER_UP_SYSTEM, "T2");
  set(o, opt::POWER_UP_GROUP, "G12");
  set(o, opt::INVERTED_CONTRAST, uint8_t(3));
  set(o, opt::NORMAL_CONTRAST, uint8_t(9));
  bit_put(o, opt::OPTIONS_980, 1, true);
  bit_put(o, opt::OPTIONS_980, 5, true);  // system scan
  bit_put(o, opt::OPTIONS_980, 6, true);
  set(o, opt::BACKLIGHT_BRIGHTNESS, uint8_t(7));
  set(o, opt::MIN_VOLUME, uint8_t(2));
  set(o, opt::MIN_ALERT_VOLUME, uint8_t(3));

  // Each row is a system, a group or channel, and a call. T1 takes P01 from its phone set and T2
  // takes I01 from its call set; C1 has no call set, so its IP1 is one of the programmable calls.
  // The last row has no call.
  const char* knobs[][3] = {
      {"T1", "G01", "P01"}, {"C1", "C01", "IP1"}, {"T2", "G13", "I01"}, {"T2", "G10", ""}};
  // One kind per row of knobs: 1 goes with the phone call, 2 with the two individual calls, and 0
  // with the row whose call is empty.
  const uint8_t kinds[] = {1, 2, 2, 0};
  for (size_t e = 0; e < 4; ++e) {
    set(o, opt::KNOB_SYSTEM.at(e), knobs[e][0]);
    set(o, opt::KNOB_GROUP.at(e), knobs[e][1]);
    set(o, opt::KNOB_CALL.at(e), knobs[e][2]);
    set(o, opt::KNOB_CALL_KIND.at(e), kinds[e]);
  }
  set(o, opt::SG_KEY_SYSTEM.at(0), "T2");
  set(o, opt::SG_KEY_GROUP.at(0), "G11");
  set(o, opt::SG_KEY_SYSTEM.at(3), "C1");
  set(o, opt::SG_KEY_GROUP.at(3), "C00");

  // The two cells on either side of the diagonal are set separately from the diagonal's 2s, so a
  // reader that mixed up the cells would change the second build.
  p.wide_scan.at(0, 2) = 1;
  p.wide_scan.at(2, 0) = 1;
  for (int i = 0; i < 3; ++i) p.wide_scan.at(i, i) = 2;

  set(o, opt::STATUS_ID.at(3), uint8_t(12));
  set(o, opt::STATUS_ALIAS.at(3), "ALPHA");
  set(o, opt::STATUS_ALIAS.at(5), "BRAVO");
  set(o, opt::MESSAGE_ID.at(0), uint8_t(200));
  set(o, opt::MESSAGE_ALIAS.at(0), "BRAVO");
  set(o, opt::MESSAGE_ALIAS.at(9), "ALPHA");
  bit_put(o, opt::STATUS_FLAGS, 0, true);
  set(o, opt::MODE_HANG_TIME, uint8_t(20));
  set(o, opt::STATUS_SELECT_TIME, uint8_t(3));
}

// One pass: the option tables of `p` built, and read back into a personality holding p's
// systems, sets and members.
struct Pass {
  // Copies cut to the image lengths, so they outlive the bench and unused store bytes take no part
  // in a comparison.
  Bytes eeprom, flash;
  std::unique_ptr<Personality> back;
};

// Works on a new bench and a copy of `p`, so passes share no state and the caller's personality is
// unchanged. The checks are EXPECT and not ASSERT, because a gtest ASSERT returns without a value
// and cannot stand in a function that returns a Pass.
Pass run_pass(const Personality& p, int radio_type, int flash_size_code) {
  TableBench b;
  b.ctx.radio_type = radio_type;
  b.ctx.flash_size_code = flash_size_code;
  *b.p = p;
  Pass out;
  EXPECT_TRUE(image_build(b.ctx, *b.image, *b.p)) << testing::PrintToString(codec_message_texts());
  // The bytes are taken before load(), which stores the CRC and the revision into the EEPROM
  // image; a comparison therefore sees what the build itself produced.
  out.eeprom.assign(b.image->eeprom.begin(), b.image->eeprom.begin() + b.image->eeprom_length);
  out.flash.assign(b.image->flash.begin(), b.image->flash.begin() + b.image->flash_length);
  b.load();
  EXPECT_TRUE(b.read_all()) << b.image->error << " table " << b.image->current_table;
  // The bench is destroyed on return, so the read-back personality is moved out of it first.
  out.back = std::move(b.back);
  return out;
}

// `name` labels failures, and `rich` chooses between the defaults and rich_options. The radio type
// is an int because it may be a letter or a number such as 0x60.
struct Fixture {
  const char* name;
  int radio_type, flash_size_code;
  bool rich;
};
const Fixture FIXTURES[] = {
    {"defaults", 'E', 4, false},  {"rich QVR-2", 'E', 4, true},  {"rich QVR-1", 'D', 2, true},
    {"rich Taven", 'P', 4, true}, {"rich Kolib", 0x60, 4, true},
};

TEST(OptionTablesRoundTrip, TheSecondBuildIsTheFirst) {
  for (const Fixture& f : FIXTURES) {
    auto p = codec_personality(20);
    add_three_systems(*p);
    if (f.rich) rich_options(*p);
    const Pass first = run_pass(*p, f.radio_type, f.flash_size_code);
    // Builds from what the first pass read back, so a field that a reader drops or alters shows up
    // as a difference in the bytes.
    const Pass second = run_pass(*first.back, f.radio_type, f.flash_size_code);
    EXPECT_EQ(first.eeprom, second.eeprom) << f.name;
    EXPECT_EQ(first.flash, second.flash) << f.name;
    // Two empty images would also compare equal; this makes sure the first build wrote a real
    // amount of flash.
    EXPECT_GT(first.flash.size(), 200u) << f.name;
  }
}

TEST(OptionTablesRoundTrip, ReadBackRestoresTheOptions) {
  auto p = codec_personality(20);
  add_three_systems(*p);
  rich_options(*p);
  const Pass pass = run_pass(*p, 'P', 4);
  const RadioOptionsBlock& o = pass.back->options;
  EXPECT_EQ(get(o, opt::QZSTAR_EMERGENCY_CHANNEL), "C01");
  EXPECT_EQ(get(o, opt::POWER_UP_GROUP), "G12");
  // load() hands over only 0x7F & 0xBB = 0x3B, so bits 2 and 6 (0x44) must come from the tables
  // for 0x7F to return.
  EXPECT_EQ(get(o, opt::POWER_UP_FLAGS), 0x7F);
  EXPECT_EQ(get(o, opt::macro_step(1, 0)), "EMER");
  EXPECT_EQ(get(o, opt::macro_step(4, 2)), "#");
  // This name is stored in the image as a position, so it returns only if the reader resolves it
  // through T2's call set.
  EXPECT_EQ(get(o, opt::KNOB_CALL.at(2)), "I01");
  EXPECT_EQ(get(o, opt::SG_KEY_GROUP.at(3)), "C00");
  EXPECT_EQ(get(o, opt::MESSAGE_ALIAS.at(9)), "ALPHA");
  EXPECT_EQ(pass.back->wide_scan.at(2, 0), 1);
  EXPECT_TRUE(std::equal(p->menu.b.begin(), p->menu.b.end(), pass.back->menu.b.begin()));
  // Slot 5 was given an alias but no ID, so this also checks that its ID stays 0 and that slot 3's
  // value does not move to a neighbour.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(get(o, opt::STATUS_ID.at(size_t(k))), k == 3 ? 12 : 0);
}

// What a first pass normalises, a second pass keeps.
TEST(OptionTablesRoundTrip, NormalisedOptionsStayPut) {
  auto p = codec_personality(20);
  add_three_systems(*p);
  rich_options(*p);
  RadioOptionsBlock& o = p->options;
  set(o, opt::macro_step(0, 1), "BOGUS");     // an unknown keyword ends its macro
  set(o, opt::macro_step(2, 0), "QZ*");       // reads back as EMER
  set(o, opt::MODE_HANG_TIME, uint8_t(200));  // held at 127 s
  set(o, opt::KNOB_CALL.at(3), "NOPE");       // a call the checks reject
  set(o, opt::KNOB_CALL_KIND.at(3), uint8_t(1));
  set(o, opt::KNOB_GROUP.at(1), "NOPE");           // a channel not in the system's set
  p->menu.b[2] = 60;                               // a code beyond menu 1's items
  set(o, opt::QZSTAR_START_DELAY, uint16_t(365));  // not a multiple of 10
  // The first build still starts from the odd values, so its bytes are not compared. Its read-back
  // holds the normalised ones; the second and third builds both start from such read-backs and
  // must agree.
  const Pass first = run_pass(*p, 'P', 4);
  const Pass second = run_pass(*first.back, 'P', 4);
  const Pass third = run_pass(*second.back, 'P', 4);
  EXPECT_EQ(second.flash, third.flash);
  EXPECT_EQ(second.eeprom, third.eeprom);
  // Macro 0 had four steps and the unknown keyword was the second, so step 1 comes back empty
  // although "MACDY" and "PTT" followed it.
  EXPECT_EQ(get(first.back->options, opt::macro_step(0, 1)), "");
  EXPECT_EQ(get(first.back->options, opt::macro_step(2, 0)), "EMER");
  EXPECT_EQ(get(first.back->options, opt::MODE_HANG_TIME), 127);
  // The delay comes back in whole tens, rounded down: 365 gives 360.
  EXPECT_EQ(get(first.back->options, opt::QZSTAR_START_DELAY), 360);
  EXPECT_EQ(first.back->menu.b[2], 0);
}

// ---- through the whole read-back ----

// The images of a build with every table, made to look loaded from their files.
void build_loaded(CodecContext& ctx, ImageState& image, const Personality& p) {
  // The ASSERT below returns from this helper alone, so a caller goes on after a failed build,
  // with the failure recorded.
  image_init(image);
  ASSERT_TRUE(image_build(ctx, image, p)) << testing::PrintToString(codec_message_texts());
  // The trailer is appended before the lengths are copied, so the loaded sizes include it.
  image_trailer_append(image);
  image.eeprom_loaded = image.eeprom_length;
  image.flash_loaded = image.flash_length;
}

TEST(OptionTablesReadBack, EveryTableRoundTripsThroughTheWholeReadBack) {
  for (const Fixture& f : FIXTURES) {
    CodecTempDrive drive;
    CodecContext ctx = codec_test_context();
    // Unlike the bench, this context keeps the codecs that codec_test_context gives it, so the
    // option tables are read together with the tables they depend on.
    ctx.radio_type = f.radio_type;
    ctx.flash_size_code = f.flash_size_code;
    auto p = codec_personality(20);
    set(p->header, hdr::NAME, "ROUND");
    // This adds channels C00 and C01 with frequencies of 0.0, so the real frequencies have to be
    // set after it.
    add_three_systems(*p);
    set(p->conv_channels[0], vch::TX_FREQ, 806.0125);
    set(p->conv_channels[0], vch::RX_FREQ, 851.0125);
    set(p->conv_channels[1], vch::TX_FREQ, 806.5000);
    set(p->conv_channels[1], vch::RX_FREQ, 851.5000);
    if (f.rich) rich_options(*p);

    auto first = codec_image();
    build_loaded(ctx, *first, *p);
    auto back = codec_personality(20);
    // `back` starts without the systems and sets of `p`, so the names checked below can only come
    // from the image.
    ASSERT_TRUE(image_to_personality(ctx, *first, *back, drive.settings()))
        << f.name << ": error " << first->error << " table " << first->current_table;
    if (f.rich) {  // names by position need the systems, sets and members read back first
      EXPECT_EQ(get(back->options, opt::POWER_UP_GROUP), "G12") << f.name;
      EXPECT_EQ(get(back->options, opt::QZSTAR_EMERGENCY_CHANNEL), "C01") << f.name;
      EXPECT_EQ(get(back->options, opt::KNOB_CALL.at(0)), "P01") << f.name;
      EXPECT_EQ(get(back->options, opt::KNOB_CALL.at(2)), "I01") << f.name;
    }
    auto second = codec_image();
    build_loaded(ctx, *second, *back);
    // Only the option tables are compared; a difference in another table would not fail this test.
    for (int t : OPTION_TABLES)
      EXPECT_EQ(table_image_bytes(*first, t), table_image_bytes(*second, t))
          << f.name << " table " << t;
  }
}

// A registry of the option tables in which one table has a reader but no writer.
TableCodecs without_writer(int table) {
  // Tables are numbered from 1 and the registry is indexed from 0. The reader stays in place, so
  // the build leaves the table out while the read-back still looks for it.
  TableCodecs codecs = option_table_codecs();
  codecs[size_t(table - 1)].writer = nullptr;
  return codecs;
}

// Runs once for each of four tables. The build succeeds without the table, and the failure has to
// come from the read-back.
TEST(OptionTablesReadBack, AnAbsentSignallingTableStopsTheReadWithError36) {
  for (int table : {29, 30, 31, 37}) {
    CodecTempDrive drive;
    CodecContext ctx = codec_test_context();
    const TableCodecs codecs = without_writer(table);
    ctx.codecs = &codecs;
    auto image = codec_image();
    auto p = codec_personality(20);
    ASSERT_TRUE(image_build(ctx, *image, *p));
    image_trailer_append(*image);
    image->eeprom_loaded = image->eeprom_length;
    image->flash_loaded = image->flash_length;
    // Drops messages left by the build, so the last text checked below was reported by the
    // read-back.
    codec_messages().clear();
    EXPECT_FALSE(image_to_personality(ctx, *image, *p, drive.settings())) << table;
    EXPECT_EQ(image->error, IMAGE_ERROR_TABLE_READ) << table;
    // The expected text is made from the same error lines the program shows: the two lines are
    // joined by "|", or the first stands alone when the second is empty.
    std::string line1, line2;
    image_error_lines(IMAGE_ERROR_TABLE_READ, table, line1, line2);
    const std::vector<std::string> texts = codec_message_texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), line2.empty() ? line1 : line1 + "|" + line2) << table;
  }
}

TEST(OptionTablesReadBack, RevisionThreeSkipsTheMissingVorn83Table) {
  CodecTempDrive drive;
  CodecContext ctx = codec_test_context();
  const TableCodecs codecs = without_writer(29);
  ctx.codecs = &codecs;
  auto image = codec_image();
  auto p = codec_personality(20);
  ASSERT_TRUE(image_build(ctx, *image, *p));
  // Table 29 is missing here just as in the test above, where the read stops; the changed revision
  // byte is what lets this read succeed. It is patched after the build and before the image is
  // marked as loaded.
  image->eeprom[7] = 3;  // the revision lies outside the descriptor CRC
  image_trailer_append(*image);
  image->eeprom_loaded = image->eeprom_length;
  image->flash_loaded = image->flash_length;
  EXPECT_TRUE(image_to_personality(ctx, *image, *p, drive.settings())) << image->error;
}

}  // namespace
