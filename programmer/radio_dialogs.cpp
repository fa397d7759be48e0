/*
 * Runs the dialogs that program a personality into a radio and read one back; both directions end
 * in run_radio_io, which gets a name and an operation code. On the write side the function keys
 * run handlers from the form's table: the first form writes at once or opens a larger one with
 * more choices. The read side has no handlers and acts on the key that form_get returns. The forms
 * share programmer.name_cell and cells inside the settings record, so a value changed on one
 * appears on another once it is reloaded. A personality that must be changed or comes from the
 * editor goes through a temporary file.
 */
#include "programmer/radio_dialogs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

#include "platform/dosfs.h"
#include "programmer/child.h"
#include "programmer/copy_personality.h"
#include "programmer/field_checks.h"
#include "programmer/main_form.h"
#include "programmer/state.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/personality/personality.h"

namespace f = settings_field;

// Called before a held personality is programmed. Zero stops the write; a null pointer skips the
// step.
int (*editor_hand_over)() = nullptr;
// Called after editor_hand_over has succeeded, and just as able to stop the write by returning
// zero.
int (*editor_write_check)() = nullptr;
// Redraws the main form after a dialog closes. While it is null, refresh_main_form does nothing.
void (*main_form_refresh_hook)() = nullptr;

namespace {

// A field's cell inside the settings record (taken at static initialisation, so only the
// record's address is used, never its contents).
uint8_t* settings_cell(size_t offset) {
  return reinterpret_cast<uint8_t*>(&programmer.settings.raw) + offset;
}

std::string settings_text(size_t offset, size_t width) {
  return programmer.settings.text(offset, width);
}

void refresh_main_form() {
  if (main_form_refresh_hook) main_form_refresh_hook();
}

// ---- the first Program Radio form -------------------------------------------------------
constexpr int NAME_LABEL = 1, NAME_FIELD = 2, MORE_LABEL = 4;

// NAME_LABEL, NAME_FIELD and MORE_LABEL are positions in this table (entries 1, 2 and 4, counted
// from 0). Inserting or moving an entry above them means changing those constants, or
// program_radio_dialog will switch the wrong fields.
FieldDescriptor write_fields[] = {
    {.flags = FIELD_LABEL, .row = 1, .col = 14, .attr1 = 4, .text = "Program Radio"},
    {.flags = FIELD_LABEL, .row = 4, .col = 9, .attr1 = 2, .text = "Personality name:"},
    {.flags = FIELD_TRIM | FIELD_CHECK_ON_FKEY | FIELD_UPPER,
     .row = 4,
     .col = 28,
     .width = 8,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .cell = programmer.name_cell,
     .help_file = "prgradio.hlp",
     .text = "Enter the personality to program",
     .check = personality_name_field_check},
    {.flags = FIELD_LABEL, .row = 7, .col = 7, .attr1 = 2, .text = "F1  - Program Personality."},
    {.flags = FIELD_LABEL, .row = 8, .col = 7, .attr1 = 2, .text = "F2  - Programming options."},
    {.flags = FIELD_LABEL,
     .row = 9,
     .col = 7,
     .attr1 = 2,
     .text = "F10 - Back - don't program radio."},
    {.flags = FIELD_LABEL,
     .row = 11,
     .col = 4,
     .attr1 = 2,
     .text = "Please be sure the radio is connected"},
    {.flags = FIELD_LABEL, .row = 12, .col = 4, .attr1 = 2, .text = "to COM"},
    {.flags = FIELD_DISPLAY_ONLY,
     .row = 12,
     .col = 10,
     .width = 1,
     .format = 'C',
     .attr1 = 2,
     .cell = settings_cell(f::COM_PORT)},
    {.flags = FIELD_LABEL,
     .row = 12,
     .col = 12,
     .attr1 = 2,
     .text = "and that the radio is turned"},
    {.flags = FIELD_LABEL, .row = 13, .col = 4, .attr1 = 2, .text = "on before pressing F1."},
};

const char* const WRITE_LABELS_FULL[10] = {" Prog ", " More ", nullptr, nullptr,  nullptr,
                                           nullptr,  nullptr,  nullptr, " Help ", " Back "};
// Used while the editor holds a personality. F2 is left out because the larger form programs a
// personality named in name_cell, not the one in memory.
const char* const WRITE_LABELS_HELD[10] = {" Prog ", nullptr, nullptr, nullptr,  nullptr,
                                           nullptr,  nullptr, nullptr, " Help ", " Back "};
// Handlers line up with the labels by index; the slots not listed are null.
const FKeyHandler WRITE_HANDLERS_FULL[10] = {program_radio_write, program_radio_more};
const FKeyHandler WRITE_HANDLERS_HELD[10] = {program_radio_write};

// The labels and handlers given here are only starting values, as program_radio_dialog sets both
// each time it opens the form.
FormDescriptor write_form{.top = 5,
                          .left = 17,
                          .bottom = 20,
                          .right = 62,
                          .fields = write_fields,
                          .field_count = std::size(write_fields),
                          .key_labels = WRITE_LABELS_FULL,
                          .key_handlers = WRITE_HANDLERS_FULL,
                          .help_file = "write.hlp"};

// ---- the second Program Radio form -------------------------------------------------------
constexpr uint8_t INPUT_FLAGS = FIELD_TRIM | FIELD_CHECK_ON_FKEY | FIELD_UPPER;

// The radio code, ADI code and keypad names are edited directly in the settings record, so they
// outlast the form. The personality name, unit ID and control unit text live in working cells of
// programmer, which program_radio_more fills when it opens the form.
FieldDescriptor write_ex_fields[] = {
    {.flags = FIELD_LABEL, .row = 1, .col = 23, .attr1 = 4, .text = "Program Radio"},
    {.flags = FIELD_LABEL, .row = 3, .col = 15, .attr1 = 2, .text = "Personality name:"},
    {.flags = INPUT_FLAGS,
     .row = 3,
     .col = 35,
     .width = 8,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .cell = programmer.name_cell,
     .help_file = "prgradio.hlp",
     .text = "Enter the personality to program",
     .check = personality_name_field_check},
    {.flags = FIELD_LABEL, .row = 4, .col = 15, .attr1 = 2, .text = "Radio Code:"},
    {.flags = INPUT_FLAGS,
     .row = 4,
     .col = 35,
     .width = 8,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .cell = settings_cell(f::RADIO_CODE_NAME),
     .help_file = "radcode.hlp",
     .text = "Enter the Radio Code filename, or Press TAB",
     .check = radio_code_field_check},
    {.flags = FIELD_LABEL, .row = 5, .col = 15, .attr1 = 2, .text = "ADI Code:"},
    {.flags = INPUT_FLAGS,
     .row = 5,
     .col = 35,
     .width = 8,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .cell = settings_cell(f::ADI_CODE_NAME),
     .help_file = "adicode.hlp",
     .text = "Enter the ADI Code filename, or Press TAB",
     .check = adi_code_field_check},
    {.flags = FIELD_LABEL, .row = 6, .col = 15, .attr1 = 2, .text = "Unit ID.:"},
    {.flags = INPUT_FLAGS,
     .row = 6,
     .col = 35,
     .width = 5,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .cell = programmer.unit_id_cell,
     .help_file = "prgunit.hlp",
     .text = "Enter the LID to use when programming",
     .check = unit_id_field_check},
    {.flags = FIELD_LABEL, .row = 7, .col = 15, .attr1 = 2, .text = "TAVEN Keypad File:"},
    {.flags = INPUT_FLAGS,
     .row = 7,
     .col = 35,
     .width = 8,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .cell = settings_cell(f::KEYPAD_NAME),
     .help_file = "keyfile.hlp",
     .text = "Enter the Keypad filename, or Press TAB",
     .check = keypad_file_field_check},
    {.flags = FIELD_LABEL, .row = 8, .col = 15, .attr1 = 2, .text = "TAVEN CU ID:"},
    {.flags = FIELD_NOT_TYPED | FIELD_CHECK_ON_FKEY,
     .row = 8,
     .col = 35,
     .width = 6,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .cell = programmer.control_unit_cell,
     .help_file = "prgcu.hlp",
     .text = "Press TAB to toggle, F9 for help",
     .check = control_unit_field_check},
    {.flags = FIELD_LABEL, .row = 10, .col = 15, .attr1 = 2, .text = "F1  - Program"},
    {.flags = FIELD_LABEL, .row = 10, .col = 35, .attr1 = 2, .text = "F2 - Copy"},
    {.flags = FIELD_LABEL,
     .row = 11,
     .col = 15,
     .attr1 = 2,
     .text = "F10 - Back - don't program radio."},
    {.flags = FIELD_LABEL,
     .row = 13,
     .col = 6,
     .attr1 = 2,
     .text = "Please be sure the radio is connected to COMM"},
    {.flags = FIELD_DISPLAY_ONLY,
     .row = 13,
     .col = 51,
     .width = 1,
     .format = 'C',
     .attr1 = 2,
     .cell = settings_cell(f::COM_PORT)},
    {.flags = FIELD_LABEL,
     .row = 14,
     .col = 6,
     .attr1 = 2,
     .text = "and the radio is turned on before Pressing F1."},
};

const char* const WRITE_EX_LABELS[10] = {" Prog ", " File ", nullptr, nullptr,  nullptr,
                                         nullptr,  nullptr,  nullptr, " Help ", " Back "};
const FKeyHandler WRITE_EX_HANDLERS[10] = {program_radio_write_ex, copy_personality_dialog};

FormDescriptor write_ex_form{.top = 5,
                             .left = 10,
                             .bottom = 20,
                             .right = 69,
                             .fields = write_ex_fields,
                             .field_count = std::size(write_ex_fields),
                             .key_labels = WRITE_EX_LABELS,
                             .key_handlers = WRITE_EX_HANDLERS,
                             .help_file = "write2.hlp"};

// The control-unit choices that the cell shows.
constexpr uint8_t CONTROL_UNIT_CHOICE_COUNT = 3;

// ---- Read Radio --------------------------------------------------------------------------
FieldDescriptor read_fields[] = {
    {.flags = FIELD_LABEL, .row = 1, .col = 15, .attr1 = 4, .text = "Read Radio"},
    {.flags = FIELD_LABEL, .row = 4, .col = 8, .attr1 = 2, .text = "Selected Filename:"},
    {.flags = INPUT_FLAGS,
     .row = 4,
     .col = 28,
     .width = 8,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .cell = programmer.name_cell,
     .help_file = "read.hlp",
     .text = "Enter the personality to read",
     .check = personality_name_field_check},
    {.flags = FIELD_LABEL,
     .row = 7,
     .col = 5,
     .attr1 = 2,
     .text = "Are You sure:  Yes        - Press F1"},
    {.flags = FIELD_LABEL, .row = 8, .col = 20, .attr1 = 2, .text = "Radio Code - Press F2"},
    {.flags = FIELD_LABEL, .row = 9, .col = 20, .attr1 = 2, .text = "Back       - Press F10"},
    {.flags = FIELD_LABEL,
     .row = 11,
     .col = 4,
     .attr1 = 2,
     .text = "Please be sure the radio is connected"},
    {.flags = FIELD_LABEL, .row = 12, .col = 4, .attr1 = 2, .text = "to COMM"},
    {.flags = FIELD_DISPLAY_ONLY,
     .row = 12,
     .col = 11,
     .width = 1,
     .format = 'C',
     .attr1 = 2,
     .cell = settings_cell(f::COM_PORT)},
    {.flags = FIELD_LABEL,
     .row = 12,
     .col = 13,
     .attr1 = 2,
     .text = "and that the radio is turned"},
    {.flags = FIELD_LABEL, .row = 13, .col = 4, .attr1 = 2, .text = "on before pressing F1 'Yes'."},
};

const char* const READ_LABELS[10] = {" Yes  ", " Code ", nullptr, nullptr,  nullptr,
                                     nullptr,  nullptr,  nullptr, " Help ", " Back "};

// Has no key handlers, so read_radio_dialog must deal with each key itself.
FormDescriptor read_form{.top = 5,
                         .left = 17,
                         .bottom = 20,
                         .right = 62,
                         .fields = read_fields,
                         .field_count = std::size(read_fields),
                         .key_labels = READ_LABELS,
                         .help_file = "readwin.hlp"};

// Zeroes the whole cell first, so no tail of a longer old text remains, then copies at most size -
// 1 bytes to keep a terminator. In a 6-byte cell "ABCDEFG" becomes "ABCDE". The size must be at
// least 1, since size - 1 would wrap at zero.
void cell_set(char* cell, size_t size, std::string_view text) {
  std::memset(cell, 0, size);
  std::memcpy(cell, text.data(), std::min(text.size(), size - 1));
}

// Clears, loads and draws an open form (a form that is not open is left alone).
void form_reload(FormDescriptor* form) {
  if (form == nullptr || form->window == nullptr) return;
  form_clear_values(form);
  form_load_values(form);
  form_draw(form);
}

// The personality file of a name cell in the personality directory.
std::string personality_path(std::string_view name) {
  std::string path;
  path_build(path, settings_text(f::PERSONALITY_DIR, f::DIR_WIDTH), name,
             settings_text(f::PERSONALITY_EXT, f::EXT_WIDTH));
  return path;
}

// Resets choices that may remain from the larger form, so that a plain write does not run with an
// old keypad or ADI file in the settings. The reset stays in the settings afterwards. The radio
// code name is left alone, because these writes pass the keep-code operation explicitly.
void keep_code_settings() {
  programmer.settings.set_text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH, "NONE");
  programmer.settings.set_text(f::ADI_CODE_NAME, f::ADI_CODE_NAME_WIDTH, "SAME");
}

