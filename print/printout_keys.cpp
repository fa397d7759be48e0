// The alternate Tonelock table and the DTMF options of the printout, for both editions,
// and the status and message keys, conventional priority scan and macro key blocks of the
// current one.
#include <string>

#include "print/printout.h"
#include "print/printout_text.h"
#include "print/printout_v3.h"

namespace {

// Texts of a macro keystroke's activation code.
constexpr const char* ACTIVATIONS[] = {"Press & Release", "Press          ", "Release        ",
                                       "Follow         "};
// The blank text is 15 characters wide like the entries, the width of the activation column in
// macro_keys, so a row that prints it stays aligned.
constexpr TextTable ACTIVATION_TABLE{ACTIVATIONS, "               "};

// An entry is in use when its index lies in the table and its name is not empty. The range test
// must come first: it stops the && before the table is indexed, so the counting loop in
// alt_tonelocks may ask for the index just past the end of a full table and gets false.
template <class P>
bool alt_tonelock_in_use(const P& p, int i) {
  return i >= 0 && i < int(p.alt_tonelocks.size()) &&
         !text_empty(p.alt_tonelocks[size_t(i)], atl::NAME);
}

// The five columns of one alternate Tonelock, in the left or the right column of a row.
template <class Record>
void alt_tonelock_entry(Listing& out, const Record& r, unsigned number, bool right) {
  // The texts are held in named strings because format receives bare char pointers, which must
  // stay valid until the call returns.
  const std::string name = get(r, atl::NAME);
  const std::string tx = get(r, atl::TX_CODE);
  const std::string rx = get(r, atl::RX_CODE);
  // The left entry fills 34 columns: 6 of indent, 25 for number, name and codes, 3 for the flag.
  // With 5 more blanks the right number starts in column 39, counted from 0, one place into the
  // second Num of the heading, as the left number does under the first.
  out.text(right ? "     " : "      ");
  out.format("%-2u %-8s  %-5s %-5s ", number, name.c_str(), tx.c_str(), rx.c_str());
  out.format("%-3s", bit_no_yes(get(r, atl::ALT_TONELOCK_FLAGS), 0));
}

template <class P>
int alt_tonelocks(PrintoutOf<P>& pr) {
  Listing& out = pr.out;
  out.text("\n                    ***  Alternate Tonelocks  ***\n");
  if (!alt_tonelock_in_use(pr.p, 0)) {
    out.text(printout_v3<P> ? "\n   " : "\n             ");
    out.text("*** No Alternate Tonelock data defined ***\n");
    out.advance_lines(5);
    return 1;
  }
  out.text("\n     Num Name     TX TL RX TL  STE    Num Name     TX TL RX TL  STE\n");
  out.rule_line(1, 75);
  out.advance_lines(3);
  // Counting stops at the first entry without a name, so entries behind a gap are not printed.
  int n = 0;
  while (alt_tonelock_in_use(pr.p, n)) ++n;
  // Rounding up gives the left column the odd entry. With n = 5 there are 3 rows: 1 to 3 go down
  // the left, 4 and 5 stand beside 1 and 2, and in the third row j + rows is 5, not below n, so
  // the right side stays empty.
  const int rows = (n + 1) / 2;
  for (int j = 0; j < rows; ++j) {
    alt_tonelock_entry(out, pr.p.alt_tonelocks[size_t(j)], unsigned(j + 1), false);
    if (j + rows < n)
      alt_tonelock_entry(out, pr.p.alt_tonelocks[size_t(j + rows)], unsigned(j + rows + 1), true);
    out.text("\n");
    out.advance_lines(1);
  }
  return 1;
}

// The DTMF block; both editions keep these options at the same places.
template <class Options>
void dtmf_options(Listing& out, const Options& o) {
  out.fresh_page_above(45);
  out.text("\n                    ***  DTMF Radio Options  ***\n\n");
  out.format("                    Dtmf Side Tone:    %-7s\n\n",
             bit_text(get(o, opt::OPTIONS_979), 0, "Muted  ", "Audible"));
  // The durations are printed as stored, with no scaling before the msecs label.
  out.format("                    0-9 Tone Length:   %-5d msecs\n", get(o, opt::DTMF_DIGIT_LENGTH));
  out.format("                    *, # Tone Length:  %-5d msecs\n\n",
             get(o, opt::DTMF_STAR_LENGTH));
  out.format("                    Dtmf Hang Delay:   %-5d msecs\n", get(o, opt::DTMF_HANG_DELAY));
  out.format("                    Dtmf Pause Delay:  %-5d msecs\n", get(o, opt::DTMF_PAUSE_DELAY));
  out.format("                    Interdigit Delay:  %-5d msecs\n",
             get(o, opt::DTMF_INTERDIGIT_DELAY));
  out.format("                    Dtmf Attack Delay: %-5d msecs\n", get(o, opt::DTMF_ATTACK_DELAY));
  out.advance_lines(13);
}

void status_keys(Listing& out, const RadioOptionsBlock& o) {
  out.fresh_page_above(49);
  out.text("\n                *** Status / Message Keys  ***\n\n");
  out.text("                     Mode Hang Time:  ");
  // The value 255 prints INF; other values, 0 included, print as plain numbers.
  const uint8_t hang = get(o, opt::MODE_HANG_TIME);
  if (hang == 255)
    out.text("INF\n");
  else
    out.format("%d\n", hang);
  out.format("                     Select Time:     %d\n", get(o, opt::STATUS_SELECT_TIME));
  out.format("                     Transmit Type:   %s\n\n",
             bit_text(get(o, opt::STATUS_FLAGS), 0, "Poll", "Auto"));
  out.text("        Status  Alpha     ID            Message   Alpha     ID \n");
  // Slot i of the status and message arrays share a row, numbered from 0. No slot is skipped: one
  // with an empty alias still prints its ID.
  for (int i = 0; i < 10; ++i) {
    const std::string status = get(o, opt::STATUS_ALIAS.at(i));
    const std::string message = get(o, opt::MESSAGE_ALIAS.at(i));
    out.format("         ST%d    %-8s  %-3d             MSG %d   %-8s  %-3d\n", i, status.c_str(),
               get(o, opt::STATUS_ID.at(i)), i, message.c_str(), get(o, opt::MESSAGE_ID.at(i)));
  }
  out.advance_lines(10);
}

void priority_scan(Listing& out, const Personality& p) {
  out.fresh_page_above(43);
  out.text("\n\n                 ***  TRAXO Conventional Priority Scan  ***\n\n");
  out.text("                           Scan Hang Time:  ");
  // The test for 255 must come before the halving, as 255 / 2 would print 127, the same as 254. A
  // stored 5 prints 2.
  const uint8_t hang = get(p.options, opt::XQP_SCAN_HANG_TIME);
  if (hang == 255)
    out.text("INF\n\n");
  else
    out.format("%d\n\n", hang / 2);  // stored in half seconds, printed cut to whole seconds
  out.text("                 Sys  Name      P1 System   Channel        TX\n");
  const int count = section_count(p, Section::systems);
  for (int i = 0; i < count; ++i) {
    const SystemRecord& s = p.systems[i];
    const std::string name = get(s, sys::NAME);
    const std::string p1_system = get(s, sys::P1_SYSTEM_NAME);
    const std::string p1_channel = get(s, sys::P1_CHANNEL_NAME);
    out.format("                  %d  %-8s   %-8s    %-8s", i + 1, name.c_str(), p1_system.c_str(),
               p1_channel.c_str());
    out.format("      %s\n", bit_text(get(s, sys::SYSTEM_FLAGS), sys::FLAG_PRIORITY_TX_CURRENT,
                                      "Cur Sys", "P1 Sys"));
  }
  out.advance_lines(16);
}

void macro_keys(Listing& out, const RadioOptionsBlock& o) {
  out.fresh_page_above(43);
  out.text("\n                      ***  Macro Key Definitions   ***\n\n");
  for (int m = 0; m < opt::MACRO_COUNT; ++m) {
    // An empty first keystroke marks the macro as not defined; keystrokes stored behind it are not
    // looked at.
    if (text_empty(o, opt::macro_step(m, 0))) {
      out.format("         Macro # %-2d Key Definition:  -- Not Defined --\n", m + 1);
      continue;
    }
    out.format("         Macro # %-2d Key Definition:\n", m + 1);
    // Keystrokes 11 to 20 are printed beside 1 to 10 when there are more than ten.
    const bool two_columns = !text_empty(o, opt::macro_step(m, 10));
    out.text(two_columns ? "              Key  Stroke Activate          Key  Stroke  Activate\n"
                         : "              Key  Stroke Activate\n");
    // The left column sets the number of rows and ends at its first empty keystroke.
    for (int s = 0; s < 10 && !text_empty(o, opt::macro_step(m, s)); ++s) {
      const std::string left = get(o, opt::macro_step(m, s));
      out.format("               %-2d  %-6s %-15s", s + 1, left.c_str(),
                 table_text(ACTIVATION_TABLE, get(o, opt::macro_activation(m, s))));
      if (two_columns) {
        // The right side is not tested row by row. With 12 keystrokes, rows 1 and 2 show 11 and
        // 12, and rows 3 to 10 still print the numbers 13 to 20 beside empty key texts.
        const std::string right = get(o, opt::macro_step(m, s + 10));
        out.format("    %-2d  %-6s  %-15s\n", s + 11, right.c_str(),
                   table_text(ACTIVATION_TABLE, get(o, opt::macro_activation(m, s + 10))));
      } else {
        out.text("\n");
      }
    }
  }
  out.advance_lines(16);
}

}  // namespace

// Both editions pass their own printout type to one template, so a layout change in alt_tonelocks
// reaches both.
int printout_section_alt_tonelock(Printout& pr) {
  return alt_tonelocks(pr);
}
int printout_section_alt_tonelock_v3(PrintoutV3& pr) {
  return alt_tonelocks(pr);
}

int printout_section_dtmf_options_v3(PrintoutV3& pr) {
  dtmf_options(pr.out, pr.p.options);
  return 1;
}

// Prints four blocks in a fixed order as one section; each block makes its own page check and line
// count.
int printout_section_dtmf_keys_macros(Printout& pr) {
  dtmf_options(pr.out, pr.p.options);
  status_keys(pr.out, pr.p.options);
  priority_scan(pr.out, pr.p);
  macro_keys(pr.out, pr.p.options);
  return 1;
}
