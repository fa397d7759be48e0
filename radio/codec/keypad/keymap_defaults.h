// The default key assignments of the two Taven control unit maps, as the keypad editor's
// New and DefKey write them into a working keypad.
#pragma once
#include <cstdint>
#include <span>

#include "radio/codec/keypad/keypad_file.h"

// One default: a slot's text and, where the default chooses a toggle entry, its index
// (KEYMAP_INDEX_KEPT: the slot's index byte is left as it is).
constexpr int KEYMAP_INDEX_KEPT = -1;
struct KeymapDefault {
  uint8_t slot;
  const char* text;
  int8_t index;
};

// System map: EMER, CLR, MENU, OPT1, IND, -, -, -, DIS, MSG, -, GRP, PHN, STAT, -, SYS on
// slots 0..15, "SCAN " on 16, "SCNDL" and "SCNAD" on 17 and 18, "SYSDN" and "SYSUP" on 19
// and 20 (their index bytes kept), "GRP  " (selector entry 1) on 21, " VOL " on 22.
// Slots 23 and 24 are not touched.
extern const std::span<const KeymapDefault> KEYMAP_SYSTEM_DEFAULTS;
// Scan map: the same on slots 0..3 and 16..22; slots 4..15, 23 and 24 are not touched.
extern const std::span<const KeymapDefault> KEYMAP_SCAN_DEFAULTS;

// Writes a map's defaults into the record.
void keymap_defaults_apply(KeypadFileRecord& r, KeypadMap map, std::span<const KeymapDefault> d);
void keymap_system_defaults(KeypadFileRecord& r);
void keymap_scan_defaults(KeypadFileRecord& r);
