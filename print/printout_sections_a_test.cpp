// The printout's frequency set, group set and call sections as text.
#include <gtest/gtest.h>

#include <string>

#include "print/printout.h"
#include "print/printout_sections_a_testutil.h"

namespace {

// The two numbers in a rule's name are its indent and its total width: 2 blanks and 73 dashes make
// 75 columns.
const std::string RULE_2_75 = "  " + std::string(73, '-') + "\n";
const std::string RULE_1_77 = " " + std::string(76, '-') + "\n";
const std::string RULE_1_75 = " " + std::string(74, '-') + "\n";

// Index i is a place in the one frequency table that all the trunked sets share. No set number is
// stored here; which set a frequency belongs to follows from the member counts of the sets before
// it.
void trunked_freq(Personality& p, int i, double tx, double rx, uint8_t os) {
  set(p.trunked_freqs[i], tfrq::TX_FREQ, tx);
  set(p.trunked_freqs[i], tfrq::RX_FREQ, rx);
  set(p.trunked_freqs[i], tfrq::OSC_SHIFT, os);
}

// Bit 0 of flags turns the preamp on and bit 0 of bandwidth selects 12.5 instead of 25. The
// members argument is only a count, so the caller must also fill that many places in the frequency
// table.
void trunked_set(Personality& p, int k, const char* name, int16_t members, uint8_t site, uint8_t cc,
                 uint8_t flags, uint8_t bandwidth) {
  TrunkedFrequencySetRecord& s = p.trunked_sets[k];
  set(s, tset::NAME, name);
  set(s, tset::MEMBER_COUNT, members);
  set(s, tset::DEFAULT_SITE_ID, site);
  set(s, tset::CC_LIMIT, cc);
  set(s, tset::TRUNKED_SET_FLAGS, flags);
  set(s, tset::BANDWIDTH_FLAGS, bandwidth);
}

// Three column groups match the three frequencies on a line. The heading is printed even for a set
// without members.
const std::string TRUNKED_COLUMNS =
    "\n"
    "   TX Freq  RX Freq  Os   TX Freq  RX Freq  Os   TX Freq  RX Freq  Os\n" +
    RULE_2_75;

}  // namespace

// Sets of 4, 3 and 0 frequencies: the members run on from set to set, three to a line.
TEST(PrintoutSets, TrunkedFrequencySets) {
  auto p = empty_personality();
  trunked_set(*p, 0, "TFS1", 4, 3, 2, 0x01, 0x01);
  trunked_set(*p, 1, "TFS2", 3, 12, 0, 0x00, 0x00);
  // 0xFE sets every bit except the lowest, so Preamp Off and bandwidth 25 show that the other bits
  // are ignored. Limit code 9 falls back to all channels.
  trunked_set(*p, 2, "TFS3", 0, 0, 9, 0xFE, 0xFE);
  trunked_freq(*p, 0, 851.0125, 806.0125, 1);
  trunked_freq(*p, 1, 852.5, 807.5, 0);
  trunked_freq(*p, 2, 853.0375, 808.0375, 2);
  // This is the fourth member of TFS1 and starts a second line; TFS2 then begins with index 4. The
  // shift of 10 fills its two columns, so no blank follows it.
  trunked_freq(*p, 3, 854.0, 809.0, 10);
  trunked_freq(*p, 4, 860.1, 815.1, 3);
  trunked_freq(*p, 5, 861.2, 816.2, 0);
  trunked_freq(*p, 6, 862.3, 817.3, 1);
  // The section goes by these counts, not by which records have names, so both must cover the
  // records filled above.
  section_count_set(*p, Section::trunked_sets, 3);
  section_count_set(*p, Section::trunked_freqs, 7);

  const SectionRun r = section_run(printout_section_trunked_freq_sets, *p);
  EXPECT_EQ(r.text,
            "\n"
            "\n"
            "                    ***  Trunked Frequency Sets  ***\n"
            "\n"
            "\n"
            "   Trunked Frequency Set: TFS1                Default Site ID: 3 \n"
            "               CC Limits: Scan first 10 channels       Preamp: On \n"
            "\t\t Bandwidth Options: 12.5\n" +
                TRUNKED_COLUMNS +
                "   851.0125 806.0125 1    852.5000 807.5000 0    853.0375 808.0375 2 \n"
                "   854.0000 809.0000 10\n"
                "\n"
                "   Trunked Frequency Set: TFS2                Default Site ID: 12\n"
                "               CC Limits: Scan All channels            Preamp: Off\n"
                "\t\t Bandwidth Options:  25 \n" +
                TRUNKED_COLUMNS +
                "   860.1000 815.1000 3    861.2000 816.2000 0    862.3000 817.3000 1 \n"
                "\n"
                "   Trunked Frequency Set: TFS3                Default Site ID: 0 \n"
                "               CC Limits: Scan All channels            Preamp: Off\n"
                "\t\t Bandwidth Options:  25 \n" +
                TRUNKED_COLUMNS);
  // The title counts 3 and each set 5 plus its rule. The members add 2 lines for four frequencies,
  // 1 for three and none for the empty set.
  EXPECT_EQ(r.line_counter, 3 + (5 + 1) + 2 + (5 + 1) + 1 + (5 + 1));  // a rule counts a line
}

