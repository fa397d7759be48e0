// The 3.0 printout's call sections: the ten programmable individual calls and the
// individual-call sets, then the programmable phone calls and the phone-call sets. A
// programmable call is in use while its name is not empty; the first empty one ends the
// list.
#include "print/print30_printout.h"
#include "print/printout_text.h"

namespace {

// Both texts are three characters wide, so the column after them stays in line.
const char* no_yes(uint8_t v, int bit) { return bit_text(v, bit, "No ", "Yes"); }

constexpr int PROGRAMMABLE_CALLS = 10;

// These calls live inside the options block, apart from the call-set records. The result is a view
// into p, so p must outlive it; k runs from 0 to PROGRAMMABLE_CALLS - 1.
std::span<const uint8_t> programmable_call(const PersonalityV3& p, int k) {
  return bytes(p.options, opt3::PRESET_CALLS.at(size_t(k)));
}
std::span<const uint8_t> programmable_phone_call(const PersonalityV3& p, int k) {
  return bytes(p.options, opt3::PRESET_PHONE_CALLS.at(size_t(k)));
}

// Type, LID (an unsigned 16-bit ID), Alpha and Numeric of an individual call.
void call_fields(Listing& out, std::span<const uint8_t> c) {
  const uint8_t flags = get(c, call::CALL_FLAGS);
  // The cast makes a negative LID print as its unsigned value: -1 becomes 65535, which just fills
  // the five places.
  out.format("%-8s   %-5u", get(c, call::CALL_TYPE).c_str(), unsigned(uint16_t(get(c, call::LID))));
  // Bit 1 belongs to the Alpha column and bit 0 to Numeric, so the higher bit is printed first.
  out.format("     %-3s", no_yes(flags, 1));
  out.format("   %-3s", no_yes(flags, 0));
  out.text("\n");
}

// Prints the number stored in the record, whereas the programmable individual calls are numbered
// by their position.
void phone_call_line(Listing& out, std::span<const uint8_t> c) {
  const uint8_t flags = get(c, pcall::CALL_FLAGS);
  out.format("   %-2d  %-8s", get(c, pcall::NUMBER), get(c, pcall::NAME).c_str());
  out.format(" %-32s ", get(c, pcall::PHONE_NUMBER).c_str());
  out.format(" %-3s", no_yes(flags, 1));
  out.format("   %-3s", no_yes(flags, 0));
  out.text("\n");
}

void programmable_calls(PrintoutV3& pr) {
  Listing& out = pr.out;
  // An empty first entry means no list at all, even if later entries have names, which matches the
  // break in the loop below.
  if (text_empty(programmable_call(pr.p, 0), call::NAME)) {
    out.text("\n               ***  No Programmable Individual Calls  ***\n");
    out.advance_lines(3);
    return;
  }
  out.fresh_page_above(50);
  out.text("\n                ***  Programmable Individual Calls  ***\n");
  out.text("\n  Call  Name       Type     LID      Alpha Numeric\n");
  out.rule_line(1, 75);
  // Stands for the lines just written: two for the title, two for the column heading and one for
  // the rule. Changing those texts means changing this number too.
  out.advance_lines(5);
  for (int k = 0; k < PROGRAMMABLE_CALLS; ++k) {
    const auto c = programmable_call(pr.p, k);
    if (text_empty(c, call::NAME)) break;
    out.format("   %-2d  %-8s  ", k + 1, get(c, call::NAME).c_str());
    call_fields(out, c);
    out.advance_lines(1);
  }
}

void call_sets(PrintoutV3& pr) {
  Listing& out = pr.out;
  const int sets = v3_count(pr.p, hdr::CALL_SET_COUNT, V3_CALL_SET_CAPACITY);
  // No sets means no output at all here, while phone_sets prints a line saying there are none.
  if (sets == 0) return;
  const int members = v3_count(pr.p, hdr::CALL_COUNT, V3_CALL_CAPACITY);
  out.advance_lines(2);
  out.text("\n                    ***  Individual Call Sets  ***\n");
  for (int k = 0; k < sets; ++k) {
    // The page check comes ahead of each set's heading and is not repeated for its members.
    out.fresh_page_above(50);
    out.format("\n  Individual Call Set: %-8s\n", get(pr.p.call_sets[size_t(k)], cset::NAME).c_str());
    out.text("\n  Call Name        Type     LID      Alpha Numeric\n");
    out.rule_line(1, 75);
    out.advance_lines(5);
    // All sets share one calls array, and r is this set's run in it: first 2 and count 1 print
    // calls[2] alone. A count of 0 leaves the heading without rows.
    const MemberRangeV3 r = v3_members(pr.p.call_sets, sets, members, k);
    for (int m = r.first; m < r.first + r.count; ++m) {
      const auto c = record_bytes(pr.p.calls[size_t(m)]);
      out.format("   %-2d  %-8s  ", get(c, call::NUMBER), get(c, call::NAME).c_str());
      call_fields(out, c);
      out.advance_lines(1);
    }
  }
}

// Expects the caller to have checked that the first entry has a name; otherwise a heading without
// rows would be printed.
void programmable_phone_calls(PrintoutV3& pr) {
  Listing& out = pr.out;
  out.fresh_page_above(50);
  out.text("\n                ***  Programmable Phone Calls  ***\n");
  out.text("\n  Call Name     Number                           Alpha Numeric\n");
  out.rule_line(1, 75);
  out.advance_lines(5);
  for (int k = 0; k < PROGRAMMABLE_CALLS; ++k) {
    const auto c = programmable_phone_call(pr.p, k);
    if (text_empty(c, pcall::NAME)) break;
    phone_call_line(out, c);
    out.advance_lines(1);
  }
}

void phone_sets(PrintoutV3& pr) {
  Listing& out = pr.out;
  const int sets = v3_count(pr.p, hdr::PHONE_SET_COUNT, V3_PHONE_SET_CAPACITY);
  if (sets == 0) {
    out.text("\n                    ***  No Phone Call Sets  ***\n");
    out.advance_lines(3);
    return;
  }
  const int members = v3_count(pr.p, hdr::PHONE_CALL_COUNT, V3_PHONE_CALL_CAPACITY);
  out.text("\n                    ***  Phone Call Sets  ***\n");
  out.advance_lines(3);
  for (int k = 0; k < sets; ++k) {
    out.fresh_page_above(50);
    out.format("\n  Phone Call Set: %-8s\n", get(pr.p.phone_sets[size_t(k)], pset::NAME).c_str());
    out.text("\n  Call Name     Number                           Alpha Numeric\n");
    out.rule_line(1, 75);
    out.advance_lines(4);
    const MemberRangeV3 r = v3_members(pr.p.phone_sets, sets, members, k);
    for (int m = r.first; m < r.first + r.count; ++m) {
      // One line printer serves both lists, because the programmable entries and these records are
      // read through the same pcall fields.
      phone_call_line(out, record_bytes(pr.p.phone_calls[size_t(m)]));
      out.advance_lines(1);
    }
  }
}

}  // namespace

// The sets are printed even when there are no programmable calls, unlike in the phone section
// below.
int printout_section_individual_calls_v3(PrintoutV3& pr) {
  programmable_calls(pr);
  call_sets(pr);
  return 1;
}

// Without programmable phone calls the section is the one line: no phone-call set is
// printed then.
int printout_section_phone_calls_v3(PrintoutV3& pr) {
  if (text_empty(programmable_phone_call(pr.p, 0), pcall::NAME)) {
    pr.out.text("\n                ***  No Programmable Phone Calls  ***\n");
    pr.out.advance_lines(3);
    return 1;
  }
  programmable_phone_calls(pr);
  phone_sets(pr);
  return 1;
}
