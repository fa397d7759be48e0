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

// The yes/no, enable and on/off texts of one bit, each named by the texts it gives (set
// bit first). Columns take them at the width given, so the padded and the short forms
// stay distinct.
inline const char* bit_y_n(uint8_t v, int bit) {
  return bit_text(v, bit, "Y", "N");
}
inline const char* bit_yes_no(uint8_t v, int bit) {
  return bit_text(v, bit, "Yes", "No ");
}
inline const char* bit_yes_no_short(uint8_t v, int bit) {
  return bit_text(v, bit, "Yes", "No");
}
// Flags that are set for "No".
inline const char* bit_no_yes(uint8_t v, int bit) {
  return bit_text(v, bit, "No ", "Yes");
}
inline const char* bit_enable(uint8_t v, int bit) {
  return bit_text(v, bit, "Enable ", "Disable");
}
inline const char* bit_disable(uint8_t v, int bit) {
  return bit_text(v, bit, "Disable", "Enable ");
}
inline const char* bit_enabled(uint8_t v, int bit) {
  return bit_text(v, bit, "Enabled", "Disabled");
}
inline const char* bit_on_off(uint8_t v, int bit) {
  return bit_text(v, bit, "On ", "Off");
}
inline const char* bit_off_on(uint8_t v, int bit) {
  return bit_text(v, bit, "Off", "On ");
}
