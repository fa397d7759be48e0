// Function-key codes around dialogs, TAB choice lists, forms in one call, field
// enabling and the start-up banner.
#include "shared/forms/fieldutil.h"

#include <cstring>
#include <iterator>
#include <string>

#include "shared/forms/engine.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

// Indexed by key number minus one: entry 0 is F1 and entry 9 is F10.
constexpr int8_t FKEY_DEFAULTS[FKEY_ROW_SIZE] = {KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5,
                                                 KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10};

// Returns null for a missing form, a missing field array or an index outside 0 to field_count - 1,
// so callers need just one test.
FieldDescriptor* field_at(FormDescriptor* form, int index) {
  if (form == nullptr || form->fields == nullptr || index < 0 || index >= form->field_count)
    return nullptr;
  return &form->fields[index];
}

void put_choice(FormDescriptor* form, int index, const char* text) {
  FieldDescriptor* f = field_at(form, index);
  if (f == nullptr) return;
  // The cap keeps the terminator at buffer[FIELD_WIDTH_MAX] or before. With width 4, "LONGER TEXT"
  // becomes "LONG" with the zero at index 4.
  const size_t width = f->width < FIELD_WIDTH_MAX ? f->width : FIELD_WIDTH_MAX;
  const size_t n = strnlen(text, width);
  std::memcpy(f->buffer, text, n);
  f->buffer[n] = '\0';
}

// Steps a choice index over count entries; an index at or beyond count counts as one
// past the end.
int step(int current, int count, int key) {
  // With count 3, an index of 9 becomes 3: Tab then gives 0 and Shift-Tab gives 2. The count must
  // be at least 1, otherwise Shift-Tab from 0 would yield -1; step_choice sees to that.
  if (current > count) current = count;
  if (key == KEY_TAB) return current + 1 >= count ? 0 : current + 1;
  return current == 0 ? count - 1 : current - 1;
}

int step_choice(FormDescriptor* form, int index, uint8_t* choice, const char* const* list, int key,
                int count) {
  // Tested before the list, so a foreign key returns key + 34 even when there are no entries.
  if (key != KEY_TAB && key != KEY_SHIFT_TAB) return key + 34;
  if (count <= 0 || choice == nullptr) return 1;
  *choice = static_cast<uint8_t>(step(*choice, count, key));
  // A null entry still becomes the current choice, but the field keeps its previous text.
  if (list[*choice]) put_choice(form, index, list[*choice]);
  return 1;
}

// ---- the banner form ----
constexpr int BANNER_LINES = 3;
constexpr int BANNER_ROWS[BANNER_LINES] = {5, 7, 9};
// Owns the characters that the banner fields point to.
std::string g_banner_text[BANNER_LINES] = {"TRAXO RADIO SOFTWARE",
                                           "Personality programming and radio service", ""};
FieldDescriptor g_banner_fields[BANNER_LINES] = {
    {.flags = FIELD_LABEL, .row = 5, .col = 30, .attr2 = 7},
    {.flags = FIELD_LABEL, .row = 7, .col = 20, .attr2 = 7},
    {.flags = FIELD_LABEL, .row = 9, .col = 40, .attr2 = 7},
};
FormDescriptor g_banner{.top = 5,
                        .left = 0,
                        .bottom = 20,
                        .right = 79,
                        .fields = g_banner_fields,
                        .field_count = std::size(g_banner_fields)};

// Must run after a text change and before drawing, because assigning to a std::string can move its
// characters and leave the old pointer stale. Ten characters start at column 40 - 5 = 35; from 78
// on the line starts at column 1.
void banner_layout() {
  for (int i = 0; i < BANNER_LINES; ++i) {
    const int length = static_cast<int>(g_banner_text[i].size());
    g_banner_fields[i].row = static_cast<uint8_t>(BANNER_ROWS[i]);
    g_banner_fields[i].col = static_cast<uint8_t>(length >= 78 ? 1 : 40 - length / 2);
    g_banner_fields[i].text = g_banner_text[i].c_str();
  }
}

}  // namespace

int fkey_codes_save(FKeyRow saved) {
  // The old codes are copied out before the defaults overwrite them. Nested dialogs each need
  // their own array, or the outer codes are lost.
  std::memcpy(saved, FunctionKeyCodeRow, FKEY_ROW_SIZE);
  std::memcpy(FunctionKeyCodeRow, FKEY_DEFAULTS, FKEY_ROW_SIZE);
  return 1;
}

int fkey_codes_restore(const FKeyRow saved) {
  std::memcpy(FunctionKeyCodeRow, saved, FKEY_ROW_SIZE);
  return 1;
}

int toggle_list_step(FormDescriptor* form, int index, uint8_t* choice, const char* const* list,
                     int key) {
  // Stays 0 for a null list; counting stops at a null entry or an empty string.
  int count = 0;
  while (list && list[count] && list[count][0]) ++count;
  return step_choice(form, index, choice, list, key, count);
}

int toggle_count_step(FormDescriptor* form, int index, uint8_t* choice, const char* const* list,
                      int key, int count) {
  // A null list is passed on as having no entries, so it is never indexed.
  return step_choice(form, index, choice, list, key, list ? count : 0);
}

void form_show(FormDescriptor* form) {
  form_clear_values(form);
  form_load_values(form);
  form_draw(form);
}

int form_run_modal(FormDescriptor* form) {
  FKeyRow saved;
  fkey_codes_save(saved);
  // If the form does not open, the codes are still restored and the result is still 1; the key
  // that ended the form is not passed on.
  if (form_open(form)) {
    form_show(form);
    form_get(form, 0);
    form_close(form);
  }
  fkey_codes_restore(saved);
  return 1;
}

int field_set_enabled(FormDescriptor* form, int on, int index) {
  FieldDescriptor* f = field_at(form, index);
  if (f == nullptr) return 0;
  f->attr1 = on ? 2 : 0;
  return 1;
}

int field_set_editable(FormDescriptor* form, int on, int index) {
  FieldDescriptor* f = field_at(form, index);
  if (f == nullptr) return 0;
  if (on) {
    // Only the display-only bit changes, so flags such as FIELD_TRIM survive switching off and on.
    f->flags = static_cast<uint8_t>(f->flags & ~FIELD_DISPLAY_ONLY);
    f->attr2 = 8;
    f->attr1 = 6;
  } else {
    f->flags = static_cast<uint8_t>(f->flags | FIELD_DISPLAY_ONLY);
    f->attr2 = 0;
    f->attr1 = 0;
  }
  return 1;
}

void banner_set_text(const char* line1, const char* line2, const char* line3) {
  const char* lines[BANNER_LINES] = {line1, line2, line3};
  // Null becomes an empty line. The fields pick up the new text at the next banner_popup without a
  // form.
  for (int i = 0; i < BANNER_LINES; ++i) g_banner_text[i] = lines[i] ? lines[i] : "";
}

void banner_popup(FormDescriptor* form) {
  if (form == nullptr) {
    banner_layout();
    form = &g_banner;
  }
  // Does nothing when the form is already open, so its window is not replaced or closed here, or
  // when no screen is active.
  if (form->window != nullptr || !screen_active()) return;
  if (!form_open(form)) return;
  form_load_values(form);
  form_draw(form);
  // Needed before the delay, as no key is read here that would bring the drawing to the screen. 50
  // centiseconds are half a second.
  window_refresh(form->window);
  delay_centiseconds(50);
  form_close(form);
}
