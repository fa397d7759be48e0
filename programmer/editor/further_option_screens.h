// The option screens behind "Radio Options" beyond its own: system scan, QZ-STAR, the
// portable radios (QVR, the QVR-1 knob table, the key maps, Kolib), macros, Vorn 83 and
// the radio diagnostics. Each family lives in a file of its own; the registry opens them.
#pragma once
#include "programmer/editor/page.h"
#include "programmer/editor/screen_table.h"

struct Personality;

namespace ed {

class Screen;

// scan_screens.cpp
extern const ScreenTable SYSTEM_SCAN_SCREEN;
extern const ScreenTable VELTRANE_SCREEN;
extern const ScreenTable WIDE_AREA_SCAN_SCREEN;
// "System Scan" from its first rows and columns.
int system_scan_open(Screen* from);

// signalling_screens.cpp
extern const ScreenTable QZSTAR_SCREEN;
extern const ScreenTable VORN83_SCREEN;
extern const ScreenTable DIAGNOSTICS_SCREEN;
// "Vorn 83 Data" from the first conventional systems.
int vorn83_open(Screen* from);

// portable_screens.cpp
extern const ScreenTable PORTABLE_SCREEN;
extern const ScreenTable QVR_OPTIONS_SCREEN;
extern const ScreenTable KOLIB_OPTIONS_SCREEN;
extern const ScreenTable KNOB1_SCREEN;  // entries 1 to 16
extern const ScreenTable KNOB2_SCREEN;  // entries 17 to 32

// key_map_screens.cpp
extern const ScreenTable QVR1_KEY_MAP_SCREEN;
extern const ScreenTable QVR2_KEY_MAP_SCREEN;
extern const ScreenTable KOLIB_KEY_MAP_SCREEN;  // the QVR-2 map under the Kolib title
extern const ScreenTable QVR_SCAN_KEY_MAP_SCREEN;

// macro_screen.cpp
extern const ScreenTable MACRO_SCREEN;
// The macro screen on macro 1.
int macro_screen_open(Screen* from);
// The macro the screen edits (0..9).
int macro_current();

// The pop-up choice list over a list of names, put at (row, col) of the screen: the
// name taken goes into the field's buffer.
void choice_popup_into(Screen& screen, int field, const ChoiceList& list, int row, int col);

}  // namespace ed
