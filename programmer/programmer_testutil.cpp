/*
 * Builds a throwaway drive C: under /tmp for a test, points the global program state at it and
 * undoes both when the fixture is destroyed. The constructor creates the directories and maps the
 * drive before it saves settings that refer to C: paths. The drive map, the state and the recorded
 * messages are shared by the whole process, so two fixtures must not be alive at once.
 */
#include "programmer/programmer_testutil.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dosfs.h"
#include "programmer/state.h"
#include "shared/personality/personality.h"

namespace fs = std::filesystem;

std::vector<std::string> recorded_messages;

// A box with one line is recorded with a trailing bar, as "text|". Callers get 0 as the answer.
int recording_message_sink(int, std::string_view line1, std::string_view line2) {
  recorded_messages.push_back(std::string(line1) + "|" + std::string(line2));
  return 0;
}

ProgrammerDir::ProgrammerDir() {
  char tmpl[] = "/tmp/traxo-test-XXXXXX";
  // mkdtemp fills in the X's in place, which is why tmpl is a writable array.
  root_ = mkdtemp(tmpl);
  fs::create_directories(prog_dir());
  fs::create_directories(work_dir());
  dosfs_map_drive('C', drive_c());
  programmer = ProgrammerState{};
  programmer.program_dir = "C:\\PROG";
  // The defaults go in first so that the directory and extension set below override them.
  settings_defaults(programmer.settings);
  programmer.settings.set_text(settings_field::PERSONALITY_DIR, settings_field::DIR_WIDTH,
                               "C:\\WORK");
  programmer.settings.set_text(settings_field::PERSONALITY_EXT, settings_field::EXT_WIDTH, "QVR");
  programmer_settings_save();
  recorded_messages.clear();
}

ProgrammerDir::~ProgrammerDir() {
  dosfs_reset_drives();
  programmer = ProgrammerState{};
  // The error_code form of remove_all reports a failure without throwing, which a destructor must
  // not do.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void ProgrammerDir::script(const std::string& name, const std::string& body,
                           bool executable) const {
  const std::string path = prog_dir() + "/" + name;
  write_host_file(path, "#!/bin/sh\ncd '" + work_dir() + "' || exit 9\n" + body + "\n");
  chmod(path.c_str(), executable ? 0755 : 0644);
}

void ProgrammerDir::copy_program(const std::string& name) const {
  fs::copy_file(std::string(SUITE_BIN_DIR) + "/" + name, prog_dir() + "/" + name,
                fs::copy_options::overwrite_existing);
  write_host_file(prog_dir() + "/MACHINE.CFG", "C=" + drive_c() + "\n");
}

void systems_on_one_conventional_set(Personality& p) {
  // Each system in use names VSET, which must match the name given to conv_sets[0] below.
  for (int i = 0; i < section_count(p, Section::systems); ++i) {
    set(p.systems[size_t(i)].b, sys::TYPE, sys::TYPE_CONVENTIONAL);
    set(p.systems[size_t(i)].b, sys::FREQ_SET_NAME, "VSET");
  }
  set(p.conv_sets[0].b, vset::NAME, "VSET");
  set(p.conv_sets[0].b, vset::MEMBER_COUNT, int16_t(1));
  section_count_set(p, Section::conv_sets, 1);
  set(p.conv_channels[0].b, vch::NAME, "CH1");
  set(p.conv_channels[0].b, vch::TX_FREQ, get(p.header.b, hdr::BAND_TX_LOW));
  section_count_set(p, Section::conv_channels, 1);
}
