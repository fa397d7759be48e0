/*
 * Drives editor screens from scripted keystrokes and reports which bytes of the saved personality
 * changed. Keys are queued before a screen opens, because opening it runs it until it exits. Edits
 * live in the session until a save writes them out, and the file read back is then compared with
 * the copy kept from the start.
 */
#include "programmer/editor/screen_edit_testutil.h"

#include "programmer/editor/screen_registry.h"
#include "programmer/editor/session.h"

void ScreenEditTest::SetUp() {
  EditorTest::SetUp();
  open_sample();
}

void ScreenEditTest::open_sample() {
  // Read twice on purpose: the session edits its own copy, so `first` keeps the values from before
  // any edit.
  write_sample("DEMO");
  first = read_back("DEMO");
  ed::session_begin(read_back("DEMO"), "DEMO");
}

void ScreenEditTest::script(const std::vector<Stroke>& strokes) {
  for (const Stroke& s : strokes) {
    // A stroke with text ignores its key.
    if (s.text)
      type(s.text);
    else
      keys({s.key});
  }
}

void ScreenEditTest::open(ed::ScreenId id) {
  ed::open_screen(id, nullptr);
}

void ScreenEditTest::edit(ed::ScreenId id, const std::vector<Stroke>& strokes) {
  script(strokes);
  open(id);
  EXPECT_TRUE(fake->keys.empty()) << "keys left over";
}

std::unique_ptr<Personality> ScreenEditTest::save_and_read() {
  EXPECT_EQ(ed::session_write("DEMO"), 1);
  return read_back("DEMO");
}

std::vector<std::string> ScreenEditTest::changes(const Personality& saved) const {
  std::vector<std::string> out;
  for (size_t i = 0; i < saved.options.b.size(); ++i)
    if (saved.options.b[i] != first->options.b[i]) out.push_back("opt+" + std::to_string(i));
  // A change in byte 5 of the second system is reported as "sys[1]+5".
  for (size_t s = 0; s < saved.systems.size(); ++s)
    for (size_t i = 0; i < SystemRecord::SIZE; ++i)
      if (saved.systems[s].b[i] != first->systems[s].b[i])
        out.push_back("sys[" + std::to_string(s) + "]+" + std::to_string(i));
  for (int i = 0; i < WideScanMatrix::N; ++i)
    for (int j = 0; j < WideScanMatrix::N; ++j)
      if (saved.wide_scan.at(i, j) != first->wide_scan.at(i, j))
        out.push_back("scan[" + std::to_string(i) + "][" + std::to_string(j) + "]");
  return out;
}