TEST(PrintoutSets, CcLimitTexts) {
  // Codes 1 to 3 have texts of their own; 0, 4 and 255 all read as no limit. Every text is 22
  // columns wide, so the Preamp column stays in place.
  const struct {
    uint8_t code;
    const char* text;
  } cases[] = {{1, "Scan first 5 channels "}, {2, "Scan first 10 channels"},
               {3, "Scan first 15 channels"}, {0, "Scan All channels     "},
               {4, "Scan All channels     "}, {255, "Scan All channels     "}};
  for (const auto& c : cases) {
    auto p = empty_personality();
    trunked_set(*p, 0, "T", 0, 0, c.code, 0, 0);
    section_count_set(*p, Section::trunked_sets, 1);
    // The text is matched together with the Preamp label after it, so a wrong padding fails as
    // well as a wrong wording.
    EXPECT_NE(section_run(printout_section_trunked_freq_sets, *p)
                  .text.find(std::string("CC Limits: ") + c.text + "       Preamp: Off\n"),
              std::string::npos)
        << int(c.code);
  }
}

// A set starts on a fresh page when the counter is above 50; no sets print nothing.
TEST(PrintoutSets, FreshPagesAndEmptySections) {
  auto p = empty_personality();
  // The three set sections print no title and no notice when they have no sets, and the counter
  // must stay at its starting value of 40.
  for (auto fn : {printout_section_trunked_freq_sets, printout_section_conv_freq_sets,
                  printout_section_group_sets}) {
    const SectionRun r = section_run(fn, *p, 40);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.line_counter, 40);
  }
  trunked_set(*p, 0, "TFS1", 0, 0, 0, 0, 0);
  section_count_set(*p, Section::trunked_sets, 1);
  // The last argument is the counter's value before the section starts.
  const SectionRun r = section_run(printout_section_trunked_freq_sets, *p, 48);  // 48 + 3 = 51
  // Both searches must give the same position, which means the page heading stands right after the
  // section title and right before the first set.
  EXPECT_EQ(r.text.find("***  Trunked Frequency Sets  ***\n\n" + page_heading(1) +
                        "\n   Trunked Frequency Set: TFS1"),
            r.text.find("***  Trunked"));
  // The heading sets the counter back to 3; the set then adds its 5 lines and the rule, with no
  // member lines.
  EXPECT_EQ(r.line_counter, 3 + 5 + 1);
}

