// mksample NAME [--large]: writes the sample personality NAME.QVR into the personality directory of
// the settings (the program directory's OVRLAY.OVR, or its defaults).
#include <cstdio>
#include <string>

#include "platform/progdir.h"
#include "shared/personality/settings.h"
#include "shared/personality/utils.h"
#include "tools/samples/samples.h"

int main(int argc, char** argv) {
  std::string error;
  if (!platform_start(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const bool large = argc == 3 && std::string(argv[2]) == "--large";
  if ((argc != 2 && !large) || !file_base_name_check(argv[1])) {
    std::fprintf(stderr, "usage: mksample NAME [--large]\n");
    return 1;
  }
  std::string prog;
  if (!program_dir_from_argv0(argv, prog)) return 1;
  SettingsRecord settings;
  settings_load(settings, prog);
  auto p = large ? sample_personality_large(settings, argv[1]) : sample_personality(settings, argv[1]);
  std::string path;
  namespace f = settings_field;
  path_build(path, settings.text(f::PERSONALITY_DIR, f::DIR_WIDTH), argv[1],
             settings.text(f::PERSONALITY_EXT, f::EXT_WIDTH));
  if (!personality_write(*p, path, argv[1], message_box_sink)) return 1;
  std::printf("%s\n", path.c_str());
  return 0;
}
