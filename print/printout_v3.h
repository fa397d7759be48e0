// The 3.0 printout: a PersonalityV3 as a paginated text listing in 19 sections. The
// listing, page accounting, rules and most line formats are those of the current
// printout; the sections read the 3.0 records in their own layout.
#pragma once
#include <span>
#include <string_view>
#include <type_traits>

#include "print/listing.h"
#include "print/personality_v3.h"
#include "print/printout.h"

using PrintoutV3 = PrintoutOf<PersonalityV3>;
using PrintoutSectionFnV3 = int (*)(PrintoutV3&);
using PrintoutSectionV3 = PrintoutSectionOf<PersonalityV3>;

// The sections shared by both editions tell the 3.0 printout by this.
template <class P>
constexpr bool printout_v3 = std::is_same_v<P, PersonalityV3>;

// The 19 sections in listing order (section 2 as the format chooses).
std::span<const PrintoutSectionV3> printout_section_table_v3();

// Opens the listing (a DOS path), writes the Brief (format 0) or Full listing, commits
// it; "Cannot open temporary file for write." when it cannot. 1 written, 0 not.
int printout_generate_v3(std::string_view listing_path, const PersonalityV3& p, int format);
// The stand-by box, page number 0, line counter 59, then the 19 sections. Return 1.
int printout_brief_v3(Listing& out, const PersonalityV3& p);
int printout_full_v3(Listing& out, const PersonalityV3& p);

// ---- the sections ----
int printout_section_header_v3(PrintoutV3& pr);
int printout_section_systems_brief_v3(PrintoutV3& pr);
int printout_section_systems_full_v3(PrintoutV3& pr);
void printout_system_full_conv_v3(PrintoutV3& pr, int system);
void printout_system_full_trunked_v3(PrintoutV3& pr, int system);
const char* printout_band_text_v3(int band_code);
int printout_section_trunked_freq_sets_v3(PrintoutV3& pr);
int printout_section_conv_freq_sets_v3(PrintoutV3& pr);
int printout_section_group_sets_v3(PrintoutV3& pr);
int printout_section_individual_calls_v3(PrintoutV3& pr);
int printout_section_phone_calls_v3(PrintoutV3& pr);
int printout_section_qvr_options_v3(PrintoutV3& pr);
int printout_section_knob_options_v3(PrintoutV3& pr);
int printout_section_taven_options_v3(PrintoutV3& pr);
int printout_section_alt_tonelock_v3(PrintoutV3& pr);
int printout_section_dtmf_options_v3(PrintoutV3& pr);
int printout_section_power_up_v3(PrintoutV3& pr);
int printout_section_supervisory_v3(PrintoutV3& pr);
int printout_section_scan_v3(PrintoutV3& pr);
int printout_section_qzstar_v3(PrintoutV3& pr);
int printout_section_wide_scan_v3(PrintoutV3& pr);
int printout_section_agency_partition_v3(PrintoutV3& pr);
int printout_section_radio_text_v3(PrintoutV3& pr);
