// The 3.0 printout sections as text, over a small 3.0 personality built here.
#include "print/printout_v3.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "print/personality_v3_testutil.h"
#include "shared/forms/forms_testutil.h"

namespace {

template <class R>
void set_name(R& r, const char* name) {
  set(r, TextField{0, 9}, name);
}

// "SMALL", band 7: trunked system 1 "TRK1" (priority system 2) and conventional system 2
// "CNV2"; one trunked set of two frequencies, one conventional set of one channel, one
// group set of one group, one phone set of one call.
std::unique_ptr<PersonalityV3> small_fixture() {
  auto p = std::make_unique<PersonalityV3>();
  // Clearing comes first: the rest sets just the fields it needs, and the expected texts count on
  // the others being in their cleared state.
  personality_clear_v3(*p);
  PersonalityHeader& h = p->header;
  set(h, hdr::NAME, "SMALL");
  set(h, hdr::CREATED, "01/02/95");
  set(h, hdr::WRITTEN, "03/04/95");
  set(h, hdr::BAND_CODE, uint8_t(7));
  set(h, hdr::SYSTEM_COUNT, int16_t(2));

  // A system refers to its sets by name, so FS1, GS1 and PS1 must be spelled the same where those
  // sets are filled in below. PRIORITY_SYSTEM is a system number counted from 1: 2 means
  // p->systems[1].
  SystemRecordV3& t = p->systems[0];
  set(t, sys::NUMBER, uint8_t(1));
  set(t, sys::NAME, "TRK1");
  set(t, sys::SYSTEM_FLAGS, uint8_t(0x21));  // E/A Off, Pwr Low (set bits read Off)
  set(t, sys::FREQ_SET_NAME, "FS1");
  set(t, sys::GROUP_SET_NAME, "GS1");
  set(t, sys::CALL_SET_NAME, "IC1");
  set(t, sys::PHONE_SET_NAME, "PS1");
  set(t, sys::SITE_ID, uint8_t(3));
  set(t, sys::UNIT_ID, uint16_t(1234));
  set(t, sys::TYPE, sys::TYPE_TRUNKED);
  set(t, sys::FAILSOFT_CHANNEL, uint8_t(5));
  set(t, sys_v3::PRIORITY_SYSTEM, uint8_t(2));
  set(t, sys_v3::POWER_LEVEL, "MAX");
  // The flag bits do not share one polarity: of the three bits set in 0x4C, two print Off (Bck
  // Lit, Alt Ton) and one prints On (DTMF).
  SystemRecordV3& c = p->systems[1];
  set(c, sys::NUMBER, uint8_t(2));
  set(c, sys::NAME, "CNV2");
  set(c, sys::SYSTEM_FLAGS, uint8_t(0x4C));  // Bck Lit Off, Alt Ton Off, DTMF On
  set(c, sys::FREQ_SET_NAME, "CS1");
  set(c, sys::PHONE_SET_NAME, "PS1");
  set(c, sys::TYPE, sys::TYPE_CONVENTIONAL);
  set(c, sys_v3::POWER_LEVEL, "LOW");
  // Indexed by row system, then column system, both from 0. Row 1 holds 1 and 1 and prints YY; row
  // 2 holds an untouched cell and a 2 and prints two dashes, so a 2 does not read as Y.
  p->wide_scan.at(0, 0) = 1;
  p->wide_scan.at(0, 1) = 1;
  p->wide_scan.at(1, 1) = 2;

  set(h, hdr::TRUNKED_SET_COUNT, int16_t(1));
  set(h, hdr::TRUNKED_FREQ_COUNT, int16_t(2));
  // The set record holds a count, while its frequencies sit in the separate trunked_freqs array.
  // MEMBER_COUNT and the header's TRUNKED_FREQ_COUNT both say 2 for the two records filled in
  // below; a new frequency has to raise both.
  set_name(p->trunked_sets[0], "FS1");
  set(p->trunked_sets[0], setrec::MEMBER_COUNT, int16_t(2));
  set(p->trunked_sets[0], tset::DEFAULT_SITE_ID, uint8_t(3));
  set(p->trunked_sets[0], tset::CC_LIMIT, uint8_t(1));
  set(p->trunked_sets[0], tset::TRUNKED_SET_FLAGS, uint8_t(1));
  set(p->trunked_freqs[0], tfrq::TX_FREQ, 851.0125);
  set(p->trunked_freqs[0], tfrq::RX_FREQ, 806.0125);
  set(p->trunked_freqs[1], tfrq::TX_FREQ, 852.5);
  set(p->trunked_freqs[1], tfrq::RX_FREQ, 807.5);
  set(p->trunked_freqs[1], tfrq::OSC_SHIFT, uint8_t(1));

  set(h, hdr::CONV_SET_COUNT, int16_t(1));
  set(h, hdr::CONV_CHANNEL_COUNT, int16_t(1));
  set_name(p->conv_sets[0], "CS1");
  set(p->conv_sets[0], setrec::MEMBER_COUNT, int16_t(1));
  set(p->conv_sets[0], vset::PRIORITY1_CHANNEL, "CH1");
  ConvChannelRecordV3& ch = p->conv_channels[0];
  set(ch, vch::NUMBER, uint8_t(1));
  set(ch, vch::NAME, "CH1");
  set(ch, vch::TX_FREQ, 154.25);
  set(ch, vch::RX_FREQ, 155.5);
  set(ch, vch::TX_TONELOCK, "100.0");
  set(ch, vch::RX_TONELOCK, "CSQ");
  set(ch, vch::CHANNEL_FLAGS_A, uint8_t(0x81));  // Scn, Q*TL
  set(ch, vch::CHANNEL_FLAGS_B, uint8_t(0x21));  // CCT, Amp
  set(ch, vch_v3::BYTE_40, uint8_t(2));

  set(h, hdr::GROUP_SET_COUNT, int16_t(1));
  set(h, hdr::GROUP_COUNT, int16_t(1));
  // The two flag bytes read in opposite senses: the bit set in GROUP_FLAGS prints No under TX,
  // while the two bits of 0x05 in GROUP_SCAN_FLAGS print Yes under Scn and WidCal.
  set_name(p->group_sets[0], "GS1");
  set(p->group_sets[0], setrec::MEMBER_COUNT, int16_t(1));
  set(p->group_sets[0], gset::EMERGENCY_GROUP, "EMER");
  set(p->groups[0], grp::NUMBER, uint8_t(1));
  set(p->groups[0], grp::NAME, "GRP1");
  set(p->groups[0], grp::GROUP_ID, "100");
  set(p->groups[0], grp::GROUP_FLAGS, uint8_t(0x01));       // TX No
  set(p->groups[0], grp::GROUP_SCAN_FLAGS, uint8_t(0x05));  // Scn, WidCal

  set(h, hdr::PHONE_SET_COUNT, int16_t(1));
  set(h, hdr::PHONE_CALL_COUNT, int16_t(1));
  // Call flag 0x02 turns Alpha to No and leaves Numeric at Yes; the preset call in the PhoneCalls
  // test sets no flags and prints Yes for both.
  set_name(p->phone_sets[0], "PS1");
  set(p->phone_sets[0], setrec::MEMBER_COUNT, int16_t(1));
  set(p->phone_calls[0], pcall::NUMBER, uint8_t(1));
  set(p->phone_calls[0], pcall::NAME, "HOME");
  set(p->phone_calls[0], pcall::PHONE_NUMBER, "5551234");
  set(p->phone_calls[0], pcall::CALL_FLAGS, uint8_t(0x02));
  return p;
}

// GoogleTest makes a new fixture object for each test, so a test may change *p, as the phone call,
// tonelock and option tests do, without touching the others.
class PrintoutTestV3 : public FakeScreenTest {
 protected:
  void SetUp() override {
    // The override replaces the base set-up, so that has to be called by hand.
    FakeScreenTest::SetUp();
    p = small_fixture();
  }
  // The text of one section, written mid-page (no page heading).
  std::string section(PrintoutSectionFnV3 fn, int format = PRINT_FORMAT_BRIEF, int16_t line = 10) {
    ListingString s;
    Listing out(s);
    // A whole listing starts at line counter 59, so that its first output opens a page. Starting
    // at 10 leaves room, and the text comes back without a heading unless the section begins a
    // page itself, as the header does.
    out.page.line_counter = line;
    out.page.page_number = 1;
    PrintoutV3 pr{out, *p, format};
    fn(pr);
    // This is the advance of the page accounting, not the number of newlines, and the two can
    // differ: the group set text has 8 newlines but counts 9 lines, the Brief systems text has 2
    // and counts 2.
    lines = out.page.line_counter - line;
    return s.text();
  }
  std::unique_ptr<PersonalityV3> p;
  // Overwritten by each call of section(), so a check of it belongs straight after the call it is
  // about.
  int lines = 0;
};

}  // namespace

