// MAINT30's start and end, its settings and its menu.
#include <cstdio>
#include <iterator>

#include "maint/maint_v3.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/progdir.h"
#include "print/settings_v3.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/forms/help.h"
#include "shared/forms/screen.h"
#include "shared/personality/settings.h"
#include "shared/personality/utils.h"

namespace {

constexpr const char* COMPANY_LINE = "TRAXO COMMUNICATIONS";
constexpr const char* PROGRAM_TITLE = "TRAXO MAINTENANCE UTILITY - 3  (3.0)";
// A start directory with a longer path is not remembered, and the program then ends without
// changing back.
constexpr size_t DIR_MAX = 80;

// The menu is otherwise made of labels alone; this one-character cell gives the form a field to
// rest on. "F10 -  Exit" takes columns 27 to 37, so the cell at column 38 sits right behind it.
char g_cursor_cell[2];

FieldDescriptor g_splash_fields[] = {
    {.flags = FIELD_LABEL, .row = 5, .col = 20, .attr1 = 7, .text = "TRAXO-3 Maintenance Utility"},
    {.flags = FIELD_LABEL,
     .row = 7,
     .col = 20,
     .attr1 = 7,
     .text = "for radios of the 3.0 generation"},
    {.flags = FIELD_LABEL, .row = 9, .col = 20, .attr1 = 7, .text = "Service personnel only"},
};
FormDescriptor g_splash{.top = 5,
                        .left = 0,
                        .bottom = 20,
                        .right = 79,
                        .fields = g_splash_fields,
                        .field_count = std::size(g_splash_fields)};

int status_key(char*, int, FormDescriptor*, int) {
  radio_status_show_v3();
  // Puts the menu's own title and screen code back after the status screen.
  maint_title_draw_v3("Maintenance", "A-1");
  return 0;
}
int tracking_key(char*, int, FormDescriptor*, int) {
  tracking_screen_v3();
  return 0;
}
int encryption_key(char*, int, FormDescriptor*, int) {
  encryption_screen_v3();
  return 0;
}

FieldDescriptor g_menu_fields[] = {
    {.flags = FIELD_LABEL,
     .row = 1,
     .col = 24,
     .attr1 = 4,
     .attr2 = 8,
     .text = "TRAXO-3 Maintenance Utility"},
    {.flags = FIELD_LABEL, .row = 5, .col = 27, .attr1 = 7, .text = "F1  -  Radio Status"},
    {.flags = FIELD_LABEL, .row = 7, .col = 27, .attr1 = 7, .text = "F2  -  Tracking Data"},
    {.flags = FIELD_LABEL, .row = 9, .col = 27, .attr1 = 7, .text = "F3  -  Feature Encryption"},
    {.flags = FIELD_LABEL, .row = 12, .col = 27, .attr1 = 7, .text = "F10 -  Exit"},
    {.flags = FIELD_NOT_TYPED,
     .row = 12,
     .col = 38,
     .width = 1,
     .format = 'C',
     .attr1 = 6,
     .cell = g_cursor_cell},
};
const char* const MENU_LABELS[10] = {"Status", "Track ", "Encrpt", nullptr,  nullptr,
                                     nullptr,  nullptr,  nullptr,  " Help ", " Exit "};
// Only F1 to F3 have handlers, the other entries are null. F10 is dealt with by the loop in
// maint_main_v3.
const FKeyHandler MENU_HANDLERS[10] = {status_key, tracking_key, encryption_key};
FormDescriptor g_menu{.top = 5,
                      .left = 0,
                      .bottom = 20,
                      .right = 79,
                      .fields = g_menu_fields,
                      .field_count = std::size(g_menu_fields),
                      .key_labels = MENU_LABELS,
                      .key_handlers = MENU_HANDLERS,
                      .help_file = "maint3.hlp"};

// The splash is optional: if its form cannot be opened, start-up goes on without it. It stays up
// for 50 centiseconds, half a second, and no key is read meanwhile.
void splash_show() {
  if (!form_open(&g_splash)) return;
  form_load_values(&g_splash);
  form_draw(&g_splash);
  window_refresh(g_splash.window);
  clock_sleep_centiseconds(50);
  form_close(&g_splash);
}

}  // namespace

// Waits for a clear answer and ignores all other keys. Ended input counts as No: the loop would
// otherwise never finish, and a lost terminal must not confirm an overwrite.
int choice_yes_v3() {
  for (;;) {
    const int k = read_key();
    if (k == 'Y' || k == 'y') return 1;
    if (k == 'N' || k == 'n' || screen_input_ended()) return 0;
  }
}

void maint_title_draw_v3(const char* left_text, const char* screen_code) {
  title_window_draw(title_window(), COMPANY_LINE, PROGRAM_TITLE, left_text, screen_code);
  window_refresh(title_window());
}

// Needs program_dir, from which the help and settings paths are built. It has no failure result.
int maint_setup_paths_v3() {
  MaintProgramV3& p = maint_program_v3();
  p.help_dir = p.program_dir + "\\HELP";
  help_install(p.program_dir);
  p.settings_path = settings_path_v3(p.program_dir);
  SettingsV3 s;
  s.program_dir = p.program_dir;
  settings_load_v3(s);
  // Saving straight after loading creates the settings file when there is none. The program test
  // expects 994 bytes in that case, and an existing file of the current layout to stay byte for
  // byte the same.
  settings_save_v3(s);
  const int digit = s.record.u8(settings_field::COM_PORT);
  // Digits '1' to '8' become 0 to 7, so '3' gives 2. Anything else falls back to the first port,
  // which keeps the index in range.
  p.port_index = digit >= '1' && digit <= '8' ? digit - '1' : 0;
  return 1;
}

// The order matters: the reset comes before anything is stored in the program state, and the
// program directory is found before the paths are derived from it. The result is 1 on every path,
// a normal end included, and the program test relies on that exit status.
int maint_main_v3(int, char** argv) {
  maint_program_reset_v3();
  MaintProgramV3& p = maint_program_v3();
  // MACHINE.CFG (drives, serial ports, PC class) first, as every program of the suite.
  std::string error;
  if (!platform_start(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!program_dir_from_argv0(argv, p.program_dir)) return 1;
  std::string start;
  if (dosfs_current_dir(start) && start.size() <= DIR_MAX) p.start_dir = start;
  if (!screen_windows_create()) return 1;
  // The menu's form is opened first but drawn only after the splash has closed, so the splash does
  // not leave its text over it. The paths are set up before the first form_get, because the key
  // handlers need the port.
  if (form_open(&g_menu)) {
    splash_show();
    maint_setup_paths_v3();
    maint_title_draw_v3("Maintenance", "A-1");
    form_load_values(&g_menu);
    form_draw(&g_menu);
    // The handlers do the work inside form_get. The check for ended input stops the loop when the
    // terminal is gone and F10 can no longer arrive.
    while (form_get(&g_menu, 0) != KEY_F10 && !screen_input_ended()) {
    }
    form_close(&g_menu);
  }
  // Empty when the start directory could not be read or was too long; the current directory is
  // then left as it is.
  if (!p.start_dir.empty()) dosfs_change_dir(p.start_dir);
  screen_end();
  return 1;
}
