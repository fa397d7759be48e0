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
#include "platform/platform_testutil.h"
#include "shared/forms/forms_testutil.h"

class FilesScreenTest : public FakeScreenTest {
 protected:
  void SetUp() override {
    FakeScreenTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(scratch_drive_set_up("forms_files", root));
  }
  void TearDown() override {
    ASSERT_NO_FATAL_FAILURE(scratch_drive_tear_down(root));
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