TEST_F(PrintoutTestV3, BandTexts) {
  const struct {
    int code;
    const char* text;
  } cases[] = {{7, "150 - 174"},  {17, "470 - 512"}, {21, "136 - 160"}, {22, "440 - 470"},
               {23, "403 - 440"}, {32, "896 - 941"}, {1, "806 - 870"},  {2, "806 - 870"},
               {35, "806 - 870"}, {0, "806 - 870"}};
  for (const auto& c : cases) EXPECT_STREQ(printout_band_text_v3(c.code), c.text) << c.code;
}

TEST_F(PrintoutTestV3, SystemsBriefAndFull) {
  EXPECT_EQ(section(printout_section_systems_brief_v3),
            "   1  TRK1       3    1234  FS1       GS1       PS1       IC1        5 \n"
            "   2  CNV2                  CS1                 PS1     \n");
  EXPECT_EQ(lines, 2);
  // Full repeats the Brief row of each system and adds a block below it, with two more columns,
  // DTMF and K83, for the conventional one. With its closing blank line a system takes 6 lines,
  // hence 12 in all.
  EXPECT_EQ(section(printout_section_systems_full_v3, PRINT_FORMAT_FULL),
            "   1  TRK1       3    1234  FS1       GS1       PS1       IC1        5 "
            "\n                                            Pwr  Bck  Alt"
            "\n                             E/A  E/D  Pwr  Lev  Lit  Ton"
            "\n                             --------------------------------------"
            "\n                             Off  On   Low  MAX  On   On \n\n"
            "   2  CNV2                  CS1                 PS1     "
            "\n                                            Pwr  Bck  Alt"
            "\n                             E/A  E/D  Pwr  Lev  Lit  Ton  DTMF K83"
            "\n                             --------------------------------------"
            "\n                             On   On   Hi   LOW  Off  Off  On   Off\n\n");
  EXPECT_EQ(lines, 12);
}

