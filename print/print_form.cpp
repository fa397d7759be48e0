// The print options form: its table, the output choice, and the field checks.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "print/print_options.h"
#include "print/printer_output.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

// Builds the print options form over one program-wide state object and keeps the two in step. The
// field table points straight into that state, so the checks and the print action work on the same
// cells. A TAB on the output choice steps the stored value, then redraws the form with only the
// lines that choice needs. The helpers outside the unnamed namespace take the form, layout or
// callback as arguments, so another form can use them with its own table.
constexpr int MESSAGE_ATTR = 14;
// These are positions in g_fields: the single head field is 0 and shared field i lands at 1 + i,
// so the output choice, shared field 3, is 4. Another head field would shift every one of them.
constexpr int OUTPUT_FIELD = 4;
constexpr int FILENAME_LABEL = 7, FILENAME_FIELD = 8, LST_LABEL = 9;
constexpr int PRINTER_LABEL = 10, PRINTER_FIELD = 11;

// g_fields keeps addresses inside this object, so a reset must clear its members in place.
PrintProgram g_program;

int print_key(char* buffer, int key, FormDescriptor* form, int index);

const FieldDescriptor HEAD[] = {
    {.flags = FIELD_LABEL, .row = 1, .col = 26, .attr1 = 4, .text = "Personality Print Utility"},
};
std::array<FieldDescriptor, 12> g_fields = print_form_fields(
    HEAD, 5, 8,
    {g_program.personality_name, g_program.listing_name, &g_program.options, print_name_check,
     print_option_toggle, print_filename_check, printer_number_check});

const FKeyHandler HANDLERS[10] = {print_key};
FormDescriptor g_form = print_form_descriptor(g_fields.data(), g_fields.size(), HANDLERS);

int print_key(char*, int key, FormDescriptor* form, int) {
  return print_form_print_key(print_do_print, key, form);
}

// A decimal number from the start of text (digits only); -1 when there is none.
int leading_number(const char* text) {
  // Stays -1 until a digit is read, which tells an empty field from a typed 0: "" gives -1, "0"
  // gives 0 and "12x" gives 12.
  int v = -1;
  // Stopping after five digits caps the value at 99999, so the multiplication cannot overflow an
  // int.
  for (int i = 0; i < 5 && text[i] >= '0' && text[i] <= '9'; ++i)
    v = (v < 0 ? 0 : v) * 10 + (text[i] - '0');
  return v;
}

constexpr PrintFormLayout LAYOUT{OUTPUT_FIELD, FILENAME_LABEL, FILENAME_FIELD,
                                 LST_LABEL,    PRINTER_LABEL,  PRINTER_FIELD};

}  // namespace

FormDescriptor print_form_descriptor(FieldDescriptor* fields, size_t count,
                                     const FKeyHandler* handlers) {
  // Static because the returned descriptor keeps a pointer to this array after the call ends.
  static const char* const LABELS[10] = {"Print ", nullptr, nullptr, nullptr,  nullptr,
                                         nullptr,  nullptr, nullptr, " Help ", " Exit "};
  return {.top = 5,
          .left = 0,
          .bottom = 20,
          .right = 79,
          .fields = fields,
          .field_count = static_cast<uint16_t>(count),
          .key_labels = LABELS,
          .key_handlers = handlers,
          .help_file = "print.hlp"};
}

int print_form_print_key(int (*print)(), int key, FormDescriptor* form) {
  // The print result is dropped: the form is redrawn and the key handed back after a refusal just
  // as after a printout.
  print();
  form_draw(form);
  return key;
}

// Indexed by the output value, so the order must match PRINT_TO_SCREEN, PRINT_TO_PRINTER and
// PRINT_TO_FILE.
const char* const PRINT_OUTPUT_CHOICES[4] = {"Screen ", "Printer", "File   ", ""};

PrintProgram& print_program() {
  return g_program;
}

void print_program_reset() {
  g_program.program_dir.clear();
  std::snprintf(g_program.settings_name, sizeof g_program.settings_name, "%s", "OVRLAY");
  std::memset(g_program.personality_name, 0, sizeof g_program.personality_name);
  std::memset(g_program.listing_name, 0, sizeof g_program.listing_name);
  g_program.settings = SettingsRecord{};
  g_program.options = PrintOptions{};
  g_program.personality.reset();
}

FormDescriptor* print_form() {
  return &g_form;
}

void print_form_show_output(FormDescriptor* form, const PrintFormLayout& l, uint8_t output) {
  form_clear_values(form);
  FieldDescriptor& choice = form->fields[l.output_field];
  // The choice field has no cell, so its text is put into the buffer here. A value above
  // PRINT_TO_FILE shows as Screen, which keeps the index within the three real choices.
  std::snprintf(choice.buffer, sizeof choice.buffer, "%s",
                PRINT_OUTPUT_CHOICES[output <= PRINT_TO_FILE ? output : PRINT_TO_SCREEN]);
  // At most one of the two is 1; Screen leaves both at 0, turning off the Filename and Printer No.
  // lines together.
  const int file = output == PRINT_TO_FILE ? 1 : 0, printer = output == PRINT_TO_PRINTER ? 1 : 0;
  field_set_enabled(form, file, l.filename_label);
  field_set_editable(form, file, l.filename_field);
  field_set_enabled(form, file, l.lst_label);
  field_set_enabled(form, printer, l.printer_label);
  field_set_editable(form, printer, l.printer_field);
  form_load_values(form);
  form_draw(form);
}

int print_form_output_step(FormDescriptor* form, int index, uint8_t* output, int key) {
  if (key != KEY_TAB && key != KEY_SHIFT_TAB) return 1;
  toggle_list_step(form, index, output, PRINT_OUTPUT_CHOICES, key);
  return 0;
}

bool print_field_as_is(const char* text, int key) {
  return key == KEY_F10 || text == nullptr || text[0] == '\0';
}

int print_printer_number_check(const char* text, int (*com_present)(char port)) {
  const int n = leading_number(text);
  // Text without a leading digit arrives as -1 and fails the same range test as 0 or 5.
  if (n < PRINTER_LPT1 || n > PRINTER_COM2) {
    message_box_curses(MESSAGE_ATTR, "Invalid Device Number", MSGBOX_WAIT);
    return 0;
  }
  // Printer numbers 3 and 4 become port characters '1' and '2'; LPT numbers are accepted without
  // looking for the port.
  if (n == PRINTER_COM1) return com_present('1');
  if (n == PRINTER_COM2) return com_present('2');
  return 1;
}

void print_form_update() {
  print_form_show_output(&g_form, LAYOUT, g_program.options.output);
}

int print_option_toggle(Window*, void*, char*, int key, int index) {
  // Any key but TAB and Shift-TAB leaves the choice alone, so the form is redrawn only after a
  // step.
  if (print_form_output_step(&g_form, index, &g_program.options.output, key)) return 1;
  print_form_update();
  return 0;
}

// Names typed here become part of a path: a bare base name only. Leaving the program
// (F10, Esc) never waits for a valid name.
int print_name_check(Window*, void*, char* text, int key, int) {
  if (print_field_as_is(text, key)) return 1;
  return file_base_name_check(text);
}

int print_filename_check(Window* window, void* cell, char* text, int key, int index) {
  return print_name_check(window, cell, text, key, index);
}

int printer_number_check(Window*, void*, char* text, int key, int) {
  if (print_field_as_is(text, key)) return 1;
  return print_printer_number_check(text, com_port_check);
}
