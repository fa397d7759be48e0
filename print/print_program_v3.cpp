// PRINT30's start-up, form loop and print action.
#include <cstdio>
#include <cstring>

#include "platform/dosfs.h"
#include "platform/progdir.h"
#include "print/print_listing.h"
#include "print/print_options_v3.h"
#include "print/printer_output.h"
#include "print/printout_v3.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/help.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
constexpr size_t START_DIR_MAX = 80;
constexpr const char* COMPANY_LINE = " TRAXO Radio Programming ";
constexpr const char* PROGRAM_TITLE = "TRAXO PRINT UTILITY - 3  (3.0)";
constexpr const char* LEFT_TEXT = "Print";
constexpr const char* RIGHT_TEXT = "A-1";
constexpr const char* LISTING_EXT = "LST";

// The banner's lines. The form below takes its count from std::size, so a line added here is
// counted without further change.
FieldDescriptor g_banner_fields[] = {
    {.flags = FIELD_LABEL, .row = 5, .col = 30, .attr1 = 7, .text = "TRAXO Radio Systems"},
    {.flags = FIELD_LABEL, .row = 7, .col = 38, .attr1 = 7, .text = "3.0"},
    {.flags = FIELD_LABEL,
     .row = 9,
     .col = 21,
     .attr1 = 7,
     .text = "Personality Print Utility for 3.0 Files"},
};
FormDescriptor g_banner{.top = 5,
                        .left = 0,
                        .bottom = 20,
                        .right = 79,
                        .fields = g_banner_fields,
                        .field_count = std::size(g_banner_fields)};

// Shows the message, waits for a key and returns 0, so a failing step can report and leave in one
// return statement.
int refuse(std::string_view line1, std::string_view line2 = {}) {
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_WAIT, line2);
  return 0;
}

// The path of name.ext in the directory cell: directory, a backslash (unless the
// directory ends in one, as "C:\\" does), name, a period, extension.
std::string path_in_dir(const std::string& name, const std::string& ext) {
  std::string path = fixed_cell_text(print_program_v3().personality_dir, PRINT_DIR_MAX_V3);
  // "C:\DATA" gives "C:\DATA\ALPHA.QVR". An empty cell gives "\ALPHA.QVR", a path from the root of
  // the current drive.
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + name + "." + ext;
}

std::string current_dir() {
  std::string dir;
  // An empty result means the directory is unknown; print_main_v3 then skips changing back to it.
  if (!dosfs_current_dir(dir)) dir.clear();
  return dir.substr(0, START_DIR_MAX);
}

}  // namespace

// There are no option letters here: the first argument is the personality name itself, cut to
// PRINT_NAME_MAX, and further arguments are ignored.
std::string print_command_line_name_v3(const std::vector<std::string>& argv) {
  return argv.size() > 1 ? argv[1].substr(0, PRINT_NAME_MAX) : std::string();
}

int print_setup_paths_v3() {
  PrintProgramV3& g = print_program_v3();
  g.help_dir = g.program_dir + "\\HELP";
  help_install(g.program_dir);
  // Must be set before the load and the save, which are given only the settings object and find
  // the program directory in it.
  g.settings.program_dir = g.program_dir;
  // The defaults take the current directory as the personality directory.
  settings_load_v3(g.settings);
  settings_save_v3(g.settings);
  // The form edits this cell, not the settings, so a directory typed by the operator applies to
  // this run and is not written back.
  fixed_cell_set(g.personality_dir, g.settings.working.personality_dir);
  return 1;
}

std::string print_personality_path_v3() {
  const PrintProgramV3& g = print_program_v3();
  return path_in_dir(fixed_cell_text(g.personality_name, PRINT_NAME_MAX),
                     g.settings.working.personality_ext);
}

// Only file output uses the name the operator typed. For the screen and the printer the path is
// built from the personality name, and the listing itself is written to a temporary file.
std::string print_listing_path_v3() {
  const PrintProgramV3& g = print_program_v3();
  const char* name = g.options.output == PRINT_TO_FILE ? g.listing_name : g.personality_name;
  return path_in_dir(fixed_cell_text(name, PRINT_NAME_MAX), LISTING_EXT);
}

// Checks the cells and the request, reads the personality, writes the listing and delivers it. The
// first step that fails returns 0, and the later ones do not run.
int print_do_print_v3() {
  PrintProgramV3& g = print_program_v3();
  const std::string name = fixed_cell_text(g.personality_name, PRINT_NAME_MAX);
  const std::string dir = fixed_cell_text(g.personality_dir, PRINT_DIR_MAX_V3);
  // The cells become part of paths: checked again here, whatever the form let through.
  if (!dir.empty() && !dir_name_check_v3(dir)) return 0;
  if (!name.empty() && !file_name_check_v3(name)) return 0;
  const PrintRequest request{print_personality_path_v3(), print_listing_path_v3(),
                             fixed_cell_text(g.listing_name, PRINT_NAME_MAX), g.options,
                             file_name_check_v3};
  if (!print_request_check(request)) return 0;

  // Allocated at the first print and kept in the program state, so later prints read into the same
  // object.
  if (!g.personality) g.personality = std::make_unique<PersonalityV3>();
  if (!personality_read_v3(*g.personality, request.personality_path, name, g.settings.record))
    return refuse("Could not read personality file");
  // Has to live until the delivery in the last line has returned, since the viewer or the printer
  // copy still reads the file.
  PrintListing out;
  if (!out.open(request.listing_path, g.options.output == PRINT_TO_FILE)) return 0;
  // out.path() and not the requested path, because the two differ for a temporary listing. Only
  // the lowest bit of the format selects the full layout.
  if (!printout_generate_v3(out.path(), *g.personality, g.options.format & 1)) return 0;
  return print_output_dispatch_v3(out.path(), g.options.output, g.options.printer_number);
}

// The parallel printers' status is this program's own test; the copy then sends.
int print_output_dispatch_v3(std::string_view listing_path, uint8_t output, int printer_number) {
  // Numbers above PRINTER_LPT2 are serial ports and count as ready without a test: 3 gives 1 at
  // once, while 1 and 2 ask printer_ready_v3.
  const auto ready = [](int n) { return n > PRINTER_LPT2 || printer_ready_v3(n) ? 1 : 0; };
  return print_listing_deliver(listing_path, output, printer_number, ready);
}

int print_main_v3(int argc, char** argv) {
  print_program_reset_v3();
  PrintProgramV3& g = print_program_v3();
  std::string error;
  if (!platform_start(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  screen_segment_detect();
  fixed_cell_set(g.personality_name,
                 print_command_line_name_v3(std::vector<std::string>(argv, argv + argc)));
  if (!program_dir_from_argv0(argv, g.program_dir)) return 1;
  // Remembered before the form runs, so the drive can be put back in this directory at the end.
  g.start_dir = current_dir();
  if (!screen_windows_create()) return 1;

  FormDescriptor* form = print_form_v3();
  if (form_open(form)) {
    banner_popup(&g_banner);
    // Fills the directory cell, so it has to come before the form is updated and drawn with it.
    print_setup_paths_v3();
    title_window_draw(title_window(), COMPANY_LINE, PROGRAM_TITLE, LEFT_TEXT, RIGHT_TEXT);
    print_form_update_v3();
    form_get(form, 0);
    form_close(form);
  }
  if (!g.start_dir.empty()) dosfs_change_dir(g.start_dir);
  screen_end();
  return 1;
}
