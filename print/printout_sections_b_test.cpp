// The later printout sections as text: alternate Tonelocks, DTMF and status keys,
// priority scan, macros, power-up, supervisory, scan and signalling options, system
// scan, agency partition, radio texts and tones.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "print/print_testutil.h"
#include "print/printout.h"

namespace {

// The heading the listing writes when a page starts, for page 2. Runs begin on page 1, so the
// first page break in a run gives exactly this text. It holds three line feeds, which is why a
// fresh page continues with the line counter at 3.
const std::string PAGE2 = "\f\n" + std::string(67, ' ') + "Page 2\n\n";

// What one section leaves behind: its text and the page state after it. The unnamed namespace
// keeps this type apart from the SectionRun in printout_sections_a_testutil.h, which has other
// members; including that header here would make the plain name ambiguous inside the tests.
struct SectionRun {
  std::string text;
  ListingPage page;
};

// Writes one section with the line counter at `counter` on page 1.
SectionRun run(PrintoutSectionFn fn, const Personality& p, int counter = 10) {
  // The section writes through out into s, so s is declared first and outlives it. Both results
  // are copied out before the two locals go. A return value other than 1 fails the test but still
  // hands back the text, because EXPECT_EQ does not leave the function.
  ListingString s;
  Listing out(s);
  // Sets the line counter first and the page number second. The default counter of 10 is the
  // starting term in the counter sums below, so changing the default means changing those sums.
  // The value is narrowed to 16 bits.
  out.page = {static_cast<int16_t>(counter), 1};
  Printout pr{out, p, PRINT_FORMAT_BRIEF};
  EXPECT_EQ(fn(pr), 1);
  return {s.text(), out.page};
}

// The fixture's two systems (0 trunked DISPATCH, 1 conventional CONV2) with all radio
// options and alternate Tonelocks cleared.
std::unique_ptr<Personality> fixture() {
  // Clearing the options after the fixture is built means an option a test does not set is zero,
  // so expected texts can show the zero state of the rest. The system records keep the fixture's
  // values, and tests rely on their names and types.
  auto p = print_fixture_personality();
  p->options = RadioOptionsBlock{};
  p->alt_tonelocks = {};
  p->wide_scan = WideScanMatrix{};
  return p;
}

// Overwrites record i completely and makes it the last one in use. Calls must therefore go in
// ascending order: adding record 2 and then record 1 would leave a count of 2 and drop record 2
// from the listing.
void add_system(Personality& p, int i, uint8_t type, const char* name) {
  p.systems[i] = SystemRecord{};
  set(p.systems[i], sys::TYPE, type);
  set(p.systems[i], sys::NAME, name);
  section_count_set(p, Section::systems, i + 1);
}

// Fills slot i only and keeps no count; the section finds the end of the table by the first unused
// slot, so a gap hides what comes after it. Flags 0 print STE as Yes and flags 1 print it as No.
void tonelock(Personality& p, int i, const char* name, const char* tx, const char* rx,
              uint8_t flags) {
  set(p.alt_tonelocks[i], atl::NAME, name);
  set(p.alt_tonelocks[i], atl::TX_CODE, tx);
  set(p.alt_tonelocks[i], atl::RX_CODE, rx);
  set(p.alt_tonelocks[i], atl::ALT_TONELOCK_FLAGS, flags);
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa". The callers pass a line feed, which makes this a count of rows.
int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// ---- alternate Tonelocks -------------------------------------------------------------------

TEST(PrintoutAltTonelock, NoneDefined) {
  // Slot 0 stays empty and slot 1 is filled, so the section must take the table as empty and print
  // the notice in place of the column heading.
  auto p = fixture();
  tonelock(*p, 1, "LATER", "67.0", "67.0", 0);  // only leading records count
  const SectionRun r = run(printout_section_alt_tonelock, *p);
  EXPECT_EQ(r.text,
            "\n                    ***  Alternate Tonelocks  ***\n"
            "\n             *** No Alternate Tonelock data defined ***\n");
  // The counter moves by 5 while the text holds four line feeds. It follows what the section adds
  // to it, not the characters written, so expected counters can't be worked out by counting line
  // feeds.
  EXPECT_EQ(r.page.line_counter, 15);
}

// Three records in use: two rows, 1 beside 3 and 2 alone; a record after the first
// unused one is not listed.
TEST(PrintoutAltTonelock, TwoColumns) {
  auto p = fixture();
  // Slots 0 to 2 are filled, slot 3 is left empty and slot 4 is filled again. The gap ends the
  // list at three records, and AFTER must not appear.
  tonelock(*p, 0, "TL1", "67.0", "71.9", 0);
  tonelock(*p, 1, "TL2", "100.0", "", 1);
  tonelock(*p, 2, "TL3", "D023", "D754", 0);
  tonelock(*p, 4, "AFTER", "1", "2", 0);
  const SectionRun r = run(printout_section_alt_tonelock, *p);
  // Three records need (3 + 1) / 2 = 2 rows, and numbering runs down the columns: 1 and 2 on the
  // left, 3 on the right. The empty RX code of TL2 prints as spaces, so its STE value stays in its
  // column.
  EXPECT_EQ(r.text,
            "\n                    ***  Alternate Tonelocks  ***\n"
            "\n     Num Name     TX TL RX TL  STE    Num Name     TX TL RX TL  STE\n"
            " --------------------------------------------------------------------------\n"
            "      1  TL1       67.0  71.9  Yes     3  TL3       D023  D754  Yes\n"
            "      2  TL2       100.0       No \n");
  // The last term is the number of rows, not of records: three records add 2, giving 16.
  EXPECT_EQ(r.page.line_counter, 10 + 1 + 3 + 2);
}

// ---- DTMF options, status keys, priority scan, macros ------------------------------------------

TEST(PrintoutDtmfKeysMacros, WholeSection) {
  auto p = fixture();
  // A reference into p, so each set below changes the personality that is printed. The values
  // include limits: 65535 is the largest 16-bit delay and fills the five-character column before
  // msecs, and a mode hang time of 255 prints as INF.
  RadioOptionsBlock& o = p->options;
  set(o, opt::OPTIONS_979, uint8_t{0x01});
  set(o, opt::DTMF_DIGIT_LENGTH, uint16_t{100});
  set(o, opt::DTMF_STAR_LENGTH, uint16_t{150});
  set(o, opt::DTMF_HANG_DELAY, uint16_t{1000});
  set(o, opt::DTMF_PAUSE_DELAY, uint16_t{500});
  set(o, opt::DTMF_INTERDIGIT_DELAY, uint16_t{60});
  set(o, opt::DTMF_ATTACK_DELAY, uint16_t{65535});

  set(o, opt::MODE_HANG_TIME, uint8_t{255});
  set(o, opt::STATUS_SELECT_TIME, uint8_t{7});
  set(o, opt::STATUS_ALIAS.at(0), "AVAIL");
  set(o, opt::STATUS_ID.at(0), uint8_t{1});
  set(o, opt::MESSAGE_ALIAS.at(0), "ENROUTE");
  set(o, opt::MESSAGE_ID.at(0), uint8_t{200});
  // Writes the bytes directly to fill the whole alias field without a terminator. The ST9 row must
  // show exactly nine Z and then its ID, so reading the alias has to stop at the field's width and
  // not run on into the next bytes.
  for (size_t i = 0; i < 9; ++i) o.b[opt::STATUS_ALIAS.at(9).off + i] = 'Z';  // no NUL
  set(o, opt::STATUS_ID.at(9), uint8_t{255});

  set(o, opt::XQP_SCAN_HANG_TIME, uint8_t{7});
  set(p->systems[1], sys::SYSTEM_FLAGS, uint8_t{0xC4});
  set(p->systems[1], sys::P1_SYSTEM_NAME, "DISPATCH");
  set(p->systems[1], sys::P1_CHANNEL_NAME, "CH1");

  // Macro 1: twelve keystrokes; macro 2: ten; macro 3 ends at its empty keystroke 2.
  const uint8_t codes[20] = {0, 1, 2, 3, 7, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 3};
  // Codes 0 to 3 print as Press & Release, Press, Release and Follow; 7 lies beyond them and
  // prints blank, as key 5 shows. Code 3 in the last place checks that key 20 prints its
  // activation although it has no keystroke.
  for (int s = 0; s < 20; ++s) set(o, opt::macro_activation(0, s), codes[s]);
  // Twelve keystrokes don't fit one column of ten, so macro 1 prints in two columns with all
  // twenty positions, 13 to 20 with an empty stroke. Macro 2 below has exactly ten and stays in
  // one column.
  for (int s = 0; s < 12; ++s) set(o, opt::macro_step(0, s), "A" + std::to_string(s + 1));
  // Macro 3 then gets strokes 1 and 3 but not 2. Its list stops at the gap, so C3 must not be
  // printed, while the wholly empty macros 4 to 10 print as not defined.
  for (int s = 0; s < 10; ++s) set(o, opt::macro_step(1, s), "B" + std::to_string(s + 1));
  set(o, opt::macro_step(2, 0), "C1");
  set(o, opt::macro_step(2, 2), "C3");

  // Status and message entries 1 to 8 are unset but still listed, each with a blank alias and ID
  // 0. The digit is appended as a character, which works because these entry numbers have one
  // digit.
  std::string empty_status_rows;
  for (char d = '1'; d <= '8'; ++d)
    empty_status_rows += std::string("         ST") + d + "              0               MSG " + d +
                         "             0  \n";
  std::string macro2_rows;
  for (int s = 1; s <= 10; ++s) {
    std::string n = std::to_string(s), k = "B" + n;
    // resize pads with spaces to the column widths, two for the key number and six for the stroke.
    // That makes "1" into "1 " and "B10" into "B10" with three spaces, while "10" already fits.
    n.resize(2, ' ');
    k.resize(6, ' ');
    macro2_rows += "               " + n + "  " + k + " Press & Release\n";
  }
  // Joins the blocks in the order the section writes them. The page heading stands between
  // priority scan and macros because only there is the counter past the limit for the next block;
  // a change in any earlier block's count can move it.
  const std::string expected =
      "\n                    ***  DTMF Radio Options  ***\n\n"
      "                    Dtmf Side Tone:    Muted  \n\n"
      "                    0-9 Tone Length:   100   msecs\n"
      "                    *, # Tone Length:  150   msecs\n\n"
      "                    Dtmf Hang Delay:   1000  msecs\n"
      "                    Dtmf Pause Delay:  500   msecs\n"
      "                    Interdigit Delay:  60    msecs\n"
      "                    Dtmf Attack Delay: 65535 msecs\n"
      // status keys
      "\n                *** Status / Message Keys  ***\n\n"
      "                     Mode Hang Time:  INF\n"
      "                     Select Time:     7\n"
      "                     Transmit Type:   Auto\n\n"
      "        Status  Alpha     ID            Message   Alpha     ID \n"
      "         ST0    AVAIL     1               MSG 0   ENROUTE   200\n" +
      empty_status_rows +
      "         ST9    ZZZZZZZZZ  255             MSG 9             0  \n"
      // priority scan
      "\n\n                 ***  TRAXO Conventional Priority Scan  ***\n\n"
      "                           Scan Hang Time:  3\n\n"
      "                 Sys  Name      P1 System   Channel        TX\n"
      "                  1  DISPATCH                             P1 Sys\n"
      "                  2  CONV2      DISPATCH    CH1           Cur Sys\n" +
      // macros, on page 2: the counter was 49
      PAGE2 +
      "\n                      ***  Macro Key Definitions   ***\n\n"
      "         Macro # 1  Key Definition:\n"
      "              Key  Stroke Activate          Key  Stroke  Activate\n"
      "               1   A1     Press & Release    11  A11     Press          \n"
      "               2   A2     Press              12  A12     Release        \n"
      "               3   A3     Release            13          Press & Release\n"
      "               4   A4     Follow             14          Press & Release\n"
      "               5   A5                        15          Press & Release\n"
      "               6   A6     Press & Release    16          Press & Release\n"
      "               7   A7     Press & Release    17          Press & Release\n"
      "               8   A8     Press & Release    18          Press & Release\n"
      "               9   A9     Press & Release    19          Press & Release\n"
      "               10  A10    Press & Release    20          Follow         \n"
      "         Macro # 2  Key Definition:\n"
      "              Key  Stroke Activate\n" +
      macro2_rows +
      "         Macro # 3  Key Definition:\n"
      "              Key  Stroke Activate\n"
      "               1   C1     Press & Release\n"
      "         Macro # 4  Key Definition:  -- Not Defined --\n"
      "         Macro # 5  Key Definition:  -- Not Defined --\n"
      "         Macro # 6  Key Definition:  -- Not Defined --\n"
      "         Macro # 7  Key Definition:  -- Not Defined --\n"
      "         Macro # 8  Key Definition:  -- Not Defined --\n"
      "         Macro # 9  Key Definition:  -- Not Defined --\n"
      "         Macro # 10 Key Definition:  -- Not Defined --\n";
  const SectionRun r = run(printout_section_dtmf_keys_macros, *p);
  EXPECT_EQ(r.text, expected);
  // 10 + 13 + 10 + 16 = 49 > 43: the macros start page 2 at 3, then count 16.
  EXPECT_EQ(r.page.line_counter, 19);
  // One page break in the whole section: the run began on page 1, and the macros did not need a
  // second new page.
  EXPECT_EQ(r.page.page_number, 2);
}

TEST(PrintoutDtmfKeysMacros, HangTimes) {
  // The mode hang time prints as stored, while the scan hang time prints as half the stored value,
  // rounded down: 1 gives 0, and 7 in the test above gives 3. In both, 255 means INF, so it has to
  // be tested before any halving, which would give 127.
  const struct {
    uint8_t mode, scan;
    const char *mode_text, *scan_text;
  } cases[] = {{255, 255, "INF\n", "INF\n\n"}, {0, 0, "0\n", "0\n\n"}, {254, 1, "254\n", "0\n\n"}};
  for (const auto& c : cases) {
    auto p = fixture();
    set(p->options, opt::MODE_HANG_TIME, c.mode);
    set(p->options, opt::XQP_SCAN_HANG_TIME, c.scan);
    const std::string t = run(printout_section_dtmf_keys_macros, *p).text;
    // The case texts end in a line feed, so the match covers the whole value: an expected 0 can't
    // be met by a longer number that begins with 0.
    EXPECT_NE(t.find(std::string("Mode Hang Time:  ") + c.mode_text), std::string::npos)
        << int(c.mode);
    EXPECT_NE(t.find(std::string("Scan Hang Time:  ") + c.scan_text), std::string::npos)
        << int(c.scan);
  }
}

// ---- power-up, supervisory and scan options ----------------------------------------------------

TEST(PrintoutPowerUp, WholeSection) {
  auto p = fixture();
  RadioOptionsBlock& o = p->options;
  set(o, opt::POWER_UP_FLAGS, uint8_t{0xCD});  // bits 0, 2, 3, 6, 7
  set(o, opt::OPTIONS_979, uint8_t{0x40});
  set(o, opt::OPTIONS_981, uint8_t{0x20});
  set(o, opt::POWER_UP_SYSTEM, "SYSA");
  set(o, opt::POWER_UP_GROUP, "GRPA");
  set(o, opt::INVERTED_CONTRAST, uint8_t{5});
  set(o, opt::NORMAL_CONTRAST, uint8_t{12});
  set(o, opt::POWER_UP_SQUELCH_LEVEL, uint8_t{10});
  const SectionRun r = run(printout_section_power_up, *p);
  // The squelch level is printed in hexadecimal, so 10 appears as a, while the contrast values 5
  // and 12 are decimal. The shorter Enable and On are padded to the width of Disable and Off where
  // more text or the line end follows.
  EXPECT_EQ(r.text,
            "\n                    ***  Power Up Options  ***\n\n"
            "   Power Up System/Group:    Enable         Power Up Contrast:   Disable\n"
            "            System:          SYSA             Inverted Contrast: 5 \n"
            "            Group:           GRPA             Normal Contrast:   12\n\n"
            "   Power Up External Alarm:  Enable          Power Up PVT Mode:  Disable\n"
            "   Power Up External Alarm2: Enable          Power Up Tone:      Enable \n"
            "   Power Up Ext Alarm Restart: Disabled\n\n"
            "   Power Up Scan:  Enable    Squelch:      Disable     Key Pad Lock:       Disable\n"
            "      Scan State:     On     Squelch Level:  a         Key Pad State:    On \n\n");
  // The section counts 13 lines, from 10 to 23.
  EXPECT_EQ(r.page.line_counter, 23);
}

// The scan state is blank while power-up scan is off, whatever its own bit holds.
TEST(PrintoutPowerUp, ScanStateAndSquelchLevel) {
  // Bit 3 turns power-up scan on and bit 2 holds its state. 0x04 has the state without the scan
  // and prints blank, 0x08 has the scan alone and prints Off, and 0xCD in the test above has both
  // and prints On. Level 255 prints as ff, and the extra digit pushes the rest of that line one
  // place right.
  const struct {
    uint8_t flags, squelch;
    const char* line;
  } cases[] = {
      {0x04, 10,
       "      Scan State:            Squelch Level:  a         Key Pad State:    Off\n\n"},
      {0x00, 255,
       "      Scan State:            Squelch Level:  ff         Key Pad State:    Off\n\n"},
      {0x08, 0, "      Scan State:     Off    Squelch Level:  0         Key Pad State:    Off\n\n"},
  };
  for (const auto& c : cases) {
    auto p = fixture();
    set(p->options, opt::POWER_UP_FLAGS, c.flags);
    set(p->options, opt::POWER_UP_SQUELCH_LEVEL, c.squelch);
    const std::string t = run(printout_section_power_up, *p).text;
    // Compares from the scan state to the end of the text, so this must be the section's last
    // line, with its blank line after it. If the label were not found, substr would throw
    // std::out_of_range and the test would fail there.
    EXPECT_EQ(t.substr(t.rfind("      Scan State:")), c.line) << int(c.flags);
  }
}

TEST(PrintoutSupervisory, WholeSection) {
  auto p = fixture();
  RadioOptionsBlock& o = p->options;
  set(o, opt::OPTIONS_980, uint8_t{0x10});
  set(o, opt::SUPERVISORY_FLAGS, uint8_t{0x0D});  // bits 0, 2, 3
  set(o, opt::EMERGENCY_KEY_PRESS_DELAY, 1.5);
  set(o, opt::EMERGENCY_AUTOKEY_TIMEOUT, 10.0);
  set(o, opt::EMERGENCY_AUTO_CYCLE_TIMEOUT, 0.0);
  const SectionRun r = run(printout_section_supervisory, *p);
  // The timeouts are floating-point values printed with one decimal. Zero has no special word and
  // prints as 0.0. The Emergency Timeouts heading has a line to itself, so the left column has a
  // gap between Clear Emergency and Emergency Lock.
  EXPECT_EQ(r.text,
            "\n                    ***  Supervisory Options  ***\n\n"
            "   Declare Emergency:   Enable \n"
            "   Clear Emergency:     Enable \n"
            "                                       Emergency Timeouts:\n"
            "   Emergency Lock:      Disable          Key Press Delay:        1.5 secs\n"
            "   Emergency LID:       Enable           Autokey Timeout:        10.0 secs\n"
            "   Failsoft Display:    Disable          Auto Cycle Timeout: 0.0 secs\n"
            "   Drop Group Call:     Enable \n"
            "   Last Sys/Grp Recall:     Disable\n\n");
  EXPECT_EQ(r.page.line_counter, 22);
}

TEST(PrintoutScan, WholeSection) {
  auto p = fixture();
  RadioOptionsBlock& o = p->options;
  set(o, opt::SCAN_HANG_TIME, 3.5);
  set(o, opt::SCAN_LIST, uint8_t{1});
  set(o, opt::P1_PROGRAMMING, uint8_t{2});
  set(o, opt::SCAN_FLAGS, uint8_t{0x05});  // bits 0 and 2
  set(o, opt::TX_DATA_LOCKOUT, 2.6);
  set(o, opt::RX_DATA_LOCKOUT, 12.0);
  // The lockout times are printed without decimals and are rounded, not cut: 2.6 gives 3. The scan
  // hang time in the first half keeps two decimals, so 3.5 gives 3.50.
  const std::string tail =
      "\n          ***  Conventional Scan Options      Trunked Scan Options ***     \n\n"
      "            Scan with TL:       Enable        TX Data Lockout: 3 \n"
      "            Scan After TX:      Disable       RX Data Lockout: 12\n"
      "            Always Scan:\n"
      "            Selected Channel:    No \n";
  const SectionRun r = run(printout_section_scan, *p);
  EXPECT_EQ(r.text,
            "\n                      ***  Scan Options  ***\n\n"
            "                        Scan Hang Time:  3.50\n"
            "                        TX Select:       Scanned \n"
            "                        Scan List:       Fixed     \n"
            "                        P1 Programming:  Selected\n"
            "                        P1 Always Scan:  Yes\n" +
                tail);
  EXPECT_EQ(r.page.line_counter, 23);

  // Values beyond the tables print blanks of the tables' width.
  set(o, opt::SCAN_LIST, uint8_t{3});
  set(o, opt::P1_PROGRAMMING, uint8_t{200});
  set(o, opt::OPTIONS_980, uint8_t{0x08});
  set(o, opt::SCAN_FLAGS, uint8_t{0x0A});  // bits 1 and 3
  // A second run on the same personality, with the values not set again still in force. 0x0A holds
  // the low flag bits that 0x05 left clear, so the flags swap: P1 Always Scan goes to No, while
  // Scan After TX and Selected Channel turn on.
  const std::string t = run(printout_section_scan, *p).text;
  // The blanks keep the width of the table entries, ten characters for the scan list and eight for
  // P1 programming. Indexes 3 and 200 both lie past their tables and must not be used to read from
  // them.
  EXPECT_NE(t.find("TX Select:       Selected\n"
                   "                        Scan List:                 \n"
                   "                        P1 Programming:          \n"
                   "                        P1 Always Scan:  No \n"),
            std::string::npos);
  EXPECT_NE(t.find("Scan After TX:      Enable "), std::string::npos);
  EXPECT_NE(t.find("Selected Channel:    Yes\n"), std::string::npos);
}

// ---- the signalling section ----------------------------------------------------------------

TEST(PrintoutSignalling, WholeSection) {
  auto p = fixture();
  RadioOptionsBlock& o = p->options;
  set(o, opt::QZSTAR_MODE, uint8_t{2});
  set(o, opt::QZSTAR_ID, uint32_t{4660});
  set(o, opt::QZSTAR_EMERGENCY, uint8_t{1});
  set(o, opt::QZSTAR_EMERGENCY_SYSTEM, "EMSYS");
  set(o, opt::QZSTAR_EMERGENCY_CHANNEL, "EMCH");
  set(o, opt::QZSTAR_START_DELAY, uint16_t{250});
  set(o, opt::CCT_TIMEOUT, 30.0);
  set(o, opt::ICALL_TIMEOUT, uint8_t{15});
  set(o, opt::ICALL_ENTRY_TIMEOUT, 5.5);
  set(o, opt::PHONE_ENTRY_TIMEOUT, 10.0);
  set(o, opt::QUEUED_TIMEOUT, uint8_t{8});
  set(o, opt::DATA_FLAGS, uint8_t{0x12});     // bits 1 and 4
  set(o, opt::SECUVOX_FLAGS, uint8_t{0x02});  // bit 1
  set(o, opt::TX_ATTACK_DELAY, uint32_t{300});
  set(o, opt::CUE_DATA.at(0), "1A");
  set(o, opt::CUE_DATA.at(1), "2B");
  set(o, opt::CUE_DATA.at(7), "FF");
  set(o, opt::MAX_KEY_BANK, uint8_t{4});
  set(o, opt::KEY_SIZE, uint8_t{8});
  set(o, opt::K83_FLAGS, uint8_t{0x09});  // bits 0 and 3
  // The first four tones belong to group 1 and the last four to group 2, A to D in each. They
  // print with one decimal in six characters; 1234.5 fills that width exactly, and 0.0 is printed
  // rather than left blank.
  const double tones[8] = {1.5, 2.0, 100.4, 0.0, 9.9, 10.0, 11.1, 1234.5};
  for (int i = 0; i < 8; ++i) set(o, opt::VORN83_TONES.at(i), tones[i]);
  set(p->systems[1], sys::VORN83_FLAGS, uint8_t{20});  // bits 2 and 4
  add_system(*p, 2, sys::TYPE_CONVENTIONAL, "TWOGRP");
  set(p->systems[2], sys::VORN83_FLAGS, uint8_t{0x2A});  // bits 1, 3 and 5

  const SectionRun r = run(printout_section_signalling, *p);
  // Number formats differ inside one block: the CCT timeout has four decimals, the entry modes two
  // and the byte values none. CUE data sits in eight slots of four characters, so FF in slot 7
  // starts 28 characters in and the empty slots between stay as spaces. In the system table, a row
  // with D 1 leaves Q blank and a row with D 2 leaves S blank.
  EXPECT_EQ(r.text,
            "\n                      ***  QZ-Star Options  ***\n\n"
            "                     QZ-STAR:  Both       ID: 4660 \n"
            "                     Emergency QZSTAR:    Program \n"
            "                     Emergency System:    EMSYS   \n"
            "                     Emergency Channel:   EMCH    \n"
            "                     Start Delay:         250  msecs\n"
            "\n                      ***   Radio Timeouts  ***\n\n"
            "                     CCT Timeout:            30.0000\n"
            "                     Indv. Call Timeout:     15\n"
            "                     Indv. Call Entry Mode:  5.50\n"
            "                     Phone Call Entry Mode:  10.00\n"
            "                     Queued Timeout:         8\n"
            "\n                      ***   Radio Data Options  ***\n\n"
            "                     Data:             Enabled\n"
            "                     Data Host Radio:  Yes\n"
            "                     Data Only Radio:  No\n"
            "                     PTT TX Data:      Disabled\n"
            "                     PTT RX Data:      Disabled\n"
            "\n                      ***   Secuvox Options  ***\n\n"
            "                     Encrypt Mode:        Forced On\n"
            "                     TX Attack Delay:     300 msecs\n"
            "                     TX Data Polarity:    Inverted\n"
            "                     RX Data Polarity:    Normal\n"
            "                              CUE Data\n"
            "                     1A  2B                      FF\n"
            "                     MAX Key Bank:        4\n"
            "                     Encryption Key Size: 8\n"
            "\n                      ***    Vorn 83 Data   ***\n\n"
            "           QZ   Tone A  Tone B  Tone C  Tone D\n"
            "  Group 1: Yes  1.5     2.0     100.4   0.0    K83 Auto Reset:        Yes\n"
            "  Group 2: No   9.9     10.0    11.1    1234.5 K83 Disable after PTT: No\n"
            "\n                      System     D  T  Q  S  G  I\n"
            "                      CONV2      1  Y     N  Y  N\n"
            "                      TWOGRP     2  N  Y     N  Y\n");
  // Five headed blocks at 8 each give 50. The text has 45 line feeds, since the Secuvox block and
  // the system table are longer than 8 lines, so the counter is not a line count here.
  EXPECT_EQ(r.page.line_counter, 10 + 5 * 8);
}

TEST(PrintoutSignalling, QzStarValuesBeyondTheTables) {
  auto p = fixture();
  set(p->options, opt::QZSTAR_MODE, uint8_t{4});
  set(p->options, opt::QZSTAR_EMERGENCY, uint8_t{3});
  // Both values lie just beyond what the tables name and print as spaces of the usual width, so
  // the ID that follows the mode stays in its column.
  const std::string t = run(printout_section_signalling, *p).text;
  EXPECT_NE(t.find("QZ-STAR:             ID: 0    \n"), std::string::npos);
  EXPECT_NE(t.find("Emergency QZSTAR:            \n"), std::string::npos);
}

// Only the first six conventional systems are listed; trunked ones are passed over.
TEST(PrintoutSignalling, Vorn83SystemTable) {
  const std::string heading = "\n                      System     D  T  Q  S  G  I\n";
  auto p = fixture();
  // Record 0 stays the trunked DISPATCH, and S1 takes the place of CONV2. That gives nine
  // conventional systems in records 1 to 9, so a limit on records instead of on conventional ones
  // would end the table at S5.
  for (int i = 1; i <= 9; ++i) {
    add_system(*p, i, sys::TYPE_CONVENTIONAL, ("S" + std::to_string(i)).c_str());
    set(p->systems[i], sys::VORN83_FLAGS, uint8_t{0x40});
  }
  const std::string t = run(printout_section_signalling, *p).text;
  // The table is the last thing the section writes, so the text after its heading holds rows only.
  // Line feeds there count systems, and the search for DISPATCH can't meet the name elsewhere in
  // the section.
  const std::string table = t.substr(t.find(heading) + heading.size());
  EXPECT_EQ(count_of(table, "\n"), 6);
  EXPECT_NE(table.find("                      S6         1  N     Y  N  N\n"), std::string::npos);
  EXPECT_EQ(table.find("S7"), std::string::npos);
  EXPECT_EQ(table.find("DISPATCH"), std::string::npos);

  auto none = fixture();
  // Lowering the count leaves the CONV2 record stored but out of use. The heading is still printed
  // and nothing comes after it.
  section_count_set(*none, Section::systems, 1);  // the trunked system alone
  const std::string u = run(printout_section_signalling, *none).text;
  EXPECT_EQ(u.substr(u.size() - heading.size()), heading);
}

// ---- system scan and agency partition ----------------------------------------------------------

TEST(PrintoutSystemScan, WholeSection) {
  auto p = fixture();
  RadioOptionsBlock& o = p->options;
  set(o, opt::OPTIONS_980, uint8_t{0x60});  // bits 5 and 6
  set(o, opt::SCAN_TYPE_FLAGS, uint8_t{0x01});
  // Makes three systems in use. Their priority numbers count from 1: 3 in the first record names
  // THIRD, 1 in the third names DISPATCH, and the 0 left in CONV2 names none and prints blank.
  add_system(*p, 2, sys::TYPE_TRUNKED, "THIRD");
  set(p->systems[0], sys::PRIORITY_SYSTEM, uint8_t{3});
  set(p->systems[2], sys::PRIORITY_SYSTEM, uint8_t{1});
  set(p->systems[0], sys::SYSTEM_SCAN_FLAGS, uint8_t{0x04});
  set(p->systems[3], sys::NAME, "UNUSED");  // named in the heading though not in use
  // The first index is the row's system and the second the column's. Only the value 1 prints as
  // On: the 2 at (1, 0) must come out as Off, like a 0. The diagonal is not set because a system's
  // own column prints dashes.
  p->wide_scan.at(0, 1) = 1;
  p->wide_scan.at(0, 2) = 0;
  p->wide_scan.at(1, 0) = 2;
  p->wide_scan.at(1, 2) = 1;
  p->wide_scan.at(2, 0) = 1;
  p->wide_scan.at(2, 1) = 0;
  set(o, opt::VELTRANE_PRIORITY_MIN, uint8_t{10});
  set(o, opt::VELTRANE_PRIORITY_TRANSITION, uint8_t{20});
  set(o, opt::VELTRANE_OTHER_MIN, uint8_t{30});
  set(o, opt::VELTRANE_OTHER_TRANSITION, uint8_t{40});
  set(o, opt::VELTRANE_SWITCH_DELTA, uint8_t{5});
  set(o, opt::VELTRANE_SAMPLE_TIME, uint8_t{4});
  set(o, opt::VELTRANE_SENSITIVITY, uint8_t{3});
  set(o, opt::WIDE_SCAN_CC_LOOP, uint8_t{6});
  set(o, opt::PRIORITY_SCAN_TIME, uint8_t{9});
  const SectionRun r = run(printout_section_system_scan, *p);
  // The heading names four records, in use or not, while the rows cover the three in use, so
  // UNUSED appears as a column title with nothing below it. The sample time is scaled for
  // printing: the stored 4 comes out as 100. The closing blocks put the line feed before each
  // line, so the text ends without one.
  EXPECT_EQ(r.text,
            "\n                      ***  System Scan Options  ***\n\n"
            " Scan Type:  Veltrane         Tone Suppress:  No \n"
            " Priority Scan:   Enable \n"
            "\n Sys Name   VelT  Priority DISPATCH  CONV2     THIRD   \tUNUSED            \n"
            "  1  DISPATCH Dyn THIRD     ------    --On--    --Off-    \n"
            "  2  CONV2    Fix           --Off-    ------    --On--    \n"
            "  3  THIRD    Fix DISPATCH  --On--    --Off-    ------    \n"
            "\n                      ***  Veltrane Options  ***\n\n"
            "\n\tPriority System Minimum Level: 10"
            "\n\tPriority System Transition Level: 20"
            "\n\tNon-Priority System Minimum Level: 30"
            "\n\tNon-Priority System Transition Level: 40"
            "\n\tSwitch Delta: 5"
            "\n\tSystem Sample Time: 100"
            "\n\tSensitivity: 3"
            "\n                      ***  Wide Scan Options  ***\n\n"
            "\n\tScan Time: 6"
            "\n\tPriority scan time: 9");
  EXPECT_EQ(r.page.line_counter, 13);  // the matrix rows only
}

TEST(PrintoutSystemScan, ScanTypeAndPrioritySystem) {
  // Bit 5 of the first byte turns scanning on, and the type flag then chooses Veltrane or Wide
  // Area. The second case has the type flag without the scan bit and must print Disable. Tone
  // suppression follows the second byte alone.
  const struct {
    uint8_t opt980, opt981, type_flags;
    const char* line;
  } cases[] = {
      {0x20, 0x00, 0x00, " Scan Type:  Wide Area        Tone Suppress:  No \n"},
      {0x00, 0x40, 0x01, " Scan Type:  Disable          Tone Suppress:  Yes\n"},
      {0x20, 0x40, 0x01, " Scan Type:  Veltrane         Tone Suppress:  Yes\n"},
  };
  for (const auto& c : cases) {
    auto p = fixture();
    set(p->options, opt::OPTIONS_980, c.opt980);
    set(p->options, opt::OPTIONS_981, c.opt981);
    set(p->options, opt::SCAN_TYPE_FLAGS, c.type_flags);
    EXPECT_NE(run(printout_section_system_scan, *p).text.find(c.line), std::string::npos) << c.line;
  }
  // A priority system number beyond the records names no system.
  auto p = fixture();
  set(p->systems[0], sys::PRIORITY_SYSTEM, uint8_t{200});
  // With two systems in use, 200 must print the same blank as 0 and must not be used as an index
  // into the records.
  EXPECT_NE(run(printout_section_system_scan, *p)
                .text.find("  1  DISPATCH Fix           ------    --Off-    \n"),
            std::string::npos);
}

TEST(PrintoutAgencyPartition, RowsOfFive) {
  auto p = fixture();
  set(p->options, opt::AGENCY_COUNT, uint16_t{7});
  // Gives the fleets 1, 3, 5 up to 13, so each value differs from its neighbours and a shifted or
  // repeated entry would show in the rows.
  for (int j = 0; j < 7; ++j) set(p->options, opt::AGENCY_FLEETS.at(j), uint16_t(2 * j + 1));
  const SectionRun r = run(printout_section_agency_partition, *p);
  // Seven agencies make one full row of five and one of two. Agencies are numbered from 0, and a
  // line feed is written after a full row only, so the text ends in the padding of the last entry.
  EXPECT_EQ(r.text,
            "\n                        ***  Agency Partition Data  ***\n\n"
            "                            Number of Agencies:  7 \n\n"
            "                         Agency No - Fleets per Agency\n\n"
            "                      0 -1    1 -3    2 -5    3 -7    4 -9    \n"
            "                      5 -11   6 -13   ");
  // Six counted lines for the headings plus one for each row begun, here 2: 10 + 6 + 2 = 18.
  EXPECT_EQ(r.page.line_counter, 18);
}

// A number of agencies above the 33 stored is printed as it is, with the 33 fleets.
TEST(PrintoutAgencyPartition, CountAboveTheStoredFleets) {
  auto p = fixture();
  set(p->options, opt::AGENCY_COUNT, uint16_t{40});
  set(p->options, opt::AGENCY_FLEETS.at(32), uint16_t{9});
  // The count of 40 appears in the heading, but the entries stop at index 32. Thirty-three entries
  // make seven rows, the last with three, so the counter reaches 23.
  const SectionRun r = run(printout_section_agency_partition, *p);
  EXPECT_NE(r.text.find("Number of Agencies:  40\n\n"), std::string::npos);
  const std::string last_row = "\n                      30-0    31-0    32-9    ";
  EXPECT_EQ(r.text.substr(r.text.size() - last_row.size()), last_row);
  EXPECT_EQ(r.text.find("33-"), std::string::npos);
  EXPECT_EQ(r.page.line_counter, 10 + 7 + 6);
}

// ---- radio texts and tones ---------------------------------------------------------------------

TEST(PrintoutRadioText, Texts) {
  auto p = fixture();
  set(p->options, opt::RADIO_TEXT.at(0), "HELLO");
  set(p->options, opt::RADIO_TEXT.at(2), "CALL 911 %s");
  // Fills all 36 bytes of the text, so the reading must stop at the field's width. Slots 1, 3 and
  // 4 stay empty between the filled ones; unlike the Tonelock list, this one skips the gaps and
  // goes on.
  for (size_t i = 0; i < 36; ++i) p->options.b[opt::RADIO_TEXT.at(5).off + i] = 'X';  // no NUL
  const SectionRun r = run(printout_section_radio_text, *p);
  // The %s in the second text must come out unchanged, which holds only while stored text is
  // printed as data and not used as a format string.
  EXPECT_EQ(r.text, "\n\n                             ** Radio Text **\n" + std::string(17, ' ') +
                        std::string(43, '-') +
                        "\n"
                        "                       HELLO\n"
                        "                       CALL 911 %s\n"
                        "                       " +
                        std::string(36, 'X') + "\n");
  // The final 3 is one line for each text printed; skipped slots add nothing.
  EXPECT_EQ(r.page.line_counter, 10 + 1 + 4 + 3);
}

// With no text the fresh page is still started, and nothing follows it.
TEST(PrintoutRadioText, NoneStillStartsTheFreshPage) {
  auto p = fixture();
  // The page check comes before the texts are looked at. A counter of 53 is above the limit of 52
  // and gives the page heading alone, while 52 gives no output.
  EXPECT_EQ(run(printout_section_radio_text, *p, 53).text, PAGE2);
  EXPECT_EQ(run(printout_section_radio_text, *p, 52).text, "");
}

TEST(PrintoutToneEncode, Triggers) {
  const std::string head = "\n\n\n***Tone Encode Settings*** \n\n   Select tone based on: ";
  // Trigger 0 prints TRIGGER and stops, so the polarity bit set in that case has no effect. Other
  // values print SYSTEM with a name from a table, 2 being ENCODE1 and 6 EMER, and 7 is past its
  // end and prints blank. The polarity is read from tone sequence A, where 0x40 means Release.
  const struct {
    uint8_t trigger, seq_a_flags;
    std::string text;
  } cases[] = {
      {0, 0x40, head + "TRIGGER"},
      {2, 0x40,
       head + "SYSTEM \n\n    System based trigger:  ENCODE1 \n    Trigger Polarity: Release"},
      {6, 0x00,
       head + "SYSTEM \n\n    System based trigger:   EMER   \n    Trigger Polarity: Press  "},
      {7, 0x00,
       head + "SYSTEM \n\n    System based trigger:          \n    Trigger Polarity: Press  "},
  };
  for (const auto& c : cases) {
    auto p = fixture();
    set(p->options, opt::TONE_TRIGGER, c.trigger);
    set(bytes(p->options, opt::TONE_SEQUENCE_A), tseq::TRIGGER_FLAGS, c.seq_a_flags);
    const SectionRun r = run(printout_section_tone_encode, *p);
    EXPECT_EQ(r.text, c.text) << int(c.trigger);
    // The section writes lines without adding to the counter, so it stays at 10 in each case.
    EXPECT_EQ(r.page.line_counter, 10);
  }
}

TEST(PrintoutToneSequence, BothSequences) {
  auto p = fixture();
  // A view onto sequence A's bytes inside the options: what is set through it changes p itself, so
  // it must not be used after p is gone. The field given as a bare offset of 86 is the one printed
  // as Repeat Tone.
  auto a = bytes(p->options, opt::TONE_SEQUENCE_A);
  set(a, tseq::ENCODING_TYPE, uint8_t{0});
  set(a, tseq::TRIGGER_CODE, uint8_t{4});
  set(a, tseq::AUDIBLE_FLAGS, uint8_t{1});
  set(a, tseq::START_DELAY, 0.5f);
  set(a, tseq::END_DELAY, 1.25f);
  set(a, U16Field{86}, uint16_t{3});
  auto b = bytes(p->options, opt::TONE_SEQUENCE_B);
  set(b, tseq::ENCODING_TYPE, uint8_t{2});
  set(b, tseq::TRIGGER_CODE, uint8_t{2});
  set(b, tseq::TRIGGER_FLAGS, uint8_t{0x40});
  set(b, tseq::TONE_COUNT, uint8_t{2});
  set(b, tseq::TONE_NUMBER.at(0), uint16_t{1234});
  set(b, tseq::TONE_NUMBER.at(1), uint16_t{7});
  set(b, tseq::TONE_LENGTH.at(0), uint16_t{100});
  set(b, tseq::TONE_LENGTH.at(1), uint16_t{40});
  set(b, tseq::TONE_DELAY.at(1), uint8_t{255});
  const SectionRun r = run(printout_section_tone_sequence, *p);
  // Sequence A has a tone count of 0 and prints the column heading with no rows. Sequence B has
  // encoding type 2, so its rows show the tone numbers as whole numbers. Each row begins with its
  // line feed, so the text ends right after the last delay.
  EXPECT_EQ(r.text,
            "\n\n***Tone Sequence Settings***\n\n"
            "\n\n  Tone Sequence A"
            "\n\n Encoding Type: K83 Encode"
            "\n Encoding Trigger: ALTHOOKSW"
            "\n Trigger Polarity: Press  "
            "\n Tones Audible at TX: Yes"
            "\n Start Delay:\t0.50"
            "\n End Delay: 1.25"
            "\n Repeat Tone:\t3"
            "\n\n\tFreq\t\tLength\t\tDelay"
            "\n\n  Tone Sequence B"
            "\n\n Encoding Type: 5/1 Encode"
            "\n Encoding Trigger:   EMER   "
            "\n Trigger Polarity: Release"
            "\n Tones Audible at TX: No "
            "\n Start Delay:\t0.00"
            "\n End Delay: 0.00"
            "\n Repeat Tone:\t0"
            "\n\n\tFreq\t\tLength\t\tDelay"
            "\n0\t  1234\t\t100 \t\t 0"
            "\n1\t  7   \t\t40  \t\t 255");
  // Neither the settings nor the tone rows are counted, so the counter stays where it began.
  EXPECT_EQ(r.page.line_counter, 10);
}

TEST(PrintoutToneSequence, FrequenciesAndValuesBeyondTheTables) {
  auto p = fixture();
  // Sequence A has encoding type 1, whose rows print the frequency with two decimals in place of a
  // tone number. Sequence B has a type outside the table and asks for 12 tones, more than are
  // printed.
  auto a = bytes(p->options, opt::TONE_SEQUENCE_A);
  set(a, tseq::ENCODING_TYPE, uint8_t{1});
  set(a, tseq::TRIGGER_CODE, uint8_t{5});
  set(a, tseq::TONE_COUNT, uint8_t{1});
  set(a, tseq::TONE_FREQUENCY.at(0), 1500.5f);
  set(a, tseq::TONE_LENGTH.at(0), uint16_t{70});
  set(a, tseq::TONE_DELAY.at(0), uint8_t{20});
  auto b = bytes(p->options, opt::TONE_SEQUENCE_B);
  set(b, tseq::ENCODING_TYPE, uint8_t{5});
  set(b, tseq::TRIGGER_CODE, uint8_t{1});
  set(b, tseq::TONE_COUNT, uint8_t{12});
  const std::string t = run(printout_section_tone_sequence, *p).text;
  EXPECT_NE(t.find("\n Encoding Trigger:   EMER   "), std::string::npos);
  // Runs on into the title of sequence B, so it also proves that a count of 1 prints one row and
  // no second one.
  EXPECT_NE(t.find("Delay\n0\t  1500.50\t\t70  \t\t 20\n\n  Tone Sequence B"), std::string::npos);
  // Cuts the text at sequence B so that the rows of sequence A can't satisfy the checks that
  // follow.
  const std::string seq_b = t.substr(t.find("Tone Sequence B"));
  EXPECT_NE(seq_b.find("\n\n Encoding Type:           \n Encoding Trigger:          \n"),
            std::string::npos);
  // Rows are numbered from 0 and stop at 9, so the count of 12 is held to ten tones. An unset tone
  // still prints, as 0.00 with length and delay 0.
  EXPECT_NE(seq_b.find("\n9\t  0.00\t\t0   \t\t 0"), std::string::npos);
  EXPECT_EQ(seq_b.find("\n10\t"), std::string::npos);

  // Each encoding type has its own trigger names, so the same code can mean different things. Code
  // 5 is EMER for type 1 but past the end for type 0, which stops at 4, ALTHOOKSW in the test
  // above. Type 1 ends at 5 and type 2 at 2, and type 3 has no names at all.
  const struct {
    uint8_t type, code;
    const char* text;
  } triggers[] = {{0, 0, "   PTT   "}, {0, 5, "         "}, {1, 5, "  EMER   "},
                  {1, 6, "         "}, {2, 0, " ENCODE1 "}, {2, 3, "         "},
                  {3, 0, "         "}};
  // The same personality serves each round. Type and code are both set every time, so nothing
  // carries over from the case before.
  for (const auto& c : triggers) {
    set(a, tseq::ENCODING_TYPE, c.type);
    set(a, tseq::TRIGGER_CODE, c.code);
    const std::string u = run(printout_section_tone_sequence, *p).text;
    EXPECT_NE(u.find(std::string("Tone Sequence A\n\n Encoding Type: ")), std::string::npos);
    // The text that follows the name is part of the match, so a blank must have the full nine
    // characters of a name.
    EXPECT_NE(u.find(std::string("\n Encoding Trigger: ") + c.text + "\n Trigger Polarity"),
              std::string::npos)
        << int(c.type) << "/" << int(c.code);
  }
}

// ---- page starts ---------------------------------------------------------------------------

// Each section (or block) starts on a fresh page when the counter is above its threshold.
TEST(PrintoutSectionsB, FreshPageThresholds) {
  // The highest counter at which each section still starts on the current page. The tone sequence
  // section has a prefix because it writes its title before the page check, so the title stays on
  // the old page.
  const struct {
    PrintoutSectionFn fn;
    int threshold;
    std::string prefix;  // written before the page heading
  } cases[] = {
      {printout_section_dtmf_keys_macros, 45, ""},
      {printout_section_power_up, 45, ""},
      {printout_section_supervisory, 48, ""},
      {printout_section_scan, 45, ""},
      {printout_section_signalling, 50, ""},
      {printout_section_system_scan, 45, ""},
      {printout_section_agency_partition, 50, ""},
      {printout_section_radio_text, 52, ""},
      {printout_section_tone_encode, 52, ""},
      {printout_section_tone_sequence, 52, "\n\n***Tone Sequence Settings***\n\n"},
  };
  auto p = fixture();
  set(p->options, opt::RADIO_TEXT.at(0), "TEXT");
  for (const auto& c : cases) {
    // Each limit is tested from both sides. With 45, a counter of 45 must not start a page and 46
    // must, so a comparison that is off by one fails in one of the two runs.
    const std::string at = run(c.fn, *p, c.threshold).text;
    const std::string above = run(c.fn, *p, c.threshold + 1).text;
    // Looks only at the character right after the prefix. A page break further on, caused by the
    // section's own counted lines, is allowed here.
    EXPECT_NE(at.substr(0, c.prefix.size() + 1), c.prefix + "\f") << c.threshold;
    EXPECT_EQ(above.substr(0, c.prefix.size() + PAGE2.size()), c.prefix + PAGE2) << c.threshold;
  }
  // The alternate Tonelock table has no page check of its own: only its counted lines
  // bring the next page.
  tonelock(*p, 0, "TL1", "1", "2", 0);
  // At 53 the title still goes on the current page, although several other sections would already
  // have started a new one from that counter.
  const std::string t = run(printout_section_alt_tonelock, *p, 53).text;
  EXPECT_EQ(t.find("\n                    ***  Alternate Tonelocks  ***\n"), 0u);
  // Stops the test when the rule is not found, so the position in the next check is real. The
  // first "-\n" is the end of the rule, and adding its two characters gives the place where the
  // page heading must begin.
  ASSERT_NE(t.find("-\n"), std::string::npos);
  EXPECT_EQ(t.find(PAGE2), t.find("-\n") + 2);  // after the rule and the heading's count
}

// The listing ends with the last line of tone sequence B: no final line feed or form feed.
TEST(PrintoutSectionsB, ListingEndsWithToneSequenceB) {
  auto p = fixture();
  ListingString s;
  Listing out(s);
  // Writes the complete listing instead of one section, so this checks how the sections follow
  // each other and what comes last.
  printout_write(out, *p, PRINT_FORMAT_FULL);
  const std::string end = "\n\n  Tone Sequence B";
  const std::string& t = s.text();
  // Stops here if the title is not in the text, since substr would throw for a position of npos.
  // The search runs from the end to take the last place where the title stands.
  ASSERT_NE(t.rfind(end), std::string::npos);
  EXPECT_EQ(t.substr(t.rfind(end)).find('\f'), std::string::npos);
  const std::string last = "\n\n\tFreq\t\tLength\t\tDelay";
  // The cleared options give sequence B a tone count of 0, so its column heading is the last text
  // of the listing. With tones defined, the listing would end in a tone row.
  EXPECT_EQ(t.substr(t.size() - last.size()), last);
}
