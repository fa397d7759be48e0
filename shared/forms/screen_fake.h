// A screen for tests: the cells and attributes that were shown, a scripted queue of BIOS
// key words, and counts of beeps and refreshes. Start it with screen_start_on.
//
// When the script runs dry, read_key calls on_dry (tests make that a failure) and returns
// -1, so the program sees its input end (read_key gives KEY_F10) and every loop ends.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/forms/screen_backend.h"

class FakeScreen : public ScreenBackend {
 public:
  explicit FakeScreen(int rows = 25, int cols = 80, bool colour = true);

  int rows() const override { return rows_; }
  int cols() const override { return cols_; }
  bool has_colour() const override { return colour_; }
  void set_monochrome(bool mono) override { monochrome = mono; }
  void put(int row, int col, uint8_t ch, uint8_t attr) override;
  void refresh(int cursor_row, int cursor_col) override;
  void cursor_shape(int shape) override { cursor_shape_now = shape; }
  int read_key() override;
  void beep() override { ++beeps; }
  void suspend() override { suspended = true; }
  void resume() override { suspended = false; }

  // ---- the script ----
  void push(int word) { keys.push_back(word); }
  // Each character as its ASCII key word.
  void push_text(std::string_view text);

  // ---- what was shown ----
  uint8_t ch(int row, int col) const;
  uint8_t attr(int row, int col) const;
  // n cells of one row as bytes.
  std::string text(int row, int col, int n) const;
  // One row without its trailing blanks.
  std::string row_text(int row) const;
  // Every row, trailing blanks cut, joined with '\n'.
  std::string screen_text() const;
  bool shows(std::string_view s) const { return screen_text().find(s) != std::string::npos; }

  std::deque<int> keys;
  std::function<void()> on_dry;
  // Called before each key is taken from the script (to look at the screen while the
  // program waits).
  std::function<void(FakeScreen&)> before_read;
  // The screen as it was at each key read.
  std::vector<std::string> screens_at_read;
  bool monochrome = false;
  bool suspended = false;
  int beeps = 0;
  int refreshes = 0;
  int dry_reads = 0;
  int cursor_row = 0, cursor_col = 0;
  int cursor_shape_now = 0;

 private:
  int rows_, cols_;
  bool colour_;
  std::vector<uint8_t> ch_, attr_;
};
