/*
 * Supplies the print tests with a known personality and with a temporary host directory that plays
 * drive C:. PrintDrive makes the directory, maps it and moves into it; tests then place and read
 * files by host path while the code under test uses DOS paths. The drive maps and the current
 * directory belong to the whole process, so only one PrintDrive should exist at a time. Its
 * destructor puts the default maps back.
 */
#include "print/print_testutil.h"

#include <sys/stat.h>

#include <cstdlib>
#include <iterator>

#include "shared/personality/upgrade.h"

std::unique_ptr<Personality> print_fixture_personality() {
  SettingsRecord settings;
  settings_defaults(settings);
  auto p = std::make_unique<Personality>();
  // Defaults go in first; the values below then replace the fields whose printed form the tests
  // look for.
  personality_new_defaults(*p, settings);
  set(p->header, hdr::NAME, "ALPHA");
  set(p->header, hdr::CREATED, "03/07/24");
  set(p->header, hdr::WRITTEN, "03/08/24");
  set(p->header, hdr::BAND_CODE, uint8_t{20});

  SystemRecord& t = p->systems[0];
  set(t, sys::TYPE, sys::TYPE_TRUNKED);
  set(t, sys::NAME, "DISPATCH");
  set(t, sys::SITE_ID, uint8_t{3});
  set(t, sys::UNIT_ID, uint16_t{1234});
  set(t, sys::FREQ_SET_NAME, "TFS1");
  set(t, sys::GROUP_SET_NAME, "GRPS1");
  set(t, sys::CALL_SET_NAME, "ICS1");
  set(t, sys::PHONE_SET_NAME, "PHN1");
  set(t, sys::FAILSOFT_CHANNEL, uint8_t{5});
  set(t, sys::SYSTEM_FLAGS, uint8_t{0x05});  // bits 0 and 2
  set(t, sys::POWER_LEVEL, "HI");
  set(t, sys::VOICE_MODE, uint8_t{1});
  set(t, sys::WJ_KEY, uint8_t{2});
  set(t, sys::KEY_BANK, uint8_t{0});
  set(t, sys::OPT1_QVR1, uint8_t{1});
  set(t, sys::OPT1_QVR2, uint8_t{10});
  set(t, sys::OPT1_TAVEN, uint8_t{17});
  set(t, sys::TX_POWER, uint8_t{2});

  // The second system is conventional, so one listing covers both kinds.
  SystemRecord& c = p->systems[1];
  set(c, sys::TYPE, sys::TYPE_CONVENTIONAL);
  set(c, sys::NAME, "CONV2");
  set(c, sys::FREQ_SET_NAME, "CFS1");
  set(c, sys::PHONE_SET_NAME, "");
  set(c, sys::SYSTEM_FLAGS, uint8_t{0x44});  // bits 2 and 6
  set(c, sys::POWER_LEVEL, "LOW");
  set(c, sys::VOICE_MODE, uint8_t{2});
  set(c, sys::WJ_KEY, uint8_t{8});
  set(c, sys::KEY_BANK, uint8_t{3});
  set(c, sys::TONE_SEQ_FLAGS, uint8_t{1});
  set(c, sys::OPT1_QVR1, uint8_t{6});
  set(c, sys::OPT1_QVR2, uint8_t{0});
  set(c, sys::OPT1_TAVEN, uint8_t{9});
  set(c, sys::OPT2_QVR2, uint8_t{11});
  set(c, sys::OPT2_TAVEN, uint8_t{14});
  // Must match the systems filled in above: a third one would need the count raised to 3.
  section_count_set(*p, Section::systems, 2);
  return p;
}

PrintDrive::PrintDrive() {
  // A writable array, because mkdtemp replaces the X's in place.
  char tmpl[] = "/tmp/print_test.XXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  root_ = tmpl;
  install(machine_map_defaults());
}

PrintDrive::~PrintDrive() {
  // Steps out of the directory before it is removed. The error code overload below keeps a failed
  // removal from throwing out of the destructor.
  if (chdir("/") != 0) std::abort();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
  machine_map_install(machine_map_defaults());
  dosfs_reset_drives();
}

void PrintDrive::install(MachineMap m) const {
  // Drives in the caller's map are dropped, so a test can start from the defaults and change just
  // the ports.
  m.drives.clear();
  m.drives['C'] = root_;
  machine_map_install(m);
  dosfs_reset_drives();
  dosfs_map_drive('C', root_);
  if (!dosfs_change_dir("C:\\")) std::abort();
}

void PrintDrive::put(const std::string& rel, const std::string& bytes) const {
  // The stream is a temporary and closes at the end of the statement, so the bytes are in the file
  // before the next call.
  std::ofstream(host(rel), std::ios::binary) << bytes;
}

// A missing file also reads as an empty string.
std::string PrintDrive::read(const std::string& rel) const {
  std::ifstream in(host(rel), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int PrintDrive::temp_files() const {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(root_))
    if (e.path().filename().string().rfind(".~", 0) == 0) ++n;
  return n;
}

unsigned PrintDrive::temp_file_mode() const {
  for (const auto& e : std::filesystem::directory_iterator(root_)) {
    if (e.path().filename().string().rfind(".~", 0) != 0) continue;
    struct stat st {};
    // The mask removes the file type: 0100600 becomes 0600.
    if (stat(e.path().c_str(), &st) == 0) return st.st_mode & 07777;
  }
  return 0;
}
