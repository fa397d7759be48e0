// The key map editor's field checks: key fields (a key-function name, or the choice list
// on TAB), the duplicate rule, and the toggles that step through their lists.
#include <string>

#include "keys/keymap_forms.h"
#include "keys/keypads.h"
#include "radio/codec/keypad/key_functions.h"
#include "shared/forms/choice_list.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/screen.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
constexpr int CHOICE_ROW = 7, CHOICE_COL = 32;
// Left out of the duplicate search, so a key may hold the same name as this slot: a new System
// keypad shows GRP in both slot 21 and slot 11.
constexpr int SELECTOR_SLOT = 21;

std::string trimmed(const char* text) {
  std::string s(text ? text : "");
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// TAB or Shift-TAB: the choice list over the key functions, its choice into the slot.
int choose_from_list(const KeypadForm& kf, int index) {
  KeypadsProgram& g = keypads_program();
  const int slot = keymap_field_slot(index);
  g.status = KEYPADS_STATUS_CHOOSING;
  keycaps_refresh();  // drops a text typed but not accepted
  const std::string current = trimmed(kf.form->fields[index].buffer);
  if (choice_list_popup(CHOICE_ROW, CHOICE_COL, current.c_str(), KEY_FUNCTION_COUNT,
                        KEY_FUNCTION_TABLE.data()))
    keypad_slot_name_set(g.working, kf.map, slot, choice_list_selection());
  g.status = KEYPADS_STATUS_IDLE;
  keycaps_refresh();
  window_refresh(kf.form->window);
  // The result is 0 even when a name was chosen. The choice is stored without a duplicate check,
  // and key_field_check tests it when the field is left.
  return 0;
}

int key_field_check(const KeypadForm& kf, char* text, int key, int index) {
  // Field indexes are resolved against the current form, so a check that runs for the other form
  // accepts the field and stores nothing.
  if (&keymap_current_form() != &kf) return 1;
  if (key == KEY_TAB || key == KEY_SHIFT_TAB) return choose_from_list(kf, index);
  const std::string name = trimmed(text);
  // The name must be in the table first and free second. Each test shows its own message, and the
  // short circuit keeps a bad name to one.
  if (key_function_index(name) < 0 || !keymap_check_duplicate(index, name)) return 0;
  keypad_slot_name_set(keypads_program().working, kf.map, keymap_field_slot(index), name);
  return 1;
}

// Steps a toggle slot (and the slot linked to it) in the key's direction.
int toggle_check(const KeypadForm& kf, int key, int index) {
  if (key != KEY_TAB && key != KEY_SHIFT_TAB) return 1;
  KeypadFileRecord& r = keypads_program().working;
  const KeypadToggleSlot* t = keypad_toggle_slot(keymap_field_slot(index));
  if (t == nullptr) return 1;
  // Only the index bytes are stored here; the refresh below turns them into slot names. From 0,
  // three TABs take slot 20 through 1, 2 and 0, and a Shift-TAB then gives 2; its partner, slot
  // 19, ends at 2 as well.
  uint8_t i = keypad_slot_index(r, kf.map, t->slot);
  toggle_list_step(kf.form, index, &i, t->list->data(), key);
  keypad_slot_index_set(r, kf.map, t->slot, i);
  if (t->partner >= 0) {
    const KeypadToggleSlot* p = keypad_toggle_slot(t->partner);
    uint8_t j = keypad_slot_index(r, kf.map, p->slot);
    // The partner is shown only: its step changes no field of its own.
    toggle_list_step(nullptr, -1, &j, p->list->data(), key);
    keypad_slot_index_set(r, kf.map, p->slot, j);
  }
  keycaps_refresh();
  window_refresh(kf.form->window);
  return 0;
}

}  // namespace

// Looks a field index up in the current form's slot table: field 1 of the System form is slot 11.
// An index past the table, such as the caption's, and a display-only slot give 0, which is also
// the number of a key slot.
int keymap_field_slot(int field) {
  const KeypadForm& kf = keymap_current_form();
  if (field < 0 || static_cast<size_t>(field) >= kf.places.size()) return 0;
  const SlotPlace& p = kf.places[static_cast<size_t>(field)];
  return p.kind == SlotKind::shown ? 0 : p.slot;
}

// The match is exact, case and blanks included. A miss is reported to the user here, so callers
// need no message of their own.
int key_function_index(std::string_view text) {
  for (int i = 0; i < KEY_FUNCTION_COUNT; ++i)
    if (text == KEY_FUNCTION_TABLE[static_cast<size_t>(i)]) return i;
  message_box_curses(MESSAGE_ATTR, "Error: Key selection is invalid.", MSGBOX_WAIT);
  return -1;
}

// Returns 1 when the name is free. Only the current map is searched, so both keypads may use one
// name, and several keys may be empty. The field's own slot is skipped, or leaving an unchanged
// field would be refused.
int keymap_check_duplicate(int field, std::string_view text) {
  if (text.empty()) return 1;
  const KeypadForm& kf = keymap_current_form();
  const int own = keymap_field_slot(field);
  for (int i = 0; i < KEYPAD_SLOTS; ++i) {
    if (i == SELECTOR_SLOT || i == own) continue;
    if (keypad_slot_name(keypads_program().working, kf.map, i) != text) continue;
    const std::string line1 = "Error:  " + std::string(text) + " is already selected.";
    message_box_curses(MESSAGE_ATTR, line1, MSGBOX_WAIT,
                       "Can not define duplicate keys in the keypad.");
    return 0;
  }
  return 1;
}

// A check is not handed its KeypadForm, so each form has its own entry points, which differ only
// in the form they supply.
int system_key_field_check(Window*, void*, char* text, int key, int index) {
  return key_field_check(keymap_system_form(), text, key, index);
}
int scan_key_field_check(Window*, void*, char* text, int key, int index) {
  return key_field_check(keymap_scan_form(), text, key, index);
}
int keymap_toggle_sys_grp_system(Window*, void*, char*, int key, int index) {
  return toggle_check(keymap_system_form(), key, index);
}
int keymap_toggle_sys_grp_scan(Window*, void*, char*, int key, int index) {
  return toggle_check(keymap_scan_form(), key, index);
}
int keymap_toggle_up_down_system(Window*, void*, char*, int key, int index) {
  return toggle_check(keymap_system_form(), key, index);
}
int keymap_toggle_up_down_scan(Window*, void*, char*, int key, int index) {
  return toggle_check(keymap_scan_form(), key, index);
}
int keymap_toggle_scan_pri_system(Window*, void*, char*, int key, int index) {
  return toggle_check(keymap_system_form(), key, index);
}
int keymap_toggle_scan_pri_scan(Window*, void*, char*, int key, int index) {
  return toggle_check(keymap_scan_form(), key, index);
}
