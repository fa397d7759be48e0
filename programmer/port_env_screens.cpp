// The "Communications Port Setup" and "Environment Setting " screens of the utility menu.
#include <array>
#include <iterator>

#include "platform/printer.h"
#include "programmer/state.h"
#include "programmer/utility_screens.h"
#include "programmer/utility_support.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"

namespace f = settings_field;

namespace {

// ---- Communications Port Setup ------------------------------------------------------------
char port_cell[2] = {};

// Only the COMM Port entry takes input, and it has no .check of its own. The character typed there
// is judged by port_setup_screen, after the form has returned.
FieldDescriptor port_fields[] = {
    {.flags = FIELD_LABEL, .row = 1, .col = 7, .attr1 = 4, .text = "Communications Port Setup"},
    {.flags = FIELD_LABEL, .row = 3, .col = 14, .attr1 = 2, .text = "COMM Port"},
    {.flags = FIELD_TRIM | FIELD_CHECK_ON_FKEY,
     .row = 3,
     .col = 25,
     .width = 1,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .cell = port_cell,
     .text = "Enter the COMM Port ID"},
    {.flags = FIELD_LABEL, .row = 5, .col = 6, .attr1 = 2, .text = "Are you sure?  Yes - Press F1"},
    {.flags = FIELD_LABEL, .row = 6, .col = 22, .attr1 = 2, .text = "No - Press F2"},
};

// Slot 0 belongs to F1 and slot 9 to F10, so Help sits at index 8 for F9. A null slot has no
// label.
const char* const PORT_LABELS[10] = {" Yes  ", "  No  ", nullptr, nullptr,  nullptr,
                                     nullptr,  nullptr,  nullptr, " Help ", " Back "};

FormDescriptor port_form{.top = 9,
                         .left = 20,
                         .bottom = 17,
                         .right = 60,
                         .fields = port_fields,
                         .field_count = std::size(port_fields),
                         .key_labels = PORT_LABELS,
                         .help_file = "portwind.hlp"};

// ---- Environment Setting ------------------------------------------------------------------
constexpr uint8_t PATH_FLAGS = FIELD_UPPER | FIELD_TRIM | FIELD_CHECK_ON_FKEY;
constexpr const char* DIR_PROMPT = "Enter the directory path.";
constexpr const char* EXT_PROMPT = "Enter the extension for this file type.";

// Builds a caption in the screen's common colour. The members not named here take their defaults,
// so a label has no cell and no check.
constexpr FieldDescriptor label(uint8_t row, uint8_t col, const char* text) {
  return {.flags = FIELD_LABEL, .row = row, .col = col, .attr1 = 2, .text = text};
}
// The cell points straight into the settings record, so typing changes the live settings before
// any save. The input covers columns 18 to 66 (18 + 49 = 67), which leaves one blank column before
// the extension at 68.
FieldDescriptor dir_field(uint8_t row, size_t offset) {
  return {.flags = PATH_FLAGS,
          .row = row,
          .col = 18,
          .width = 49,
          .format = 'C',
          .attr1 = 6,
          .attr2 = 8,
          .cell = utility_settings_cell(offset),
          .text = DIR_PROMPT,
          .check = path_validate_create};
}
// Also edits the settings record in place. The check set here is the one extensions_valid runs
// again over all the extension cells.
FieldDescriptor ext_field(uint8_t row, size_t offset) {
  return {.flags = PATH_FLAGS,
          .row = row,
          .col = 68,
          .width = 3,
          .format = 'C',
          .attr1 = 6,
          .attr2 = 8,
          .cell = utility_settings_cell(offset),
          .help_file = "ext.hlp",
          .text = EXT_PROMPT,
          .check = extension_field_check};
}

// The extension cells of the screen (each is checked again before a save).
constexpr size_t EXT_OFFSETS[] = {f::PERSONALITY_EXT, f::GROUP_SET_EXT,  f::FREQ_SET_EXT,
                                  f::ICALL_EXT,       f::PHONE_CALL_EXT, f::KEYPAD_EXT};

// Radio Code and ADI Code have a directory but only fixed text in the extension column, so there
// are eight directories and six extensions. A row added with ext_field also needs its offset in
// EXT_OFFSETS, or extensions_valid will pass over it.
FieldDescriptor env_fields[] = {
    {.flags = FIELD_LABEL, .row = 1, .col = 30, .attr1 = 4, .text = "Environment Setting "},
    label(3, 68, "Ext."),
    label(4, 3, "Personality..:"),
    dir_field(4, f::PERSONALITY_DIR),
    ext_field(4, f::PERSONALITY_EXT),
    label(6, 3, "Group Set....:"),
    dir_field(6, f::GROUP_SET_DIR),
    ext_field(6, f::GROUP_SET_EXT),
    label(7, 3, "Frequency Set:"),
    dir_field(7, f::FREQ_SET_DIR),
    ext_field(7, f::FREQ_SET_EXT),
    label(8, 3, "Indiv Call...:"),
    dir_field(8, f::ICALL_DIR),
    ext_field(8, f::ICALL_EXT),
    label(9, 3, "Phone Call...:"),
    dir_field(9, f::PHONE_CALL_DIR),
    ext_field(9, f::PHONE_CALL_EXT),
    label(11, 3, "Radio Code...:"),
    dir_field(11, f::RADIO_CODE_DIR),
    label(11, 68, "BIN or BIZ"),
    label(12, 3, "ADI Code.....:"),
    dir_field(12, f::ADI_CODE_DIR),
    label(12, 68, "ADI or DSP"),
    label(13, 3, "Prog. Keypad.:"),
    dir_field(13, f::KEYPAD_DIR),
    ext_field(13, f::KEYPAD_EXT),
};

const char* const ENV_LABELS[10] = {" Save ", nullptr, nullptr, nullptr,  nullptr,
                                    nullptr,  nullptr, nullptr, " Help ", " Back "};

FormDescriptor env_form{.top = 5,
                        .left = 0,
                        .bottom = 20,
                        .right = 79,
                        .fields = env_fields,
                        .field_count = std::size(env_fields),
                        .key_labels = ENV_LABELS,
                        .help_file = "envron.hlp"};

// Every extension of the screen, not just the one being edited, is letters and digits:
// an extension becomes part of every path of its kind.
bool extensions_valid() {
  for (size_t offset : EXT_OFFSETS) {
    // The check takes a writable buffer, so it gets a copy, and whatever it does to the text stays
    // out of the settings.
    std::string ext = programmer.settings.text(offset, f::EXT_WIDTH);
    if (!extension_field_check(nullptr, nullptr, ext.data(), KEY_EXIT_F1, 0)) return false;
  }
  return true;
}

// The result decides whether environment_screen closes: 1 ends its loop, while a zero passed on
// from utility_refuse keeps the form open for another try.
int environment_save() {
  if (!programmer_settings_save()) return utility_refuse("Error writing settings file.");
  return 1;
}

}  // namespace