// Writes the held personality as PCTMP001, starts QVRIO on it and removes it again.
int program_held_personality() {
  // The hand-over comes before the write check, and either one can end the job before any file is
  // created.
  if (editor_hand_over && !editor_hand_over()) return 0;
  if (editor_write_check && !editor_write_check()) return 0;
  // Read only after both hooks have run, so a pointer they set or replace is the one used.
  Personality* p = programmer.held_personality;
  if (p == nullptr) return 0;
  // The personality is written under the temporary name, so its own name is kept here and put back
  // on both the failed and the normal way out. Without that the editor could go on with the
  // temporary name in its header.
  const std::string header_name = get(p->header.b, hdr::NAME);
  const std::string path = temp_personality_path();
  if (!personality_write(*p, path, TEMP_PERSONALITY)) {
    set(p->header.b, hdr::NAME, header_name);
    return 0;
  }
  keep_code_settings();
  run_radio_io(TEMP_PERSONALITY, RADIO_IO_WRITE_KEEP_CODE);
  // Must wait until run_radio_io returns, since the run works from this file. It is removed
  // whatever the run gave.
  dosfs_remove(path);
  set(p->header.b, hdr::NAME, header_name);
  return 1;
}

}  // namespace

// The file lies in the personality directory with the usual extension, because run_radio_io is
// given a bare name and not a path.
std::string temp_personality_path() {
  return personality_path(TEMP_PERSONALITY);
}

