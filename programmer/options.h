// TRAXO3's command line: the option flags that the radio dialogs forward to QVRIO, the
// screen mode and the settings name.
#pragma once
#include <string>

#include "shared/personality/utils.h"

struct ProgrammerOptions {
  int keep_image_files = 0;         // /ND
  int spk_option = 0;               // /SPK4471
  int sw_option = 0;                // /SW
  int sp_option = 0;                // /SP
  int screen_mode = 3;              // /MONO sets 7
  int file_only_radio = 0;          // /QVR1 1, /QVR2 2, /TAVEN 3, /QVRS 4, /KOLIB 5
  int nce_option = 0;               // /NCE
  int nqz_option = 0;               // /NQZ (forwarded as /NOGRPEDIT)
  int refresh_personality_dir = 0;  // /D
  int dtr_on = 0;                   // /DTRC
  int rsd_filter = 0;               // /RSD
  int jump_to_code = 1;             // /NJ sets 0
  int rom6_hardware = 0;            // /HW1 1, /HW2 2
  int special_config = 0;           // /SC name
  std::string special_config_name;
  int special_keypad_config = 0;  // /SK name
  std::string special_keypad_config_name;
  std::string settings_name = "OVRLAY";  // /U name
};

// Reads the options from argv[1] .. argv[argc - 1] into o (which starts from the
// defaults). Each argument is compared case-insensitively over the length of each option
// word in turn, the first match winning; unknown arguments are ignored. The value of
// /SC, /SK and /U is the next argument cut to 8 characters, and that argument is still
// examined as an option itself. A value with a '.' shows its message through sink:
// for /SC and /SK the result is 0 (the program ends with status 0), for /U the name
// goes back to "OVRLAY" and reading goes on. Returns 1 otherwise.
int programmer_options_parse(int argc, const char* const* argv, ProgrammerOptions& o,
                             MessageSink sink = message_box_sink);
