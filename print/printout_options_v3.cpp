// The 3.0 printout's own radio option sections, over the 3.0 options layout: QVR only
// options, TAVEN only options, power up, supervisory, scan, QZ-Star and wide scan options.
#include <iterator>
#include <string>

#include "print/printout_system_lines.h"
#include "print/printout_text.h"
#include "print/printout_v3.h"
#include "shared/personality/options.h"

namespace {

// Fields of the 3.0 radio options block.
constexpr U8Field TAVEN_FLAGS{979}, SUPERVISORY_FLAGS{980}, POWER_UP_TONE_FLAGS{981},
    POWER_UP_FLAGS{982};
// EMERGENCY_FLAGS serves two sections: bits 0 to 4 are printed by the supervisory section and bit
// 7, the hookswitch option, by the TAVEN section.
constexpr U8Field EMERGENCY_FLAGS{1058}, WIDE_SCAN_TIME{1061}, INVERTED_CONTRAST{1081},
    NORMAL_CONTRAST{1082};
// CONV_SCAN_FLAGS is shared too: bits 0 to 4 belong to the conventional scan options and bit 6 to
// the external MIC gain of the QVR section.
constexpr U8Field CONV_SCAN_FLAGS{1084}, QZSTAR_MODE{1126}, EMERGENCY_QZSTAR{1127};
constexpr U8Field PRIORITY_SCAN_TIME{1153}, SCAN_LIST{1154}, P1_PROGRAMMING{1155};
constexpr U8Field TAVEN_ALARM_OUTPUT{2182};
// These are eight-byte doubles, so the first three lie end to end: 1018 + 8 = 1026 and 1026 + 8 =
// 1034. SCAN_HANG_TIME at 1050 ends where EMERGENCY_FLAGS begins, at 1058.
constexpr F64Field KEY_PRESS_DELAY{1018}, AUTOKEY_REPEAT{1026}, AUTOKEY_TIMEOUT{1034},
    SCAN_HANG_TIME{1050};
// Nine bytes each, so the group starts right behind the system, 1062 + 9 = 1071; a longer field
// would read into its neighbour.
constexpr TextField POWER_UP_SYSTEM{1062, 9}, POWER_UP_GROUP{1071, 9};
constexpr TextField EMERGENCY_SYSTEM{1128, 9}, EMERGENCY_CHANNEL{1137, 9};
constexpr U16Field QZSTAR_START_DELAY{1146};
constexpr U32Field QZSTAR_ID{1148};

// The texts are padded to one width per table because some are printed with a plain %s and
// followed by another column on the same line. The blank text given to a TextTable has that same
// width.
constexpr const char* ALARM_OUTPUTS[] = {"Follow WHC Icon     ", "One 1 sec. pulse    ",
                                         "Three .5 sec. pulses", "Disabled            "};
constexpr const char* SCAN_LISTS[] = {"Programmed", "Fixed     ", "Limited   "};
constexpr const char* P1_PROGRAMMINGS[] = {"Keypad  ", "Fixed   ", "Selected"};
constexpr const char* QZSTAR_MODES[] = {"Key    ", "Unkey  ", "Both   ", "Disable"};
constexpr const char* EMERGENCY_QZSTARS[] = {"Disable", "Program", "Select "};
constexpr TextTable ALARM_OUTPUT_TABLE{ALARM_OUTPUTS, "                    "};
constexpr TextTable SCAN_LIST_TABLE{SCAN_LISTS, "          "};
constexpr TextTable P1_PROGRAMMING_TABLE{P1_PROGRAMMINGS, "        "};
constexpr TextTable QZSTAR_MODE_TABLE{QZSTAR_MODES, "       "};
constexpr TextTable EMERGENCY_QZSTAR_TABLE{EMERGENCY_QZSTARS, "       "};

}  // namespace

int printout_section_qvr_options_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  out.text("\n                    ***  QVR Only Radio Options  ***\n");
  out.format("\n  External MIC Gain:  %-6s\n",
             bit_text(get(pr.p.options, CONV_SCAN_FLAGS), 6, "Normal", "High  "));
  out.advance_lines(5);
  return 1;
}