// The unit ID field is five characters wide, so the four-letter word may carry one leading blank.
// The match is otherwise exact: an empty cell does not count as SAME.
bool unit_id_is_same(const char* cell) {
  return std::strcmp(cell, "SAME") == 0 || std::strcmp(cell, " SAME") == 0;
}

void stamp_unit_id(Personality& p) {
  if (unit_id_is_same(programmer.unit_id_cell)) return;
  // Base 10 keeps leading zeros harmless: "00123" gives 123. Text without digits gives 0. The cast
  // keeps the low 16 bits, so 70000 would become 4464; the cell must therefore hold at most 65535
  // by the time this runs.
  const auto id = static_cast<uint16_t>(std::strtoul(programmer.unit_id_cell, nullptr, 10));
  // Every system in use gets the same ID; entries past the section count are not touched.
  for (int i = 0; i < section_count(p, Section::systems); ++i)
    set(p.systems[i].b, sys::UNIT_ID, id);
}

// F1 handler of the first form. A personality held by the editor goes out through a temporary
// file, otherwise name_cell names the file to program.
int program_radio_write(char*, int, FormDescriptor* form, int) {
  if (programmer.editor_holds_personality) {
    const int r = program_held_personality();
    // The form is redrawn even when the write was refused, and only then is the result handed
    // back.
    form_reload(form);
    return r;
  }
  keep_code_settings();
  run_radio_io(programmer.name_cell, RADIO_IO_WRITE_KEEP_CODE);
  form_reload(form);
  return 1;
}

