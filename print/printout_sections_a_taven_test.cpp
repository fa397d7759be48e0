// The printout's TAVEN only radio options section as text.
#include <gtest/gtest.h>

#include <string>

#include "print/printout.h"
#include "print/printout_sections_a_testutil.h"

namespace {

// An empty system or group name still takes its seven columns, which keeps the group column in
// place.
const std::string B7(7, ' ');

// One row of the siren and lights table: marks is the nine column marks ('*' or ' ').
std::string siren_row(const char* name, const char* siren, const std::string& marks,
                      const char* cancel, const char* mode) {
  // The name is padded to eight columns. It must not be longer, because 8 minus its size is
  // unsigned and would wrap to a huge length. The siren, cancel and mode texts are not padded
  // here, so callers pass them at full width, such as "Dis  " or "Tog ".
  std::string row =
      "           " + std::string(name) + std::string(8 - std::string(name).size(), ' ') + siren;
  // Each mark takes three columns, two blanks and the mark itself, which puts it under its digit
  // in SIREN_COLUMNS.
  for (char m : marks) row += std::string("  ") + m;
  return row + "   " + cancel + "   " + mode + "\n";
}

// The heading is split in two so that each test can put its own timeout line between the parts;
// the value is padded to three columns, as in "0  " and "30 ".
const std::string SIREN_HEAD =
    "\n"
    "                    ***  TAVEN Siren / Lights  ***\n"
    "\n";
// The first newline ends the timeout line and the second makes the blank line below it.
const std::string SIREN_COLUMNS =
    "\n"
    "\n"
    "         Function  Siren  1  2  3  4  5  6  7  8  9  Cancel Mode\n";

// Fields that are not set here stay zero. The two times are held in half seconds: a mute timeout
// of 7 prints 3.5 and an RX select time of 3 prints 1.5. Most output numbers differ from each
// other, so a line that reads a neighbour's field usually shows it. GovernedLines changes one
// field of this fixture at a time, so its expected lines depend on these values.
std::unique_ptr<Personality> all_on() {
  auto p = empty_personality();
  RadioOptionsBlock& o = p->options;
  set(o, opt::OPTIONS_979, uint8_t{0x1E});
  set(o, opt::SUPERVISORY_FLAGS, uint8_t{0x80});
  set(o, opt::AUX1_FUNCTION, "SIREN");
  set(o, opt::AUX2_FUNCTION, "HORN");
  set(o, opt::TAVEN_OUTPUT_FLAGS, uint8_t{0xED});  // bits 0, 2, 3, 5, 6, 7
  set(o, opt::EXT_SPEAKER_OUTPUT, uint8_t{4});
  set(o, opt::EXT_ALARM_MODE, uint8_t{1});
  set(o, opt::EXT_ALARM_OUTPUT, uint8_t{2});
  set(o, opt::PA_OUTPUT, uint8_t{5});
  set(o, opt::EXT_ALARM2_MODE, uint8_t{3});  // disabled: its Active/Ouput pair is blank
  set(o, opt::EXT_ALARM2_OUTPUT, uint8_t{9});
  set(o, opt::EXTERNAL_MUTE, uint8_t{5});  // on, Low, AND 4 = 4
  set(o, opt::DATA_FLAGS, uint8_t{0x40});
  set(o, opt::DUAL_CONTROL_SPEAKER_OUTPUT, uint8_t{6});
  set(o, opt::NETWORK_FLAGS, uint8_t{0xFB});
  set(o, opt::NETWORK_TERMINATION, uint8_t{2});
  set(o, opt::POWER_UP_VOLUME, uint8_t{9});
  set(o, opt::MUTE_TIMEOUT, uint8_t{7});
  set(o, opt::AUX1_CONTROL_UNIT, uint8_t{1});
  set(o, opt::AUX2_CONTROL_UNIT, uint8_t{0});
  set(o, opt::OPTIONS_992, uint8_t{0xF8});
  set(o, opt::RX_SELECT_TIME, uint8_t{3});
  set(o, opt::SG_KEY_SYSTEM.at(0), "DISPATCH");
  set(o, opt::SG_KEY_GROUP.at(0), "FIRE");
  set(o, opt::SG_KEY_SYSTEM.at(4), "S5");
  set(o, opt::SG_KEY_GROUP.at(4), "G5");
  set(o, opt::SIREN_TIMEOUT, uint8_t{30});
  // The first two bytes of a row choose the siren and mode texts; 9 and 7 in the third row print
  // like zeros, "Dis" and "Tog". Bit 0 of the third byte prints Can instead of Add. The nine marks
  // are bits 5 to 7 of the third byte and bits 1 to 6 of the fourth: 0xE1 with 0x7E sets all nine,
  // 0x20 with 0x40 sets the two outer ones, and 0x01 with 0x81 sets none.
  const uint8_t rows[3][4] = {{1, 1, 0xE1, 0x7E}, {5, 2, 0x20, 0x40}, {9, 7, 0x01, 0x81}};
  // Only the first three of the ten rows are filled; the zeros left in the others must print as
  // disabled rows.
  for (size_t k = 0; k < 3; ++k)
    for (size_t i = 0; i < 4; ++i) bytes(o, opt::SIREN_LIGHTS.at(k))[i] = rows[k][i];
  return p;
}

}  // namespace

