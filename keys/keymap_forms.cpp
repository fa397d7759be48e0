// The tables of the key map editor's three forms.
#include "keys/keymap_forms.h"

#include <iterator>
#include <string>
#include <vector>

#include "keys/keypads.h"

namespace {

using K = SlotKind;

// System Control Unit keypad: the 16 keys, the knob and the toggles.
constexpr SlotPlace SYSTEM_PLACES[] = {
    {2, 35, 15, K::key},   {2, 43, 11, K::key},   {2, 51, 7, K::key},     {2, 59, 3, K::key},
    {3, 2, 22, K::shown},  {4, 35, 14, K::key},   {4, 43, 10, K::key},    {4, 51, 6, K::key},
    {4, 59, 2, K::key},    {6, 2, 21, K::toggle}, {6, 35, 13, K::key},    {6, 43, 9, K::key},
    {6, 51, 5, K::key},    {6, 59, 1, K::key},    {7, 10, 20, K::toggle}, {7, 18, 16, K::toggle},
    {7, 26, 18, K::shown}, {8, 10, 19, K::shown}, {8, 18, 23, K::shown},  {8, 26, 17, K::shown},
    {8, 35, 12, K::key},   {8, 43, 8, K::key},    {8, 51, 4, K::key},     {8, 59, 0, K::key},
};

// Scan Control Unit keypad: four keys, the knob and the toggles.
constexpr SlotPlace SCAN_PLACES[] = {
    {3, 2, 22, K::shown},  {3, 38, 3, K::key},    {3, 53, 2, K::key},     {6, 2, 21, K::toggle},
    {6, 38, 1, K::key},    {6, 53, 0, K::key},    {7, 10, 20, K::toggle}, {7, 18, 16, K::toggle},
    {7, 26, 18, K::shown}, {8, 10, 19, K::shown}, {8, 18, 23, K::shown},  {8, 26, 17, K::shown},
};

struct Label {
  uint8_t row, col;
  const char* text;
};

// These strings must stay above the field tables. Initialization within a file follows definition
// order, and common_labels takes their c_str() while the tables are built. The box is 1 + 18 + 1 =
// 20 characters wide, so from column 10 it ends at column 29, where the right-hand sides are
// drawn.
const std::string BOX_TOP = "\xDA" + std::string(18, '\xC4') + "\xBF";
const std::string BOX_BOTTOM = "\xC0" + std::string(18, '\xC4') + "\xD9";
const std::string DOUBLE_LINE(65, '\xCD');

// Drawn on both keypad forms.
const std::vector<Label> common_labels() {
  return {{2, 2, "KNOB:"},
          {5, 2, "KNOB:"},
          {2, 10, BOX_TOP.c_str()},
          {3, 10, "\xB3"},
          {3, 29, "\xB3"},
          {4, 10, "\xB3"},
          {4, 29, "\xB3"},
          {5, 10, BOX_BOTTOM.c_str()},
          {3, 13, "--- SYSTEM ---"},
          {4, 13, "--- GROUP  ---"},
          {9, 1, DOUBLE_LINE.c_str()},
          {10, 3, "HORNIO=HORN"},
          {10, 53, "ALTPTTIO=PA"}};
}

// Each label sits one row above its key field and is centred on it: the field at row 2, column 35
// covers columns 35 to 39, so its "1" is at row 1, column 37.
constexpr Label SYSTEM_LABELS[] = {
    {1, 37, "1"}, {1, 45, "2"},     {1, 53, "3"},   {1, 60, "DEL"}, {3, 37, "4"},
    {3, 45, "5"}, {3, 53, "6"},     {3, 60, "SEL"}, {5, 37, "7"},   {5, 45, "8"},
    {5, 53, "9"}, {5, 59, "CLEAR"}, {7, 37, "*"},   {7, 45, "0"},   {7, 53, "#"},
};
constexpr Label SCAN_LABELS[] = {{2, 39, "DEL"}, {2, 54, "SEL"}, {5, 38, "CLEAR"}};

using Check = FieldCheck;
// Filled by position in the two build_fields calls below, so the order of the members matters.
struct FormChecks {
  Check key, sys_grp, up_down, scan_pri;
};

// Slots 21 and 20 are picked by number; the one other toggle in both slot tables is slot 16, which
// gets scan_pri.
Check toggle_check(const FormChecks& c, uint8_t slot) {
  if (slot == 21) return c.sys_grp;
  if (slot == 20) return c.up_down;
  return c.scan_pri;
}

FieldDescriptor slot_field(const SlotPlace& p, const FormChecks& c) {
  FieldDescriptor f{
      .row = p.row, .col = p.col, .width = SLOT_FIELD_WIDTH, .format = 'C', .attr1 = 6, .attr2 = 8};
  // The kind decides how a slot can change. A key is typed and checked against the function names,
  // a toggle takes no typing and is stepped by its check, and a shown slot has no check, so the
  // cursor's keys do not change it directly.
  switch (p.kind) {
    case K::key:
      f.flags = FIELD_UPPER | FIELD_TRIM;
      f.check = c.key;
      break;
    case K::toggle:
      f.flags = FIELD_NOT_TYPED;
      f.check = toggle_check(c, p.slot);
      break;
    case K::shown:
      f.flags = FIELD_DISPLAY_ONLY;
      break;
  }
  return f;
}

// Slot fields first, then the caption field, then the labels.
std::vector<FieldDescriptor> build_fields(std::span<const SlotPlace> places,
                                          std::span<const Label> labels, const FormChecks& checks) {
  std::vector<FieldDescriptor> v;
  // One field per table row, in table order. keymap_field_slot and keycaps_refresh use the same
  // number for the field and the row, so nothing may be inserted before or between these.
  for (const SlotPlace& p : places) v.push_back(slot_field(p, checks));
  v.push_back({.flags = FIELD_DISPLAY_ONLY,
               .row = 10,
               .col = 22,
               .width = 25,
               .format = 'C',
               .attr1 = 6,
               .attr2 = 8});
  for (const Label& l : common_labels())
    v.push_back({.flags = FIELD_LABEL, .row = l.row, .col = l.col, .attr2 = 7, .text = l.text});
  for (const Label& l : labels)
    v.push_back({.flags = FIELD_LABEL, .row = l.row, .col = l.col, .attr2 = 7, .text = l.text});
  return v;
}

const char* const KEYPAD_LABELS[10] = {"Switch", "DefKey", nullptr, nullptr,  nullptr,
                                       nullptr,  nullptr,  nullptr, " Help ", " Back "};
// Entry 0 belongs to F1. F2 is the one key with a handler; F1 has none because the editor gives it
// an exit code and switches the keypad in its own loop.
const FKeyHandler SYSTEM_HANDLERS[10] = {nullptr, keymap_system_defkey};
const FKeyHandler SCAN_HANDLERS[10] = {nullptr, keymap_scan_defkey};

// Built before the form descriptors, which take data() and size() from it. Adding fields later
// could move the storage and leave the form with an old pointer and count.
std::vector<FieldDescriptor> g_system_fields =
    build_fields(SYSTEM_PLACES, SYSTEM_LABELS,
                 {system_key_field_check, keymap_toggle_sys_grp_system,
                  keymap_toggle_up_down_system, keymap_toggle_scan_pri_system});
std::vector<FieldDescriptor> g_scan_fields =
    build_fields(SCAN_PLACES, SCAN_LABELS,
                 {scan_key_field_check, keymap_toggle_sys_grp_scan, keymap_toggle_up_down_scan,
                  keymap_toggle_scan_pri_scan});

// Field positions count from the window's corner: slot 15 at row 2, column 35 appears on screen at
// row 9, column 42.
FormDescriptor g_system_form{.top = 7,
                             .left = 7,
                             .bottom = 17,
                             .right = 73,
                             .fields = g_system_fields.data(),
                             .field_count = static_cast<uint16_t>(g_system_fields.size()),
                             .key_labels = KEYPAD_LABELS,
                             .key_handlers = SYSTEM_HANDLERS,
                             .help_file = "keypad1.hlp"};
FormDescriptor g_scan_form{.top = 7,
                           .left = 7,
                           .bottom = 17,
                           .right = 73,
                           .fields = g_scan_fields.data(),
                           .field_count = static_cast<uint16_t>(g_scan_fields.size()),
                           .key_labels = KEYPAD_LABELS,
                           .key_handlers = SCAN_HANDLERS,
                           .help_file = "keypad2.hlp"};

// The last value is the caption field's index. The caption directly follows the slot fields, so
// the table size gives it: 24 here and 12 for the Scan form.
const KeypadForm SYSTEM{&g_system_form, KeypadMap::system, SYSTEM_PLACES, std::size(SYSTEM_PLACES)};
const KeypadForm SCAN{&g_scan_form, KeypadMap::scan, SCAN_PLACES, std::size(SCAN_PLACES)};

// The order must match FRAME_TITLE_FIELD (0) and FRAME_STATUS_FIELD (1), through which
// keycaps_refresh fills these fields.
FieldDescriptor g_frame_fields[] = {
    {.flags = FIELD_DISPLAY_ONLY,
     .row = 1,
     .col = 24,
     .width = 40,
     .format = 'C',
     .attr1 = 4,
     .attr2 = 8},
    {.flags = FIELD_DISPLAY_ONLY,
     .row = 15,
     .col = 2,
     .width = 60,
     .format = 'C',
     .attr1 = 2,
     .attr2 = 8},
};
FormDescriptor g_frame_form{.top = 5,
                            .left = 0,
                            .bottom = 20,
                            .right = 79,
                            .fields = g_frame_fields,
                            .field_count = std::size(g_frame_fields),
                            .help_file = "keypads.hlp"};

// Starts on the System form, so there is a current form before the editor sets one. Forms are told
// apart by address, in keymap_showing_scan and in the key check, so a copy of a KeypadForm would
// match neither.
const KeypadForm* g_current = &SYSTEM;

}  // namespace

const KeypadForm& keymap_system_form() {
  return SYSTEM;
}
const KeypadForm& keymap_scan_form() {
  return SCAN;
}
FormDescriptor* keymap_frame_form() {
  return &g_frame_form;
}
const KeypadForm& keymap_current_form() {
  return *g_current;
}
// Keeps the address and not a copy: pass one of the two form objects above, never a temporary.
void keymap_set_current_form(const KeypadForm& form) {
  g_current = &form;
}
