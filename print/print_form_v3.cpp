// PRINT30's print setup form: its table, the form update and the field checks.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "print/print_options_v3.h"
#include "print/printer_output.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/screen.h"

namespace {

// Sets up the PRINT30 form, which adds a personality directory field above the lines it shares
// with the other print form. The table, key handling and output display come from the shared
// helpers; the code here supplies its own state, layout and 3.0 checks. The fields point into
// g_program, so typed values, the reset and the print action meet in that one object.
constexpr int OUTPUT_FIELD = 6;
constexpr int FILENAME_LABEL = 9, FILENAME_FIELD = 10, LST_LABEL = 11;
constexpr int PRINTER_LABEL = 12, PRINTER_FIELD = 13;

// The unnamed namespace keeps this object apart from the g_program of the other form, so both can
// be linked into one program.
PrintProgramV3 g_program;

int print_key(char* buffer, int key, FormDescriptor* form, int index);
int listing_name_check(Window* window, void* cell, char* text, int key, int index);
int name_check(Window* window, void* cell, char* text, int key, int index);
int printer_check(Window* window, void* cell, char* text, int key, int index);
int option_toggle(Window* window, void* cell, char* text, int key, int index);

const FieldDescriptor HEAD[] = {
    {.flags = FIELD_LABEL, .row = 1, .col = 26, .attr1 = 2, .text = "Personality Print Utility"},
    {.flags = FIELD_LABEL, .row = 4, .col = 13, .attr1 = 2, .text = "Personality Directory:"},
    {.flags = FIELD_UPPER | FIELD_TRIM | FIELD_CHECK_ON_FKEY,
     .row = 5,
     .col = 13,
     .width = 60,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .cell = g_program.personality_dir,
     .text = "Enter the personality directory",
     .check = personality_dir_field_check_v3},
};
// Three head fields come first, so shared field i sits at 3 + i and the output choice is 6. The
// option row 9 puts the format on row 10, the filename on 11 and the printer number on 12.
std::array<FieldDescriptor, 14> g_fields =
    print_form_fields(HEAD, 7, 9,
                      {g_program.personality_name, g_program.listing_name, &g_program.options,
                       name_check, option_toggle, listing_name_check, printer_check});

const FKeyHandler HANDLERS[10] = {print_key};
FormDescriptor g_form = print_form_descriptor(g_fields.data(), g_fields.size(), HANDLERS);

int print_key(char*, int key, FormDescriptor* form, int) {
  return print_form_print_key(print_do_print_v3, key, form);
}

int name_check(Window*, void*, char* text, int key, int) {
  // The null test inside print_field_as_is must come first, since a string_view cannot be built
  // from a null pointer.
  return print_field_as_is(text, key) ? 1 : file_name_check_v3(text);
}

int listing_name_check(Window*, void*, char* text, int key, int) {
  return print_field_as_is(text, key) ? 1 : file_name_check_v3(text);
}

int option_toggle(Window*, void*, char*, int key, int index) {
  if (print_form_output_step(&g_form, index, &g_program.options.output, key)) return 1;
  print_form_update_v3();
  return 0;
}

int printer_check(Window*, void*, char* text, int key, int) {
  // A typed 4 reaches com_port_present_v3 as '2', while 1 and 2 pass without a port test.
  return print_field_as_is(text, key) ? 1 : print_printer_number_check(text, com_port_present_v3);
}

constexpr PrintFormLayout LAYOUT{OUTPUT_FIELD, FILENAME_LABEL, FILENAME_FIELD,
                                 LST_LABEL,    PRINTER_LABEL,  PRINTER_FIELD};

}  // namespace

PrintProgramV3& print_program_v3() {
  return g_program;
}

void print_program_reset_v3() {
  std::memset(g_program.personality_dir, 0, sizeof g_program.personality_dir);
  std::memset(g_program.personality_name, 0, sizeof g_program.personality_name);
  std::memset(g_program.listing_name, 0, sizeof g_program.listing_name);
  g_program.program_dir.clear();
  g_program.help_dir.clear();
  g_program.start_dir.clear();
  // Fresh records bring back the defaults, so the output is Screen and the printer number 1 again.
  g_program.settings = SettingsV3{};
  g_program.options = PrintOptions{};
  g_program.personality.reset();
}

FormDescriptor* print_form_v3() {
  return &g_form;
}

int personality_dir_field_check_v3(Window*, void*, char* text, int key, int) {
  // print_field_as_is would let an empty field through; here only F10 skips the check, so an empty
  // directory is refused with "Must specify a directory".
  if (key == KEY_F10) return 1;
  return dir_name_check_v3(text ? text : "");
}

void print_form_update_v3() {
  print_form_show_output(&g_form, LAYOUT, g_program.options.output);
}
