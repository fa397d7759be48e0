// The 3.0 printout as a whole: the section table, the page state and the listing file;
// the header and the systems sections.
#include "print/print30_printout.h"

#include <iterator>
#include <string>

#include "print/printout_system_lines.h"
#include "print/printout_text.h"
#include "shared/forms/screen.h"

namespace {

// Runs a fixed table of section writers over one personality, each appending text to a listing.
// printout_generate_v3 opens the file and picks the brief or the full entry point; both lead to
// write_all, which resets the page state and walks the table. The writers share one Listing
// through PrintoutV3, so a section that prints lines must also count them with advance_lines, or
// the page accounting of later sections drifts. The result depends on the final commit.
constexpr int MESSAGE_ATTR = 14;

// Any nonzero format takes the full layout, which agrees with printout_generate_v3 as long as
// PRINT_FORMAT_BRIEF is zero.
int systems_section(PrintoutV3& pr) {
  return pr.format ? printout_section_systems_full_v3(pr) : printout_section_systems_brief_v3(pr);
}

// Listing order.
constexpr PrintoutSectionV3 SECTIONS[] = {
    {"header", printout_section_header_v3},
    {"systems", systems_section},
    {"trunked frequency sets", printout_section_trunked_freq_sets_v3},
    {"conventional frequency sets", printout_section_conv_freq_sets_v3},
    {"trunked group sets", printout_section_group_sets_v3},
    {"individual calls", printout_section_individual_calls_v3},
    {"phone calls", printout_section_phone_calls_v3},
    {"QVR only radio options", printout_section_qvr_options_v3},
    {"QVR-1 knob options", printout_section_knob_options_v3},
    {"TAVEN only radio options", printout_section_taven_options_v3},
    {"alternate Tonelocks", printout_section_alt_tonelock_v3},
    {"DTMF options", printout_section_dtmf_options_v3},
    {"power up options", printout_section_power_up_v3},
    {"supervisory options", printout_section_supervisory_v3},
    {"scan options", printout_section_scan_v3},
    {"QZ-Star options", printout_section_qzstar_v3},
    {"wide scan options", printout_section_wide_scan_v3},
    {"agency partition data", printout_section_agency_partition_v3},
    {"radio text", printout_section_radio_text_v3},
};
// Stops the build when a row is added or dropped without the count being changed. It does not
// check the order.
static_assert(std::size(SECTIONS) == 19);

struct BandText {
  int code;
  const char* text;
};
constexpr BandText BAND_TEXTS[] = {
    {7, "150 - 174"}, {17, "470 - 512"}, {21, "136 - 160"}, {22, "440 - 470"}, {23, "403 - 440"}, {32, "896 - 941"},
};
constexpr const char* BAND_TEXT_OTHER = "806 - 870";

// The page state lives in the Listing and outlasts a run, so it is reset before the first section
// writes.
int write_all(Listing& out, const PersonalityV3& p, int format) {
  message_box_curses(MESSAGE_ATTR, "Printout being generated", MSGBOX_STAND_BY);
  out.page.page_number = 0;
  out.page.line_counter = LISTING_NEW_PAGE;
  PrintoutV3 pr{out, p, format};
  // The sections' return values are dropped, so no section can stop the listing.
  for (const PrintoutSectionV3& s : SECTIONS)
    if (s.write) s.write(pr);
  return 1;
}


using system_lines::conv_head;
using system_lines::off_on;
using system_lines::on_off;
using system_lines::trunked_head;

// Names sys3::POWER_LEVEL as the power level field for the shared base, so the writers below need
// only the record.
struct SystemTexts : system_lines::SystemTexts {
  explicit SystemTexts(const SystemRecordV3& s) : system_lines::SystemTexts(s, sys3::POWER_LEVEL) {}
};

// E/A, E/D and Pwr, the start of both Full value lines.
void full_values_head(Listing& out, uint8_t flags) {
  out.format("\n                             %-3s  %-3s  %-3s", off_on(flags, 0), off_on(flags, 1),
             bit_text(flags, 5, "Low", "Hi "));
}

// conv_head leaves its row open; the newline ends it and is the one line counted here.
void brief_conv(PrintoutV3& pr, int i) {
  const SystemRecordV3& s = pr.p.systems[size_t(i)];
  conv_head(pr.out, s, SystemTexts(s));
  pr.out.text("\n");
  pr.out.advance_lines(1);
}

void brief_trunked(PrintoutV3& pr, int i) {
  const SystemRecordV3& s = pr.p.systems[size_t(i)];
  trunked_head(pr.out, s, SystemTexts(s));
  pr.out.text("\n");
  pr.out.advance_lines(1);
}

using SystemWriter = void (*)(PrintoutV3&, int);
// Each system picks its own writer, so both kinds stay mixed in record order. Any type other than
// TYPE_TRUNKED is printed as conventional. The clamped count keeps the index inside the systems
// array, which the writers do not check themselves.
int systems_with(PrintoutV3& pr, SystemWriter conv, SystemWriter trunked) {
  const int count = v3_count(pr.p, hdr::SYSTEM_COUNT, V3_SYSTEM_CAPACITY);
  for (int i = 0; i < count; ++i)
    (get(pr.p.systems[size_t(i)], sys::TYPE) == sys::TYPE_TRUNKED ? trunked : conv)(pr, i);
  return 1;
}

}  // namespace

