// The 3.0 printout: a PersonalityV3 as a paginated text listing in 19 sections. The
// listing, page accounting, rules and most line formats are those of the current
// printout; the sections read the 3.0 records in their own layout.
#pragma once
#include <span>
#include <string_view>

#include "print/listing.h"
#include "print/personality30.h"
#include "print/printout.h"

struct PrintoutV3 {
  Listing& out;
  const PersonalityV3& p;
  int format;  // PRINT_FORMAT_BRIEF or PRINT_FORMAT_FULL
};

using PrintoutSectionFnV3 = int (*)(PrintoutV3&);
struct PrintoutSectionV3 {
  const char* name;
  PrintoutSectionFnV3 write;
};
// The 19 sections in listing order (section 2 as the format chooses).
std::span<const PrintoutSectionV3> printout_section_table_v3();

// Opens the listing (a DOS path), writes the Brief (format 0) or Full listing, commits
// it; "Cannot open temporary file for write." when it cannot. 1 written, 0 not.
int printout_generate_v3(std::string_view listing_path, const PersonalityV3& p, int format);
// The stand-by box, page number 0, line counter 59, then the 19 sections. Return 1.
int printout_brief_v3(Listing& out, const PersonalityV3& p);
int printout_full_v3(Listing& out, const PersonalityV3& p);

// The record counts of the header, clamped to 0..capacity.
int v3_count(const PersonalityV3& p, S16Field count, int capacity);
// The members of set `set` of a kind: the members of all sets form one run in set order,
// each set owning its member count (clamped to the run).
struct MemberRangeV3 {
  int first = 0, count = 0;
};
template <class Sets>
MemberRangeV3 v3_members(const Sets& sets, int set_count, int member_count, int set) {
  int start = 0;
  for (int k = 0; k < set_count && k < int(sets.size()); ++k) {
    int n = get(sets[size_t(k)], setrec::MEMBER_COUNT);
    n = n < 0 ? 0 : n;
    n = n > member_count - start ? member_count - start : n;
    if (k == set) return {start, n};
    start += n;
  }
  return {};
}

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
