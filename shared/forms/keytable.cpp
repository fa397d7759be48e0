// The key translation table and read_key.
#include <array>

#include "shared/forms/form.h"
#include "shared/forms/screen.h"

namespace {

constexpr int NONE = -1;

// The key value each entry serves: an ASCII control character, or the scan code of an
// extended key (the second byte a DOS keyboard read gives after the 0).
constexpr int ENTRY_VALUE[KEY_TABLE_SIZE] = {
    127, 26,   5,  9,  75, 115,  77,  116,  72,   13,    // 0..9
    80,  NONE, 82, 8,  83, NONE, 24,  71,   79,   117,   // 10..19
    73,  81,   43, 45, 15, 42,   114, NONE, NONE, NONE,  // 20..29
    59,  60,   61, 62, 63, 64,   65,  66,   67,   68,    // 30..39: F1..F10
    84,  85,   86, 87, 88, 89,   90,  91,   92,   93,    // 40..49: Shift-F1..F10
    94,  95,   96, 97, 98, 99,   100, 101,  102,  103,   // 50..59: Ctrl-F1..F10
};

constexpr std::array<int8_t, KEY_TABLE_SIZE> DEFAULTS = {
    KEY_CLEAR,
    0,
    KEY_CTRL_E,
    KEY_TAB,
    KEY_LEFT,
    KEY_CTRL_LEFT,
    KEY_RIGHT,
    KEY_CTRL_RIGHT,
    KEY_UP,
    KEY_ENTER,  // 0..9
    KEY_DOWN,
    0,
    KEY_INS,
    KEY_BACKSPACE,
    KEY_DEL,
    0,
    KEY_CLEAR,
    KEY_HOME,
    KEY_END,
    0,  // 10..19
    KEY_PGUP,
    KEY_PGDN,
    0,
    0,
    KEY_SHIFT_TAB,
    0,
    0,
    0,
    0,
    0,  // 20..29
    KEY_F1,
    KEY_F2,
    KEY_F3,
    KEY_F4,
    KEY_F5,
    KEY_F6,
    KEY_F7,
    KEY_F8,
    KEY_F9,
    KEY_F10,  // 30..39
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    KEY_SHIFT_F9,
    0,  // 40..49
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,  // 50..59
};

constexpr int ESC = 27;
constexpr int ESC_ENTRY = 39;  // Esc reads the F10 entry

}  // namespace

std::array<int8_t, KEY_TABLE_SIZE> KeyTranslationTable = DEFAULTS;

int8_t* const FunctionKeyCodeRow = &KeyTranslationTable[FKEY_ROW_FIRST];

void key_table_reset() {
  KeyTranslationTable = DEFAULTS;
}

int read_key() {
  const int word = screen_read_key();
  if (word < 0) return KEY_F10;  // end of input: nobody can answer any more
  int value = word & 0xFF;
  if (value >= 32 && value <= 126 && value != '+' && value != '-') return value;
  if (value == 0) value = (word >> 8) & 0xFF;  // an extended key: its scan code
  if (value == ESC) return KeyTranslationTable[ESC_ENTRY];
  for (int i = 0; i < KEY_TABLE_SIZE; ++i) {
    if (ENTRY_VALUE[i] != value) continue;
    const int code = KeyTranslationTable[i];
    if (code == 0 && (value == '+' || value == '-')) return value;
    return code;
  }
  return KEY_IGNORED;
}
