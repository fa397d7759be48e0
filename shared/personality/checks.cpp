// The QVR-1 knob call checks, the conventional P1 scan check and the key-user marks.
#include <cstdio>

#include "shared/personality/lookups.h"

namespace {

// One pair of message lines for each point at which the walk in call_name_check can stop with a
// message, so both call kinds share the logic and differ only in wording.
struct CallCheckTexts {
  const char* no_system[2];
  const char* unknown_system[2];
  const char* no_set_name[2];  // nullptr: 0 without a message
  const char* not_in_set[2];
};

// The null pair makes a system without a call set name fail silently for individual calls, whereas
// phone calls report it.
constexpr CallCheckTexts ICALL_TEXTS = {
    {"Error - Must enter a valid System before", "       entering a Individual Call name "},
    {"Error QVR-1 Options - Must enter a valid", "     system before selecting an I-Call "},
    {nullptr, nullptr},
    {"Error - QVR-1 Options.  I-Call must be", "a valid I-Call in the selected System "},
};
constexpr CallCheckTexts PHONE_TEXTS = {
    {"Error - Must enter a valid System before", "       entering a Phone Call name      "},
    {"Error QVR-1 Options - Must enter a valid  ", "     system before selecting a Phone Call"},
    {"Error QVR-1 Options.       ", "Invalid Phone Call entered."},
    {"Error - QVR-1 Options.  Phone Call must be", "a valid Phone Call in the selected System "},
};

// The result is 0 in every case, so a caller can report and fail in one return statement. A null
// first line skips the message but still fails.
int say(MessageSink sink, const char* const (&lines)[2]) {
  if (lines[0]) sink(MSG_WAIT, lines[0], lines[1]);
  return 0;
}

// The shared walk of the two knob call checks.
int call_name_check(Personality& p, std::string_view system_name, std::string_view call_name,
                    MessageSink sink, BlockArrayField programmable, int programmable_count,
                    SetKind kind, TextField set_field, const CallCheckTexts& texts) {
  // An empty call name yields 0 without a message, so 0 alone does not mean that the user was told
  // of an error.
  if (call_name.empty()) return 0;
  // Programmable calls are searched before the system is looked at, so they match even with an
  // empty or unknown system name. Their results run from 1 up to the count.
  for (int k = 0; k < programmable_count; ++k)
    if (text_is(bytes(p.options, programmable.at(size_t(k))), call::NAME, call_name)) return k + 1;
  if (system_name.empty()) return say(sink, texts.no_system);
  const int s = system_index_by_name(p, system_name);
  if (s == LOOKUP_NONE) return say(sink, texts.unknown_system);
  const std::string set_name = get(p.systems[size_t(s)], set_field);
  if (set_name.empty()) return say(sink, texts.no_set_name);
  // A system naming a set that does not exist ends with 0 and no message, unlike a call missing
  // from an existing set.
  const int si = set_index_by_name(p, kind, set_name);
  if (si < 0) return 0;
  const MemberRange r = set_members(p, kind, si);
  // Members of the set are numbered from 11 by their place in it: the first gives 11, the third
  // 13. These results stay distinct from the programmable ones only while the programmable count
  // is at most 10.
  for (int m = r.first; m < r.end(); ++m)
    if (text_is(section_record(p, member_section(kind), m), call::NAME, call_name))
      return 11 + (m - r.first);
  return say(sink, texts.not_in_set);
}

// line1 is used as a printf format and must contain exactly one %d, while line2 is passed on as it
// stands. The formatted text is cut at 63 characters and lives in a local buffer, valid only
// during the sink call.
void p1_message(MessageSink sink, int system_number, const char* line1, const char* line2) {
  char buf[64];
  std::snprintf(buf, sizeof buf, line1, system_number);
  sink(MSG_WAIT, buf, line2);
}

// Key select values 0 and 1 do not count as using keys. One member with 2 or more is enough, and
// an empty set gives false.
bool set_uses_keys(const Personality& p, SetKind k, int set, U8Field key_select) {
  const MemberRange r = set_members(p, k, set);
  for (int m = r.first; m < r.end(); ++m)
    if (get(section_record(p, member_section(k), m), key_select) >= 2) return true;
  return false;
}

}  // namespace

