/*
 * Runs one form for both directions of a transfer: the caller supplies the texts and a callback,
 * which receives the typed name. The form, its fields and their buffers are file-level state,
 * refilled at the start of each run, so the callback must not start another run.
 * transfer_overwrite_confirmed is separate, for a callback that has to ask before replacing a
 * file.
 */
#include "maint/transfer_dialog.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "maint/file_dialogs.h"
#include "maint/maint.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
constexpr size_t NAME_WIDTH = 8;
// Index into g_fields; inserting an entry before the name field shifts it.
constexpr int NAME_FIELD = 2;

char g_name[NAME_WIDTH + 1];
// Drawn from column 4, "to COMM1" ends at column 11 and the next label starts at 13, so one digit
// leaves a gap.
char g_port_line[16];

constexpr FieldDescriptor text_at(uint8_t row, uint8_t col, const char* text, uint8_t attr = 7) {
  return {.flags = FIELD_LABEL, .row = row, .col = col, .attr2 = attr, .text = text};
}

FieldDescriptor g_fields[] = {
    text_at(1, 12, "", 14),  // the title
    text_at(3, 3, "Selected Filename:"),
    {.flags = FIELD_TRIM | FIELD_UPPER,
     .row = 3,
     .col = 22,
     .width = NAME_WIDTH,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .cell = g_name,
     .text = "",
     .check = filename_field_check},
    text_at(6, 7, "Are You sure:  Yes  - Press F1"),
    text_at(7, 22, "Back - Press F10"),
    text_at(10, 4, "Please be sure the radio is connected"),
    text_at(11, 4, g_port_line),
    text_at(11, 13, "and that the radio is turned"),
    text_at(12, 4, "on before pressing F1 'Yes'."),
};

const char* const LABELS[10] = {" Yes  ", nullptr, nullptr, nullptr,  nullptr,
                                nullptr,  nullptr, nullptr, " Help ", " Back "};

FormDescriptor g_form{.top = 5,
                      .left = 17,
                      .bottom = 20,
                      .right = 62,
                      .fields = g_fields,
                      .field_count = std::size(g_fields),
                      .key_labels = LABELS};

int quiet_sink(int, std::string_view, std::string_view) {
  return 1;
}

std::string typed_name() {
  std::string name(g_name, strnlen(g_name, NAME_WIDTH));
  trim_trailing_blanks(name);
  return name;
}

}  // namespace

int transfer_overwrite_confirmed() {
  message_box_curses(MESSAGE_ATTR, FILE_EXISTS_QUESTION, MSGBOX_CHOICE);
  for (;;) {
    const int k = read_key();
    if (k == 'Y' || k == 'y') return 1;
    // The end of input counts as no; otherwise this loop would never finish.
    if (k == 'N' || k == 'n' || screen_input_ended()) return 0;
  }
}

int transfer_dialog_run(const TransferDialogText& text, std::string_view selected,
                        TransferAction action) {
  FKeyRow saved;
  fkey_codes_save(saved);
  FunctionKeyCodeRow[0] = static_cast<int8_t>(KEY_EXIT_F1);
  FunctionKeyCodeRow[9] = static_cast<int8_t>(KEY_F10);
  g_fields[0].text = text.title;
  g_fields[NAME_FIELD].text = text.prompt;
  g_form.help_file = text.help_file;
  // The port is COM1..COM8: one digit.
  std::snprintf(g_port_line, sizeof g_port_line, "to COMM%d",
                (maint_program().port_index + 1) % 10);
  // Clears all nine bytes; at most eight are copied next, so the terminator survives a longer
  // selection.
  std::memset(g_name, 0, sizeof g_name);
  std::memcpy(g_name, selected.data(), selected.size() < NAME_WIDTH ? selected.size() : NAME_WIDTH);
  if (form_open(&g_form)) {
    form_clear_values(&g_form);
    form_load_values(&g_form);
    form_draw(&g_form);
    // Any key code other than F1's ends the dialog. The action's result is ignored, so a failed
    // transfer can be retried.
    while (form_get(&g_form, NAME_FIELD) == KEY_EXIT_F1) {
      const std::string name = typed_name();
      // The field's check has said why a name is refused.
      if (file_base_name_check(name, quiet_sink)) action(name);
      form_draw(&g_form);
    }
    form_close(&g_form);
  }
  // Also reached when the form fails to open.
  fkey_codes_restore(saved);
  return 1;
}
