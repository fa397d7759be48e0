// New-personality defaults and the upgrade of personalities of versions 4 to 19 to the
// current form (version 20).
#pragma once
#include <cstddef>

#include "shared/personality/personality.h"

// Zeroes the header and every section.
void personality_clear(Personality& p);
// The whole new personality: cleared, then the header (kind 1, name "NEW", band data from
// the settings, created and written today), 64 default system slots, the settings'
// agency partition, the preset calls, the option defaults, key maps and menu. Returns 1.
int personality_new_defaults(Personality& p, const SettingsRecord& settings);

// A zeroed system slot with its number, type 0, power level "MAX", Vorn 83 flags 20 and
// transmit power HIGH.
void system_slot_default(SystemRecord& r, int number);

void keymap_a_defaults(RadioOptionsBlock& o);
void keymap_b_defaults(RadioOptionsBlock& o);
void keymap_c_defaults(RadioOptionsBlock& o);

// ---- fix-ups while a section of a file of version v is read ----
void upgrade_system_on_read(SystemRecord& r, int version);
void upgrade_trunked_freq_on_read(TrunkedFrequencyRecord& r, int version);
void upgrade_conv_channel_on_read(ConventionalChannelRecord& r, int version);
// After the options block was read; options_size is the number of bytes the file gave
// (only the version-4 doubles lying wholly inside it are converted).
void upgrade_options_on_read(RadioOptionsBlock& o, int version, size_t options_size);
// The menu renumbering of files of version 15 and above, over the first `length` bytes
// (those the file gave; the rest hold the current defaults).
void upgrade_menu_on_read(ProgrammableMenu& m, int version, size_t length = ProgrammableMenu::SIZE);

// After every section was read: the band-code, system, key-map, macro, aux-input and
// transmit-power changes by the header's version. Returns 1.
int personality_upgrade(Personality& p);
