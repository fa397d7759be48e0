// The key map editor loop: the frame form and the keypad form of the selected keypad,
// F1 switching between them, F2 putting back a keypad's defaults, and the Save File
// dialog whenever the keypad form is left otherwise.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "keys/keymap_forms.h"
#include "keys/keypads.h"
#include "radio/codec/keypad/key_functions.h"
#include "radio/codec/keypad/keymap_defaults.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/screen.h"

namespace {

constexpr const char* TITLE_SYSTEM = "Taven System Control Unit Keypad";
constexpr const char* TITLE_SCAN = "Taven Scan Control Unit Keypad";
constexpr const char* CAPTION = "Taven  Keycaps";

void put_buffer(FieldDescriptor& f, std::string_view text) {
  const size_t n = text.size() < f.width ? text.size() : f.width;
  std::memset(f.buffer, 0, sizeof f.buffer);
  std::memcpy(f.buffer, text.data(), n);
}

// A slot as its field shows it: upper case, trailing blanks dropped.
std::string slot_display(const KeypadFileRecord& r, KeypadMap map, int slot) {
  std::string s = keypad_slot_name(r, map, slot);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Each toggle slot's text from its list at its index byte. An index outside the list
// (which the file reader mends) leaves the slot's own text in place.
void toggle_texts_from_indexes(KeypadFileRecord& r, KeypadMap map) {
  for (const KeypadToggleSlot& t : KEYPAD_TOGGLE_SLOTS) {
    const uint8_t i = keypad_slot_index(r, map, t.slot);
    if (i < TOGGLE_ENTRIES) keypad_slot_name_set(r, map, t.slot, (*t.list)[i]);
  }
}

int defkey(const KeypadForm& kf, void (*defaults)(KeypadFileRecord&), int key) {
  form_clear_values(kf.form);
  defaults(keypads_program().working);
  keycaps_refresh();
  return key;
}

int close_all(FormDescriptor* const* forms, int count, const FKeyRow saved) {
  for (int i = 0; i < count; ++i)
    if (forms[i]->window) form_close(forms[i]);
  fkey_codes_restore(saved);
  return 1;
}

}  // namespace

bool keymap_showing_scan() {
  return &keymap_current_form() == &keymap_scan_form();
}

void keycaps_refresh() {
  KeypadsProgram& g = keypads_program();
  const KeypadForm& kf = keymap_current_form();
  FormDescriptor* frame = keymap_frame_form();
  form_clear_values(frame);
  form_clear_values(kf.form);
  toggle_texts_from_indexes(g.working, KeypadMap::system);
  toggle_texts_from_indexes(g.working, KeypadMap::scan);

  put_buffer(frame->fields[FRAME_TITLE_FIELD], keymap_showing_scan() ? TITLE_SCAN : TITLE_SYSTEM);
  put_buffer(frame->fields[FRAME_STATUS_FIELD], g.status);
  put_buffer(kf.form->fields[kf.caption_field], CAPTION);
  for (size_t i = 0; i < kf.places.size(); ++i)
    put_buffer(kf.form->fields[i], slot_display(g.working, kf.map, kf.places[i].slot));

  form_draw(frame);
  key_bar_draw(key_bar_window(), kf.form);
  form_draw(kf.form);
}

int keymap_system_defkey(char*, int key, FormDescriptor*, int) {
  return defkey(keymap_system_form(), keymap_system_defaults, key);
}
int keymap_scan_defkey(char*, int key, FormDescriptor*, int) {
  return defkey(keymap_scan_form(), keymap_scan_defaults, key);
}

int keymap_editor() {
  KeypadsProgram& g = keypads_program();
  FKeyRow saved;
  fkey_codes_save(saved);
  FunctionKeyCodeRow[0] = KEY_EXIT_F1;  // F1: Switch

  FormDescriptor* const forms[] = {keymap_frame_form(), keymap_system_form().form,
                                   keymap_scan_form().form};
  int opened = 0;
  while (opened < 3 && form_open(forms[opened])) ++opened;
  if (opened < 3) return close_all(forms, opened, saved);

  keymap_set_current_form(get(g.working, kpf::SELECTED) != 0 ? keymap_scan_form()
                                                             : keymap_system_form());
  for (;;) {
    keycaps_refresh();
    const int k = form_get(keymap_current_form().form, 0);
    if (k == KEY_EXIT_F1) {
      const bool to_scan = !keymap_showing_scan();
      set(g.working, kpf::SELECTED, static_cast<uint8_t>(to_scan ? 1 : 0));
      keymap_set_current_form(to_scan ? keymap_scan_form() : keymap_system_form());
      continue;
    }
    const std::string name = get(g.working, kpf::NAME);
    if (keypad_save_dialog(name, keypads_dir(), keypads_ext())) break;
    if (screen_input_ended()) break;  // nobody left to answer: never loop
  }
  return close_all(forms, 3, saved);
}
