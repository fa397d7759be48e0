// PRINT30: the 3.0 print utility. One print setup form names the personality directory
// and the personality (3.0 format), chooses the output (Screen, Printer, File) and the
// format (Brief, Full); F1 writes the 3.0 printout into a listing file and delivers it.
// The settings come from the 3.0 settings record, rewritten at every start.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "print/personality_v3.h"
#include "print/print_options.h"
#include "print/settings_v3.h"

constexpr size_t PRINT_DIR_MAX_V3 = 79;

struct PrintProgramV3 {
  char personality_dir[PRINT_DIR_MAX_V3 + 1] = {};  // the "Personality Directory:" field
  char personality_name[PRINT_NAME_MAX + 1] = {};
  char listing_name[PRINT_NAME_MAX + 1] = {};
  std::string program_dir;  // DOS form
  std::string help_dir;
  std::string start_dir;
  SettingsV3 settings;
  PrintOptions options;
  std::unique_ptr<PersonalityV3> personality;
};
PrintProgramV3& print_program_v3();
void print_program_reset_v3();

// ---- the program -------------------------------------------------------------------------
// The personality name cell from the command line: the first argument cut to 8
// characters, else empty; nothing else is recognised.
std::string print_command_line_name_v3(const std::vector<std::string>& argv);
// The whole program; returns the exit status, always 1.
int print_main_v3(int argc, char** argv);
// Help directory, settings load and rewrite, and the directory cell. Returns 1.
int print_setup_paths_v3();

// ---- the form ----------------------------------------------------------------------------
FormDescriptor* print_form_v3();
void print_form_update_v3();
int personality_dir_field_check_v3(Window* window, void* cell, char* text, int key, int index);

// ---- the checks (each refusal shows its message, MSGBOX_WAIT) ----------------------------
int dir_name_check_v3(std::string_view text);
int file_name_check_v3(std::string_view text);
int com_port_present_v3(char port);
// The same test over given COM1 and COM2 base words.
int com_port_words_check_v3(char port, uint16_t com1, uint16_t com2);
// The serial port base words as the BIOS data area would list them: 3F8 for COM1 and 2F8
// for COM2 when the machine map's port exists, else 0.
uint16_t com1_base_read_v3();
uint16_t com2_base_read_v3();
// Printer 1 or 2: 1 ready; 0 after the message for the status byte.
int printer_ready_v3(int printer_number);
// The message for a printer status byte, or null when it says ready.
const char* printer_status_message_v3(uint8_t status);
// The status byte that stands for what is behind LPT<n>.
uint8_t printer_status_read_v3(int printer_number);

// ---- the print action --------------------------------------------------------------------
int print_do_print_v3();
std::string print_personality_path_v3();
std::string print_listing_path_v3();
int print_output_dispatch_v3(std::string_view listing_path, uint8_t output, int printer_number);
