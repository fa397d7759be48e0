// QVRPRINT's command line, start-up and form loop.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/progdir.h"
#include "print/print_options.h"
#include "shared/forms/engine.h"
#include "shared/forms/help.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

constexpr const char* COMPANY_LINE = " TRAXO Radio Programming ";
constexpr const char* PROGRAM_TITLE = "TRAXO-3 Print Utility   (12.0)";
constexpr const char* LEFT_TEXT = "Print";
constexpr const char* PART_NUMBER = "KM-5182";

// Only as many characters as the option has are compared, ignoring case, so "/update" matches "/U"
// and "/PERSONALITY" matches "/PERS", while "/P" is too short to match "/PERS".
bool option_is(const std::string& arg, const char* option) {
  const size_t n = std::strlen(option);
  return arg.size() >= n && strncasecmp(arg.c_str(), option, n) == 0;
}

std::string cut(const std::string& s) {
  return s.substr(0, PRINT_NAME_MAX);
}

}  // namespace

PrintCommandLine print_command_line_parse(const std::vector<std::string>& argv) {
  PrintCommandLine cl;
  // Starts at 1 to skip the program's own name. A value is not stepped over once taken, and a
  // repeated option replaces the earlier value.
  for (size_t i = 1; i < argv.size(); ++i) {
    const bool has_next = i + 1 < argv.size();
    if (option_is(argv[i], "/PERS")) {
      if (has_next) cl.personality_name = cut(argv[i + 1]);
    } else if (option_is(argv[i], "/U")) {
      if (has_next) cl.settings_name = cut(argv[i + 1]);
    }
  }
  return cl;
}

// Returns 0 when the settings name is refused, which makes print_main skip the form loop but still
// close the form and end the screen.
int print_startup() {
  PrintProgram& g = print_program();
  help_install(g.program_dir);
  // The settings name becomes part of a path: a bare base name only.
  if (!file_base_name_check(g.settings_name)) return 0;
  settings_load(g.settings, g.program_dir, g.settings_name);
  return 1;
}

int print_main(int argc, char** argv) {
  // The reset comes first, because the cells filled from the command line further down must
  // outlive it.
  print_program_reset();
  PrintProgram& g = print_program();
  std::string error;
  if (!platform_start(&error)) {
    // Goes to stderr because no windows have been created yet.
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  screen_segment_detect();
  const PrintCommandLine cl = print_command_line_parse(std::vector<std::string>(argv, argv + argc));
  fixed_cell_set(g.settings_name, cl.settings_name);
  fixed_cell_set(g.personality_name, cl.personality_name);
  if (!program_dir_from_argv0(argv, g.program_dir)) return 1;
  if (!screen_windows_create()) return 1;

  FormDescriptor* form = print_form();
  if (form_open(form)) {
    if (print_startup()) {
      title_window_draw(title_window(), COMPANY_LINE, PROGRAM_TITLE, LEFT_TEXT, PART_NUMBER);
      // Brings the filename and printer lines into step with the output choice before the form
      // takes its first key.
      print_form_update();
      form_get(form, 0);
    }
    form_close(form);
  }
  screen_end();
  return 1;
}