// '0' means no port and is accepted without a probe. '1' to '8' become a number first ('3' - '0'
// is 3) and the port must be present. Everything else, including the '\0' of an empty cell, gets
// the two-line hint.
int utility_com_port_check(char port) {
  if (port == '0') return 1;
  if (port >= '1' && port <= '8') {
    if (printer_com_present(port - '0')) return 1;
    return utility_refuse("Error: Invalid Comm Port");
  }
  return utility_refuse("Enter Comm Port number 1 to 8", "Enter 0 if no Comm Port is installed");
}

// Edits port_cell instead of the setting, so leaving needs no undo. Returns 1 only when a digit
// was accepted, and then changes the setting in memory without writing the settings file.
int port_setup_screen() {
  // The object needs a name so that it lives until the function returns; an unnamed temporary
  // would be destroyed before the form opens.
  DialogKeys keys(KEY_EXIT_F1, KEY_F10, KEY_F10);
  // The setting holds the character code, not the number: port 2 is kept as '2'.
  port_cell[0] = static_cast<char>(programmer.settings.u8(f::COM_PORT));
  port_cell[1] = '\0';
  if (!form_open(&port_form)) return 0;
  int stored = 0;
  for (;;) {
    // A refused digit brings the loop back here, with port_cell still as the user left it.
    utility_form_reload(&port_form);
    if (form_get(&port_form, 0) != KEY_EXIT_F1) break;
    if (utility_com_port_check(port_cell[0])) {
      programmer.settings.set_u8(f::COM_PORT, static_cast<uint8_t>(port_cell[0]));
      stored = 1;
      break;
    }
  }
  form_close(&port_form);
  return stored;
}

int environment_screen() {
  DialogKeys keys(KEY_EXIT_F1, KEY_F2, KEY_F10);
  // Taken before the form opens, because the fields write into programmer.settings itself. It
  // serves both to detect a change and to undo one.
  const SettingsRecord before = programmer.settings;
  if (!form_open(&env_form)) return 0;
  int saved = 0;
  for (bool done = false; !done;) {
    utility_form_reload(&env_form);
    const int k = form_get(&env_form, 0);
    if (k == KEY_EXIT_F1) {
      // The extensions are tested first, so a bad one stops the save before the file is touched.
      // If either step fails, done stays false and the form returns with the edits kept.
      done = extensions_valid() && (saved = environment_save());
    } else if (programmer.settings.raw == before.raw) {
      // Nothing differs from the snapshot, so the screen closes without a question.
      done = true;
    } else if (utility_ask_yes("Do you want to save changes to Environment settings ?",
                               "Press 'Y' to save changes, 'N' to exit.")) {
      // A yes passes the same gate as F1, so a failed check or save leads back to the form instead
      // of losing the edits.
      done = extensions_valid() && (saved = environment_save());
    } else {
      // Puts the snapshot back, or the rest of the program would go on using the rejected edits.
      programmer.settings = before;
      done = true;
    }
  }
  form_close(&env_form);
  return saved;
}
