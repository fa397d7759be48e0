// Test fixture for the platform tests: a fresh host directory mapped as drive C: and made
// the current directory.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dosfs.h"

// Makes a fresh host directory /tmp/<stem>.XXXXXX (its name into root), maps it alone as
// drive C: and makes its root the current directory.
inline void scratch_drive_set_up(const char* stem, std::string& root) {
  std::string tmpl = std::string("/tmp/") + stem + ".XXXXXX";
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  root = tmpl;
  dosfs_reset_drives();
  dosfs_map_drive('C', root);
  ASSERT_TRUE(dosfs_change_dir("C:\\"));
}

// Leaves the scratch drive: the current directory back at /, the directory removed (a
// test may have taken its rights away), no drive mapped.
inline void scratch_drive_tear_down(const std::string& root) {
  ASSERT_EQ(chdir("/"), 0);
  std::error_code ec;
  std::filesystem::permissions(root, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(root, ec);
  dosfs_reset_drives();
}

class DriveFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(scratch_drive_set_up("plat_test", root)); }
  void TearDown() override { ASSERT_NO_FATAL_FAILURE(scratch_drive_tear_down(root)); }

  std::string host(const std::string& rel) const { return root + "/" + rel; }
  void put_host_file(const std::string& rel, const std::string& text) const {
    std::ofstream(host(rel), std::ios::binary) << text;
  }
  std::string host_text(const std::string& rel) const {
    std::ifstream in(host(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool host_exists(const std::string& rel) const {
    struct stat st {};
    return lstat(host(rel).c_str(), &st) == 0;
  }
  // Names in the fixture directory (or a subdirectory) that start with ".~": left-over
  // temporary files of replacement writes.
  int temp_files(const std::string& rel = "") const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(rel.empty() ? root : host(rel)))
      if (e.path().filename().string().rfind(".~", 0) == 0) ++n;
    return n;
  }
  std::string read_dos(const std::string& dos) const {
    std::vector<uint8_t> bytes;
    if (!dosfs_read_file(dos, bytes)) return "<unreadable>";
    return std::string(bytes.begin(), bytes.end());
  }
  static std::span<const uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
  }

  std::string root;
};
