#include <cstdio>

#include "programmer/startup.h"

namespace {

constexpr uint32_t FREE_SUGGESTED = 110592;  // 108 KB: below it the operator is told
constexpr uint32_t FREE_REFUSED = 87030;     // at or below it the program ends
constexpr uint32_t SUGGESTED_EXTRA = 111616;

// What the program would have on a PC with 640 KB: the checks pass.
constexpr uint32_t FIXED_OWN = 300u * 1024u;
constexpr uint32_t FIXED_FREE = 640u * 1024u - FIXED_OWN;

}  // namespace

uint32_t memory_free_bytes(uint32_t* own) {
  if (own) *own = FIXED_OWN;
  return FIXED_FREE;
}

int memory_check_amounts(uint32_t free_bytes, uint32_t own_bytes, MessageSink sink) {
  if (free_bytes >= FREE_SUGGESTED) return 0;
  char line1[64];
  char line2[64];
  std::snprintf(line1, sizeof line1, "Only %dk of conventional memory is available.",
                static_cast<int>((free_bytes + own_bytes) / 1024));
  std::snprintf(line2, sizeof line2, "At least %dk is suggested to run this program.",
                static_cast<int>((own_bytes + SUGGESTED_EXTRA) / 1024));
  sink(MSG_WAIT, line1, line2);
  if (free_bytes <= FREE_REFUSED) return 1;
  sink(MSG_WAIT, "Warning: The system may lock up if the program",
       "runs out of memory. See TRAXO-3 manual for help.");
  return 0;
}

int memory_check() {
  uint32_t own = 0;
  const uint32_t free_bytes = memory_free_bytes(&own);
  return memory_check_amounts(free_bytes, own);
}