// Every option off (all zeros): the lines keep their labels and widths with no values.
// The counts 7, 12, 14, 10 and 8 reach 51 before the siren block, which starts a page.
TEST(PrintoutTaven, EverythingOff) {
  auto p = empty_personality();
  const SectionRun r = section_run(printout_section_taven_options, *p);
  std::string siren_rows;
  // The ten function names are fixed labels, so every row is printed although its bytes are all
  // zero.
  for (const char* name : {"WAIL", "YELP", "SL1", "SL2", "SL3", "SL4", "SL5", "SL6", "SL7", "SL8"})
    siren_rows += siren_row(name, "Dis  ", "         ", "Add", "Tog ");
  std::string system_rows;
  // All five system rows are listed too, with blanks in place of the names.
  for (int k = 1; k <= 5; ++k)
    system_rows += "              " + std::to_string(k) + ".  " + B7 + "             " + B7 + "\n";
  // Off does not mean the same on each line. The speaker, public address and mute lines lose their
  // Active and output values, but alarm mode 0 is a real mode, "Follow WHC Icon", and keeps them.
  // With dual control and multiple radio both off, the lines that depend on them keep only their
  // labels. Termination 0 prints Auto, and a zero control unit prints CU B.
  EXPECT_EQ(r.text,
            "\n"
            "                    ***  TAVEN Only Radio Options  ***\n"
            "\n"
            "  Ignition Options\n"
            "           Transmit:           Disable       Hookswitch Option:  Disable\n"
            "           External Alarm:     Disable         Aux Input 1:              \n"
            "           Siren & Lights:     Disable         Aux Input 2:              \n"
            "           Transmit Emergency: Disable\n"
            "\n"
            "\n"
            "                       ***  TAVEN Speaker & Alarm Options ***\n"
            "\n"
            "       External Speaker: Disable        External Alarm: Follow WHC Icon      \n"
            "                                             Active:  Low  Ouput: 0\n"
            "\n"
            "       Public Address: Disable          External Alarm2: Follow WHC Icon     \n"
            "                                             Active:  Low  Ouput: 0\n"
            "\n"
            "       Dual Ctrl Speaker: Disable       External Mute: Disable\n"
            "                                \n"
            "                                \n"
            "\n"
            "                     ***  TAVEN Network Configuration  ***\n"
            "\n"
            "        Dual Control:   Disable        Network Termination:  Auto   \n"
            "        Audio Mode:                      Multiple Radio:     Disable\n"
            "                                         Radio Type:         \n"
            "        Switching Mode:                  Power Up volume:    \n"
            "                                         Mute Timeout:       \n"
            "        Siren & Light Options\n"
            "           Controller ID:              Auxiliary Inputs\n"
            "           Serial Connection:            Aux Input 1 CU:  CU B\n"
            "                                         Aux Input 2 CU:  CU B\n"
            "\n"
            "\n"
            "                ***  TAVEN Master Radio Configuration  ***\n"
            "\n"
            "                       Received Audio:  Summed\n"
            "                              Display:  \n"
            "                       RX Select Time:  0.0\n"
            "                       Power Up Radio:  Disable\n"
            "                                Radio:  \n"
            "                  RX Emergency Select:  Disable\n"
            "\n"
            "\n"
            "\n"
            "                    ***  TAVEN System / Group  ***\n"
            "\n"
            "                  Systems            Group/Channel\n" +
                system_rows + page_heading(1) + SIREN_HEAD + "            Timeout: 0  " +
                SIREN_COLUMNS + siren_rows);
  // The page heading leaves the counter at 3 and the siren block adds a fixed 8, although it
  // prints 16 lines. The counter therefore cannot be checked by counting newlines.
  EXPECT_EQ(r.line_counter, 3 + 8);
}

