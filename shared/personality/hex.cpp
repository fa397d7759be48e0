// Hexadecimal text and small number helpers.
#include "shared/personality/utils.h"

// A value outside 0..15 gives '0' instead of reading past the table.
char hex_digit_char(int n) {
  static const char DIGITS[] = "0123456789ABCDEF";
  return (n >= 0 && n < 16) ? DIGITS[n] : '0';
}

int hex_char_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;  // lower case too: callers upper-case first where they accept it
}

// Returns -1 for a non-digit, which hex_char_value cannot tell from '0'.
static int hex_any_case(char c) {
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) return hex_char_value(c);
  return -1;
}

// Stops at the first non-digit, so " 1fG" gives 0x1F and text without leading digits gives 0.
// "12345" keeps its last four digits, 0x2345.
uint16_t hex_parse(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  uint16_t v = 0;
  for (; i < text.size(); ++i) {
    const int d = hex_any_case(text[i]);
    if (d < 0) break;
    v = static_cast<uint16_t>((v << 4) | d);  // wraps modulo 65536
  }
  return v;
}

// Gives 1..8 for 2..256; 1 gives 0, like any value that is not a power of two.
int power_of_two_log2(unsigned n) {
  if (n < 2 || n > 256 || (n & (n - 1)) != 0) return 0;
  int k = 0;
  while (n > 1) {
    n >>= 1;
    ++k;
  }
  return k;
}
