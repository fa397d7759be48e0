// The printout: the whole in-memory personality as a paginated text listing, written in
// one pass. The listing is a table of sections in a fixed order; each section is one
// function that writes its lines through the shared Listing (page heading, line counts,
// rules) and reads the personality only.
//
// A section that is not built yet has no function in the table and writes nothing.
#pragma once
#include <span>
#include <string_view>

#include "print/listing.h"
#include "shared/personality/personality.h"

constexpr int PRINT_FORMAT_BRIEF = 0;
constexpr int PRINT_FORMAT_FULL = 1;

// What every section works on.
struct Printout {
  Listing& out;
  const Personality& p;
  int format;  // PRINT_FORMAT_BRIEF or PRINT_FORMAT_FULL
};

using PrintoutSectionFn = int (*)(Printout&);
struct PrintoutSection {
  const char* name;
  PrintoutSectionFn write;  // null: not built yet
};
// The 21 sections in listing order.
std::span<const PrintoutSection> printout_section_table();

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
