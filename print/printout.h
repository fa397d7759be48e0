// The printout: the whole in-memory personality as a paginated text listing, written in
// one pass. The listing is a table of sections in a fixed order; each section is one
// function that writes its lines through the shared Listing (page heading, line counts,
// rules) and reads the personality only.
//
// A section that is not built yet has no function in the table and writes nothing.
#pragma once
#include <functional>
#include <span>
#include <string_view>

#include "print/listing.h"
#include "shared/personality/personality.h"

constexpr int PRINT_FORMAT_BRIEF = 0;
constexpr int PRINT_FORMAT_FULL = 1;

// What every section works on, over the personality of either edition (Personality, or
// the 3.0 PersonalityV3 of printout_v3.h).
template <class P>
struct PrintoutOf {
  Listing& out;
  const P& p;
  int format;  // PRINT_FORMAT_BRIEF or PRINT_FORMAT_FULL
};
template <class P>
struct PrintoutSectionOf {
  const char* name;
  int (*write)(PrintoutOf<P>&);  // null: not built yet
};

using Printout = PrintoutOf<Personality>;
using PrintoutSectionFn = int (*)(Printout&);
using PrintoutSection = PrintoutSectionOf<Personality>;
// The 21 sections in listing order.
std::span<const PrintoutSection> printout_section_table();

// Page number 0, line counter 59, then every section of a table in order. Returns 1.
template <class P>
int printout_write_sections(Listing& out, const P& p, int format,
                            std::span<const PrintoutSectionOf<P>> sections) {
  out.page.page_number = 0;
  out.page.line_counter = LISTING_NEW_PAGE;
  PrintoutOf<P> pr{out, p, format};
  for (const PrintoutSectionOf<P>& s : sections)
    if (s.write) s.write(pr);
  return 1;
}
// The stand-by box "Printout being generated".
void printout_standby_box();
// Opens the listing file (a DOS path), shows "Printing Personality", has `write` fill it
// and commits it; "Cannot open temporary file for write." when it cannot be written (the
// old file is then left as it was). 1 written, 0 not.
int printout_generate_with(std::string_view listing_path,
                           const std::function<void(Listing&)>& write);

// Writes the listing file (a DOS path) for p: "Cannot open temporary file for write."
// when it cannot be written (the old file is then left as it was), else the stand-by
// boxes and the listing. 1 written, 0 not.
int printout_generate(std::string_view listing_path, const Personality& p, int format);
// The stand-by box "Printout being generated", then printout_write.
int printout_sections(Listing& out, const Personality& p, int format);
// Page number 0, line counter 59, then every section of the table in order. Returns 1.
int printout_write(Listing& out, const Personality& p, int format);

// ---- the sections of this file set ----
int printout_section_header(Printout& pr);
// Full form when pr.format is nonzero, else Brief.
int printout_section_systems(Printout& pr);
int printout_section_systems_brief(Printout& pr);
int printout_section_systems_full(Printout& pr);
void printout_system_brief_conv(Printout& pr, int system);
void printout_system_brief_trunked(Printout& pr, int system);
void printout_system_full_conv(Printout& pr, int system);
void printout_system_full_trunked(Printout& pr, int system);

// The header's band text (" 29 - 42" ... "806 - 870" for any code not listed).
const char* printout_band_text(int band_code);

// ---- frequency sets and group sets (printout_sets.cpp) ----
int printout_section_trunked_freq_sets(Printout& pr);
int printout_section_conv_freq_sets(Printout& pr);
int printout_section_group_sets(Printout& pr);
// ---- programmable calls and call sets (printout_calls.cpp) ----
int printout_section_individual_calls(Printout& pr);
int printout_section_phone_calls(Printout& pr);
// ---- radio options with the key map drawings, and knob options (printout_options.cpp) ----
int printout_section_radio_options(Printout& pr);
int printout_section_knob_options(Printout& pr);
// ---- TAVEN only radio options (printout_taven.cpp) ----
int printout_section_taven_options(Printout& pr);

// ---- alternate Tonelocks, keys and macros (printout_keys.cpp) ----
int printout_section_alt_tonelock(Printout& pr);
// DTMF options, status and message keys, conventional priority scan, macro keys.
int printout_section_dtmf_keys_macros(Printout& pr);
// ---- power-up, supervisory and signalling options (printout_signalling.cpp) ----
int printout_section_power_up(Printout& pr);
int printout_section_supervisory(Printout& pr);
// QZ-Star options, radio time-outs, radio data, Secuvox and Vorn 83.
int printout_section_signalling(Printout& pr);
// ---- scan options, system scan and agency partition (printout_scan.cpp) ----
int printout_section_scan(Printout& pr);
int printout_section_system_scan(Printout& pr);
int printout_section_agency_partition(Printout& pr);
// ---- radio texts and tones (printout_tones.cpp); the tone sections end the listing ----
int printout_section_radio_text(Printout& pr);
int printout_section_tone_encode(Printout& pr);
int printout_section_tone_sequence(Printout& pr);
