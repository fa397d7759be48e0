/*
 * Adds, replaces, removes and renames sets in a personality, and edits the members inside them.
 * Each kind uses two sections: one with the set records and one where the members of its sets
 * follow each other in set order. A change to the members therefore shifts those of the later
 * sets, and the set record's `MEMBER_COUNT` has to change with it. Functions that can refuse check
 * their limits before the first write, so a refusal leaves the personality as it was.
 */
#include "programmer/editor/personality_sets.h"

#include <algorithm>

#include "programmer/editor/checks.h"
#include "shared/personality/lookups.h"

namespace ed {

namespace {

int set_count(const Personality& p, SetKind k) {
  return section_count(p, set_section(k));
}
int set_capacity(SetKind k) {
  return section_info(set_section(k)).capacity;
}
bool has_band(SetKind k) {
  return k == SetKind::trunked || k == SetKind::conventional;
}

// The member index where the members of set `set` begin (after all members when `set` is
// the count of sets).
int members_start(const Personality& p, SetKind k, int set) {
  if (set <= 0) return 0;
  return set_members(p, k, set - 1).end();
}

// Opens n blank records at index at of a section (records from at move up); the count
// grows by n. The caller checked the capacity.
void section_open(Personality& p, Section s, int at, int n) {
  const int count = section_count(p, s);
  // Goes from the last record down so that none is overwritten before it is copied. With 5
  // records, opening 2 at index 2 copies 4 to 6, 3 to 5 and 2 to 4, then blanks 2 and 3 and sets
  // the count to 7.
  for (int i = count - 1; i >= at; --i) {
    auto from = section_record(p, s, i);
    auto to = section_record(p, s, i + n);
    std::copy(from.begin(), from.end(), to.begin());
  }
  for (int i = at; i < at + n; ++i) {
    auto r = section_record(p, s, i);
    std::fill(r.begin(), r.end(), uint8_t{0});
  }
  section_count_set(p, s, count + n);
}

// Closes n records at index at (records after them move down, the freed ones zeroed).
void section_close(Personality& p, Section s, int at, int n) {
  const int count = section_count(p, s);
  // Limits n to the records that exist from `at` on: with 5 records, closing 3 at index 4 closes
  // 1, and an `at` past the end closes none.
  n = std::clamp(n, 0, std::max(0, count - at));
  // Goes upward, the reverse of `section_open`, because here the records move to lower indexes.
  for (int i = at; i + n < count; ++i) {
    auto from = section_record(p, s, i + n);
    auto to = section_record(p, s, i);
    std::copy(from.begin(), from.end(), to.begin());
  }
  for (int i = count - n; i < count; ++i) {
    auto r = section_record(p, s, i);
    std::fill(r.begin(), r.end(), uint8_t{0});
  }
  section_count_set(p, s, count - n);
}

// Changes the count in the set record alone; the caller opens or closes the member records to
// match. The result is held at 0 or above.
void member_count_add(Personality& p, SetKind k, int set, int n) {
  auto rec = section_record(p, set_section(k), set);
  ::set(rec, setrec::MEMBER_COUNT, int16_t(std::max(0, int(get(rec, setrec::MEMBER_COUNT)) + n)));
}

// The limit covers the members of all sets of the kind together. `more` may be negative, as when a
// set is replaced by a smaller one.
bool members_fit(const Personality& p, SetKind k, int more) {
  const SetKindInfo& info = set_kind_info(k);
  if (section_count(p, member_section(k)) + more <= info.member_limit) return true;
  return refuse_with(info.max_members[0], info.max_members[1]);
}

}  // namespace

// Fields that get defaults or a number are not looked at, so a new call row that shows its number
// and "Ind Call" still counts as empty.
bool member_in_use(SetKind k, std::span<const uint8_t> m) {
  switch (k) {
    case SetKind::trunked:
      return get(m, tfrq::TX_FREQ) != 0.0 || get(m, tfrq::RX_FREQ) != 0.0;
    case SetKind::conventional:
      return !text_empty(m, vch::NAME) || get(m, vch::TX_FREQ) != 0.0 ||
             get(m, vch::RX_FREQ) != 0.0;
    case SetKind::group:
      return !text_empty(m, grp::NAME) || !text_empty(m, grp::GROUP_ID);
    case SetKind::icall:
      return !text_empty(m, call::NAME) || get(m, call::LID) != 0;
    case SetKind::phone:
      return !text_empty(m, pcall::NAME) || !text_empty(m, pcall::PHONE_NUMBER);
  }
  return false;
}

// Writes a default where the field is zero or empty and keeps what is already there. Zero
// therefore cannot be kept in the byte fields handled here. Group and phone members have no
// defaults.
void member_fill_defaults(SetKind k, std::span<uint8_t> m) {
  auto byte_default = [&](U8Field f, uint8_t v) {
    if (get(m, f) == 0) ::set(m, f, v);
  };
  auto text_default = [&](TextField f, const char* v) {
    if (text_empty(m, f)) ::set(m, f, v);
  };
  if (k == SetKind::trunked) byte_default(tfrq::OSC_SHIFT, 2);
  if (k == SetKind::icall) text_default(call::CALL_TYPE, "Ind Call");
  if (k != SetKind::conventional) return;
  byte_default(vch::OSC_SHIFT, 2);
  text_default(vch::TX_OUTSIDE_ADDRESS, "55");
  text_default(vch::RX_OUTSIDE_ADDRESS, "55");
  byte_default(vch::QSTAR_CHOICE, 'N');
  byte_default(vch::TONE_ENCODE, 'N');
  text_default(vch::BANDWIDTH_TEXT, " 25 ");
}

int personality_set_add(Personality& p, const SetFile& s) {
  const SetKind k = s.kind;
  const SetKindInfo& info = set_kind_info(k);
  const auto rec = std::span<const uint8_t>(s.record);
  if (has_band(k) && get(rec, tset::BAND_CODE) != get(p.header, hdr::BAND_CODE)) {
    refuse_with("      Can not add frequency set to the personality      ",
                "Frequency set is a different split than this personality");
    return -1;
  }
  const int n = set_count(p, k);
  if (n >= set_capacity(k)) {
    refuse_with(info.max_sets[0], info.max_sets[1]);
    return -1;
  }
  const int members = s.member_count();
  if (!members_fit(p, k, members)) return -1;
  // `n` is one past the last set, so this is the end of the existing members, and opening there
  // moves nothing.
  const int at = members_start(p, k, n);
  section_open(p, member_section(k), at, members);
  const size_t size = section_info(member_section(k)).record_size;
  for (int i = 0; i < members; ++i) {
    auto to = section_record(p, member_section(k), at + i);
    std::copy_n(s.members.begin() + long(size_t(i) * size), size, to.begin());
  }
  // The record is copied whole, and its member count is then set to the number of members really
  // added.
  auto to = section_record(p, set_section(k), n);
  std::copy_n(s.record.begin(), std::min(s.record.size(), to.size()), to.begin());
  ::set(to, setrec::MEMBER_COUNT, int16_t(members));
  // Done last, once the record and its members are in place.
  section_count_set(p, set_section(k), n + 1);
  return n;
}

int personality_set_create(Personality& p, SetKind k, std::string_view name) {
  const SetKindInfo& info = set_kind_info(k);
  // `personality_set_add` checks the same limit, but with the message for adding a set; checking
  // here first shows the one for creating a set.
  if (set_count(p, k) >= set_capacity(k)) {
    refuse_with(info.no_new[0], info.no_new[1]);
    return -1;
  }
  return personality_set_add(p, set_file_new(k, name, get(p.header, hdr::BAND_CODE)));
}

void member_new_row(SetKind k, std::span<uint8_t> m, int number) {
  std::fill(m.begin(), m.end(), uint8_t{0});
  if (k != SetKind::icall && k != SetKind::phone) return;
  // The first byte of a call record is its number. It is written after the fill, which would clear
  // it.
  m[0] = uint8_t(number);
  member_fill_defaults(k, m);
}

void personality_set_remove(Personality& p, SetKind k, int set) {
  const int n = set_count(p, k);
  if (set < 0 || set >= n) return;
  // The range is taken while the set record still exists, since the records after it are about to
  // move into its place.
  const MemberRange r = set_members(p, k, set);
  section_close(p, member_section(k), r.first, r.count);
  // The set records after it move down.
  for (int i = set; i + 1 < n; ++i) {
    auto from = section_record(p, set_section(k), i + 1);
    auto to = section_record(p, set_section(k), i);
    std::copy(from.begin(), from.end(), to.begin());
  }
  // After the shift the last record is a duplicate of the one before it, so it is blanked before
  // the count drops.
  auto last = section_record(p, set_section(k), n - 1);
  std::fill(last.begin(), last.end(), uint8_t{0});
  section_count_set(p, set_section(k), n - 1);
}

// The set keeps its index, but its name becomes that of the file's record. Systems that refer to
// the old name are not changed here, unlike in `personality_set_rename`.
bool personality_set_replace(Personality& p, int set, const SetFile& s) {
  const SetKind k = s.kind;
  if (set < 0 || set >= set_count(p, k)) return false;
  const MemberRange r = set_members(p, k, set);
  // Asks for room for the difference alone: replacing 10 members with 12 needs space for 2 more.
  if (!members_fit(p, k, s.member_count() - r.count)) return false;
  section_close(p, member_section(k), r.first, r.count);
  // Opened where the old members began, so the members of later sets stay behind this set's own.
  section_open(p, member_section(k), r.first, s.member_count());
  const size_t size = section_info(member_section(k)).record_size;
  for (int i = 0; i < s.member_count(); ++i) {
    auto to = section_record(p, member_section(k), r.first + i);
    std::copy_n(s.members.begin() + long(size_t(i) * size), size, to.begin());
  }
  auto to = section_record(p, set_section(k), set);
  std::copy_n(s.record.begin(), std::min(s.record.size(), to.size()), to.begin());
  ::set(to, setrec::MEMBER_COUNT, int16_t(s.member_count()));
  return true;
}

bool set_member_insert(Personality& p, SetKind k, int set, int pos) {
  const MemberRange r = set_members(p, k, set);
  const SetKindInfo& info = set_kind_info(k);
  // `pos` may equal the member count, which appends after the last member.
  if (set < 0 || set >= set_count(p, k) || pos < 0 || pos > r.count) return false;
  // The personality's limit first: for the call kinds it is the set's capacity too.
  if (!members_fit(p, k, 1)) return false;
  if (r.count >= info.capacity) {
    const std::string line =
        std::string("A ") + info.title + " holds at most " + std::to_string(info.capacity) + ".";
    return refuse_with(line.c_str());
  }
  section_open(p, member_section(k), r.first + pos, 1);
  member_fill_defaults(k, section_record(p, member_section(k), r.first + pos));
  // The count goes up before the renumbering, which runs over the set's member range and has to
  // reach the new member too.
  member_count_add(p, k, set, 1);
  set_members_renumber(p, k, set);
  return true;
}

void set_member_remove(Personality& p, SetKind k, int set, int pos) {
  const MemberRange r = set_members(p, k, set);
  if (pos < 0 || pos >= r.count) return;
  section_close(p, member_section(k), r.first + pos, 1);
  member_count_add(p, k, set, -1);
  set_members_renumber(p, k, set);
}

// Rewrites the first byte of each member as 1, 2, 3 and so on in their order. Trunked members are
// left out, so their first byte stays as it is.
void set_members_renumber(Personality& p, SetKind k, int set) {
  if (k != SetKind::conventional && k != SetKind::group && k != SetKind::icall &&
      k != SetKind::phone)
    return;
  const MemberRange r = set_members(p, k, set);
  for (int i = 0; i < r.count; ++i)
    section_record(p, member_section(k), r.first + i)[0] = uint8_t(i + 1);
}

void personality_set_rename(Personality& p, SetKind k, int set, std::string_view name) {
  auto rec = section_record(p, set_section(k), set);
  if (rec.empty()) return;
  const std::string old = get(rec, setrec::NAME);
  ::set(rec, setrec::NAME, name);
  // Without the check for an empty old name, each system with a blank field would match and be
  // tied to this set.
  if (old.empty() || old == name) return;
  // Both frequency kinds are named through the same system field.
  const TextField field = k == SetKind::group   ? sys::GROUP_SET_NAME
                          : k == SetKind::icall ? sys::CALL_SET_NAME
                          : k == SetKind::phone ? sys::PHONE_SET_NAME
                                                : sys::FREQ_SET_NAME;
  for (auto& s : p.systems)
    if (get(s, field) == old) ::set(s, field, name);
}

// Trunked sets are searched before conventional ones, so a name found in both gives the trunked
// set. `kind` is left unchanged when nothing is found.
int personality_set_find(const Personality& p, SetList l, std::string_view name, SetKind& kind) {
  static constexpr SetKind ORDER[] = {SetKind::trunked, SetKind::conventional, SetKind::group,
                                      SetKind::icall, SetKind::phone};
  for (SetKind k : ORDER) {
    if (set_list_of(k) != l) continue;
    const int i = set_index_by_name(p, k, name);
    if (i >= 0) {
      kind = k;
      return i;
    }
  }
  return -1;
}

}  // namespace ed
