// The printout's first section: the title, the personality's name, dates and band, and
// the column heads of the systems table that follows.
#include <iterator>
#include <string>

#include "print/printout.h"

namespace {

struct BandText {
  int code;
  const char* text;
};

constexpr BandText BAND_TEXTS[] = {
    {1, " 29 - 42"},   {2, " 35 - 50"},   {7, "150 - 174"},  {17, "470 - 512"}, {21, "136 - 160"},
    {22, "440 - 470"}, {23, "403 - 440"}, {32, "896 - 941"}, {35, "SPECIAL  "},
};
constexpr const char* BAND_TEXT_OTHER = "806 - 870";

}  // namespace

const char* printout_band_text(int band_code) {
  for (const BandText& b : BAND_TEXTS)
    if (b.code == band_code) return b.text;
  return BAND_TEXT_OTHER;
}

int printout_section_header(Printout& pr) {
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
  out.format("%s Mhz", printout_band_text(get(h, hdr::BAND_CODE)));
  out.format("       Last Edit Date: %-10s\n", written.c_str());
  out.text("\n  Sys  Name     Site  Unit  Freq Set  Grp Set   Phn Set   Ind Set  FS Chan\n");
  out.rule_line(2, 75);
  out.advance_lines(6);
  return 1;
}
