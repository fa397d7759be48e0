// The printout's header and systems sections as text, and the page accounting every
// section shares.
#include "print/printout.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/locale_testutil.h"
#include "print/print_testutil.h"

namespace {

// The header and systems sections (the first two of the table), from a fresh listing as
// printout_write starts it; the later sections are tested on their own.
std::string listing_of(const Personality& p, int format) {
  // The Listing writes into this string, so it is declared first and outlives the Listing.
  ListingString s;
  Listing out(s);
  // Page 0 with the new-page counter makes the first section open with a heading, which raises the
  // number to the "Page 1" that HEADER expects.
  out.page.page_number = 0;
  out.page.line_counter = LISTING_NEW_PAGE;
  Printout pr{out, p, format};
  // Taking the first two entries relies on the table order, which the last test of this file pins.
  // The return value of write is not looked at.
  for (const PrintoutSection& section : printout_section_table().first(2)) section.write(pr);
  return s.text();
}

// Compared character by character, trailing blanks included, so a change in the width of any
// header field shows up here.
const std::string HEADER =
    "\f\n"
    "                                                                   Page 1\n"
    "\n"
    "\n"
    "              ***   TRAXO3 Personality Printout   ***\n"
    "\n"
    "\n"
    "     Personality Name: ALPHA               Created.......: 03/07/24  \n"
    "     Band Split......: 806 - 870 Mhz       Last Edit Date: 03/08/24  \n"
    "\n"
    "  Sys  Name     Site  Unit  Freq Set  Grp Set   Phn Set   Ind Set  FS Chan\n"
    "  -------------------------------------------------------------------------\n";

// The second system leaves out site, unit and the other sets, so its line is shorter but still
// ends in padding blanks.
const std::string BRIEF_SYSTEMS =
    "   1  DISPATCH   3    1234  TFS1      GRPS1     PHN1      ICS1       5 \n"
    "   2  CONV2                 CFS1                        \n";

// Each system begins with its brief line and adds a detail block. The two systems use different
// column heads, so this text covers both layouts: 10 lines for the first and 13 for the second,
// which is the block length the page break test counts with.
const std::string FULL_SYSTEMS =
    "   1  DISPATCH   3    1234  TFS1      GRPS1     PHN1      ICS1       5 \n"
    "                                            Pwr  Bck  Alt       WJ       Ton\n"
    "                             E/A  E/D  Pwr  Lev  Lit  Ton  Mode Key Bank Seq\n"
    "                             -----------------------------------------------\n"
    "                             Off  On   AUTO HI   Off  On  NIMBR  1   DIS   \n"
    "\n"
    "                             QVR-1            QVR-2            TAVEN\n"
    "                             ------------------------------------------\n"
    "                             Scan          Indv Calls    Home         \n"
    "\n"
    "   2  CONV2                 CFS1                        \n"
    "                             Pwr  Bck  Alt                 WJ       Ton\n"
    "                             Lev  Lit  Ton  DTMF K83  Mode Key Bank Seq\n"
    "                             -----------------------------------------\n"
    "                             LOW  Off  On   On   Off   WJ   7   3    B\n"
    "\n"
    "             OPT-1 Button:   QVR-1            QVR-2            TAVEN\n"
    "                             ------------------------------------------\n"
    "                             Special Calls No Function   PA           \n"
    "             OPT-2 Button:   QVR-2            TAVEN\n"
    "                             ------------------------------------------\n"
    "                             Phone Calls   Sys/Grp Key 5\n"
    "\n";

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  // The search resumes one character after each match, so overlapping matches count too: "aa"
  // occurs twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(PrintoutText, BriefAndFullSystemsOfTheFixture) {
  auto p = print_fixture_personality();
  EXPECT_EQ(listing_of(*p, PRINT_FORMAT_BRIEF), HEADER + BRIEF_SYSTEMS);
  // The same fixture and HEADER serve both formats, so the format may change only what follows the
  // column heads.
  EXPECT_EQ(listing_of(*p, PRINT_FORMAT_FULL), HEADER + FULL_SYSTEMS);
}

TEST(PrintoutText, NoSystemsLeavesTheColumnHeadsAlone) {
  auto p = print_fixture_personality();
  section_count_set(*p, Section::systems, 0);
  EXPECT_EQ(listing_of(*p, PRINT_FORMAT_FULL), HEADER);
  // A count beyond the capacity is clamped, never read past the array.
  set(p->header, hdr::SYSTEM_COUNT, int16_t{-3});
  // A negative count lists nothing, just as zero does.
  EXPECT_EQ(listing_of(*p, PRINT_FORMAT_BRIEF), HEADER);
}

