// The printout's set sections, for both editions: trunked frequency sets with their
// frequencies, conventional frequency sets with their channels, and trunked group sets
// with their groups. The members of all sets of one kind form one run in set order; each
// set prints the members it owns. The 3.0 records have no bandwidth and no key select:
// their lines leave those columns out (and a 3.0 group shows its WidCal bit instead).
#include <cstdio>
#include <string>

#include "print/printout.h"
#include "print/printout_text.h"
#include "print/printout_v3.h"

namespace {

const char* cc_limit_text(uint8_t code) {
  switch (code) {
    case 1:
      return "Scan first 5 channels ";
    case 2:
      return "Scan first 10 channels";
    case 3:
      return "Scan first 15 channels";
    default:
      return "Scan All channels     ";
  }
}

const char* bandwidth_text(uint8_t v) {
  return bit_text(v, 0, "12.5", " 25 ");
}

// A frequency in MHz as the channel columns show it ("%3.4f", then padded by the caller).
std::string frequency_text(double mhz) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%3.4f", mhz);
  return buf;
}

template <class P>
void trunked_set(PrintoutOf<P>& pr, int set) {
  Listing& out = pr.out;
  const auto& s = pr.p.trunked_sets[size_t(set)];
  out.fresh_page_above(50);
  out.format("\n   Trunked Frequency Set: %-8s            Default Site ID: %-2u",
             get(s, tset::NAME).c_str(), get(s, tset::DEFAULT_SITE_ID));
  out.format("\n               CC Limits: %s", cc_limit_text(get(s, tset::CC_LIMIT)));
  out.format("       Preamp: %s", bit_text(get(s, tset::TRUNKED_SET_FLAGS), 0, "On ", "Off"));
  if constexpr (printout_v3<P>)
    out.text("\n");
  else
    out.format("\n\t\t Bandwidth Options: %-4s\n", bandwidth_text(get(s, tset::BANDWIDTH_FLAGS)));
  out.text("\n   TX Freq  RX Freq  Os   TX Freq  RX Freq  Os   TX Freq  RX Freq  Os\n");
  out.rule_line(2, 75);
  out.advance_lines(5);

  const MemberRange r = set_members(pr.p, SetKind::trunked, set);
  for (int j = 0; j < r.count; ++j) {
    const auto& f = pr.p.trunked_freqs[size_t(r.first + j)];
    out.format("   %-3.4f %-3.4f %-2u", get(f, tfrq::TX_FREQ), get(f, tfrq::RX_FREQ),
               get(f, tfrq::OSC_SHIFT));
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
  out.format(" %-5s  %-3s %-1d", get(c, vch::TX_TONELOCK).c_str(),
             get(c, vch::TX_OUTSIDE_ADDRESS).c_str(), get(c, vch::OSC_SHIFT));
  // CCT Scn Lit Tone Pwr Fix Busy BW STE K83 TE Q* Q*TL QSTE Amp; TE shares K83's bit.
  const char* const columns[] = {
      bit_y_n(b, 0), bit_y_n(a, 7), bit_y_n(b, 1), bit_y_n(a, 2),
      bit_y_n(a, 3), bit_y_n(a, 5), bit_y_n(a, 4), bandwidth_text(get(c, vch::CHANNEL_BANDWIDTH)),
      bit_y_n(b, 3), bit_y_n(a, 6), bit_y_n(a, 6), bit_y_n(a, 1),
      bit_y_n(b, 2), bit_y_n(b, 4), bit_y_n(b, 5)};
  for (const char* col : columns) out.format(" %s", col);
  const uint8_t key = get(c, vch::KEY_SELECT);
  if (key == 0)
    out.text(" DIS");
  else
    out.format(" %-2d", key - 1);
  out.text("\n");
  out.format("              RX: %-8s ", frequency_text(get(c, vch::RX_FREQ)).c_str());
  out.format(" %-5s  %-3s\n", get(c, vch::RX_TONELOCK).c_str(),
             get(c, vch::RX_OUTSIDE_ADDRESS).c_str());
}

// The one line of a 3.0 channel: both frequencies and Tonelocks, no outside addresses,
// bandwidth, TE column or key.
void conv_channel(Listing& out, const ConvChannelRecordV3& c) {
  const uint8_t a = get(c, vch::CHANNEL_FLAGS_A);
  const uint8_t b = get(c, vch::CHANNEL_FLAGS_B);
  out.format("  %-2d %-8s ", get(c, vch::NUMBER), get(c, vch::NAME).c_str());
  out.format("%-3.4f %-3.4f %-5s %-5s  %-1u", get(c, vch::TX_FREQ), get(c, vch::RX_FREQ),
             get(c, vch::TX_TONELOCK).c_str(), get(c, vch::RX_TONELOCK).c_str(),
             get(c, vch::OSC_SHIFT));
  // CCT Scn Lit Tone Pwr Fix Busy STE K83 Q* Q*TL QSTE Amp.
  const char* const columns[] = {bit_y_n(b, 0), bit_y_n(a, 7), bit_y_n(b, 1), bit_y_n(a, 2),
                                 bit_y_n(a, 3), bit_y_n(a, 5), bit_y_n(a, 4), bit_y_n(b, 3),
                                 bit_y_n(a, 6), bit_y_n(b, 2), bit_y_n(a, 1), bit_y_n(b, 4),
                                 bit_y_n(b, 5)};
  for (const char* col : columns) out.format(" %s", col);
  out.text("\n");
}

// The column heads of a conventional set, after the two priority channel names.
struct ConvSetHeads {
  const char* priority1;  // ends with the first head line
  const char* priority2;
  const char* heads;  // the last two head lines
  int rule_length;
  int lines_per_channel;
};
constexpr ConvSetHeads CONV_SET_HEADS = {
    "\n  Priority Channel 1: %-8s                 T     B              Q Q   W",
    "\n  Priority Channel 2: %-8s           C S L o P F u      S K     * S A K",
    "\n                                       O C c i n w i s  B   T 8 T Q T T m e"
    "\n Chn Name          Freq       TL  ADD  S T n t e r x y  W   E 3 E * L E p y\n",
    77, 2};
constexpr ConvSetHeads CONV_SET_HEADS_V3 = {
    "\n  Priority Channel 1: %-8s                       T     B       Q Q",
    "\n  Priority Channel 2: %-8s                 C S L o P F u S K   * S A",
    "\n                                             O C c i n w i s T 8 Q T T m"
    "\n Chn Name     TX Freq  RX Freq  TX TL RX TL  S T n t e r x y E 3 * L E p\n",
    75, 1};

template <class P>
void conv_set(PrintoutOf<P>& pr, int set) {
  const ConvSetHeads& h = printout_v3<P> ? CONV_SET_HEADS_V3 : CONV_SET_HEADS;
  Listing& out = pr.out;
  const auto& s = pr.p.conv_sets[size_t(set)];
  out.fresh_page_above(50);
  out.format("\n  Conventional Frequency Set: %-8s\n", get(s, vset::NAME).c_str());
  out.format(h.priority1, get(s, vset::PRIORITY1_CHANNEL).c_str());
  out.format(h.priority2, get(s, vset::PRIORITY2_CHANNEL).c_str());
  out.text(h.heads);
  out.rule_line(1, h.rule_length);
  out.advance_lines(7);

  const MemberRange r = set_members(pr.p, SetKind::conventional, set);
  for (int m = r.first; m < r.end(); ++m) {
    conv_channel(out, pr.p.conv_channels[size_t(m)]);
    out.advance_lines(h.lines_per_channel);
  }
}

// The last column of a group line: the key select, or a 3.0 group's WidCal bit.
void group_last_column(Listing& out, const GroupRecord& g) {
  const uint8_t key = get(g, grp::KEY_SELECT);
  if (key == 0)
    out.text("  DIS");
  else if (key == 1)
    out.text("  DIG");
  else
    out.format("  %d", key - 1);
}
void group_last_column(Listing& out, const GroupRecordV3& g) {
  out.format("  %s", bit_yes_no(get(g, grp::GROUP_SCAN_FLAGS), 0));
}

template <class Group>
void group_line(Listing& out, const Group& g) {
  const uint8_t flags = get(g, grp::GROUP_FLAGS);
  out.format("   %-2d %-8s ", get(g, grp::NUMBER), get(g, grp::NAME).c_str());
  out.format(" %-4s", get(g, grp::GROUP_ID).c_str());
  out.format("   %s", bit_no_yes(flags, 6));                         // RX
  out.format("  %s", bit_no_yes(flags, 0));                          // TX
  out.format("  %s", bit_yes_no(get(g, grp::GROUP_SCAN_FLAGS), 2));  // Scn
  out.format("  %s", bit_no_yes(flags, 3));                          // ALT
  out.format("   %s", bit_no_yes(flags, 2));                         // ICall
  out.format("  %s", bit_no_yes(flags, 1));                          // BCK
  group_last_column(out, g);                                         // WJKey or WidCal
  out.text("\n");
}

template <class P>
void group_set(PrintoutOf<P>& pr, int set) {
  Listing& out = pr.out;
  const auto& s = pr.p.group_sets[size_t(set)];
  out.fresh_page_above(50);
  out.format("\n  Group Set: %-8s                  Emergency Group: %-8s\n",
             get(s, gset::NAME).c_str(), get(s, gset::EMERGENCY_GROUP).c_str());
  out.text("\n  Grp Name     Grp ID  RX   TX   Scn  ALT  ICall BCK ");
  out.text(printout_v3<P> ? "WidCal\n" : "WJKey\n");
  out.rule_line(1, 75);
  out.advance_lines(5);

  const MemberRange r = set_members(pr.p, SetKind::group, set);
  for (int m = r.first; m < r.end(); ++m) {
    group_line(out, pr.p.groups[size_t(m)]);
    out.advance_lines(1);
  }
}

// The title of the frequency set sections: the 3.0 printout has one line feed less.
template <class P>
void freq_sets_title(Listing& out, const char* title) {
  out.advance_lines(3);
  out.text(printout_v3<P> ? "\n" : "\n\n");
  out.format("                    ***  %s  ***\n\n", title);
}

template <class P>
int trunked_freq_sets(PrintoutOf<P>& pr) {
  const int sets = section_count(pr.p, Section::trunked_sets);
  if (sets == 0) return 1;
  freq_sets_title<P>(pr.out, "Trunked Frequency Sets");
  for (int k = 0; k < sets; ++k) trunked_set(pr, k);
  return 1;
}

template <class P>
int conv_freq_sets(PrintoutOf<P>& pr) {
  const int sets = section_count(pr.p, Section::conv_sets);
  if (sets == 0) return 1;
  freq_sets_title<P>(pr.out, "Conventional Frequency Sets");
  for (int k = 0; k < sets; ++k) conv_set(pr, k);
  return 1;
}

template <class P>
int group_sets(PrintoutOf<P>& pr) {
  const int sets = section_count(pr.p, Section::group_sets);
  if (sets == 0) return 1;
  pr.out.fresh_page_above(50);
  pr.out.text("\n                    ***  Trunked Group Sets  ***\n");
  pr.out.advance_lines(2);
  for (int k = 0; k < sets; ++k) group_set(pr, k);
  return 1;
}

}  // namespace

int printout_section_trunked_freq_sets(Printout& pr) {
  return trunked_freq_sets(pr);
}
int printout_section_conv_freq_sets(Printout& pr) {
  return conv_freq_sets(pr);
}
int printout_section_group_sets(Printout& pr) {
  return group_sets(pr);
}

int printout_section_trunked_freq_sets_v3(PrintoutV3& pr) {
  return trunked_freq_sets(pr);
}
int printout_section_conv_freq_sets_v3(PrintoutV3& pr) {
  return conv_freq_sets(pr);
}
int printout_section_group_sets_v3(PrintoutV3& pr) {
  return group_sets(pr);
}
