// Test equipment for QVRMAINT: the fake screen, a scratch directory mapped as drive T:
// with a program directory T:\PROG and its work directory MAINT, and the program state
// pointed at them.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "maint/maint.h"
#include "platform/dosfs.h"
#include "shared/forms/forms_testutil.h"

class MaintTest : public FakeScreenTest {
 protected:
  void SetUp() override {
    FakeScreenTest::SetUp();
    char pattern[] = "/tmp/maint_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    host = pattern;
    std::filesystem::create_directories(host + "/PROG/MAINT");
    dosfs_map_drive('T', host);
    maint_program_reset();
    maint_program().program_dir = "T:\\PROG";
  }
  void TearDown() override {
    dosfs_reset_drives();
    std::filesystem::remove_all(host);
    FakeScreenTest::TearDown();
  }
  // A file in the work directory.
  void work_file(const std::string& name, const std::string& bytes = "x") const {
    std::ofstream(host + "/PROG/MAINT/" + name, std::ios::binary) << bytes;
  }
  // The screen at every key read, joined: what the operator saw while asked for a key.
  std::string seen() const {
    std::string all;
    for (const std::string& s : fake->screens_at_read) all += s + "\n";
    return all;
  }

  bool has_shown(const std::string& text) const { return seen().find(text) != std::string::npos; }
  // The n characters at a form position of a screen (rows counted inside the form window
  // at row 5); "" past the line's end.
  std::string at(const std::string& screen, int row, int col, size_t n) const {
    size_t start = 0;
    for (int r = 0; r < 5 + row; ++r) start = screen.find('\n', start) + 1;
    const std::string line = screen.substr(start, screen.find('\n', start) - start);
    return line.size() > static_cast<size_t>(col) ? line.substr(col, n) : "";
  }

  std::string host;
};
