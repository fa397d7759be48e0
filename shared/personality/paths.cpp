// Path building and the program directory.
#include "platform/progdir.h"
#include "shared/personality/utils.h"

void path_build(std::string& out, std::string_view dir, std::string_view name,
                std::string_view ext) {
  // A dir shorter than two characters leaves out unchanged and reports nothing.
  if (dir.size() < 2) return;
  // Built apart from out, so the arguments may be views into out itself.
  std::string path(dir);
  if (path.back() != '\\') path.push_back('\\');
  path.append(name);
  path.push_back('.');
  path.append(ext);
  out = std::move(path);
}

int program_dir_from_argv0(const char* const* /*argv*/, std::string& out) {
  std::string dir, error;
  if (!program_dos_dir(dir, &error)) {
    // Splits the error at its first newline into the two message lines; without one, npos makes
    // substr take the whole text.
    const size_t nl = error.find('\n');
    if (error.empty()) error = "Cannot find the program directory.";
    message_box(MSG_WAIT, error.substr(0, nl), nl == std::string::npos ? "" : error.substr(nl + 1));
    return 0;
  }
  out = std::move(dir);
  return 1;
}
