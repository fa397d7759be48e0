// mksample NAME [--large]: writes the sample personality NAME.QVR into the personality
// directory of the settings (the program directory's OVRLAY.OVR, or its defaults) and
// prints the path it created. A plain command-line tool: its messages are lines on
// standard error, never boxes.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/dosfs.h"
#include "platform/progdir.h"
#include "shared/personality/settings.h"
#include "shared/personality/utils.h"
#include "tools/samples/samples.h"

namespace {

constexpr const char* USAGE =
    "usage: mksample NAME [--large]\n"
    "Writes the sample personality NAME (1 to 8 letters, digits, '-' or '_', no extension)\n"
    "into the personality directory of the settings file in the program directory, and\n"
    "prints the path it created. --large writes the large personality of the write\n"
    "benchmark. An existing personality of that name is never replaced.\n";

int plain_lines(int, std::string_view line1, std::string_view line2) {
  std::fprintf(stderr, "mksample: %.*s", static_cast<int>(line1.size()), line1.data());
  if (!line2.empty()) std::fprintf(stderr, " %.*s", static_cast<int>(line2.size()), line2.data());
  std::fprintf(stderr, "\n");
  return 0;
}

int usage_error() {
  std::fputs(USAGE, stderr);
  return 1;
}

// A personality name is a bare base name that makes a valid file name with the
// personality extension (so no extension of its own, and no device name such as CON).
bool name_valid(const std::string& name) {
  if (name.find('.') != std::string::npos) {
    plain_lines(0, "Filename can not include '.' or extension.", {});
    return false;
  }
  return file_base_name_check(name, plain_lines) &&
         file_base_name_check(name + ".QVR", plain_lines);
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  bool large = false;
  std::string name;
  int names = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    }
    if (arg == "--large") {
      large = true;
    } else if (arg.rfind("--", 0) == 0) {
      return usage_error();
    } else {
      name = arg;
      ++names;
    }
  }
  if (names != 1) return usage_error();
  name = upper(name);  // names are created upper case
  if (!name_valid(name)) return 1;

  std::string error, prog;
  if (!platform_start(&error) || !program_dos_dir(prog, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  SettingsRecord settings;
  settings_load(settings, prog);
  namespace f = settings_field;
  std::string path;
  path_build(path, settings.text(f::PERSONALITY_DIR, f::DIR_WIDTH), name,
             settings.text(f::PERSONALITY_EXT, f::EXT_WIDTH));
  if (path.empty()) {
    plain_lines(0, "the settings hold no personality directory.", {});
    return 1;
  }
  if (dosfs_exists(path)) {
    plain_lines(0, path + " exists; it is not replaced.", {});
    return 1;
  }
  auto p = large ? sample_personality_large(settings, name.c_str())
                 : sample_personality(settings, name.c_str());
  if (!personality_write(*p, path, name, plain_lines)) return 1;
  std::string host;
  if (dosfs_to_host(path, host))
    std::printf("%s (%s)\n", path.c_str(), host.c_str());
  else
    std::printf("%s\n", path.c_str());
  return 0;
}
