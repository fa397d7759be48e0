// The printout's TAVEN only radio options: ignition, speaker and alarm outputs, the
// network of dual-control installations, the master radio, the system and group keys,
// and the siren and lights table.
//
// A line whose value depends on an option that is off keeps its label and its width with
// the value left blank, so the columns of the block stay in place.
#include <iterator>
#include <string>

#include "print/printout.h"
#include "print/printout_text.h"

namespace {

// Each text is 20 wide, so the %-7s it is printed with neither pads nor cuts it. Code 4 or above
// prints the 20 blanks of the table below.
constexpr const char* ALARM_OUTPUTS[] = {"Follow WHC Icon     ", "One 1 sec. pulse    ",
                                         "Three .5 sec. pulses", "Disabled            "};
constexpr TextTable ALARM_OUTPUT_TABLE{ALARM_OUTPUTS, "                    "};
// Index of "Disabled" above. speaker_and_alarm compares the raw mode with it, so moving that text
// means changing this number too. A code beyond the table, such as 4, differs from 3 and still
// gets its Active and output detail.
constexpr uint8_t ALARM_OUTPUT_DISABLED = 3;

constexpr const char* NETWORK_TERMINATIONS[] = {"Auto   ", "Disable", "Enable "};
constexpr TextTable NETWORK_TERMINATION_TABLE{NETWORK_TERMINATIONS, "       "};

// Siren codes 1..5 and mode codes 1..2; any other code is "Dis  " and "Tog ".
constexpr const char* SIRENS[] = {"Dis  ", "Wail ", "Yelp ", "Man  ", "Hi-Lo", "AirHn"};
// Unlike the tables above, the fallback is a real text and not blanks: siren code 6 reads the same
// as code 0.
constexpr TextTable SIREN_TABLE{SIRENS, "Dis  "};
constexpr const char* MODES[] = {"Tog ", "Mon ", "Time"};
constexpr TextTable MODE_TABLE{MODES, "Tog "};
// Row k names record k of opt::SIREN_LIGHTS, so the order must match the stored one. The size of
// this array also sets how many records siren_lights reads.
constexpr const char* SIREN_ROWS[] = {"WAIL", "YELP", "SL1", "SL2", "SL3",
                                      "SL4",  "SL5",  "SL6", "SL7", "SL8"};

// Both texts are three wide, so the output number after them does not shift with the polarity.
const char* hi_low(uint8_t v, int bit) {
  return bit_text(v, bit, "Hi ", "Low");
}
bool bit_on(uint8_t v, int bit) {
  return (v >> bit) & 1;
}
// A byte counting half seconds, in seconds.
double half_seconds(uint8_t v) {
  // The byte's full range fits: 5 gives 2.5 and 255 gives 127.5. Callers that treat a value as
  // special, as network does with 255, must test the raw byte first.
  return v * 0.5;
}

// Each printed line joins a left and a right option, so the calls come in pairs and only one of
// each pair writes the newline. Reordering them would move values under the wrong label.
void ignition(Listing& out, const RadioOptionsBlock& o) {
  const uint8_t o979 = get(o, opt::OPTIONS_979);
  // The page is checked before anything is written, so a block that starts too low moves to the
  // next page as a whole. A counter of exactly 50 still stays on the page.
  out.fresh_page_above(50);
  out.text("\n                    ***  TAVEN Only Radio Options  ***\n\n");
  out.text("  Ignition Options\n");
  out.format("           Transmit:           %-7s", bit_enable(o979, 4));
  out.format("       Hookswitch Option:  %-7s", bit_enable(get(o, opt::SUPERVISORY_FLAGS), 7));
  out.format("\n           External Alarm:     %-7s", bit_enable(o979, 2));
  // The option text is a temporary string. It lives until the format call ends, so its c_str() may
  // be passed here but not kept.
  out.format("         Aux Input 1:      %-8s", get(o, opt::AUX1_FUNCTION).c_str());
  out.format("\n           Siren & Lights:     %-7s", bit_enable(o979, 1));
  out.format("         Aux Input 2:      %-8s", get(o, opt::AUX2_FUNCTION).c_str());
  out.format("\n           Transmit Emergency: %-7s\n", bit_enable(o979, 3));
  // The counter moves after the block is written, so a page break that this causes falls below the
  // block and not inside it.
  out.advance_lines(7);
}

void speaker_and_alarm(Listing& out, const RadioOptionsBlock& o) {
  // One byte holds both switches and polarities: bit 5 enables the speaker and bit 3 is its level,
  // bit 2 enables public address and bit 0 is its level, and bits 6 and 7 are the levels of the
  // two alarms. For example, 0x28 prints the speaker as "Enable" with "Hi", public address as
  // "Disable", and both alarm levels, where shown, as "Low".
  const uint8_t outputs = get(o, opt::TAVEN_OUTPUT_FLAGS);
  const uint8_t alarm = get(o, opt::EXT_ALARM_MODE);
  const uint8_t alarm2 = get(o, opt::EXT_ALARM2_MODE);
  const uint8_t mute = get(o, opt::EXTERNAL_MUTE);
  out.fresh_page_above(50);
  out.text("\n\n                       ***  TAVEN Speaker & Alarm Options ***\n");

  out.format("\n       External Speaker: %s", bit_enable(outputs, 5));
  out.format("        External Alarm: %-7s", table_text(ALARM_OUTPUT_TABLE, alarm));
  // The off branch must still write the newline and the blanks, because the alarm detail that
  // follows continues on the same line.
  if (bit_on(outputs, 5))
    out.format("\n          Active:  %s  Output: %d", hi_low(outputs, 3),
               get(o, opt::EXT_SPEAKER_OUTPUT));
  else
    out.text(" \n                                    ");
  // The alarms have no enable bit: their detail is shown unless the mode is the disabled one.
  if (alarm != ALARM_OUTPUT_DISABLED)
    out.format("         Active:  %s  Ouput: %d", hi_low(outputs, 6),
               get(o, opt::EXT_ALARM_OUTPUT));
  else
    out.text("                                  ");

  out.format("\n\n       Public Address: %s", bit_enable(outputs, 2));
  out.format("          External Alarm2: %-7s", table_text(ALARM_OUTPUT_TABLE, alarm2));
  if (bit_on(outputs, 2))
    out.format("\n          Active:  %s  Ouput: %d", hi_low(outputs, 0), get(o, opt::PA_OUTPUT));
  else
    out.text("\n                                  ");
  if (alarm2 != ALARM_OUTPUT_DISABLED)
    out.format("           Active:  %s  Ouput: %d", hi_low(outputs, 7),
               get(o, opt::EXT_ALARM2_OUTPUT));
  else
    out.text("                                  ");

  // The dual-control speaker follows the public address bit.
  out.format("\n\n       Dual Ctrl Speaker: %s", bit_enable(outputs, 2));
  out.format("       External Mute: %s", bit_enable(mute, 0));
  // The level comes from bit 6 of DATA_FLAGS, although the enable bit is the one in the output
  // flags.
  if (bit_on(outputs, 2))
    out.format("\n          Active:  %s  Output: %d", hi_low(get(o, opt::DATA_FLAGS), 6),
               get(o, opt::DUAL_CONTROL_SPEAKER_OUTPUT));
  else
    out.text("\n                                ");
  if (bit_on(mute, 0))
    out.format("\n          Active:  %s  Output: %x", hi_low(mute, 1),
               static_cast<unsigned>(mute & 4u));
  else
    out.text("\n                                ");
  out.advance_lines(12);
}

// Two bits of one byte decide what is filled in: bit 7 the dual-control values and bit 1 the
// multiple-radio values. With 0x80, Audio Mode is "Active CU" and Switching Mode "Independent",
// while Radio Type, volume and mute timeout stay blank. With 0x82, Radio Type becomes "Slave"
// because bit 0 is clear.
void network(Listing& out, const RadioOptionsBlock& o) {
  const uint8_t net = get(o, opt::NETWORK_FLAGS);
  const bool dual = bit_on(net, 7);
  const bool multiple = bit_on(net, 1);
  out.fresh_page_above(46);
  out.text("\n\n                     ***  TAVEN Network Configuration  ***\n\n");
  out.format("        Dual Control:   %s        Network Termination:  %s\n", bit_enable(net, 7),
             table_text(NETWORK_TERMINATION_TABLE, get(o, opt::NETWORK_TERMINATION)));
  if (dual)
    out.format("        Audio Mode:     %s", bit_text(net, 6, "Parallel ", "Active CU"));
  else
    out.text("        Audio Mode:              ");
  out.format("        Multiple Radio:     %s\n", bit_text(net, 1, "Enable", "Disable"));
  if (multiple)
    out.format("                                         Radio Type:         %s\n",
               bit_text(net, 0, "Master", "Slave"));
  else
    out.text("                                         Radio Type:         \n");
  // This half line has no newline. The volume branch below ends it in both of its cases.
  if (dual)
    out.format("        Switching Mode: %s", bit_text(net, 5, "Slave      ", "Independent"));
  else
    out.text("        Switching Mode:            ");
  if (multiple)
    out.format("      Power Up volume:    %d\n", get(o, opt::POWER_UP_VOLUME));
  else
    out.text("      Power Up volume:    \n");
  out.text("                                         Mute Timeout:    ");
  // The order of the tests matters. Without multiple radio the value is blank whatever is stored.
  // Only then is 255 taken as "INF", and the rest are half seconds: 7 prints 3.5 and 254 prints
  // 127.0.
  const uint8_t mute_timeout = get(o, opt::MUTE_TIMEOUT);
  if (!multiple)
    out.text("   \n");
  else if (mute_timeout == 255)
    out.text("   INF\n");
  else
    out.format("   %-2.1f\n", half_seconds(mute_timeout));
  out.text("        Siren & Light Options\n");
  if (dual)
    out.format("           Controller ID:      %s", bit_text(net, 4, "CU B", "CU A"));
  else
    out.text("           Controller ID:          ");
  out.text("    Auxiliary Inputs\n");
  if (dual)
    out.format("           Serial Connection:  %s", bit_text(net, 3, "CU B", "CU A"));
  else
    out.text("           Serial Connection:      ");
  // A set bit means "CU A" here, the reverse of the controller and serial connection bits above.
  // These two values are also printed when dual control is off.
  out.format("      Aux Input 1 CU:  %s\n",
             bit_text(get(o, opt::AUX1_CONTROL_UNIT), 0, "CU A", "CU B"));
  out.format("                                         Aux Input 2 CU:  %s\n\n",
             bit_text(get(o, opt::AUX2_CONTROL_UNIT), 0, "CU A", "CU B"));
  out.advance_lines(14);
}

// Two bits gate a value that follows them: bit 7 the display choice and bit 5 the power-up radio.
// With 0xA0 the block reads "First", "Selected", "Enable" and "Master", since bits 6 and 4 are
// clear.
void master_radio(Listing& out, const RadioOptionsBlock& o) {
  const uint8_t m = get(o, opt::OPTIONS_992);
  out.fresh_page_above(49);
  out.text("\n                ***  TAVEN Master Radio Configuration  ***\n\n");
  out.format("                       Received Audio:  %s\n", bit_text(m, 7, "First", "Summed"));
  out.text("                              Display:  ");
  // Only the text is conditional. The newline comes from the next call, so the line ends in either
  // case.
  if (bit_on(m, 7)) out.text(bit_text(m, 6, "Alternate", "Selected"));
  out.text("\n");
  out.format("                       RX Select Time:  %-3.1f\n",
             half_seconds(get(o, opt::RX_SELECT_TIME)));
  out.format("                       Power Up Radio:  %s\n", bit_text(m, 5, "Enable", "Disable"));
  // Here a set bit 4 means "Slave", while in the network block a set bit 0 means "Master".
  if (bit_on(m, 5))
    out.format("                                Radio:  %s\n", bit_text(m, 4, "Slave ", "Master"));
  else
    out.text("                                Radio:  \n");
  out.format("                  RX Emergency Select:  %s\n\n", bit_text(m, 3, "Enable", "Disable"));
  out.advance_lines(10);
}

void system_group_keys(Listing& out, const RadioOptionsBlock& o) {
  out.fresh_page_above(50);
  out.text("\n\n                    ***  TAVEN System / Group  ***\n\n");
  out.text("                  Systems            Group/Channel\n");
  // The loop runs to the count of the system array and uses the same index for the groups, so the
  // group array must have at least as many entries. Keys are stored from 0 and printed from 1.
  for (size_t k = 0; k < opt::SG_KEY_SYSTEM.count; ++k)
    out.format("              %d.  %-7s             %-7s\n", static_cast<int>(k) + 1,
               get(o, opt::SG_KEY_SYSTEM.at(k)).c_str(), get(o, opt::SG_KEY_GROUP.at(k)).c_str());
  out.advance_lines(8);
}

void siren_lights(Listing& out, const RadioOptionsBlock& o) {
  out.fresh_page_above(50);
  out.text("\n                    ***  TAVEN Siren / Lights  ***\n\n");
  out.format("            Timeout: %-3d", get(o, opt::SIREN_TIMEOUT));
  out.text("\n\n         Function  Siren  1  2  3  4  5  6  7  8  9  Cancel Mode\n");
  for (size_t k = 0; k < std::size(SIREN_ROWS); ++k) {
    // Each record is read by fixed offsets: siren code, mode code, then the two flag bytes.
    const auto row = bytes(o, opt::SIREN_LIGHTS.at(k));
    const uint8_t siren = get(row, U8Field{0}), mode = get(row, U8Field{1});
    const uint8_t f1 = get(row, U8Field{2}), f2 = get(row, U8Field{3});
    // Columns 1..9: bits 5..7 of flags 1, then bits 1..6 of flags 2.
    const char* mark[9];
    // Bit 5 of flags 1 is column 1. With 0x21 column 1 gets a star, and bit 0 of the same byte,
    // used further down, gives "Can" and not "Add".
    for (int c = 0; c < 3; ++c) mark[c] = bit_text(f1, 5 + c, "*", " ");
    // The index continues at 3, so bit 1 of flags 2 is column 4 and bit 6 is column 9: 0x40 marks
    // column 9 alone.
    for (int c = 0; c < 6; ++c) mark[3 + c] = bit_text(f2, 1 + c, "*", " ");
    out.format("           %-4s    %-3s  %s  %s  %s  %s  %s  %s  %s  %s  %s   %-3s   %-4s\n",
               SIREN_ROWS[k], table_text(SIREN_TABLE, siren), mark[0], mark[1], mark[2], mark[3],
               mark[4], mark[5], mark[6], mark[7], mark[8], bit_text(f1, 0, "Can", "Add"),
               table_text(MODE_TABLE, mode));
  }
  out.advance_lines(8);
}

}  // namespace

// The blocks share one Listing, so the line counter left by one decides whether the next opens a
// new page. Their order is the order on paper, and the result is 1 in every case.
int printout_section_taven_options(Printout& pr) {
  const RadioOptionsBlock& o = pr.p.options;
  ignition(pr.out, o);
  speaker_and_alarm(pr.out, o);
  network(pr.out, o);
  master_radio(pr.out, o);
  system_group_keys(pr.out, o);
  siren_lights(pr.out, o);
  return 1;
}
