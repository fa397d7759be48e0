// QVRIO's start-up, process choice and exit status.
#include "radio/io/qvrio.h"

#include <cstdio>

#include "platform/progdir.h"
#include "radio/io/processes.h"
#include "radio/io/session.h"
#include "radio/link/link_workdir.h"
#include "shared/personality/utils.h"

namespace {

// The results of the flows are dropped, so a write that fails still gives 1 and the user learns of
// it from messages alone. Only a process without a case here, such as PROCESS_NONE, gives 0;
// PROCESS_RINFO is answered by the caller before it gets here.
int run_process(QvrioRun& run) {
  const CommandLine& cl = run.cl;
  switch (cl.process) {
    case PROCESS_WSC:
      radio_write_flow(cl.personality_name, 0);
      break;
    case PROCESS_WNC:
      radio_write_flow(cl.personality_name, 1);
      break;
    case PROCESS_READ:
      radio_read_flow(cl.personality_name);
      break;
    case PROCESS_RSIZE:
      rsize_report(cl.personality_name);
      break;
    case PROCESS_RHEX:
      image_files_to_personality(cl.image_name, cl.personality_name);
      break;
    case PROCESS_RC:
      radio_code_read_process();
      break;
    default:
      message_box(MSG_WAIT, "Error:  Invalid I.O. Process Specified");
      return 0;
  }
  return 1;
}

}  // namespace

int qvrio_main(const std::vector<std::string>& argv) {
  QvrioRun& run = qvrio_run();
  // Resets the shared state in place, so the reference stays good and nothing from an earlier call
  // in the same process survives.
  run = QvrioRun{};

  std::string error;
  if (!platform_start(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  screen_segment_detect();
  link_kept_notice_install(radio_io_kept_notice);
  run.cl = command_line_parse(argv);
  if (run.cl.usage) {
    usage_screen();
    return 1;
  }
  if (!program_dir_from_argv0(nullptr, run.program_dir)) return 1;
  // Decides the status of a refused name: 1 when a process was asked for, 0 when none was.
  const bool named = run.cl.process != PROCESS_NONE;
  // Names that become part of a path are checked before anything is opened.
  if (!command_line_names_check(run.cl)) return named ? 1 : 0;

  run.radio.rom_generation = run.cl.preset.rom_generation;
  run.radio.flash_size_code = run.cl.preset.flash_size_code;
  run.radio.band_split_code = run.cl.preset.band_split_code;
  run.radio.radio_type = run.cl.preset.radio_type;

  // Needs both the program directory found above and a settings name that has passed the check.
  settings_load(run.settings, run.program_dir, run.cl.options.settings_name);
  if (!run.cl.standby) screen_clear();

  if (run.cl.process == PROCESS_RINFO) {
    rinfo_report();
    return 1;
  }
  // Starting values for the processes below; the /RINFO report has already returned and runs
  // without them.
  run.radio.code_group = 13;
  run.radio.code_type_letter = 0;
  run.radio.code_revision = 50;
  return run_process(run);
}
