// The printout's radio options (with the key map drawings) and QVR-1 knob options
// sections as text.
#include <gtest/gtest.h>

#include <string>

#include "print/printout.h"
#include "print/printout_sections_a_testutil.h"

namespace {

// Each edge is one corner byte, 20 line bytes and another corner, 22 columns in all. The 20 must
// equal the text width between two SIDE bytes, as in " System Name        ", or the expected box
// no longer closes.
const std::string TOP = "\xDA" + std::string(20, '\xC4') + "\xBF";
const std::string SIDE = "\xB3";
const std::string BOTTOM = "\xC0" + std::string(20, '\xC4') + "\xD9";

// Slot k of map A is named "A<k>", of B "B<k>", of C "C<k>".
void name_key_maps(RadioOptionsBlock& o) {
  // With a different name in every slot of the three maps, a drawing that reads the wrong slot or
  // the wrong map changes the text and fails the comparison.
  for (size_t k = 0; k < opt::KEY_MAP_SLOTS; ++k) {
    set(o, opt::KEY_MAP_A.at(k), "A" + std::to_string(k));
    set(o, opt::KEY_MAP_B.at(k), "B" + std::to_string(k));
    set(o, opt::KEY_MAP_C.at(k), "C" + std::to_string(k));
  }
}

// The display of a drawing and the keys around it, with map letter m.
std::string display_panel(char m) {
  // The parentheses matter: they make one copy of m, while braces would build a two-character
  // string from the values 1 and m.
  const std::string x(1, m);
  return "\n"
         "                           " +
         x + "20     " + x + "21     " + x +
         "19  \n"
         "                          " +
         TOP +
         "\n"
         "                    " +
         x + "15   " + SIDE + " System Name        " + SIDE +
         "\n"
         "                          " +
         SIDE + " Group Name         " + SIDE +
         "\n"
         "                    " +
         x + "11   " + BOTTOM +
         "\n"
         "                           " +
         x + "18     " + x + "17     " + x + "16  \n";
}

// display_panel reads TOP, SIDE and BOTTOM, and globals of one source file are initialised in the
// order they are defined, so this constant has to stay below those three. The panel is 13 lines: 7
// from display_panel and 6 added here.
const std::string QVR2_PANEL = display_panel('B') +
                               "\n"
                               "                    B7     B14     B13     B12  \n"
                               "                           B10     B9      B8   \n"
                               "                           B6      B5      B4   \n"
                               "                           B2      B1      B0   \n"
                               "\n";

// This is the baseline that the radio option tests start from, and a changed value here changes
// their expected text. Ring volume 255 prints OFF, a maximum LID of 65000 prints correctly only if
// read as unsigned 16-bit, charger code 3 prints "Encrypt/Clear", and data flags 0 leave the
// battery alarm enabled with its repeat time of 15.
std::unique_ptr<Personality> options_fixture() {
  auto p = empty_personality();
  RadioOptionsBlock& o = p->options;
  set(o, opt::OPTIONS_980, uint8_t{0x01});
  set(o, opt::MIN_VOLUME, uint8_t{3});
  set(o, opt::ICALL_MIN_RING_VOLUME, uint8_t{255});
  set(o, opt::OPTIONS_981, uint8_t{0x04});
  set(o, opt::MIN_ALERT_VOLUME, uint8_t{2});
  set(o, opt::MAX_ALERT_VOLUME, uint8_t{7});
  set(o, opt::MIN_LID, uint16_t{1});
  set(o, opt::MAX_LID, uint16_t{65000});
  set(o, opt::BACKLIGHT_BRIGHTNESS, uint8_t{4});
  set(o, opt::REGROUP_FLAGS, uint8_t{1});
  set(o, opt::SCAN_FLAGS, uint8_t{0x40});
  set(o, opt::VEHICULAR_CHARGER, uint8_t{3});
  set(o, opt::DATA_FLAGS, uint8_t{0});
  set(o, opt::BATTERY_ALARM_REPEAT, uint8_t{15});
  // The names go in with the other options because the section prints the key drawings in the same
  // run.
  name_key_maps(o);
  return p;
}

}  // namespace

