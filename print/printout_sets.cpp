// The printout's set sections: trunked frequency sets with their frequencies, conventional
// frequency sets with their channels, and trunked group sets with their groups. The
// members of all sets of one kind form one run in set order; each set prints the members
// it owns.
#include <cstdio>
#include <string>

#include "print/printout.h"
#include "print/printout_text.h"

namespace {

const char* cc_limit_text(uint8_t code) {
  switch (code) {
    case 1: return "Scan first 5 channels ";
    case 2: return "Scan first 10 channels";
    case 3: return "Scan first 15 channels";
    default: return "Scan All channels     ";
  }
}

const char* bandwidth_text(uint8_t v) { return bit_text(v, 0, "12.5", " 25 "); }
const char* yes_no(uint8_t v, int bit) { return bit_text(v, bit, "Y", "N"); }
// Group flags are set for "No".
const char* no_yes(uint8_t v, int bit) { return bit_text(v, bit, "No ", "Yes"); }

// A frequency in MHz as the channel columns show it ("%3.4f", then padded by the caller).
std::string frequency_text(double mhz) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%3.4f", mhz);
  return buf;
}

void trunked_set(Printout& pr, int set) {
  Listing& out = pr.out;
  const TrunkedFrequencySetRecord& s = pr.p.trunked_sets[set];
  out.fresh_page_above(50);
  out.format("\n   Trunked Frequency Set: %-8s            Default Site ID: %-2u", get(s, tset::NAME).c_str(),
             get(s, tset::DEFAULT_SITE_ID));
  out.format("\n               CC Limits: %s", cc_limit_text(get(s, tset::CC_LIMIT)));
  out.format("       Preamp: %s", bit_text(get(s, tset::TRUNKED_SET_FLAGS), 0, "On ", "Off"));
  out.format("\n\t\t Bandwidth Options: %-4s\n", bandwidth_text(get(s, tset::BANDWIDTH_FLAGS)));
  out.text("\n   TX Freq  RX Freq  Os   TX Freq  RX Freq  Os   TX Freq  RX Freq  Os\n");
  out.rule_line(2, 75);
  out.advance_lines(5);

  const MemberRange r = set_members(pr.p, SetKind::trunked, set);
  for (int j = 0; j < r.count; ++j) {
    const TrunkedFrequencyRecord& f = pr.p.trunked_freqs[r.first + j];
    out.format("   %-3.4f %-3.4f %-2u", get(f, tfrq::TX_FREQ), get(f, tfrq::RX_FREQ), get(f, tfrq::OSC_SHIFT));
    if ((j + 1) % 3 == 0 || j + 1 == r.count) {
      out.text("\n");
      out.advance_lines(1);
    }
  }
}

// The two lines of one conventional channel.
void conv_channel(Listing& out, const ConventionalChannelRecord& c) {
  const uint8_t a = get(c, vch::CHANNEL_FLAGS_A);
  const uint8_t b = get(c, vch::CHANNEL_FLAGS_B);
  out.format(" %-2d %-8s ", get(c, vch::NUMBER), get(c, vch::NAME).c_str());
  out.format(" TX: %-8s ", frequency_text(get(c, vch::TX_FREQ)).c_str());
  out.format(" %-5s  %-3s %-1d", get(c, vch::TX_TONELOCK).c_str(), get(c, vch::TX_OUTSIDE_ADDRESS).c_str(),
             get(c, vch::OSC_SHIFT));
  // CCT Scn Lit Tone Pwr Fix Busy BW STE K83 TE Q* Q*TL QSTE Amp; TE shares K83's bit.
  const char* const columns[] = {
      yes_no(b, 0), yes_no(a, 7), yes_no(b, 1), yes_no(a, 2), yes_no(a, 3),
      yes_no(a, 5), yes_no(a, 4), bandwidth_text(get(c, vch::CHANNEL_BANDWIDTH)),
      yes_no(b, 3), yes_no(a, 6), yes_no(a, 6), yes_no(a, 1), yes_no(b, 2), yes_no(b, 4), yes_no(b, 5)};
  for (const char* col : columns) out.format(" %s", col);
  const uint8_t key = get(c, vch::KEY_SELECT);
  if (key == 0)
    out.text(" DIS");
  else
    out.format(" %-2d", key - 1);
  out.text("\n");
  out.format("              RX: %-8s ", frequency_text(get(c, vch::RX_FREQ)).c_str());
  out.format(" %-5s  %-3s\n", get(c, vch::RX_TONELOCK).c_str(), get(c, vch::RX_OUTSIDE_ADDRESS).c_str());
}

