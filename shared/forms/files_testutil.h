// Test fixture for the parts of the forms library that read files: the fake screen of
// FakeScreenTest, plus a fresh host directory under /tmp mapped as drive C: and made the
// current directory.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dosfs.h"
#include "shared/forms/forms_testutil.h"

class FilesScreenTest : public FakeScreenTest {
 protected:
  void SetUp() override {
    FakeScreenTest::SetUp();
    char tmpl[] = "/tmp/forms_files.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    dosfs_reset_drives();
    dosfs_map_drive('C', root);
    ASSERT_TRUE(dosfs_change_dir("C:\\"));
  }
  void TearDown() override {
    ASSERT_EQ(chdir("/"), 0);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    dosfs_reset_drives();
    FakeScreenTest::TearDown();
  }

  // A host file (its directories made) relative to the drive's root.
  void put_file(const std::string& rel, const std::string& bytes) const {
    const std::filesystem::path p = std::filesystem::path(root) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  void make_dir(const std::string& rel) const {
    std::filesystem::create_directories(std::filesystem::path(root) / rel);
  }

  std::string root;
};
