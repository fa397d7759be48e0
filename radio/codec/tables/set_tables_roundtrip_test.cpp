// Whole builds read back through the group, scan-list, conventional, call, option-key,
// Tonelock and dial-string tables (with the system, name and pool tables they lean on):
// what comes back for each radio model, that building it again gives the same bytes, and
// the builds these tables stop.
#include <gtest/gtest.h>

#include <algorithm>

#include "radio/codec/image/image_build.h"
#include "radio/codec/image/image_errors.h"
#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/system_tables_testutil.h"

namespace {

// The system, name and pool tables with the tables of this family.
TableCodecs tables_b_codecs() {
  // Starts from the registry of the system, name and pool tables and adds the built-in codecs of
  // the listed tables, whose numbers count from 1.
  TableCodecs c = tables_a_codecs();
  for (int t : {6, 7, 8, 18, 19, 20, 21, 22, 23, 24, 27, 35, 36, 39, 43, 44})
    c[size_t(t - 1)] = TABLE_CODECS[size_t(t - 1)];
  return c;
}

ConventionalChannelRecord& ch(Personality& p, int i) {
  return p.conv_channels[size_t(i)];
}
// The span refers to the option bytes inside `p`, so setting a field through it changes the
// personality.
std::span<uint8_t> preset_call(Personality& p, int k) {
  return bytes(p.options, opt::PROGRAMMABLE_CALLS.at(size_t(k)));
}
std::span<uint8_t> preset_phone(Personality& p, int k) {
  return bytes(p.options, opt::PROGRAMMABLE_PHONE_CALLS.at(size_t(k)));
}

// Appends a group that belongs to no set yet; the add_set call that follows claims it by its
// member count.
void add_group(Personality& p, const std::string& name, const std::string& id, uint8_t flags,
               uint8_t scan, uint8_t key) {
  const int g = section_count(p, Section::groups);
  GroupRecord& r = p.groups[size_t(g)];
  set(r, grp::NAME, name);
  set(r, grp::GROUP_ID, id);
  set(r, grp::GROUP_FLAGS, flags);
  set(r, grp::GROUP_SCAN_FLAGS, scan);
  set(r, grp::KEY_SELECT, key);
  section_count_set(p, Section::groups, g + 1);
}

// The record holds a name and a count but no link to its members. A set owns the records that
// follow those of the sets before it, so the counts have to match the members added, in the same
// order.
void add_set(Personality& p, Section s, const std::string& name, int members) {
  const int n = section_count(p, s);
  const std::span<uint8_t> rec = section_record(p, s, n);
  set(rec, setrec::NAME, name);
  set(rec, setrec::MEMBER_COUNT, int16_t(members));
  section_count_set(p, s, n + 1);
}

// "" when the two images are the same, else where they first differ.
std::string difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // When one image is just the start of the other, the position reported is the length of the
  // shorter one, and the two sizes in the text show why they differ.
  if (a == b) return "";
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "first difference at " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" +
         std::to_string(b.size());
}

