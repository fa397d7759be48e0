// How each editor screen opens: a table of ScreenId -> table or opener. Keys name the
// screen they open by its ScreenId; a screen that is not built yet shows "<name> is not
// available yet". Hooking a screen in is one line in screen_registry.cpp.
#pragma once
#include "programmer/editor/screen.h"

namespace ed {

// A screen with logic of its own beyond its table (a dialog, a nested menu). `from` is
// the screen whose key opened it, null when a menu of the main form opened it.
using ScreenOpener = int (*)(Screen* from);

struct ScreenEntry {
  ScreenId id;
  const char* name;                    // for the not-available message
  const ScreenTable* table = nullptr;  // run as it stands, or ...
  ScreenOpener opener = nullptr;       // ... opened by this
};

// The entry of a screen (every ScreenId has one).
const ScreenEntry& screen_entry(ScreenId id);
// Opens the screen over `from` (null: over the main form); "<name> is not available yet"
// when it has neither table nor opener. A table runs over the personality of `from`, or
// the one being edited. Returns 1.
int open_screen(ScreenId id, Screen* from);
// The personality a screen opened from `from` works on: from's, or with no screen over it
// the one being edited (null when none).
Personality* personality_for(Screen* from);
// The sets menu's set lists (0 frequency, 1 group, 2 individual call, 3 phone call).
int open_set_list(int which);
// The message of a screen that is not built yet.
void screen_not_available(const char* name);

// Every screen table of the editor (the structural test walks them).
extern const ScreenTable* const ALL_SCREEN_TABLES[];
extern const int ALL_SCREEN_TABLE_COUNT;

}  // namespace ed