int printout_section_taven_options_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const OptionsBlockV3& o = pr.p.options;
  const uint8_t t = get(o, TAVEN_FLAGS);
  out.fresh_page_above(50);
  out.text("\n                    ***  TAVEN Only Radio Options  ***\n");
  out.text("    Ignition:\n");
  // The hookswitch option is the one flag here taken from EMERGENCY_FLAGS; the others are bits 1
  // to 4 of TAVEN_FLAGS, not printed in bit order.
  out.format("      Transmit:           %-7s    Hookswitch Option: %-7s\n", bit_disable(t, 4),
             bit_disable(get(o, EMERGENCY_FLAGS), 7));
  // This call leaves the line open and the next one completes it with the alarm output text, so
  // nothing may be printed between them.
  out.format("      External Alarm:     %-7s    External Alarm:", bit_disable(t, 2));
  out.format("    %s\n", table_text(ALARM_OUTPUT_TABLE, get(o, TAVEN_ALARM_OUTPUT)));
  out.format("      Siren and Lights:   %-7s\n", bit_disable(t, 1));
  out.format("      Transmit Emergency: %-7s\n", bit_disable(t, 3));
  out.advance_lines(8);
  return 1;
}

int printout_section_power_up_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const OptionsBlockV3& o = pr.p.options;
  const uint8_t f = get(o, POWER_UP_FLAGS);
  out.fresh_page_above(45);
  out.text("\n                    ***  Power Up Options  ***\n\n");
  out.format("   Power Up System/Group:    %-7s        Power Up Contrast:   %-7s\n",
             bit_enable(f, 0), bit_enable(f, 1));
  // System and group are printed whether or not bit 0 is set. The string returned by get lives
  // until the end of the full statement, so its c_str() is valid during the call but must not be
  // kept.
  out.format("            System:          %-7s          Inverted Contrast: %-2u\n",
             get(o, POWER_UP_SYSTEM).c_str(), get(o, INVERTED_CONTRAST));
  out.format("            Group:           %-7s          Normal Contrast:   %-2u\n\n",
             get(o, POWER_UP_GROUP).c_str(), get(o, NORMAL_CONTRAST));
  out.format("   Power Up Scan:            %-7s        Key Pad Lock:        %-7s\n",
             bit_enable(f, 3), bit_enable(f, 5));
  out.format("         Scan State:         %-3s               Key Pad State:    %-3s\n\n",
             bit_on_off(f, 2), bit_on_off(f, 6));
  // The tone flag is bit 5 of its own byte; bit 5 of f is the key pad lock.
  out.format("   Power Up Tone:            %-7s\n", bit_enable(get(o, POWER_UP_TONE_FLAGS), 5));
  out.format("   Power Up External Alarm:  %-7s\n\n", bit_enable(f, 7));
  out.advance_lines(13);
  return 1;
}

int printout_section_supervisory_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const OptionsBlockV3& o = pr.p.options;
  const uint8_t e = get(o, EMERGENCY_FLAGS);
  out.fresh_page_above(48);
  out.text("\n                    ***  Supervisory Options  ***\n\n");
  // Declare Emergency comes from bit 4 of SUPERVISORY_FLAGS, a byte the scan and wide scan
  // sections read as well; the other flags here come from e.
  out.format("   Declare Emergency:   %-7s\n", bit_enable(get(o, SUPERVISORY_FLAGS), 4));
  out.format("   Clear Emergency:     %-7s\n", bit_enable(e, 0));
  out.text("                                       Emergency Timeouts:\n");
  out.format("   Emergency Lock:      %-7s          Key Press Delay:        %-3.1f secs\n",
             bit_enable(e, 1), get(o, KEY_PRESS_DELAY));
  // The timeout is printed before the repeat time although they are stored the other way round, at
  // 1034 and 1026. One decimal is shown, so 2.04 prints as 2.0.
  out.format("   Emergency LID:       %-7s          Autokey Timeout:        %-3.1f secs\n",
             bit_enable(e, 3), get(o, AUTOKEY_TIMEOUT));
  out.format("   Failsoft Display:    %-7s          Autokey Repeat Timeout: %-3.1f secs\n",
             bit_enable(e, 4), get(o, AUTOKEY_REPEAT));
  out.format("   Drop Group Call:     %-7s\n\n", bit_enable(e, 2));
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
  out.format("   TX Select:       %-8s\n",
             bit_text(get(o, SUPERVISORY_FLAGS), 3, "Selected", "Scanned "));
  out.text("\n                  ***  Conventional Scan Options  ***\n\n");
  out.format("   Scan with TL:       %-7s\n", bit_enable(c, 0));
  // The Always Scan head in the right column covers the P1 Channel and Selected Channel entries of
  // the next two lines, bits 2 and 1 of c.
  out.format("   Scan List:          %s          Always Scan:\n",
             table_text(SCAN_LIST_TABLE, get(o, SCAN_LIST)));
  out.format("   Scan After TX:      %-7s               P1 Channel:       %-3s\n", bit_enable(c, 3),
             bit_yes_no(c, 2));
  out.format("   P1 Programming:     %s              Selected Channel: %-3s\n",
             table_text(P1_PROGRAMMING_TABLE, get(o, P1_PROGRAMMING)), bit_yes_no(c, 1));
  out.format("   P1 RX Tone:         %-7s\n", bit_enable(c, 4));
  out.advance_lines(13);
  return 1;
}

