// Pieces of the systems section that the current printout and the 3.0 printout share:
// the on/off texts, the line heads of a conventional and of a trunked system, and the
// name of a system's priority system, over either edition's records.
#pragma once
#include <cstdint>
#include <string>

#include "print/listing.h"
#include "print/printout_text.h"
#include "shared/personality/records.h"

namespace system_lines {

// The texts of one system record, each bounded by its field's width.
struct SystemTexts {
  template <class Rec>
  SystemTexts(const Rec& s, TextField power_level_field)
      : name(get(s, sys::NAME)),
        freq_set(get(s, sys::FREQ_SET_NAME)),
        group_set(get(s, sys::GROUP_SET_NAME)),
        call_set(get(s, sys::CALL_SET_NAME)),
        phone_set(get(s, sys::PHONE_SET_NAME)),
        power_level(get(s, power_level_field)) {}
  std::string name, freq_set, group_set, call_set, phone_set, power_level;
};

// The line head of a conventional system (Brief and Full alike), left open.
template <class Rec>
void conv_head(Listing& out, const Rec& s, const SystemTexts& t) {
  out.format("   %-2u ", get(s, sys::NUMBER));
  out.format("%-8s ", t.name.c_str());
  out.format("             %-8s ", t.freq_set.c_str());
  out.format("           %-8s", t.phone_set.c_str());
}

// The nine fields of a trunked system's line, left open after the failsoft channel.
template <class Rec>
void trunked_head(Listing& out, const Rec& s, const SystemTexts& t) {
  out.format("   %-2u ", get(s, sys::NUMBER));
  out.format("%-8s ", t.name.c_str());
  out.format("  %-2u  ", get(s, sys::SITE_ID));
  out.format(" %-5u ", get(s, sys::UNIT_ID));
  out.format("%-8s ", t.freq_set.c_str());
  out.format(" %-8s ", t.group_set.c_str());
  out.format(" %-8s ", t.phone_set.c_str());
  out.format(" %-8s ", t.call_set.c_str());
  out.format("  %-2u", get(s, sys::FAILSOFT_CHANNEL));
}

// The name of the system that system record s names as its priority system (1 up, 0
// none); a number outside the personality's systems names none.
template <class P, class Rec>
std::string priority_system_name(const P& p, const Rec& s) {
  const int number = get(s, sys::PRIORITY_SYSTEM);
  if (number <= 0 || number > static_cast<int>(p.systems.size())) return {};
  return get(p.systems[size_t(number - 1)], sys::NAME);
}

}  // namespace system_lines
