// The printout as a whole: the section table, the page state reset, and the listing file.
#include "print/printout.h"

#include <iterator>

#include "shared/forms/screen.h"

namespace {

// Turns a personality into a listing by running a fixed table of section functions over one
// Listing, and puts the result into a file that is either committed whole or not at all.
// printout_generate is the outermost path: it opens the file, shows the first box and calls back
// into printout_sections, which shows the second box and runs the table. The other entry points
// start further in and leave the file to their caller.
constexpr int MESSAGE_ATTR = 14;

// Listing order. Sections without a function are written by later work.
constexpr PrintoutSection SECTIONS[] = {
    {"header", printout_section_header},
    {"systems", printout_section_systems},
    {"trunked frequency sets", printout_section_trunked_freq_sets},
    {"conventional frequency sets", printout_section_conv_freq_sets},
    {"trunked group sets", printout_section_group_sets},
    {"individual calls", printout_section_individual_calls},
    {"phone calls", printout_section_phone_calls},
    {"radio options, QVR only options and key maps", printout_section_radio_options},
    {"QVR-1 knob options", printout_section_knob_options},
    {"TAVEN only radio options", printout_section_taven_options},
    {"alternate Tonelocks", printout_section_alt_tonelock},
    {"DTMF options, status and message keys, priority scan, macro keys",
     printout_section_dtmf_keys_macros},
    {"power up options", printout_section_power_up},
    {"supervisory options", printout_section_supervisory},
    {"scan options", printout_section_scan},
    {"QZ-Star, radio timeouts, radio data, Secuvox and Vorn 83", printout_section_signalling},
    {"system scan, Veltrane and wide scan", printout_section_system_scan},
    {"agency partition data", printout_section_agency_partition},
    {"radio text", printout_section_radio_text},
    {"tone encode settings", printout_section_tone_encode},
    {"tone sequence settings", printout_section_tone_sequence},
};
// Adding or removing a row stops the build until this count is changed too; the header states the
// same number.
static_assert(std::size(SECTIONS) == 21);

}  // namespace

// The span points at a constant array that lasts as long as the program, so callers may keep it.
std::span<const PrintoutSection> printout_section_table() {
  return SECTIONS;
}

int printout_write(Listing& out, const Personality& p, int format) {
  return printout_write_sections(out, p, format, printout_section_table());
}

void printout_standby_box() {
  message_box_curses(MESSAGE_ATTR, "Printout being generated", MSGBOX_STAND_BY);
}

int printout_sections(Listing& out, const Personality& p, int format) {
  printout_standby_box();
  return printout_write(out, p, format);
}

int printout_generate_with(std::string_view listing_path,
                           const std::function<void(Listing&)>& write) {
  ListingFile file;
  // The listing writes into the file, so the file is declared first and destroyed last.
  Listing out(file);
  // The section loop sets this counter again, so the value matters only to a callback that writes
  // without that loop.
  out.page.line_counter = 0;
  if (!file.open(listing_path)) {
    message_box_curses(MESSAGE_ATTR, "Cannot open temporary file for write.", MSGBOX_WAIT);
    return 0;
  }
  message_box_curses(MESSAGE_ATTR, "Printing Personality", MSGBOX_STAND_BY, listing_path);
  // The callback returns nothing, so the commit below is the only result that decides between 1
  // and 0.
  write(out);
  if (!file.commit()) {
    // Nothing of a half-written listing is left; the old file stays as it was.
    message_box_curses(MESSAGE_ATTR, "Cannot open temporary file for write.", MSGBOX_WAIT);
    return 0;
  }
  return 1;
}

int printout_generate(std::string_view listing_path, const Personality& p, int format) {
  // Capturing by reference is enough, since the callback runs before printout_generate_with
  // returns.
  return printout_generate_with(listing_path,
                                [&](Listing& out) { printout_sections(out, p, format); });
}
