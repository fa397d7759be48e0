// Helpers the printout sections share to turn byte values into their texts.
#pragma once
#include <cstdint>
#include <span>

// Texts by index. An index beyond the table (the editor never stores one) prints
// `beyond`, blanks the width of the table's texts, so the columns after it stay in place.
struct TextTable {
  std::span<const char* const> texts;
  const char* beyond;
};

inline const char* table_text(const TextTable& t, unsigned index) {
  return index < t.texts.size() ? t.texts[index] : t.beyond;
}

// `set` when bit `bit` of v is set, else `clear`.
inline const char* bit_text(uint8_t v, int bit, const char* set, const char* clear) {
  return (v >> bit) & 1 ? set : clear;
}