// The whole section: 75 counted lines from 0, so the page heading follows the QVR-Scan
// drawing (at 59) and the KOLIB drawing repeats the QVR-II one.
TEST(PrintoutOptions, RadioOptionsAndKeyMaps) {
  auto p = options_fixture();
  const SectionRun r = section_run(printout_section_radio_options, *p);
  // The whole text is compared, so trailing blanks count too, such as those after "High" and
  // "Enable". The QVR-1 drawing shows six slots of map A (19, 20, 21, 15, 11 and 7); the names in
  // its other slots must not appear.
  EXPECT_EQ(r.text,
            "\n"
            "                     ***   Radio Options   ***\n"
            "\n"
            "         Auto Login:         Enable    Minimum Volume:         3\n"
            "         Ramp Wrap:          Disable   I-Call Min Ring Volume: OFF\n"
            "\n"
            "         Access Alert Tone:  Disable   Min Alert Tone Volume:  2\n"
            "         Receive Alert Tone: Enable    Max Alert Tone Volume:  7\n"
            "\n"
            "         Minimum LID:        1         Backlight Brightness:   4\n"
            "         Maximum LID:        65000     Dynamic Regroup:        Enable \n"
            "\n"
            "\n"
            "                    ***  QVR Only Radio Options  ***\n"
            "\n"
            "                    External MIC Gain:  High  \n"
            "                    Vehicular Charger:  Encrypt/Clear \n"
            "                    Battery Alarm:      Enabled\n"
            "                    Repeat Time:        15\n"
            "\n"
            "                    ***     QVR-1 Key Map    ***\n"
            "\n"
            "                           A20     A21     A19  \n"
            "                          " +
                TOP +
                "\n"
                "                    A15   " +
                SIDE + "                    " + SIDE +
                "\n"
                "                          " +
                SIDE + " TX/Bat Bsy/Scn Opt " + SIDE +
                "\n"
                "                    A11   " +
                BOTTOM +
                "\n"
                "\n"
                "                    A7   \n"
                "\n"
                "\n"
                "                    ***     QVR-II Key Map    ***\n" +
                QVR2_PANEL +
                "\n"
                "                    ***     QVR-Scan Key Map    ***\n" +
                display_panel('C') +
                "\n"
                "                    C7     C6      C5      C4   \n" +
                page_heading(1) +
                "\n"
                "\n"
                "                    ***     KOLIB Key Map    ***\n" +
                QVR2_PANEL);
  // The page heading leaves the counter at 3. The KOLIB drawing then adds 16: two blank lines, the
  // title and the 13 lines of the panel.
  EXPECT_EQ(r.line_counter, 3 + 16);
  EXPECT_EQ(r.page_number, 1);
}

TEST(PrintoutOptions, RingVolumeBatteryAlarmAndCharger) {
  // Bit 0x20 of the data flags alone disables the battery alarm: 0xDF has every other bit set and
  // still prints Enabled. Ring volume 255 is the one value shown as OFF, while 0 and 254 print as
  // numbers. Charger codes 0 and 7 have names, and 8 and 255 give 14 blanks, the width of the
  // names.
  const struct {
    uint8_t ring, data_flags, charger;
    const char* ring_text;
    // The text runs on past the alarm line, because a disabled alarm also drops the Repeat Time
    // line and the QVR-1 title must follow after one blank line.
    const char* alarm_lines;
    const char* charger_text;
  } cases[] = {
      {255, 0x00, 0, "OFF\n", "Enabled\n                    Repeat Time:        15\n",
       "Clear/Monitor "},
      {0, 0xDF, 7, "0 \n", "Enabled\n                    Repeat Time:        15\n",
       "No Function   "},
      {12, 0x20, 8, "12 \n", "Disabled\n\n                    ***     QVR-1", "              "},
      {254, 0xFF, 255, "254 \n", "Disabled\n\n                    ***     QVR-1", "              "},
  };
  for (const auto& c : cases) {
    // A new fixture for each case keeps one case's settings out of the next.
    auto p = options_fixture();
    set(p->options, opt::ICALL_MIN_RING_VOLUME, c.ring);
    set(p->options, opt::DATA_FLAGS, c.data_flags);
    set(p->options, opt::VEHICULAR_CHARGER, c.charger);
    const SectionRun r = section_run(printout_section_radio_options, *p);
    EXPECT_NE(r.text.find(std::string("I-Call Min Ring Volume: ") + c.ring_text), std::string::npos)
        << int(c.ring);
    EXPECT_NE(r.text.find(std::string("Battery Alarm:      ") + c.alarm_lines), std::string::npos)
        << int(c.ring);
    // The newline added after the charger text pins the column width, so the blank texts for codes
    // 8 and 255 cannot match a longer or shorter field.
    EXPECT_NE(r.text.find(std::string("Vehicular Charger:  ") + c.charger_text + "\n"),
              std::string::npos)
        << int(c.charger);
    EXPECT_EQ(r.line_counter, 3 + 16);  // the counts do not depend on the lines left out
  }
}

