// TRAXO3 from entry to exit: the memory check, the options, the screen, the settings and
// help directory, the title window, the main form and the orderly exit.
#pragma once
#include <cstdint>

#include "shared/personality/utils.h"

// The program entry; returns the exit status (1 after a run, 0 when a /SC or /SK value
// is refused).
int programmer_main(int argc, const char* const* argv);

// 1 when the program must end, 0 when it may go on; shows its own message boxes.
int memory_check();
// The check over given amounts (bytes free above the program, and its own allocation).
int memory_check_amounts(uint32_t free_bytes, uint32_t own_bytes,
                         MessageSink sink = message_box_sink);
// The free memory in bytes, and the program's own allocation into *own when given. There
// is no conventional-memory limit on this system: the figures are fixed ones that pass
// the check.
uint32_t memory_free_bytes(uint32_t* own = nullptr);

// Help directory, settings file loaded and written back at once, banner.
void help_and_settings_init();

// The title window texts.
inline constexpr const char* PROGRAMMER_TITLE = "TRAXO RADIO PROGRAMMER - 3 (12.0)";
inline constexpr const char* PROGRAMMER_PART_NUMBER = "KM-5182";