// A trunked system and two conventional ones, with groups, channels (one set empty),
// Tonelock codes, alternate channels, individual and phone calls and their presets.
std::unique_ptr<Personality> fixture() {
  // Sets are given names, counts and order that differ from one another, so a reader that takes
  // the wrong set or member changes a checked value.
  auto p = codec_personality(20);
  Personality& q = *p;
  set(q.header, hdr::NAME, "RTB");
  add_trunked_set(q, "TRK1", {806.0125, 806.0375});
  add_system(q, "TRUNK", 'T');
  // CONV uses VS2 and CONV2 uses VS1, the reverse of the order of the sets; a reader that matched
  // systems and sets by order would swap them.
  add_system(q, "CONV", 'C');
  add_system(q, "CONV2", 'C');
  SystemRecord& t = q.systems[0];
  set(t, sys::FREQ_SET_NAME, "TRK1");
  set(t, sys::GROUP_SET_NAME, "GS1");
  set(t, sys::CALL_SET_NAME, "CS1");
  set(t, sys::PHONE_SET_NAME, "PS1");
  // The option fields of several models are filled alike, so one fixture serves each model and the
  // test picks the fields that its model carries.
  for (U8Field f : {sys::OPT1_QVR1, sys::OPT1_QVR2, sys::OPT1_TAVEN}) set(t, f, uint8_t(3));
  for (U8Field f : {sys::OPT2_QVR2, sys::OPT2_TAVEN}) set(t, f, uint8_t(10));
  set(q.systems[1], sys::FREQ_SET_NAME, "VS2");
  set(q.systems[1], sys::TONE_SEQ_FLAGS, uint8_t(1));
  set(q.systems[1], sys::VORN83_FLAGS, uint8_t(0x34));
  set(q.systems[2], sys::FREQ_SET_NAME, "VS1");

  add_group(q, "G1", "100", 0x41, 0x04, 1);
  add_group(q, "G2", "2047", 0x40, 0x00, 4);
  add_group(q, "G3", "7", 0x05, 0x04, 0);
  add_set(q, Section::group_sets, "GS1", 3);
  set(q.group_sets[0], gset::EMERGENCY_GROUP, "G3");
  set(q.group_sets[0], gset::PRIORITY1_GROUP, "G2");
  // H0 to H8 get the IDs 1 to 9, with scan flag 4 on the odd ones. With the three groups of GS1
  // this makes 12, and no system uses GS2, so its return shows that unused sets are kept too.
  for (int k = 0; k < 9; ++k)
    add_group(q, "H" + std::to_string(k), std::to_string(k + 1), 0, k % 2 ? 4 : 0, 0);
  add_set(q, Section::group_sets, "GS2", 9);

  add_conv_set(q, "VS1", 0);  // an empty set before the next one
  add_conv_channel(q, "CH1", 866.0125, 866.0125);
  add_conv_channel(q, "CH2", 821.0125, 866.0125);
  // The transmit frequency of 0.0 has to survive the trip next to a real receive frequency.
  add_conv_channel(q, "CH3", 0.0, 851.025);
  // VS1 claimed no channels, so these three all belong to VS2, which conventional system CONV
  // uses.
  add_conv_set(q, "VS2", 3);
  set(ch(q, 0), vch::TX_TONELOCK, "67.0");
  set(ch(q, 0), vch::RX_TONELOCK, "023");
  set(ch(q, 0), vch::CHANNEL_FLAGS_A, uint8_t(0xC6));
  set(ch(q, 0), vch::CHANNEL_FLAGS_B, uint8_t(0x1B));
  set(ch(q, 0), vch::KEY_SELECT, uint8_t(2));
  set(ch(q, 0), vch::TX_OUTSIDE_ADDRESS, "55");
  set(ch(q, 0), vch::RX_OUTSIDE_ADDRESS, "A0");
  set(ch(q, 1), vch::RX_TONELOCK, "754");
  set(ch(q, 1), vch::CHANNEL_FLAGS_A, uint8_t(0x08));
  set(ch(q, 1), vch::CHANNEL_FLAGS_B, uint8_t(0x20));
  set(ch(q, 2), vch::RX_TONELOCK, "100.0");
  set(ch(q, 2), vch::CHANNEL_BANDWIDTH, uint8_t(1));
  set(q.conv_sets[1], vset::PRIORITY2_CHANNEL, "CH3");

  // Alternate channels are filled by index and have no count to raise, unlike the calls below.
  auto alt = [&](int i, const char* name, const char* tx, const char* rx, uint8_t flags) {
    set(q.alt_tonelocks[size_t(i)], atl::NAME, name);
    set(q.alt_tonelocks[size_t(i)], atl::TX_CODE, tx);
    set(q.alt_tonelocks[size_t(i)], atl::RX_CODE, rx);
    set(q.alt_tonelocks[size_t(i)], atl::ALT_TONELOCK_FLAGS, flags);
  };
  alt(0, "ALT1", "151.4", "754", 1);  // codes of its own and a shared one
  alt(1, "ALT2", "", "025", 1);

  auto icall = [&](const char* name, int16_t lid, uint8_t kind, uint8_t flags) {
    const int n = section_count(q, Section::calls);
    set(q.calls[size_t(n)], call::NAME, name);
    set(q.calls[size_t(n)], call::LID, lid);
    // The kind is written straight into byte 10 of the record; 1 there is what reads back as the
    // call type "All Call".
    q.calls[size_t(n)].b[10] = kind;
    set(q.calls[size_t(n)], call::CALL_FLAGS, flags);
    section_count_set(q, Section::calls, n + 1);
  };
  icall("ALLC", 0, 1, 0x02);
  icall("BOB", 1234, 0, 0x05);
  add_set(q, Section::call_sets, "CS1", 2);
  set(preset_call(q, 0), call::NAME, "PRE1");
  set(preset_call(q, 0), call::LID, int16_t(77));
  set(preset_call(q, 1), call::NAME, "PRE2");
  // A preset has the layout of a call record, so its kind lies in byte 10 too.
  preset_call(q, 1)[10] = 1;
  set(preset_call(q, 1), call::CALL_FLAGS, uint8_t(0x04));

  add_phone_call(q, "HOME", "5551234");
  // The lower-case p is deliberate input for the reader's side of the test: it comes back as a
  // capital P.
  add_phone_call(q, "WORK", "9995551234p");
  add_phone_call(q, "OFF", "911");
  add_set(q, Section::phone_sets, "PS1", 3);
  set(q.phone_calls[1], pcall::CALL_FLAGS, uint8_t(0x03));
  set(preset_phone(q, 0), pcall::NAME, "PH1");
  set(preset_phone(q, 0), pcall::PHONE_NUMBER, "411");
  set(preset_phone(q, 3), pcall::PHONE_NUMBER, "12#*");

  set(q.options, opt::ICALL_TIMEOUT, uint8_t(30));
  set(q.options, opt::SCAN_HANG_TIME, 3.5);
  set(q.options, opt::CCT_TIMEOUT, 10.5);
  set(q.options, opt::SCAN_FLAGS, uint8_t(0x03));
  return p;
}

