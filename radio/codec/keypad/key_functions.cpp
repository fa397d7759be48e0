// The key-function table, the radio key codes and the keypad toggle lists.
#include "radio/codec/keypad/key_functions.h"

// Name and radio key code of a key function share one position in two parallel tables, and the
// look-ups scan one table to answer with the code or the index. Moving, adding or dropping an
// entry therefore needs the same change in both. A miss gives 0, the same answer as entry 0, so
// callers cannot tell the two apart. The toggle slots are separate data, searched by slot number.
const std::array<const char*, KEY_FUNCTION_COUNT> KEY_FUNCTION_TABLE = {
    "",     "ALM",   "ALM2", "CLR",   "DIS",  "DSKEY", "XQP1S", "EMER",  "ENC1",  "ENC2",  "EXPTT",
    "SPKR", "GRP",   "HOME", "SLHRN", "IND",  "MAC1",  "MAC2",  "MAC3",  "MAC4",  "MAC5",  "MAC6",
    "MAC7", "MAC8",  "MAC9", "MAC10", "MENU", "MSG",   "MUTE",  "MUTE1", "MUTE2", "NODAT", "NOIS",
    "OPT1", "PA",    "PHN",  "PVT",   "PTT",  "RAD",   "RAD1",  "RAD2",  "REV",   "SG1",   "SG2",
    "SG3",  "SG4",   "SG5",  "SLRST", "SL1",  "SL2",   "SL3",   "SL4",   "SL5",   "SL6",   "SL7",
    "SL8",  "SQLCH", "STAT", "ST0",   "ST1",  "ST2",   "ST3",   "ST4",   "ST5",   "ST6",   "ST7",
    "ST8",  "ST9",   "SYS",  "TALK",  "WAIL", "YELP",
};

const std::array<uint8_t, KEY_FUNCTION_COUNT> RADIO_KEY_CODE_TABLE = {
    0x00, 0xAA, 0x9D, 0x90, 0xA5, 0xB3, 0x97, 0x8C, 0x1A,  //  0 ..  8
    0x1C, 0x8B, 0xAB, 0x99, 0x8F, 0xCD, 0x95, 0xDC, 0xDD,  //  9 .. 17
    0xDE, 0xDF, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0x93,  // 18 .. 26
    0xA2, 0xD1, 0xD2, 0xD3, 0xBB, 0xB5, 0xB6, 0xAF, 0x96,  // 27 .. 35
    0xB2, 0x8A, 0xCE, 0xCF, 0xD0, 0xA8, 0x61, 0x62, 0x63,  // 36 .. 44
    0x64, 0x65, 0xCC, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9,  // 45 .. 53
    0xCA, 0xCB, 0xC1, 0xA1, 0x71, 0x72, 0x73, 0x74, 0x75,  // 54 .. 62
    0x76, 0x77, 0x78, 0x79, 0x7A, 0x98, 0xBC, 0xC2, 0xC3,  // 63 .. 71
};

// Slots 16 and 23 are partners, so this list and the next read across at one index: 0 is SCAN
// alone, 1 is SCAN with PRI, 2 is neither. That is why SCAN stands here twice.
const KeypadToggleList KEYPAD_TOGGLE_SCAN = {"SCAN ", "SCAN ", "     ", ""};
const KeypadToggleList KEYPAD_TOGGLE_PRIORITY = {"     ", " PRI ", "     ", ""};
const KeypadToggleList KEYPAD_TOGGLE_SELECTOR = {"SYS  ", "GRP  ", "     ", ""};
const KeypadToggleList KEYPAD_TOGGLE_UP = {"SYSUP", "GRPUP", "     ", ""};
const KeypadToggleList KEYPAD_TOGGLE_DOWN = {"SYSDN", "GRPDN", "     ", ""};

const std::array<KeypadToggleSlot, KEYPAD_TOGGLE_SLOT_COUNT> KEYPAD_TOGGLE_SLOTS = {{
    {16, &KEYPAD_TOGGLE_SCAN, 23},
    {23, &KEYPAD_TOGGLE_PRIORITY, 16},
    {21, &KEYPAD_TOGGLE_SELECTOR, -1},
    {20, &KEYPAD_TOGGLE_UP, 19},
    {19, &KEYPAD_TOGGLE_DOWN, 20},
}};

const KeypadToggleSlot* keypad_toggle_slot(int slot) {
  // Must iterate by reference: the address of a loop copy would dangle after the return.
  for (const KeypadToggleSlot& t : KEYPAD_TOGGLE_SLOTS)
    if (t.slot == slot) return &t;
  return nullptr;
}

uint8_t key_code_by_name(std::string_view name) {
  // Padding counts in the comparison: "GRP" gives 0x99 from position 12, but the toggle text "GRP
  // " matches nothing and gives 0.
  for (int i = 0; i < KEY_FUNCTION_COUNT; ++i)
    if (name == KEY_FUNCTION_TABLE[size_t(i)]) return RADIO_KEY_CODE_TABLE[size_t(i)];
  return 0;
}

uint8_t key_code_fix_emer(uint8_t code, uint8_t fallback) {
  constexpr uint8_t EMER_CODE = 0x8C, EMER_SECOND = 0x8E;
  return code == EMER_CODE ? EMER_SECOND : fallback;
}

int key_index_by_code(uint8_t code) {
  for (int i = 0; i < KEY_FUNCTION_COUNT; ++i)
    if (RADIO_KEY_CODE_TABLE[size_t(i)] == code) return i;
  return 0;
}
