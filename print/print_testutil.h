// Fixtures of the print tests: a small personality built in memory, a temporary drive C:
// (with the machine map its tests install), and the fake screen of the form tests.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/dosfs.h"
#include "platform/machine.h"
#include "shared/forms/forms_testutil.h"
#include "shared/personality/personality.h"

// Header ALPHA (created 03/07/24, written 03/08/24, band code 20) and two systems:
// 0 trunked "DISPATCH" with its sets, 1 conventional "CONV2".
std::unique_ptr<Personality> print_fixture_personality();

// A host directory under /tmp, mapped as drive C: and made the current directory; the
// default machine map is installed again afterwards.
class PrintDrive {
 public:
  PrintDrive();
  ~PrintDrive();
  PrintDrive(const PrintDrive&) = delete;
  PrintDrive& operator=(const PrintDrive&) = delete;

  const std::string& root() const { return root_; }
  std::string host(const std::string& rel) const { return root_ + "/" + rel; }
  void put(const std::string& rel, const std::string& bytes) const;
  std::string read(const std::string& rel) const;
  bool exists(const std::string& rel) const { return std::filesystem::exists(host(rel)); }
  // Names in the root that start with ".~": left-over temporary files.
  int temp_files() const;
  // The mode of a temporary file in the root; 0 when there is none.
  unsigned temp_file_mode() const;
  // Installs a machine map over the defaults, drive C: kept on the root.
  void install(MachineMap m) const;

 private:
  std::string root_;
};

// The fake screen and a drive.
class PrintScreenTest : public FakeScreenTest {
 protected:
  void SetUp() override {
    FakeScreenTest::SetUp();
    drive = std::make_unique<PrintDrive>();
  }
  void TearDown() override {
    drive.reset();
    FakeScreenTest::TearDown();
  }
  // Every screen shown at a key read, joined.
  std::string seen() const {
    std::string all;
    for (const auto& s : fake->screens_at_read) all += s + "\n";
    return all;
  }
  bool saw(const std::string& text) const { return seen().find(text) != std::string::npos; }

  std::unique_ptr<PrintDrive> drive;
};
