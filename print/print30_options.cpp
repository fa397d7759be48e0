// The 3.0 printout's radio option sections: QVR only options, QVR-1 knob options, TAVEN
// only options, power up, supervisory, scan, QZ-Star and wide scan options.
#include <iterator>
#include <string>

#include "print/print30_printout.h"
#include "print/printout_text.h"
#include "shared/personality/options.h"

namespace {

// Fields of the 3.0 radio options block.
constexpr U8Field TAVEN_FLAGS{979}, SUPERVISORY_FLAGS{980}, POWER_UP_TONE_FLAGS{981}, POWER_UP_FLAGS{982};
// EMERGENCY_FLAGS serves two sections: supervisory prints bits 0 to 4, and the TAVEN section
// prints bit 7.
constexpr U8Field EMERGENCY_FLAGS{1058}, WIDE_SCAN_TIME{1061}, INVERTED_CONTRAST{1081}, NORMAL_CONTRAST{1082};
constexpr U8Field CONV_SCAN_FLAGS{1084}, QZSTAR_MODE{1126}, EMERGENCY_QZSTAR{1127};
constexpr U8Field PRIORITY_SCAN_TIME{1153}, SCAN_LIST{1154}, P1_PROGRAMMING{1155};
constexpr U8Field KNOB_BUTTON{2180}, TAVEN_ALARM_OUTPUT{2182};
constexpr F64Field KEY_PRESS_DELAY{1018}, AUTOKEY_REPEAT{1026}, AUTOKEY_TIMEOUT{1034}, SCAN_HANG_TIME{1050};
constexpr TextField POWER_UP_SYSTEM{1062, 9}, POWER_UP_GROUP{1071, 9};
// The fields from here to QZSTAR_ID lie end to end: 1128 + 9 = 1137, 1137 + 9 = 1146, and two
// bytes of delay lead to 1148. A wrong width or offset would read into a neighbour.
constexpr TextField EMERGENCY_SYSTEM{1128, 9}, EMERGENCY_CHANNEL{1137, 9};
constexpr U16Field QZSTAR_START_DELAY{1146};
constexpr U32Field QZSTAR_ID{1148};

// The stored byte picks the text, so the order of entries in these lists is part of the data
// format. A knob button value of 2 prints Encryption(Private).
constexpr const char* KNOB_BUTTONS[] = {"Scan               ", "2nd Bank selection ", "Encryption(Private)",
                                        "Talkaround         ", "Special Calls      ", "Hi/Low Power       "};
constexpr const char* ALARM_OUTPUTS[] = {"Follow WHC Icon     ", "One 1 sec. pulse    ", "Three .5 sec. pulses",
                                         "Disabled            "};
constexpr const char* SCAN_LISTS[] = {"Programmed", "Fixed     ", "Limited   "};
constexpr const char* P1_PROGRAMMINGS[] = {"Keypad  ", "Fixed   ", "Selected"};
constexpr const char* QZSTAR_MODES[] = {"Key    ", "Unkey  ", "Both   ", "Disable"};
constexpr const char* EMERGENCY_QZSTARS[] = {"Disable", "Program", "Select "};
// Each table pairs its texts with a blank string of the same width, so the columns to the right
// hold their place when the blank is printed.
constexpr TextTable KNOB_BUTTON_TABLE{KNOB_BUTTONS, "                   "};
constexpr TextTable ALARM_OUTPUT_TABLE{ALARM_OUTPUTS, "                    "};
constexpr TextTable SCAN_LIST_TABLE{SCAN_LISTS, "          "};
constexpr TextTable P1_PROGRAMMING_TABLE{P1_PROGRAMMINGS, "        "};
constexpr TextTable QZSTAR_MODE_TABLE{QZSTAR_MODES, "       "};
constexpr TextTable EMERGENCY_QZSTAR_TABLE{EMERGENCY_QZSTARS, "       "};

// enable and disable pass the same two texts in opposite order, so one bit state prints opposite
// words. Which one to call depends on the sense of the stored bit: the TAVEN section uses disable,
// the other sections use enable.
const char* enable(uint8_t v, int bit) { return bit_text(v, bit, "Enable ", "Disable"); }
const char* disable(uint8_t v, int bit) { return bit_text(v, bit, "Disable", "Enable "); }
const char* on_off(uint8_t v, int bit) { return bit_text(v, bit, "On ", "Off"); }
const char* yes_no(uint8_t v, int bit) { return bit_text(v, bit, "Yes", "No "); }

// The system name alone decides; an entry with a system but no group, type or call still counts as
// used.
bool knob_in_use(const OptionsBlockV3& o, int e) { return !text_empty(o, opt::KNOB_SYSTEM.at(size_t(e))); }

// One knob entry: in the left column, or beside the entry to its left.
void knob_entry(Listing& out, const OptionsBlockV3& o, int e, bool beside) {
  const auto at = size_t(e);
  const std::string system = get(o, opt::KNOB_SYSTEM.at(at)), group = get(o, opt::KNOB_GROUP.at(at));
  const std::string type = get(o, opt::KNOB_TYPE.at(at)), call = get(o, opt::KNOB_CALL.at(at));
  out.text(beside ? "  " : "   ");
  out.format("%-2u %-8s %-8s  %-4s %-8s", unsigned(e) + 1, system.c_str(), group.c_str(), type.c_str(),
             call.c_str());
}

}  // namespace

