// The test screen.
#include "shared/forms/screen_fake.h"

#include <cstdio>
#include <cstdlib>

namespace {
// A program that keeps reading after its input ended would loop for ever; stop the test
// binary instead.
constexpr int DRY_READS_MAX = 10000;
}  // namespace

// Cells lie row by row in one vector: on 80 columns (3, 15) is element 3 * 80 + 15 = 255.
FakeScreen::FakeScreen(int rows, int cols, bool colour)
    : rows_(rows),
      cols_(cols),
      colour_(colour),
      ch_(static_cast<size_t>(rows * cols), ' '),
      attr_(static_cast<size_t>(rows * cols), 0x07) {}

// A put outside the screen is dropped. One inside is visible to the accessors at once, without
// waiting for refresh.
void FakeScreen::put(int row, int col, uint8_t ch, uint8_t attr) {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
  ch_[static_cast<size_t>(row * cols_ + col)] = ch;
  attr_[static_cast<size_t>(row * cols_ + col)] = attr;
}

void FakeScreen::refresh(int row, int col) {
  ++refreshes;
  cursor_row = row;
  cursor_col = col;
}

// The hook runs first, so it may still add keys for this very read. The screen is recorded even
// when no key is left.
int FakeScreen::read_key() {
  if (before_read) before_read(*this);
  screens_at_read.push_back(screen_text());
  if (keys.empty()) {
    ++dry_reads;
    // Only the first dry read reports, so a test fails once and not at each further read.
    if (dry_reads == 1 && on_dry) on_dry();
    if (dry_reads > DRY_READS_MAX) {
      std::fprintf(stderr, "FakeScreen: the program kept reading keys after its input ended\n");
      std::abort();
    }
    return -1;
  }
  const int word = keys.front();
  keys.pop_front();
  return word;
}

void FakeScreen::push_text(std::string_view text) {
  // The cast keeps bytes above 0x7F positive where char is signed: 0xE9 is queued as 233, not as
  // -23.
  for (char c : text) push(static_cast<uint8_t>(c));
}

// 0 marks a position off the screen, as distinct from a blank cell.
uint8_t FakeScreen::ch(int row, int col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return 0;
  return ch_[static_cast<size_t>(row * cols_ + col)];
}

uint8_t FakeScreen::attr(int row, int col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return 0;
  return attr_[static_cast<size_t>(row * cols_ + col)];
}

std::string FakeScreen::text(int row, int col, int n) const {
  std::string s;
  // Cut at the right edge: on 80 columns text(0, 78, 5) gives two bytes.
  for (int c = col; c < col + n && c < cols_; ++c) s.push_back(static_cast<char>(ch(row, c)));
  return s;
}

std::string FakeScreen::row_text(int row) const {
  std::string s = text(row, 0, cols_);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The line break between rows keeps shows from matching a text across two rows.
std::string FakeScreen::screen_text() const {
  std::string s;
  for (int r = 0; r < rows_; ++r) {
    if (r) s.push_back('\n');
    s += row_text(r);
  }
  return s;
}
