// The power-up and supervisory options of the printout, and its signalling section: the
// QZ-Star options, radio time-outs, radio data, Secuvox and Vorn 83 blocks.
#include <string>

#include "print/printout.h"
#include "print/printout_text.h"

namespace {

// Decodes the radio-wide option fields of a personality into labelled lines on the listing. The
// three entry points take the printout, read from pr.p.options and write to pr.out; the signalling
// one only runs the five block functions in turn. A block first calls fresh_page_above, then
// prints, then reports its length with advance_lines. The Vorn 83 block also walks the
// personality's systems, so it takes the whole personality instead of just the options. Nothing is
// kept between calls, and the entry points return 1 in every case.
constexpr const char* QZSTAR_MODES[] = {"Key    ", "Unkey  ", "Both   ", "Disable"};
constexpr const char* QZSTAR_EMERGENCY[] = {"Disable", "Program", "Select "};
// The blank has the same seven characters as the names, so text placed after it on the QZ-STAR
// line keeps its column.
constexpr TextTable QZSTAR_MODE_TABLE{QZSTAR_MODES, "       "};
constexpr TextTable QZSTAR_EMERGENCY_TABLE{QZSTAR_EMERGENCY, "       "};

// The QZ-Star ID and the Secuvox attack delay are printed as the 16-bit words at the
// start of their fields.
constexpr U16Field QZSTAR_ID_WORD{opt::QZSTAR_ID.off};
// Only the offset is taken from the field's own definition, so this read follows the field if the
// record layout moves it.
constexpr U16Field TX_ATTACK_DELAY_WORD{opt::TX_ATTACK_DELAY.off};

// Number of conventional systems listed in the Vorn 83 table.
constexpr int VORN83_TABLE_ROWS = 6;

// Emergency system and channel are stored as names, not numbers, so they print as they are without
// a lookup in the system list.
void qzstar_block(Listing& out, const RadioOptionsBlock& o) {
  out.fresh_page_above(50);
  out.text("\n                      ***  QZ-Star Options  ***\n\n");
  // A 16-bit ID is at most 65535, which just fills the five columns of %-5u. The braces widen it
  // to match %u and would not compile for a type that narrows.
  out.format("                     QZ-STAR:  %s    ID: %-5u\n",
             table_text(QZSTAR_MODE_TABLE, get(o, opt::QZSTAR_MODE)),
             unsigned{get(o, QZSTAR_ID_WORD)});
  out.format("                     Emergency QZSTAR:    %-8s\n",
             table_text(QZSTAR_EMERGENCY_TABLE, get(o, opt::QZSTAR_EMERGENCY)));
  const std::string system = get(o, opt::QZSTAR_EMERGENCY_SYSTEM);
  const std::string channel = get(o, opt::QZSTAR_EMERGENCY_CHANNEL);
  out.format("                     Emergency System:    %-8s\n", system.c_str());
  out.format("                     Emergency Channel:   %-8s\n", channel.c_str());
  out.format("                     Start Delay:         %-4d msecs\n",
             get(o, opt::QZSTAR_START_DELAY));
  // Eight is the number of line feeds printed above: three around the title and one for each of
  // the five lines. Adding or removing a line changes this number too.
  out.advance_lines(8);
}

void timeouts_block(Listing& out, const RadioOptionsBlock& o) {
  out.fresh_page_above(50);
  out.text("\n                      ***   Radio Timeouts  ***\n\n");
  // The widths in %3.4f and %2.2f are below the shortest possible result, so only the decimals
  // count: 1.5 prints as 1.5000 here and as 1.50 in the entry mode lines.
  out.format("                     CCT Timeout:            %3.4f\n", get(o, opt::CCT_TIMEOUT));
  out.format("                     Indv. Call Timeout:     %u\n",
             unsigned{get(o, opt::ICALL_TIMEOUT)});
  out.format("                     Indv. Call Entry Mode:  %2.2f\n",
             get(o, opt::ICALL_ENTRY_TIMEOUT));
  out.format("                     Phone Call Entry Mode:  %2.2f\n",
             get(o, opt::PHONE_ENTRY_TIMEOUT));
  out.format("                     Queued Timeout:         %u\n",
             unsigned{get(o, opt::QUEUED_TIMEOUT)});
  out.advance_lines(8);
}

// The five options share one flag byte, and their bits do not follow the print order: top to
// bottom the lines use bits 4, 1, 0, 2 and 3.
void data_block(Listing& out, const RadioOptionsBlock& o) {
  out.fresh_page_above(50);
  const uint8_t f = get(o, opt::DATA_FLAGS);
  out.text("\n                      ***   Radio Data Options  ***\n\n");
  out.format("                     Data:             %s\n", bit_enabled(f, 4));
  out.format("                     Data Host Radio:  %s\n", bit_yes_no_short(f, 1));
  out.format("                     Data Only Radio:  %s\n", bit_yes_no_short(f, 0));
  out.format("                     PTT TX Data:      %s\n", bit_enabled(f, 2));
  out.format("                     PTT RX Data:      %s\n", bit_enabled(f, 3));
  out.advance_lines(8);
}

// Bit 0 of the flag byte selects the encrypt mode, and bits 1 and 2 the transmit and receive
// polarity, which are independent of each other.
void secuvox_block(Listing& out, const RadioOptionsBlock& o) {
  out.fresh_page_above(50);
  const uint8_t f = get(o, opt::SECUVOX_FLAGS);
  out.text("\n                      ***   Secuvox Options  ***\n\n");
  out.format("                     Encrypt Mode:        %s\n",
             bit_text(f, 0, "Autoselect", "Forced On"));
  out.format("                     TX Attack Delay:     %u msecs\n",
             unsigned{get(o, TX_ATTACK_DELAY_WORD)});
  out.format("                     TX Data Polarity:    %s\n",
             bit_text(f, 1, "Inverted", "Normal"));
  out.format("                     RX Data Polarity:    %s\n",
             bit_text(f, 2, "Inverted", "Normal"));
  out.text("                              CUE Data\n");
  // The strings are held here because format takes plain character pointers; pointers taken from
  // the temporary results inside the loop would dangle by the time the line is printed.
  std::string cue[8];
  for (int i = 0; i < 8; ++i) cue[i] = get(o, opt::CUE_DATA.at(i));
  out.format("                     %-2s  %-2s  %-2s  %-2s  %-2s  %-2s  %-2s  %-2s\n",
             cue[0].c_str(), cue[1].c_str(), cue[2].c_str(), cue[3].c_str(), cue[4].c_str(),
             cue[5].c_str(), cue[6].c_str(), cue[7].c_str());
  out.format("                     MAX Key Bank:        %u\n", unsigned{get(o, opt::MAX_KEY_BANK)});
  out.format("                     Encryption Key Size: %u\n", unsigned{get(o, opt::KEY_SIZE)});
  out.advance_lines(8);
}

// One conventional system of the Vorn 83 table: D is the number of tone groups; Q
// applies to two-group systems only and S to one-group systems only.
void vorn83_system(Listing& out, const SystemRecord& s) {
  const uint8_t f = get(s, sys::VORN83_FLAGS);
  const bool two_groups = (f >> 1) & 1;
  const std::string name = get(s, sys::NAME);
  out.format("                      %-8s   %s  %s  %s  %s  %s  %s\n", name.c_str(),
             bit_text(f, 1, "2", "1"), bit_y_n(f, 2), two_groups ? bit_y_n(f, 3) : " ",
             two_groups ? " " : bit_y_n(f, 6), bit_y_n(f, 4), bit_y_n(f, 5));
}

// Prints the two tone groups from the radio options, then a table of the conventional systems with
// their own Vorn 83 flags.
void vorn83_block(Listing& out, const Personality& p) {
  const RadioOptionsBlock& o = p.options;
  const uint8_t k83 = get(o, opt::K83_FLAGS);
  out.fresh_page_above(50);
  out.text("\n                      ***    Vorn 83 Data   ***\n\n");
  out.text("           QZ   Tone A  Tone B  Tone C  Tone D\n");
  for (int g = 0; g < 2; ++g) {
    // The eight tones lie in one array, four to a group: group 1 takes entries 0 to 3 and group 2
    // entries 4 to 7. The QZ column uses bit g of the K83 flags, so bit 0 or 1.
    out.format("  Group %d: %-3s  %-6.1f  %-6.1f  %-6.1f  %-6.1f", g + 1, bit_yes_no(k83, g),
               get(o, opt::VORN83_TONES.at(4 * g)), get(o, opt::VORN83_TONES.at(4 * g + 1)),
               get(o, opt::VORN83_TONES.at(4 * g + 2)), get(o, opt::VORN83_TONES.at(4 * g + 3)));
    // Each group line is still open here and is ended by a K83 option that concerns the whole
    // radio, not the group: bit 3 on the first line, bit 2 on the second.
    if (g == 0)
      out.format(" K83 Auto Reset:        %s\n", bit_yes_no_short(k83, 3));
    else
      out.format(" K83 Disable after PTT: %s\n", bit_yes_no_short(k83, 2));
  }
  out.text("\n                      System     D  T  Q  S  G  I\n");
  const int count = section_count(p, Section::systems);
  int listed = 0;
  // The limit counts rows printed, not systems visited, so trunked systems in between use up no
  // row. The loop ends at the sixth conventional system even if more follow.
  for (int i = 0; i < count && listed < VORN83_TABLE_ROWS; ++i) {
    if (get(p.systems[i], sys::TYPE) != sys::TYPE_CONVENTIONAL) continue;
    vorn83_system(out, p.systems[i]);
    ++listed;
  }
  out.advance_lines(8);
}

}  // namespace

