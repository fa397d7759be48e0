/*
 * Builds patterned code and ADI images, puts a temporary directory behind drive C:, and runs a
 * simulated radio on a fake clock. CodeDrive resets the one run that qvrio_run() returns and
 * installs its video page, so messages shown during a test end up in RecordingVideo. CodeRadio
 * then opens that run's link to the simulator. A CodeDrive therefore has to exist before a
 * CodeRadio uses its run, and has to outlive it.
 */
#include "radio/io/code_testutil.h"

#include <cstdlib>
#include <filesystem>

#include "platform/dosfs.h"
#include "platform/serial_line.h"
#include "radio/io/session.h"
#include "radio/link/link_open.h"

namespace fs = std::filesystem;

Bytes code_image(uint8_t type, uint8_t group, uint8_t version, uint8_t revision, size_t size) {
  Bytes b(size);
  for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i * 29 + 3);
  // The end address is the size plus a base chosen by type: 4096 bytes of type 'E' end at 0x41000,
  // stored high byte first as 00 04 10 00, while type 0x60 gives 0x1200.
  const uint32_t end = static_cast<uint32_t>(size) + (type <= 'P' ? 0x40000u : 0x200u);
  const uint8_t head[12] = {0x13,
                            'S',
                            'I',
                            'M',
                            type,
                            group,
                            version,
                            revision,
                            static_cast<uint8_t>(end >> 24),
                            static_cast<uint8_t>(end >> 16),
                            static_cast<uint8_t>(end >> 8),
                            static_cast<uint8_t>(end)};
  // The header overwrites the start of the fill pattern; an image shorter than 12 bytes gets only
  // the part that fits.
  for (size_t i = 0; i < sizeof head && i < size; ++i) b[i] = head[i];
  return b;
}

Bytes adi_image(const char name[4], const uint8_t identity[6], size_t size) {
  Bytes b(size);
  for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i * 13 + 5);
  for (size_t i = 0; i < 4 && i < size; ++i) b[i] = static_cast<uint8_t>(name[i]);
  for (size_t i = 0; i < 6 && 4 + i < size; ++i) b[4 + i] = identity[i];
  return b;
}

namespace {
std::string trimmed(std::string s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}
}  // namespace

// Lines are added at each flush that finds a box on the page, so one box flushed twice is recorded
// twice.
void RecordingVideo::flush() {
  FakeVideo::flush();
  // A message box has its frame at row 10, column 10.
  if (ch(10, 10) != 0xDA) return;
  for (int row : {12, 13}) {
    std::string line = trimmed(text(row, 11, 59));
    if (!line.empty()) lines.push_back(line);
  }
}

// Both sides are compared without outer spaces, so an indented message line can be passed as it is
// written in the program. The lines are not cleared between calls: a match may come from an
// earlier message.
bool RecordingVideo::saw(const std::string& line) const {
  const std::string want = trimmed(line);
  for (const std::string& l : lines)
    if (l == want) return true;
  return false;
}

CodeDrive::CodeDrive() : run(qvrio_run()) {
  char tmpl[] = "/tmp/radio_code.XXXXXX";
  const char* made = mkdtemp(tmpl);
  root_ = made ? made : "/tmp";
  fs::create_directories(root_ + "/BIN");
  fs::create_directories(root_ + "/PROG");
  dosfs_map_drive('C', root_);
  run = QvrioRun{};
  namespace f = settings_field;
  run.settings.set_text(f::RADIO_CODE_DIR, f::DIR_WIDTH, "C:\\BIN");
  run.settings.set_text(f::RADIO_CODE_EXT, f::EXT_WIDTH, "BIN");
  run.settings.set_text(f::ADI_CODE_DIR, f::DIR_WIDTH, "C:\\BIN");
  run.settings.set_text(f::ADI_CODE_EXT, f::EXT_WIDTH, "ADI");
  run.settings.set_u8(f::COM_PORT, '1');
  run.program_dir = "C:\\PROG";
  video_install(&video);
}

// The page is uninstalled first because it is a member of this object and is destroyed right after
// this body.
CodeDrive::~CodeDrive() {
  video_install(nullptr);
  run = QvrioRun{};
  dosfs_reset_drives();
  std::error_code ec;
  fs::remove_all(root_, ec);
}

std::string CodeDrive::host(const std::string& dos_rest) const {
  std::string p = root_ + "/";
  for (char c : dos_rest) p.push_back(c == '\\' ? '/' : c);
  return p;
}

bool CodeDrive::put(const std::string& dos, const Bytes& bytes) const {
  return dosfs_write_file(dos, bytes);
}

Bytes CodeDrive::get(const std::string& dos) const {
  Bytes b;
  dosfs_read_file(dos, b);
  return b;
}

CodeRadio::CodeRadio(QvrioRun& run, const SimProfile& profile, const SimFaults& faults)
    : run_(run) {
  // The clock is installed before the port is opened and, in the destructor, removed only after
  // the link is closed, so the link has the fake clock for its whole life.
  clock_install(&clock);
  sim = std::make_unique<RadioSim>(profile, faults);
  link_open_port(run_.link, serial_line_open(*sim), 256, 0, false);
}

CodeRadio::~CodeRadio() {
  // The link runs over *sim, so it is closed here, before the members are destroyed.
  link_close(run_.link);
  clock_install(nullptr);
}

// The radio facts are taken only after a status check that passed; a failed connect returns before
// the check.
int CodeRadio::open() {
  if (!radio_connect(run_, 0)) return 0;
  const int ok = radio_status_check(run_);
  if (ok) radio_facts_take(run_);
  return ok;
}

int CodeRadio::count(int key) const {
  int n = 0;
  for (const SimCommandRecord& c : sim->commands())
    if (c.key == key) ++n;
  return n;
}
