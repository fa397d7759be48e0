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

// The title column that centres a title in a window of columns left..right.
constexpr uint8_t title_centred(const char* title, int left, int right) {
  int n = 0;
  while (title[n]) ++n;
  const int width = right - left + 1;
  return uint8_t(width > n ? (width - n) / 2 : 0);
}

}  // namespace ed
