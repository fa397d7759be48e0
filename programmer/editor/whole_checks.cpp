/*
 * Checks a whole personality before it is used, stopping at the first failure with a message on
 * screen. Systems are checked one by one, then set references and duplicate set names, then the
 * alert volume and LID limits, then the scan check. Agency differences from the settings come last
 * and leave the result at 1. Two of the helpers, which count a system's frequency set members and
 * test it for narrow bandwidth, look the set up by name in the table that matches the system's
 * type.
 */
#include "programmer/editor/whole_checks.h"

#include <string>

#include "programmer/editor/checks.h"
#include "shared/forms/screen.h"
#include "shared/personality/lookups.h"
#include "shared/personality/personality.h"

namespace ed {

namespace {

constexpr int MESSAGE_ATTR = 14;
constexpr int KEY_BANK_MAX = 8, WJ_KEY_MAX = 8, SITE_MAX = 31, UNIT_MAX = 16383;
constexpr uint8_t BUTTON_2ND_BANK = 2;  // "2nd Bank" in both QVR button lists

// Adapter that lets the shared personality checks report through the curses message box; the first
// argument is ignored.
int curses_sink(int, std::string_view line1, std::string_view line2) {
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_WAIT, line2);
  return 0;
}

// Puts n into the format and returns false, so a check can show its message and fail in one return
// statement.
bool refuse_n(const char* format, unsigned n, const char* line2 = nullptr) {
  const std::string line1 = message_fill(format, n);
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_WAIT, line2 ? line2 : "");
  return false;
}

// Gives -1 for an empty name without a lookup, so callers treat a blank name and an unknown set
// alike, as a negative index.
int set_of(const Personality& p, SetKind k, const std::string& name) {
  return name.empty() ? -1 : set_index_by_name(p, k, name);
}

// Messages number systems from 1, so index 0 is reported as system 1.
bool system_ok(Personality& p, int i, WholeCheck when) {
  const SystemRecord& s = p.systems[size_t(i)];
  const auto n = unsigned(i + 1);
  if (text_empty(s, sys::NAME)) return refuse_n("System # %u must contain a valid name", n);
  if (text_empty(s, sys::FREQ_SET_NAME)) return refuse_n(SET_RULE_FREQ_SET_TEXT, n);
  const uint8_t key = get(s, sys::WJ_KEY), bank = get(s, sys::KEY_BANK);
  if (key > WJ_KEY_MAX) return refuse_n("System # %u contains an invalid Secuvox Key value", n);
  // Keys 0 and 1 may stand without a bank; keys 2 to 8 need a nonzero one.
  if (key >= 2 && bank == 0)
    return refuse_with("If a WJ Key is entered you must also enter a Key Bank");
  if (bank > KEY_BANK_MAX) return refuse_with("Error: Maximum Key Bank is 8");
  // The personality's own limit may be lower than the fixed one: with a maximum of 4, bank 6
  // passes the test above and is refused here.
  if (bank > get(p.options, opt::MAX_KEY_BANK))
    return refuse_n("System # %u contains an invalid Key Bank value", n,
                    "See Secuvox Options for Maximum Key Bank");
  if (get(s, sys::TYPE) == sys::TYPE_TRUNKED) {
    // The group set has to resolve only when programming; otherwise a missing one is let through
    // here.
    if (when == WholeCheck::program && set_of(p, SetKind::group, get(s, sys::GROUP_SET_NAME)) < 0)
      return refuse_n(SET_RULE_GROUP_SET_TEXT, n);
    if (get(s, sys::SITE_ID) > SITE_MAX)
      return refuse_n("Trunk system # %u must contain a valid Site Id.", n);
    const uint16_t unit = get(s, sys::UNIT_ID);
    if (unit < 1 || unit > UNIT_MAX)
      return refuse_n("Trunk system # %u must contain a valid Unit", n);
  }
  const int members = system_freq_set_members(p, i);
  const int fs = get(s, sys::FAILSOFT_CHANNEL);
  // A count of -1 means the set was not found, and the test is skipped. With 5 members, channels 0
  // to 5 pass and 6 is refused; an empty set accepts only 0.
  if (members >= 0 && fs > members) {
    const std::string line1 = "There are only " + std::to_string(members) +
                              " trunked channels(s) in system " + std::to_string(i + 1);
    return refuse_with(line1.c_str(), "FS Channel must be a valid channel num.");
  }
  if (!knob_options_defined(p)) {
    if (get(s, sys::OPT1_QVR1) == BUTTON_2ND_BANK)
      return refuse_with("Error:  If QVR-1 System Option key is defined as",
                         "2nd Bank, QVR-1 Knob Options must be defined.");
    if (get(s, sys::OPT1_QVR2) == BUTTON_2ND_BANK || get(s, sys::OPT2_QVR2) == BUTTON_2ND_BANK)
      return refuse_with("Error:  If QVR-2 System Option key is defined as",
                         "2nd Bank, QVR-2 Knob Options must be defined.");
  }
  return true;
}

