// Small helpers that the utility screens share: settings cells, the Y/N prompt, the
// function-key patches of a dialog and the message boxes of refused entries.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/forms/fieldutil.h"

struct FormDescriptor;

// A field's cell inside the settings record.
uint8_t* utility_settings_cell(size_t offset);

// A waiting message box (attribute 14) with one or two lines; returns 0 so that a check
// can end with `return utility_refuse(...)`.
int utility_refuse(std::string_view line1, std::string_view line2 = {});

// The choice box (attribute 14) with `line`, then keys until Y, y, N or n. True for Y;
// the end of input counts as N.
bool utility_ask_yes(std::string_view line1, std::string_view line2 = {});

// The function-key codes of a dialog while it runs: F1, F2 and F10 give the codes asked
// for; the row is put back when the object ends.
class DialogKeys {
 public:
  DialogKeys(int f1, int f2, int f10);
  ~DialogKeys();
  DialogKeys(const DialogKeys&) = delete;
  DialogKeys& operator=(const DialogKeys&) = delete;

 private:
  FKeyRow saved_{};
};

// Clears, loads and draws an open form and gives it the focus.
void utility_form_reload(FormDescriptor* form);
