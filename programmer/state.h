// The program-wide state of TRAXO3: its options, directories, the settings record and the
// cells that the radio dialogs share.
#pragma once
#include <string>

#include "programmer/options.h"
#include "shared/personality/settings.h"

struct Personality;

struct ProgrammerState {
  ProgrammerOptions options;
  std::string program_dir;  // DOS form, no trailing '\'
  std::string start_dir;    // the current directory at start, restored at exit
  SettingsRecord settings;
  bool settings_loaded = false;
  // Set by the personality editor while it holds a personality in memory.
  bool editor_holds_personality = false;
  Personality* held_personality = nullptr;
  // The dialogs' cells (each one byte longer than its text, NUL-terminated).
  char name_cell[9] = {};
  char unit_id_cell[6] = {};
  char control_unit_cell[7] = {};
};

extern ProgrammerState programmer;

// Writes the settings file (settings name, extension OVR, program directory).
int programmer_settings_save();
// Reads it again (a child program may have changed it).
int programmer_settings_reload();