void conv_set(Printout& pr, int set) {
  Listing& out = pr.out;
  const ConventionalSetRecord& s = pr.p.conv_sets[set];
  out.fresh_page_above(50);
  out.format("\n  Conventional Frequency Set: %-8s\n", get(s, vset::NAME).c_str());
  out.format("\n  Priority Channel 1: %-8s                 T     B              Q Q   W",
             get(s, vset::PRIORITY1_CHANNEL).c_str());
  out.format("\n  Priority Channel 2: %-8s           C S L o P F u      S K     * S A K",
             get(s, vset::PRIORITY2_CHANNEL).c_str());
  out.text("\n                                       O C c i n w i s  B   T 8 T Q T T m e");
  out.text("\n Chn Name          Freq       TL  ADD  S T n t e r x y  W   E 3 E * L E p y\n");
  out.rule_line(1, 77);
  out.advance_lines(7);

  const MemberRange r = set_members(pr.p, SetKind::conventional, set);
  for (int m = r.first; m < r.end(); ++m) {
    conv_channel(out, pr.p.conv_channels[m]);
    out.advance_lines(2);
  }
}

void group_line(Listing& out, const GroupRecord& g) {
  const uint8_t flags = get(g, grp::GROUP_FLAGS);
  out.format("   %-2d %-8s ", get(g, grp::NUMBER), get(g, grp::NAME).c_str());
  out.format(" %-4s", get(g, grp::GROUP_ID).c_str());
  out.format("   %s", no_yes(flags, 6));                                        // RX
  out.format("  %s", no_yes(flags, 0));                                         // TX
  out.format("  %s", bit_text(get(g, grp::GROUP_SCAN_FLAGS), 2, "Yes", "No "));  // Scn
  out.format("  %s", no_yes(flags, 3));                                         // ALT
  out.format("   %s", no_yes(flags, 2));                                        // ICall
  out.format("  %s", no_yes(flags, 1));                                         // BCK
  const uint8_t key = get(g, grp::KEY_SELECT);
  if (key == 0)
    out.text("  DIS");
  else if (key == 1)
    out.text("  DIG");
  else
    out.format("  %d", key - 1);
  out.text("\n");
}

void group_set(Printout& pr, int set) {
  Listing& out = pr.out;
  const GroupSetRecord& s = pr.p.group_sets[set];
  out.fresh_page_above(50);
  out.format("\n  Group Set: %-8s                  Emergency Group: %-8s\n", get(s, gset::NAME).c_str(),
             get(s, gset::EMERGENCY_GROUP).c_str());
  out.text("\n  Grp Name     Grp ID  RX   TX   Scn  ALT  ICall BCK WJKey\n");
  out.rule_line(1, 75);
  out.advance_lines(5);

  const MemberRange r = set_members(pr.p, SetKind::group, set);
  for (int m = r.first; m < r.end(); ++m) {
    group_line(out, pr.p.groups[m]);
    out.advance_lines(1);
  }
}

}  // namespace

int printout_section_trunked_freq_sets(Printout& pr) {
  const int sets = section_count(pr.p, Section::trunked_sets);
  if (sets == 0) return 1;
  pr.out.advance_lines(3);
  pr.out.text("\n\n                    ***  Trunked Frequency Sets  ***\n\n");
  for (int k = 0; k < sets; ++k) trunked_set(pr, k);
  return 1;
}

int printout_section_conv_freq_sets(Printout& pr) {
  const int sets = section_count(pr.p, Section::conv_sets);
  if (sets == 0) return 1;
  pr.out.advance_lines(3);
  pr.out.text("\n\n                    ***  Conventional Frequency Sets  ***\n\n");
  for (int k = 0; k < sets; ++k) conv_set(pr, k);
  return 1;
}

int printout_section_group_sets(Printout& pr) {
  const int sets = section_count(pr.p, Section::group_sets);
  if (sets == 0) return 1;
  pr.out.fresh_page_above(50);
  pr.out.text("\n                    ***  Trunked Group Sets  ***\n");
  pr.out.advance_lines(2);
  for (int k = 0; k < sets; ++k) group_set(pr, k);
  return 1;
}
