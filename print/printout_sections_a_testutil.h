// Running one printout section on its own, for the section tests: the text it writes
// and the page state it leaves.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "print/printout.h"

struct SectionRun {
  std::string text;
  int line_counter;
  int page_number;
};

// Runs section fn over p with the line counter at `counter` on page 0.
inline SectionRun section_run(int (*fn)(Printout&), const Personality& p, int counter = 0) {
  ListingString s;
  Listing out(s);
  out.page.line_counter = static_cast<int16_t>(counter);
  Printout pr{out, p, PRINT_FORMAT_BRIEF};
  EXPECT_EQ(fn(pr), 1);
  return {s.text(), out.page.line_counter, out.page.page_number};
}

// The heading of page n as the listing writes it.
inline std::string page_heading(int n) {
  return "\f\n" + std::string(67, ' ') + "Page " + std::to_string(n) + "\n\n";
}

// A personality of zeros: no records, every option 0.
inline std::unique_ptr<Personality> empty_personality() {
  return std::make_unique<Personality>();
}
