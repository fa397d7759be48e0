/*
 * Takes the program from its command line to its exit. programmer_main passes memory, platform,
 * program directory, options and screen in that order, and a failure at one returns before the
 * next is tried. Once the screen windows exist, the run ends through programmer_exit, even if the
 * main form did not open.
 */
#include "programmer/startup.h"

#include <cstdio>
#include <string>

#include "platform/dosfs.h"
#include "platform/progdir.h"
#include "programmer/main_form.h"
#include "programmer/state.h"
#include "programmer/title_context.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/help.h"
#include "shared/forms/screen.h"

namespace {

void programmer_exit() {
  // Without a loaded record, as when the main form did not open, saving would overwrite the file
  // with unloaded values.
  if (programmer.settings_loaded) programmer_settings_save();
  if (!programmer.start_dir.empty()) dosfs_change_dir(programmer.start_dir);
  if (Window* s = standard_screen()) {
    window_erase(s);
    window_refresh(s);
  }
  screen_end();
}

}  // namespace

void help_and_settings_init() {
  help_install(programmer.program_dir);
  programmer_settings_reload();
  programmer.settings_loaded = true;
  programmer_settings_save();
  banner_set_text(PROGRAMMER_TITLE, "Personalities", PROGRAMMER_PART_NUMBER);
  banner_popup();
}

int programmer_main(int argc, const char* const* argv) {
  screen_segment_detect();
  if (memory_check()) return 1;

  std::string error;
  if (!platform_start(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!program_dir_from_argv0(argv, programmer.program_dir)) return 1;
  // An empty start directory tells programmer_exit not to change back.
  if (!dosfs_current_dir(programmer.start_dir)) programmer.start_dir.clear();

  programmer.options = ProgrammerOptions{};
  if (!programmer_options_parse(argc, argv, programmer.options)) return 0;
  settings_refresh_personality_dir = programmer.options.refresh_personality_dir != 0;

  if (!screen_windows_create(programmer.options.screen_mode)) return 1;
  if (main_form_open()) {
    help_and_settings_init();
    title_context_set({"Personalities", nullptr});
    main_form_run();
  }
  programmer_exit();
  return 1;
}
