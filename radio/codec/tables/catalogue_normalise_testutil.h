// What reading an image back gives for the personality it was built from: the documented
// list of what the tables normalise or drop, one rule per row (catalogue_normalise_testutil
// .cpp), applied to a copy of the source. The whole-catalogue round trip compares a
// read-back with this expectation byte for byte.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "shared/personality/personality.h"

struct ReadBackCase {
  int radio_type;
  int level;  // image level 1..4
};

// The source as its read-back must be, for a build at c (radio type, level) and a read-back
// as the same radio type. The source must be in a form the build takes as it is (its group
// sets all have members, its counts within their capacities).
std::unique_ptr<Personality> readback_expected(const Personality& source, const ReadBackCase& c);

// The byte ranges in which two personalities differ, as "options+2649..2651 73>0 ..." (the
// first twelve values, a>b); empty when they are the same. The header checksum and dates
// are compared too.
std::vector<std::string> personality_diff(const Personality& a, const Personality& b);
