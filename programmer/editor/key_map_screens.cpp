// The key map screens of the QVR-1, QVR-2 (and Kolib) and QVR-Scan radios: the radio's
// keys around a drawn display, each key a slot of the radio's key map, typed or chosen
// from the radio's key-function list in the pop-up choice list.
#include <string>

#include "programmer/editor/further_option_screens.h"
#include "programmer/editor/screen.h"
#include "shared/forms/choice_list.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/personality/upgrade.h"

namespace ed {

void choice_popup_into(Screen& screen, int field, const ChoiceList& list, int row, int col) {
  // Passed to the list as the current choice. When the popup returns false the field keeps the
  // text it had.
  const std::string current = screen.field_text(field);
  if (choice_list_popup(row, col, current.c_str(), list.count, list.items))
    screen.field_text_set(field, choice_list_selection());
}

namespace {

// key_rule warns when "EMER" is put on a key other than this one.
constexpr int EMERGENCY_SLOT = 19;            // where the default maps put "EMER"
constexpr int POPUP_ROW = 7, POPUP_COL = 60;  // right of the key map window

// A key-function name of the radio's list (the field's codec list), or nothing.
bool key_rule(const Check& c, CheckContext& ctx) {
  // Taking the list from the field's own codec lets one rule serve the three maps, and a name is
  // judged by the same list the popup offers.
  const ChoiceList* list = ctx.row.codec.list;
  int found = -1;
  // The comparison is exact, so case and spaces count. Without a list the loop does not run and
  // the name is refused.
  for (int i = 0; list && i < list->count; ++i)
    if (ctx.text == list->items[i]) found = i;
  if (found < 0) return refuse(c);
  // Only a warning: the result of refuse_with is dropped and the rule goes on to return true.
  // "EMER" typed on slot 15 shows the message and is still accepted; on slot 19 nothing is shown.
  if (ctx.text == "EMER" && ctx.slot != EMERGENCY_SLOT)
    refuse_with("Warning: The Emergency key will be remapped.");
  return true;
}

// Fields without a codec list, such as the selector, get no popup.
void key_tab(Screen& s, int field, int) {
  const FieldRow* row = s.row_of(field);
  if (row && row->codec.list) choice_popup_into(s, field, *row->codec.list, POPUP_ROW, POPUP_COL);
}

// What tells the three maps apart.
struct KeyMapKind {
  // Indexed by key slot; the slot comes from each field's slot_first.
  ArrayField<TextField> map;
  const ChoiceList* list;
  Check check;
  const char* prompt;
};
constexpr KeyMapKind QVR1{opt::KEY_MAP_A,
                          &QVR1_KEY_FUNCTIONS,
                          {.fn = key_rule, .msg = "Invalid QVR-I key entered."},
                          "Enter the Key or Press TAB"};
constexpr KeyMapKind QVR2{opt::KEY_MAP_B,
                          &QVR2_KEY_FUNCTIONS,
                          {.fn = key_rule, .msg = "Invalid QVR-II key entered."},
                          "Enter the key, or press TAB"};
// Shares the QVR-2 function list but is stored in a map of its own, KEY_MAP_C.
constexpr KeyMapKind SCAN{opt::KEY_MAP_C,
                          &QVR2_KEY_FUNCTIONS,
                          {.fn = key_rule, .msg = "Invalid key name entered."},
                          "Enter the Key or Press TAB"};

// The slot is the key's place in the stored map and is independent of where the key is drawn. The
// list goes into the codec, where key_rule and key_tab find it again through the row.
constexpr FieldRow key(const KeyMapKind& k, uint8_t r, uint8_t c, uint8_t slot) {
  return {.row = r,
          .col = c,
          .width = 5,
          .flags = UTF,
          .bind = options(k.map),
          .codec = list_text(*k.list),
          .check = k.check,
          .text = k.prompt,
          .slot_first = slot,
          .tab = key_tab};
}
// Slot 21 (the selector) is shown only.
constexpr FieldRow selector(const KeyMapKind& k) {
  // Sits on the top row between slots 20 and 19. It has neither a check nor a tab handler because
  // its text is not edited.
  return {.row = 3,
          .col = 19,
          .kind = Kind::display,
          .width = 5,
          .bind = options(k.map),
          .slot_first = 21};
}

// The drawn display: its top and bottom edges and its sides.
const std::string BOX_TOP = "\xDA" + std::string(20, '\xC4') + "\xBF";
// One corner, twenty line characters and another corner make 22, the width given to the two edge
// fields in KEY_MAP_BOX.
const std::string BOX_BOTTOM = "\xC0" + std::string(20, '\xC4') + "\xD9";
std::string box_top(Screen&, int) {
  return BOX_TOP;
}
std::string box_bottom(Screen&, int) {
  return BOX_BOTTOM;
}
std::string box_side(Screen&, int) {
  return "\xB3";
}
// Expands to three fields, to be placed inside a field array. The sides are a single field
// repeated over rows 5 and 6 and two columns: with a step of 21 from column 11 the second falls on
// column 32, under the last character of the 22 wide edges.
#define KEY_MAP_BOX                                                                          \
  FieldRow{.row = 4, .col = 11, .kind = Kind::display, .width = 22, .show = box_top},        \
      FieldRow{.row = 7, .col = 11, .kind = Kind::display, .width = 22, .show = box_bottom}, \
      FieldRow {                                                                             \
    .row = 5, .col = 11, .kind = Kind::display, .width = 1, .last_row = 6, .cols = 2,        \
    .col_step = 21, .show = box_side                                                         \
  }

// The QVR-2 and Kolib tables share one field list, so the title is chosen by the address of the
// running table. Both texts are 14 characters long, to fill the field.
std::string qvr2_title(Screen& s, int) {
  return &s.table() == &KOLIB_KEY_MAP_SCREEN ? "Kolib Key Map " : "QVR-II Key Map";
}

// Only the slots with a field here can be changed from this screen: 20, 19, 15, 11 and 7.
constexpr FieldRow QVR1_FIELDS[] = {
    key(QVR1, 3, 12, 20), selector(QVR1),      key(QVR1, 3, 26, 19), key(QVR1, 5, 5, 15),
    key(QVR1, 7, 5, 11),  key(QVR1, 10, 5, 7), KEY_MAP_BOX,
};
constexpr TextRow QVR1_TEXTS[] = {{6, 13, "TX/Bat Bsy/Scn"}, {6, 28, "Opt"}};

// Slots count from the bottom right key, leftwards and then up: row 13 holds 2, 1, 0 and row 12
// holds 6, 5, 4. The keys at column 5 take 7, 11 and 15, and slot 3 has no field.
constexpr FieldRow QVR2_FIELDS[] = {
    {.row = 1, .col = 12, .kind = Kind::display, .width = 14, .show = qvr2_title},
    key(QVR2, 3, 12, 20),
    selector(QVR2),
    key(QVR2, 3, 27, 19),
    key(QVR2, 5, 5, 15),
    key(QVR2, 7, 5, 11),
    key(QVR2, 10, 5, 7),
    key(QVR2, 8, 11, 18),
    key(QVR2, 8, 19, 17),
    key(QVR2, 8, 27, 16),
    key(QVR2, 10, 11, 14),
    key(QVR2, 10, 19, 13),
    key(QVR2, 10, 27, 12),
    key(QVR2, 11, 11, 10),
    key(QVR2, 11, 19, 9),
    key(QVR2, 11, 27, 8),
    key(QVR2, 12, 11, 6),
    key(QVR2, 12, 19, 5),
    key(QVR2, 12, 27, 4),
    key(QVR2, 13, 11, 2),
    key(QVR2, 13, 19, 1),
    key(QVR2, 13, 27, 0),
    KEY_MAP_BOX,
};
constexpr TextRow NAME_TEXTS[] = {{5, 13, "System Name"}, {6, 13, "Group Name"}};

// Positions do not carry over from the QVR-2 screen: the key at row 8, column 11 is slot 14 here
// but slot 18 there.
constexpr FieldRow SCAN_FIELDS[] = {
    key(SCAN, 3, 12, 20), selector(SCAN),       key(SCAN, 3, 27, 19), key(SCAN, 5, 5, 15),
    key(SCAN, 7, 5, 11),  key(SCAN, 10, 5, 7),  key(SCAN, 8, 11, 14), key(SCAN, 8, 19, 13),
    key(SCAN, 8, 27, 12), key(SCAN, 10, 11, 6), key(SCAN, 10, 19, 5), key(SCAN, 10, 27, 4),
    KEY_MAP_BOX,
};
#undef KEY_MAP_BOX

// DefKey: the screen's map back to its defaults.
int key_defaults(KeyContext& ctx) {
  // The table's address again tells which map to reset. QVR-2 and Kolib both fall to the last
  // branch, as they edit the same map. A further screen with its own map needs its own branch, or
  // DefKey would reset map B instead.
  const ScreenTable* t = &ctx.screen.table();
  RadioOptionsBlock& o = ctx.screen.personality().options;
  if (t == &QVR1_KEY_MAP_SCREEN)
    keymap_a_defaults(o);
  else if (t == &QVR_SCAN_KEY_MAP_SCREEN)
    keymap_c_defaults(o);
  else
    keymap_b_defaults(o);
  // The defaults went straight into the options block, so the fields must be read again to show
  // them.
  ctx.screen.fill();
  return 0;
}

constexpr KeyPage KEY_MAP_KEYS[] = {
    {{{"DefKey", key_defaults}, {}, {}, {}, {}, {}, {}, {}, {" Help "}, {" Back "}}}};

}  // namespace

const ScreenTable QVR1_KEY_MAP_SCREEN{.title = "QVR-I Key Map ",
                                      .title_col = 12,
                                      .top = 5,
                                      .left = 21,
                                      .bottom = 20,
                                      .right = 58,
                                      .help = "qvr1keys.hlp",
                                      .keys = KEY_MAP_KEYS,
                                      .fields = QVR1_FIELDS,
                                      .texts = QVR1_TEXTS};
// Has no title entry because the first of its fields, qvr2_title, draws the title on row 1.
const ScreenTable QVR2_KEY_MAP_SCREEN{.top = 5,
                                      .left = 21,
                                      .bottom = 20,
                                      .right = 58,
                                      .help = "qvr2keys.hlp",
                                      .keys = KEY_MAP_KEYS,
                                      .fields = QVR2_FIELDS,
                                      .texts = NAME_TEXTS};
// Identical to the QVR-2 table, yet it must remain a separate object: qvr2_title compares
// addresses. A key changed on either screen shows on both, as the fields bind the same map.
const ScreenTable KOLIB_KEY_MAP_SCREEN{.top = 5,
                                       .left = 21,
                                       .bottom = 20,
                                       .right = 58,
                                       .help = "qvr2keys.hlp",
                                       .keys = KEY_MAP_KEYS,
                                       .fields = QVR2_FIELDS,
                                       .texts = NAME_TEXTS};
const ScreenTable QVR_SCAN_KEY_MAP_SCREEN{.title = "QVR-Scan Key Map ",
                                          .title_col = 12,
                                          .top = 5,
                                          .left = 21,
                                          .bottom = 20,
                                          .right = 58,
                                          .help = "qvrskeys.hlp",
                                          .keys = KEY_MAP_KEYS,
                                          .fields = SCAN_FIELDS,
                                          .texts = NAME_TEXTS};

}  // namespace ed
