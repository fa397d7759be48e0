// Systems, sets and members by name, positions and names, and the counts of the
// personality.
#include "shared/personality/lookups.h"

namespace {

// Looks at the systems in use by the header count, so a type byte left in a later slot does not
// count.
template <class Array>
int count_type(const Personality& p, const Array& systems, uint8_t type) {
  int n = 0;
  for (int i = 0; i < section_count(p, Section::systems); ++i)
    if (get(systems[size_t(i)], sys::TYPE) == type) ++n;
  return n;
}

// The set of a kind named by a system's text field, or `none`.
int system_set_index(const Personality& p, int n, TextField field, SetKind k, int none) {
  // An index outside the systems in use gets the same answer as a system whose set is missing.
  if (n < 0 || n >= section_count(p, Section::systems)) return none;
  const std::string name = get(p.systems[size_t(n)], field);
  const int i = set_index_by_name(p, k, name);
  // Turns the -1 of the set search into the not-found value the caller chose, 15 or 255.
  return i < 0 ? none : i;
}

// The member named `name` of set `set`: its index in the member array, or -1.
int member_index(const Personality& p, SetKind k, int si, std::string_view name) {
  // Without this test an empty name would match the first unnamed member of the set.
  if (name.empty()) return LOOKUP_NOT_FOUND;
  const MemberRange r = set_members(p, k, si);
  for (int m = r.first; m < r.end(); ++m)
    if (text_is(section_record(p, member_section(k), m), grp::NAME, name)) return m;
  return LOOKUP_NOT_FOUND;
}

// The set named `name` among the first `slots` set slots (only counted sets own members).
int set_among_slots(const Personality& p, SetKind k, std::string_view name, int slots) {
  // An unnamed slot would otherwise match an empty name. The caller picks how far to search: the
  // sets in use or the whole capacity.
  if (name.empty()) return -1;
  for (int i = 0; i < slots; ++i)
    if (text_is(section_record(p, set_section(k), i), setrec::NAME, name)) return i;
  return -1;
}

// 1-based position of the member in the set, 0 when absent.
int member_number(const Personality& p, SetKind k, int si, std::string_view name) {
  // With a set whose members start at index 40, a member found at 42 has number 3.
  const int m = member_index(p, k, si, name);
  return m < 0 ? 0 : m - set_members(p, k, si).first + 1;
}

// out := name of member n of the set; empty when n is not a position within it.
void member_name_at(const Personality& p, SetKind k, int si, int n, std::string& out) {
  out.clear();
  // Here n counts from 0 within the set, so it is checked against the set's own count before the
  // set's first index is added.
  const MemberRange r = set_members(p, k, si);
  if (n < 0 || n >= r.count) return;
  out = get(section_record(p, member_section(k), r.first + n), grp::NAME);
}

}  // namespace

// Every member record (group, channel, call, phone call) keeps its name at 1..9.
static_assert(grp::NAME.off == vch::NAME.off && grp::NAME.off == call::NAME.off &&
              grp::NAME.off == pcall::NAME.off && grp::NAME.width == vch::NAME.width);

// The write below is why this lookup and those built on it take a non-const personality. A name
// that fills its whole field loses its last character before it is compared. Systems after the
// match are left as they are.
int system_index_by_name(Personality& p, std::string_view name) {
  const int n = section_count(p, Section::systems);
  for (int i = 0; i < n; ++i) {
    SystemRecord& s = p.systems[size_t(i)];
    s.b[sys::NAME.off + sys::NAME.width - 1] = 0;
    if (text_is(s, sys::NAME, name)) return i;
  }
  return LOOKUP_NONE;
}

int system_name_exists(Personality& p, std::string_view name) {
  return system_index_by_name(p, name) != LOOKUP_NONE;
}

int system_is_conventional(Personality& p, std::string_view name) {
  const int i = system_index_by_name(p, name);
  // The not-found test must come first, as 255 is a marker and not an index to read from.
  return i != LOOKUP_NONE && get(p.systems[size_t(i)], sys::TYPE) == sys::TYPE_CONVENTIONAL;
}

int personality_count_conventional_systems(const Personality& p) {
  return count_type(p, p.systems, sys::TYPE_CONVENTIONAL);
}

int personality_count_trunked_systems(const Personality& p) {
  return count_type(p, p.systems, sys::TYPE_TRUNKED);
}

// Searches the sets in use; a name left in a slot beyond the count is not found. The first of two
// equal names wins.
int set_index_by_name(const Personality& p, SetKind k, std::string_view name) {
  return set_among_slots(p, k, name, section_count(p, set_section(k)));
}

// An index out of range, an empty set name and a name without a set all give 15 here and in the
// individual-call lookup; the two lookups after those give 255.
int system_phone_set_index(const Personality& p, int n) {
  return system_set_index(p, n, sys::PHONE_SET_NAME, SetKind::phone, LOOKUP_NO_CALL_SET);
}
int system_icall_set_index(const Personality& p, int n) {
  return system_set_index(p, n, sys::CALL_SET_NAME, SetKind::icall, LOOKUP_NO_CALL_SET);
}
int system_conv_set_index(const Personality& p, int n) {
  return system_set_index(p, n, sys::FREQ_SET_NAME, SetKind::conventional, LOOKUP_NONE);
}
int system_group_set_index(const Personality& p, int n) {
  return system_set_index(p, n, sys::GROUP_SET_NAME, SetKind::group, LOOKUP_NONE);
}

