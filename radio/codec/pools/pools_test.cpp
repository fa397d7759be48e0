// Name lists, the frequency, text and Tonelock pools, and the name-list pre-passes.
#include <gtest/gtest.h>

#include "radio/codec/image/codec_testutil.h"
#include "radio/codec/image/image_errors.h"
#include "radio/codec/pools/band_plan.h"
#include "radio/codec/pools/pool_ops.h"
#include "shared/personality/menus.h"

namespace {

std::string numbered(const char* prefix, int i) {
  return prefix + std::to_string(i);
}

// ---- name lists --------------------------------------------------------------------------------

TEST(NameList, PaddedNamesShareAnIndexAndEmptyNamesAddNothing) {
  NameList list;
  EXPECT_EQ(name_list_find_or_add(list, "CH1"), 0);
  EXPECT_EQ(name_list_find_or_add(list, "CH1     "), 0);
  // The explicit length carries the view past the NUL, so this checks that XY is dropped and the
  // name still matches index 0.
  EXPECT_EQ(name_list_find_or_add(list, std::string_view("CH1\0XY", 6)), 0);
  EXPECT_EQ(name_list_find_or_add(list, "CH2"), 1);
  EXPECT_EQ(name_list_find_or_add(list, ""), INDEX_NONE);
  EXPECT_EQ(name_list_count(list), 2);
  EXPECT_EQ(name_list_nth(list, 0), "CH1     ");
  EXPECT_EQ(name_list_nth(list, 2), "");  // at the end of the list
  EXPECT_EQ(name_list_find(list, "CH2"), 1);
  EXPECT_EQ(name_list_find(list, "CH3"), INDEX_NONE);
  EXPECT_EQ(name_list_find(list, ""), INDEX_NONE);
  name_list_free(list);
  EXPECT_EQ(name_list_count(list), 0);
  // CH2 had index 1 before the release; numbering starts again at 0, so indexes taken earlier no
  // longer hold.
  EXPECT_EQ(name_list_find_or_add(list, "CH2"), 0);

  list.node_budget = 0;                              // the heap is exhausted
  EXPECT_EQ(name_list_find_or_add(list, "CH2"), 0);  // present: no node needed
  EXPECT_EQ(name_list_find_or_add(list, "CH9"), -1);
}

TEST(NameList, LimitsOfTheTablesThatCarryTheLists) {
  struct Case {
    NameListId list;
    int names;
    int error;  // 0: fits
  };
  // Cases sit on the edges of the limits: systems fit at 254 and fail at 255, channels fit at 255
  // and fail at 256, individual call sets fit at 15 and fail at 16.
  const Case cases[] = {
      {NameListId::systems, 254, 0},
      {NameListId::systems, 255, IMAGE_ERROR_SYSTEM_NAMES},
      {NameListId::groups, 255, IMAGE_ERROR_GROUP_NAMES},
      {NameListId::channels, 255, 0},
      {NameListId::channels, 256, IMAGE_ERROR_CHANNEL_NAMES},
      {NameListId::group_sets, 256, IMAGE_ERROR_GROUP_SET_NAMES},
      {NameListId::menus, 255, IMAGE_ERROR_MENU_NAMES},
      {NameListId::icall_sets, 15, 0},
      {NameListId::icall_sets, 16, IMAGE_ERROR_ICALL_SET_NAMES},
      {NameListId::phone_sets, 16, IMAGE_ERROR_PHONE_SET_NAMES},
      {NameListId::status, 11, IMAGE_ERROR_STATUS_NAMES},
      {NameListId::messages, 10, 0},
  };
  for (const Case& c : cases) {
    // A new image for each case, because both the recorded error and the names would carry over
    // into the next one.
    auto image = codec_image();
    NameList& list = image->lists[c.list];
    // The names differ within their first 8 characters, so none is cut into a duplicate and each
    // index equals i. The list itself accepts more names than its table carries; the limit shows
    // only in the check below.
    for (int i = 0; i < c.names; ++i) ASSERT_EQ(name_list_find_or_add(list, numbered("N", i)), i);
    EXPECT_EQ(name_list_limit_check(*image, c.list), c.error == 0 ? 1 : 0) << c.names;
    EXPECT_EQ(image->error, c.error) << c.names;
  }
}

// ---- frequency pool
// ------------------------------------------------------------------------------

// An image with the band plan of a VHF personality (band code 7: base 150 MHz, step per
// frequency, table 9 in the 4-byte form).
std::unique_ptr<ImageState> vhf_image() {
  auto image = codec_image();
  auto p = codec_personality(7);
  band_plan_setup(*image, p->header, 'E');
  return image;
}

TEST(FreqPool, ChannelNumbersOfTheWorkedExamples) {
  auto image = vhf_image();
  EXPECT_EQ(freq_hz(155.3400), 155340000u);
  EXPECT_EQ(freq_hz(155.3375), 155337500u);
  EXPECT_EQ(freq_hz(152.00625), 152006250u);  // the half 100 Hz unit is kept
  EXPECT_EQ(freq_hz(173.99375), 173993750u);
  EXPECT_EQ(freq_hz(0.0), 0u);
  EXPECT_EQ(freq_hz(-5.0), 0u);
  // 1e9 MHz is 1e15 Hz, far past 32 bits, so the result is the clamp value and not a wrapped
  // number.
  EXPECT_EQ(freq_hz(1e9), FREQ_HZ_BEYOND);

  struct Case {
    uint32_t hz;
    uint16_t step, channel;
  };
  const Case cases[] = {
      {155340000, 5000, 1068},  // a multiple of 5 kHz
      {155337500, 6250, 854},
      {152006250, 6250, 321},   // on the 6.25 kHz grid: its own channel, not 152.0000
      {173993750, 6250, 3839},  // not 173.9875
      {152025000, 5000, 405},   // on both grids: the 5 kHz step
      {152006260, 6250, 321},   // off the grid: the channel below
      {152009999, 6250, 321},
      {150000000, 5000, 0},
  };
  for (const Case& c : cases) {
    uint16_t step = 0, channel = 0;
    // An assertion, not an expectation, because a refused frequency leaves step and channel
    // untouched and the comparisons below would only test the zeros.
    ASSERT_TRUE(freq_channel(*image, c.hz, 150000000, step, channel)) << c.hz;
    EXPECT_EQ(step, c.step) << c.hz;
    EXPECT_EQ(channel, c.channel) << c.hz;
  }

  EXPECT_EQ(freq_pool_add(*image, 155340000, 150000000, 2, 1, 0), FREQ_POOL_ADDED);
  // The repeat reports success without adding an entry. The next call differs only in the preamp
  // flag and gets its own entry, which is why the count below is 2 and the entry without preamp
  // has index 1.
  EXPECT_EQ(freq_pool_add(*image, 155340000, 150000000, 2, 1, 0), FREQ_POOL_ADDED);
  EXPECT_EQ(freq_pool_add(*image, 155340000, 150000000, 2, 0, 0), FREQ_POOL_ADDED);  // no preamp
  EXPECT_EQ(freq_pool_add(*image, 0, 150000000, 2, 0, 0), FREQ_POOL_NONE);
  EXPECT_EQ(image->freq_pool.count, 2);
  EXPECT_EQ(image->freq_pool.entries[0].flags, FREQ_FLAG_PREAMP);
  EXPECT_EQ(freq_pool_find(*image, 155340000, 150000000, 2, 0, 0), 1);
  // Only the oscillator shift differs from the pooled entries, which is enough for no match.
  EXPECT_EQ(freq_pool_find(*image, 155340000, 150000000, 3, 0, 0), INDEX_NONE);
  // Compared without a tolerance: the sum 1068 x 5000 + 150000000 is a whole number of hertz, and
  // the single division by a million gives the same double as the literal.
  EXPECT_EQ(freq_pool_entry_to_frequency(*image, 0, 150000000), 155.34);  // exactly
  EXPECT_EQ(freq_pool_entry_to_frequency(*image, INDEX_NONE, 150000000), 0.0);
}

TEST(FreqPool, TheTwoHundredFiftyFifthDifferentFrequencyOverflows) {
  auto image = vhf_image();
  // Multiples of 5 kHz keep the step at 5000 throughout, so these are channels 0 to 253, one entry
  // each.
  for (uint32_t i = 0; i < 254; ++i)
    ASSERT_EQ(freq_pool_add(*image, 150000000 + 5000 * i, 150000000, 1, 0, 0), FREQ_POOL_ADDED);
  // The pool is full now, but channel 0 is present and the search runs before the capacity test,
  // so no error is recorded.
  EXPECT_EQ(freq_pool_add(*image, 150000000, 150000000, 1, 0, 0), FREQ_POOL_ADDED);
  EXPECT_EQ(image->error, 0);
  // Channel 254 is new and finds no room; the count must stay at 254.
  EXPECT_EQ(freq_pool_add(*image, 150000000 + 5000 * 254, 150000000, 1, 0, 0), FREQ_POOL_FULL);
  EXPECT_EQ(image->error, IMAGE_ERROR_FREQ_POOL_FULL);
  EXPECT_EQ(image->freq_pool.count, 254);
}

TEST(FreqPool, FrequenciesOutsideTheBandPlanAreRefused) {
  auto vhf = vhf_image();  // 16-bit channel numbers
  // 100 Hz below the base, the case in which an unsigned subtraction would wrap instead of going
  // negative.
  EXPECT_EQ(freq_pool_add(*vhf, 149999900, 150000000, 1, 0, 0), FREQ_POOL_OUTSIDE);
  EXPECT_EQ(vhf->error, IMAGE_ERROR_FREQ_OUTSIDE_PLAN);
  EXPECT_EQ(vhf->freq_pool.count, 0);
  // 24000000 / 5000 is 4800, more than 12 bits hold, so this passes only with the 16-bit form.
  EXPECT_EQ(freq_pool_add(*vhf, 174000000, 150000000, 1, 0, 0), FREQ_POOL_ADDED);  // 4800
  EXPECT_EQ(freq_pool_add(*vhf, freq_hz(1e9), 150000000, 1, 0, 0), FREQ_POOL_OUTSIDE);

  // 800 MHz: 12-bit channel numbers of 12.5 kHz over 806 MHz end at 857.1875 MHz.
  auto image = codec_image();
  band_plan_setup(*image, codec_personality(20)->header, 'E');
  // 51187500 / 12500 is 4095, the last 12-bit channel; the next frequency, one step up, would be
  // 4096.
  EXPECT_EQ(freq_pool_add(*image, 857187500, 806000000, 1, 0, 0), FREQ_POOL_ADDED);
  EXPECT_EQ(freq_pool_add(*image, 857200000, 806000000, 1, 0, 0), FREQ_POOL_OUTSIDE);
  // The lookup fails in the channel computation, before the entries are searched, and answers as
  // for any absent frequency.
  EXPECT_EQ(freq_pool_find(*image, 857200000, 806000000, 1, 0, 0), INDEX_NONE);
}

TEST(FreqPool, SplitRangeFlagOnlyForBandIndexes0And13) {
  for (int band_index : {0, 2, 13}) {
    auto image = codec_image();
    // The plan is filled in by hand so that the band index is the only thing that varies between
    // the rounds. A fixed step of 12500 makes the two frequencies channels 1360 and 1120 over 851
    // MHz.
    image->plan.step = 12500;
    image->plan.band_index = band_index;
    image->catalogue[9 - 1].type = 1;
    // Inside 866 to 870 MHz and narrow, so on band indexes 0 and 13 both bits must be set
    // together. The 865.0 MHz entry after it lies outside both ranges and must keep flags of 0 on
    // every band index.
    freq_pool_add(*image, 868000000, 851000000, 1, 0, 1);  // 868.0 MHz
    freq_pool_add(*image, 865000000, 851000000, 1, 0, 0);  // 865.0 MHz
    const bool split = band_index != 2;
    EXPECT_EQ(image->freq_pool.entries[0].flags,
              uint8_t(FREQ_FLAG_NARROW | (split ? FREQ_FLAG_SPLIT_RANGE : 0)));
    EXPECT_EQ(image->freq_pool.entries[1].flags, 0);
  }
}

TEST(FreqPool, BuildTakesEveryFrequencyWithItsBase) {
  auto p = codec_personality(20);  // band index 0: trunked RX not pooled
  add_trunked_set(*p, "TSET", {806.0125, 806.0125}, {851.0125, 851.0125});
  add_conv_channel(*p, "LOW", 810.0, 856.0);
  add_conv_channel(*p, "HIGH", 860.0, 0.0);  // at or above the threshold: upper base
  auto image = codec_image();
  band_plan_setup(*image, p->header, 'E');
  ASSERT_TRUE(freq_pool_build(*image, *p));
  // The two equal trunked transmit frequencies share channel 1; 810.0 gives 320, 856.0 gives 400
  // over 851 MHz and 860.0 gives 720 over the upper base. Counted from 806 MHz, 860.0 would be
  // channel 4320 and would not fit 12 bits.
  EXPECT_EQ(image->freq_pool.count, 4);
  // The oscillator shift is part of the match: 1 finds the trunked entry here, while the
  // conventional ones below need 2.
  EXPECT_EQ(freq_pool_find(*image, freq_hz(806.0125), 806000000, 1, 0, 0), 0);
  EXPECT_EQ(freq_pool_find(*image, freq_hz(810.0), 806000000, 2, 0, 0), 1);
  EXPECT_EQ(freq_pool_find(*image, freq_hz(856.0), 851000000, 2, 0, 0), 2);
  // A channel number counts from its base: RX 855.0 is channel 320 like TX 810.0.
  EXPECT_EQ(freq_pool_find(*image, freq_hz(855.0), 851000000, 2, 0, 0), 1);
  EXPECT_EQ(freq_pool_find(*image, freq_hz(860.0), 851000000, 2, 0, 0), 3);

  // A VHF personality pools trunked RX; 255 different frequencies overflow.
  auto vhf = codec_personality(7);
  add_trunked_set(*vhf, "T", {151.0}, {156.0});
  // 152.0 to 153.255 MHz in 5 kHz steps, clear of 151.0 and 156.0: 252 entries and the two trunked
  // ones fill the pool to exactly 254. Rounding to whole hertz absorbs the error of 0.005 * i.
  for (int i = 0; i < 252; ++i) add_conv_channel(*vhf, numbered("C", i), 152.0 + 0.005 * i);
  auto vimage = codec_image();
  band_plan_setup(*vimage, vhf->header, 'E');
  ASSERT_TRUE(freq_pool_build(*vimage, *vhf));
  EXPECT_EQ(vimage->freq_pool.count, 254);
  add_conv_channel(*vhf, "LAST", 170.0);
  // A second image, since the build does not empty the pool it is given and would find the first
  // image's entries already there.
  auto vimage2 = codec_image();
  band_plan_setup(*vimage2, vhf->header, 'E');
  EXPECT_FALSE(freq_pool_build(*vimage2, *vhf));
  EXPECT_EQ(vimage2->error, IMAGE_ERROR_FREQ_POOL_FULL);

  // A frequency below its base stops the build of the pool.
  add_conv_channel(*p, "BELOW", 100.0);
  auto image3 = codec_image();
  band_plan_setup(*image3, p->header, 'E');
  EXPECT_FALSE(freq_pool_build(*image3, *p));
  EXPECT_EQ(image3->error, IMAGE_ERROR_FREQ_OUTSIDE_PLAN);
}

// ---- text and Tonelock pools
// ---------------------------------------------------------------------

TEST(TextPool, FullPoolIsAnError) {
  auto image = codec_image();
  EXPECT_EQ(text_pool_add(*image, ""), TEXT_POOL_EMPTY);
  // Blanks alone count as empty, unlike in a name list.
  EXPECT_EQ(text_pool_add(*image, "   "), TEXT_POOL_EMPTY);
  for (int i = 0; i < 254; ++i)
    ASSERT_EQ(text_pool_add(*image, numbered("555-", i)), TEXT_POOL_ADDED);
  // Trailing blanks are cut before the comparison, so this is text 7 again and needs no slot in
  // the full pool.
  EXPECT_EQ(text_pool_add(*image, "555-7   "), TEXT_POOL_ADDED);  // present
  EXPECT_EQ(image->error, 0);
  EXPECT_EQ(text_pool_add(*image, "999"), TEXT_POOL_FULL);
  EXPECT_EQ(image->error, IMAGE_ERROR_TEXT_POOL_FULL);
  EXPECT_EQ(text_pool_find(*image, "555-7"), 7);
  EXPECT_EQ(text_pool_find(*image, "999"), INDEX_NONE);
  EXPECT_EQ(text_pool_text(*image, 7), "555-7");
  // "555-0" .. "555-9" are 5 characters (3 bytes each), "555-10" .. 6 (4 bytes).
  EXPECT_EQ(text_pool_bytes(*image, 12), 10 * 3 + 2 * 4);

  auto cut = codec_image();
  // 40 characters are cut to TEXT_POOL_WIDTH, not refused.
  text_pool_add(*cut, std::string(40, '7'));
  EXPECT_EQ(text_pool_text(*cut, 0), std::string(31, '7'));
}

TEST(TonelockPool, CodesAttributesAndFormatting) {
  auto image = codec_image();
  auto p = codec_personality(20);  // band plan flag set by the defaults
  EXPECT_EQ(tonelock_pool_add(*image, " 023", 1, 1), 0);
  EXPECT_EQ(std::string(image->tonelock_pool.codes[0].data()), "023  ");
  // Without its leading blank the earlier code is the same text, so both share index 0. The next
  // call changes one attribute and gets an entry of its own.
  EXPECT_EQ(tonelock_pool_add(*image, "023", 1, 1), 0);
  EXPECT_EQ(tonelock_pool_add(*image, "023", 1, 0), 1);
  EXPECT_EQ(tonelock_pool_add(*image, "67.0", 0, 1), 2);
  EXPECT_EQ(tonelock_pool_add(*image, "   ", 0, 1), INDEX_NONE);

  struct Case {
    int index, mode, tx_direct, rx_partner;
    const char* text;
  };
  // Entry 2 is an analog tone and stays as pooled in both modes. For 023, mode 1 follows tx_direct
  // alone (0 gives the partner 047) and mode 2 follows rx_partner alone (1 gives 047).
  const Case cases[] = {
      {2, 1, 0, 1, "67.0"}, {2, 2, 0, 1, "67.0"}, {0, 1, 0, 0, "047"},
      {0, 1, 1, 0, "023"},  {0, 2, 1, 1, "047"},  {0, 2, 1, 0, "023"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_TRUE(tonelock_code_format(*image, *p, c.index, c.mode, c.tx_direct, c.rx_partner, out));
    EXPECT_EQ(out, c.text) << c.index << " mode " << c.mode;
  }
  std::string out;
  // Three codes are pooled, so 3 is the first index beyond them.
  EXPECT_FALSE(tonelock_code_format(*image, *p, 3, 1, 0, 0, out));

  // Starts at 3 to continue after the codes above; each new code must land on index i until all
  // 254 places are taken.
  for (int i = 3; i < 254; ++i) ASSERT_EQ(tonelock_pool_add(*image, std::to_string(i), 0, 0), i);
  EXPECT_EQ(tonelock_pool_add(*image, "777", 0, 0), INDEX_NONE);
  // A full pool answers INDEX_NONE just as an empty code does; the recorded error tells the two
  // apart.
  EXPECT_EQ(image->error, IMAGE_ERROR_TONELOCK_POOL_FULL);
}

// ---- pre-passes
// ------------------------------------------------------------------------------------

struct PrepassFixture {
  CodecContext ctx = codec_test_context();
  std::unique_ptr<ImageState> image = codec_image();
  std::unique_ptr<Personality> p = codec_personality(20);
  // Must stay the last member: members are initialised in the order of declaration, and this one
  // uses the three above.
  CodecRun run{ctx, *image, *p};
};

TEST(Prepass, MenuEndsAtCodeOutsideItsTable) {
  PrepassFixture f;
  // Clears the default menu so that only the codes set below can produce names.
  f.p->menu.b.fill(0);
  f.p->menu.b[0] = 11;   // IND CALL
  f.p->menu.b[1] = 200;  // not an item: ends menu 1
  f.p->menu.b[2] = 16;
  f.p->menu.b[20] = 2;   // CHN SEL
  f.p->menu.b[21] = 11;  // KEY LOAD (menu 2's table)
  f.p->menu.b[22] = 37;  // the end entry: not an item
  f.p->menu.b[23] = 1;
  ASSERT_TRUE(alpha_prepass_menus(f.run));
  const NameList& menus = f.image->lists[NameListId::menus];
  // One name from menu 1, since 200 ends it before the 16, and two from menu 2, which starts at
  // byte 20 and ends at 37 before the 1. Code 11 names a different item in each menu.
  ASSERT_EQ(name_list_count(menus), 3);
  EXPECT_EQ(name_list_nth(menus, 0), "IND CALL");
  EXPECT_EQ(name_list_nth(menus, 1), "CHN SEL ");
  EXPECT_EQ(name_list_nth(menus, 2), "KEY LOAD");
}

TEST(Prepass, RegroupNamesComeBeforeTheGroups) {
  PrepassFixture f;
  bit_put(f.p->options, opt::REGROUP_FLAGS, 0, true);
  set(f.p->groups[0], grp::NAME, "FIRE");
  set(f.p->groups[1], grp::NAME, "REGRP_03");
  section_count_set(*f.p, Section::groups, 2);
  ASSERT_TRUE(alpha_prepass_groups(f.run));
  const NameList& groups = f.image->lists[NameListId::groups];
  // Eight regroup names take indexes 0 to 7. REGRP_03 from the group records is already among them
  // and adds nothing, so FIRE follows at index 8 and the total is 9.
  EXPECT_EQ(name_list_count(groups), 9);
  EXPECT_EQ(name_list_nth(groups, 0), "REGRP_01");
  EXPECT_EQ(name_list_nth(groups, 7), "REGRP_08");
  EXPECT_EQ(name_list_find(groups, "FIRE"), 8);
}

TEST(Prepass, SystemsAndCallsInRecordOrder) {
  PrepassFixture f;
  // Fills the section to its capacity with names that repeat every 40 records, so the list must
  // hold 40 names and not one for each system.
  for (int i = 0; i < SYSTEM_CAPACITY; ++i)
    add_system(*f.p, numbered("S", i % 40), i % 3 ? 'T' : 0);
  ASSERT_TRUE(alpha_prepass_systems(f.run));
  EXPECT_EQ(name_list_count(f.image->lists[NameListId::systems]), 40);

  // Preset individual calls first (an empty preset adds nothing), then the call records.
  auto calls = opt::PROGRAMMABLE_CALLS;
  set(bytes(f.p->options, calls.at(0)), call::NAME, "BOSS");
  set(bytes(f.p->options, calls.at(2)), call::NAME, "DESK");
  set(f.p->calls[0], call::NAME, "BOSS");
  set(f.p->calls[1], call::NAME, "CAR7");
  section_count_set(*f.p, Section::calls, 2);
  ASSERT_TRUE(alpha_prepass_icalls(f.run));
  const NameList& icalls = f.image->lists[NameListId::icalls];
  // The presets give BOSS index 0 and DESK index 1; the BOSS call record finds the preset's name
  // again, and CAR7 takes index 2.
  ASSERT_EQ(name_list_count(icalls), 3);
  EXPECT_EQ(name_list_nth(icalls, 1), "DESK    ");
  EXPECT_EQ(name_list_nth(icalls, 2), "CAR7    ");
}

TEST(Prepass, PhoneCallsPoolTheirNumbersAndStopAtAFullPool) {
  PrepassFixture f;
  add_phone_call(*f.p, "HOME", "5551234");
  add_phone_call(*f.p, "WORK", "5551234");
  ASSERT_TRUE(alpha_prepass_phone_calls(f.run));
  EXPECT_EQ(name_list_count(f.image->lists[NameListId::phone_calls]), 2);
  // Both calls dial the same number, so two names share one pooled text.
  EXPECT_EQ(f.image->text_pool.count, 1);

  PrepassFixture full;
  // None of these texts equals the call's number, so the number needs a slot and the full pool has
  // none.
  for (int i = 0; i < 254; ++i) text_pool_add(*full.image, numbered("9", i));
  add_phone_call(*full.p, "HOME", "5551234");
  EXPECT_FALSE(alpha_prepass_phone_calls(full.run));
  EXPECT_EQ(full.image->error, IMAGE_ERROR_TEXT_POOL_FULL);
}

TEST(Prepass, OutOfMemoryIsError43) {
  PrepassFixture f;
  add_system(*f.p, "A", 'T');
  add_system(*f.p, "B", 'T');
  // One node is enough for A and brings the budget to 0; B is a new name, so its append fails and
  // the pre-pass reports it.
  f.image->lists[NameListId::systems].node_budget = 1;
  EXPECT_FALSE(alpha_prepass(f.run, NameListId::systems));
  EXPECT_EQ(f.image->error, IMAGE_ERROR_NO_MEMORY);
}

}  // namespace