// Left and right columns of a line are separate options that only share the row. All eight bits of
// the power-up byte are used; the second alarm, its restart, the tone and the squelch come from
// other option bytes.
int printout_section_power_up(Printout& pr) {
  Listing& out = pr.out;
  const RadioOptionsBlock& o = pr.p.options;
  const uint8_t up = get(o, opt::POWER_UP_FLAGS);
  const std::string system = get(o, opt::POWER_UP_SYSTEM);
  const std::string group = get(o, opt::POWER_UP_GROUP);
  out.fresh_page_above(45);
  out.text("\n                    ***  Power Up Options  ***\n\n");
  out.format("   Power Up System/Group:    %-7s        Power Up Contrast:   %-7s\n",
             bit_enable(up, 0), bit_enable(up, 1));
  out.format("            System:          %-7s          Inverted Contrast: %-2u\n", system.c_str(),
             unsigned{get(o, opt::INVERTED_CONTRAST)});
  out.format("            Group:           %-7s          Normal Contrast:   %-2u\n\n",
             group.c_str(), unsigned{get(o, opt::NORMAL_CONTRAST)});
  out.format("   Power Up External Alarm:  %-7s         Power Up PVT Mode:  %s\n",
             bit_enable(up, 7), bit_enable(up, 4));
  out.format("   Power Up External Alarm2: %-7s         Power Up Tone:      %s\n",
             bit_enable(get(o, opt::OPTIONS_979), 6), bit_enable(get(o, opt::OPTIONS_981), 5));
  out.format("   Power Up Ext Alarm Restart: %-8s\n\n",
             bit_text(get(o, opt::OPTIONS_979), 5, "Enabled ", "Disabled"));
  out.format("   Power Up Scan:  %-7s   Squelch:      %-7s     Key Pad Lock:       %-7s\n",
             bit_enable(up, 3), bit_enable(get(o, opt::OPTIONS_992), 0), bit_enable(up, 5));
  // The scan state means something only when the radio powers up scanning.
  if ((up >> 3) & 1)
    out.format("      Scan State:     %-3s", bit_text(up, 2, "On ", "Off"));
  else
    out.text("      Scan State:        ");
  // The level prints in hexadecimal, so 12 appears as c.
  out.format("    Squelch Level:  %x", unsigned{get(o, opt::POWER_UP_SQUELCH_LEVEL)});
  out.format("         Key Pad State:    %-3s\n\n", bit_text(up, 6, "On ", "Off"));
  out.advance_lines(13);
  return 1;
}