// The header begins a new page even at line counter 10. As section() sets page number 1, the form
// feed is followed by Page 2.
TEST_F(PrintoutTestV3, HeaderWithItsPageHeading) {
  EXPECT_EQ(section(printout_section_header_v3),
            "\f\n"
            "                                                                   Page 2\n"
            "\n"
            "\n"
            "              ***   TRAXO3 Personality Printout   ***\n"
            "\n"
            "\n"
            "     Personality Name: SMALL               Created.......: 01/02/95  \n"
            "     Band Split......: 150 - 174 Mhz       Last Edit Date: 03/04/95  \n"
            "\n"
            "  Sys  Name     Site  Unit  Freq Set  Grp Set   Phn Set   Ind Set  FS Chan\n"
            "  -------------------------------------------------------------------------\n");
}

// CC_LIMIT 1 prints as the first 5 channels, so the stored value is a code and not a number of
// channels. Frequencies run three to a line; the two here leave the third group empty.
TEST_F(PrintoutTestV3, TrunkedSetPreampEndsTheLimitsLine) {
  EXPECT_EQ(section(printout_section_trunked_freq_sets_v3),
            "\n"
            "                    ***  Trunked Frequency Sets  ***\n"
            "\n"
            "\n"
            "   Trunked Frequency Set: FS1                 Default Site ID: 3 \n"
            "               CC Limits: Scan first 5 channels        Preamp: On \n"
            "\n"
            "   TX Freq  RX Freq  Os   TX Freq  RX Freq  Os   TX Freq  RX Freq  Os\n"
            "  -------------------------------------------------------------------------\n"
            "   851.0125 806.0125 0    852.5000 807.5000 1 \n");
  EXPECT_EQ(lines, 10);
}