// F2 handler of the first form. It prepares the working cells, runs the larger form to its end and
// then repairs the screen beneath it.
int program_radio_more(char* text, int, FormDescriptor* form, int) {
  // A null text counts as an empty name, and the cut at 8 matches the width of the name field.
  std::string name = text ? std::string(text).substr(0, 8) : std::string();
  trim_trailing_blanks(name);
  cell_set(programmer.name_cell, sizeof programmer.name_cell, name);
  // Each visit starts with SAME, so an ID typed for one radio is not carried over to the next.
  cell_set(programmer.unit_id_cell, sizeof programmer.unit_id_cell, "SAME");
  if (!form_open(&write_ex_form)) return 1;
  // Must come before the refresh, which turns this number into the text shown in the cell.
  programmer.settings.set_u8(f::CONTROL_UNIT_CHOICE, 0);
  program_radio_more_refresh();
  // The key returned is not needed: F1 and F2 do their work through the handler table, and a
  // return means the user is leaving.
  form_get(&write_ex_form, 0);
  form_close(&write_ex_form);
  // The larger form covered more of the main form than the first one does: both are drawn
  // again, the main form first.
  refresh_main_form();
  if (form && form->window) {
    // The main form is named as the one losing focus only if it is open; otherwise null is passed.
    form_switch_focus(main_form.window ? &main_form : nullptr, form);
    form_draw(form);
    window_refresh(form->window);
  }
  // Both forms use name_cell, so this also brings a name changed on the larger form into the first
  // one.
  form_reload(form);
  return 1;
}

