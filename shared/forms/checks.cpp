// Ready-made check callbacks: file names, extensions, hexadecimal pairs, and drive/path
// texts with the creation of missing directories. Paths go through the DOS file layer;
// nothing is run through a command interpreter.
#include <string>
#include <string_view>

#include "platform/dosfs.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

constexpr int ERROR_ATTR = 14;
constexpr size_t DIR_NAME_MAX = 8;

bool is_alnum(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int refuse(std::string_view line1, std::string_view line2 = {}) {
  message_box_curses(ERROR_ATTR, line1, MSGBOX_WAIT, line2);
  return 0;
}

// Every piece between backslashes (the drive part counts as the first) is at most 8
// characters.
bool pieces_fit(std::string_view path) {
  size_t start = 0;
  for (;;) {
    const size_t end = path.find('\\', start);
    const size_t length = (end == std::string_view::npos ? path.size() : end) - start;
    if (length > DIR_NAME_MAX) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

// The directory exists. On the current drive it also becomes the current directory, as
// changing the directory of that drive did; dosfs keeps one current directory, so a
// directory on another drive is only tested, leaving the current drive as it was.
bool enter_directory(const std::string& path) {
  if (!dosfs_is_dir(path)) return false;
  if (path[0] == dosfs_current_drive()) return dosfs_change_dir(path);
  return true;
}

// 'Y' or 'N' from the keyboard; N when the input has ended.
char read_yes_no() {
  for (;;) {
    const int k = read_key();
    if (k == 'Y' || k == 'y') return 'Y';
    if (k == 'N' || k == 'n' || screen_input_ended()) return 'N';
  }
}

}  // namespace

int filename_field_check(Window*, void*, char* text, int key, int) {
  if (key == KEY_EXIT_F2 || key == KEY_F10) return 1;
  // A name typed here becomes part of a path: a bare base name only.
  return file_base_name_check(text ? text : "");
}

int filename_field_check_b(Window* window, void* cell, char* text, int key, int index) {
  return filename_field_check(window, cell, text, key, index);
}

int extension_field_check(Window*, void*, char* text, int key, int) {
  if (key != KEY_EXIT_F1 || text == nullptr) return 1;
  for (const char* c = text; *c; ++c)
    if (!is_alnum(*c)) return refuse("Invalid extension specified.");
  return 1;
}

int hex_pair_check(Window*, void*, char* text, int, int) {
  if (text == nullptr || text[0] == '\0') return 1;
  if (!is_hex(text[0]) || (text[1] != '\0' && !is_hex(text[1])))
    return refuse("Invalid hex characters entered.", "Valid characters are: 0123456789ABCDEF");
  return 1;
}

int path_validate_create(Window*, void*, char* text, int, int) {
  std::string path = text ? text : "";
  const size_t first = path.find_first_not_of(' ');
  path.erase(0, first == std::string::npos ? path.size() : first);

  if (path.size() < 3 || path[1] != ':' || path[2] != '\\' || path[0] == '\\')
    return refuse("Must specify a valid drive and/or path", "Example:  C:\\  or  C:\\QZ\\TRAXO3");
  if (path[0] < 'A' || path[0] > 'Z')
    return refuse("Invalid drive specified.", "Valid Drive letters are A - Z.");
  if (!pieces_fit(path))
    return refuse("Invalid directory name specified.",
                  "Directory names must not exceed 8 characters.");
  if (enter_directory(path)) return 1;

  message_box_curses(ERROR_ATTR, "Dir doesn't exist, Press 'Y' to create, 'N' to continue.",
                     MSGBOX_CHOICE);
  if (read_yes_no() == 'N') return 0;

  // Each level in turn (an existing one is no fault), then the whole path.
  for (size_t i = 3; i < path.size(); ++i)
    if (path[i] == '\\') dosfs_make_dir(path.substr(0, i));
  dosfs_make_dir(path);

  if (!dosfs_drive_mapped(path[0]) || !enter_directory(path))
    return refuse("Unable to create directory.");
  return 1;
}