TEST(PrintoutSets, ConventionalFrequencySets) {
  auto p = empty_personality();
  ConventionalSetRecord& s = p->conv_sets[0];
  set(s, vset::NAME, "CFS1");
  set(s, vset::MEMBER_COUNT, int16_t{2});
  set(s, vset::PRIORITY1_CHANNEL, "CH1");
  // The two tonelocks and the two outside addresses differ, so a swap between the TX and RX lines
  // would show. Key select 1 prints as 0, because the column shows the value less one.
  ConventionalChannelRecord& a = p->conv_channels[0];
  set(a, vch::NUMBER, uint8_t{1});
  set(a, vch::NAME, "CH1");
  set(a, vch::TX_FREQ, 851.0125);
  set(a, vch::RX_FREQ, 806.0125);
  set(a, vch::TX_TONELOCK, "67.0");
  set(a, vch::RX_TONELOCK, "71.9");
  set(a, vch::TX_OUTSIDE_ADDRESS, "A1");
  set(a, vch::RX_OUTSIDE_ADDRESS, "B2");
  set(a, vch::OSC_SHIFT, uint8_t{2});
  set(a, vch::CHANNEL_FLAGS_A, uint8_t{0xC8});  // Scn, K83 (and TE), Pwr
  set(a, vch::CHANNEL_FLAGS_B, uint8_t{0x25});  // CCT, Q*TL, Amp
  set(a, vch::CHANNEL_BANDWIDTH, uint8_t{1});
  set(a, vch::KEY_SELECT, uint8_t{1});
  // The flag bytes are the complement of the first channel's over the bits in use: 0xC8 and 0x37,
  // 0x25 and 0x1A. Each Y/N column is therefore seen once as Y and once as N. Bandwidth 0xFE has
  // its lowest bit clear and prints 25. Number 12 on the second record shows that the stored
  // number is printed, not the position.
  ConventionalChannelRecord& b = p->conv_channels[1];
  set(b, vch::NUMBER, uint8_t{12});
  set(b, vch::NAME, "LONGNAME");
  set(b, vch::TX_FREQ, 155.5);
  set(b, vch::RX_FREQ, 155.5);
  set(b, vch::CHANNEL_FLAGS_A, uint8_t{0x37});  // Q*, Tone, Busy, Fix
  set(b, vch::CHANNEL_FLAGS_B, uint8_t{0x1A});  // Lit, STE, QSTE
  set(b, vch::CHANNEL_BANDWIDTH, uint8_t{0xFE});
  set(b, vch::KEY_SELECT, uint8_t{0});
  section_count_set(*p, Section::conv_sets, 1);
  section_count_set(*p, Section::conv_channels, 2);

  const SectionRun r = section_run(printout_section_conv_freq_sets, *p);
  // The column titles are read downwards, one letter per line, so a blank lost in any of the four
  // title lines shifts a name off its column. The second channel has no tonelocks or addresses and
  // keeps blanks there.
  EXPECT_EQ(r.text,
            "\n"
            "\n"
            "                    ***  Conventional Frequency Sets  ***\n"
            "\n"
            "\n"
            "  Conventional Frequency Set: CFS1    \n"
            "\n"
            "  Priority Channel 1: CH1                      T     B              Q Q   W\n"
            "  Priority Channel 2:                    C S L o P F u      S K     * S A K\n"
            "                                       O C c i n w i s  B   T 8 T Q T T m e\n"
            " Chn Name          Freq       TL  ADD  S T n t e r x y  W   E 3 E * L E p y\n" +
                RULE_1_77 +
                " 1  CH1       TX: 851.0125  67.0   A1  2 Y Y N N Y N N 12.5 N Y Y N Y N Y 0 \n"
                "              RX: 806.0125  71.9   B2 \n"
                " 12 LONGNAME  TX: 155.5000             0 N N Y Y N Y Y  25  Y N N Y N Y N DIS\n"
                "              RX: 155.5000            \n");
  // A channel always takes two lines, one for TX and one for RX, so the two channels add 2 + 2.
  EXPECT_EQ(r.line_counter, 3 + 7 + 1 + 2 + 2);
}

// The WJ key column: " DIS" for 0, else the value less one.
TEST(PrintoutSets, ConventionalWjKey) {
  const struct {
    uint8_t key;
    const char* text;
  } cases[] = {{0, " DIS\n"}, {1, " 0 \n"}, {2, " 1 \n"}, {12, " 11\n"}, {255, " 254\n"}};
  // Values below ten are padded to two columns, while 11 and 254 are followed directly by the
  // newline.
  for (const auto& c : cases) {
    auto p = empty_personality();
    set(p->conv_sets[0], vset::MEMBER_COUNT, int16_t{1});
    set(p->conv_channels[0], vch::KEY_SELECT, c.key);
    section_count_set(*p, Section::conv_sets, 1);
    section_count_set(*p, Section::conv_channels, 1);
    const std::string t = section_run(printout_section_conv_freq_sets, *p).text;
    // All flags are zero here, so a run of N columns comes before the key and ties the match to
    // the last column of the channel line.
    EXPECT_NE(t.find(std::string(" N N N N N N N  25  N N N N N N N") + c.text), std::string::npos)
        << int(c.key);
  }
}