// Returns 0 for no match, 1 and up for a programmable call, and 11 and up for a member of the
// system's individual call set.
int icall_name_check(Personality& p, std::string_view system_name, std::string_view call_name,
                     MessageSink sink) {
  return call_name_check(p, system_name, call_name, sink, opt::PROGRAMMABLE_CALLS,
                         programmable_call_count(p), SetKind::icall, sys::CALL_SET_NAME,
                         ICALL_TEXTS);
}

int phone_call_name_check(Personality& p, std::string_view system_name, std::string_view call_name,
                          MessageSink sink) {
  return call_name_check(p, system_name, call_name, sink, opt::PROGRAMMABLE_PHONE_CALLS,
                         programmable_phone_call_count(p), SetKind::phone, sys::PHONE_SET_NAME,
                         PHONE_TEXTS);
}

// Stops at the first system that fails, so one call reports at most one problem; 1 means that
// every system passed. Messages count systems from 1, the loop from 0.
int personality_check_p1_scan(Personality& p, MessageSink sink) {
  static constexpr const char* BAD_SYSTEM = "System %d contains an invalid P1 system name.";
  static constexpr const char* SEE_OPTIONS = "See Conventional P1 Scan options.";
  const int n = section_count(p, Section::systems);
  for (int i = 0; i < n; ++i) {
    const std::string p1_system = get(p.systems[size_t(i)], sys::P1_SYSTEM_NAME);
    const std::string p1_channel = get(p.systems[size_t(i)], sys::P1_CHANNEL_NAME);
    if (!p1_system.empty()) {
      // This test comes before the channel lookup, so a channel is only ever searched for in a
      // system known to be conventional.
      if (!system_is_conventional(p, p1_system)) {
        p1_message(sink, i + 1, BAD_SYSTEM, SEE_OPTIONS);
        return 0;
      }
      // A P1 system without a channel is accepted. When a channel is given, number 0 stands for
      // not found.
      if (!p1_channel.empty() && system_channel_number(p, p1_system, p1_channel) == 0) {
        p1_message(sink, i + 1, "System %d contains an invalid P1 Channel",
                   "name. See Conventional P1 Scan options.");
        return 0;
      }
    } else if (!p1_channel.empty()) {
      // A channel name without a system name cannot be resolved, so it is reported as a bad
      // system; both fields empty is fine.
      p1_message(sink, i + 1, BAD_SYSTEM, SEE_OPTIONS);
      return 0;
    }
  }
  return 1;
}

// Only key banks still at 0 are raised to 1, so banks already chosen are kept and a second run
// changes nothing. Nothing is lowered again when a set stops using keys.
void personality_mark_key_users(Personality& p) {
  struct KeyedSets {
    SetKind kind;
    U8Field key_select;
    TextField system_field;
    bool conventional_only;
  };
  static constexpr KeyedSets KINDS[] = {
      {SetKind::group, grp::KEY_SELECT, sys::GROUP_SET_NAME, false},
      {SetKind::conventional, vch::KEY_SELECT, sys::FREQ_SET_NAME, true},
  };
  const int systems = section_count(p, Section::systems);
  for (const KeyedSets& k : KINDS) {
    const int sets = section_count(p, set_section(k.kind));
    for (int si = 0; si < sets; ++si) {
      if (!set_uses_keys(p, k.kind, si, k.key_select)) continue;
      // The radio-wide maximum is raised as soon as a set uses keys, even if no system refers to
      // that set.
      if (get(p.options, opt::MAX_KEY_BANK) == 0) set(p.options, opt::MAX_KEY_BANK, 1);
      // Systems refer to sets by name, not by index, so the set's name is fetched once and
      // compared with each system's field.
      const std::string name = get(section_record(p, set_section(k.kind), si), setrec::NAME);
      for (int i = 0; i < systems; ++i) {
        SystemRecord& s = p.systems[size_t(i)];
        if (!text_is(s, k.system_field, name)) continue;
        // A matching frequency set name marks the system only if its type is conventional; group
        // sets have no such condition.
        if (k.conventional_only && get(s, sys::TYPE) != sys::TYPE_CONVENTIONAL) continue;
        if (get(s, sys::KEY_BANK) == 0) set(s, sys::KEY_BANK, 1);
      }
    }
  }
}