// The flag headings read downwards over four lines, the first two of which also carry the priority
// channels: T, o, n and e stand one below the other. Shifting text in one line breaks a heading
// apart.
TEST_F(PrintoutTestV3, ConventionalSetChannelLine) {
  EXPECT_EQ(section(printout_section_conv_freq_sets_v3),
            "\n"
            "                    ***  Conventional Frequency Sets  ***\n"
            "\n"
            "\n"
            "  Conventional Frequency Set: CS1     \n"
            "\n"
            "  Priority Channel 1: CH1                            T     B       Q Q\n"
            "  Priority Channel 2:                          C S L o P F u S K   * S A\n"
            "                                             O C c i n w i s T 8 Q T T m\n"
            " Chn Name     TX Freq  RX Freq  TX TL RX TL  S T n t e r x y E 3 * L E p\n"
            " --------------------------------------------------------------------------\n"
            "  1  CH1      154.2500 155.5000 100.0 CSQ    2 Y Y N N N N N N N N N N Y\n");
  EXPECT_EQ(lines, 12);
}

TEST_F(PrintoutTestV3, GroupSetWithWidCal) {
  EXPECT_EQ(section(printout_section_group_sets_v3),
            "\n"
            "                    ***  Trunked Group Sets  ***\n"
            "\n"
            "  Group Set: GS1                       Emergency Group: EMER    \n"
            "\n"
            "  Grp Name     Grp ID  RX   TX   Scn  ALT  ICall BCK WidCal\n"
            " --------------------------------------------------------------------------\n"
            "   1  GRP1      100    Yes  No   Yes  Yes   Yes  Yes  Yes\n");
  EXPECT_EQ(lines, 9);
}

TEST_F(PrintoutTestV3, KnobOptionsWithoutEntries) {
  EXPECT_EQ(section(printout_section_knob_options_v3),
            "\n"
            "                    ***  QVR-1 Knob Options  ***\n"
            "\n"
            "  Option Button: Scan                \n"
            "\n"
            "   *** No QVR-1 Knob Options defined ***\n");
  EXPECT_EQ(lines, 7);
}

// The ruler runs to 50, but a row has one cell per system, two here. Priority system 2 is printed
// as that system's name, CNV2; the conventional system has none set, so its column is blank.
TEST_F(PrintoutTestV3, WideScanRowsAndPriorityNames) {
  EXPECT_EQ(section(printout_section_wide_scan_v3),
            "\n"
            "                      ***  Wide Scan Options  ***\n"
            "\n"
            "        Wide Area Scan:  Disable        Scan Time:          0 \n"
            "        Priority Scan:   Disable        Priority scan time: 0 \n"
            "\n"
            "                                 1         2         3         4         5\n"
            " Sys Name     Priority  12345678901234567890123456789012345678901234567890\n"
            " --------------------------------------------------------------------------\n"
            "  1  TRK1     CNV2      YY\n"
            "  2  CNV2               --\n");
  EXPECT_EQ(lines, 12);
}

TEST_F(PrintoutTestV3, PhoneCalls) {
  // Without programmable phone calls the phone-call sets are not printed at all.
  EXPECT_EQ(section(printout_section_phone_calls_v3),
            "\n                ***  No Programmable Phone Calls  ***\n");
  EXPECT_EQ(lines, 3);

  // This is a view into the option bytes, not a copy: the writes below land in p->options, where
  // the second listing finds the call.
  auto call = bytes(p->options, opt_v3::PRESET_PHONE_CALLS.at(0));
  set(call, pcall::NUMBER, uint8_t(1));
  set(call, pcall::NAME, "OFFICE");
  set(call, pcall::PHONE_NUMBER, "911");
  const std::string rule = " " + std::string(74, '-') + "\n";
  const std::string heads = "\n  Call Name     Number                           Alpha Numeric\n";
  // The number fills a column of 32: 3 digits and 29 spaces for 911, 7 digits and 25 spaces for
  // 5551234.
  EXPECT_EQ(section(printout_section_phone_calls_v3),
            "\n                ***  Programmable Phone Calls  ***\n" + heads + rule +
                "   1   OFFICE   911" + std::string(29, ' ') +
                "  Yes   Yes\n"
                "\n                    ***  Phone Call Sets  ***\n"
                "\n  Phone Call Set: PS1     \n" +
                heads + rule + "   1   HOME     5551234" + std::string(25, ' ') + "  No    Yes\n");
  EXPECT_EQ(lines, 16);
}

