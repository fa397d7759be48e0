// The 3.0 printout's table sections: alternate Tonelocks, DTMF options, agency partition
// data and radio text (the listing ends with it).
#include <string>

#include "print/print30_printout.h"
#include "print/printout_text.h"
#include "shared/personality/options.h"

namespace {

// Prints four small tables that depend on each other only through the shared listing and its line
// counter. Two of them judge from the data what is in use: Tonelocks count up to the first empty
// name, while radio texts may have gaps. With nothing to show, the Tonelock section still prints
// its title and a notice, but the radio text section prints nothing. The DTMF and agency sections
// are written in every listing.
constexpr int RADIO_TEXTS = 6;
constexpr unsigned AGENCIES_PER_ROW = 5;

// The range test comes first, so the name is not read beyond the table. The counting loop below
// relies on this to stop when every record is in use.
bool alt_tonelock_in_use(const PersonalityV3& p, int i) {
  return i >= 0 && i < V3_ALT_TONELOCK_CAPACITY && !text_empty(p.alt_tonelocks[size_t(i)], atl::NAME);
}

// The five columns of one alternate Tonelock, in the left or the right column of a row.
void alt_tonelock_entry(Listing& out, const AltTonelockRecordV3& r, unsigned number, bool right) {
  const std::string name = get(r, atl::NAME), tx = get(r, atl::TX_CODE), rx = get(r, atl::RX_CODE);
  out.text(right ? "     " : "      ");
  out.format("%-2u %-8s  %-5s %-5s ", number, name.c_str(), tx.c_str(), rx.c_str());
  out.format("%-3s", bit_text(get(r, atl::ALT_TONELOCK_FLAGS), 0, "No ", "Yes"));
}

}  // namespace

int printout_section_alt_tonelock_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  out.text("\n                    ***  Alternate Tonelocks  ***\n");
  // Used records run from index 0 without a gap, so an empty first name means an empty table.
  if (!alt_tonelock_in_use(pr.p, 0)) {
    out.text("\n   *** No Alternate Tonelock data defined ***\n");
    out.advance_lines(5);
    return 1;
  }
  out.text("\n     Num Name     TX TL RX TL  STE    Num Name     TX TL RX TL  STE\n");
  out.rule_line(1, 75);
  out.advance_lines(3);
  int n = 0;
  while (alt_tonelock_in_use(pr.p, n)) ++n;
  // Rounds up and fills the left column first. With 5 entries there are 3 rows: 1 and 4, 2 and 5,
  // then 3 alone, because 2 + 3 is not below 5.
  const int rows = (n + 1) / 2;
  for (int j = 0; j < rows; ++j) {
    alt_tonelock_entry(out, pr.p.alt_tonelocks[size_t(j)], unsigned(j + 1), false);
    if (j + rows < n) alt_tonelock_entry(out, pr.p.alt_tonelocks[size_t(j + rows)], unsigned(j + rows + 1), true);
    out.text("\n");
    out.advance_lines(1);
  }
  return 1;
}

int printout_section_dtmf_options_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const OptionsBlockV3& o = pr.p.options;
  out.fresh_page_above(45);
  out.text("\n                    ***  DTMF Radio Options  ***\n\n");
  out.format("                    Dtmf Side Tone:    %-7s\n\n",
             bit_text(get(o, opt::OPTIONS_979), 0, "Muted  ", "Audible"));
  out.format("                    0-9 Tone Length:   %-5d msecs\n", get(o, opt::DTMF_DIGIT_LENGTH));
  out.format("                    *, # Tone Length:  %-5d msecs\n\n", get(o, opt::DTMF_STAR_LENGTH));
  out.format("                    Dtmf Hang Delay:   %-5d msecs\n", get(o, opt::DTMF_HANG_DELAY));
  out.format("                    Dtmf Pause Delay:  %-5d msecs\n", get(o, opt::DTMF_PAUSE_DELAY));
  out.format("                    Interdigit Delay:  %-5d msecs\n", get(o, opt::DTMF_INTERDIGIT_DELAY));
  out.format("                    Dtmf Attack Delay: %-5d msecs\n", get(o, opt::DTMF_ATTACK_DELAY));
  out.advance_lines(13);
  return 1;
}

int printout_section_agency_partition_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const OptionsBlockV3& o = pr.p.options;
  const unsigned agencies = get(o, opt::AGENCY_COUNT);
  out.fresh_page_above(50);
  out.text("\n                        ***  Agency Partition Data  ***\n\n");
  out.format("                            Number of Agencies:  %-2u\n\n", agencies);
  out.text("                         Agency No - Fleets per Agency\n\n");
  out.advance_lines(7);
  // A count above the stored fleets is printed as it is, with the fleets there are.
  const unsigned listed = agencies < opt::AGENCY_FLEETS.count ? agencies : unsigned(opt::AGENCY_FLEETS.count);
  // Agencies are numbered from 0, five to a row: 0 to 4 in the first, 5 onwards in the next. The
  // indent is written before the first of a row and the newline after the fifth.
  for (unsigned j = 0; j < listed; ++j) {
    if (j % AGENCIES_PER_ROW == 0) out.text("                      ");
    out.format("%-2u-%-2u   ", j, unsigned{get(o, opt::AGENCY_FLEETS.at(j))});
    if (j % AGENCIES_PER_ROW == AGENCIES_PER_ROW - 1) {
      out.text("\n");
      out.advance_lines(1);
    }
  }
  return 1;
}

int printout_section_radio_text_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const OptionsBlockV3& o = pr.p.options;
  out.fresh_page_above(52);
  bool any = false;
  // A separate pass over the texts, because the title must be written before the first text but
  // only if there is one.
  for (int i = 0; i < RADIO_TEXTS; ++i) any = any || !text_empty(o, opt::RADIO_TEXT.at(size_t(i)));
  if (!any) return 1;
  out.text("\n\n                             ** Radio Text **\n");
  out.rule_line(17, 60);
  out.advance_lines(4);
  for (int i = 0; i < RADIO_TEXTS; ++i) {
    // Empty texts are skipped and not counted, so a gap leaves no blank line.
    if (text_empty(o, opt::RADIO_TEXT.at(size_t(i)))) continue;
    out.format("                       %s\n", get(o, opt::RADIO_TEXT.at(size_t(i))).c_str());
    out.advance_lines(1);
  }
  return 1;
}