TEST(PrintoutSets, TrunkedGroupSets) {
  auto p = empty_personality();
  set(p->group_sets[0], gset::NAME, "GRPS1");
  set(p->group_sets[0], gset::EMERGENCY_GROUP, "EMERG");
  set(p->group_sets[0], gset::MEMBER_COUNT, int16_t{3});
  // The bits of the group flags are inverted: a set bit prints No, so 0x00 gives Yes throughout
  // and 0x4F gives No. The scan byte works the other way, where 0x04 gives Yes and 0xFB, every
  // other bit, gives No. Key 0 prints DIS and key 1 DIG, and higher values print less one, so 5
  // prints 4.
  const struct {
    uint8_t number;
    const char* name;
    const char* id;
    uint8_t flags, scan, key;
  } groups[] = {{1, "FIRE", "0A1", 0x00, 0x04, 0},
                {2, "POLICE", "1234", 0x4F, 0x00, 1},
                {10, "EMS", "", 0x41, 0xFB, 5}};
  for (int i = 0; i < 3; ++i) {
    GroupRecord& g = p->groups[i];
    set(g, grp::NUMBER, groups[i].number);
    set(g, grp::NAME, groups[i].name);
    set(g, grp::GROUP_ID, groups[i].id);
    set(g, grp::GROUP_FLAGS, groups[i].flags);
    set(g, grp::GROUP_SCAN_FLAGS, groups[i].scan);
    set(g, grp::KEY_SELECT, groups[i].key);
  }
  section_count_set(*p, Section::group_sets, 1);
  section_count_set(*p, Section::groups, 3);

  const SectionRun r = section_run(printout_section_group_sets, *p);
  // The third group has an empty ID, and its blanks must keep the RX column in line with the rows
  // above.
  EXPECT_EQ(r.text,
            "\n"
            "                    ***  Trunked Group Sets  ***\n"
            "\n"
            "  Group Set: GRPS1                     Emergency Group: EMERG   \n"
            "\n"
            "  Grp Name     Grp ID  RX   TX   Scn  ALT  ICall BCK WJKey\n" +
                RULE_1_75 +
                "   1  FIRE      0A1    Yes  Yes  Yes  Yes   Yes  Yes  DIS\n"
                "   2  POLICE    1234   No   No   No   No    No   No   DIG\n"
                "   10 EMS              No   No   No   Yes   Yes  Yes  4\n");
  // The title counts 2, the set heading 5, the rule 1, and each group one line.
  EXPECT_EQ(r.line_counter, 2 + 5 + 1 + 3);
}

// Member counts are never trusted: a set claiming more members than exist prints those
// that exist.
TEST(PrintoutSets, MemberCountsAreClamped) {
  auto p = empty_personality();
  set(p->group_sets[0], gset::MEMBER_COUNT, int16_t{30000});
  set(p->groups[0], grp::NAME, "ONLY");
  section_count_set(*p, Section::group_sets, 1);
  section_count_set(*p, Section::groups, 1);
  const SectionRun r = section_run(printout_section_group_sets, *p);
  EXPECT_NE(r.text.find("ONLY"), std::string::npos);
  // The last 1 is the single member line: the counter must follow the groups that were printed,
  // not the 30000 claimed.
  EXPECT_EQ(r.line_counter, 2 + 5 + 1 + 1);
}

