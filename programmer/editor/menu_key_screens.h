// The radio option screens of the menus and keys: "Programmable Menus", "System / Group
// Keys", "Status / Message Keys", and the personality's band shown in "Band Split
// Information".
#pragma once
#include "programmer/editor/screen_table.h"

namespace ed {

extern const ScreenTable MENU_SCREEN;
extern const ScreenTable SYSTEM_GROUP_KEYS_SCREEN;
extern const ScreenTable STATUS_MESSAGE_KEYS_SCREEN;
extern const ScreenTable BAND_SPLIT_INFO_SCREEN;

}  // namespace ed