FormDescriptor* program_radio_more_form() {
  return &write_ex_form;
}

// The number in the settings is the master and the cell text is derived from it, so call this
// after changing the choice.
void program_radio_more_refresh() {
  const uint8_t choice = programmer.settings.u8(f::CONTROL_UNIT_CHOICE);
  // A stored value outside 0 to 2 falls back to the first choice: 2 picks the third entry, 5 picks
  // entry 0.
  cell_set(programmer.control_unit_cell, sizeof programmer.control_unit_cell,
           control_unit_choices()[choice < CONTROL_UNIT_CHOICE_COUNT ? choice : 0]);
  // The cell above is updated even while the form is closed; only the drawing needs a window.
  if (write_ex_form.window == nullptr) return;
  form_switch_focus(nullptr, &write_ex_form);
  form_reload(&write_ex_form);
}

// F1 handler of the larger form. With SAME as unit ID the named file is programmed as it is. With
// a new ID a stamped copy is made and programmed, so the user's own file keeps its old ID.
int program_radio_write_ex(char*, int, FormDescriptor*, int) {
  // Decided once, because the same answer governs making the temporary file here and removing it
  // at the end.
  const bool new_unit_id = !unit_id_is_same(programmer.unit_id_cell);
  std::string name = programmer.name_cell;
  if (new_unit_id) {
    message_box_curses(14, "Creating personality with new Unit ID.", MSGBOX_STAND_BY);
    if (!file_base_name_check(name)) return 0;
    // The unique_ptr frees the personality on each early return below.
    auto p = std::make_unique<Personality>();
    if (!personality_read(*p, personality_path(name), name, programmer.settings)) return 0;
    stamp_unit_id(*p);
    // Only the path is temporary. The personality's own name is still passed, unlike in
    // program_held_personality, which passes the temporary one.
    if (!personality_write(*p, temp_personality_path(), name)) return 0;
    // From here on the run is directed to the stamped copy.
    name = TEMP_PERSONALITY;
  }
  std::string code = settings_text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH).substr(0, 8);
  trim_leading_blanks(code);
  // The shortened and trimmed name is stored back, so the settings and the redrawn field agree
  // with the name tested below.
  programmer.settings.set_text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH, code);
  // An empty name or SAME leaves the radio's code in place; another name, say "ABC", selects the
  // new-code operation.
  const int operation =
      (!code.empty() && code != "SAME") ? RADIO_IO_WRITE_NEW_CODE : RADIO_IO_WRITE_KEEP_CODE;
  run_radio_io(name, operation);
  // Done only if this call made the file, and only after the run has finished with it.
  if (new_unit_id) dosfs_remove(temp_personality_path());
  program_radio_more_refresh();
  return 1;
}

