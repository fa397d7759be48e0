// Files of older versions, built with shorter records, load into the current form.
#include "shared/personality/upgrade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "shared/personality/menus.h"
#include "shared/personality/personality_testutil.h"

namespace {

// Builds files of older versions from an edited sample personality, reads them back and checks the
// result. Each table case supplies the edits and the checks, and one loop does the building and
// reading, so a check sees the on-read fix-ups, the later upgrade and the defaults for bytes the
// file lacks all together. Two further tests skip the file: one calls personality_upgrade
// directly, the other looks at a new personality.
struct UpgradeCase {
  // Shown through SCOPED_TRACE when a check fails, to tell which case it was.
  const char* what;
  // Goes into the layout the file is built with, and so selects the upgrade steps under test.
  int version;
  // Prepares the personality the file is built from, and its layout.
  std::function<void(Personality&, FileLayout&)> prepare;
  // Checks the personality read back.
  std::function<void(const Personality&)> check;
};

void key_a(Personality& p, int slot, const char* name) {
  set(p.options, opt::KEY_MAP_A.at(size_t(slot)), name);
}
std::string key_a(const Personality& p, int slot) {
  return get(p.options, opt::KEY_MAP_A.at(size_t(slot)));
}
std::string key_b(const Personality& p, int slot) {
  return get(p.options, opt::KEY_MAP_B.at(size_t(slot)));
}

const UpgradeCase CASES[] = {
    {"v5 systems of 80 bytes keep their defaults in bytes 80..87", 5,
     [](Personality& p, FileLayout& l) {
       // Cuts each system record in the file to 80 bytes, so bytes 80..87 must come from the
       // reader.
       l.size_of(Section::systems) = 80;
       for (int i = 0; i < 3; ++i) {
         p.systems[size_t(i)].b[86] = 0;  // never reaches the file
         // A value unlike the default, so the check would fail if this byte reached the result.
         p.systems[size_t(i)].b[87] = 0x99;
       }
     },
     [](const Personality& p) {
       EXPECT_EQ(get(p.systems[0], sys::NAME), "SYS1");
       // The second system's id is right only if the reader steps by the file's 80 bytes and not
       // by the current record size.
       EXPECT_EQ(get(p.systems[1], sys::UNIT_ID), 1001);
       for (int i = 0; i < 3; ++i) {
         EXPECT_EQ(p.systems[size_t(i)].b[87], 0);  // the default slot's byte
         // The sample's old low-power bit is clear, so the step for versions below 19 gives high
         // power, 1.
         EXPECT_EQ(get(p.systems[size_t(i)], sys::TX_POWER), 1);
       }
       // Version 5 channels get outside addresses "55" and keep their offset code.
       EXPECT_EQ(get(p.conv_channels[0], vch::TX_OUTSIDE_ADDRESS), "55");
       EXPECT_EQ(get(p.conv_channels[6], vch::RX_OUTSIDE_ADDRESS), "55");
       // The sample's own 3 survives because the offset reset applies only below version 5.
       EXPECT_EQ(get(p.conv_channels[0], vch::OSC_SHIFT), 3);
       // Version 5 is below 6, so the flags are set to their default.
       EXPECT_EQ(get(p.systems[0], sys::VORN83_FLAGS), 20);
     }},
    {"v4 timing doubles become words; NaN, huge and negative values are held", 4,
     [](Personality& p, FileLayout& l) {
       l.size_of(Section::trunked_freqs) = 19;
       set(p.options, opt::OLD_HANG_DELAY, 2000.9);
       set(p.options, opt::OLD_PAUSE_DELAY, std::numeric_limits<double>::quiet_NaN());
       set(p.options, opt::OLD_ATTACK_DELAY, 1e12);
       set(p.options, opt::OLD_INTERDIGIT_DELAY, -5.0);
       set(p.systems[0], sys::POWER_LEVEL, "12");
       set(p.conv_channels[0], vch::OSC_SHIFT, 4);
     },
     [](const Personality& p) {
       // The fraction is dropped: 2000.9 does not round up to 2001.
       EXPECT_EQ(get(p.options, opt::DTMF_HANG_DELAY), 2000);
       EXPECT_EQ(get(p.options, opt::DTMF_PAUSE_DELAY), 0);
       // 1e12 is far above what a 16-bit word can hold, so it stops at the top value.
       EXPECT_EQ(get(p.options, opt::DTMF_ATTACK_DELAY), 65535);
       EXPECT_EQ(get(p.options, opt::DTMF_INTERDIGIT_DELAY), 0);
       EXPECT_EQ(get(p.options, opt::OLD_HANG_DELAY), 2000.9);  // left as read
       // The "12" from the file is replaced, because files below version 5 take "MAX" whatever
       // they held.
       EXPECT_EQ(get(p.systems[0], sys::POWER_LEVEL), "MAX");
       EXPECT_EQ(get(p.trunked_freqs[1], tfrq::OSC_SHIFT), 2);
       // The 4 written to the file is replaced by 2, where the version 5 case above keeps its
       // value.
       EXPECT_EQ(get(p.conv_channels[0], vch::OSC_SHIFT), 2);
       // Set by the step for versions below 6, which version 4 goes through as well.
       EXPECT_EQ(get(p.options, opt::KEY_SIZE), 8);
       EXPECT_EQ(get(p.options, opt::CUE_DATA.at(7)), "AA");
     }},
    {"v4 doubles beyond the file's options block are not converted", 4,
     [](Personality& p, FileLayout& l) {
       // The double at 1102 ends at 1102 + 8 = 1110, exactly the block's size, so it is still
       // wholly inside. The one at 1110 starts just past the end.
       l.options_size = 1110;  // holds 1004 and 1102, not 1110 or 1118
       set(p.options, opt::OLD_HANG_DELAY, 300.0);
       set(p.options, opt::OLD_PAUSE_DELAY, 500.0);
       set(p.options, opt::OLD_ATTACK_DELAY, 700.0);
     },
     [](const Personality& p) {
       EXPECT_EQ(get(p.options, opt::DTMF_HANG_DELAY), 300);
       EXPECT_EQ(get(p.options, opt::DTMF_PAUSE_DELAY), 500);
       // The 700 set above lies outside the block and never reaches the file.
       EXPECT_EQ(get(p.options, opt::DTMF_ATTACK_DELAY), 400);  // the default
       EXPECT_EQ(get(p.options, opt::DTMF_INTERDIGIT_DELAY), 100);
     }},
    {"v12 key map A: DIS ends as NOFNC, NOFNC becomes empty", 12,
     [](Personality& p, FileLayout&) {
       // "DIS" and "NOFNC" are both old names in the table, and the first turns into the second.
       // Using them together shows that each slot is renamed only once.
       key_a(p, 3, "DIS");
       key_a(p, 4, "NOFNC");
       key_a(p, 5, "KEY1");
       set(p.options, opt::KEY_MAP_B.at(2), "CLR");
     },
     [](const Personality& p) {
       // Version 12 keeps its own key maps (defaults replace them only below 12).
       EXPECT_EQ(key_a(p, 3), "NOFNC");
       EXPECT_EQ(key_a(p, 4), "");
       EXPECT_EQ(key_a(p, 5), "XQP1S");
       EXPECT_EQ(key_b(p, 2), "MNCLR");
       EXPECT_EQ(get(p.options, opt::AUX1_FUNCTION), "DIS");  // from old code 0
     }},
    {"v11 key maps take the defaults and the knob mode", 11,
     [](Personality& p, FileLayout&) {
       // A name found in no table, so it would stay visible if the defaults did not replace the
       // map.
       key_a(p, 0, "ZZZ");
       set(p.options, opt::KNOB_MODE, 1);
       set(p.options, opt::SUPERVISORY_FLAGS, 0);
       set(p.options, opt::POWER_UP_VOLUME, 17);
     },
     [](const Personality& p) {
       EXPECT_EQ(key_a(p, 0), "IND");
       // Knob mode 1 selects "SYS". The upgrade writes it over slot 20 of the default maps, so
       // this also checks that the defaults come first.
       EXPECT_EQ(key_a(p, 20), "SYS");
       EXPECT_EQ(key_b(p, 20), "SYS");
       // With the supervisory flags at 0 the system-keys bit is clear, which selects the group
       // pair for slots 17 and 18.
       EXPECT_EQ(key_b(p, 17), "GRPDN");
       EXPECT_EQ(key_b(p, 18), "GRPUP");
       // The 17 from the file is overwritten, as for all versions below 12.
       EXPECT_EQ(get(p.options, opt::POWER_UP_VOLUME), 5);
     }},
    {"v14 menu is not renumbered; macros, aux and band are", 14,
     [](Personality& p, FileLayout&) {
       // Both codes are high enough to be moved in a version 15 file, so finding them unchanged
       // shows that version 14 skips the renumbering.
       p.menu.b[0] = 24;
       p.menu.b[20] = 30;
       set(p.options, opt::macro_step(9, 19), "SCNDL");
       set(p.options, opt::macro_step(3, 0), "KEY");
       set(p.options, opt::OLD_AUX1_CODE, 2);
       set(p.options, opt::OLD_AUX2_CODE, 1);
       set(p.options, opt::AUX1_FUNCTION, "OLD");
       set(p.header, hdr::BAND_CODE, 7);
       set(p.header, hdr::BAND_INDEX, 0);
     },
     [](const Personality& p) {
       EXPECT_EQ(p.menu.b[0], 24);
       EXPECT_EQ(p.menu.b[20], 30);
       EXPECT_EQ(get(p.options, opt::macro_step(9, 19)), "SCAND");
       EXPECT_EQ(get(p.options, opt::macro_step(3, 0)), "DSKEY");
       // Old code 2 gives "EXPTT" and replaces the "OLD" text set above.
       EXPECT_EQ(get(p.options, opt::AUX1_FUNCTION), "EXPTT");
       EXPECT_EQ(get(p.options, opt::AUX2_FUNCTION), "EMER");
       // The header was written with index 0. The 6 comes from looking up band code 7, as do the
       // kind and the limit below.
       EXPECT_EQ(get(p.header, hdr::BAND_INDEX), 6);
       EXPECT_EQ(get(p.header, hdr::BAND_KIND), 1);
       EXPECT_EQ(get(p.header, hdr::BAND_TX_HIGH), 174.0);
     }},
    {"v15 menu 1 item 24 becomes 26; a code pushed beyond the table ends the menu", 15,
     [](Personality& p, FileLayout&) {
       p.menu.b.fill(0);
       p.menu.b[0] = 24;
       // Codes 7 and 8 stand on either side of the last step's limit: 7 stays and 8 becomes 9.
       p.menu.b[1] = 7;
       p.menu.b[2] = 8;
       // Becomes 48 in the first step and 49 in the last.
       p.menu.b[3] = 47;
       // A valid item placed after the overlarge code, to show that counting stops before it.
       p.menu.b[4] = 1;
       p.menu.b[20] = 13;  // 14, then 15 (> 7)
       p.menu.b[21] = 21;  // 22, 23, then 24
       set(p.options, opt::POWER_UP_SQUELCH_LEVEL, 3);
     },
     [](const Personality& p) {
       // 24 is above 23 and becomes 25, then is above 7 and becomes 26.
       EXPECT_EQ(p.menu.b[0], 26);
       EXPECT_EQ(p.menu.b[1], 7);
       EXPECT_EQ(p.menu.b[2], 9);
       EXPECT_EQ(p.menu.b[3], 49);
       // Counts 26, 7 and 9. Code 49 ends the menu, so the item after it is not counted.
       EXPECT_EQ(menu_item_count(p.menu, 1), 3);
       EXPECT_EQ(p.menu.b[20], 15);
       EXPECT_EQ(p.menu.b[21], 24);
       // The 3 from the file is replaced in versions 15 to 17.
       EXPECT_EQ(get(p.options, opt::POWER_UP_SQUELCH_LEVEL), 9);
     }},
    {"v18: every system's transmit power from its old low-power bit", 18,
     [](Personality& p, FileLayout&) {
       // Fills slots 3 to 9 so that the file can hold ten systems and the loop is tested past the
       // sample's own.
       for (int i = 3; i < 10; ++i) {
         set(p.systems[size_t(i)], sys::NAME, "X" + std::to_string(i));
         set(p.systems[size_t(i)], sys::TYPE, 'C');
       }
       set(p.header, hdr::SYSTEM_COUNT, 10);
       set(p.header, hdr::TRUNKED_SET_COUNT, 0);
       // Sets the old bit in odd systems and clears it in even ones.
       for (int i = 0; i < 10; ++i)
         bit_put(p.systems[size_t(i)], sys::SYSTEM_FLAGS, sys::FLAG_OLD_LOW_POWER, i % 2);
       p.menu.b.fill(0);
       p.menu.b[0] = 24;   // v > 16: no +1; v < 19 and > 7: 25
       p.menu.b[20] = 13;  // v >= 18: no bump; then 14
     },
     [](const Personality& p) {
       // Even systems expect 1, high power, and odd ones 0, low power.
       for (int i = 0; i < 10; ++i) EXPECT_EQ(get(p.systems[size_t(i)], sys::TX_POWER), 1 - i % 2);
       EXPECT_EQ(p.menu.b[0], 25);
       EXPECT_EQ(p.menu.b[20], 14);
     }},
    {"v20: band code 6 becomes 21 and battery alarm repeat 0 becomes 30", 20,
     [](Personality& p, FileLayout&) {
       set(p.header, hdr::BAND_CODE, 6);
       set(p.trunked_sets[0], tset::BAND_CODE, 6);
       set(p.conv_sets[1], vset::BAND_CODE, 6);
       set(p.conv_sets[0], vset::BAND_CODE, 20);
       set(p.options, opt::BATTERY_ALARM_REPEAT, 0);
       // An old name and, below, an old menu code. Both must stay as they are, since a version 20
       // file goes through no renaming or renumbering.
       key_a(p, 3, "DIS");
       p.menu.b[0] = 24;
       set(p.systems[0], sys::TX_POWER, 2);
     },
     [](const Personality& p) {
       EXPECT_EQ(get(p.header, hdr::BAND_CODE), 21);
       EXPECT_EQ(get(p.trunked_sets[0], tset::BAND_CODE), 21);
       EXPECT_EQ(get(p.conv_sets[1], vset::BAND_CODE), 21);
       // Code 20 is next to the new code and must not be touched.
       EXPECT_EQ(get(p.conv_sets[0], vset::BAND_CODE), 20);
       EXPECT_EQ(get(p.options, opt::BATTERY_ALARM_REPEAT), 30);
       EXPECT_EQ(key_a(p, 3), "DIS");
       EXPECT_EQ(p.menu.b[0], 24);
       // The conversion from the old bit would write only 0 or 1, so a surviving 2 proves that it
       // did not run.
       EXPECT_EQ(get(p.systems[0], sys::TX_POWER), 2);
       EXPECT_EQ(get(p.options, opt::AUX1_FUNCTION), "EMER");
     }},
};

// A failed read ends the test at the ASSERT, so the cases after it do not run. A failed check
// inside a case lets the loop go on.
TEST(PersonalityUpgrade, OlderFilesLoadInTheCurrentForm) {
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    // A fresh drive for each case, since they all write the same file name.
    TempDrive drive;
    auto source = personality_test_sample();
    FileLayout layout;
    layout.version = c.version;
    // Runs after the version is set and before the file is built, so a case can still change
    // record sizes in the layout.
    c.prepare(*source, layout);
    drive.write_host("OLD.QVR", personality_file_build(*source, layout));
    auto p = std::make_unique<Personality>();
    ASSERT_EQ(personality_read(*p, "C:\\OLD.QVR", "OLD", test_settings(), recording_sink), 1)
        << ::testing::PrintToString(recorded_texts());
    c.check(*p);
  }
}

