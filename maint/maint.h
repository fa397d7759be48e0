// QVRMAINT: the maintenance utility for service personnel. The program-wide state, the
// command line, the start-up with its warning notice, and the file menu with its two
// modes (Tracking Data and Encryption Data).
#pragma once
#include <string>
#include <vector>

#include "shared/personality/settings.h"

struct FormDescriptor;

enum class MaintMode { TRACKING, ENCRYPTION };

struct MaintProgram {
  std::string settings_name = "OVRLAY";  // at most 8 characters
  bool dtr = false;                      // "/DTRC": every radio session raises DTR
  std::string program_dir;               // DOS form
  SettingsRecord settings;
  int port_index = 0;                        // the settings' COM port minus '1'
  std::string tracking_dir, encryption_dir;  // the work directory MAINT
  MaintMode mode = MaintMode::TRACKING;
  std::string tracking_name, encryption_name;  // last chosen in Change/Edit File
};

MaintProgram& maint_program();
// Back to the state of a program start.
void maint_program_reset();

// The command line (argv[0] not examined): "/DTRC..." sets the DTR flag; "/U" takes the
// next word as the settings name (cut to 8 characters), which is then examined too.
// Other words are ignored. Case-insensitive.
void maint_command_line(MaintProgram& p, const std::vector<std::string>& words);

// The whole program; the exit status, always 1.
int maint_main(int argc, char** argv);

// The warning notice; 0 when the operator chose F10 (end the program), else 1.
int maint_notice();

// The title window, help directory, settings, port and work directories, and Tracking
// Data mode. 0 when the settings name is not a bare file name (after the check's message).
int maint_setup_paths();

// The menu form: opens it, lists the files of the current mode, runs it until F10 and
// closes it. Returns 1 (0 when the form could not be opened).
int maint_menu();
// The mode switches behind F7 (the menu form must be open).
int maint_mode_encryption();
int maint_mode_tracking();
// The current mode's directory, extension and menu title.
const std::string& maint_current_dir();
const char* maint_current_ext();
const char* maint_menu_title();
// The menu form and the field index of its first name cell (tests).
FormDescriptor* maint_menu_form();
constexpr int MAINT_MENU_FIRST_NAME = 4;
// Shows the menu's list and fields again (after a dialog or screen over it).
void maint_menu_redraw();

// The title window with the program's title and the given left text.
void maint_title_draw(const char* left_text);