TEST(PrintoutTaven, EverythingOn) {
  auto p = all_on();
  const SectionRun r = section_run(printout_section_taven_options, *p);
  // These rows are the three byte rows of all_on in the same order: WAIL has every mark, YELP the
  // first and last, and SL1 none, but with Can from its lowest flag bit.
  std::string siren_rows = siren_row("WAIL", "Wail ", "*********", "Can", "Mon ") +
                           siren_row("YELP", "AirHn", "*       *", "Add", "Time") +
                           siren_row("SL1", "Dis  ", "         ", "Can", "Tog ");
  for (const char* name : {"SL2", "SL3", "SL4", "SL5", "SL6", "SL7", "SL8"})
    siren_rows += siren_row(name, "Dis  ", "         ", "Add", "Tog ");
  // The second alarm is in mode 3, so its line reads Disabled and the line below holds blanks
  // where the first alarm shows its pair; the stored output 9 must not appear. The auxiliary
  // control units print CU A for 1 and CU B for 0.
  EXPECT_EQ(r.text,
            "\n"
            "                    ***  TAVEN Only Radio Options  ***\n"
            "\n"
            "  Ignition Options\n"
            "           Transmit:           Enable        Hookswitch Option:  Enable \n"
            "           External Alarm:     Enable          Aux Input 1:      SIREN   \n"
            "           Siren & Lights:     Enable          Aux Input 2:      HORN    \n"
            "           Transmit Emergency: Enable \n"
            "\n"
            "\n"
            "                       ***  TAVEN Speaker & Alarm Options ***\n"
            "\n"
            "       External Speaker: Enable         External Alarm: One 1 sec. pulse    \n"
            "          Active:  Hi   Output: 4         Active:  Hi   Ouput: 2\n"
            "\n"
            "       Public Address: Enable           External Alarm2: Disabled            \n"
            "          Active:  Hi   Ouput: 5                                  \n"
            "\n"
            "       Dual Ctrl Speaker: Enable        External Mute: Enable \n"
            "          Active:  Hi   Output: 6\n"
            "          Active:  Low  Output: 4\n"
            "\n"
            "                     ***  TAVEN Network Configuration  ***\n"
            "\n"
            "        Dual Control:   Enable         Network Termination:  Enable \n"
            "        Audio Mode:     Parallel         Multiple Radio:     Enable\n"
            "                                         Radio Type:         Master\n"
            "        Switching Mode: Slave            Power Up volume:    9\n"
            "                                         Mute Timeout:       3.5\n"
            "        Siren & Light Options\n"
            "           Controller ID:      CU B    Auxiliary Inputs\n"
            "           Serial Connection:  CU B      Aux Input 1 CU:  CU A\n"
            "                                         Aux Input 2 CU:  CU B\n"
            "\n"
            "\n"
            "                ***  TAVEN Master Radio Configuration  ***\n"
            "\n"
            "                       Received Audio:  First\n"
            "                              Display:  Alternate\n"
            "                       RX Select Time:  1.5\n"
            "                       Power Up Radio:  Enable\n"
            "                                Radio:  Slave \n"
            "                  RX Emergency Select:  Enable\n"
            "\n"
            "\n"
            "\n"
            "                    ***  TAVEN System / Group  ***\n"
            "\n"
            "                  Systems            Group/Channel\n"
            "              1.  DISPATCH             FIRE   \n"
            "              2." +
                std::string(29, ' ') +
                "\n"
                "              3." +
                std::string(29, ' ') +
                "\n"
                "              4." +
                std::string(29, ' ') +
                "\n"
                "              5.  S5                  G5     \n" +
                page_heading(1) + SIREN_HEAD + "            Timeout: 30 " + SIREN_COLUMNS +
                siren_rows);
}