int printout_section_qvr_options_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  out.text("\n                    ***  QVR Only Radio Options  ***\n");
  // The microphone gain shares a byte with the conventional scan switches, of which the scan
  // section prints bits 0 to 4.
  out.format("\n  External MIC Gain:  %-6s\n", bit_text(get(pr.p.options, CONV_SCAN_FLAGS), 6, "Normal", "High  "));
  out.advance_lines(5);
  return 1;
}

int printout_section_knob_options_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const OptionsBlockV3& o = pr.p.options;
  out.text("\n                    ***  QVR-1 Knob Options  ***\n");
  out.format("\n  Option Button: %-20s\n", table_text(KNOB_BUTTON_TABLE, get(o, KNOB_BUTTON)));
  // Matches the four newlines written above, two in the title and two in the button line.
  out.advance_lines(4);
  // The button line is already out by now, so it appears even when no knob entry is defined.
  if (!knob_in_use(o, 0)) {
    out.text("\n   *** No QVR-1 Knob Options defined ***\n");
    out.advance_lines(3);
    return 1;
  }
  out.text("\n  Sys System   Group    Type  Call     Sys System   Group    Type  Call\n");
  out.rule_line(1, 75);
  out.advance_lines(3);
  // The leading entries in use, in two columns: the first half down the left.
  int n = 0;
  while (n < opt::KNOB_ENTRIES && knob_in_use(o, n)) ++n;
  // Rounding up gives the left column the extra entry. With n = 5 there are 3 rows: entries 1 to 3
  // go down the left, 4 and 5 down the right.
  const int rows = (n + 1) / 2;
  for (int d = 0; d < rows; ++d) {
    knob_entry(out, o, d, false);
    // False only on the last row of an odd count: for n = 5 and d = 2, 2 + 3 is not below 5, so
    // the right side stays empty.
    if (d + rows < n) knob_entry(out, o, d + rows, true);
    out.text("\n");
    out.advance_lines(1);
  }
  return 1;
}

int printout_section_taven_options_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const OptionsBlockV3& o = pr.p.options;
  const uint8_t t = get(o, TAVEN_FLAGS);
  out.fresh_page_above(50);
  out.text("\n                    ***  TAVEN Only Radio Options  ***\n");
  out.text("    Ignition:\n");
  // The hookswitch option is not in the TAVEN flags but in bit 7 of the emergency flags.
  out.format("      Transmit:           %-7s    Hookswitch Option: %-7s\n", disable(t, 4),
             disable(get(o, EMERGENCY_FLAGS), 7));
  // Left without a newline because the next call completes the line with the alarm output text.
  out.format("      External Alarm:     %-7s    External Alarm:", disable(t, 2));
  out.format("    %s\n", table_text(ALARM_OUTPUT_TABLE, get(o, TAVEN_ALARM_OUTPUT)));
  out.format("      Siren and Lights:   %-7s\n", disable(t, 1));
  out.format("      Transmit Emergency: %-7s\n", disable(t, 3));
  out.advance_lines(8);
  return 1;
}

