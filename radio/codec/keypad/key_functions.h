// The key functions of the Taven control units: the 72 key-function names and the radio
// key code of each (the keypad editor's choice list and the keypad data's codes), the five
// toggle lists of the keypad's toggle slots, and the name/code look-ups that the keypad
// data builder and the key map table share.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

constexpr int KEY_FUNCTION_COUNT = 72;

// Index 0 is the empty name (code 0).
extern const std::array<const char*, KEY_FUNCTION_COUNT> KEY_FUNCTION_TABLE;
extern const std::array<uint8_t, KEY_FUNCTION_COUNT> RADIO_KEY_CODE_TABLE;

// ---- toggle lists ---------------------------------------------------------------------------
// Three 5-character texts, then the empty text that ends the list.
constexpr int TOGGLE_ENTRIES = 3;
using KeypadToggleList = std::array<const char*, TOGGLE_ENTRIES + 1>;
extern const KeypadToggleList KEYPAD_TOGGLE_SCAN;      // slot 16
extern const KeypadToggleList KEYPAD_TOGGLE_PRIORITY;  // slot 23
extern const KeypadToggleList KEYPAD_TOGGLE_SELECTOR;  // slot 21
extern const KeypadToggleList KEYPAD_TOGGLE_UP;        // slot 20
extern const KeypadToggleList KEYPAD_TOGGLE_DOWN;      // slot 19

// The toggle slots: each slot's list and the slot stepped with it (-1 for none).
struct KeypadToggleSlot {
  int slot;
  const KeypadToggleList* list;
  int partner;
};
constexpr int KEYPAD_TOGGLE_SLOT_COUNT = 5;
extern const std::array<KeypadToggleSlot, KEYPAD_TOGGLE_SLOT_COUNT> KEYPAD_TOGGLE_SLOTS;
// The toggle slot entry of a slot, or nullptr when the slot is not a toggle.
const KeypadToggleSlot* keypad_toggle_slot(int slot);

// ---- look-ups -------------------------------------------------------------------------------
// The radio key code of the entry whose name equals `name` exactly (case-sensitive, whole
// text); 0 when none does (the empty name included).
uint8_t key_code_by_name(std::string_view name);
// 0x8E for the code of "EMER" (0x8C), else the fallback.
uint8_t key_code_fix_emer(uint8_t code, uint8_t fallback);
// The first index whose radio key code equals the code; 0 when none does.
int key_index_by_code(uint8_t code);
