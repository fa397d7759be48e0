// The printout's call sections, for both editions: the ten programmable individual calls
// and the individual-call sets, then the ten programmable phone calls and the phone-call
// sets. A programmable call is in use while its name is not empty; the first empty one
// ends the list. The programmable calls lie at the same place in both editions' radio
// options; the 3.0 call lines have no Digital column.
#include "print/printout.h"
#include "print/printout_text.h"
#include "print/printout_v3.h"

namespace {

template <class P>
std::span<const uint8_t> programmable_call(const P& p, int k) {
  return bytes(p.options, opt::PROGRAMMABLE_CALLS.at(static_cast<size_t>(k)));
}
template <class P>
std::span<const uint8_t> programmable_phone_call(const P& p, int k) {
  return bytes(p.options, opt::PROGRAMMABLE_PHONE_CALLS.at(static_cast<size_t>(k)));
}

// The heads of the call columns after Alpha.
template <class P>
constexpr const char* AFTER_ALPHA = printout_v3<P> ? " Numeric\n" : " Numeric Digital\n";

// Type and LID of an individual call, then its Alpha column. A LID is an unsigned
// 16-bit ID (up to 65535), whatever sign its stored field has.
void call_fields(Listing& out, std::span<const uint8_t> c) {
  const unsigned lid = static_cast<uint16_t>(get(c, call::LID));
  out.format("%-8s   %-5u", get(c, call::CALL_TYPE).c_str(), lid);
  out.format("     %-3s", bit_no_yes(get(c, call::CALL_FLAGS), 1));
}

// The Numeric column of a set member and the Digital one after it (none in 3.0).
template <class P>
void numeric_digital(Listing& out, uint8_t flags) {
  if constexpr (printout_v3<P>) {
    out.format("   %-3s", bit_no_yes(flags, 0));
  } else {
    out.format("    %-3s", bit_no_yes(flags, 0));
    out.format("     %-3s", bit_yes_no(flags, 2));
  }
  out.text("\n");
}

// The phone-call line, for a programmable phone call and a set member alike.
template <class P>
void phone_call_line(Listing& out, std::span<const uint8_t> c) {
  const uint8_t flags = get(c, pcall::CALL_FLAGS);
  out.format("   %-2d  %-8s", get(c, pcall::NUMBER), get(c, pcall::NAME).c_str());
  out.format(" %-32s ", get(c, pcall::PHONE_NUMBER).c_str());
  out.format(" %-3s", bit_no_yes(flags, 1));
  numeric_digital<P>(out, flags);
}

template <class P>
void programmable_calls(PrintoutOf<P>& pr) {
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
    out.format("   %-3s", bit_no_yes(get(c, call::CALL_FLAGS), 0));
    out.text("\n");
    out.advance_lines(1);
  }
}

template <class P>
void call_sets(PrintoutOf<P>& pr) {
  Listing& out = pr.out;
  const int sets = section_count(pr.p, Section::call_sets);
  if (sets == 0) return;
  out.advance_lines(2);
  out.text("\n                    ***  Individual Call Sets  ***\n");
  for (int k = 0; k < sets; ++k) {
    out.fresh_page_above(50);
    out.format("\n  Individual Call Set: %-8s\n",
               get(pr.p.call_sets[size_t(k)], cset::NAME).c_str());
    out.text("\n  Call Name        Type     LID      Alpha");
    out.text(AFTER_ALPHA<P>);
    out.rule_line(1, 75);
    out.advance_lines(5);
    const MemberRange r = set_members(pr.p, SetKind::icall, k);
    for (int m = r.first; m < r.end(); ++m) {
      const auto c = record_bytes(pr.p.calls[size_t(m)]);
      out.format("   %-2d  %-8s  ", get(c, call::NUMBER), get(c, call::NAME).c_str());
      call_fields(out, c);
      numeric_digital<P>(out, get(c, call::CALL_FLAGS));
      out.advance_lines(1);
    }
  }
}

const char* const PHONE_CALL_HEADS = "\n  Call Name     Number                           Alpha";

template <class P>
void programmable_phone_calls(PrintoutOf<P>& pr) {
  Listing& out = pr.out;
  out.fresh_page_above(50);
  out.text("\n                ***  Programmable Phone Calls  ***\n");
  out.text(PHONE_CALL_HEADS);
  out.text(AFTER_ALPHA<P>);
  out.rule_line(1, 75);
  out.advance_lines(5);
  for (int k = 0; k < opt::PROGRAMMABLE_CALL_COUNT; ++k) {
    const auto c = programmable_phone_call(pr.p, k);
    if (text_empty(c, pcall::NAME)) break;
    phone_call_line<P>(out, c);
    out.advance_lines(1);
  }
}

template <class P>
void phone_sets(PrintoutOf<P>& pr) {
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
    out.format("\n  Phone Call Set: %-8s\n", get(pr.p.phone_sets[size_t(k)], pset::NAME).c_str());
    out.text(PHONE_CALL_HEADS);
    out.text(AFTER_ALPHA<P>);
    out.rule_line(1, 75);
    out.advance_lines(4);
    const MemberRange r = set_members(pr.p, SetKind::phone, k);
    for (int m = r.first; m < r.end(); ++m) {
      phone_call_line<P>(out, record_bytes(pr.p.phone_calls[size_t(m)]));
      out.advance_lines(1);
    }
  }
}

template <class P>
int individual_calls(PrintoutOf<P>& pr) {
  programmable_calls(pr);
  call_sets(pr);
  return 1;
}

// Without programmable phone calls the section is the one line; the 3.0 printout then
// prints no phone-call set either.
template <class P>
int phone_calls(PrintoutOf<P>& pr) {
  if (text_empty(programmable_phone_call(pr.p, 0), pcall::NAME)) {
    pr.out.text("\n                ***  No Programmable Phone Calls  ***\n");
    pr.out.advance_lines(3);
    if (printout_v3<P>) return 1;
  } else {
    programmable_phone_calls(pr);
  }
  phone_sets(pr);
  return 1;
}

}  // namespace

int printout_section_individual_calls(Printout& pr) {
  return individual_calls(pr);
}
int printout_section_phone_calls(Printout& pr) {
  return phone_calls(pr);
}

int printout_section_individual_calls_v3(PrintoutV3& pr) {
  return individual_calls(pr);
}
int printout_section_phone_calls_v3(PrintoutV3& pr) {
  return phone_calls(pr);
}