int printout_section_power_up_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const OptionsBlockV3& o = pr.p.options;
  // This byte holds every switch of the section except the tone, which has a byte of its own. Bits
  // 3 and 5 tell whether scan and key pad lock apply at power up, bits 2 and 6 the state printed
  // for each.
  const uint8_t f = get(o, POWER_UP_FLAGS);
  out.fresh_page_above(45);
  out.text("\n                    ***  Power Up Options  ***\n\n");
  out.format("   Power Up System/Group:    %-7s        Power Up Contrast:   %-7s\n", enable(f, 0), enable(f, 1));
  // System, group and contrast values are printed as stored, even when the switch above them reads
  // Disable.
  out.format("            System:          %-7s          Inverted Contrast: %-2u\n",
             get(o, POWER_UP_SYSTEM).c_str(), get(o, INVERTED_CONTRAST));
  out.format("            Group:           %-7s          Normal Contrast:   %-2u\n\n",
             get(o, POWER_UP_GROUP).c_str(), get(o, NORMAL_CONTRAST));
  out.format("   Power Up Scan:            %-7s        Key Pad Lock:        %-7s\n", enable(f, 3), enable(f, 5));
  out.format("         Scan State:         %-3s               Key Pad State:    %-3s\n\n", on_off(f, 2),
             on_off(f, 6));
  out.format("   Power Up Tone:            %-7s\n", enable(get(o, POWER_UP_TONE_FLAGS), 5));
  out.format("   Power Up External Alarm:  %-7s\n\n", enable(f, 7));
  // Counts the newlines written above: 3 for the title, 4 for the system and contrast block, 3 for
  // scan and key pad, 3 for tone and alarm.
  out.advance_lines(13);
  return 1;
}

int printout_section_supervisory_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const OptionsBlockV3& o = pr.p.options;
  const uint8_t e = get(o, EMERGENCY_FLAGS);
  out.fresh_page_above(48);
  out.text("\n                    ***  Supervisory Options  ***\n\n");
  // Declaring an emergency is bit 4 of the supervisory flags, while the other switches here come
  // from the emergency flags.
  out.format("   Declare Emergency:   %-7s\n", enable(get(o, SUPERVISORY_FLAGS), 4));
  out.format("   Clear Emergency:     %-7s\n", enable(e, 0));
  out.text("                                       Emergency Timeouts:\n");
  // Switches run down the left and timeouts down the right, and the two on a line are unrelated.
  // The width of 3 is a minimum: 2.5 fills it, and 12.5 takes four places without being cut.
  out.format("   Emergency Lock:      %-7s          Key Press Delay:        %-3.1f secs\n", enable(e, 1),
             get(o, KEY_PRESS_DELAY));
  out.format("   Emergency LID:       %-7s          Autokey Timeout:        %-3.1f secs\n", enable(e, 3),
             get(o, AUTOKEY_TIMEOUT));
  out.format("   Failsoft Display:    %-7s          Autokey Repeat Timeout: %-3.1f secs\n", enable(e, 4),
             get(o, AUTOKEY_REPEAT));
  // Bit 2 is printed last, after bits 3 and 4, so the order on paper is not the bit order.
  out.format("   Drop Group Call:     %-7s\n\n", enable(e, 2));
  out.advance_lines(12);
  return 1;
}

int printout_section_scan_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const OptionsBlockV3& o = pr.p.options;
  const uint8_t c = get(o, CONV_SCAN_FLAGS);
  out.fresh_page_above(45);
  out.text("\n                      ***  Scan Options  ***\n\n");
  out.format("   Scan Hang Time:  %-2.2f\n", get(o, SCAN_HANG_TIME));
  // Taken from bit 3 of the supervisory flags, not from the conventional scan flags used further
  // down.
  out.format("   TX Select:       %-8s\n", bit_text(get(o, SUPERVISORY_FLAGS), 3, "Selected", "Scanned "));
  out.text("\n                  ***  Conventional Scan Options  ***\n\n");
  out.format("   Scan with TL:       %-7s\n", enable(c, 0));
  // Always Scan is a heading without a value; the P1 Channel and Selected Channel answers on the
  // next two lines belong to it.
  out.format("   Scan List:          %s          Always Scan:\n", table_text(SCAN_LIST_TABLE, get(o, SCAN_LIST)));
  out.format("   Scan After TX:      %-7s               P1 Channel:       %-3s\n", enable(c, 3), yes_no(c, 2));
  out.format("   P1 Programming:     %s              Selected Channel: %-3s\n",
             table_text(P1_PROGRAMMING_TABLE, get(o, P1_PROGRAMMING)), yes_no(c, 1));
  out.format("   P1 RX Tone:         %-7s\n", enable(c, 4));
  out.advance_lines(13);
  return 1;
}

