// QVRPRINT: the program-wide cells, the print options form and the print action.
//
// The program shows one form on which the operator names the personality, chooses where
// the printout goes (Screen, Printer, File) and how much it shows (Brief, Full), and
// presses F1. File writes the printout into the listing file named on the form, in the
// personality directory; Screen shows it in the listing viewer and Printer copies it to
// the printer, both from a temporary file that they then delete (print_listing.h).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/forms/form.h"
#include "shared/personality/personality.h"

constexpr uint8_t PRINT_TO_SCREEN = 0, PRINT_TO_PRINTER = 1, PRINT_TO_FILE = 2;
constexpr size_t PRINT_NAME_MAX = 8;

// The job's choices, held for the run (never saved).
struct PrintOptions {
  uint8_t output = PRINT_TO_SCREEN;
  uint8_t format = 0;          // bit 0: 1 Full, 0 Brief (toggled by the form)
  int16_t printer_number = 1;  // 1 LPT1, 2 LPT2, 3 COM1, 4 COM2; 0 when the field was emptied
};

struct PrintProgram {
  std::string program_dir;  // DOS form
  char settings_name[PRINT_NAME_MAX + 1] = "OVRLAY";
  char personality_name[PRINT_NAME_MAX + 1] = {};  // the "Personality Name:" field
  char listing_name[PRINT_NAME_MAX + 1] = {};      // the "Filename:" field
  SettingsRecord settings;
  PrintOptions options;
  std::unique_ptr<Personality> personality;
};
// The program's state (reset by print_main; tests set it up directly).
PrintProgram& print_program();
void print_program_reset();

// ---- command line ------------------------------------------------------------------------
// "/PERS name" (the option's first 5 characters, any case) and "/U name" (2 characters)
// take the next argument, cut to 8 characters; anything else is ignored, and the value
// taken is examined in its turn like any other argument.
struct PrintCommandLine {
  std::string settings_name = "OVRLAY";
  std::string personality_name;
};
PrintCommandLine print_command_line_parse(const std::vector<std::string>& argv);

// ---- the program ---------------------------------------------------------------------------
// The whole program; returns the exit status, always 1.
int print_main(int argc, char** argv);
// Help directory and settings; 0 when the settings name is not a bare file name.
int print_startup();

// ---- the form ------------------------------------------------------------------------------
FormDescriptor* print_form();
// Shows or hides the Filename and Printer No. lines by the output choice and redraws.
void print_form_update();
int print_option_toggle(Window* window, void* cell, char* text, int key, int index);
int print_filename_check(Window* window, void* cell, char* text, int key, int index);
int printer_number_check(Window* window, void* cell, char* text, int key, int index);
int print_name_check(Window* window, void* cell, char* text, int key, int index);
// The output choice texts in TAB order.
extern const char* const PRINT_OUTPUT_CHOICES[4];

