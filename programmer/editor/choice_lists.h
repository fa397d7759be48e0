// The personality editor's choice lists: the items exactly as stored and shown, with their
// padding. Every list ends with an empty item (not counted in `count`); the three key
// function lists and the macro keystroke list also begin with one (counted).
#pragma once
#include <cstdint>

namespace ed {

struct ChoiceList {
  const char* const* items = nullptr;  // count items, then the empty end item
  int count = 0;
  const uint8_t* codes = nullptr;  // the stored code of each item; null: its index
};

extern const ChoiceList CALL_TYPES;
extern const ChoiceList QVR1_BUTTONS;
extern const ChoiceList QVR2_BUTTONS;
extern const ChoiceList TAVEN_BUTTONS;
extern const ChoiceList KNOB_CALL_TYPES;
extern const ChoiceList BAND_SPLITS;
extern const ChoiceList BAND_SPLIT_NAMES;
extern const ChoiceList ALARM_OUTPUT_MODES;
extern const ChoiceList NETWORK_TERMINATION;
extern const ChoiceList SCAN_LIST;
extern const ChoiceList P1_PROGRAMMING;
extern const ChoiceList QZSTAR_EMERGENCY;
extern const ChoiceList QZSTAR_MODES;
extern const ChoiceList VEHICULAR_CHARGER;
extern const ChoiceList VOICE_MODES;
extern const ChoiceList KEY_SELECTIONS;
extern const ChoiceList RECEIVED_AUDIO;
extern const ChoiceList PARITY;
extern const ChoiceList BAUD_RATES;
extern const ChoiceList ACTIVATION;
extern const ChoiceList TRANSMIT_POWER;
extern const ChoiceList KNOB_MODES;
extern const ChoiceList QVR1_KEY_FUNCTIONS;   // 41 names after the leading empty item
extern const ChoiceList QVR2_KEY_FUNCTIONS;   // 56
extern const ChoiceList TAVEN_KEY_FUNCTIONS;  // 71
extern const ChoiceList MACRO_KEYSTROKES;     // 100
// The frequency sets' lists: control channel limits (a trunked set's cc_limit 0..3), the
// bandwidths (item 1 "12.5" for a set bit 0, item 0 " 25 " for a clear one) and the
// conventional channels' Y/N choices (stored as the character 'Y' or 'N').
extern const ChoiceList CC_LIMITS;
extern const ChoiceList BANDWIDTHS;
extern const ChoiceList YES_NO_CODES;
// The tone encode and tone sequence screens: the basis of the tone encode, the system
// triggers (by tone_trigger 1..6), the encoding types and each type's triggers.
extern const ChoiceList TONE_BASIS;
extern const ChoiceList SYSTEM_TRIGGERS;
extern const ChoiceList ENCODING_TYPES;
extern const ChoiceList K83_TRIGGERS;
extern const ChoiceList GENERIC_TRIGGERS;
extern const ChoiceList FIVE_ONE_TRIGGERS;
// Two-valued choices shown as texts ("Enable "/"Disable" and the like).
extern const ChoiceList ENABLE_DISABLE;
// The system scan, Vorn 83, diagnostics and macro screens' own lists.
extern const ChoiceList SCAN_TYPES;      // "Veltrane", "Wide Area", "Disable "
extern const ChoiceList VELTRANE_MODES;  // bit clear "Fix", set "Dyn"
extern const ChoiceList SCAN_CELLS;      // coded: "On" 1, "Off" 0
extern const ChoiceList K83_TYPES;       // bit clear blank, set "QZ"
extern const ChoiceList TONE_GROUPS;     // bit clear "1", set "2"
extern const ChoiceList DIAGNOSTIC_FUNCTIONS;
extern const ChoiceList DIAGNOSTICS_PARITY;  // "None", "Even", "Odd " (this screen's order)
extern const ChoiceList MACRO_MODES;
// The siren codes (0 off, 1 Wail .. 5 AirHn) and modes (0 toggle, 1 Mon, 2 Time) of the
// siren and lights table.
extern const ChoiceList SIREN_CODES;
extern const ChoiceList SIREN_MODES;
// The menu item names of the two programmable menus in item code order (code 0, no item,
// is the blank first item).
extern const ChoiceList MENU_1_ITEMS;
extern const ChoiceList MENU_2_ITEMS;

// Every list above with its name (the structural test walks them).
struct NamedList {
  const char* name;
  const ChoiceList* list;
};
extern const NamedList ALL_CHOICE_LISTS[];
extern const int ALL_CHOICE_LIST_COUNT;

}  // namespace ed
