// The 3.0 printout's set sections: trunked frequency sets, conventional frequency sets
// and trunked group sets, each set with the members it owns.
#include "print/print30_printout.h"
#include "print/printout_text.h"

namespace {

// Prints frequency and group sets, each followed by the members it owns. A section writer clamps
// its set count, leaves at once when it is zero, prints a title and calls a set writer for each
// index. That writer prints a heading and asks v3_members for its run of records, because the
// members of all sets lie end to end in one array. A set starts where the counts before it add up
// to: with counts 3, 2 and 4 the third set starts at index 5. Reordering sets without their
// members would therefore mix up the listing.
const char* cc_limit_text(uint8_t code) {
  switch (code) {
    case 1: return "Scan first 5 channels ";
    case 2: return "Scan first 10 channels";
    case 3: return "Scan first 15 channels";
    default: return "Scan All channels     ";
  }
}

// A set bit prints the first text. One letter per flag keeps the columns under the vertical
// heading of conv_set.
const char* yes_no(uint8_t v, int bit) { return bit_text(v, bit, "Y", "N"); }
// Group flags are set for "No".
const char* no_yes(uint8_t v, int bit) { return bit_text(v, bit, "No ", "Yes"); }

void trunked_set(PrintoutV3& pr, int set) {
  Listing& out = pr.out;
  const TrunkedSetRecordV3& s = pr.p.trunked_sets[size_t(set)];
  // The page check comes before the heading, so a break it causes falls above the set and not
  // inside its heading.
  out.fresh_page_above(50);
  out.format("\n   Trunked Frequency Set: %-8s            Default Site ID: %-2u", get(s, tset::NAME).c_str(),
             get(s, tset::DEFAULT_SITE_ID));
  out.format("\n               CC Limits: %s", cc_limit_text(get(s, tset::CC_LIMIT)));
  out.format("       Preamp: %s\n", bit_text(get(s, tset::TRUNKED_SET_FLAGS), 0, "On ", "Off"));
  out.text("\n   TX Freq  RX Freq  Os   TX Freq  RX Freq  Os   TX Freq  RX Freq  Os\n");
  out.rule_line(2, 75);
  out.advance_lines(5);

  // Both counts are clamped, so the range stays inside trunked_freqs even when a set claims too
  // much: with 10 frequencies and sets of 8 and 5, the second gets only the last 2.
  const MemberRangeV3 r =
      v3_members(pr.p.trunked_sets, v3_count(pr.p, hdr::TRUNKED_SET_COUNT, V3_TRUNKED_SET_CAPACITY),
                 v3_count(pr.p, hdr::TRUNKED_FREQ_COUNT, V3_TRUNKED_FREQ_CAPACITY), set);
  for (int j = 0; j < r.count; ++j) {
    const TrunkedFreqRecordV3& f = pr.p.trunked_freqs[size_t(r.first + j)];
    // Four decimals are what shapes this column; the minimum width of 3 has no effect, since
    // 151.2500 already takes 8 characters.
    out.format("   %-3.4f %-3.4f %-2u", get(f, tfrq::TX_FREQ), get(f, tfrq::RX_FREQ), get(f, tfrq::OSC_SHIFT));
    // Ends the row after every third frequency and after the last one, so 7 frequencies give rows
    // of 3, 3 and 1, and 6 give two rows with no empty one behind them.
    if ((j + 1) % 3 == 0 || j + 1 == r.count) {
      out.text("\n");
      out.advance_lines(1);
    }
  }
}

// Writes one row and leaves the counting to conv_set. The flags come from two bytes and their bits
// do not follow the column order, so the array below has to be kept in step with the heading
// letters.
void conv_channel(Listing& out, const ConvChannelRecordV3& c) {
  const uint8_t a = get(c, vch::CHANNEL_FLAGS_A);
  const uint8_t b = get(c, vch::CHANNEL_FLAGS_B);
  out.format("  %-2d %-8s ", get(c, vch::NUMBER), get(c, vch::NAME).c_str());
  out.format("%-3.4f %-3.4f %-5s %-5s  %-1u", get(c, vch::TX_FREQ), get(c, vch::RX_FREQ),
             get(c, vch::TX_TONELOCK).c_str(), get(c, vch::RX_TONELOCK).c_str(), get(c, vch::OSC_SHIFT));
  // CCT Scn Lit Tone Pwr Fix Busy STE K83 Q* Q*TL QSTE Amp.
  const char* const columns[] = {yes_no(b, 0), yes_no(a, 7), yes_no(b, 1), yes_no(a, 2), yes_no(a, 3),
                                 yes_no(a, 5), yes_no(a, 4), yes_no(b, 3), yes_no(a, 6), yes_no(b, 2),
                                 yes_no(a, 1), yes_no(b, 4), yes_no(b, 5)};
  for (const char* col : columns) out.format(" %s", col);
  out.text("\n");
}

void conv_set(PrintoutV3& pr, int set) {
  Listing& out = pr.out;
  const ConvSetRecordV3& s = pr.p.conv_sets[size_t(set)];
  out.fresh_page_above(50);
  out.format("\n  Conventional Frequency Set: %-8s\n", get(s, vset::NAME).c_str());
  // The letters at the right are the tops of column names read downwards through the next three
  // rows, for example C, C, T for the first flag. Shifting one row breaks the names, so the
  // padding of all four belongs together.
  out.format("\n  Priority Channel 1: %-8s                       T     B       Q Q",
             get(s, vset::PRIORITY1_CHANNEL).c_str());
  out.format("\n  Priority Channel 2: %-8s                 C S L o P F u S K   * S A",
             get(s, vset::PRIORITY2_CHANNEL).c_str());
  out.text("\n                                             O C c i n w i s T 8 Q T T m");
  out.text("\n Chn Name     TX Freq  RX Freq  TX TL RX TL  S T n t e r x y E 3 * L E p\n");
  out.rule_line(1, 75);
  out.advance_lines(7);

  const MemberRangeV3 r = v3_members(pr.p.conv_sets, v3_count(pr.p, hdr::CONV_SET_COUNT, V3_CONV_SET_CAPACITY),
                                     v3_count(pr.p, hdr::CONV_CHANNEL_COUNT, V3_CONV_CHANNEL_CAPACITY), set);
  // A set without members prints only its heading, as the range is then empty.
  for (int m = r.first; m < r.first + r.count; ++m) {
    conv_channel(out, pr.p.conv_channels[size_t(m)]);
    out.advance_lines(1);
  }
}

// The RX, TX, ALT, ICall and BCK bits mean "No" when set, while the two scan flags mean "Yes".
// With both bytes zero, the row therefore shows Yes for RX and No for Scn. The texts are padded to
// three characters to hold the columns.
void group_line(Listing& out, const GroupRecordV3& g) {
  const uint8_t flags = get(g, grp::GROUP_FLAGS);
  out.format("   %-2d %-8s ", get(g, grp::NUMBER), get(g, grp::NAME).c_str());
  out.format(" %-4s", get(g, grp::GROUP_ID).c_str());
  out.format("   %s", no_yes(flags, 6));                                        // RX
  out.format("  %s", no_yes(flags, 0));                                         // TX
  out.format("  %s", bit_text(get(g, grp::GROUP_SCAN_FLAGS), 2, "Yes", "No "));  // Scn
  out.format("  %s", no_yes(flags, 3));                                         // ALT
  out.format("   %s", no_yes(flags, 2));                                        // ICall
  out.format("  %s", no_yes(flags, 1));                                         // BCK
  out.format("  %s", bit_text(get(g, grp::GROUP_SCAN_FLAGS), 0, "Yes", "No "));  // WidCal
  out.text("\n");
}

void group_set(PrintoutV3& pr, int set) {
  Listing& out = pr.out;
  const GroupSetRecordV3& s = pr.p.group_sets[size_t(set)];
  out.fresh_page_above(50);
  out.format("\n  Group Set: %-8s                  Emergency Group: %-8s\n", get(s, gset::NAME).c_str(),
             get(s, gset::EMERGENCY_GROUP).c_str());
  out.text("\n  Grp Name     Grp ID  RX   TX   Scn  ALT  ICall BCK WidCal\n");
  out.rule_line(1, 75);
  out.advance_lines(5);

  const MemberRangeV3 r = v3_members(pr.p.group_sets, v3_count(pr.p, hdr::GROUP_SET_COUNT, V3_GROUP_SET_CAPACITY),
                                     v3_count(pr.p, hdr::GROUP_COUNT, V3_GROUP_CAPACITY), set);
  for (int m = r.first; m < r.first + r.count; ++m) {
    group_line(out, pr.p.groups[size_t(m)]);
    out.advance_lines(1);
  }
}

}  // namespace

