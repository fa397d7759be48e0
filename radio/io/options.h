// QVRIO's command line: the run options, the process it names and the names it gives.
#pragma once
#include <string>
#include <vector>

// The processes, numbered as the command line chooses them.
enum QvrioProcess {
  PROCESS_NONE = 0,
  PROCESS_WSC = 1,    // write keeping the radio's code
  PROCESS_WNC = 2,    // write with radio code from the settings
  PROCESS_READ = 3,   // read a radio into a personality file
  PROCESS_RSIZE = 4,  // measure the image sizes
  PROCESS_RINFO = 5,  // identify the connected radio
  PROCESS_RHEX = 6,   // image files to a personality file
  PROCESS_RC = 7,     // read the radio's code into a file
};

// File-only radio words: image files are built for that radio without a link.
enum FileOnlyRadio {
  FILE_ONLY_NONE = 0,
  FILE_ONLY_QVR1 = 1,
  FILE_ONLY_QVR2 = 2,
  FILE_ONLY_TAVEN = 3,
  FILE_ONLY_QVRS = 4,
  FILE_ONLY_KOLIB = 5,
};

struct RunOptions {
  int keep_image_files = 0;
  int file_only_radio = FILE_ONLY_NONE;
  int nce_option = 0;
  int nqz_option = 0;
  int dtr_on = 0;
  int rsd_filter = 0;
  int sp_option = 0;
  int spk_option = 0;
  int sw_option = 0;
  int jump_to_code = 1;
  int end_messages = 1;
  int group_data_needed = 0;
  int special_config = 0;
  std::string special_config_name;
  int special_keypad_config = 0;
  std::string special_keypad_config_name;
  int messages_shown = 1;
  std::string settings_name = "OVRLAY";
};

// What the file-only words and /HW words preset in place of a radio's answers.
struct RadioPreset {
  int rom_generation = 8;
  int flash_size_code = 4;  // 256 K
  int band_split_code = 0;
  int radio_type = 0;
};

struct CommandLine {
  RunOptions options;
  RadioPreset preset;
  int process = PROCESS_NONE;
  bool usage = false;    // "/?" matched: show the usage screen, do nothing else
  bool standby = false;  // "/SPAWN": the screen is not cleared at start-up
  std::string personality_name;
  std::string image_name;  // the image file name of /RHEX
};

// Reads words 1..n-1 of the command line (word 0 is the program's name). A word that
// holds blanks is split into words first, so an option string passed as one word works.
CommandLine command_line_parse(const std::vector<std::string>& argv);

// Checks every name that will become part of a path (the process names and the /U, /SC
// and /SK values): each must pass the file-name check and be a bare base name. Shows the
// check's message and returns 0 for the first that fails.
int command_line_names_check(const CommandLine& cl);