// The code a digital Tonelock code reads back as: the partner's partner when both the
// writer and the reader substitute it.
std::string digital_back(unsigned code, bool partnered) {
  // The code is handled as the number its digits spell, so "023" is passed as 23. Where partners
  // are used the step is taken twice, once for the writer and once for the reader, and the result
  // need not be the code that went in.
  unsigned c = code;
  if (partnered) c = digital_code_partner(digital_code_partner(c, 1), 1);
  std::string s = std::to_string(c);
  // Pads with zeros to three digits, so 25 becomes "025". The min keeps the subtraction from going
  // below zero for a longer number.
  return std::string(3 - std::min<size_t>(3, s.size()), '0') + s;
}

// What changes from one radio type to the next, so that the test body can derive its expected
// values from the parameter.
struct Model {
  int radio_type;
  bool tx_partnered, rx_partnered;
  U8Field opt1, opt2;   // the option buttons' fields (the Kolib models have none)
  bool narrow_carried;  // the frequency pool's table carries the 12.5 kHz flag
};

class TablesBRoundTrip : public testing::TestWithParam<Model> {};

// Checks the read-back field by field first, because a loss on reading could still give equal
// bytes on a rebuild; the rebuild at the end then covers fields that are not checked by name.
TEST_P(TablesBRoundTrip, ReadsBackAndRebuildsTheSameBytes) {
  const Model m = GetParam();
  auto p = fixture();
  CodecContext ctx = codec_test_context();
  ctx.radio_type = m.radio_type;
  // The context keeps a pointer to this local registry, which is used again for the second build.
  TableCodecs codecs = tables_b_codecs();
  ctx.codecs = &codecs;
  auto image = codec_image();
  ImageBytes first, second;
  ASSERT_TRUE(build_image(ctx, *p, *image, first)) << testing::PrintToString(codec_message_texts());
  // A new personality, not a copy of the fixture, so the values checked below cannot be left over
  // from the input.
  auto q = std::make_unique<Personality>();
  ASSERT_TRUE(read_image(ctx, *image, *q)) << testing::PrintToString(codec_message_texts());

  // Groups and scan lists.
  ASSERT_EQ(section_count(*q, Section::group_sets), 2);
  EXPECT_EQ(get(q->group_sets[0], gset::NAME), "GS1");
  EXPECT_EQ(get(q->group_sets[0], gset::EMERGENCY_GROUP), "G3");
  EXPECT_EQ(get(q->group_sets[0], gset::PRIORITY1_GROUP), "G2");
  EXPECT_EQ(get(q->group_sets[1], gset::MEMBER_COUNT), 9);
  // 3 groups of GS1 and 9 of GS2; the loop runs across the boundary, so a member assigned to the
  // wrong place is noticed.
  for (int g = 0; g < 12; ++g) {
    for (TextField f : {grp::NAME, grp::GROUP_ID})
      EXPECT_EQ(get(q->groups[size_t(g)], f), get(p->groups[size_t(g)], f)) << g;
    for (U8Field f : {grp::GROUP_FLAGS, grp::GROUP_SCAN_FLAGS, grp::KEY_SELECT})
      EXPECT_EQ(get(q->groups[size_t(g)], f), get(p->groups[size_t(g)], f)) << g;
  }

  // Conventional systems, sets and channels.
  EXPECT_EQ(get(q->systems[1], sys::FREQ_SET_NAME), "VS2");
  EXPECT_EQ(get(q->systems[2], sys::FREQ_SET_NAME), "VS1");
  EXPECT_EQ(get(q->systems[1], sys::TONE_SEQ_FLAGS), 1);
  EXPECT_EQ(get(q->systems[1], sys::VORN83_FLAGS), 0x34);
  ASSERT_EQ(section_count(*q, Section::conv_sets), 2);
  EXPECT_EQ(get(q->conv_sets[0], vset::MEMBER_COUNT), 0);
  EXPECT_EQ(get(q->conv_sets[1], vset::MEMBER_COUNT), 3);
  EXPECT_EQ(get(q->conv_sets[1], vset::PRIORITY2_CHANNEL), "CH3");
  for (int i = 0; i < 3; ++i) {
    // Frequencies are compared through freq_hz rather than as doubles, since the value read back
    // is computed again from the stored form.
    for (F64Field f : {vch::TX_FREQ, vch::RX_FREQ})
      EXPECT_EQ(freq_hz(get(ch(*q, i), f)), freq_hz(get(ch(*p, i), f))) << i;
    for (U8Field f : {vch::CHANNEL_FLAGS_A, vch::CHANNEL_FLAGS_B, vch::KEY_SELECT, vch::OSC_SHIFT})
      EXPECT_EQ(get(ch(*q, i), f), get(ch(*p, i), f)) << i;
    // CH3 alone has the flag set to 1. It returns as 1 on the model whose pool table carries it
    // and as 0 on the others.
    EXPECT_EQ(get(ch(*q, i), vch::CHANNEL_BANDWIDTH),
              m.narrow_carried ? get(ch(*p, i), vch::CHANNEL_BANDWIDTH) : 0)
        << i;
    EXPECT_EQ(get(ch(*q, i), vch::NAME), get(ch(*p, i), vch::NAME));
  }
  // The tone returns with a leading blank, five characters wide like "100.0", so it is compared
  // with the padded form and not with the "67.0" that was set.
  EXPECT_EQ(get(ch(*q, 0), vch::TX_TONELOCK), " 67.0");
  // Only the receive side is digital in this fixture, so the expected code depends on
  // rx_partnered: 23 returns as "023" when no partner is used.
  EXPECT_EQ(get(ch(*q, 0), vch::RX_TONELOCK), digital_back(23, m.rx_partnered));
  EXPECT_EQ(get(ch(*q, 1), vch::RX_TONELOCK), digital_back(754, m.rx_partnered));
  EXPECT_EQ(get(ch(*q, 2), vch::RX_TONELOCK), "100.0");
  EXPECT_EQ(get(ch(*q, 0), vch::TX_OUTSIDE_ADDRESS), "55");
  EXPECT_EQ(get(ch(*q, 0), vch::RX_OUTSIDE_ADDRESS), "A0");
  // CH2 was given no outside address; an unset one reads back as "00", not as an empty text.
  EXPECT_EQ(get(ch(*q, 1), vch::TX_OUTSIDE_ADDRESS), "00");
  EXPECT_EQ(get(q->options, opt::CCT_TIMEOUT), 10.5);
  EXPECT_EQ(get(q->options, opt::SCAN_HANG_TIME), 3.5);

  // Alternate channels.
  EXPECT_EQ(get(q->alt_tonelocks[0], atl::NAME), "ALT1");
  EXPECT_EQ(get(q->alt_tonelocks[0], atl::TX_CODE), "151.4");
  // This code is also CH2's receive code, so both references must lead back to the same value.
  EXPECT_EQ(get(q->alt_tonelocks[0], atl::RX_CODE), digital_back(754, m.rx_partnered));
  EXPECT_EQ(get(q->alt_tonelocks[0], atl::ALT_TONELOCK_FLAGS), 1);
  // An empty transmit code has to stay empty beside a receive code that is set.
  EXPECT_EQ(get(q->alt_tonelocks[1], atl::TX_CODE), "");
  EXPECT_EQ(get(q->alt_tonelocks[1], atl::RX_CODE), digital_back(25, m.rx_partnered));
  EXPECT_EQ(get(q->alt_tonelocks[1], atl::ALT_TONELOCK_FLAGS), 1);
  // The third alternate channel was never filled; reading must not add an entry after the two real
  // ones.
  EXPECT_EQ(get(q->alt_tonelocks[2], atl::NAME), "");

  // Individual calls and their presets.
  EXPECT_EQ(get(q->options, opt::ICALL_TIMEOUT), 30);
  EXPECT_EQ(get(q->call_sets[0], cset::NAME), "CS1");
  ASSERT_EQ(section_count(*q, Section::calls), 2);
  // The kind was written as a raw byte and is checked here through the text field that the reader
  // fills.
  EXPECT_EQ(get(q->calls[0], call::CALL_TYPE), "All Call");
  EXPECT_EQ(get(q->calls[0], call::LID), 0);
  EXPECT_EQ(get(q->calls[1], call::NAME), "BOB");
  EXPECT_EQ(get(q->calls[1], call::LID), 1234);
  EXPECT_EQ(get(q->calls[1], call::CALL_FLAGS), 0x05);
  EXPECT_EQ(get(preset_call(*q, 0), call::NAME), "PRE1");
  EXPECT_EQ(get(preset_call(*q, 0), call::LID), 77);
  EXPECT_EQ(get(preset_call(*q, 1), call::CALL_TYPE), "All Call");
  EXPECT_EQ(get(preset_call(*q, 1), call::CALL_FLAGS), 0x04);

  // Phone calls, their numbers and the presets' numbers.
  EXPECT_EQ(get(q->phone_sets[0], pset::NAME), "PS1");
  ASSERT_EQ(section_count(*q, Section::phone_calls), 3);
  // Differs from the fixture in the second number, where the p has become a capital.
  const char* numbers[] = {"5551234", "9995551234P", "911"};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(get(q->phone_calls[size_t(k)], pcall::NAME),
              get(p->phone_calls[size_t(k)], pcall::NAME));
    EXPECT_EQ(get(q->phone_calls[size_t(k)], pcall::PHONE_NUMBER), numbers[k]) << k;
  }
  EXPECT_EQ(get(q->phone_calls[1], pcall::CALL_FLAGS), 0x03);
  EXPECT_EQ(get(preset_phone(*q, 0), pcall::NAME), "PH1");
  EXPECT_EQ(get(preset_phone(*q, 0), pcall::PHONE_NUMBER), "411");
  // Presets 1 and 2 have no number, so this shows that preset 3 keeps its place after the gap.
  EXPECT_EQ(get(preset_phone(*q, 3), pcall::PHONE_NUMBER), "12#*");

  // Option keys of the model (none for the Kolib models: their fields stay 0).
  const bool keys = m.radio_type != 0x60;
  EXPECT_EQ(get(q->systems[0], m.opt1), keys ? 3 : 0);
  // For 'D' the second option field is left unchecked; the other types expect 10, or 0 for 0x60.
  if (m.radio_type != 'D') {
    EXPECT_EQ(get(q->systems[0], m.opt2), keys ? 10 : 0);
  }

  // Reuses the image object, which is possible because the first build's bytes were copied into
  // `first`.
  ASSERT_TRUE(build_image(ctx, *q, *image, second))
      << testing::PrintToString(codec_message_texts());
  EXPECT_EQ(difference(first.eeprom, second.eeprom), "");
  EXPECT_EQ(difference(first.flash, second.flash), "");
}

