// formdemo: one form with a field of every kind, to try the screen layer and the form
// engine by hand. F1 runs the current field's check and says so, F2 shows what the
// typed values stored, F9 and Shift-F9 show help files from HELP under the program
// directory (none are shipped, so they say "Sorry, Help not available."), F10 or Esc
// ends and prints every bound variable. "/MONO" starts in monochrome.
#include <strings.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/forms/help.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

// Runs one form on the screen and prints what it stored. The globals are the storage that the
// field table points to through .cell, and g_form ties that table to the key labels and handlers.
// main creates the screen, opens the form and calls form_get in a loop that re-enters the form
// after each F1; the globals are printed once the screen has ended. The control-unit field
// differs: it has no cell, so g_unit_choice holds its choice and main copies the first text into
// the field's buffer.
char g_name[8];
uint8_t g_channels;
int16_t g_offset;
uint16_t g_step;
uint32_t g_serial;
double g_frequency;
float g_power;
// Two fields share this byte: the toggle is bound to bit 0 and the display-only field shows the
// whole byte. It starts with bit 0 set.
uint8_t g_flags = 0x01;
// Index into UNIT_CHOICES, handed to toggle_list_step by unit_check and not bound to a field.
uint8_t g_unit_choice;
char g_hex[2];
// As long as its field is wide, so an entry of 49 characters leaves no room for a closing NUL.
char g_directory[49];
char g_extension[3];

const char* const UNIT_CHOICES[] = {"NONE", "CU A", "CU B", ""};
// Index in g_fields of the control-unit value, labels included. Labels and values alternate, so
// pair n (from 0) has its value at 2n + 1, and pair 9 gives 19. Adding or removing an entry above
// it means changing this number, or main writes the choice text into another field's buffer.
constexpr int UNIT_FIELD = 19;

// Goes by the length n and not by a terminator, so zero bytes and padding show too. High nibble
// first, one space between bytes: the characters "A7" give "41 37".
std::string hex_bytes(const void* cell, size_t n) {
  std::string s;
  const auto* b = static_cast<const uint8_t*>(cell);
  for (size_t i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += hex_digit_char(b[i] >> 4);
    s += hex_digit_char(b[i] & 15);
  }
  return s;
}

// TAB and Shift-TAB step the control-unit choice and keep the user in the field.
int unit_check(Window*, void*, char*, int key, int index);