// For a set starting at index 40, a channel at 42 gives 42 with within_set 0 and 2 otherwise. The
// two forms also differ in their not-found value, -1 against 255, so a caller must test for the
// one it asked for.
int conv_channel_index(const Personality& p, int si, std::string_view name, int within_set) {
  const int m = member_index(p, SetKind::conventional, si, name);
  if (!within_set) return m;
  return m < 0 ? LOOKUP_NONE : m - set_members(p, SetKind::conventional, si).first;
}

int group_index(const Personality& p, int si, std::string_view name, int within_set) {
  const int m = member_index(p, SetKind::group, si, name);
  if (!within_set) return m;
  return m < 0 ? LOOKUP_NONE : m - set_members(p, SetKind::group, si).first;
}

int system_channel_number(Personality& p, std::string_view system_name,
                          std::string_view channel_name) {
  if (channel_name.empty()) return 0;
  const int s = system_index_by_name(p, system_name);
  if (s == LOOKUP_NONE) return 0;
  const std::string set_name = get(p.systems[size_t(s)], sys::FREQ_SET_NAME);
  // Goes over all the set slots, unlike set_index_by_name, which stops at the sets in use.
  const int si = set_among_slots(p, SetKind::conventional, set_name, CONV_SET_CAPACITY);
  return si < 0 ? 0 : member_number(p, SetKind::conventional, si, channel_name);
}

int system_group_number(const Personality& p, std::string_view system_name,
                        std::string_view group_name) {
  if (group_name.empty()) return 0;
  // Walks the whole system array, not just the systems in use, and stores no NUL, so the
  // personality stays const. The first system with the name decides: if its set or the member is
  // missing the answer is 0, and later systems of the same name are not tried.
  for (const SystemRecord& s : p.systems) {
    if (!text_is(s, sys::NAME, system_name)) continue;
    const std::string set_name = get(s, sys::GROUP_SET_NAME);
    const int si = set_among_slots(p, SetKind::group, set_name, GROUP_SET_CAPACITY);
    return si < 0 ? 0 : member_number(p, SetKind::group, si, group_name);
  }
  return 0;
}

int group_name_at(const Personality& p, int n, std::string_view set_name, std::string& out) {
  // Cleared first so that a failed lookup leaves no old name behind. The set name must therefore
  // not be a view into out, as it is read after this.
  out.clear();
  const int si = set_index_by_name(p, SetKind::group, set_name);
  if (si < 0) return 0;
  member_name_at(p, SetKind::group, si, n, out);
  return 1;
}

int conv_channel_name_at(const Personality& p, int n, std::string_view set_name, std::string& out) {
  out.clear();
  const int si = set_index_by_name(p, SetKind::conventional, set_name);
  if (si < 0) return 0;
  // The result is 1 even when n is outside the set; an empty out is then the sign that there is no
  // such channel.
  member_name_at(p, SetKind::conventional, si, n, out);
  return 1;
}

int system_channel_name_at(Personality& p, int n, std::string_view system_name, std::string& out) {
  // The system name must not view out, which is emptied before the search. The set name below is a
  // copy, so clearing out again in the next call does not harm it.
  out.clear();
  if (system_name.empty()) return 0;
  const int s = system_index_by_name(p, system_name);
  if (s == LOOKUP_NONE) return 0;
  const std::string set_name = get(p.systems[size_t(s)], sys::FREQ_SET_NAME);
  if (set_name.empty()) return 0;
  // The result is ignored on purpose of the contract: a set name that matches no set still gives
  // 1, with out empty.
  conv_channel_name_at(p, n, set_name, out);
  return 1;
}

int alt_tonelock_count(const Personality& p) {
  int n = 0;
  for (const AltTonelockRecord& r : p.alt_tonelocks) {
    // A record with just a name or just one code is in use; all three must be empty to end the
    // list. With records 1, 2 and 4 filled, the count is 2.
    if (text_empty(r, atl::NAME) && text_empty(r, atl::TX_CODE) && text_empty(r, atl::RX_CODE))
      break;
    ++n;
  }
  return n;
}

namespace {
// The first unnamed call ends the list, so names in entries 1, 2 and 4 give 2. The index is tested
// before the entry is read, which bounds the loop when the list is full.
int leading_named(const RadioOptionsBlock& o, BlockArrayField calls) {
  int n = 0;
  while (n < int(calls.count) && !text_empty(bytes(o, calls.at(size_t(n))), call::NAME)) ++n;
  return n;
}
}  // namespace

int programmable_call_count(const Personality& p) {
  return leading_named(p.options, opt::PROGRAMMABLE_CALLS);
}
int programmable_phone_call_count(const Personality& p) {
  return leading_named(p.options, opt::PROGRAMMABLE_PHONE_CALLS);
}
