// The menu item tables, the rule for the codes of a menu, the default menus and the
// key-name lookup.
#include "shared/personality/menus.h"

#include <algorithm>
#include <iterator>
#include <string>

// Turns the item codes stored in a menu into names and key codes, and names back into positions. A
// code is a position in one of these tables, so moving or inserting an entry changes the meaning
// of menus already stored. menu_item_table picks the table, menu_item_max takes the range from its
// size, and menu_item_valid tests a code against it; the count and the entry lookup both rely on
// that test.
const KeyNameEntry MENU_ITEMS_1[MENU_ITEMS_1_COUNT] = {
    {"        ", 0xFF},
    {"BCK LGHT", 0xA5},
    {"CONTRAST", 0xA6},
    {"DISP KEY", 0xB3},
    {"XQP1SCAN", 0x97},
    {"EXTALARM", 0xAA},
    {"EXTALRM2", 0x9D},
    {"EXT SPKR", 0xAB},
    {"PROFEAT ", 0x14},
    {"GRP  SEL", 0x99},
    {"HOME    ", 0x8F},
    {"IND CALL", 0x95},
    {"INVERT  ", 0xA0},
    {"KEY LOAD", 0xA7},
    {"KEY LOCK", 0xA3},
    {"NO DATA ", 0xBB},
    {"PHN CALL", 0x96},
    {"PUB ADDR", 0xAF},
    {"PRIVATE ", 0xB2},
    {"REVISION", 0xA8},
    {"SCAN    ", 0x92},
    {"SCAN ADD", 0x9B},
    {"SCAN DEL", 0x9C},
    {"SCAN A/D", 0xB8},
    {"STATUS  ", 0xA1},
    {"STATUS 0", 0x71},
    {"STATUS 1", 0x72},
    {"STATUS 2", 0x73},
    {"STATUS 3", 0x74},
    {"STATUS 4", 0x75},
    {"STATUS 5", 0x76},
    {"STATUS 6", 0x77},
    {"STATUS 7", 0x78},
    {"STATUS 8", 0x79},
    {"STATUS 9", 0x7A},
    {"SYS  SEL", 0x98},
    {"SYSGRP 1", 0x61},
    {"SYSGRP 2", 0x62},
    {"SYSGRP 3", 0x63},
    {"SYSGRP 4", 0x64},
    {"SYSGRP 5", 0x65},
    {"TX POWER", 0xA9},
    {"RADIO   ", 0xCE},
    {"RADIO 1 ", 0xCF},
    {"RADIO 2 ", 0xD0},
    {"MUTE    ", 0xD1},
    {"MUTE 1  ", 0xD2},
    {"MUTE 2  ", 0xD3},
    {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0xFF},
};

// Positions here do not carry over to the first table: KEY LOCK is 12 in this one and 14 there.
// Key codes can also stand for different names, as 0x99 is CHN SEL here and GRP SEL there.
const KeyNameEntry MENU_ITEMS_2[MENU_ITEMS_2_COUNT] = {
    {"        ", 0xFF}, {"BCK LGHT", 0xA5},
    {"CHN SEL ", 0x99}, {"CONTRAST", 0xA6},
    {"DISP KEY", 0xB3}, {"EXTALARM", 0xAA},
    {"EXTALRM2", 0x9D}, {"EXT SPKR", 0xAB},
    {"PROFEAT ", 0x14}, {"HOME    ", 0x8F},
    {"INVERT  ", 0xA0}, {"KEY LOAD", 0xA7},
    {"KEY LOCK", 0xA3}, {"NOISBLKR", 0xB5},
    {"PHN CALL", 0x96}, {"PUB ADDR", 0xAF},
    {"PRIVATE ", 0xB2}, {"REVISION", 0xA8},
    {"SCAN    ", 0x92}, {"SCAN ADD", 0x9B},
    {"SCAN DEL", 0x9C}, {"SCAN A/D", 0xB8},
    {"SQUELCH ", 0xC1}, {"SYS  SEL", 0x98},
    {"SYSGRP 1", 0x61}, {"SYSGRP 2", 0x62},
    {"SYSGRP 3", 0x63}, {"SYSGRP 4", 0x64},
    {"SYSGRP 5", 0x65}, {"TALKARND", 0xBC},
    {"TX POWER", 0xA9}, {"RADIO   ", 0xCE},
    {"RADIO 1 ", 0xCF}, {"RADIO 2 ", 0xD0},
    {"MUTE    ", 0xD1}, {"MUTE 1  ", 0xD2},
    {"MUTE 2  ", 0xD3}, {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0xFF},
};

namespace {

constexpr uint8_t DEFAULT_MENU_1[] = {14, 1, 2, 19, 41, 3, 11, 16, 5, 7, 17, 13};
constexpr uint8_t DEFAULT_MENU_2[] = {12, 1, 3, 17, 30, 4, 14, 5, 7, 15, 11};

size_t menu_base(int menu) {
  return menu == 2 ? ProgrammableMenu::MENU_ITEMS : 0;
}

}  // namespace

std::span<const KeyNameEntry> menu_item_table(int menu) {
  if (menu == 2) return MENU_ITEMS_2;
  return MENU_ITEMS_1;
}

int menu_item_max(int menu) {
  // The last index is the size less 1 and belongs to the closing entry, so the last item is one
  // below: 49 - 2 = 47.
  return static_cast<int>(menu_item_table(menu).size()) - 2;
}

bool menu_item_valid(int menu, int code) {
  return code >= 1 && code <= menu_item_max(menu);
}

uint8_t menu_code(const ProgrammableMenu& m, int menu, int k) {
  // Position 20 of menu 1 would otherwise read the first byte of menu 2. The 0 returned is also
  // the value that ends a menu.
  if (k < 0 || k >= static_cast<int>(ProgrammableMenu::MENU_ITEMS)) return 0;
  return m.b[menu_base(menu) + size_t(k)];
}

int menu_item_count(const ProgrammableMenu& m, int menu) {
  int n = 0;
  while (n < static_cast<int>(ProgrammableMenu::MENU_ITEMS) &&
         menu_item_valid(menu, menu_code(m, menu, n)))
    ++n;
  return n;
}

const KeyNameEntry& menu_item_entry(int menu, int code) {
  auto table = menu_item_table(menu);
  return menu_item_valid(menu, code) ? table[size_t(code)] : table[0];
}

void menu_defaults(ProgrammableMenu& m) {
  // Clearing first puts a 0 behind the 12 and 11 default codes, which ends each menu there.
  m.b.fill(0);
  std::copy(std::begin(DEFAULT_MENU_1), std::end(DEFAULT_MENU_1), m.b.begin());
  std::copy(std::begin(DEFAULT_MENU_2), std::end(DEFAULT_MENU_2),
            m.b.begin() + ProgrammableMenu::MENU_ITEMS);
}

int key_name_index(std::string_view name, int trunked) {
  auto table = menu_item_table(trunked ? 1 : 2);
  // This must come before the padding, since an empty name would become eight blanks and match
  // entry 0.
  if (name.empty()) return static_cast<int>(table.size()) - 1;
  std::string padded(name.substr(0, 8));
  padded.resize(8, ' ');
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].text() == padded) return static_cast<int>(i);
  // Both tables are far shorter than 255, so this cannot be mistaken for a position.
  return 255;
}
