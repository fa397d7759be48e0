// The scan sections of the printout: the scan options, the system scan options with the
// scan matrix and the Veltrane and wide scan parameters, and the agency partition.
#include <string>

#include "print/printout.h"
#include "print/printout_system_lines.h"
#include "print/printout_text.h"
#include "print/printout_v3.h"

namespace {

// The same texts stand in printout_options_v3.cpp, each set private to its file, so a wording
// change here does not reach the 3.0 printout.
constexpr const char* SCAN_LISTS[] = {"Programmed", "Fixed     ", "Limited   "};
constexpr const char* P1_PROGRAMMING[] = {"Keypad  ", "Fixed   ", "Selected"};
constexpr const char* SCAN_TYPES[] = {"Veltrane", "Wide Area", "Disable "};
constexpr TextTable SCAN_LIST_TABLE{SCAN_LISTS, "          "};
constexpr TextTable P1_PROGRAMMING_TABLE{P1_PROGRAMMING, "        "};

// These values index SCAN_TYPES, so their order must match the texts there.
constexpr int SCAN_TYPE_VELTRANE = 0, SCAN_TYPE_WIDE_AREA = 1, SCAN_TYPE_DISABLED = 2;
// The system columns of the scan matrix heading.
constexpr int SCAN_HEADING_SYSTEMS = 5;
constexpr int AGENCIES_PER_ROW = 5;

// Bit 5 of OPTIONS_980 decides first: when it is clear the type is disabled whatever
// SCAN_TYPE_FLAGS holds. With it set, bit 0 of SCAN_TYPE_FLAGS picks Veltrane for 1 and wide area
// for 0. The result is 0, 1 or 2, which lets the caller index SCAN_TYPES without a range check.
int scan_type(const RadioOptionsBlock& o) {
  if (!((get(o, opt::OPTIONS_980) >> 5) & 1)) return SCAN_TYPE_DISABLED;
  return (get(o, opt::SCAN_TYPE_FLAGS) & 1) ? SCAN_TYPE_VELTRANE : SCAN_TYPE_WIDE_AREA;
}

// One row of the scan matrix: system i and the cell of every system in use.
void scan_matrix_row(Listing& out, const Personality& p, int i, int count) {
  const SystemRecord& s = p.systems[i];
  const std::string name = get(s, sys::NAME);
  const std::string priority = system_lines::priority_system_name(p, s);
  out.format("  %-2d %-8s %-3s %-8s  ", i + 1, name.c_str(),
             bit_text(get(s, sys::SYSTEM_SCAN_FLAGS), 2, "Dyn", "Fix"), priority.c_str());
  // The cell of a system against itself is a dash filler and its matrix value is not looked at. A
  // cell is six characters plus four blanks, ten in all, as wide as a heading name of 8 with its
  // two blanks.
  for (int j = 0; j < count; ++j) {
    if (j == i)
      out.text("------");
    else
      out.text(p.wide_scan.at(i, j) == WideScanMatrix::ON ? "--On--" : "--Off-");
    out.text("    ");
  }
  out.text("\n");
  out.advance_lines(1);
}

}  // namespace

int printout_section_scan(Printout& pr) {
  Listing& out = pr.out;
  const RadioOptionsBlock& o = pr.p.options;
  // Bits 0 to 3 of f are spread over this section: bit 2 is P1 Always Scan, 0 and 3 stand in the
  // conventional column, and 1 is Selected Channel.
  const uint8_t f = get(o, opt::SCAN_FLAGS);
  out.fresh_page_above(45);
  out.text("\n                      ***  Scan Options  ***\n\n");
  out.format("                        Scan Hang Time:  %-2.2f\n", get(o, opt::SCAN_HANG_TIME));
  out.format("                        TX Select:       %-8s\n",
             bit_text(get(o, opt::OPTIONS_980), 3, "Selected", "Scanned "));
  out.format("                        Scan List:       %s\n",
             table_text(SCAN_LIST_TABLE, get(o, opt::SCAN_LIST)));
  out.format("                        P1 Programming:  %s\n",
             table_text(P1_PROGRAMMING_TABLE, get(o, opt::P1_PROGRAMMING)));
  out.format("                        P1 Always Scan:  %s\n", bit_text(f, 2, "Yes", "No "));
  out.text("\n          ***  Conventional Scan Options      Trunked Scan Options ***     \n\n");
  // Conventional options stand on the left and trunked lockouts on the right of the same line. The
  // lockouts are floating point printed without decimals, so 3.0 shows as 3.
  out.format("            Scan with TL:       %s       TX Data Lockout: %-2.0f\n", bit_enable(f, 0),
             get(o, opt::TX_DATA_LOCKOUT));
  out.format("            Scan After TX:      %s       RX Data Lockout: %-2.0f\n", bit_enable(f, 3),
             get(o, opt::RX_DATA_LOCKOUT));
  out.text("            Always Scan:\n");
  out.format("            Selected Channel:    %-3s\n", bit_text(f, 1, "Yes", "No "));
  out.advance_lines(13);
  return 1;
}

