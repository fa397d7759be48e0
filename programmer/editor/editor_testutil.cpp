#include "programmer/editor/editor_testutil.h"

#include <sstream>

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
  ASSERT_TRUE(personality_write(*p, ed::personality_file_path(name), name, recording_message_sink));
}

std::unique_ptr<Personality> EditorTest::read_back(const std::string& name) const {
  auto p = std::make_unique<Personality>();
  EXPECT_TRUE(personality_read(*p, ed::personality_file_path(name), name, programmer.settings, recording_message_sink));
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
