#include "programmer/editor/screen_edit_testutil.h"

#include <filesystem>

#include "programmer/child.h"
#include "programmer/child_args.h"
#include "programmer/editor/screen_registry.h"
#include "programmer/editor/session.h"

void ScreenEditTest::open_sample() {
  write_sample("DEMO");
  ed::session_begin(read_back("DEMO"), "DEMO");
}

Personality& ScreenEditTest::held() { return *ed::session()->p; }

void ScreenEditTest::open(ed::ScreenId id) { ed::open_screen(id, nullptr); }

std::unique_ptr<Personality> ScreenEditTest::save_and_read() {
  EXPECT_EQ(ed::session_write("DEMO"), 1);
  return read_back("DEMO");
}

bool ScreenEditTest::builds(const std::string& name) {
  namespace fs = std::filesystem;
  dir.copy_program("qvrio");
  const std::string fl = dir.work_dir() + "/" + name + ".FL";
  fs::remove(fl);
  programmer.options.file_only_radio = 2;  // /QVR2
  programmer.options.keep_image_files = 1;  // /ND
  const int status = run_radio_io(name, RADIO_IO_WRITE_KEEP_CODE);
  programmer.options.file_only_radio = 0;
  programmer.options.keep_image_files = 0;
  return status == 1 && fs::exists(fl) && fs::file_size(fl) > 0;
}
