/*
 * Describes four option screens as constant tables, along with the small routines those tables
 * point to. A field row with last_row stands for a column of fields, and the slot number tells the
 * routines which one is meant. Check routines hold the typed text against data already stored, so
 * the order of entry matters: a menu item before the one after it, a system before its group. The
 * can_leave routines then go over the stored data of the menus and the status and message keys,
 * while the menu keys edit the stored bytes directly and refill the screen.
 */
#include "programmer/editor/menu_key_screens.h"

#include <array>
#include <string>

#include "programmer/editor/screen.h"
#include "shared/personality/lookups.h"
#include "shared/personality/menus.h"

namespace ed {

namespace {

constexpr int MENU_ITEMS = int(ProgrammableMenu::MENU_ITEMS);  // 20 a menu
constexpr int KEYS = 10;                                       // status keys, message keys
constexpr const char* NUMBERS[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                   "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};
constexpr int BAND_NAME_COUNT = 13;  // band indexes 0..12
constexpr const char* NO_BLANKS = "Can not insert blank selections in the Menu";

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

// ---- Programmable Menus
// -------------------------------------------------------------------------- A field edits item
// slot % 20 of menu 1 (slots 0..19) or menu 2 (slots 20..39).
int menu_of(int slot) {
  return slot < MENU_ITEMS ? 1 : 2;
}
// A one-byte window into the menu block, with the slot as the byte index, so menu 2 lies straight
// behind menu 1: slot 23 is item index 3 of menu 2. The slot must lie in 0..39; a negative one
// would turn into a huge offset.
std::span<uint8_t> menu_byte(Screen& s, int slot) {
  return std::span<uint8_t>(s.personality().menu.b).subspan(size_t(slot), 1);
}
// The range test comes first, so a neighbour off either end counts as no item; menu_rule at k = 19
// asks for item 20 and gets false.
bool item_at(const ProgrammableMenu& m, int menu, int k) {
  return k >= 0 && k < MENU_ITEMS && menu_item_valid(menu, menu_code(m, menu, k));
}

// A name of the menu's table; no blank left between items.
bool menu_rule(const Check& c, CheckContext& ctx) {
  const int menu = menu_of(ctx.slot), k = ctx.slot % MENU_ITEMS;
  const ProgrammableMenu& m = ctx.personality().menu;
  const std::string name = trimmed(ctx.text);
  // A blank passes when no item follows: with items at 0 to 4, position 4 may be emptied, while 2
  // is refused because 3 is still filled.
  if (name.empty()) return !item_at(m, menu, k + 1) || refuse_with(NO_BLANKS);
  if (!menu_item_valid(menu, key_name_index(ctx.text, menu == 1))) return refuse(c);
  // A name needs an item before it or the first position: with items at 0 to 4, one typed at 5
  // passes and one at 7 is refused.
  return k == 0 || item_at(m, menu, k - 1) || refuse_with(NO_BLANKS);
}
constexpr Check MENU_1_CHECK{.fn = menu_rule, .msg = "Invalid TRAXO Menu selection entered."};
constexpr Check MENU_2_CHECK{.fn = menu_rule,
                             .msg = "Invalid Conventional Menu selection entered."};

// Back: each menu holds its items without a gap.
bool menus_leave(Screen& s) {
  const ProgrammableMenu& m = s.personality().menu;
  // Insert puts a blank between items without running menu_rule, so the menus are gone over again
  // here. With a count of 3, the search covers positions 4 to 19, and a valid item there refuses
  // the leave.
  for (int menu : {1, 2}) {
    const int n = menu_item_count(m, menu);
    for (int k = n + 1; k < MENU_ITEMS; ++k)
      if (item_at(m, menu, k))
        return refuse_with(menu == 1 ? "Error: TRAXO Menu is invalid"
                                     : "Error: Conventional Menu is invalid");
  }
  return true;
}

// The menu and the item position of the field with the cursor (-1 off the menus).
int cursor_slot(KeyContext& ctx) {
  // The bind function marks a menu column: comparing it with menu_byte tells these fields from
  // others, and Insert and Remove do nothing on the -1.
  const FieldRow* r = ctx.screen.row_of(ctx.field);
  return r && r->bind.resolve == menu_byte ? ctx.screen.slot_of(ctx.field) : -1;
}

int key_default(KeyContext& ctx) {
  menu_defaults(ctx.screen.personality().menu);
  ctx.screen.fill();
  return 0;
}

// Insert: a blank item at the cursor, the items behind it one on (to be typed into).
int key_menu_insert(KeyContext& ctx) {
  const int slot = cursor_slot(ctx);
  if (slot < 0) return 0;
  auto& b = ctx.screen.personality().menu.b;
  const int menu = menu_of(slot), k = slot % MENU_ITEMS, base = slot - k;
  const int n = menu_item_count(ctx.screen.personality().menu, menu);
  if (k >= n) {
    refuse_with(NO_BLANKS);
  } else if (n == MENU_ITEMS) {
    refuse_with("The Menu holds at most 20 selections");
  } else {
    // Runs from the top down so that a byte is copied on before it is overwritten; going up would
    // spread the byte at k over the rest. With k = 3, bytes 3 to 18 of the menu move to 4 to 19.
    for (int j = MENU_ITEMS - 1; j > k; --j) b[size_t(base + j)] = b[size_t(base + j - 1)];
    b[size_t(slot)] = 0;
  }
  ctx.screen.fill();
  return 0;
}

int key_menu_remove(KeyContext& ctx) {
  const int slot = cursor_slot(ctx);
  if (slot < 0) return 0;
  auto& b = ctx.screen.personality().menu.b;
  const int k = slot % MENU_ITEMS, base = slot - k;
  // Runs upward, the opposite of Insert, so a byte is read before it is overwritten. The bound
  // stops the last read at index 19; one step more would pull the first item of menu 2 into menu
  // 1.
  for (int j = k; j + 1 < MENU_ITEMS; ++j) b[size_t(base + j)] = b[size_t(base + j + 1)];
  // The last position still holds a copy of what moved down to index 18; left there, a full menu
  // would end with one item twice.
  b[size_t(base + MENU_ITEMS - 1)] = 0;
  ctx.screen.fill();
  return 0;
}

// One row describes ten fields, rows 4 to 13 of a column, and slot_first is the slot of the
// topmost. The right column of menu 2 has (2 - 1) * 20 + 10 = 30 and so edits slots 30 to 39. The
// menu argument must agree with what menu_of finds from the slot.
constexpr FieldRow menu_column(uint8_t col, int menu, uint8_t first) {
  return {.row = 4,
          .col = col,
          .width = 8,
          .flags = UTF,
          .bind = custom(ValueType::u8, 0, 1, menu_byte),
          .codec = list_index(menu == 1 ? MENU_1_ITEMS : MENU_2_ITEMS,
                              menu == 1 ? MENU_ITEMS_1_COUNT - 1 : MENU_ITEMS_2_COUNT - 1),
          .check = menu == 1 ? MENU_1_CHECK : MENU_2_CHECK,
          .help = menu == 1 ? "menue.hlp" : "menuc.hlp",
          .text = "Enter the Menu selection or press TAB",
          .last_row = 13,
          .slot_first = uint8_t((menu - 1) * MENU_ITEMS + first)};
}
constexpr FieldRow MENU_FIELDS[] = {menu_column(9, 1, 0), menu_column(25, 1, 10),
                                    menu_column(48, 2, 0), menu_column(64, 2, 10)};

// The two headings and the item numbers 1..10 and 11..20 beside each column of items.
constexpr auto MENU_TEXTS = [] {
  // Two headings and four columns of ten numbers make 42 entries; n runs from 2 to 42, so the loop
  // and the array size must change together.
  std::array<TextRow, 2 + 4 * 10> t{};
  t[0] = {3, 14, "TRAXO Menu"};
  t[1] = {3, 51, "Conventional Menu"};
  size_t n = 2;
  for (uint8_t k = 0; k < 10; ++k) {
    const auto row = uint8_t(4 + k);
    // "10" starts one column further left than "1" to "9" so that the last digits line up; 11 to
    // 20 have two digits throughout and keep one column.
    t[n++] = {row, uint8_t(k == 9 ? 5 : 6), NUMBERS[k]};
    t[n++] = {row, 21, NUMBERS[10 + k]};
    t[n++] = {row, uint8_t(k == 9 ? 44 : 45), NUMBERS[k]};
    t[n++] = {row, 60, NUMBERS[10 + k]};
  }
  return t;
}();

constexpr KeyPage MENU_KEYS[] = {{{{"Deflt ", key_default},
                                   {},
                                   {"Insert", key_menu_insert},
                                   {"Remove", key_menu_remove},
                                   {},
                                   {},
                                   {},
                                   {},
                                   {" Help "},
                                   {" Back "}}}};

// ---- System / Group  Keys
// -------------------------------------------------------------------------
bool sg_system_rule(const Check&, CheckContext& ctx) {
  if (ctx.text.empty() || system_name_exists(ctx.personality(), ctx.text)) return true;
  return refuse_with("Error System & Group Keys:  Invalid System Name.",
                     "Must be a valid system name in the personality");
}

// A group of the key's trunked system, or a channel of its conventional one.
bool sg_group_rule(const Check&, CheckContext& ctx) {
  if (ctx.text.empty()) return true;
  Personality& p = ctx.personality();
  // Read from the stored options at the same slot, not from the neighbouring field's text, so the
  // system has to be stored before its group is checked.
  const std::string system = get(p.options, opt::SG_KEY_SYSTEM.at(size_t(ctx.slot)));
  if (system.empty())
    return refuse_with("Error - Must enter a valid System Name",
                       "       before entering a Group-Channel");
  if (!system_name_exists(p, system))
    return refuse_with("Error System & Group Keys:  Must enter a valid",
                       "        system before entering a Group-Channel");
  const bool found = system_is_conventional(p, system)
                         ? system_channel_number(p, system, ctx.text) != 0
                         : system_group_number(p, system, ctx.text) != 0;
  return found || refuse_with("Error System & Group Keys: Group-Channel Name is",
                              "Invalid. Must be a valid Group-Channel in the System");
}

// Rows 6 to 10 give each column five fields, beside the labels SG1 to SG5; both columns must count
// their slots alike, as sg_group_rule uses the group's slot to find the system.
constexpr FieldRow SG_FIELDS[] = {
    {.row = 6,
     .col = 11,
     .label = "System",
     .width = 8,
     .flags = UTF,
     .bind = options(opt::SG_KEY_SYSTEM),
     .check = {.fn = sg_system_rule},
     .help = "systmgrp.hlp",
     .text = "Enter the System Name",
     .last_row = 10},
    {.row = 6,
     .col = 27,
     .label = "Group/Channel",
     .width = 8,
     .flags = UTF,
     .bind = options(opt::SG_KEY_GROUP),
     .check = {.fn = sg_group_rule},
     .help = "sysgroup.hlp",
     .text = "Enter the Group/Channel Name",
     .last_row = 10},
};
constexpr TextRow SG_TEXTS[] = {{5, 11, "System"}, {5, 25, "Group/Channel"},
                                {6, 6, "SG1"},     {7, 6, "SG2"},
                                {8, 6, "SG3"},     {9, 6, "SG4"},
                                {10, 6, "SG5"}};

constexpr KeyPage HELP_BACK_KEYS[] = {keys_help_back()};

// ---- Status / Message Keys
// -------------------------------------------------------------------------- IDs: 0 is no key; the
// table the radio gets holds 1 to 247.
constexpr Check ID_CHECK = check_range(0, 247, "A valid ID is 0 to 247");

// Puts k in place of the first "%d": for k = 3, "Status ST%d  is invalid." is cut at 9 and becomes
// "Status ST3  is invalid." The format must contain "%d", since at + 2 is worked out without a
// test for a failed find.
std::string key_line(const char* format, int k) {
  // Built from the two halves: g++ 12 reports a false overlap in std::string::replace at -O2.
  const std::string s = format;
  const size_t at = s.find("%d");
  return s.substr(0, at) + std::to_string(k) + s.substr(at + 2);
}

// Back: a key in use has both its name and its ID.
bool keys_leave(Screen& s) {
  // No field check compares a name with its ID, so a half-filled key is caught here; the first one
  // found ends the search, status keys before message keys. A named ST3 with ID 0 is asked for an
  // ID, ID 12 without a name is asked for a name, and a key with neither passes.
  const RadioOptionsBlock& o = s.personality().options;
  for (int k = 0; k < KEYS; ++k) {
    const bool named = !text_empty(o, opt::STATUS_ALIAS.at(size_t(k)));
    const bool id = get(o, opt::STATUS_ID.at(size_t(k))) != 0;
    // The string from key_line lives until the end of the return statement, so its c_str() stays
    // valid for the whole call.
    if (named && !id)
      return refuse_with(key_line("Status ST%d  is invalid.", k).c_str(),
                         "Must enter a valid Status ID");
    if (id && !named)
      return refuse_with(key_line("Status  ST%d  is invalid.", k).c_str(),
                         "Must enter a valid Status name");
  }
  for (int k = 0; k < KEYS; ++k) {
    const bool named = !text_empty(o, opt::MESSAGE_ALIAS.at(size_t(k)));
    const bool id = get(o, opt::MESSAGE_ID.at(size_t(k))) != 0;
    if (named && !id)
      return refuse_with(key_line("Message  MS%d  is invalid.", k).c_str(),
                         "Must enter a valid Message ID");
    if (id && !named)
      return refuse_with(key_line("Message  MS%d  is invalid.", k).c_str(),
                         "Must enter a valid Message name");
  }
  return true;
}

// The first four entries span rows 3 to 12, ten fields for the ten keys that keys_leave walks
// through. The ID check has to let 0 through, or a key could not be emptied. Mode Hang Time takes
// 0 to 30 or INF, which the codec pairs with 255, a value outside the typed range.
constexpr FieldRow STATUS_FIELDS[] = {
    {.row = 3,
     .col = 11,
     .label = "Alpha",
     .width = 8,
     .flags = UTF,
     .bind = options(opt::STATUS_ALIAS),
     .help = "stsname.hlp",
     .text = "Enter the Status alpha display.",
     .last_row = 12},
    {.row = 3,
     .col = 21,
     .label = "ID",
     .format = 'B',
     .width = 3,
     .flags = FK,
     .bind = options(opt::STATUS_ID),
     .check = ID_CHECK,
     .help = "sts_id.hlp",
     .text = "Enter the Status ID (1-247).",
     .last_row = 12},
    {.row = 3,
     .col = 60,
     .label = "Alpha",
     .width = 8,
     .flags = UTF,
     .bind = options(opt::MESSAGE_ALIAS),
     .help = "msgname.hlp",
     .text = "Enter the Message alpha display.",
     .last_row = 12},
    {.row = 3,
     .col = 70,
     .label = "ID",
     .format = 'B',
     .width = 3,
     .flags = FK,
     .bind = options(opt::MESSAGE_ID),
     .check = ID_CHECK,
     .help = "msg_id.hlp",
     .text = "Enter the Message ID (1-247).",
     .last_row = 12},
    {.row = 5,
     .col = 46,
     .label = "Mode Hang Time:",
     .label_left = true,
     .width = 3,
     .flags = UTF,
     .bind = options(opt::MODE_HANG_TIME),
     .codec = scaled(1, "INF", 255),
     .check = check_range_code_or(0, 30, "INF", 199),
     .help = "stshngt.hlp",
     .text = "Enter Hang Time (0 - 30) or INF (Infinite)"},
    {.row = 7,
     .col = 46,
     .label = "Select Time:",
     .label_left = true,
     .format = 'B',
     .width = 2,
     .flags = FK,
     .bind = options(opt::STATUS_SELECT_TIME),
     .check = check_range(0, 30, "Valid Select Time range is 0 to 30"),
     .help = "stsselt.hlp",
     .text = "Enter Status/Message Select Time (0-30)"},
    {.row = 14,
     .col = 22,
     .label = "Transmit Type:",
     .label_left = true,
     .kind = Kind::toggle,
     .width = 4,
     .bit = 0,
     .bind = options(opt::STATUS_FLAGS),
     .help = "ststrns.hlp",
     .text = "Poll/Auto"},
};
constexpr TextRow STATUS_TEXTS[] = {
    {2, 3, "Status"},  {2, 12, "Alpha"}, {2, 21, "ID"},    {2, 52, "Message"}, {2, 61, "Alpha"},
    {2, 70, "ID"},     {3, 5, "ST0"},    {4, 5, "ST1"},    {5, 5, "ST2"},      {6, 5, "ST3"},
    {7, 5, "ST4"},     {8, 5, "ST5"},    {9, 5, "ST6"},    {10, 5, "ST7"},     {11, 5, "ST8"},
    {12, 5, "ST9"},    {3, 53, "MSG 0"}, {4, 53, "MSG 1"}, {5, 53, "MSG 2"},   {6, 53, "MSG 3"},
    {7, 53, "MSG 4"},  {8, 53, "MSG 5"}, {9, 53, "MSG 6"}, {10, 53, "MSG 7"},  {11, 53, "MSG 8"},
    {12, 53, "MSG 9"},
};

// ---- Band Split Information (the personality's band, shown)
// ------------------------------------------
std::string band_split_text(Screen& s, int) {
  const int code = get(s.personality().header, hdr::BAND_CODE);
  // The position alone is no proof of a match, so the entry is compared with the code; a code not
  // in the list, or a position past the names, shows as empty text.
  const int i = band_list_index(code);
  return BAND_LIST[i] == code && i < BAND_SPLITS.count ? BAND_SPLITS.items[i] : "";
}

// The channel offset of the band kind: 800/900 MHz, VHF/UHF, low band.
std::string offset_text(Screen& s, int) {
  switch (get(s.personality().header, hdr::BAND_KIND)) {
    case 0:
      return "  12.5  Khz";
    case 1:
      return "5 or 6.25 Khz";
    case 2:
      return "  5  Khz";
    default:
      return "Unknown";
  }
}

constexpr FieldRow band_limit(uint8_t row, const char* label, F64Field f) {
  return {.row = row,
          .col = 22,
          .label = label,
          .label_left = true,
          .kind = Kind::display,
          .format = 'D',
          .width = 8,
          .bind = header(f)};
}
// Band Split and Split Type come from different header fields: the first is looked up from
// BAND_CODE by band_split_text, the second takes BAND_INDEX as a place in the list of 13 names.
constexpr FieldRow BAND_FIELDS[] = {
    {.row = 4,
     .col = 22,
     .label = "Band Split:",
     .label_left = true,
     .kind = Kind::choice,
     .width = 10,
     .text = "This information is for display only",
     .show = band_split_text},
    band_limit(6, "RX Base:", hdr::BAND_RX_LOW),
    band_limit(7, "RX Max:", hdr::BAND_RX_HIGH),
    band_limit(9, "TX Base:", hdr::BAND_TX_LOW),
    band_limit(10, "TX Max:", hdr::BAND_TX_HIGH),
    {.row = 12,
     .col = 22,
     .label = "Offset:",
     .label_left = true,
     .kind = Kind::display,
     .width = 13,
     .show = offset_text},
    {.row = 13,
     .col = 22,
     .label = "Split Type:",
     .label_left = true,
     .kind = Kind::display,
     .width = 22,
     .bind = header(hdr::BAND_INDEX),
     .codec = list_index(BAND_SPLIT_NAMES, BAND_NAME_COUNT)},
};
// The band text fills columns 22 to 31, so the unit at 33 leaves one column free.
constexpr TextRow BAND_TEXTS[] = {{4, 33, "Mhz"}};

}  // namespace

// A const object at namespace scope is local to its source file by default; the extern
// declarations in the header are what let other files link to these tables.
const ScreenTable MENU_SCREEN{.title = "Programmable Menus",
                              .title_col = 31,
                              .top = 5,
                              .left = 0,
                              .bottom = 20,
                              .right = 79,
                              .help = "menu.hlp",
                              .keys = MENU_KEYS,
                              .fields = MENU_FIELDS,
                              .texts = MENU_TEXTS,
                              .can_leave = menus_leave};
const ScreenTable SYSTEM_GROUP_KEYS_SCREEN{.title = "System / Group  Keys",
                                           .title_col = 12,
                                           .top = 5,
                                           .left = 17,
                                           .bottom = 20,
                                           .right = 62,
                                           .help = "sys_grp.hlp",
                                           .keys = HELP_BACK_KEYS,
                                           .fields = SG_FIELDS,
                                           .texts = SG_TEXTS};
const ScreenTable STATUS_MESSAGE_KEYS_SCREEN{.title = "Status / Message Keys",
                                             .title_col = 29,
                                             .top = 5,
                                             .left = 0,
                                             .bottom = 20,
                                             .right = 79,
                                             .help = "stsmsg.hlp",
                                             .keys = HELP_BACK_KEYS,
                                             .fields = STATUS_FIELDS,
                                             .texts = STATUS_TEXTS,
                                             .can_leave = keys_leave};
const ScreenTable BAND_SPLIT_INFO_SCREEN{.title = "Band Split Information",
                                         .title_col = 11,
                                         .top = 5,
                                         .left = 17,
                                         .bottom = 20,
                                         .right = 62,
                                         .help = "frq_dsp.hlp",
                                         .keys = HELP_BACK_KEYS,
                                         .fields = BAND_FIELDS,
                                         .texts = BAND_TEXTS};

}  // namespace ed