// Declare Emergency comes from bit 4 of a different option byte; the other switches are bits 0 to
// 5 of the supervisory flags, not in print order.
int printout_section_supervisory(Printout& pr) {
  Listing& out = pr.out;
  const RadioOptionsBlock& o = pr.p.options;
  const uint8_t f = get(o, opt::SUPERVISORY_FLAGS);
  out.fresh_page_above(48);
  out.text("\n                    ***  Supervisory Options  ***\n\n");
  out.format("   Declare Emergency:   %-7s\n", bit_enable(get(o, opt::OPTIONS_980), 4));
  out.format("   Clear Emergency:     %-7s\n", bit_enable(f, 0));
  // This heads the right-hand column only: the next three lines pair a switch on the left with an
  // unrelated timeout in seconds on the right.
  out.text("                                       Emergency Timeouts:\n");
  out.format("   Emergency Lock:      %-7s          Key Press Delay:        %-3.1f secs\n",
             bit_enable(f, 1), get(o, opt::EMERGENCY_KEY_PRESS_DELAY));
  out.format("   Emergency LID:       %-7s          Autokey Timeout:        %-3.1f secs\n",
             bit_enable(f, 3), get(o, opt::EMERGENCY_AUTOKEY_TIMEOUT));
  out.format("   Failsoft Display:    %-7s          Auto Cycle Timeout: %-3.1f secs\n",
             bit_enable(f, 4), get(o, opt::EMERGENCY_AUTO_CYCLE_TIMEOUT));
  out.format("   Drop Group Call:     %-7s\n", bit_enable(f, 2));
  out.format("   Last Sys/Grp Recall:     %-7s\n\n", bit_enable(f, 5));
  out.advance_lines(12);
  return 1;
}

// The call order is the order of the blocks on paper.
int printout_section_signalling(Printout& pr) {
  qzstar_block(pr.out, pr.p.options);
  timeouts_block(pr.out, pr.p.options);
  data_block(pr.out, pr.p.options);
  secuvox_block(pr.out, pr.p.options);
  vorn83_block(pr.out, pr.p);
  return 1;
}