int printout_section_trunked_freq_sets_v3(PrintoutV3& pr) {
  const int sets = v3_count(pr.p, hdr::TRUNKED_SET_COUNT, V3_TRUNKED_SET_CAPACITY);
  // Without sets there is no title and the line counter stays untouched; 1 still means the section
  // is done.
  if (sets == 0) return 1;
  pr.out.advance_lines(3);
  pr.out.text("\n                    ***  Trunked Frequency Sets  ***\n\n");
  for (int k = 0; k < sets; ++k) trunked_set(pr, k);
  return 1;
}

int printout_section_conv_freq_sets_v3(PrintoutV3& pr) {
  const int sets = v3_count(pr.p, hdr::CONV_SET_COUNT, V3_CONV_SET_CAPACITY);
  if (sets == 0) return 1;
  pr.out.advance_lines(3);
  pr.out.text("\n                    ***  Conventional Frequency Sets  ***\n\n");
  for (int k = 0; k < sets; ++k) conv_set(pr, k);
  return 1;
}

int printout_section_group_sets_v3(PrintoutV3& pr) {
  const int sets = v3_count(pr.p, hdr::GROUP_SET_COUNT, V3_GROUP_SET_CAPACITY);
  if (sets == 0) return 1;
  // Checked here for the title and again in group_set for each set, since the sets before it may
  // have filled the page.
  pr.out.fresh_page_above(50);
  pr.out.text("\n                    ***  Trunked Group Sets  ***\n");
  pr.out.advance_lines(2);
  for (int k = 0; k < sets; ++k) group_set(pr, k);
  return 1;
}