// Codes 0, 20 and 255 share one text, which shows that a code without a band of its own still
// prints a full-width range and not an empty field.
TEST(PrintoutText, BandTexts) {
  const struct {
    int code;
    const char* text;
  } cases[] = {{1, " 29 - 42"},   {2, " 35 - 50"},   {7, "150 - 174"},  {17, "470 - 512"},
               {21, "136 - 160"}, {22, "440 - 470"}, {23, "403 - 440"}, {32, "896 - 941"},
               {35, "SPECIAL  "}, {20, "806 - 870"}, {0, "806 - 870"},  {255, "806 - 870"}};
  // The code is added to the message because all cases fail on the same line.
  for (const auto& c : cases) EXPECT_STREQ(printout_band_text(c.code), c.text) << c.code;

  auto p = print_fixture_personality();
  set(p->header, hdr::BAND_CODE, uint8_t{35});
  // "SPECIAL" is padded to nine characters like the numeric ranges, so "Mhz" and the edit date
  // keep their columns.
  EXPECT_NE(listing_of(*p, 0).find("Band Split......: SPECIAL   Mhz       Last"),
            std::string::npos);
}

// Personality text is only ever an argument of a format: conversions in a name are
// printed as they are, and a name without its NUL is cut at its field's width.
TEST(PrintoutText, PersonalityTextIsNeverAFormat) {
  // The names hold %n and %s because these would write or read through missing arguments if a name
  // were ever used as the format itself.
  auto p = print_fixture_personality();
  set(p->systems[0], sys::NAME, "%s%n%x%d");
  set(p->header, hdr::NAME, "%n%n%n%n%n");
  // All nine bytes of the field are filled, so nothing inside it ends the text.
  for (size_t i = 0; i < 9; ++i) p->systems[1].b[sys::FREQ_SET_NAME.off + i] = 'Z';  // no NUL
  const std::string t = listing_of(*p, PRINT_FORMAT_BRIEF);
  EXPECT_NE(t.find("   1  %s%n%x%d   3    1234"), std::string::npos);
  EXPECT_NE(t.find("Personality Name: %n%n%n%n%n            Created"), std::string::npos);
  // Nine letters and a blank show that the field is printed in full. The next check, that ten
  // never occur, shows that reading stops at its end.
  EXPECT_NE(t.find("             ZZZZZZZZZ "), std::string::npos);
  EXPECT_EQ(t.find("ZZZZZZZZZZ"), std::string::npos);
}

// Each value set here lies outside what its column can name. The expected rows match those of
// FULL_SYSTEMS with blanks in place of the texts, so a fallback of the wrong width would shift the
// fields after it.
TEST(PrintoutText, ValuesBeyondTheTablesKeepTheColumns) {
  auto p = print_fixture_personality();
  SystemRecord& t = p->systems[0];
  set(t, sys::TX_POWER, uint8_t{0xFF});  // AND 3 = 3: the empty power mode
  set(t, sys::VOICE_MODE, uint8_t{3});
  set(t, sys::WJ_KEY, uint8_t{9});
  set(t, sys::KEY_BANK, uint8_t{12});
  set(t, sys::OPT1_QVR1, uint8_t{11});
  const std::string full = listing_of(*p, PRINT_FORMAT_FULL);
  // The blanks stand where the fixture has AUTO, NIMBR and the key 1. The key bank is the
  // exception: 12 is printed as a number.
  EXPECT_NE(
      full.find("\n                             Off  On        HI   Off  On             12    \n"),
      std::string::npos);
  // Only the first button text goes blank; "Indv Calls" stays in its column.
  EXPECT_NE(full.find("\n                                           Indv Calls    Home         \n"),
            std::string::npos);
}

// The limit lies between 54 and 55: 41 + 13 = 54 stays on the page, while 54 + 1 = 55 breaks.
// Lines past the limit are not carried over, so 45 + 13 = 58 also restarts at 3, one for each
// newline of the heading.
TEST(PrintoutPages, AdvanceLines) {
  const struct {
    int counter, n, after;
    bool heading;
  } cases[] = {{45, 13, 3, true}, {41, 13, 54, false}, {54, 0, 54, false}, {54, 1, 3, true},
               {0, 59, 3, true},  {59, 1, 3, true},    {10, 6, 16, false}};
  for (const auto& c : cases) {
    ListingString s;
    Listing out(s);
    // Starting at page 4 makes a break visible twice, in the printed "Page 5" and in the stored
    // number.
    out.page = {static_cast<int16_t>(c.counter), 4};
    out.advance_lines(c.n);
    EXPECT_EQ(out.page.line_counter, c.after) << c.counter << "+" << c.n;
    EXPECT_EQ(s.text(), c.heading ? "\f\n" + std::string(67, ' ') + "Page 5\n\n" : "") << c.counter;
    EXPECT_EQ(out.page.page_number, c.heading ? 5 : 4);
  }
}

