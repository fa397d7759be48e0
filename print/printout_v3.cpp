// The 3.0 printout as a whole: its section table over the sections both editions share
// and its own, written as the current printout is written.
#include "print/printout_v3.h"

#include <iterator>

namespace {

// Gives the two systems sections a single table entry, so Brief and Full share one section table.
// Format 0 is Brief; any other value takes the Full section, the same split printout_generate_v3
// makes.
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
// Adding or dropping a row stops the build here until the count is changed too. The order of the
// rows, which is the order of the listing, is not checked by this.
static_assert(std::size(SECTIONS) == 19);

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const PrintoutSectionV3> printout_section_table_v3() {
  return SECTIONS;
}

int printout_brief_v3(Listing& out, const PersonalityV3& p) {
  printout_standby_box();
  return printout_write_sections(out, p, PRINT_FORMAT_BRIEF, printout_section_table_v3());
}

int printout_full_v3(Listing& out, const PersonalityV3& p) {
  printout_standby_box();
  return printout_write_sections(out, p, PRINT_FORMAT_FULL, printout_section_table_v3());
}

// Any format but PRINT_FORMAT_BRIEF prints the Full listing. The callback drops what the two
// writers return, so the result is that of printout_generate_with, which supplies the open
// listing.
int printout_generate_v3(std::string_view listing_path, const PersonalityV3& p, int format) {
  return printout_generate_with(listing_path, [&](Listing& out) {
    if (format == PRINT_FORMAT_BRIEF)
      printout_brief_v3(out, p);
    else
      printout_full_v3(out, p);
  });
}