// The settings' agency partition against the personality's: warnings only.
void agency_warnings(const Personality& p, const SettingsRecord& st) {
  namespace sf = settings_field;
  if (st.u16(sf::AGENCY_COUNT) != get(p.options, opt::AGENCY_COUNT)) {
    refuse_with("Warning !!   The number of Agencies defined in the Setup ",
                "does not match the number of Agencies in this personality");
    return;
  }
  // Fleet words are 16 bits wide, hence the step of two bytes: word 3 is read at offset 6. The
  // first difference ends the loop, so one warning is shown at most.
  for (size_t j = 0; j < sf::AGENCY_WORD_COUNT; ++j)
    if (st.u16(sf::AGENCY_WORDS + 2 * j) != get(p.options, opt::AGENCY_FLEETS.at(j))) {
      refuse_with("Warning !!   The Fleet data defined in the Setup",
                  "does not match the Fleet data in this personality.    ");
      return;
    }
}

}  // namespace

// One knob entry with a system name is enough.
bool knob_options_defined(const Personality& p) {
  for (size_t e = 0; e < size_t(opt::KNOB_ENTRIES); ++e)
    if (!text_empty(p.options, opt::KNOB_SYSTEM.at(e))) return true;
  return false;
}

// Returns -1 for an index out of range or a set that is not found, which keeps those cases apart
// from an existing set with 0 members.
int system_freq_set_members(const Personality& p, int i) {
  if (i < 0 || i >= SYSTEM_CAPACITY) return -1;
  const SystemRecord& s = p.systems[size_t(i)];
  const std::string name = get(s, sys::FREQ_SET_NAME);
  const SetKind k =
      get(s, sys::TYPE) == sys::TYPE_CONVENTIONAL ? SetKind::conventional : SetKind::trunked;
  const int set = set_of(p, k, name);
  return set < 0 ? -1 : set_members(p, k, set).count;
}

// A conventional system is narrow as soon as one channel of its set has bit 0 of its bandwidth
// field set; a trunked system takes bit 0 from the set record itself. An unresolved set counts as
// not narrow.
bool system_is_narrow(const Personality& p, int i) {
  if (i < 0 || i >= SYSTEM_CAPACITY) return false;
  const SystemRecord& s = p.systems[size_t(i)];
  const std::string name = get(s, sys::FREQ_SET_NAME);
  if (get(s, sys::TYPE) == sys::TYPE_CONVENTIONAL) {
    const int set = set_of(p, SetKind::conventional, name);
    if (set < 0) return false;
    const MemberRange m = set_members(p, SetKind::conventional, set);
    for (int c = m.first; c < m.end(); ++c)
      if (get(p.conv_channels[size_t(c)], vch::CHANNEL_BANDWIDTH) & 1) return true;
    return false;
  }
  const int set = set_of(p, SetKind::trunked, name);
  return set >= 0 && (get(p.trunked_sets[size_t(set)], tset::BANDWIDTH_FLAGS) & 1);
}

int whole_personality_check(Personality& p, const SettingsRecord& settings, WholeCheck when) {
  const int n = section_count(p, Section::systems);
  for (int i = 0; i < n; ++i)
    if (!system_ok(p, i, when)) return 0;
  if (when == WholeCheck::program && !personality_check_set_references(p, curses_sink)) return 0;
  if (!personality_check_duplicate_set_names(p, curses_sink)) return 0;
  // Equal values are refused too: the minimum has to be strictly below the maximum, as with the
  // LIDs below.
  if (get(p.options, opt::MIN_ALERT_VOLUME) >= get(p.options, opt::MAX_ALERT_VOLUME)) {
    refuse_with("Invalid Alert Tone values.  Minimum Alert Tone",
                "must be less than the Maximum Alert Tone.");
    return 0;
  }
  if (get(p.options, opt::MIN_LID) >= get(p.options, opt::MAX_LID)) {
    refuse_with("Invalid LID values.  Minimum LID must", "be less than the Maximum LID entered.");
    return 0;
  }
  if (!personality_check_p1_scan(p, curses_sink)) return 0;
  agency_warnings(p, settings);
  return 1;
}

}  // namespace ed
