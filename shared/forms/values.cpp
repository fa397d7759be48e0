// Bound variables to field text and back, by the field's format letter. Both directions
// are independent of the locale, and the conversion from text is defined for every text.
#include <locale.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"

namespace {

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

int width_of(const FieldDescriptor& f) {
  return f.width < FIELD_WIDTH_MAX ? f.width : FIELD_WIDTH_MAX;
}

template <typename T>
T load(const void* cell) {
  T v;
  std::memcpy(&v, cell, sizeof v);
  return v;
}

template <typename T>
void store(void* cell, T v) {
  std::memcpy(cell, &v, sizeof v);
}

template <typename T>
std::string integer_text(T v, bool zero_shown) {
  if (v == 0 && !zero_shown) return {};
  char text[24];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

// Six decimals, as "%f" shows them but always with a period.
std::string float_text(double v) {
  if (v == 0.0) return {};
  char text[400];
  const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 6);
  if (r.ec != std::errc()) return {};
  return std::string(text, r.ptr);
}

void copy_cut(const std::string& text, int width, char* out) {
  const size_t n =
      text.size() < static_cast<size_t>(width) ? text.size() : static_cast<size_t>(width);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// The decimal value of a text as the C library's atol reads it (leading blanks, an
// optional sign, digits up to the first other character), kept modulo 2^64 so that its
// low bits are exact however long the text is.
uint64_t decimal_low_bits(const char* text) {
  const char* s = text;
  while (*s == ' ' || *s == '\t') ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  uint64_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) v = v * 10 + static_cast<uint64_t>(*s - '0');
  return negative ? 0 - v : v;
}

locale_t c_numeric_locale() {
  static locale_t loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// A floating value as atof reads it, in the C locale whatever the program's locale:
// too large a value is an infinity, too small a zero.
double decimal_double(const char* text) {
  return strtod_l(text, nullptr, c_numeric_locale());
}
float decimal_float(const char* text) {
  return strtof_l(text, nullptr, c_numeric_locale());
}

}  // namespace

void field_toggle_text(const FieldDescriptor& f, bool set, char* out) {
  out[0] = '\0';
  if (f.text == nullptr) return;
  const size_t width = static_cast<size_t>(width_of(f));
  const size_t length = std::strlen(f.text);
  const size_t from = set ? 0 : width + 1;
  if (from >= length) return;
  const size_t n = length - from < width ? length - from : width;
  std::memcpy(out, f.text + from, n);
  out[n] = '\0';
}

void field_format_value(const FieldDescriptor& f, char* out) {
  out[0] = '\0';
  if (f.cell == nullptr) return;
  if (f.flags & FIELD_TOGGLE) {
    const bool set = (load<uint8_t>(f.cell) >> (f.bit_or_len & 7)) & 1;
    field_toggle_text(f, set, out);
    return;
  }
  const int width = width_of(f);
  std::string text;
  switch (upper(f.format)) {
    case 'B':
      text = integer_text(load<uint8_t>(f.cell), false);
      break;
    case 'S':
      text = integer_text(load<uint8_t>(f.cell), true);
      break;
    case 'I':
      text = integer_text(load<int16_t>(f.cell), false);
      break;
    case 'U':
      text = integer_text(load<uint16_t>(f.cell), false);
      break;
    case 'Z':
      text = integer_text(load<uint16_t>(f.cell), true);
      break;
    case 'L':
      text = integer_text(load<uint32_t>(f.cell), false);
      break;
    case 'D':
      text = float_text(load<double>(f.cell));
      break;
    case 'F':
      text = float_text(load<float>(f.cell));
      break;
    case 'C': {
      const char* cell = static_cast<const char*>(f.cell);
      text.assign(cell, strnlen(cell, static_cast<size_t>(width)));
      break;
    }
    default:
      break;
  }
  copy_cut(text, width, out);
}

int field_convert_typed(void* cell, const char* text, char format, int width) {
  if (cell == nullptr || text == nullptr) return 1;
  switch (upper(format)) {
    case 'B':
    case 'S':
      store(cell, static_cast<uint8_t>(decimal_low_bits(text)));
      break;
    case 'I':
      store(cell, static_cast<int16_t>(static_cast<uint16_t>(decimal_low_bits(text))));
      break;
    case 'U':
    case 'Z':
      store(cell, static_cast<uint16_t>(decimal_low_bits(text)));
      break;
    case 'L':
      store(cell, static_cast<uint32_t>(decimal_low_bits(text)));
      break;
    case 'D':
      store(cell, decimal_double(text));
      break;
    case 'F':
      store(cell, decimal_float(text));
      break;
    case 'C': {
      if (width <= 0) break;
      const size_t w = static_cast<size_t>(width);
      const size_t n = strnlen(text, w);
      std::memcpy(cell, text, n);
      std::memset(static_cast<char*>(cell) + n, 0, w - n);
      break;
    }
    default:
      break;
  }
  return 1;
}
