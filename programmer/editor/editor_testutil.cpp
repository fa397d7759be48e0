/*
 * Gives the editor tests their set-up, file helpers, screen lookups and a trial run of qvrio.
 * Setting up installs the editor on top of the fake screen; tearing down ends the session and
 * clears the hooks, which are global and would otherwise reach the next test. Samples pass through
 * the personality writer and reader, and the lookups search the screens the fake recorded at each
 * key read.
 */
#include "programmer/editor/editor_testutil.h"

#include <filesystem>
#include <sstream>

#include "programmer/child.h"
#include "programmer/child_args.h"
#include "programmer/editor/session.h"
#include "programmer/main_form.h"
#include "programmer/menus.h"
#include "programmer/radio_dialogs.h"
#include "tools/samples/samples.h"

void EditorTest::SetUp() {
  FakeScreenTest::SetUp();
  ed::editor_install();
}

void EditorTest::TearDown() {
  ed::session_end();
  main_form_editor_install(nullptr, nullptr);
  sets_menu_install(nullptr);
  editor_hand_over = nullptr;
  editor_write_check = nullptr;
  FakeScreenTest::TearDown();
}

void EditorTest::write_sample(const std::string& name) const {
  auto p = sample_personality(programmer.settings, name.c_str());
  // A failed ASSERT returns from this helper only; the calling test is marked failed but runs on.
  ASSERT_TRUE(personality_write(*p, ed::personality_file_path(name), name, recording_message_sink));
}

std::unique_ptr<Personality> EditorTest::read_back(const std::string& name) const {
  auto p = std::make_unique<Personality>();
  EXPECT_TRUE(personality_read(*p, ed::personality_file_path(name), name, programmer.settings,
                               recording_message_sink));
  return p;
}

void EditorTest::set_dirs_to_work() const {
  namespace f = settings_field;
  for (size_t d : {f::FREQ_SET_DIR, f::GROUP_SET_DIR, f::ICALL_DIR, f::PHONE_CALL_DIR})
    programmer.settings.set_text(d, f::DIR_WIDTH, "C:\\WORK");
}

std::string EditorTest::row_at(size_t n, int row) const {
  if (n >= fake->screens_at_read.size()) return {};
  std::istringstream in(fake->screens_at_read[n]);
  std::string line;
  for (int r = 0; std::getline(in, line); ++r)
    if (r == row) return line;
  return {};
}

std::string EditorTest::text_at(size_t n, int row, int col, size_t length) const {
  const std::string line = row_at(n, row);
  // substr throws when col lies beyond the end, and a line may be shorter than that; such a spot
  // reads as empty.
  return size_t(col) < line.size() ? line.substr(size_t(col), length) : std::string();
}

bool EditorTest::shown_at(int row, int col, const std::string& text) const {
  for (size_t n = 0; n < fake->screens_at_read.size(); ++n)
    if (text_at(n, row, col, text.size()) == text) return true;
  return false;
}

Personality& EditorTest::p() {
  return *ed::session()->p;
}

bool EditorTest::builds(const std::string& name, std::string* why) {
  namespace fs = std::filesystem;
  std::string said;
  bool built = false;
  if (!fs::exists(std::string(SUITE_BIN_DIR) + "/qvrio")) {
    said = "qvrio is not built";
  } else {
    dir.copy_program("qvrio");
    const std::string base = dir.work_dir() + "/" + name;
    // Images left by an earlier build would pass the check below, so they go first.
    for (const char* ext : {".FL", ".EE"}) fs::remove(base + ext);
    programmer.options.file_only_radio = 2;   // /QVR2: the image files, no radio
    programmer.options.keep_image_files = 1;  // /ND
    testing::internal::CaptureStderr();
    const int status = run_radio_io(name, RADIO_IO_WRITE_KEEP_CODE);
    said = testing::internal::GetCapturedStderr();
    programmer.options.file_only_radio = 0;
    programmer.options.keep_image_files = 0;
    // An exit status of 1 is what counts as success here; both images must then exist and hold
    // something.
    built = status == 1;
    for (const char* ext : {".FL", ".EE"})
      built = built && fs::exists(base + ext) && fs::file_size(base + ext) > 0;
  }
  if (why) *why = said;
  return built;
}
