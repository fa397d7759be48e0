// The system screens: the three pages of the "Radio Personality" system list, the
// "TRAXO Conventional Priority Scan" screen and the conventional-only notice.
#pragma once
#include "programmer/editor/screen_table.h"

namespace ed {

extern const PageKind SYSTEM_PAGE;
extern const PageKind CONVENTIONAL_SYSTEM_PAGE;

extern const ScreenTable SYSTEM_BUTTONS_SCREEN;  // the option-button page
extern const ScreenTable SYSTEM_DETAIL1_SCREEN;  // the first detail page
extern const ScreenTable SYSTEM_DETAIL2_SCREEN;  // the second detail page
extern const ScreenTable P1_SCAN_SCREEN;
// The notice of a conventional-only edition of the programmer (this build is not one: the
// table is kept, and shown by solo_notice_run).
extern const ScreenTable SOLO_NOTICE_SCREEN;
int solo_notice_run(Personality& p);

// The system list (the first detail page first) over the session's personality, until
// Back. Returns 1.
int system_list_run();

}  // namespace ed
