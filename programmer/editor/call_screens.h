// The screens of individual calls and of phone calls: one screen of each kind edits a
// page of ten calls, either of a call set of a personality or the ten programmable calls
// of its radio options (the title line says which).
//
// The radio counts the calls of a set after its ten programmable calls, so PgUp on the
// first page of a set says that the first ten are the programmable ones.
#pragma once
#include <memory>

#include "programmer/editor/screen_table.h"
#include "shared/personality/personality.h"

namespace ed {

class PageSource;

extern const PageKind CALL_PAGE;        // 10 IndividualCallRecords
extern const PageKind PHONE_CALL_PAGE;  // 10 PhoneCallRecords
extern const ScreenTable ICALL_SCREEN;
extern const ScreenTable PHONE_CALL_SCREEN;

// The ten programmable calls of a kind (icall, phone) of p's radio options as a page.
std::unique_ptr<PageSource> programmable_call_source(Personality& p, SetKind kind);

// Runs the call screen of `kind` over set `set` of p until Back: the set being edited
// (set_edit(), set_pages.h; begun here when it is another), or with set -1 the
// programmable calls. Returns 1.
int call_screen_run(Personality& p, SetKind kind, int set);

// The checks of a whole page of calls, as Store and Back run them: no blank call among
// the calls in use, every individual call with a valid LID, every phone call with a
// valid number. 1 when they pass, else 0 after the first fault's message.
int calls_check(const Personality& p, SetKind kind, int set);

// The registry's opener of the programmable calls of a kind (F5 "Store " only checks them; on a
// call set it stores the set as the other set screens do, key_set_store).
int open_programmable_calls(SetKind kind, Screen* from);

}  // namespace ed
