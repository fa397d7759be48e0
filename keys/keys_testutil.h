// Test fixture for the keypad utility: the fake screen with drive C: on a fresh /tmp
// directory, a settings file KEYS1.OVR in C:\ naming the keypad directory C:\KEYPADS and
// the extension CUK, and the program state reset to start-up with that settings name.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "keys/keypads.h"
#include "radio/codec/keypad/keypad_file.h"
#include "shared/forms/files_testutil.h"
#include "shared/personality/settings.h"

class KeysTest : public FilesScreenTest {
 protected:
  void SetUp() override {
    FilesScreenTest::SetUp();
    make_dir("KEYPADS");
    SettingsRecord s;
    settings_defaults(s);
    s.set_text(settings_field::KEYPAD_DIR, settings_field::DIR_WIDTH, "C:\\KEYPADS");
    s.set_text(settings_field::KEYPAD_EXT, settings_field::EXT_WIDTH, "CUK");
    ASSERT_TRUE(settings_save(s, "C:\\", "KEYS1"));
    keypads_program_reset();
    keypads_program().program_dir = "C:\\";
    keypads_program().settings_name = "KEYS1";
  }
  void TearDown() override {
    keypads_program_reset();
    FilesScreenTest::TearDown();
  }

  // A keypad file written through the codec.
  void write_keypad(const std::string& name, KeypadFileRecord r) {
    ASSERT_TRUE(keypad_file_write("C:\\KEYPADS", "CUK", name, r));
  }
  bool read_keypad(const std::string& name, KeypadFileRecord& r) {
    return keypad_file_read("C:\\KEYPADS\\" + name + ".CUK", r, name);
  }
  bool keypad_exists(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::path(root) / "KEYPADS" / (name + ".CUK"));
  }
  std::vector<std::string> keypad_dir_entries() const {
    std::vector<std::string> out;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(root) / "KEYPADS"))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  // Runs the list screen over the scripted keys; every key must be used.
  void run_list() {
    EXPECT_EQ(keypads_list_screen(), 1);
    EXPECT_TRUE(fake->keys.empty()) << fake->keys.size() << " scripted keys were not used";
  }

  // Whether any screen shown while the program waited for a key held the text.
  bool saw(const std::string& text) const {
    for (const std::string& s : fake->screens_at_read)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  // n cells at (row, col) of the screen at key read i.
  std::string at_read(size_t i, int row, int col, size_t n) const {
    std::istringstream in(fake->screens_at_read.at(i));
    std::string line;
    for (int r = 0; r <= row && std::getline(in, line); ++r) {
    }
    line.resize(static_cast<size_t>(col) + n, ' ');
    return line.substr(static_cast<size_t>(col), n);
  }

  static std::string slot(const KeypadFileRecord& r, KeypadMap m, int s) {
    return keypad_slot_name(r, m, s);
  }
  KeypadFileRecord& working() { return keypads_program().working; }

  static constexpr int F(int n) { return bios_f(n); }
};
