/*
 * Holds the one shared program state and saves or reloads its settings, using the program
 * directory and settings name current at the call.
 */
#include "programmer/state.h"

ProgrammerState programmer;

int programmer_settings_save() {
  return settings_save(programmer.settings, programmer.program_dir,
                       programmer.options.settings_name);
}

int programmer_settings_reload() {
  return settings_load(programmer.settings, programmer.program_dir,
                       programmer.options.settings_name);
}