// Works on the sample in memory, so the on-read fix-ups play no part and only personality_upgrade
// is tested.
TEST(PersonalityUpgrade, Version6OptionButtons) {
  auto p = personality_test_sample();
  set(p->header, hdr::VERSION, 6);
  set(p->options, opt::OLD_OPT1_CODE, 4);
  personality_upgrade(*p);
  // Old code 4 maps to 6, one of the two places where the table does not simply add 1.
  EXPECT_EQ(get(p->systems[0], sys::OPT1_QVR1), 6);
  // System 0 is not conventional and gets 3. System 1 is conventional and gets 2, together with
  // the extra QVR2 value.
  EXPECT_EQ(get(p->systems[0], sys::OPT1_TAVEN), 3);
  EXPECT_EQ(get(p->systems[1], sys::OPT1_TAVEN), 2);
  EXPECT_EQ(get(p->systems[1], sys::OPT1_QVR2), 4);
  // Slots beyond the system count are not touched.
  EXPECT_EQ(get(p->systems[3], sys::OPT1_QVR1), 0);
}

// Checks sample values from each part of the defaults: header, system slots, options, key maps and
// menu.
TEST(PersonalityDefaults, NewPersonality) {
  TempDrive drive;
  auto p = personality_test_new();
  EXPECT_EQ(get(p->header, hdr::KIND), 1);
  EXPECT_EQ(get(p->header, hdr::NAME), "NEW");
  // A new personality carries version 0, not the current version number.
  EXPECT_EQ(get(p->header, hdr::VERSION), 0);
  EXPECT_EQ(get(p->header, hdr::CREATED), "03/07/24");
  EXPECT_EQ(get(p->header, hdr::WRITTEN), "03/07/24");
  EXPECT_EQ(get(p->header, hdr::BAND_CODE), 20);
  EXPECT_EQ(get(p->header, hdr::BAND_RX_LOW), 851.0);
  for (int i = 0; i < 64; ++i) {
    const SystemRecord& s = p->systems[size_t(i)];
    // Numbers start at 1 while slots start at 0. The calls below follow the same rule: index 9
    // holds number 10.
    EXPECT_EQ(get(s, sys::NUMBER), i + 1);
    EXPECT_EQ(get(s, sys::TYPE), 0);
    EXPECT_EQ(get(s, sys::POWER_LEVEL), "MAX");
    EXPECT_EQ(get(s, sys::VORN83_FLAGS), 20);
    EXPECT_EQ(get(s, sys::TX_POWER), 1);
  }
  const RadioOptionsBlock& o = p->options;
  EXPECT_EQ(get(o, opt::AGENCY_COUNT), 2);
  EXPECT_EQ(get(o, opt::AGENCY_FLEETS.at(1)), 9);
  EXPECT_EQ(get(bytes(o, opt::PROGRAMMABLE_CALLS.at(9)), call::NUMBER), 10);
  EXPECT_EQ(get(bytes(o, opt::PROGRAMMABLE_CALLS.at(9)), call::CALL_TYPE), "Ind Call");
  EXPECT_EQ(get(bytes(o, opt::PROGRAMMABLE_PHONE_CALLS.at(4)), pcall::NUMBER), 5);
  EXPECT_EQ(get(o, opt::MAX_LID), 16383);
  EXPECT_EQ(get(o, opt::CCT_TIMEOUT), 60.0);
  // The same field that a version 4 file fills from its old timing double.
  EXPECT_EQ(get(o, opt::DTMF_HANG_DELAY), 2000);
  EXPECT_EQ(get(o, opt::CUE_DATA.at(0)), "AA");
  EXPECT_EQ(get(o, opt::BAND_PLAN_FLAG), 1);
  EXPECT_EQ(get(o, opt::VELTRANE_OTHER_MIN), 18);
  EXPECT_EQ(get(o, opt::KEY_MAP_A.at(4)), "SCAND");
  EXPECT_EQ(get(o, opt::KEY_MAP_C.at(4)), "SCAN");
  // An unassigned key is stored as an empty name.
  EXPECT_EQ(get(o, opt::KEY_MAP_C.at(0)), "");
  EXPECT_EQ(p->menu.b[0], 14);
  // Menu 2 starts at byte 20, after the bytes of menu 1.
  EXPECT_EQ(p->menu.b[20], 12);
  EXPECT_EQ(menu_item_count(p->menu, 1), 12);
  EXPECT_EQ(menu_item_count(p->menu, 2), 11);
}

}  // namespace
