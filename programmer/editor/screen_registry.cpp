// The editor's screens by ScreenId: each row gives the table to run or the opener to call;
// a row with neither is a screen still to be built ("<name> is not available yet").
#include "programmer/editor/screen_registry.h"

#include <iterator>
#include <string>

#include "programmer/editor/call_screens.h"
#include "programmer/editor/menu_key_screens.h"
#include "programmer/editor/session.h"
#include "programmer/editor/system_screens.h"
#include "programmer/editor/taven_screens.h"
#include "programmer/utility_screens.h"
#include "shared/forms/screen.h"

namespace ed {

namespace {

Personality* personality_of(Screen* from) {
  if (from) return &from->personality();
  return session() ? session()->p.get() : nullptr;
}

int open_size(Screen* from) {
  Personality* p = personality_of(from);
  return p ? personality_size_screen(*p) : 0;
}
int open_text_window(Screen* from) {
  Personality* p = personality_of(from);
  return p ? text_window_screen(*p) : 0;
}
int open_agency(Screen*) { return agency_partition_screen(); }

// One row per ScreenId, in the order of the enumeration.
const ScreenEntry ENTRIES[] = {
    {ScreenId::none, ""},
    {ScreenId::system_buttons, "Radio Personality", &SYSTEM_BUTTONS_SCREEN},
    {ScreenId::system_detail1, "Radio Personality", &SYSTEM_DETAIL1_SCREEN},
    {ScreenId::system_detail2, "Radio Personality", &SYSTEM_DETAIL2_SCREEN},
    {ScreenId::p1_scan, "TRAXO Conventional Priority Scan", &P1_SCAN_SCREEN},
    {ScreenId::radio_options, "Radio Options"},
    {ScreenId::portable_options, "Portable Radio Options"},
    {ScreenId::taven_options, "TAVEN Only Radio Options", &TAVEN_OPTIONS_SCREEN},
    {ScreenId::programmable_menus, "Programmable Menus", &MENU_SCREEN},
    {ScreenId::dtmf_options, "Dtmf Options"},
    {ScreenId::power_up, "Power Up Settings"},
    {ScreenId::scan_options, "Scan  Options"},
    {ScreenId::supervisory, "Supervisory Functions"},
    {ScreenId::vorn83, "Vorn 83 Data"},
    {ScreenId::system_scan, "System Scan"},
    {ScreenId::qzstar, "QZ-STAR Options"},
    {ScreenId::secuvox, "Secuvox Options"},
    {ScreenId::programmable_phone_calls, "Programmable Phone Calls", nullptr, open_programmable_phone_calls},
    {ScreenId::programmable_icalls, "Programmable Individual Calls", nullptr, open_programmable_icalls},
    {ScreenId::macros, "Macros"},
    {ScreenId::agency_partition, "Agency Partition Data", nullptr, open_agency},
    {ScreenId::timeouts, "Radio Timeouts"},
    {ScreenId::data_options, "Radio Data Options"},
    {ScreenId::status_message_keys, "Status / Message Keys", &STATUS_MESSAGE_KEYS_SCREEN},
    {ScreenId::band_split_info, "Band Split Information", &BAND_SPLIT_INFO_SCREEN},
    {ScreenId::text_window, "Text Window", nullptr, open_text_window},
    {ScreenId::tone_encode, "Tone Encode Settings"},
    {ScreenId::diagnostics, "Radio Diagnostics Options"},
    {ScreenId::siren_lights, "Siren and Lights", &SIREN_SCREEN},
    {ScreenId::system_group_keys, "System / Group  Keys", &SYSTEM_GROUP_KEYS_SCREEN},
    {ScreenId::taven_speaker_alarm, "TAVEN Speaker & Alarm Options", &TAVEN_SPEAKER_ALARM_SCREEN},
    {ScreenId::taven_network, "TAVEN Network Configuration", &TAVEN_NETWORK_SCREEN},
    {ScreenId::taven_master, "TAVEN Master Radio Configuration", &TAVEN_MASTER_SCREEN},
    {ScreenId::freq_sets, "Currently Defined Frequency Sets"},
    {ScreenId::group_sets, "Currently Defined Group Sets"},
    {ScreenId::icall_sets, "Currently Defined Individual Call Sets"},
    {ScreenId::phone_sets, "Currently Defined Phone Call Sets"},
    {ScreenId::freq_set, "Frequency Set"},
    {ScreenId::group_set, "Group Set Summary"},
    {ScreenId::icall_set, "Individual Call Set", nullptr, open_icall_set},
    {ScreenId::phone_set, "Phone Call Set", nullptr, open_phone_set},
    {ScreenId::personality_size, "Personality Size", nullptr, open_size},
};
static_assert(std::size(ENTRIES) == size_t(ScreenId::count));

}  // namespace

const ScreenTable* const ALL_SCREEN_TABLES[] = {
    &SYSTEM_BUTTONS_SCREEN, &SYSTEM_DETAIL1_SCREEN, &SYSTEM_DETAIL2_SCREEN, &P1_SCAN_SCREEN, &SOLO_NOTICE_SCREEN,
    // the call screens, the menus and keys, the Taven options and the band split
    &ICALL_SCREEN, &PHONE_CALL_SCREEN, &MENU_SCREEN, &SYSTEM_GROUP_KEYS_SCREEN, &STATUS_MESSAGE_KEYS_SCREEN,
    &BAND_SPLIT_INFO_SCREEN, &TAVEN_OPTIONS_SCREEN, &SIREN_SCREEN, &TAVEN_SPEAKER_ALARM_SCREEN,
    &TAVEN_NETWORK_SCREEN, &TAVEN_MASTER_SCREEN,
};
const int ALL_SCREEN_TABLE_COUNT = int(std::size(ALL_SCREEN_TABLES));

const ScreenEntry& screen_entry(ScreenId id) {
  const auto i = size_t(id);
  return i < std::size(ENTRIES) ? ENTRIES[i] : ENTRIES[0];
}

void screen_not_available(const char* name) {
  message_box_curses(14, std::string(name) + " is not available yet", MSGBOX_WAIT);
}

int open_screen(ScreenId id, Screen* from) {
  const ScreenEntry& e = screen_entry(id);
  if (e.opener) return e.opener(from);
  Personality* p = personality_of(from);
  if (e.table && p) return run_screen(*e.table, *p);
  screen_not_available(e.name);
  return 1;
}

int open_set_list(int which) {
  static constexpr ScreenId LISTS[] = {ScreenId::freq_sets, ScreenId::group_sets, ScreenId::icall_sets,
                                       ScreenId::phone_sets};
  return which >= 0 && which < 4 ? open_screen(LISTS[which], nullptr) : 0;
}

}  // namespace ed
