/*
 * Gives dialogs direct access to the settings record, message and Y/N boxes, temporary
 * function-key codes and a way to refill an open form. The settings and the key row are global:
 * writes through a cell take effect at once, and a DialogKeys object must live as long as its
 * dialog.
 */
#include "programmer/utility_support.h"

#include "programmer/state.h"
#include "shared/forms/engine.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"

namespace {
constexpr int MESSAGE_ATTR = 14;
}

uint8_t* utility_settings_cell(size_t offset) {
  return reinterpret_cast<uint8_t*>(&programmer.settings.raw) + offset;
}

int utility_refuse(std::string_view line1, std::string_view line2) {
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_WAIT, line2);
  return 0;
}

bool utility_ask_yes(std::string_view line1, std::string_view line2) {
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_CHOICE, line2);
  if (!screen_active()) return false;  // nothing to answer with
  for (;;) {
    const int k = read_key();
    if (k == 'Y' || k == 'y') return true;
    // The end of input is tested after Y, so a final Y still counts.
    if (k == 'N' || k == 'n' || screen_input_ended()) return false;
  }
}

DialogKeys::DialogKeys(int f1, int f2, int f10) {
  fkey_codes_save(saved_);
  FunctionKeyCodeRow[0] = static_cast<int8_t>(f1);
  FunctionKeyCodeRow[1] = static_cast<int8_t>(f2);
  FunctionKeyCodeRow[9] = static_cast<int8_t>(f10);
}

DialogKeys::~DialogKeys() {
  fkey_codes_restore(saved_);
}

void utility_form_reload(FormDescriptor* form) {
  // A form without a window is not open and is left alone.
  if (form == nullptr || form->window == nullptr) return;
  form_switch_focus(nullptr, form);
  form_clear_values(form);
  form_load_values(form);
  form_draw(form);
}
