// String helpers and fixed-width text fields.
#include <charconv>
#include <cstring>

#include "shared/personality/utils.h"

// Trims and tests text, formats numbers, and moves text between strings and fixed-width fields
// padded with NUL bytes. The setters leave at least one NUL at the end of a field, while the
// readers stop at the first NUL or at the width, so a field with no NUL is still read within its
// bounds. The functions share no state.
int trim_trailing_blanks(std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return 1;
}

void trim_leading_blanks(std::string& text) {
  const size_t start = text.find_first_not_of(' ');
  text.erase(0, start == std::string::npos ? text.size() : start);
}

// Empty text has no character to fail on, so it counts as all digits.
int is_all_digits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return 0;
  return 1;
}

int string_equal(std::string_view a, std::string_view b) {
  return a == b ? 1 : 0;
}

// A null entry is skipped but still takes up an index. The result n means not found.
int string_index_in_table(std::string_view text, int n, const char* const* table) {
  for (int i = 0; i < n; ++i)
    if (table[i] && text == table[i]) return i;
  return n;
}

int mem_zero(void* buffer, size_t n) {
  if (buffer && n) std::memset(buffer, 0, n);
  return 1;
}

std::string fixed_text(const uint8_t* field, size_t width) {
  size_t n = 0;
  while (n < width && field[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(field), n);
}

void fixed_text_set(uint8_t* field, size_t width, std::string_view text) {
  if (width == 0) return;
  // A width of 8 keeps at most 7 bytes, so the memset below always has a byte to zero.
  const size_t n = text.size() < width - 1 ? text.size() : width - 1;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, width - n);
}

std::string format_fixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  // Room for the largest double written out in full, its sign and the decimals.
  std::string out(static_cast<size_t>(decimals) + 330, '\0');
  auto res =
      std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed, decimals);
  // A failed conversion gives an empty string, not partial digits.
  if (res.ec != std::errc()) return std::string();
  out.resize(static_cast<size_t>(res.ptr - out.data()));
  return out;
}

void fixed_cell_set(char* cell, size_t size, std::string_view text) {
  if (size == 0) return;
  std::memset(cell, 0, size);
  std::memcpy(cell, text.data(), text.size() < size - 1 ? text.size() : size - 1);
}

std::string fixed_cell_text(const char* cell, size_t width) {
  return std::string(cell, strnlen(cell, width));
}