// The second argument is the total width, blanks included: 17 and 60 give 17 blanks and 60 - 17 =
// 43 dashes.
TEST(PrintoutPages, RuleLines) {
  const struct {
    int blanks, length;
    std::string text;
  } cases[] = {{2, 75, std::string(2, ' ') + std::string(73, '-')},
               {1, 77, std::string(1, ' ') + std::string(76, '-')},
               {1, 75, std::string(1, ' ') + std::string(74, '-')},
               {17, 60, std::string(17, ' ') + std::string(43, '-')}};
  for (const auto& c : cases) {
    ListingString s;
    Listing out(s);
    // A counter of 20 is far from the page limit, so no heading gets mixed into the expected text.
    out.page.line_counter = 20;
    out.rule_line(c.blanks, c.length);
    EXPECT_EQ(s.text(), c.text + "\n");
    // rule_line counts its own line, so a caller must not add it again.
    EXPECT_EQ(out.page.line_counter, 21);
  }
}

// Brief: the header leaves the counter at 10, so the 45th system line fills the page and
// the heading of page 2 follows it. Full: 13-line blocks from 10 reach 62 with the 4th.
TEST(PrintoutPages, BreaksFollowTheBlockThatFilledThePage) {
  auto p = print_fixture_personality();
  // The records beyond the fixture's two need a type and a number too, since the counts set below
  // reach past them.
  for (int i = 0; i < SYSTEM_CAPACITY; ++i) {
    set(p->systems[i], sys::TYPE, sys::TYPE_TRUNKED);
    set(p->systems[i], sys::NUMBER, uint8_t(i + 1));
  }
  // With 10 lines taken by the header, system 45 brings the counter to 55 and ends the page. The
  // other five systems go on page 2.
  section_count_set(*p, Section::systems, 50);
  const std::string heading2 = "\f\n" + std::string(67, ' ') + "Page 2\n\n";
  const std::string brief = listing_of(*p, PRINT_FORMAT_BRIEF);
  const size_t at = brief.find(heading2);
  ASSERT_NE(at, std::string::npos);
  // The last system line before the heading must be the one of system 45, so the break comes
  // neither early nor late.
  EXPECT_EQ(brief.rfind("\n   45 ", at), brief.rfind("\n   ", at - 1));
  EXPECT_NE(brief.find("\n   46 ", at), std::string::npos);
  // One form feed for each page: the opening one and this break.
  EXPECT_EQ(count_of(brief, "\f"), 2);

  // Conventional systems have the 13-line block that the arithmetic below needs.
  for (int i = 0; i < SYSTEM_CAPACITY; ++i) set(p->systems[i], sys::TYPE, sys::TYPE_CONVENTIONAL);
  // Nine systems fill two pages of four and leave one for the third.
  section_count_set(*p, Section::systems, 9);
  const std::string full = listing_of(*p, PRINT_FORMAT_FULL);
  // Blocks end at 23, 36, 49, then 62 -> heading; 3 + 13 * 4 = 55 -> heading after the 8th.
  const size_t page2 = full.find(heading2);
  ASSERT_NE(page2, std::string::npos);
  EXPECT_NE(full.rfind("\n   4  ", page2), std::string::npos);
  // Searching backwards from the heading finds no system 5, so the fourth block was the last on
  // page 1.
  EXPECT_EQ(full.rfind("\n   5  ", page2), std::string::npos);
  const size_t page3 = full.find("\f\n" + std::string(67, ' ') + "Page 3\n\n");
  ASSERT_NE(page3, std::string::npos);
  EXPECT_NE(full.rfind("\n   8  ", page3), std::string::npos);
  // The first match in the whole text is the same as the first after the page 3 heading, so system
  // 9 does not appear earlier.
  EXPECT_EQ(full.find("\n   9  "), full.find("\n   9  ", page3));
}

// The limit itself is allowed: 50 writes nothing and 51 starts a page. Sections can therefore pass
// the last line on which their block may begin.
TEST(PrintoutPages, FreshPageAbove) {
  ListingString s;
  Listing out(s);
  out.page = {50, 1};
  out.fresh_page_above(50);
  EXPECT_EQ(s.text(), "");
  out.page.line_counter = 51;
  out.fresh_page_above(50);
  EXPECT_EQ(out.page.line_counter, 3);
  EXPECT_EQ(out.page.page_number, 2);
}

// Later sections print frequencies: the decimal point never follows the locale.
TEST(PrintoutPages, NumbersIgnoreTheLocale) {
  // The comma locale must be in force before the format call, or the check would pass without
  // testing anything.
  DecimalCommaLocale comma;
  DECIMAL_COMMA_LOCALE_SET(comma);
  ListingString s;
  Listing out(s);
  // The first number is longer than its width of 3 and is printed whole; the second is padded on
  // the right to 6.
  out.format("%3.4f|%-6.1f|", 851.0125, 2.5);
  EXPECT_EQ(s.text(), "851.0125|2.5   |");
}

// listing_of takes its two sections by position, so a new section placed before them would break
// the text tests as well.
TEST(PrintoutTable, TwentyOneSectionsHeaderAndSystemsFirst) {
  const auto table = printout_section_table();
  // This is an ASSERT so that a short table ends the test before the entries are indexed.
  ASSERT_EQ(table.size(), 21u);
  EXPECT_EQ(table[0].write, printout_section_header);
  EXPECT_EQ(table[1].write, printout_section_systems);
}