std::span<const PrintoutSectionV3> printout_section_table_v3() { return SECTIONS; }

// Keeps a damaged header from driving a loop outside its array. With capacity 16, a stored -3
// gives 0 and 40 gives 16. The capacity passed must belong to the same array as the count.
int v3_count(const PersonalityV3& p, S16Field count, int capacity) {
  const int n = get(p.header, count);
  return n < 0 ? 0 : n > capacity ? capacity : n;
}

int printout_brief_v3(Listing& out, const PersonalityV3& p) { return write_all(out, p, PRINT_FORMAT_BRIEF); }
int printout_full_v3(Listing& out, const PersonalityV3& p) { return write_all(out, p, PRINT_FORMAT_FULL); }

int printout_generate_v3(std::string_view listing_path, const PersonalityV3& p, int format) {
  ListingFile file;
  Listing out(file);
  // The Listing is tied to the file before it is opened, so nothing may be written through it
  // until open succeeds.
  if (!file.open(listing_path)) {
    message_box_curses(MESSAGE_ATTR, "Cannot open temporary file for write.", MSGBOX_WAIT);
    return 0;
  }
  message_box_curses(MESSAGE_ATTR, "Printing Personality", MSGBOX_STAND_BY, listing_path);
  // A stray format such as 7 becomes the full one here, so the sections see only the two named
  // values.
  if (format == PRINT_FORMAT_BRIEF)
    printout_brief_v3(out, p);
  else
    printout_full_v3(out, p);
  if (!file.commit()) {
    // Nothing of a half-written listing is left; the old file stays as it was.
    message_box_curses(MESSAGE_ATTR, "Cannot open temporary file for write.", MSGBOX_WAIT);
    return 0;
  }
  return 1;
}

// Code 22 gives "440 - 470"; a code without a row, such as 5, falls through to BAND_TEXT_OTHER, so
// the result is never null.
const char* printout_band_text_v3(int band_code) {
  for (const BandText& b : BAND_TEXTS)
    if (b.code == band_code) return b.text;
  return BAND_TEXT_OTHER;
}

int printout_section_header_v3(PrintoutV3& pr) {
  Listing& out = pr.out;
  const PersonalityHeader& h = pr.p.header;
  out.advance_lines(LISTING_NEW_PAGE);
  out.text("\n              ***   TRAXO3 Personality Printout   ***\n\n");
  out.format("\n     Personality Name: %-8s", get(h, hdr::NAME).c_str());
  out.format("            Created.......: %-10s", get(h, hdr::CREATED).c_str());
  out.text("\n     Band Split......: ");
  out.format("%s Mhz", printout_band_text_v3(get(h, hdr::BAND_CODE)));
  out.format("       Last Edit Date: %-10s\n", get(h, hdr::WRITTEN).c_str());
  // These are the column heads of the systems rows. The systems section prints no such heading
  // itself, so it must stay directly after this one in SECTIONS.
  out.text("\n  Sys  Name     Site  Unit  Freq Set  Grp Set   Phn Set   Ind Set  FS Chan\n");
  out.rule_line(2, 75);
  out.advance_lines(6);
  return 1;
}

int printout_section_systems_brief_v3(PrintoutV3& pr) { return systems_with(pr, brief_conv, brief_trunked); }

int printout_section_systems_full_v3(PrintoutV3& pr) {
  return systems_with(pr, printout_system_full_conv_v3, printout_system_full_trunked_v3);
}

void printout_system_full_conv_v3(PrintoutV3& pr, int system) {
  Listing& out = pr.out;
  const SystemRecordV3& s = pr.p.systems[size_t(system)];
  const SystemTexts t(s);
  const uint8_t flags = get(s, sys::SYSTEM_FLAGS);
  conv_head(out, s, t);
  out.text("\n                                            Pwr  Bck  Alt");
  out.text("\n                             E/A  E/D  Pwr  Lev  Lit  Ton  DTMF K83");
  out.text("\n                             --------------------------------------");
  full_values_head(out, flags);
  // The two pairs of flags use different helpers, off_on for bits 2 and 3 and on_off for bits 6
  // and 4; they are not interchangeable when a column is moved.
  out.format("  %-3s  %-3s  %-3s  %-3s  %-3s", t.power_level.c_str(), off_on(flags, 2), off_on(flags, 3),
             on_off(flags, 6), on_off(flags, 4));
  out.text("\n\n");
  // Matches the six newlines written here: three before the heading rows, one before the values
  // and two after them. Change both together.
  out.advance_lines(6);
}

// Same shape as the conventional form without the DTMF and K83 columns, so bits 6 and 4 are not
// printed.
void printout_system_full_trunked_v3(PrintoutV3& pr, int system) {
  Listing& out = pr.out;
  const SystemRecordV3& s = pr.p.systems[size_t(system)];
  const SystemTexts t(s);
  const uint8_t flags = get(s, sys::SYSTEM_FLAGS);
  trunked_head(out, s, t);
  out.text("\n                                            Pwr  Bck  Alt");
  out.text("\n                             E/A  E/D  Pwr  Lev  Lit  Ton");
  out.text("\n                             --------------------------------------");
  full_values_head(out, flags);
  out.format("  %-3s  %-3s  %-3s", t.power_level.c_str(), off_on(flags, 2), off_on(flags, 3));
  out.text("\n\n");
  out.advance_lines(6);
}