namespace {

// No number is stored, because the printout numbers these calls by position. The LID goes into a
// signed 16-bit field with its bits unchanged: 40000 is stored as -25536 and must be read back as
// unsigned.
void programmable_call(Personality& p, int k, const char* name, const char* type, uint16_t lid,
                       uint8_t flags) {
  // This is a view into the options block, so the writes below change the personality itself.
  auto c = bytes(p.options, opt::PROGRAMMABLE_CALLS.at(static_cast<size_t>(k)));
  set(c, call::NAME, name);
  set(c, call::CALL_TYPE, type);
  set(c, call::LID, static_cast<int16_t>(lid));
  set(c, call::CALL_FLAGS, flags);
}

// Taking a byte span lets the one helper fill both the slots in the options block and the separate
// phone call records, which share this layout.
void phone_call(std::span<uint8_t> c, uint8_t number, const char* name, const char* phone,
                uint8_t flags) {
  set(c, pcall::NUMBER, number);
  set(c, pcall::NAME, name);
  set(c, pcall::PHONE_NUMBER, phone);
  set(c, pcall::CALL_FLAGS, flags);
}

}  // namespace

// Programmable calls are numbered by position and end at the first empty name; set
// members show their stored number. LIDs are unsigned 16-bit.
TEST(PrintoutCalls, IndividualCallsAndSets) {
  auto p = empty_personality();
  programmable_call(*p, 0, "CHIEF", "Private", 1234, 0x00);
  programmable_call(*p, 1, "DEPUTY", "Digital", 65, 0x03);
  // Index 2 is left empty, so the list ends after DEPUTY and GHOST must not be printed.
  programmable_call(*p, 3, "GHOST", "Private", 1, 0);
  set(p->call_sets[0], cset::NAME, "ICS1");
  set(p->call_sets[0], cset::MEMBER_COUNT, int16_t{2});
  // The numbers 7 and 8 differ from the positions 1 and 2, which shows that members print their
  // stored number. LID 40000 lies above the signed range. Flags 0x04 print Yes in all three
  // columns and 0x03 prints No in all three, so Digital is the one column switched on by a set
  // bit.
  const struct {
    uint8_t number;
    const char* name;
    const char* type;
    uint16_t lid;
    uint8_t flags;
  } members[] = {{7, "SARGE", "Private", 40000, 0x04}, {8, "BOSS", "Group", 5, 0x03}};
  for (int i = 0; i < 2; ++i) {
    IndividualCallRecord& c = p->calls[i];
    set(c, call::NUMBER, members[i].number);
    set(c, call::NAME, members[i].name);
    set(c, call::CALL_TYPE, members[i].type);
    set(c, call::LID, static_cast<int16_t>(members[i].lid));
    set(c, call::CALL_FLAGS, members[i].flags);
  }
  section_count_set(*p, Section::call_sets, 1);
  section_count_set(*p, Section::calls, 2);

  const SectionRun r = section_run(printout_section_individual_calls, *p);
  EXPECT_EQ(r.text,
            "\n"
            "                ***  Programmable Individual Calls  ***\n"
            "\n"
            "  Call  Name       Type     LID      Alpha Numeric\n" +
                RULE_1_75 +
                "   1   CHIEF     Private    1234      Yes   Yes\n"
                "   2   DEPUTY    Digital    65        No    No \n"
                "\n"
                "                    ***  Individual Call Sets  ***\n"
                "\n"
                "  Individual Call Set: ICS1    \n"
                "\n"
                "  Call Name        Type     LID      Alpha Numeric Digital\n" +
                RULE_1_75 +
                "   7   SARGE     Private    40000     Yes    Yes     Yes\n"
                "   8   BOSS      Group      5         No     No      No \n");
  // The programmable list counts 5 + 1 and its 2 calls, the title of the sets 2, and the one set 5
  // + 1 and its 2 members.
  EXPECT_EQ(r.line_counter, 5 + 1 + 2 + 2 + 5 + 1 + 2);
}

TEST(PrintoutCalls, NoProgrammableCallsAndNoSets) {
  auto p = empty_personality();
  programmable_call(*p, 1, "LATER", "Private", 1, 0);  // the first is empty: none are listed
  const SectionRun r = section_run(printout_section_individual_calls, *p);
  // With no call sets this section prints nothing about them, unlike the phone section below,
  // which has a notice for each of its two parts.
  EXPECT_EQ(r.text, "\n               ***  No Programmable Individual Calls  ***\n");
  EXPECT_EQ(r.line_counter, 3);

  const SectionRun ph = section_run(printout_section_phone_calls, *p);
  EXPECT_EQ(ph.text,
            "\n                ***  No Programmable Phone Calls  ***\n"
            "\n                    ***  No Phone Call Sets  ***\n");
  // Each notice counts 3 lines, so the two come to 6 where the single one above gives 3.
  EXPECT_EQ(ph.line_counter, 6);
}

