// The printout's first section, for both editions: the title, the personality's name,
// dates and band, and the column heads of the systems table that follows. The 3.0
// printout knows fewer bands.
#include <iterator>
#include <span>
#include <string>

#include "print/printout.h"
#include "print/printout_v3.h"

namespace {

// Prints the block that opens the listing and turns the header's band code into text. One template
// serves both editions and picks the band table by the personality type; a code its table does not
// list gets a common fallback text. The block ends with column heads whose rows come from the
// systems section, so that section has to run directly after it.
struct BandText {
  int code;
  const char* text;
};

constexpr BandText BAND_TEXTS[] = {
    {1, " 29 - 42"},   {2, " 35 - 50"},   {7, "150 - 174"},  {17, "470 - 512"}, {21, "136 - 160"},
    {22, "440 - 470"}, {23, "403 - 440"}, {32, "896 - 941"}, {35, "SPECIAL  "},
};
// Codes 1, 2 and 35 are absent, so they print the fallback here: code 35 is "SPECIAL" in the other
// table but "806 - 870" in this one.
constexpr BandText BAND_TEXTS_V3[] = {
    {7, "150 - 174"},  {17, "470 - 512"}, {21, "136 - 160"},
    {22, "440 - 470"}, {23, "403 - 440"}, {32, "896 - 941"},
};
constexpr const char* BAND_TEXT_OTHER = "806 - 870";

// An unknown code is not an error, and the result is never null, so callers can format it
// unchecked.
const char* band_text(std::span<const BandText> texts, int band_code) {
  for (const BandText& b : texts)
    if (b.code == band_code) return b.text;
  return BAND_TEXT_OTHER;
}

template <class P>
int header_section(PrintoutOf<P>& pr) {
  Listing& out = pr.out;
  const PersonalityHeader& h = pr.p.header;
  const std::string name = get(h, hdr::NAME);
  const std::string created = get(h, hdr::CREATED);
  const std::string written = get(h, hdr::WRITTEN);

  out.advance_lines(LISTING_NEW_PAGE);
  out.text("\n              ***   TRAXO3 Personality Printout   ***\n\n");
  out.format("\n     Personality Name: %-8s", name.c_str());
  out.format("            Created.......: %-10s", created.c_str());
  out.text("\n     Band Split......: ");
  const int band = get(h, hdr::BAND_CODE);
  // Both calls are compiled for either edition, so both must be declared here; only the matching
  // one runs. Code 17 prints "470 - 512 Mhz" in both.
  out.format("%s Mhz", printout_v3<P> ? printout_band_text_v3(band) : printout_band_text(band));
  out.format("       Last Edit Date: %-10s\n", written.c_str());
  out.text("\n  Sys  Name     Site  Unit  Freq Set  Grp Set   Phn Set   Ind Set  FS Chan\n");
  out.rule_line(2, 75);
  out.advance_lines(6);
  return 1;
}

}  // namespace

const char* printout_band_text(int band_code) {
  return band_text(BAND_TEXTS, band_code);
}
const char* printout_band_text_v3(int band_code) {
  return band_text(BAND_TEXTS_V3, band_code);
}

int printout_section_header(Printout& pr) {
  return header_section(pr);
}
int printout_section_header_v3(PrintoutV3& pr) {
  return header_section(pr);
}