// A key name that fills its slot without a NUL is cut at the slot's width.
TEST(PrintoutOptions, KeyNamesAreBoundedBySlot) {
  auto p = options_fixture();
  // Slot 20 is the first name in the top row of the QVR-1 drawing. Six letters fill the slot
  // completely, overwriting the end of "A20".
  const size_t at = opt::KEY_MAP_A.at(20).off;
  for (size_t i = 0; i < 6; ++i) p->options.b[at + i] = 'K';
  const std::string t = section_run(printout_section_radio_options, *p).text;
  // Names are padded to five columns but cut at six bytes, so a full slot pushes A21 and A19 one
  // column to the right instead of losing its last letter.
  EXPECT_NE(t.find("\n                           KKKKKK   A21     A19  \n"), std::string::npos);
}

namespace {

// Index e counts from 0 while the callers pass a suffix counted from 1, so the names match the
// entry number in the printout: index 3 gets SYS4, G4 and CALL4.
void knob(RadioOptionsBlock& o, size_t e, const std::string& suffix, const char* type) {
  set(o, opt::KNOB_SYSTEM.at(e), "SYS" + suffix);
  set(o, opt::KNOB_GROUP.at(e), "G" + suffix);
  set(o, opt::KNOB_TYPE.at(e), type);
  set(o, opt::KNOB_CALL.at(e), "CALL" + suffix);
}

// The column titles for both halves are printed even when the right half stays empty, so a single
// entry has the same head as 32.
const std::string KNOB_HEAD =
    "\n"
    "\n"
    "                    ***  QVR-1 Knob Options  ***\n"
    "\n"
    "  Sys System   Group    Type  Call     Sys System   Group    Type  Call\n"
    " " +
    std::string(74, '-') + "\n";

}  // namespace

// Five entries: 1 beside 4, 2 beside 5, 3 alone.
TEST(PrintoutKnobs, FiveEntriesInThreeRows) {
  auto p = empty_personality();
  // Even indexes get PHN and odd ones IND, so neighbours in the list differ and a mixed-up pairing
  // shows in the Type column.
  for (size_t e = 0; e < 5; ++e) knob(p->options, e, std::to_string(e + 1), e % 2 ? "IND" : "PHN");
  const SectionRun r = section_run(printout_section_knob_options, *p);
  // The list runs down the left half first. Five entries need three rows, so entry n stands beside
  // entry n + 3 and the third row ends after its left half.
  EXPECT_EQ(r.text,
            KNOB_HEAD +
                "   1  SYS1     G1        PHN  CALL1     4  SYS4     G4        IND  CALL4   \n"
                "   2  SYS2     G2        IND  CALL2     5  SYS5     G5        PHN  CALL5   \n"
                "   3  SYS3     G3        PHN  CALL3   \n");
  // The head counts 4 + 1 + 3 whatever the number of entries, and the last term is the number of
  // rows.
  EXPECT_EQ(r.line_counter, 4 + 1 + 3 + 3);
}

// One personality serves three runs in turn: empty, then with indexes 0 and 2 in use, then full.
// The order of the steps matters, as each builds on the last.
TEST(PrintoutKnobs, LeadingEntriesOnly) {
  auto p = empty_personality();
  const SectionRun none = section_run(printout_section_knob_options, *p);
  EXPECT_EQ(none.text, "\n                   *** No QVR-1 Knob Options defined ***\n");
  EXPECT_EQ(none.line_counter, 7);

  // Entry 2 after the unused entry 1 is not printed.
  knob(p->options, 0, "1", "PHN");
  // Index 2 would print as entry 3. Index 1 is still all zeros and ends the list, so the exact
  // comparison below fails if anything of SYS3 appears.
  knob(p->options, 2, "3", "PHN");
  const SectionRun one = section_run(printout_section_knob_options, *p);
  EXPECT_EQ(one.text, KNOB_HEAD + "   1  SYS1     G1        PHN  CALL1   \n");

  // All 32 in use: 16 rows, the last pairing 16 with 32; names are bounded by width.
  for (size_t e = 0; e < opt::KNOB_ENTRIES; ++e) knob(p->options, e, std::to_string(e + 1), "IND");
  // Nine letters leave no NUL in the group name of the last entry. The column is padded to eight
  // and cut at nine, so the type after it moves one column to the right.
  for (size_t i = 0; i < 9; ++i) p->options.b[opt::KNOB_GROUP.at(31).off + i] = 'W';
  const SectionRun all = section_run(printout_section_knob_options, *p);
  EXPECT_NE(all.text.find(
                "\n   16 SYS16    G16       IND  CALL16    32 SYS32    WWWWWWWWW  IND  CALL32  \n"),
            std::string::npos);
  EXPECT_EQ(all.text.find("SYS33"), std::string::npos);
  // With 32 entries the head count is the same as with five and only the row count grows, to 16.
  EXPECT_EQ(all.line_counter, 4 + 1 + 3 + 16);
}
