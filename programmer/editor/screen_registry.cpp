// The editor's screens by ScreenId: each row gives the table to run or the opener to call;
// a row with neither is a screen still to be built ("<name> is not available yet").
#include "programmer/editor/screen_registry.h"

#include <iterator>
#include <string>

#include "programmer/editor/call_screens.h"
#include "programmer/editor/further_option_screens.h"
#include "programmer/editor/menu_key_screens.h"
#include "programmer/editor/radio_options_screens.h"
#include "programmer/editor/session.h"
#include "programmer/editor/set_screens.h"
#include "programmer/editor/system_screens.h"
#include "programmer/editor/taven_screens.h"
#include "programmer/editor/tone_screens.h"
#include "programmer/utility_screens.h"
#include "shared/forms/screen.h"

namespace ed {

namespace {

// With neither a calling screen nor an open session there is no personality to measure, so this
// returns 0 and shows nothing. The text window, scan options and tone encode openers follow the
// same pattern.
int open_size(Screen* from) {
  Personality* p = personality_for(from);
  return p ? personality_size_screen(*p) : 0;
}
int open_text_window(Screen* from) {
  Personality* p = personality_for(from);
  return p ? text_window_screen(*p) : 0;
}
// The table below holds plain function pointers that take only the calling screen, so the kind of
// list has to be fixed at compile time. Each instantiation is a separate function with that
// signature. `from` is passed on as it came, null included, without going through personality_for.
template <SetList L>
int open_list(Screen* from) {
  return open_set_list_screen(L, from);
}
template <SetKind K>
int open_call_set(Screen* from) {
  return open_call_set_screen(K, from);
}
// Same technique as open_call_set, and over the same SetKind values, but leading to the
// programmable calls: the phone kind appears in the table once through each template.
template <SetKind K>
int open_programmable(Screen* from) {
  return open_programmable_calls(K, from);
}
// From "Radio Options" the agency screen edits the personality's own partition; from a
// menu of the main form, the settings' (given to new personalities).
int open_scan_options(Screen* from) {
  Personality* p = personality_for(from);
  return p ? scan_options_run(*p) : 0;
}
// A null `from` is not replaced by the session's personality here, unlike in the openers that use
// personality_for. It selects the overload without an argument, even while a session is open, so
// passing null or a screen decides which data is edited.
int open_agency(Screen* from) {
  return from ? agency_partition_screen(from->personality()) : agency_partition_screen();
}
// The dialog takes a reference, so the pointer has to be tested before it is dereferenced.
int open_tone_encode(Screen* from) {
  Personality* p = personality_for(from);
  return p ? tone_encode_dialog(*p) : 0;
}

// One row per ScreenId, in the order of the enumeration.
const ScreenEntry ENTRIES[] = {
    {ScreenId::none, ""},
    {ScreenId::system_buttons, "Radio Personality", &SYSTEM_BUTTONS_SCREEN},
    {ScreenId::system_detail1, "Radio Personality", &SYSTEM_DETAIL1_SCREEN},
    {ScreenId::system_detail2, "Radio Personality", &SYSTEM_DETAIL2_SCREEN},
    {ScreenId::p1_scan, "TRAXO Conventional Priority Scan", &P1_SCAN_SCREEN},
    {ScreenId::radio_options, "Radio Options", &RADIO_OPTIONS_SCREEN},
    {ScreenId::portable_options, "Portable Radio Options", &PORTABLE_SCREEN},
    {ScreenId::taven_options, "TAVEN Only Radio Options", &TAVEN_OPTIONS_SCREEN},
    {ScreenId::programmable_menus, "Programmable Menus", &MENU_SCREEN},
    {ScreenId::dtmf_options, "Dtmf Options", &DTMF_SCREEN},
    {ScreenId::power_up, "Power Up Settings", &POWER_UP_SCREEN},
    {ScreenId::scan_options, "Scan  Options", nullptr, open_scan_options},
    {ScreenId::supervisory, "Supervisory Functions", &SUPERVISORY_SCREEN},
    {ScreenId::vorn83, "Vorn 83 Data", nullptr, vorn83_open},
    {ScreenId::system_scan, "System Scan", nullptr, system_scan_open},
    {ScreenId::qzstar, "QZ-STAR Options", &QZSTAR_SCREEN},
    {ScreenId::secuvox, "Secuvox Options", &SECUVOX_SCREEN},
    {ScreenId::programmable_phone_calls, "Programmable Phone Calls", nullptr,
     open_programmable<SetKind::phone>},
    {ScreenId::programmable_icalls, "Programmable Individual Calls", nullptr,
     open_programmable<SetKind::icall>},
    {ScreenId::macros, "Macros", nullptr, macro_screen_open},
    {ScreenId::agency_partition, "Agency Partition Data", nullptr, open_agency},
    {ScreenId::timeouts, "Radio Timeouts", &TIMEOUTS_SCREEN},
    {ScreenId::data_options, "Radio Data Options", &DATA_OPTIONS_SCREEN},
    {ScreenId::status_message_keys, "Status / Message Keys", &STATUS_MESSAGE_KEYS_SCREEN},
    {ScreenId::band_split_info, "Band Split Information", &BAND_SPLIT_INFO_SCREEN},
    {ScreenId::text_window, "Text Window", nullptr, open_text_window},
    {ScreenId::tone_encode, "Tone Encode Settings", nullptr, open_tone_encode},
    {ScreenId::diagnostics, "Radio Diagnostics Options", &DIAGNOSTICS_SCREEN},
    {ScreenId::veltrane, "Vel-Trane", &VELTRANE_SCREEN},
    {ScreenId::wide_area_scan, "Wide Area System Scan", &WIDE_AREA_SCAN_SCREEN},
    {ScreenId::qvr_options, "QVR Only Radio Options", &QVR_OPTIONS_SCREEN},
    {ScreenId::kolib_options, "Kolib Portable Radio Options", &KOLIB_OPTIONS_SCREEN},
    {ScreenId::knob_options, "QVR-1 Knob Options", &KNOB1_SCREEN},
    {ScreenId::qvr1_key_map, "QVR-I Key Map", &QVR1_KEY_MAP_SCREEN},
    {ScreenId::qvr2_key_map, "QVR-II Key Map", &QVR2_KEY_MAP_SCREEN},
    {ScreenId::qvr_scan_key_map, "QVR-Scan Key Map", &QVR_SCAN_KEY_MAP_SCREEN},
    {ScreenId::kolib_key_map, "Kolib Key Map", &KOLIB_KEY_MAP_SCREEN},
    {ScreenId::siren_lights, "Siren and Lights", &SIREN_SCREEN},
    {ScreenId::system_group_keys, "System / Group  Keys", &SYSTEM_GROUP_KEYS_SCREEN},
    {ScreenId::taven_speaker_alarm, "TAVEN Speaker & Alarm Options", &TAVEN_SPEAKER_ALARM_SCREEN},
    {ScreenId::taven_network, "TAVEN Network Configuration", &TAVEN_NETWORK_SCREEN},
    {ScreenId::taven_master, "TAVEN Master Radio Configuration", &TAVEN_MASTER_SCREEN},
    {ScreenId::freq_sets, "Currently Defined Frequency Sets", nullptr,
     open_list<SetList::frequency>},
    {ScreenId::group_sets, "Currently Defined Group Sets", nullptr, open_list<SetList::group>},
    {ScreenId::icall_sets, "Currently Defined Individual Call Sets", nullptr,
     open_list<SetList::icall>},
    {ScreenId::phone_sets, "Currently Defined Phone Call Sets", nullptr, open_list<SetList::phone>},
    {ScreenId::freq_set, "Frequency Set", nullptr, open_freq_set_screen},
    {ScreenId::group_set, "Group Set Summary", nullptr, open_group_set_screen},
    {ScreenId::icall_set, "Individual Call Set", nullptr, open_call_set<SetKind::icall>},
    {ScreenId::phone_set, "Phone Call Set", nullptr, open_call_set<SetKind::phone>},
    {ScreenId::personality_size, "Personality Size", nullptr, open_size},
};
// Catches a ScreenId added without a row, or a row added without a ScreenId. It compares only the
// counts: two rows in swapped places still compile, and since screen_entry indexes by the value of
// the id, each of the two ids would then open the other's screen.
static_assert(std::size(ENTRIES) == size_t(ScreenId::count));

}  // namespace

// The calling screen's personality wins over the session's, so a screen opened from another one
// edits the same data as its caller. The result is a borrowed pointer: the session or the caller's
// owner keeps the object. It is null when there is no calling screen and no session, so callers
// test it before use.
Personality* personality_for(Screen* from) {
  if (from) return &from->personality();
  return session() ? session()->p.get() : nullptr;
}

// This list is kept by hand, apart from ENTRIES, and a table added to one does not appear in the
// other. It also holds tables that no ENTRIES row names, such as KNOB2_SCREEN and
// TONE_SEQUENCE_SCREEN. Its order is not that of ScreenId, so an id must not be used as an index
// here.
const ScreenTable* const ALL_SCREEN_TABLES[] = {
    &SYSTEM_BUTTONS_SCREEN,
    &SYSTEM_DETAIL1_SCREEN,
    &SYSTEM_DETAIL2_SCREEN,
    &P1_SCAN_SCREEN,
    &SOLO_NOTICE_SCREEN,
    // the frequency and group set screens and the set lists
    &TRUNKED_SET_SCREEN,
    &TRUNKED_OPTIONS_SCREEN,
    &CONVENTIONAL_SET1_SCREEN,
    &CONVENTIONAL_SET2_SCREEN,
    &CONVENTIONAL_OPTIONS_SCREEN,
    &GROUP_SET_SCREEN,
    &GROUP_OPTIONS_SCREEN,
    &FREQ_SET_LIST_SCREEN,
    &GROUP_SET_LIST_SCREEN,
    &ICALL_SET_LIST_SCREEN,
    &PHONE_SET_LIST_SCREEN,
    // the radio options screens
    &RADIO_OPTIONS_SCREEN,
    &SECUVOX_SCREEN,
    &POWER_UP_SCREEN,
    &SUPERVISORY_SCREEN,
    &DTMF_SCREEN,
    &TIMEOUTS_SCREEN,
    &DATA_OPTIONS_SCREEN,
    &SCAN_OPTIONS_SCREEN,
    &CONVENTIONAL_SCAN_SCREEN,
    &TRUNKED_SCAN_SCREEN,
    // the system scan, QZ-STAR, portable radio, key map, macro, Vorn 83 and diagnostics screens
    &SYSTEM_SCAN_SCREEN,
    &VELTRANE_SCREEN,
    &WIDE_AREA_SCAN_SCREEN,
    &QZSTAR_SCREEN,
    &VORN83_SCREEN,
    &DIAGNOSTICS_SCREEN,
    &PORTABLE_SCREEN,
    &QVR_OPTIONS_SCREEN,
    &KOLIB_OPTIONS_SCREEN,
    &KNOB1_SCREEN,
    &KNOB2_SCREEN,
    &QVR1_KEY_MAP_SCREEN,
    &QVR2_KEY_MAP_SCREEN,
    &KOLIB_KEY_MAP_SCREEN,
    &QVR_SCAN_KEY_MAP_SCREEN,
    &MACRO_SCREEN,
    &TONE_ENCODE_SCREEN,
    &TONE_SEQUENCE_SCREEN,
    // the call screens, the menus and keys, the Taven options and the band split
    &ICALL_SCREEN,
    &PHONE_CALL_SCREEN,
    &MENU_SCREEN,
    &SYSTEM_GROUP_KEYS_SCREEN,
    &STATUS_MESSAGE_KEYS_SCREEN,
    &BAND_SPLIT_INFO_SCREEN,
    &TAVEN_OPTIONS_SCREEN,
    &SIREN_SCREEN,
    &TAVEN_SPEAKER_ALARM_SCREEN,
    &TAVEN_NETWORK_SCREEN,
    &TAVEN_MASTER_SCREEN,
};
// Taken from the array itself, so it follows when tables are added or removed.
const int ALL_SCREEN_TABLE_COUNT = int(std::size(ALL_SCREEN_TABLES));

// The result refers to a static row, so it stays valid and must not be freed.
const ScreenEntry& screen_entry(ScreenId id) {
  const auto i = size_t(id);
  // An id outside the table gets the row of ScreenId::none, which has neither table nor opener.
  // ScreenId::count, for example, equals the number of rows, fails the comparison and yields row
  // 0. A negative value would become a very large size_t and end there too.
  return i < std::size(ENTRIES) ? ENTRIES[i] : ENTRIES[0];
}

// `name` must not be null, since a std::string is built from it.
void screen_not_available(const char* name) {
  message_box_curses(14, std::string(name) + " is not available yet", MSGBOX_WAIT);
}

// Returns whatever the opener or run_screen returns, or 1 after the message that the screen is not
// available.
int open_screen(ScreenId id, Screen* from) {
  const ScreenEntry& e = screen_entry(id);
  // The opener comes first, before any personality is looked up, because an opener may accept
  // having none: open_agency does with a null `from`. A row with both an opener and a table would
  // use only the opener.
  if (e.opener) return e.opener(from);
  Personality* p = personality_for(from);
  // A table can only run over a personality. When there is none, control falls through to the same
  // message that a row with neither table nor opener gets.
  if (e.table && p) return run_screen(*e.table, *p);
  screen_not_available(e.name);
  return 1;
}

// Maps a number from 0 to 3 to a set list: 0 frequency, 1 group, 2 individual call, 3 phone. With
// 2, for example, open_screen finds the icall_sets row and calls open_list<SetList::icall> with a
// null screen. The order of LISTS is therefore part of what callers rely on.
int open_set_list(int which) {
  static constexpr ScreenId LISTS[] = {ScreenId::freq_sets, ScreenId::group_sets,
                                       ScreenId::icall_sets, ScreenId::phone_sets};
  // The range is tested before LISTS is indexed; any other number opens nothing and returns 0.
  return which >= 0 && which < 4 ? open_screen(LISTS[which], nullptr) : 0;
}

}  // namespace ed
