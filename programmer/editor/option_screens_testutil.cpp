/*
 * Runs option screens from a scripted keyboard and reports what the edit did to the saved file.
 * `SetUp` reads the sample twice, once as the baseline `first` and once for the editor session, so
 * edits cannot reach the baseline that `changes` compares with. `builds` works from the DEMO file
 * on disk, so an edit has to be saved before it can show up in the images.
 */
#include "programmer/editor/option_screens_testutil.h"

#include <filesystem>

#include "programmer/child.h"
#include "programmer/editor/screen_registry.h"
#include "programmer/editor/session.h"
#include "programmer/state.h"

namespace fs = std::filesystem;

void OptionScreens::SetUp() {
  EditorTest::SetUp();
  write_sample("DEMO");
  first = read_back("DEMO");
  ed::session_begin(read_back("DEMO"), "DEMO");
}

Personality& OptionScreens::p() { return *ed::session()->p; }

void OptionScreens::script(const std::vector<Stroke>& strokes) {
  for (const Stroke& s : strokes) {
    if (s.text)
      type(s.text);
    else
      keys({s.key});
  }
}

// The strokes are queued before the screen opens because it reads them while `open_screen` runs.
// Keys left afterwards mean that the screen closed earlier than the script expected.
void OptionScreens::edit(ed::ScreenId id, const std::vector<Stroke>& strokes) {
  script(strokes);
  ed::open_screen(id, nullptr);
  EXPECT_TRUE(fake->keys.empty()) << "keys left over";
}

std::unique_ptr<Personality> OptionScreens::save() {
  EXPECT_EQ(ed::session_write("DEMO"), 1);
  return read_back("DEMO");
}

// Offsets count from the start of each record, and a field of several bytes gives one entry for
// each byte that differs.
std::vector<std::string> OptionScreens::changes(const Personality& saved) const {
  std::vector<std::string> out;
  for (size_t i = 0; i < saved.options.b.size(); ++i)
    if (saved.options.b[i] != first->options.b[i]) out.push_back("opt+" + std::to_string(i));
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

bool OptionScreens::builds(std::string& why) {
  if (!fs::exists(std::string(SUITE_BIN_DIR) + "/qvrio")) {
    why = "qvrio is not built";
    return false;
  }
  dir.copy_program("qvrio");
  // Images of an earlier run are deleted first, so that files found below come from this run.
  for (const char* ext : {".FL", ".EE"}) fs::remove(dir.work_dir() + "/DEMO" + ext);
  programmer.options.file_only_radio = 2;  // /QVR2: the image files, no radio
  programmer.options.keep_image_files = 1;  // /ND
  testing::internal::CaptureStderr();
  const int r = run_radio_io("DEMO", RADIO_IO_WRITE_KEEP_CODE);
  // Filled on success too; the result rests on both files being non-empty and on `r`.
  why = testing::internal::GetCapturedStderr();
  for (const char* ext : {".FL", ".EE"}) {
    const std::string path = dir.work_dir() + "/DEMO" + ext;
    if (!fs::exists(path) || fs::file_size(path) == 0) return false;
  }
  return r == 1;
}

bool OptionScreens::shown_at(int row, int col, const std::string& text) const {
  for (size_t n = 0; n < fake->screens_at_read.size(); ++n)
    if (text_at(n, row, col, text.size()) == text) return true;
  return false;
}

std::string OptionScreens::text_at(size_t n, int row, int col, size_t length) const {
  const std::string line = row_at(n, row);
  // `substr` throws when it starts past the end of the line, so a column out there gives an empty
  // text instead.
  return size_t(col) < line.size() ? line.substr(size_t(col), length) : std::string();
}
