// How each editor screen opens: a table of ScreenId -> table or opener. Keys name the
// screen they open by its ScreenId; a screen that is not built yet shows "<name> is not
// available yet". Hooking a screen in is one line in screen_registry.cpp.
#pragma once
#include "programmer/editor/screen.h"

namespace ed {

// A screen with logic of its own beyond its table (a dialog, a nested menu).
using ScreenOpener = int (*)(KeyContext& ctx);

struct ScreenEntry {
  ScreenId id;
  const char* name;                  // for the not-available message
  const ScreenTable* table = nullptr;  // run as it stands, or ...
  ScreenOpener opener = nullptr;       // ... opened by this
};

// The entry of a screen (every ScreenId has one).
const ScreenEntry& screen_entry(ScreenId id);
// Opens the screen over the current one; "<name> is not available yet" when it has
// neither table nor opener. Returns 1.
int open_screen(ScreenId id, KeyContext& ctx);
// The message of a screen that is not built yet.
void screen_not_available(const char* name);

// Every screen table of the editor (the structural test walks them).
extern const ScreenTable* const ALL_SCREEN_TABLES[];
extern const int ALL_SCREEN_TABLE_COUNT;

}  // namespace ed