TEST_F(PrintoutTestV3, WholeListingKeepsSectionOrder) {
  ListingString s;
  Listing out(s);
  printout_full_v3(out, *p);
  const std::string& t = s.text();
  // DTMF K83 stands for the systems section, which has no title but prints these headings for the
  // conventional system in the Full listing. There are 18 texts for 19 sections; radio text has no
  // entry.
  const char* const order[] = {"TRAXO3 Personality Printout",
                               "DTMF K83",
                               "Trunked Frequency Sets",
                               "Conventional Frequency Sets",
                               "Trunked Group Sets",
                               "No Programmable Individual Calls",
                               "No Programmable Phone Calls",
                               "QVR Only Radio Options",
                               "QVR-1 Knob Options",
                               "TAVEN Only Radio Options",
                               "Alternate Tonelocks",
                               "DTMF Radio Options",
                               "Power Up Options",
                               "Supervisory Options",
                               "Scan Options",
                               "QZ-Star Options",
                               "Wide Scan Options",
                               "Agency Partition Data"};
  size_t at = 0;
  for (const char* o : order) {
    // Starting at the previous match is what checks the order. Were Scan Options first found
    // inside Wide Scan Options, the search for QZ-Star Options would start too late and fail.
    const size_t found = t.find(o, at);
    // Stops at the first text not found, since at would otherwise become npos and spoil the
    // searches after it.
    ASSERT_NE(found, std::string::npos) << o;
    at = found;
  }
  EXPECT_EQ(t.find("Phone Call Set:"), std::string::npos);
}

TEST_F(PrintoutTestV3, AlternateTonelocks) {
  EXPECT_EQ(section(printout_section_alt_tonelock_v3),
            "\n                    ***  Alternate Tonelocks  ***\n"
            "\n   *** No Alternate Tonelock data defined ***\n");
  EXPECT_EQ(lines, 5);
  const char* names[] = {"AT1", "AT2", "AT3"};
  for (int i = 0; i < 3; ++i) {
    set(p->alt_tonelocks[size_t(i)], atl::NAME, names[i]);
    set(p->alt_tonelocks[size_t(i)], atl::TX_CODE, "67.0");
    set(p->alt_tonelocks[size_t(i)], atl::RX_CODE, "71.9");
  }
  set(p->alt_tonelocks[2], atl::ALT_TONELOCK_FLAGS, uint8_t(1));
  const std::string t = section(printout_section_alt_tonelock_v3);
  // Entries run down two columns, so 3 stands beside 1, and 2 is on the next line. Flag value 1
  // turns the last column of the third entry to No; the other two keep the cleared value and print
  // Yes.
  EXPECT_NE(t.find("      1  AT1       67.0  71.9  Yes     3  AT3       67.0  71.9  No \n"
                   "      2  AT2       67.0  71.9  Yes\n"),
            std::string::npos)
      << t;
}

TEST_F(PrintoutTestV3, OptionTextsAndCodesBeyondTheirLists) {
  set(p->options, U8Field{979}, uint8_t(0x14));  // TAVEN transmit and external alarm disabled
  set(p->options, U8Field{2182}, uint8_t(2));    // three pulses
  set(p->options, U8Field{1126}, uint8_t(9));    // QZ-STAR mode beyond the list
  set(p->options, U8Field{1127}, uint8_t(1));
  set(p->options, U32Field{1148}, 0x00017530u);  // ID: the low 16 bits
  set(p->options, U16Field{1146}, uint16_t(250));
  set(p->options, TextField{1128, 9}, "TRK1");
  // The two External Alarm texts come from different fields: the first is switched to Disable by
  // 0x14 at offset 979, the second is chosen by code 2 at offset 2182.
  EXPECT_EQ(section(printout_section_taven_options_v3),
            "\n                    ***  TAVEN Only Radio Options  ***\n"
            "    Ignition:\n"
            "      Transmit:           Disable    Hookswitch Option: Enable \n"
            "      External Alarm:     Disable    External Alarm:    Three .5 sec. pulses\n"
            "      Siren and Lights:   Enable \n"
            "      Transmit Emergency: Enable \n");
  EXPECT_EQ(lines, 8);
  // Mode 9 prints as blanks after QZ-STAR. The stored ID 0x00017530 is 95536; its low 16 bits,
  // 0x7530, give the 30000 printed.
  EXPECT_EQ(section(printout_section_qzstar_v3),
            "\n                      ***  QZ-Star Options  ***\n\n"
            "                  QZ-STAR:             ID: 30000\n"
            "                  Emergency QZSTAR:    Program \n"
            "                  Emergency System:    TRK1    \n"
            "                  Emergency Channel:           \n"
            "                  Start Delay:         250  msecs\n");
  EXPECT_EQ(lines, 8);
}