FieldDescriptor g_fields[] = {
    {.flags = FIELD_LABEL,
     .row = 1,
     .col = 3,
     .attr2 = 7,
     .text = "Name (C, upper case, file name):"},
    {.flags = FIELD_UPPER | FIELD_TRIM,
     .row = 1,
     .col = 40,
     .width = 8,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .cell = g_name,
     .help_file = "name.hlp",
     .text = "Enter a file name (F9: its help file is missing)",
     .check = filename_field_check},
    {.flags = FIELD_LABEL, .row = 2, .col = 3, .attr2 = 7, .text = "Channels (B, unsigned 8-bit):"},
    {.row = 2,
     .col = 40,
     .width = 3,
     .format = 'B',
     .attr1 = 6,
     .attr2 = 8,
     .cell = &g_channels,
     .text = "Digits only; 300 is stored as 44"},
    {.flags = FIELD_LABEL, .row = 3, .col = 3, .attr2 = 7, .text = "Offset (I, signed 16-bit):"},
    {.row = 3,
     .col = 40,
     .width = 6,
     .format = 'I',
     .attr1 = 6,
     .attr2 = 8,
     .cell = &g_offset,
     .text = "Digits only"},
    {.flags = FIELD_LABEL, .row = 4, .col = 3, .attr2 = 7, .text = "Step (U, unsigned 16-bit):"},
    {.row = 4,
     .col = 40,
     .width = 5,
     .format = 'U',
     .attr1 = 6,
     .attr2 = 8,
     .cell = &g_step,
     .text = "Digits only"},
    {.flags = FIELD_LABEL, .row = 5, .col = 3, .attr2 = 7, .text = "Serial (L, unsigned 32-bit):"},
    {.row = 5,
     .col = 40,
     .width = 10,
     .format = 'L',
     .attr1 = 6,
     .attr2 = 8,
     .cell = &g_serial,
     .text = "Digits only"},
    {.flags = FIELD_LABEL,
     .row = 6,
     .col = 3,
     .attr2 = 7,
     .text = "Frequency MHz (D, 64-bit float):"},
    {.flags = FIELD_TRIM,
     .row = 6,
     .col = 40,
     .width = 12,
     .format = 'D',
     .attr1 = 6,
     .attr2 = 8,
     .cell = &g_frequency,
     .text = "Digits and a period"},
    {.flags = FIELD_LABEL,
     .row = 7,
     .col = 3,
     .attr2 = 7,
     .text = "Power watts (F, 32-bit float):"},
    {.row = 7,
     .col = 40,
     .width = 10,
     .format = 'F',
     .attr1 = 6,
     .attr2 = 8,
     .cell = &g_power,
     .text = "Digits and a period"},
    {.flags = FIELD_LABEL, .row = 8, .col = 3, .attr2 = 7, .text = "Wide band (toggle, bit 0):"},
    {.flags = FIELD_TOGGLE,
     .row = 8,
     .col = 40,
     .width = 3,
     .bit_or_len = 0,
     .attr1 = 6,
     .attr2 = 8,
     .cell = &g_flags,
     .text = "Yes/No "},
    {.flags = FIELD_LABEL, .row = 9, .col = 3, .attr2 = 7, .text = "Flags byte (S, display only):"},
    {.flags = FIELD_DISPLAY_ONLY,
     .row = 9,
     .col = 40,
     .width = 3,
     .format = 'S',
     .attr1 = 6,
     .attr2 = 8,
     .cell = &g_flags},
    {.flags = FIELD_LABEL,
     .row = 10,
     .col = 3,
     .attr2 = 7,
     .text = "Control unit (TAB choice list):"},
    {.flags = FIELD_NOT_TYPED,
     .row = 10,
     .col = 40,
     .width = 4,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .text = "Press TAB or Shift-TAB to choose",
     .check = unit_check},
    {.flags = FIELD_LABEL, .row = 11, .col = 3, .attr2 = 7, .text = "Hex pair:"},
    {.flags = FIELD_UPPER,
     .row = 11,
     .col = 40,
     .width = 2,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .cell = g_hex,
     .text = "Two hexadecimal digits",
     .check = hex_pair_check},
    {.flags = FIELD_LABEL,
     .row = 12,
     .col = 3,
     .attr2 = 7,
     .text = "Directory (created when missing):"},
    {.flags = FIELD_UPPER | FIELD_TRIM,
     .row = 13,
     .col = 3,
     .width = 49,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .cell = g_directory,
     .text = "A drive and path, such as C:\\TMP",
     .check = path_validate_create},
    {.flags = FIELD_LABEL, .row = 14, .col = 3, .attr2 = 7, .text = "Extension (checked on F1):"},
    {.flags = FIELD_UPPER | FIELD_TRIM,
     .row = 14,
     .col = 40,
     .width = 3,
     .format = 'C',
     .attr1 = 6,
     .attr2 = 8,
     .cell = g_extension,
     .text = "Letters and digits",
     .check = extension_field_check},
};

int cells_handler(char*, int, FormDescriptor*, int);

// Slot i stands for function key i + 1, here and in HANDLERS: slot 8 is F9, slot 9 is F10.
const char* const LABELS[10] = {" Check", " Cells", nullptr, nullptr,  nullptr,
                                nullptr,  nullptr,  nullptr, " Help ", " Back "};
// The slots not listed are null. F1 needs no handler because main gives it an exit code instead.
const FKeyHandler HANDLERS[10] = {nullptr, cells_handler};

FormDescriptor g_form{.top = 5,
                      .left = 0,
                      .bottom = 20,
                      .right = 79,
                      .fields = g_fields,
                      .field_count = std::size(g_fields),
                      .key_labels = LABELS,
                      .key_handlers = HANDLERS,
                      .help_file = "formdemo.hlp"};