// ---- the pieces both editions' print forms share ------------------------------------------
// The cells and checks of the lines from "Personality Name:" down.
struct PrintFormCells {
  char* personality_name;
  char* listing_name;
  PrintOptions* options;
  FieldCheck name_check, option_toggle, listing_check, printer_check;
};
// The fields of a print form: the head fields, then the lines both editions share:
// "Personality Name:" on name_row, "Print Option:" on option_row, and "Print Format:",
// "Filename:" (with ".LST") and "Printer No.:" on the rows after it.
constexpr size_t PRINT_FORM_SHARED_FIELDS = 11;
template <size_t N>
std::array<FieldDescriptor, N + PRINT_FORM_SHARED_FIELDS> print_form_fields(
    const FieldDescriptor (&head)[N], uint8_t name_row, uint8_t option_row,
    const PrintFormCells& c) {
  constexpr uint8_t NAME_FLAGS = FIELD_UPPER | FIELD_TRIM | FIELD_CHECK_ON_FKEY;
  const uint8_t r = option_row;
  const FieldDescriptor shared[PRINT_FORM_SHARED_FIELDS] = {
      {.flags = FIELD_LABEL, .row = name_row, .col = 25, .attr1 = 2, .text = "Personality Name:"},
      {.flags = NAME_FLAGS,
       .row = name_row,
       .col = 44,
       .width = 8,
       .format = 'C',
       .attr1 = 6,
       .attr2 = 8,
       .cell = c.personality_name,
       .text = "Enter the personality name",
       .check = c.name_check},
      {.flags = FIELD_LABEL, .row = r, .col = 25, .attr1 = 2, .text = "Print Option:"},
      {.flags = FIELD_NOT_TYPED,
       .row = r,
       .col = 44,
       .width = 10,
       .format = 'C',
       .attr1 = 6,
       .attr2 = 8,
       .text = "Press TAB to toggle, F9 for help",
       .check = c.option_toggle},
      {.flags = FIELD_LABEL, .row = uint8_t(r + 1), .col = 25, .attr1 = 2, .text = "Print Format:"},
      {.flags = FIELD_TOGGLE,
       .row = uint8_t(r + 1),
       .col = 44,
       .width = 5,
       .bit_or_len = 0,
       .attr1 = 6,
       .attr2 = 8,
       .cell = &c.options->format,
       .text = "Full /Brief"},
      {.flags = FIELD_LABEL, .row = uint8_t(r + 2), .col = 25, .attr1 = 2, .text = "Filename:"},
      {.flags = NAME_FLAGS,
       .row = uint8_t(r + 2),
       .col = 44,
       .width = 8,
       .format = 'C',
       .attr1 = 6,
       .attr2 = 8,
       .cell = c.listing_name,
       .text = "Enter the filename for the printout.",
       .check = c.listing_check},
      {.flags = FIELD_LABEL, .row = uint8_t(r + 2), .col = 52, .attr1 = 2, .text = ".LST"},
      {.flags = FIELD_LABEL, .row = uint8_t(r + 3), .col = 25, .attr1 = 2, .text = "Printer No.:"},
      {.flags = FIELD_TRIM | FIELD_CHECK_ON_FKEY,
       .row = uint8_t(r + 3),
       .col = 44,
       .width = 1,
       .format = 'I',
       .attr1 = 6,
       .attr2 = 8,
       .cell = &c.options->printer_number,
       .text = "Enter the Printer number",
       .check = c.printer_check},
  };
  std::array<FieldDescriptor, N + PRINT_FORM_SHARED_FIELDS> all{};
  for (size_t i = 0; i < N; ++i) all[i] = head[i];
  for (size_t i = 0; i < PRINT_FORM_SHARED_FIELDS; ++i) all[N + i] = shared[i];
  return all;
}

// A print form over its fields, in the one frame both editions use: F1 "Print " (the
// first of handlers), F9 " Help " (print.hlp), F10 " Exit ".
FormDescriptor print_form_descriptor(FieldDescriptor* fields, size_t count,
                                     const FKeyHandler* handlers);
// F1: the print action, then the form again over whatever the action showed.
int print_form_print_key(int (*print)(), int key, FormDescriptor* form);

// Where a print form has its output choice and the lines that follow it.
struct PrintFormLayout {
  int output_field;
  int filename_label, filename_field, lst_label;
  int printer_label, printer_field;
};
// Shows the output choice's text and the Filename and Printer No. lines it calls for,
// then redraws the form.
void print_form_show_output(FormDescriptor* form, const PrintFormLayout& layout, uint8_t output);
// TAB and Shift-TAB step the output choice (then 1 when the key was another).
int print_form_output_step(FormDescriptor* form, int index, uint8_t* output, int key);
// A name or number field is taken as it is when it is empty, and when the program is left
// (F10): leaving never waits for a valid field.
bool print_field_as_is(const char* text, int key);
// The printer number typed: 1..4, a COM port only when com_present says it is there.
int print_printer_number_check(const char* text, int (*com_present)(char port));

// ---- the print action ----------------------------------------------------------------------
// F1: checks the choices, reads the personality, writes the listing and delivers it.
// 1 when a printout was produced and delivered, 0 after the refusal's message.
int print_do_print();
// Delivers a written listing: Printer copies and deletes it, Screen shows and deletes
// it, File keeps it. Returns 1.
int print_output_dispatch(std::string_view listing_path, uint8_t output);
// The personality file and listing file paths for the current cells (for Screen and
// Printer the listing path names the place of the temporary file, never a file written).
std::string print_personality_path();
std::string print_listing_path();
