// Each option screen behind "Radio Options" edits one field through the editor: the saved
// personality differs from the one read only where that field is bound, and the built
// QVRIO still makes its images from it.
#include <functional>

#include "programmer/editor/screen_edit_testutil.h"
#include "programmer/editor/session.h"

namespace {

using ed::ScreenId;

// One row of the table below. `strokes` and `expect` describe the same edit twice, once as a user
// types it and once as the stored field it must end up in, so a change to one needs the matching
// change to the other.
struct EditCase {
  const char* name;
  ScreenId screen;
  // Each entry is one key or one typed text, and the closing BACK leaves the screen. Rows where
  // `bios_f(1)` opens a further screen (QVR, Kolib key map) end in two BACKs; the knob row, where
  // the same key turns to the second page, needs one.
  std::vector<Stroke> strokes;
  std::function<void(Personality&)> expect;  // the change, made on the personality read
};

// Expected values are in stored form, not as typed: the Vel-Trane row types 6350 and expects 254,
// a step of 25 ms (254 * 25 = 6350). Entries count from 1 on the screen and from 0 in the fields,
// so knob entry 17 is `KNOB_TYPE.at(16)`. Flag rows that OR a bit into the value read keep the
// neighbouring bits, which the edit must leave alone.
const EditCase EDITS[] = {
    {"System Scan: METRO scans COUNTY",
     ScreenId::system_scan,
     {ENTER, ENTER, ENTER, ENTER, ENTER, ENTER, TAB, ENTER, BACK},
     [](Personality& p) { p.wide_scan.at(0, 1) = WideScanMatrix::ON; }},
    {"Vel-Trane: sample time 6350 ms",
     ScreenId::veltrane,
     {ENTER, ENTER, ENTER, ENTER, ENTER, CLEAR, typed("6350"), ENTER, BACK},
     [](Personality& p) { set(p.options, opt::VELTRANE_SAMPLE_TIME, uint8_t(254)); }},
    {"Wide Area System Scan: scan time",
     ScreenId::wide_area_scan,
     {CLEAR, typed("16"), ENTER, BACK},
     [](Personality& p) { set(p.options, opt::WIDE_SCAN_CC_LOOP, uint8_t(16)); }},
    {"QZ-STAR: the highest ID",
     ScreenId::qzstar,
     {ENTER, typed("16383"), ENTER, BACK},
     [](Personality& p) { set(p.options, opt::QZSTAR_ID, uint32_t(16383)); }},
    {"Vorn 83: tone A of group 2",
     ScreenId::vorn83,
     {ENTER, ENTER, ENTER, ENTER, ENTER, ENTER, ENTER, typed("1000.5"), ENTER, BACK},
     [](Personality& p) { set(p.options, opt::VORN83_TONES.at(4), 1000.5); }},
    {"Vorn 83: SIMPLEX on tone group 2",
     ScreenId::vorn83,
     {ENTER, ENTER, ENTER, ENTER, ENTER, ENTER, ENTER, ENTER, ENTER, ENTER, ENTER, ENTER, TAB,
      ENTER, BACK},
     [](Personality& p) {
       set(p.systems[2], sys::VORN83_FLAGS, uint8_t(sys::VORN83_DEFAULT | 0x02));
     }},
    {"Diagnostics: RSM Receiver",
     ScreenId::diagnostics,
     {ENTER, ENTER, TAB, TAB, ENTER, BACK},
     [](Personality& p) { set(p.options, opt::OPTIONS_5352, uint8_t(2)); }},
    {"Portable Radio Options, then QVR: external MIC gain high",
     ScreenId::portable_options,
     {{bios_f(1)}, TAB, ENTER, BACK, BACK},
     [](Personality& p) {
       set(p.options, opt::SCAN_FLAGS, uint8_t(get(p.options, opt::SCAN_FLAGS) | 0x40));
     }},
    {"QVR Only: battery alarm repeat time",
     ScreenId::qvr_options,
     {ENTER, ENTER, ENTER, CLEAR, typed("45"), ENTER, BACK},
     [](Personality& p) { set(p.options, opt::BATTERY_ALARM_REPEAT, uint8_t(45)); }},
    {"Kolib: diagnostics test mode on",
     ScreenId::kolib_options,
     {TAB, ENTER, BACK},
     [](Personality& p) {
       set(p.options, opt::KOLIB_FLAGS, uint8_t(get(p.options, opt::KOLIB_FLAGS) | 1));
     }},
    {"Knob entry 1: METRO, DISPATCH",
     ScreenId::knob_options,
     {typed("METRO"), ENTER, typed("DISPATCH"), ENTER, BACK},
     [](Personality& p) {
       set(p.options, opt::KNOB_SYSTEM.at(0), "METRO");
       set(p.options, opt::KNOB_GROUP.at(0), "DISPATCH");
     }},
    {"Knob entry 17 (second page): type Grp",
     ScreenId::knob_options,
     {{bios_f(1)}, ENTER, ENTER, TAB, ENTER, BACK},
     [](Personality& p) { set(p.options, opt::KNOB_TYPE.at(16), "Grp"); }},
    {"QVR-1 key map: slot 20",
     ScreenId::qvr1_key_map,
     {CLEAR, typed("HOME"), ENTER, BACK},
     [](Personality& p) { set(p.options, opt::KEY_MAP_A.at(20), "HOME"); }},
    {"QVR-2 key map: slot 20",
     ScreenId::qvr2_key_map,
     {CLEAR, typed("MENU"), ENTER, BACK},
     [](Personality& p) { set(p.options, opt::KEY_MAP_B.at(20), "MENU"); }},
    {"QVR-Scan key map: slot 20",
     ScreenId::qvr_scan_key_map,
     {CLEAR, typed("SCAN"), ENTER, BACK},
     [](Personality& p) { set(p.options, opt::KEY_MAP_C.at(20), "SCAN"); }},
    {"Kolib key map (from the Kolib screen): slot 20",
     ScreenId::kolib_options,
     {{bios_f(1)}, CLEAR, typed("SYS"), ENTER, BACK, BACK},
     [](Personality& p) { set(p.options, opt::KEY_MAP_B.at(20), "SYS"); }},
    {"Macro 1: the first keystroke",
     ScreenId::macros,
     {ENTER, ENTER, typed("PTT"), ENTER, BACK},
     [](Personality& p) { set(p.options, opt::macro_step(0, 0), "PTT"); }},
    {"Macro 1: its mode",
     ScreenId::macros,
     {ENTER, TAB, ENTER, BACK},
     [](Personality& p) { set(p.options, opt::macro_mode(0), uint8_t(1)); }},
};

class OptionScreenEdits : public ScreenEditTest, public testing::WithParamInterface<EditCase> {};

// Runs one row: the strokes go through the screen, the result is saved and read back, and the same
// change is made directly on a copy of the first read. Both results then pass through `changes()`,
// so no row has to spell out which bytes its field occupies.
TEST_P(OptionScreenEdits, SavesOnlyWhereTheFieldIsBoundAndStillBuilds) {
  const EditCase& c = GetParam();
  edit(c.screen, c.strokes);
  auto saved = save_and_read();
  // A copy, because `expect` writes into it and `first` has to stay as it was read.
  Personality expected = *first;
  c.expect(expected);
  const auto want = changes(expected);
  // A row whose expected value the sample already holds would give no difference, and the
  // comparison below could then pass without any edit. The ASSERT ends such a row here.
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(changes(*saved), want);
  std::string why;
  // `why` is filled by the call on its left and printed if the build fails.
  EXPECT_TRUE(builds("DEMO", &why)) << why;
}

INSTANTIATE_TEST_SUITE_P(EachScreen, OptionScreenEdits, testing::ValuesIn(EDITS),
                         [](const testing::TestParamInfo<EditCase>& i) {
                           // Test names may hold just letters, digits and underscores, which rules
                           // out the names in the table with their spaces and colons. The index is
                           // used instead: the Vel-Trane row, second in the table, runs as
                           // `case1`. A row put in the middle renumbers those after it.
                           return "case" + std::to_string(i.index);
                         });

}  // namespace
