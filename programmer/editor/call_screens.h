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
struct KeyContext;

extern const PageKind CALL_PAGE;        // 10 IndividualCallRecords
extern const PageKind PHONE_CALL_PAGE;  // 10 PhoneCallRecords
extern const ScreenTable ICALL_SCREEN;
extern const ScreenTable PHONE_CALL_SCREEN;

// The calls a call screen pages over: set `set` of a personality's individual-call sets
// (kind icall) or phone-call sets (kind phone), or with set -1 the programmable calls of
// that kind. Insert and Remove move the calls behind the cursor (the calls of the sets
// after it too); a call typed into the blank row after the last one joins the set.
std::unique_ptr<PageSource> call_page_source(Personality& p, SetKind kind, int set);

// Runs the call screen of `kind` over set `set` of p (-1: the programmable calls) until
// Back. Returns 1.
int call_screen_run(Personality& p, SetKind kind, int set);

// The checks of a whole page of calls, as Store and Back run them: no blank call among
// the calls in use, every individual call with a valid LID, every phone call with a
// valid number. 1 when they pass, else 0 after the first fault's message.
int calls_check(const Personality& p, SetKind kind, int set);

// F5 "Store " of a call set, after the checks of its page: writes the set's file when
// installed (null: the checks alone).
extern int (*call_set_store_file)(KeyContext& ctx);

// The registry's openers: the programmable calls, and the call set named by the field
// with the cursor on `from` (its personality's set of that name).
int open_programmable_icalls(Screen* from);
int open_programmable_phone_calls(Screen* from);
int open_icall_set(Screen* from);
int open_phone_set(Screen* from);

}  // namespace ed