// Opens the first form in one of two shapes. The name argument is used only when the editor holds
// no personality, since a held one is not looked up by name.
int program_radio_dialog(const std::string& name) {
  if (form_open(&write_form)) {
    FieldDescriptor& name_field = write_fields[NAME_FIELD];
    // The form and its fields are static and keep what the last opening set, so each branch must
    // set everything the other one changes.
    if (programmer.editor_holds_personality) {
      write_form.key_labels = WRITE_LABELS_HELD;
      write_form.key_handlers = WRITE_HANDLERS_HELD;
      field_set_enabled(&write_form, 0, NAME_LABEL);
      field_set_enabled(&write_form, 0, MORE_LABEL);
      // With the label disabled, the field's colours are zeroed too; the other branch restores the
      // 6 and 8 of the table.
      name_field.attr1 = 0;
      name_field.attr2 = 0;
    } else {
      write_form.key_labels = WRITE_LABELS_FULL;
      write_form.key_handlers = WRITE_HANDLERS_FULL;
      field_set_enabled(&write_form, 1, NAME_LABEL);
      field_set_enabled(&write_form, 1, MORE_LABEL);
      name_field.attr1 = 6;
      name_field.attr2 = 8;
      cell_set(programmer.name_cell, sizeof programmer.name_cell, name);
    }
    // Clears this one bit and leaves the other flags alone. The cast is needed because ~ yields an
    // int.
    name_field.flags &= static_cast<uint8_t>(~FIELD_NOT_TYPED);
    form_switch_focus(nullptr, &write_form);
    form_reload(&write_form);
    form_get(&write_form, 0);
    form_close(&write_form);
  }
  // Runs even if the form could not be opened.
  refresh_main_form();
  return 1;
}

int read_radio_dialog(const std::string& name) {
  // The function key row is global, so it is saved here and restored at the single exit, whether
  // or not the form opens.
  FKeyRow saved;
  fkey_codes_save(saved);
  // Index 0 is F1, 1 is F2 and 9 is F10. The exit codes let form_get return the key to the loop
  // below.
  FunctionKeyCodeRow[0] = static_cast<int8_t>(KEY_EXIT_F1);
  FunctionKeyCodeRow[1] = static_cast<int8_t>(KEY_EXIT_F2);
  FunctionKeyCodeRow[9] = static_cast<int8_t>(KEY_F10);
  cell_set(programmer.name_cell, sizeof programmer.name_cell, name);
  if (form_open(&read_form)) {
    form_switch_focus(nullptr, &read_form);
    form_reload(&read_form);
    for (bool done = false; !done;) {
      const int key = form_get(&read_form, 0);
      if (key == KEY_EXIT_F1) {
        // The name has to pass before the radio is contacted. A bad name or a run that returns
        // zero leaves done false, and the form stays open for another try.
        done = file_name_check(programmer.name_cell) &&
               run_radio_io(programmer.name_cell, RADIO_IO_READ);
      } else if (key == KEY_EXIT_F2) {
        // F2 reads the radio code instead of the personality; a zero result likewise keeps the
        // form open.
        done = run_radio_io(programmer.name_cell, RADIO_IO_READ_CODE) != 0;
      } else if (key == KEY_F10) {
        done = true;
      }
      // Reached after a failed attempt or a key the loop does not handle. The form takes the focus
      // again and is reloaded before the next key.
      if (!done) {
        form_switch_focus(nullptr, &read_form);
        form_reload(&read_form);
      }
    }
    form_close(&read_form);
  }
  // Must follow the last form_get, because the loop depends on the codes set above.
  fkey_codes_restore(saved);
  refresh_main_form();
  return 1;
}
