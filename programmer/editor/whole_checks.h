// The checks over the whole personality being edited, run before it is saved and before
// it is programmed. Each shows its message and answers whether the personality may go on.
#pragma once

struct Personality;
struct SettingsRecord;

namespace ed {

enum class WholeCheck {
  save,     // before Save and Store: the values themselves
  program,  // before Program: also every system's sets present in the personality
};

// 1 when the personality passes (warnings about the settings' agency partition are shown
// and do not stop it); 0 after the message of the first fault.
int whole_personality_check(Personality& p, const SettingsRecord& settings, WholeCheck when);

// The system rules one by one (also the system screens' field checks use them).
// The QVR-1 knob table holds an entry (a system name).
bool knob_options_defined(const Personality& p);
// The number of members of the set a system's frequency set names (-1: no such set).
int system_freq_set_members(const Personality& p, int system);
// True when the system runs at 12.5 kHz (its trunked set, or a channel of its
// conventional set, has the 12.5 kHz bandwidth bit).
bool system_is_narrow(const Personality& p, int system);

}  // namespace ed