// The four radio types: receive codes use partners on the first three, while 0x60 uses none and is
// the one whose pool table carries the narrow flag.
INSTANTIATE_TEST_SUITE_P(
    Models, TablesBRoundTrip,
    testing::Values(Model{'D', true, true, sys::OPT1_QVR1, sys::OPT2_QVR2, false},
                    Model{'E', true, true, sys::OPT1_QVR2, sys::OPT2_QVR2, false},
                    Model{'P', false, true, sys::OPT1_TAVEN, sys::OPT2_TAVEN, false},
                    Model{0x60, false, false, sys::OPT1_QVR2, sys::OPT2_QVR2, true}));

// A group set exists but no trunked system does. The build must still succeed and leave the first
// two flash bytes at 0.
TEST(TablesBBuild, ConventionalOnlyWithAGroupSetLeavesTheFlashStart) {
  auto p = codec_personality(20);
  add_system_on_sets(*p, "CONV", 'C');
  add_group(*p, "G1", "1", 0, 0, 0);
  add_set(*p, Section::group_sets, "GS1", 1);
  CodecContext ctx = codec_test_context();
  TableCodecs codecs = tables_b_codecs();
  ctx.codecs = &codecs;
  auto image = codec_image();
  ImageBytes built;
  ASSERT_TRUE(build_image(ctx, *p, *image, built));
  EXPECT_EQ(built.flash[0], 0);
  EXPECT_EQ(built.flash[1], 0);
  EXPECT_EQ(built.flash[5], 10);  // the first flash table's object header (system names)
}

