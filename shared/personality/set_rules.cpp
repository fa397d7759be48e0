// The set rules of the whole personality: every system's sets exist, no two sets of one
// kind share a name.
#include <charconv>

#include "shared/personality/lookups.h"

namespace {

constexpr int LIST_NAME_WIDTH = 8;  // the images' name lists hold 8 characters a name

// A set name as the name lists compare it.
std::string list_name(std::string name) {
  // The cut comes before the trim, so blanks that the cut leaves at the end go too: "NORTH   1"
  // becomes "NORTH   " and then "NORTH", equal to a plain "NORTH".
  if (name.size() > LIST_NAME_WIDTH) name.resize(LIST_NAME_WIDTH);
  trim_trailing_blanks(name);
  return name;
}

// Group sets without members are left out of the images (and so out of both rules).
bool set_in_images(const Personality& p, SetKind k, int i) {
  // The kind is tested first, so the member count is read from group set records alone.
  return k != SetKind::group || get(section_record(p, set_section(k), i), setrec::MEMBER_COUNT) > 0;
}

// A name that is not found gives a negative index, which must be ruled out before set_in_images
// fetches the record. A group set that exists but has no members counts as missing here.
bool names_set_in_images(const Personality& p, SetKind k, const std::string& name) {
  const int i = set_index_by_name(p, k, name);
  return i >= 0 && set_in_images(p, k, i);
}

// Returns 1, the rules' value for a fault, so that a rule can fill in the fault and leave in one
// statement.
int found(SetRuleFault& fault, SetRule rule, int system_number, SetKind kind, std::string name) {
  fault = SetRuleFault{rule, system_number, kind, std::move(name)};
  return 1;
}

// Turns the result round: the rules return 1 for a fault, the checks return 1 for a pass. The sink
// is called only on a fault.
int checked(const SetRuleFault& fault, int faulty, MessageSink sink) {
  if (!faulty) return 1;
  std::string line1, line2;
  set_rule_lines(fault, line1, line2);
  sink(MSG_WAIT, line1, line2);
  return 0;
}

}  // namespace

const char* set_kind_title(SetKind k) {
  switch (k) {
    case SetKind::trunked:
      return "Trunk Set";
    case SetKind::conventional:
      return "Conventional Set";
    case SetKind::group:
      return "Group Set";
    case SetKind::icall:
      return "ICall Set";
    case SetKind::phone:
      return "Phone Set";
  }
  return "Set";
}

// Stops at the first fault in system order, and within a system looks at the frequency set before
// the group set.
int set_reference_fault(const Personality& p, SetRuleFault& fault) {
  // Clears what an earlier call left, so that a return of 0 comes with an empty fault.
  fault = SetRuleFault{};
  const int n = section_count(p, Section::systems);
  for (int i = 0; i < n; ++i) {
    const SystemRecord& s = p.systems[size_t(i)];
    const bool conventional = get(s, sys::TYPE) == sys::TYPE_CONVENTIONAL;
    const SetKind freq_kind = conventional ? SetKind::conventional : SetKind::trunked;
    const std::string freq_set = get(s, sys::FREQ_SET_NAME);
    if (!names_set_in_images(p, freq_kind, freq_set))
      return found(fault, SetRule::freq_set_missing, i + 1, freq_kind, freq_set);
    // The group set name of a conventional system is not looked at, whatever it holds.
    if (conventional) continue;
    const std::string group_set = get(s, sys::GROUP_SET_NAME);
    if (!names_set_in_images(p, SetKind::group, group_set))
      return found(fault, SetRule::group_set_missing, i + 1, SetKind::group, group_set);
  }
  return 0;
}

// Reports the first set that repeats an earlier one of its kind: with the names A, B, B, A the
// fault is B, found at j = 2 before the second A is reached.
int duplicate_set_name_fault(const Personality& p, SetRuleFault& fault) {
  fault = SetRuleFault{};
  static constexpr SetKind KINDS[] = {SetKind::trunked, SetKind::conventional, SetKind::group,
                                      SetKind::icall, SetKind::phone};
  for (SetKind k : KINDS) {
    const Section sets = set_section(k);
    const int n = section_count(p, sets);
    for (int j = 1; j < n; ++j) {
      if (!set_in_images(p, k, j)) continue;
      const std::string later = list_name(get(section_record(p, sets, j), setrec::NAME));
      // Sets with blank names are not duplicates of each other.
      if (later.empty()) continue;
      for (int i = 0; i < j; ++i) {
        if (!set_in_images(p, k, i)) continue;
        if (list_name(get(section_record(p, sets, i), setrec::NAME)) == later)
          return found(fault, SetRule::duplicate_name, 0, k, later);
      }
    }
  }
  return 0;
}

// Both lines are cleared first, so the rules with one line of text leave line2 empty and
// SetRule::none leaves both empty.
void set_rule_lines(const SetRuleFault& fault, std::string& line1, std::string& line2) {
  line1.clear();
  line2.clear();
  const unsigned number = unsigned(fault.system_number);
  switch (fault.rule) {
    case SetRule::none:
      return;
    case SetRule::freq_set_missing:
      line1 = message_fill(SET_RULE_FREQ_SET_TEXT, number);
      return;
    case SetRule::group_set_missing:
      line1 = message_fill(SET_RULE_GROUP_SET_TEXT, number);
      return;
    case SetRule::duplicate_name:
      line1 =
          message_fill(SET_RULE_DUPLICATE_TEXT_1, number, {set_kind_title(fault.kind), fault.name});
      line2 = SET_RULE_DUPLICATE_TEXT_2;
      return;
  }
}

int personality_check_set_references(const Personality& p, MessageSink sink) {
  SetRuleFault fault;
  // checked takes fault by reference, so it sees what the rule wrote, whichever argument is
  // evaluated first.
  return checked(fault, set_reference_fault(p, fault), sink);
}

int personality_check_duplicate_set_names(const Personality& p, MessageSink sink) {
  SetRuleFault fault;
  return checked(fault, duplicate_set_name_fault(p, fault), sink);
}

// Puts number in place of each %u and the next word in place of each %s: "%u: %s" with 3 and "A"
// gives "3: A".
std::string message_fill(std::string_view text, unsigned number,
                         std::initializer_list<std::string_view> words) {
  std::string out;
  const std::string_view* word = words.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    // Any other '%', also one at the very end, is copied as it is, and the character after it is
    // then looked at afresh: "%%u" with 5 gives "%5".
    if (text[i] != '%' || i + 1 >= text.size() || (text[i + 1] != 'u' && text[i + 1] != 's')) {
      out += text[i];
      continue;
    }
    if (text[++i] == 'u') {
      // A 32-bit unsigned has at most 10 digits, so to_chars cannot run out of room and its error
      // code is not looked at.
      char digits[12];
      const auto r = std::to_chars(digits, digits + sizeof digits, number);
      out.append(digits, r.ptr);
    } else if (word != words.end()) {
      // Words are taken in order; a %s after the last of them adds nothing.
      out += *word++;
    }
  }
  return out;
}
