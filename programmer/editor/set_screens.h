// The set screens and the set lists: what the frequency set, group set and call set
// screens share (the set being edited, its name line, Store, the checks of a whole set),
// how a set is opened for editing by name, and the screen tables.
//
// Every set screen edits set_edit() (set_pages.h): a screen opened on ScreenId::freq_set,
// group_set, icall_set or phone_set finds the set ready there and runs over
// *set_edit()->p (the personality being edited, or the scratch one of a set file).
#pragma once
#include <string>

#include "programmer/editor/screen.h"
#include "programmer/editor/set_pages.h"

namespace ed {

// A field of the set record of the set being edited (the set option screens).
std::span<uint8_t> set_record_bytes(Screen& screen, int slot);
template <class F>
constexpr Binding set_field(F f) {
  Binding b = bind_of(Src::custom, f);
  b.resolve = set_record_bytes;
  return b;
}
// The 16-character line under a set screen's title: the set's name, centred.
std::string set_name_line(Screen& screen, int slot);

// F5 "Store ": the set's checks, then "Store File" with the set's name; the name given
// becomes the set's (the systems naming it follow) and the set file is written.
int key_set_store(KeyContext& ctx);
// 1 when the set passes the checks of a whole set, a call set those of its page
// (calls_check); after the first fault's message, 0.
int set_whole_check(const SetEdit& e);

// Opens the screen of the set being edited (the ScreenId of its kind). A set of a set
// file that changed asks through "Store File" when the screen is left. Returns 1.
int set_edit_run(Screen* from);
// Opens the set `name` of a list for editing: with a personality, its set of that name,
// or else the set file of that name added to it; without one, the set file itself.
int set_open(SetList l, const std::string& name, Personality* p, Screen* from);
// The set a system field names, in the personality: 1 when the personality holds it or
// its set file was added now; 0 when there is no such file ("File not added" shown); -1
// when adding it was refused (its message shown).
int set_name_ensure(Personality& p, SetList l, const std::string& name);
// F1 "Detail" on a set-name field of the system list (ScreenId freq_set .. phone_set).
int set_detail(ScreenId id, const std::string& name, Screen& from);

// The registry's openers of the set screens: each runs over the set being edited.
int open_freq_set_screen(Screen* from);  // trunked or conventional, by the set's kind
int open_group_set_screen(Screen* from);
int open_call_set_screen(SetKind k, Screen* from);  // icall or phone
int open_set_list_screen(SetList l, Screen* from);

extern const ScreenTable TRUNKED_SET_SCREEN;
extern const ScreenTable TRUNKED_OPTIONS_SCREEN;
extern const ScreenTable CONVENTIONAL_SET1_SCREEN;
extern const ScreenTable CONVENTIONAL_SET2_SCREEN;
extern const ScreenTable CONVENTIONAL_OPTIONS_SCREEN;
extern const ScreenTable GROUP_SET_SCREEN;
extern const ScreenTable GROUP_OPTIONS_SCREEN;
extern const ScreenTable FREQ_SET_LIST_SCREEN;
extern const ScreenTable GROUP_SET_LIST_SCREEN;
extern const ScreenTable ICALL_SET_LIST_SCREEN;
extern const ScreenTable PHONE_SET_LIST_SCREEN;

}  // namespace ed