int unit_check(Window*, void*, char*, int key, int index) {
  // Other keys return 1, which accepts the field as it stands.
  if (key != KEY_TAB && key != KEY_SHIFT_TAB) return 1;
  // Needs g_form, which itself needs g_fields; this is why the function is declared above the
  // table and defined down here.
  toggle_list_step(&g_form, index, &g_unit_choice, UNIT_CHOICES, key);
  return 0;  // stay in the field, showing the new choice
}

int cells_handler(char*, int key, FormDescriptor* form, int) {
  char line1[64];
  // The longest text, "B=255 I=-32768 U=65535 L=4294967295 flags=FF", has 44 characters and fits
  // the buffer.
  std::snprintf(line1, sizeof line1, "B=%u I=%d U=%u L=%lu flags=%02X", g_channels, g_offset,
                g_step, static_cast<unsigned long>(g_serial), g_flags);
  const std::string line2 = "C=" + hex_bytes(g_name, sizeof g_name);
  message_box_curses(14, line1, MSGBOX_WAIT, line2);
  form_load_values(form);  // the display-only flags byte follows the toggle
  form_draw(form);
  return key;
}

void print_values() {
  std::printf("name      C  %s\n", hex_bytes(g_name, sizeof g_name).c_str());
  std::printf("channels  B  %u\n", g_channels);
  std::printf("offset    I  %d\n", g_offset);
  std::printf("step      U  %u\n", g_step);
  std::printf("serial    L  %lu\n", static_cast<unsigned long>(g_serial));
  std::printf("frequency D  %s\n", format_fixed(g_frequency, 6).c_str());
  std::printf("power     F  %s\n", format_fixed(g_power, 6).c_str());
  std::printf("flags     S  %02X\n", g_flags);
  std::printf("unit         %s\n", UNIT_CHOICES[g_unit_choice]);
  std::printf("hex       C  %s\n", hex_bytes(g_hex, sizeof g_hex).c_str());
  // The precision stops the read at 49 bytes when the array is full; a shorter entry ends at its
  // NUL.
  std::printf("directory C  %.*s\n", static_cast<int>(sizeof g_directory), g_directory);
  std::printf("extension C  %s\n", hex_bytes(g_extension, sizeof g_extension).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int mode = SCREEN_MODE_COLOUR;
  for (int i = 1; i < argc; ++i)
    if (strcasecmp(argv[i], "/MONO") == 0) mode = SCREEN_MODE_MONO;
  std::string program_dir;
  if (program_dir_from_argv0(argv, program_dir)) help_install(program_dir);
  // Nothing has been saved or opened yet, so this early return has nothing to undo.
  if (!screen_windows_create(mode)) return 1;

  title_window_draw(title_window(), " Demonstration ", "FORM ENGINE DEMO", "Forms", "FD-1");
  screen_update();
  banner_set_text("FORM ENGINE DEMO", "A field of every kind", "");
  banner_popup();

  FKeyRow saved;
  // Taken before slot 0 is overwritten below, so that fkey_codes_restore puts the former F1 code
  // back.
  fkey_codes_save(saved);
  FunctionKeyCodeRow[0] = KEY_EXIT_F1;  // F1 leaves the field through its check
  // When the form does not open, the clean-up below still runs and the globals print with their
  // starting values.
  if (form_open(&g_form)) {
    form_show(&g_form);
    // Comes after form_show and before form_draw: the field has no cell to load from, so its text
    // is put into the buffer by hand and then drawn.
    std::snprintf(g_fields[UNIT_FIELD].buffer, sizeof g_fields[UNIT_FIELD].buffer, "%s",
                  UNIT_CHOICES[g_unit_choice]);
    form_draw(&g_form);
    // Index 0 is a label; 1 is the first field that takes input.
    int start = 1;
    while (form_get(&g_form, start) == KEY_EXIT_F1) {
      message_box_curses(14, "The field's check accepted it.", MSGBOX_WAIT);
      // Re-enters the form at the field F1 was pressed in, not at the top. A result other than
      // KEY_EXIT_F1 ends the loop.
      start = current_field_index;
    }
    form_close(&g_form);
  }
  fkey_codes_restore(saved);
  // The screen must end before print_values, which writes to plain standard output.
  screen_end();
  print_values();
  return 0;
}