int printout_section_qzstar_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const OptionsBlockV3& o = pr.p.options;
  out.fresh_page_above(50);
  out.text("\n                      ***  QZ-Star Options  ***\n\n");
  // The ID is stored in 32 bits but only the low 16 are printed, so 65537 shows as 1. No value can
  // then exceed the five places of the column.
  out.format("                  QZ-STAR:  %s    ID: %-5u\n", table_text(QZSTAR_MODE_TABLE, get(o, QZSTAR_MODE)),
             unsigned(get(o, QZSTAR_ID) & 0xFFFFu));
  out.format("                  Emergency QZSTAR:    %-8s\n",
             table_text(EMERGENCY_QZSTAR_TABLE, get(o, EMERGENCY_QZSTAR)));
  out.format("                  Emergency System:    %-8s\n", get(o, EMERGENCY_SYSTEM).c_str());
  out.format("                  Emergency Channel:   %-8s\n", get(o, EMERGENCY_CHANNEL).c_str());
  out.format("                  Start Delay:         %-4d msecs\n", int(get(o, QZSTAR_START_DELAY)));
  out.advance_lines(8);
  return 1;
}

int printout_section_wide_scan_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const OptionsBlockV3& o = pr.p.options;
  const uint8_t s = get(o, SUPERVISORY_FLAGS);
  out.fresh_page_above(45);
  out.text("\n                      ***  Wide Scan Options  ***\n\n");
  // Bits 5 and 6 of the supervisory flags switch the two scans; their times are separate bytes and
  // are printed whatever the switches say.
  out.format("        Wide Area Scan:  %-7s        Scan Time:          %-2u\n", enable(s, 5), get(o, WIDE_SCAN_TIME));
  out.format("        Priority Scan:   %-7s        Priority scan time: %-2u\n", enable(s, 6),
             get(o, PRIORITY_SCAN_TIME));
  out.text("\n                                 1         2         3         4         5");
  out.text("\n Sys Name     Priority  12345678901234567890123456789012345678901234567890\n");
  out.rule_line(1, 75);
  out.advance_lines(9);

  // One count bounds both the rows and the columns of the matrix, so the printed part is square.
  const int count = v3_count(pr.p, hdr::SYSTEM_COUNT, V3_SYSTEM_CAPACITY);
  for (int i = 0; i < count; ++i) {
    const SystemRecordV3& r = pr.p.systems[size_t(i)];
    // Numbers count from 1, so 3 names systems[2] and 0 names none. The limit is the capacity and
    // not the count, so a number past the last counted system prints the name held in that record.
    const int p = get(r, sys3::PRIORITY_SYSTEM);
    // A priority system outside the records names none.
    const std::string priority = p > 0 && p <= V3_SYSTEM_CAPACITY ? get(pr.p.systems[size_t(p - 1)], sys::NAME) : "";
    // The prefix is 2 + 2 + 1 + 8 + 1 + 8 + 2 = 24 characters, which puts the first matrix letter
    // under the first digit of the ruler. A changed width here needs the same change in the
    // heading.
    out.format("  %-2d %-8s %-8s  ", i + 1, get(r, sys::NAME).c_str(), priority.c_str());
    // Only a cell of exactly 1 prints Y. A 0, a 2 or another value prints a dash, in row i for
    // system i + 1 and column j for system j + 1.
    for (int j = 0; j < count; ++j) out.text(pr.p.wide_scan.at(i, j) == 1 ? "Y" : "-");
    out.text("\n");
    out.advance_lines(1);
  }
  return 1;
}