// The phone number is bounded by its 32 bytes even without a NUL.
TEST(PrintoutCalls, PhoneCallsAndSets) {
  auto p = empty_personality();
  phone_call(bytes(p->options, opt::PROGRAMMABLE_PHONE_CALLS.at(0)), 1, "HOME", "5551234", 0x04);
  phone_call(bytes(p->options, opt::PROGRAMMABLE_PHONE_CALLS.at(1)), 2, "OFFICE", "18005550000",
             0x03);
  set(p->phone_sets[0], pset::NAME, "PHN1");
  set(p->phone_sets[0], pset::MEMBER_COUNT, int16_t{1});
  PhoneCallRecord& m = p->phone_calls[0];
  // The empty phone number is only a placeholder; the loop below fills the field with digits.
  // Flags 0x02 turn off Alpha alone.
  phone_call(record_bytes(m), 5, "DISPATCH", "", 0x02);
  for (size_t i = 0; i < 32; ++i) m.b[pcall::PHONE_NUMBER.off + i] = '9';
  // The byte behind the field is not a NUL either, so a reader that ran past the 32 digits would
  // print the X.
  m.b[pcall::PHONE_NUMBER.off + 32] = 'X';
  section_count_set(*p, Section::phone_sets, 1);
  section_count_set(*p, Section::phone_calls, 1);

  // The programmable list and each set use the same column titles and rule.
  const std::string columns =
      "\n  Call Name     Number                           Alpha Numeric Digital\n" + RULE_1_75;
  const SectionRun r = section_run(printout_section_phone_calls, *p);
  // The number column is 34 wide including its gap: 7 digits with 27 blanks, 11 with 23, and the
  // full 32 digits with 2.
  EXPECT_EQ(r.text,
            "\n                ***  Programmable Phone Calls  ***\n" + columns +
                "   1   HOME     5551234" + std::string(27, ' ') + "Yes    Yes     Yes\n" +
                "   2   OFFICE   18005550000" + std::string(23, ' ') + "No     No      No \n" +
                "\n                    ***  Phone Call Sets  ***\n"
                "\n  Phone Call Set: PHN1    \n" +
                columns + "   5   DISPATCH " + std::string(32, '9') + "  No     Yes     No \n");
  EXPECT_EQ(r.line_counter, 5 + 1 + 2 + 3 + 4 + 1 + 1);
}

// The sections run in listing order after the systems.
TEST(PrintoutCalls, SectionsInListingOrder) {
  auto p = empty_personality();
  trunked_set(*p, 0, "TFS1", 0, 0, 0, 0, 0);
  // The three set sections print nothing without sets, so each gets one to make its title appear.
  // The call and knob sections need no data, because their notices serve as titles.
  section_count_set(*p, Section::trunked_sets, 1);
  section_count_set(*p, Section::conv_sets, 1);
  section_count_set(*p, Section::group_sets, 1);
  ListingString s;
  Listing out(s);
  printout_write(out, *p, PRINT_FORMAT_BRIEF);
  const std::string& t = s.text();
  // "Radio Options" is also part of the TAVEN title, so the order of this list matters: the knob
  // notice has to be found between the two.
  const char* order[] = {"Trunked Frequency Sets",      "Conventional Frequency Sets",
                         "Trunked Group Sets",          "No Programmable Individual Calls",
                         "No Programmable Phone Calls", "Radio Options",
                         "No QVR-1 Knob Options",       "TAVEN Only Radio Options"};
  size_t at = 0;
  for (const char* title : order) {
    // Each search starts where the last title was found, so a title that stands only before that
    // point counts as not found.
    const size_t found = t.find(title, at);
    // A failure ends the test here, because the next search would otherwise start from npos and
    // report every later title too.
    ASSERT_NE(found, std::string::npos) << title;
    at = found;
  }
}