// Single options against the lines they govern.
TEST(PrintoutTaven, GovernedLines) {
  // Each case changes one byte of all_on. In the external mute byte, bit 0 turns it on, bit 1
  // chooses Hi, and the output is the value AND 4: 5 prints Low and 4, 3 prints Hi and 0, and 4 is
  // off. In the network flags, 0x80 alone fills the dual control lines and 0x02 alone the multiple
  // radio lines. An alarm mode beyond the known ones prints a blank name but keeps its pair,
  // unlike mode 3, which blanks the pair.
  const struct {
    // The label is printed when a case fails, since several cases share a field and the field
    // alone would not tell them apart.
    const char* what;
    U8Field field;
    uint8_t value;
    // Many texts span several lines, so they also check that a governed line turns blank or keeps
    // its place, not just that a word occurs.
    const char* text;
  } cases[] = {
      {"mute timeout infinite", opt::MUTE_TIMEOUT, 255, "Mute Timeout:       INF\n"},
      {"mute timeout 0", opt::MUTE_TIMEOUT, 0, "Mute Timeout:       0.0\n"},
      {"external mute off", opt::EXTERNAL_MUTE, 4,
       "External Mute: Disable\n          Active:  Hi   Output: 6\n"
       "                                \n"},
      {"external mute high", opt::EXTERNAL_MUTE, 3, "\n          Active:  Hi   Output: 0\n\n"},
      {"alarm output beyond", opt::EXT_ALARM_MODE, 7,
       "External Alarm:                     \n          Active:  Hi   Output: 4         Active:"},
      {"alarm disabled", opt::EXT_ALARM_MODE, 3,
       "External Alarm: Disabled            \n          Active:  Hi   Output: 4                    "
       "              \n\n"},
      {"termination beyond", opt::NETWORK_TERMINATION, 3, "Network Termination:         \n"},
      {"display selected", opt::OPTIONS_992, 0x80, "Display:  Selected\n"},
      {"master radio", opt::OPTIONS_992, 0x20,
       "Power Up Radio:  Enable\n                                Radio:  Master\n"},
      {"speaker off", opt::TAVEN_OUTPUT_FLAGS, 0x00,
       "External Alarm: One 1 sec. pulse     \n"
       "                                             Active:  Low  Ouput: 2"},
      {"radio type slave", opt::NETWORK_FLAGS, 0x02,
       "        Audio Mode:                      Multiple Radio:     Enable\n"
       "                                         Radio Type:         Slave\n"
       "        Switching Mode:                  Power Up volume:    9\n"},
      {"dual control only", opt::NETWORK_FLAGS, 0x80,
       "        Audio Mode:     Active CU        Multiple Radio:     Disable\n"
       "                                         Radio Type:         \n"
       "        Switching Mode: Independent      Power Up volume:    \n"
       "                                         Mute Timeout:       \n"
       "        Siren & Light Options\n"
       "           Controller ID:      CU A    Auxiliary Inputs\n"
       "           Serial Connection:  CU A  "},
  };
  for (const auto& c : cases) {
    // The fixture is rebuilt for each case, so every result comes from a single changed byte.
    auto p = all_on();
    set(p->options, c.field, c.value);
    const std::string t = section_run(printout_section_taven_options, *p).text;
    // A failure prints the whole section, because a mismatch is often only a few blanks in a
    // neighbouring column.
    EXPECT_NE(t.find(c.text), std::string::npos) << c.what << "\n" << t;
  }
}

// Names without their NUL are cut at their field's width.
TEST(PrintoutTaven, TextsAreBounded) {
  auto p = all_on();
  // The nine letters replace "SIREN" and its NUL, so nothing inside the field ends the name.
  for (size_t i = 0; i < 9; ++i) p->options.b[opt::AUX1_FUNCTION.off + i] = 'Q';
  // Index 4 is the fifth and last system row, whose group name was "G5".
  for (size_t i = 0; i < 9; ++i) p->options.b[opt::SG_KEY_GROUP.at(4).off + i] = 'R';
  const std::string t = section_run(printout_section_taven_options, *p).text;
  // The newline straight after the ninth letter shows that the reader stops at the field's end.
  // Shorter names are padded to eight columns, as "SIREN" is in the full text.
  EXPECT_NE(t.find("Aux Input 1:      QQQQQQQQQ\n"), std::string::npos);
  // The system name in the same row is left as it was, so the overlong group name must not disturb
  // the columns before it.
  EXPECT_NE(t.find("              5.  S5                  RRRRRRRRR\n"), std::string::npos);
}
