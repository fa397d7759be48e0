// The two menu item tables (also the trunked and conventional key-name tables) and the
// one rule for menu codes that every consumer (image codec, editor, printout) follows.
//
// A menu item code is a position in its table: MENU_ITEMS_1 serves menu 1 (bytes 0..19 of
// the ProgrammableMenu) and the trunked key names, MENU_ITEMS_2 menu 2 (bytes 20..39) and
// the conventional key names. Entry 0 is eight blanks and the last entry eight NULs, both
// with code 0xFF. Item codes 1 .. (entries - 2) name items. A menu ends at its first code
// that is 0 or beyond its item table (that is, not an item code): such a code ends the
// menu there, and nothing after it belongs to the menu.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "shared/personality/records.h"

struct KeyNameEntry {
  char name[9];  // 8 characters, blank-padded, NUL
  uint8_t code;  // radio key code
  std::string_view text() const { return std::string_view(name, 8); }
};
static_assert(sizeof(KeyNameEntry) == 10);

constexpr int MENU_ITEMS_1_COUNT = 49;
constexpr int MENU_ITEMS_2_COUNT = 38;
extern const KeyNameEntry MENU_ITEMS_1[MENU_ITEMS_1_COUNT];
extern const KeyNameEntry MENU_ITEMS_2[MENU_ITEMS_2_COUNT];

// menu 1 or 2 (anything other than 2 is menu 1).
std::span<const KeyNameEntry> menu_item_table(int menu);
// The highest item code of a menu (47 for menu 1, 36 for menu 2).
int menu_item_max(int menu);
// True when code names an item of the menu (1 .. menu_item_max).
bool menu_item_valid(int menu, int code);
// The menu's item codes in order: the leading codes up to (not including) the first code
// that is 0 or beyond the table; at most 20.
int menu_item_count(const ProgrammableMenu& m, int menu);
// Item code k (0-based) of menu 1 or 2, as stored.
uint8_t menu_code(const ProgrammableMenu& m, int menu, int k);
// The entry of an item code (entry 0, the blank entry, for codes that are not items).
const KeyNameEntry& menu_item_entry(int menu, int code);

// The default menus: menu 1 = 14 1 2 19 41 3 11 16 5 7 17 13, menu 2 = 12 1 3 17 30 4 14 5
// 7 15 11, the rest 0.
void menu_defaults(ProgrammableMenu& m);

// The index of the entry whose name equals `name` padded with blanks to 8 characters (only
// its first 8 characters count), in MENU_ITEMS_1 when trunked is not 0, else in
// MENU_ITEMS_2; 255 when absent. An empty name gives the last (all-NUL) entry.
int key_name_index(std::string_view name, int trunked);
