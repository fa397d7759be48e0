// The default key assignments of the System and Scan Control Unit maps.
#include "radio/codec/keypad/keymap_defaults.h"

namespace {

// Default keys are written into a keypad record from two constant tables, one for each control
// unit map. A single loop does the writing, and two small wrappers pair each table with its map.
// Slots absent from a table keep what the record already held.
constexpr int8_t KEPT = KEYMAP_INDEX_KEPT;
// Position of "GRP  " in KEYPAD_TOGGLE_SELECTOR. It keeps slot 21's index byte in step with its
// text, so reordering that list means changing this too.
constexpr int8_t SELECTOR_GRP = 1;

constexpr KeymapDefault SYSTEM_DEFAULTS[] = {
    {0, "EMER", KEPT},   {1, "CLR", KEPT},
    {2, "MENU", KEPT},   {3, "OPT1", KEPT},
    {4, "IND", KEPT},    {5, "", KEPT},
    {6, "", KEPT},       {7, "", KEPT},
    {8, "DIS", KEPT},    {9, "MSG", KEPT},
    {10, "", KEPT},      {11, "GRP", KEPT},
    {12, "PHN", KEPT},   {13, "STAT", KEPT},
    {14, "", KEPT},      {15, "SYS", KEPT},
    {16, "SCAN ", KEPT}, {17, "SCNDL", KEPT},
    {18, "SCNAD", KEPT}, {19, "SYSDN", KEPT},
    {20, "SYSUP", KEPT}, {21, "GRP  ", SELECTOR_GRP},
    {22, " VOL ", KEPT},
};

constexpr KeymapDefault SCAN_DEFAULTS[] = {
    {0, "EMER", KEPT},           {1, "CLR", KEPT},    {2, "MENU", KEPT},
    {3, "OPT1", KEPT},           {16, "SCAN ", KEPT}, {17, "SCNDL", KEPT},
    {18, "SCNAD", KEPT},         {19, "SYSDN", KEPT}, {20, "SYSUP", KEPT},
    {21, "GRP  ", SELECTOR_GRP}, {22, " VOL ", KEPT},
};

}  // namespace

const std::span<const KeymapDefault> KEYMAP_SYSTEM_DEFAULTS{SYSTEM_DEFAULTS};
const std::span<const KeymapDefault> KEYMAP_SCAN_DEFAULTS{SCAN_DEFAULTS};

void keymap_defaults_apply(KeypadFileRecord& r, KeypadMap map, std::span<const KeymapDefault> d) {
  for (const KeymapDefault& e : d) {
    keypad_slot_name_set(r, map, e.slot, e.text);
    // The test must come before the cast, since uint8_t(-1) would store 255 as the toggle index.
    if (e.index != KEYMAP_INDEX_KEPT) keypad_slot_index_set(r, map, e.slot, uint8_t(e.index));
  }
}

void keymap_system_defaults(KeypadFileRecord& r) {
  keymap_defaults_apply(r, KeypadMap::system, KEYMAP_SYSTEM_DEFAULTS);
}

void keymap_scan_defaults(KeypadFileRecord& r) {
  keymap_defaults_apply(r, KeypadMap::scan, KEYMAP_SCAN_DEFAULTS);
}
