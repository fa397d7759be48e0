// The radio options screens: the "Radio Options" hub with its four key pages, the
// screens of the general radio-wide options it leads to, and the scan options screens
// (the left "Scan  Options" beside the conventional or trunked scan options).
#pragma once
#include "programmer/editor/screen_table.h"

namespace ed {

extern const ScreenTable RADIO_OPTIONS_SCREEN;
extern const ScreenTable SECUVOX_SCREEN;
extern const ScreenTable POWER_UP_SCREEN;
extern const ScreenTable SUPERVISORY_SCREEN;
extern const ScreenTable DTMF_SCREEN;
extern const ScreenTable TIMEOUTS_SCREEN;
extern const ScreenTable DATA_OPTIONS_SCREEN;
extern const ScreenTable SCAN_OPTIONS_SCREEN;
extern const ScreenTable CONVENTIONAL_SCAN_SCREEN;
extern const ScreenTable TRUNKED_SCAN_SCREEN;

// "Scan  Options" with the conventional scan options drawn beside it; F1 "Switch" moves
// between the two sides, F2 changes the right side between conventional and trunked.
// Returns 1.
int scan_options_run(Personality& p);

}  // namespace ed
