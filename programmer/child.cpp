/*
 * Runs the radio program and the utilities as child processes and turns the way they end into a
 * message. Both entry points save the settings, check that the program file is accessible and then
 * go through start_and_wait, which gives up the screen, waits, takes the screen back and reloads
 * the settings. The texts come from a ChildTexts record, so the utilities and the radio program
 * share the same steps and differ only in wording and arguments.
 */
#include "programmer/child.h"

#include <string_view>
#include <vector>

#include "programmer/state.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

constexpr int MESSAGE_ATTR = 14;

// child_texts indexes this table with the ChildProgram value, so the rows must keep the order of
// that enum.
constexpr ChildTexts UTILITY_TEXTS[] = {
    {"QVRPRINT", "Cannot access the print utility", "Not enough memory to run QVRPRINT.EXE",
     nullptr, "Cannot execute QVRPRINT.EXE", "Cannot execute QVRPRINT.EXE"},
    {"QVRMAINT", "Cannot access the maintenance utility", "Not enough memory to run QVRMAINT.EXE",
     nullptr, "Cannot execute QVRMAINT.EXE", "Cannot execute QVRMAINT.EXE"},
    {"QVRKEYS", "Cannot access the keypad utility", "Not enough memory to run QVRKEYS.EXE", nullptr,
     "Cannot execute QVRKEYS.EXE", "Cannot execute QVRKEYS.EXE"},
};

void wait_box(std::string_view line1) {
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_WAIT);
}

std::string program_path(const ChildTexts& texts) {
  std::string path;
  path_build(path, programmer.program_dir, texts.base_name, "EXE");
  return path;
}

// 1 when the program file can be run; otherwise its message and 0.
int program_accessible(const ChildTexts& texts, const std::string& path) {
  if (spawn_program_accessible(path)) return 1;
  if (texts.not_accessible != nullptr) {
    wait_box(texts.not_accessible);
  } else {
    // The path is the program directory's DOS form and a fixed name: at most 93 bytes.
    const std::string line = "Cannot access file " + path + ".";
    wait_box(line);
  }
  return 0;
}

// Leaves the screen, runs the child, comes back, reads the settings it may have changed
// and shows what its outcome calls for.
void start_and_wait(const ChildTexts& texts, const std::string& path,
                    const std::vector<std::string>& argv) {
  // Remembered so that the screen is resumed only if it was active and suspended here.
  const bool on_screen = screen_active();
  if (on_screen) screen_suspend();
  int status = 0;
  const SpawnOutcome outcome = spawn_wait(path, argv, &status);
  if (on_screen) screen_resume();
  // The reload and the message come after the screen is back, since the message box is drawn on
  // it.
  programmer_settings_reload();
  if (const char* message = child_result_message(texts, outcome, status)) wait_box(message);
}

}  // namespace

const ChildTexts RADIO_IO_TEXTS = {"QVRIO",
                                   nullptr,
                                   "Not enough memory to spawn QVRIO program",
                                   "No more space for writing is available on the disk",
                                   "Error in spawning QVRIO program",
                                   "Cannot execute QVRIO program"};

const ChildTexts& child_texts(ChildProgram which) {
  return UTILITY_TEXTS[which];
}

const char* child_result_message(const ChildTexts& texts, SpawnOutcome outcome, int status) {
  switch (outcome) {
    case SpawnOutcome::EXITED:
      // Status 1 means success here, so a child that exits with the usual 0 is reported as a
      // failure.
      return status == 1 ? nullptr : texts.cannot_execute;
    case SpawnOutcome::SIGNALLED:
      return texts.cannot_execute;
    case SpawnOutcome::NO_MEMORY:
      return texts.no_memory;
    case SpawnOutcome::NO_SPACE:
      // The utilities have no text for a full disk and show their start error instead.
      return texts.no_space ? texts.no_space : texts.start_error;
    case SpawnOutcome::NOT_FOUND:
    case SpawnOutcome::CANNOT_EXECUTE:
    case SpawnOutcome::START_FAILED:
      break;
  }
  return texts.start_error;
}

int run_radio_io(const std::string& name, int operation) {
  const std::string path = program_path(RADIO_IO_TEXTS);
  // The result is not examined, so a failed save does not stop the child from being started.
  programmer_settings_save();
  const std::vector<std::string> argv = radio_io_argv(name, operation, programmer.options);
  if (!program_accessible(RADIO_IO_TEXTS, path)) return 0;
  // An empty list can only mean an unknown operation, which also ensures that the stand-by text
  // below is not null.
  if (argv.empty()) {
    wait_box("Error:  Spawning QVRIO");
    return 0;
  }
  message_box_curses(MESSAGE_ATTR, radio_io_standby_text(operation), MSGBOX_STAND_BY, "  ");
  start_and_wait(RADIO_IO_TEXTS, path, argv);
  return 1;
}

int run_child_program(ChildProgram which, const std::string& personality_name,
                      const MaintOptions& maint) {
  const ChildTexts& texts = child_texts(which);
  const std::string path = program_path(texts);
  programmer_settings_save();
  if (!program_accessible(texts, path)) return 0;
  // The outcome is shown to the user but not returned: the caller gets 1 even if the start failed.
  start_and_wait(texts, path, child_argv(which, programmer.options, personality_name, maint));
  return 1;
}