int printout_section_qzstar_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const OptionsBlockV3& o = pr.p.options;
  out.fresh_page_above(50);
  out.text("\n                      ***  QZ-Star Options  ***\n\n");
  // The ID field is four bytes wide but its low 16 bits are printed, so 65537 shows as 1 and the
  // largest number, 65535, fits the five columns.
  out.format("                  QZ-STAR:  %s    ID: %-5u\n",
             table_text(QZSTAR_MODE_TABLE, get(o, QZSTAR_MODE)),
             unsigned(get(o, QZSTAR_ID) & 0xFFFFu));
  out.format("                  Emergency QZSTAR:    %-8s\n",
             table_text(EMERGENCY_QZSTAR_TABLE, get(o, EMERGENCY_QZSTAR)));
  out.format("                  Emergency System:    %-8s\n", get(o, EMERGENCY_SYSTEM).c_str());
  out.format("                  Emergency Channel:   %-8s\n", get(o, EMERGENCY_CHANNEL).c_str());
  out.format("                  Start Delay:         %-4d msecs\n",
             int(get(o, QZSTAR_START_DELAY)));
  out.advance_lines(8);
  return 1;
}

int printout_section_wide_scan_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const OptionsBlockV3& o = pr.p.options;
  const uint8_t s = get(o, SUPERVISORY_FLAGS);
  out.fresh_page_above(45);
  out.text("\n                      ***  Wide Scan Options  ***\n\n");
  out.format("        Wide Area Scan:  %-7s        Scan Time:          %-2u\n", bit_enable(s, 5),
             get(o, WIDE_SCAN_TIME));
  out.format("        Priority Scan:   %-7s        Priority scan time: %-2u\n", bit_enable(s, 6),
             get(o, PRIORITY_SCAN_TIME));
  out.text("\n                                 1         2         3         4         5");
  out.text("\n Sys Name     Priority  12345678901234567890123456789012345678901234567890\n");
  out.rule_line(1, 75);
  // The texts above hold eight line ends and the rule is the ninth line; the system rows are
  // counted one by one in the loop.
  out.advance_lines(9);

  const int count = section_count(pr.p, Section::systems);
  for (int i = 0; i < count; ++i) {
    const SystemRecordV3& r = pr.p.systems[size_t(i)];
    const std::string priority = system_lines::priority_system_name(pr.p, r);
    // With names of up to 8 characters these pieces take 2 + 2 + 1 + 8 + 1 + 8 + 2 = 24 columns,
    // the length of the heading before its digits, so the cell for index j falls under digit j +
    // 1. A wider column here shifts the matrix off the ruler.
    out.format("  %-2d %-8s %-8s  ", i + 1, get(r, sys::NAME).c_str(), priority.c_str());
    // Cells are one character with no gap, and the system's own cell is printed from the matrix
    // like the others. Values other than 1 print a dash.
    for (int j = 0; j < count; ++j) out.text(pr.p.wide_scan.at(i, j) == 1 ? "Y" : "-");
    out.text("\n");
    out.advance_lines(1);
  }
  return 1;
}
