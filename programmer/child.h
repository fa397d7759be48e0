// Starting TRAXO3's child programs: QVRIO for every exchange with a radio, and the print,
// maintenance and keypad utilities. The settings are written before a start and read
// again after it; the screen is left while the child runs.
#pragma once
#include <string>

#include "platform/spawn.h"
#include "programmer/child_args.h"

// The texts a child's failures show.
struct ChildTexts {
  const char* base_name;       // "QVRIO": the program file is <program dir>\<base>.EXE
  const char* not_accessible;  // null: "Cannot access file %s." with the path
  const char* no_memory;
  const char* no_space;
  const char* start_error;     // any other failure to start it
  const char* cannot_execute;  // it ran but did not end with status 1, or was killed
};
extern const ChildTexts RADIO_IO_TEXTS;
const ChildTexts& child_texts(ChildProgram which);

// The message for a child's outcome; null when it ended with status 1.
const char* child_result_message(const ChildTexts& texts, SpawnOutcome outcome, int status);

// Starts QVRIO for one operation on the personality `name` and waits for it. 1 when a
// start was attempted (whatever came of it), 0 when the program cannot be accessed or
// the operation is unknown (each with its message).
int run_radio_io(const std::string& name, int operation);

// Starts a utility with its words (child_argv) and waits; 1 when it was started.
int run_child_program(ChildProgram which, const std::string& personality_name = {},
                      const MaintOptions& maint = {});