TEST(TablesBBuild, FullTonelockPoolWritesNoImageFiles) {
  CodecTempDrive drive;
  auto p = codec_personality(20);
  add_system(*p, "CONV", 'C');
  set(p->systems[0], sys::FREQ_SET_NAME, "SET");
  // Transmit tones run 67.0, 67.2 up to 92.4 and receive tones 67.1, 67.3 up to 92.5. The two
  // series never meet, so 128 channels give 256 different tones, two more than the 254 the message
  // allows.
  for (int i = 0; i < 128; ++i) {
    add_conv_channel(*p, "C" + std::to_string(i), 851.0125, 851.0125);
    set(ch(*p, i), vch::TX_TONELOCK, format_fixed(67.0 + 0.2 * i, 1));
    set(ch(*p, i), vch::RX_TONELOCK, format_fixed(67.1 + 0.2 * i, 1));
  }
  // Added after the channels and counting each of them, so the set owns the full 128.
  add_conv_set(*p, "SET", 128);
  // The conversion below takes a file name, so the personality must first be saved on the
  // temporary drive, which is set up before anything else.
  ASSERT_TRUE(personality_write(*p, "C:\\TONES.QVR", "TONES", codec_recording_sink));
  CodecContext ctx = codec_test_context();
  TableCodecs codecs = tables_b_codecs();
  ctx.codecs = &codecs;
  EXPECT_FALSE(personality_to_image_files(ctx, drive.settings(), "C:\\TONES.QVR", "TONES"));
  // The return value alone would not show a partly written result, so the absence of each image
  // file is checked as well.
  EXPECT_FALSE(drive.exists("TONES.EE"));
  EXPECT_FALSE(drive.exists("TONES.FL"));
  const auto texts = codec_message_texts();
  // Searches the recorded messages instead of comparing the last one, so other messages before or
  // after it do not matter. The "|" stands between the two lines of the message.
  EXPECT_NE(
      std::find(
          texts.begin(), texts.end(),
          "Error: Building Tonelock table. Number of|       different tonelocks exceeds 254.  "),
      texts.end());
}

}  // namespace
