// The help viewer: F9 (field help) and Shift-F9 (window help) show a plain-text file of
// the program's help directory (HELP under the program directory) in a framed window
// over the form, page by page. Programs call help_install at start-up; it puts
// help_view behind the form engine's help hook.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/forms/form.h"

// Help directory := program_dir + "\HELP" (program_dir in DOS form, as
// program_dir_from_argv0 gives it), and help_view becomes the form engine's viewer.
void help_install(std::string_view program_dir);
// Sets the help directory itself (DOS form; empty: file names are taken as they are).
void help_set_dir(std::string_view dir);
const std::string& help_dir();

// The longest path a help file may have; a longer one counts as a missing file.
constexpr size_t HELP_PATH_MAX = 99;
// dir, a '\' unless dir is empty or already ends in one, and the name.
std::string help_path(std::string_view dir, std::string_view name);

// Shows a help file; returns when F10 or Esc is pressed. code KEY_F9 gives the narrow
// window (columns 20..60), any other code the wide one (0..79). An empty name, or a file
// that cannot be opened, shows "Sorry, Help not available." (a missing file whose name
// does not end in "hlp": "Could not display file.") and nothing else. The screen under
// the window is put back afterwards.
void help_view(Window* window, const char* file_name, int code);

// The help window: rows 5..20, F10 " Back ", no fields; help_view sets its columns.
extern FormDescriptor help_form;

// ---- paging (help_page.cpp) -------------------------------------------------------------
// A help text as read in text mode: CR LF as LF, the text ended at the first Ctrl-Z.
// size() is the number of characters read; positions at or beyond it show as blanks.
std::string help_text_from_bytes(std::span<const uint8_t> bytes);

// The viewer's state over one text.
struct HelpPager {
  std::string text;
  size_t position = 0;  // offset of the page's first character
  size_t line = 0;      // display-line number of the page's first line
  // For each display line from the start of the text drawn so far: the characters it
  // took (a newline counts as one). Grows as pages are drawn.
  std::vector<size_t> line_lengths;
};

// Draws rows - 2 display lines of cols - 3 characters (window rows 1.., column 2) from
// the pager's position and line number, recording their lengths; returns the characters
// the page took (the position is left where it was). A newline ends a display line
// (the rest is blanked); a longer line goes on in the next one. Control bytes and the
// text's last character show as blanks, code page 437 bytes as their glyphs.
size_t help_draw_page(HelpPager& pager, Window* window, int rows, int cols);
// The key loop over the open help form: Home, End, PgUp, PgDn page, Up and Down say they
// cannot, F10 and Esc (and code -61) return 1, any other key beeps.
int help_page_loop(HelpPager& pager, FormDescriptor* form);
// Beep, the help form shown inactive, the waiting message box (attribute 14), the help
// form shown active again.
void help_message(FormDescriptor* form, const char* text);
