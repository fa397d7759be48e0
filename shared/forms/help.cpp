// The help viewer's entry: the help directory, finding and reading the file, and the help
// window over the saved screen.
#include "shared/forms/help.h"

#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "shared/forms/engine.h"
#include "shared/forms/screen.h"

namespace {

constexpr int ERROR_ATTR = 14;
constexpr const char* NOT_AVAILABLE = "Sorry, Help not available.";
constexpr const char* CANNOT_DISPLAY = "Could not display file.";

// The narrow window of field help and the wide one of window help.
constexpr uint8_t NARROW_LEFT = 20, NARROW_RIGHT = 60;
constexpr uint8_t WIDE_LEFT = 0, WIDE_RIGHT = 79;

const char* const HELP_LABELS[10] = {"      ", "      ", "      ", "      ", "      ",
                                     "      ", "      ", "      ", "      ", " Back "};

std::string g_help_dir;

bool ends_with_hlp(std::string_view name) {
  return name.size() >= 3 && name.substr(name.size() - 3) == "hlp";
}

// The file as the viewer shows it; false when it cannot be opened (or its path is too
// long), with *readable telling an open file that could not be read.
bool read_help_file(const std::string& path, std::string& text, bool* readable) {
  *readable = true;
  if (path.size() > HELP_PATH_MAX) return false;
  DosFile file;
  if (!file.open_read(path)) return false;
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  for (;;) {
    const long n = file.read(chunk, sizeof chunk);
    if (n < 0) {
      *readable = false;
      return true;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  text = help_text_from_bytes(bytes);
  return true;
}

}  // namespace

FormDescriptor help_form{
    .top = 5, .left = WIDE_LEFT, .bottom = 20, .right = WIDE_RIGHT, .key_labels = HELP_LABELS};

void help_install(std::string_view program_dir) {
  help_set_dir(help_path(program_dir, "HELP"));
  form_help_install(help_view);
}

void help_set_dir(std::string_view dir) {
  g_help_dir = dir;
}

const std::string& help_dir() {
  return g_help_dir;
}

std::string help_path(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty() && path.back() != '\\') path.push_back('\\');
  path.append(name);
  return path;
}

void help_view(Window*, const char* file_name, int code) {
  const std::string_view name = file_name ? file_name : "";
  if (name.empty()) {
    message_box_curses(ERROR_ATTR, NOT_AVAILABLE, MSGBOX_WAIT);
    return;
  }
  HelpPager pager;
  bool readable = true;
  if (!read_help_file(help_path(g_help_dir, name), pager.text, &readable)) {
    message_box_curses(ERROR_ATTR, ends_with_hlp(name) ? NOT_AVAILABLE : CANNOT_DISPLAY,
                       MSGBOX_WAIT);
    return;
  }
  if (!readable) {
    message_box_curses(ERROR_ATTR, CANNOT_DISPLAY, MSGBOX_WAIT);
    return;
  }

  Window* saved = window_from_corners(0, SCREEN_ROWS - 1, 0, SCREEN_COLS - 1);
  if (saved == nullptr) return;
  window_copy(standard_screen(), saved);

  const bool narrow = code == KEY_F9;
  help_form.left = narrow ? NARROW_LEFT : WIDE_LEFT;
  help_form.right = narrow ? NARROW_RIGHT : WIDE_RIGHT;
  if (form_open(&help_form)) {
    form_switch_focus(nullptr, &help_form);
    help_page_loop(pager, &help_form);
    form_close(&help_form);
  }
  window_copy(saved, standard_screen());
  window_delete(saved);
}