int printout_section_system_scan(Printout& pr) {
  Listing& out = pr.out;
  const Personality& p = pr.p;
  const RadioOptionsBlock& o = p.options;
  out.fresh_page_above(45);
  out.text("\n                      ***  System Scan Options  ***\n\n");
  out.format(" Scan Type:  %-9s        Tone Suppress:  %-3s\n", SCAN_TYPES[scan_type(o)],
             bit_text(get(o, opt::OPTIONS_981), 6, "Yes", "No"));
  out.format(" Priority Scan:   %-7s\n", bit_enable(get(o, opt::OPTIONS_980), 6));
  std::string heading[SCAN_HEADING_SYSTEMS];
  // The heading takes the first five system records whatever the count, so p.systems must hold at
  // least five. The rows below print one cell for each system in use, whatever the number of names
  // in the heading.
  for (int i = 0; i < SCAN_HEADING_SYSTEMS; ++i) heading[i] = get(p.systems[i], sys::NAME);
  out.format("\n Sys Name   VelT  Priority %-8s  %-8s  %-8s\t%-8s  %-8s\n", heading[0].c_str(),
             heading[1].c_str(), heading[2].c_str(), heading[3].c_str(), heading[4].c_str());
  const int count = section_count(p, Section::systems);
  for (int i = 0; i < count; ++i) scan_matrix_row(out, p, i, count);

  // The Veltrane and wide scan parameters are not counted.
  out.text("\n                      ***  Veltrane Options  ***\n\n");
  // These parameters are printed for every scan type, Disabled included, as the result of
  // scan_type goes into the Scan Type line alone.
  out.format("\n\tPriority System Minimum Level: %d", get(o, opt::VELTRANE_PRIORITY_MIN));
  out.format("\n\tPriority System Transition Level: %d", get(o, opt::VELTRANE_PRIORITY_TRANSITION));
  out.format("\n\tNon-Priority System Minimum Level: %d", get(o, opt::VELTRANE_OTHER_MIN));
  out.format("\n\tNon-Priority System Transition Level: %d",
             get(o, opt::VELTRANE_OTHER_TRANSITION));
  out.format("\n\tSwitch Delta: %d", get(o, opt::VELTRANE_SWITCH_DELTA));
  // A stored 4 prints 100.
  out.format("\n\tSystem Sample Time: %d",
             get(o, opt::VELTRANE_SAMPLE_TIME) * 25);  // stored in 25 ms steps
  out.format("\n\tSensitivity: %d", get(o, opt::VELTRANE_SENSITIVITY));
  out.text("\n                      ***  Wide Scan Options  ***\n\n");
  out.format("\n\tScan Time: %d", get(o, opt::WIDE_SCAN_CC_LOOP));
  out.format("\n\tPriority scan time: %d", get(o, opt::PRIORITY_SCAN_TIME));
  return 1;
}

namespace {

// Both editions keep the agency data at the same places.
template <class P>
int agency_partition(PrintoutOf<P>& pr) {
  Listing& out = pr.out;
  const auto& o = pr.p.options;
  const unsigned agencies = get(o, opt::AGENCY_COUNT);
  out.fresh_page_above(50);
  out.text("\n                        ***  Agency Partition Data  ***\n\n");
  out.format("                            Number of Agencies:  %-2u\n\n", agencies);
  out.text("                         Agency No - Fleets per Agency\n\n");
  // Seven line ends are printed above: three with the title, two after the number of agencies and
  // two after the column text. The loop counts the fleet rows itself.
  out.advance_lines(7);
  // A count above the stored fleets is printed as it is, with the fleets there are.
  const unsigned listed =
      agencies < opt::AGENCY_FLEETS.count ? agencies : unsigned(opt::AGENCY_FLEETS.count);
  // Agencies are numbered from 0. The bound is the smaller of the two numbers, so AGENCY_FLEETS is
  // not read past its end, and a count of 0 prints no entry.
  for (unsigned j = 0; j < listed; ++j) {
    if (j % AGENCIES_PER_ROW == 0) out.text("                      ");
    // The braces refuse a narrowing conversion while giving format the unsigned that %u expects.
    out.format("%-2u-%-2u   ", j, unsigned{get(o, opt::AGENCY_FLEETS.at(j))});
    // The fifth entry closes and counts a row, so agencies 0 to 4 make the first and 5 to 9 the
    // second.
    if (j % AGENCIES_PER_ROW == AGENCIES_PER_ROW - 1) {
      out.text("\n");
      out.advance_lines(1);
    }
  }
  return 1;
}

}  // namespace

int printout_section_agency_partition(Printout& pr) {
  return agency_partition(pr);
}
int printout_section_agency_partition_v3(PrintoutV3& pr) {
  return agency_partition(pr);
}
