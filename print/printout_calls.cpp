// The printout's call sections: the ten programmable individual calls and the
// individual-call sets, then the ten programmable phone calls and the phone-call sets.
// A programmable call is in use while its name is not empty; the first empty one ends
// the list.
#include "print/printout.h"
#include "print/printout_text.h"

namespace {

const char* no_yes(uint8_t v, int bit) { return bit_text(v, bit, "No ", "Yes"); }
const char* yes_no(uint8_t v, int bit) { return bit_text(v, bit, "Yes", "No "); }

std::span<const uint8_t> programmable_call(const Personality& p, int k) {
  return bytes(p.options, opt::PROGRAMMABLE_CALLS.at(static_cast<size_t>(k)));
}
std::span<const uint8_t> programmable_phone_call(const Personality& p, int k) {
  return bytes(p.options, opt::PROGRAMMABLE_PHONE_CALLS.at(static_cast<size_t>(k)));
}

// Type and LID of an individual call, then its Alpha column. A LID is an unsigned
// 16-bit ID (up to 65535), whatever sign its stored field has.
void call_fields(Listing& out, std::span<const uint8_t> c) {
  const unsigned lid = static_cast<uint16_t>(get(c, call::LID));
  out.format("%-8s   %-5u", get(c, call::CALL_TYPE).c_str(), lid);
  out.format("     %-3s", no_yes(get(c, call::CALL_FLAGS), 1));
}

// The phone-call line, for a programmable phone call and a set member alike.
void phone_call_line(Listing& out, std::span<const uint8_t> c) {
  const uint8_t flags = get(c, pcall::CALL_FLAGS);
  out.format("   %-2d  %-8s", get(c, pcall::NUMBER), get(c, pcall::NAME).c_str());
  out.format(" %-32s ", get(c, pcall::PHONE_NUMBER).c_str());
  out.format(" %-3s", no_yes(flags, 1));
  out.format("    %-3s", no_yes(flags, 0));
  out.format("     %-3s", yes_no(flags, 2));
  out.text("\n");
}

void programmable_calls(Printout& pr) {
  Listing& out = pr.out;
  if (text_empty(programmable_call(pr.p, 0), call::NAME)) {
    out.text("\n               ***  No Programmable Individual Calls  ***\n");
    out.advance_lines(3);
    return;
  }
  out.fresh_page_above(50);
  out.text("\n                ***  Programmable Individual Calls  ***\n");
  out.text("\n  Call  Name       Type     LID      Alpha Numeric\n");
  out.rule_line(1, 75);
  out.advance_lines(5);
  for (int k = 0; k < opt::PROGRAMMABLE_CALL_COUNT; ++k) {
    const auto c = programmable_call(pr.p, k);
    if (text_empty(c, call::NAME)) break;
    out.format("   %-2d  %-8s  ", k + 1, get(c, call::NAME).c_str());
    call_fields(out, c);
    out.format("   %-3s", no_yes(get(c, call::CALL_FLAGS), 0));
    out.text("\n");
    out.advance_lines(1);
  }
}

void call_sets(Printout& pr) {
  Listing& out = pr.out;
  const int sets = section_count(pr.p, Section::call_sets);
  if (sets == 0) return;
  out.advance_lines(2);
  out.text("\n                    ***  Individual Call Sets  ***\n");
  for (int k = 0; k < sets; ++k) {
    out.fresh_page_above(50);
    out.format("\n  Individual Call Set: %-8s\n", get(pr.p.call_sets[k], cset::NAME).c_str());
    out.text("\n  Call Name        Type     LID      Alpha Numeric Digital\n");
    out.rule_line(1, 75);
    out.advance_lines(5);
    const MemberRange r = set_members(pr.p, SetKind::icall, k);
    for (int m = r.first; m < r.end(); ++m) {
      const auto c = record_bytes(pr.p.calls[m]);
      const uint8_t flags = get(c, call::CALL_FLAGS);
      out.format("   %-2d  %-8s  ", get(c, call::NUMBER), get(c, call::NAME).c_str());
      call_fields(out, c);
      out.format("    %-3s", no_yes(flags, 0));
      out.format("     %-3s", yes_no(flags, 2));
      out.text("\n");
      out.advance_lines(1);
    }
  }
}

void programmable_phone_calls(Printout& pr) {
  Listing& out = pr.out;
  if (text_empty(programmable_phone_call(pr.p, 0), pcall::NAME)) {
    out.text("\n                ***  No Programmable Phone Calls  ***\n");
    out.advance_lines(3);
    return;
  }
  out.fresh_page_above(50);
  out.text("\n                ***  Programmable Phone Calls  ***\n");
  out.text("\n  Call Name     Number                           Alpha Numeric Digital\n");
  out.rule_line(1, 75);
  out.advance_lines(5);
  for (int k = 0; k < opt::PROGRAMMABLE_CALL_COUNT; ++k) {
    const auto c = programmable_phone_call(pr.p, k);
    if (text_empty(c, pcall::NAME)) break;
    phone_call_line(out, c);
    out.advance_lines(1);
  }
}

void phone_sets(Printout& pr) {
  Listing& out = pr.out;
  const int sets = section_count(pr.p, Section::phone_sets);
  if (sets == 0) {
    out.text("\n                    ***  No Phone Call Sets  ***\n");
    out.advance_lines(3);
    return;
  }
  out.text("\n                    ***  Phone Call Sets  ***\n");
  out.advance_lines(3);
  for (int k = 0; k < sets; ++k) {
    out.fresh_page_above(50);
    out.format("\n  Phone Call Set: %-8s\n", get(pr.p.phone_sets[k], pset::NAME).c_str());
    out.text("\n  Call Name     Number                           Alpha Numeric Digital\n");
    out.rule_line(1, 75);
    out.advance_lines(4);
    const MemberRange r = set_members(pr.p, SetKind::phone, k);
    for (int m = r.first; m < r.end(); ++m) {
      phone_call_line(out, record_bytes(pr.p.phone_calls[m]));
      out.advance_lines(1);
    }
  }
}

}  // namespace

int printout_section_individual_calls(Printout& pr) {
  programmable_calls(pr);
  call_sets(pr);
  return 1;
}

int printout_section_phone_calls(Printout& pr) {
  programmable_phone_calls(pr);
  phone_sets(pr);
  return 1;
}
