// The key map editor's forms: the frame form (title and status line) and the two keypad
// forms, each with its table of slot fields. The slot fields come first in each form, in
// the order the cursor visits them, so a field's index is its row in the slot table.
#pragma once
#include <cstdint>
#include <span>

#include "radio/codec/keypad/keypad_file.h"
#include "shared/forms/form.h"

enum class SlotKind : uint8_t { key, toggle, shown };

struct SlotPlace {
  uint8_t row, col;
  uint8_t slot;
  SlotKind kind;
};

struct KeypadForm {
  FormDescriptor* form;
  KeypadMap map;
  std::span<const SlotPlace> places;
  int caption_field;  // the "Taven  Keycaps" display field
};

const KeypadForm& keymap_system_form();
const KeypadForm& keymap_scan_form();
FormDescriptor* keymap_frame_form();
constexpr int FRAME_TITLE_FIELD = 0;
constexpr int FRAME_STATUS_FIELD = 1;
constexpr int SLOT_FIELD_WIDTH = 5;

// The form the editor shows (and the one it last showed).
const KeypadForm& keymap_current_form();
void keymap_set_current_form(const KeypadForm& form);
