// Field text to bound variables and back.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/locale_testutil.h"
#include "shared/forms/engine.h"
#include "shared/forms/fieldutil.h"

namespace {

// A cell with a guard byte pattern, so that writes beyond the variable show.
struct Cell {
  // Filling with a fixed non-zero byte makes any byte the code under test leaves alone
  // recognisable afterwards, including bytes it should have set to zero.
  Cell() { std::memset(bytes, 0xAA, sizeof bytes); }
  template <typename T>
  T as() const {
    // Copying through memcpy lets any trivially copyable type be read from the byte array, which
    // carries no alignment for T and could not portably be read through a T pointer.
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
  }
  template <typename T>
  void set(T v) {
    std::memcpy(bytes, &v, sizeof v);
  }
  // The guard bytes after the first n are untouched.
  bool guard_intact(size_t n) const {
    // With n equal to 0 the loop covers the whole array, so the same check also proves that
    // nothing was written at all.
    for (size_t i = n; i < sizeof bytes; ++i)
      if (bytes[i] != 0xAA) return false;
    return true;
  }
  // Sixteen bytes leave at least eight guard bytes behind the widest variable used here, a double
  // or an eight-character text.
  unsigned char bytes[16];
};

struct IntCase {
  char format;
  const char* text;
  uint64_t stored;  // the variable's bits
  size_t size;
};

// Worked values: 300 is 0x12C, whose low byte 0x2C is 44; 4294967296 is 2^32, whose low 32 bits
// are zero; -5 wraps to 2^64 - 5, whose low 16 bits are 0xFFFB. "  17x9" skips the blanks and
// stops at the x. Texts without a digit store zero rather than leaving the variable as it was.
const IntCase INT_CASES[] = {
    {'B', "300", 44, 1},
    {'b', "300", 44, 1},
    {'S', "255", 255, 1},
    {'B', "  17x9", 17, 1},
    {'I', "99999", 99999 & 0xFFFF, 2},  // -31073 as a signed 16-bit value
    {'U', "99999", 99999 & 0xFFFF, 2},
    {'Z', "65536", 0, 2},
    {'L', "4294967296", 0, 4},
    {'L', "4294967295", 4294967295u, 4},
    {'L', "123456789012345678901234567890", 0x4e3f0ad2u, 4},  // its low 32 bits
    {'I', "-5", 0xFFFB, 2},
    {'B', "", 0, 1},
    {'B', ".", 0, 1},
    {'S', ".", 0, 1},
    {'I', "", 0, 2},
    {'U', ".", 0, 2},
    {'Z', "", 0, 2},
    {'L', ".", 0, 4},
    {'L', "", 0, 4},
};

TEST(FieldConvertTyped, IntegersKeepTheLowBitsOfTheDecimalValue) {
  for (const IntCase& c : INT_CASES) {
    Cell cell;
    ASSERT_EQ(field_convert_typed(cell.bytes, c.text, c.format, 8), 1);
    // Only c.size bytes are copied over a zeroed 64-bit value, so on a little-endian machine the
    // result is the stored bits without sign extension. That is why the negative cases list 0xFFFB
    // rather than a negative number.
    uint64_t got = 0;
    std::memcpy(&got, cell.bytes, c.size);
    EXPECT_EQ(got, c.stored) << c.format << " \"" << c.text << "\"";
    EXPECT_TRUE(cell.guard_intact(c.size)) << c.format << " \"" << c.text << "\"";
  }
  // The table compares bits, which are the same for 'I' and 'U'. This reads the variable as
  // signed: 99999 - 65536 = 34463, and 34463 - 65536 = -31073.
  Cell cell;
  field_convert_typed(cell.bytes, "99999", 'I', 5);
  EXPECT_EQ(cell.as<int16_t>(), -31073);
}

TEST(FieldConvertTyped, FloatsInEveryCase) {
  struct FloatCase {
    const char* text;
    double value;
  };
  // Parsing stops at the first character that cannot continue the number, so "12.5.3" gives 12.5
  // and "." gives zero. Both out-of-range texts are out of range for float as well, so one
  // expected value serves both formats after the cast.
  const FloatCase cases[] = {
      {"146.525", 146.525},
      {"  2.5", 2.5},
      {"", 0.0},
      {".", 0.0},
      {"1e400", std::numeric_limits<double>::infinity()},
      {"1e-400", 0.0},
      {"12.5.3", 12.5},
  };
  for (const FloatCase& c : cases) {
    Cell d;
    field_convert_typed(d.bytes, c.text, 'D', 10);
    EXPECT_EQ(d.as<double>(), c.value) << "D \"" << c.text << "\"";
    EXPECT_TRUE(d.guard_intact(8));
    Cell f;
    // The lower-case letter also covers the case folding, which the 'D' call above does not
    // exercise.
    field_convert_typed(f.bytes, c.text, 'f', 10);
    EXPECT_EQ(f.as<float>(), static_cast<float>(c.value)) << "F \"" << c.text << "\"";
    // A float must take four bytes only; storing it as a double would overwrite bytes 4 to 7 and
    // fail here.
    EXPECT_TRUE(f.guard_intact(4));
  }
  Cell f;
  field_convert_typed(f.bytes, "1e300", 'F', 10);  // beyond a float: an infinity, not a fault
  EXPECT_TRUE(std::isinf(f.as<float>()));
}

// A locale whose decimal point is a comma (platform/locale_testutil.h).
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override { DECIMAL_COMMA_LOCALE_SET(locale); }
  DecimalCommaLocale locale;
};

// Under a comma locale a plain strtod would stop at the period and read "2.5" as 2 and "0.25" as
// 0, so these values fail if the conversion ever falls back to the program's locale.
TEST_F(CommaLocale, FloatsIgnoreTheProgramsLocale) {
  Cell d;
  field_convert_typed(d.bytes, "2.5", 'D', 10);
  EXPECT_EQ(d.as<double>(), 2.5);
  Cell f;
  field_convert_typed(f.bytes, "0.25", 'F', 10);
  EXPECT_EQ(f.as<float>(), 0.25f);
  // The way back reuses the double just stored. A printf-style conversion would show a comma here.
  FieldDescriptor field{.width = 10, .format = 'D', .cell = d.bytes};
  char text[FIELD_WIDTH_MAX + 1];
  field_format_value(field, text);
  EXPECT_STREQ(text, "2.500000");
}

TEST(FieldConvertTyped, TextFillsTheWidthWithZeros) {
  Cell cell;
  field_convert_typed(cell.bytes, "AB", 'C', 8);
  const unsigned char want[8] = {'A', 'B', 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(cell.bytes, want, 8), 0);
  EXPECT_TRUE(cell.guard_intact(8)) << "no terminator beyond the width";

  Cell full;
  field_convert_typed(full.bytes, "ABCDEFGHIJ", 'c', 8);
  EXPECT_EQ(std::memcmp(full.bytes, "ABCDEFGH", 8), 0);
  EXPECT_TRUE(full.guard_intact(8));

  // An empty text still clears the whole width; without that, the old content of the variable
  // would survive.
  Cell empty;
  field_convert_typed(empty.bytes, "", 'C', 4);
  EXPECT_EQ(empty.as<uint32_t>(), 0u);
  EXPECT_TRUE(empty.guard_intact(4));
}

TEST(FieldConvertTyped, OtherLettersAndNullVariablesChangeNothing) {
  Cell cell;
  // An unknown letter returns 1 like a successful conversion, so the return value does not tell a
  // caller whether anything was stored.
  EXPECT_EQ(field_convert_typed(cell.bytes, "12", 'Q', 4), 1);
  EXPECT_TRUE(cell.guard_intact(0));
  EXPECT_EQ(field_convert_typed(nullptr, "12", 'B', 4), 1);
}

struct ShowCase {
  char format;
  // Holding the raw bytes by value lets one table mix variables of different types; the format
  // letter decides how they are read.
  Cell cell;
  int width;
  const char* shown;
};

Cell cell_of_double(double v) {
  Cell c;
  c.set(v);
  return c;
}
template <typename T>
Cell cell_of(T v) {
  Cell c;
  c.set(v);
  return c;
}

TEST(FieldFormatValue, ShowsEachFormat) {
  // Zero shows as nothing for B, I, D and F but as "0" for S and Z. Text too long for the field
  // loses its right end without any mark: 4294967295 at width 4 shows "4294", and 1e300, which has
  // 301 digits before the period, shows its first twelve.
  const ShowCase cases[] = {
      {'B', cell_of<uint8_t>(0), 3, ""},
      {'B', cell_of<uint8_t>(200), 3, "200"},
      {'S', cell_of<uint8_t>(0), 3, "0"},
      {'I', cell_of<int16_t>(-1200), 6, "-1200"},
      {'I', cell_of<int16_t>(0), 6, ""},
      {'U', cell_of<uint16_t>(65535), 5, "65535"},
      {'Z', cell_of<uint16_t>(0), 5, "0"},
      {'L', cell_of<uint32_t>(70000), 10, "70000"},
      {'L', cell_of<uint32_t>(4294967295u), 10, "4294967295"},
      {'L', cell_of<uint32_t>(4294967295u), 4, "4294"},
      {'D', cell_of_double(0.0), 12, ""},
      {'D', cell_of_double(146.525), 12, "146.525000"},
      {'D', cell_of_double(1e300), 12, "100000000000"},
      {'F', cell_of<float>(2.5f), 10, "2.500000"},
      {'F', cell_of<float>(0.0f), 10, ""},
  };
  for (const ShowCase& c : cases) {
    // The descriptor holds a non-const pointer because conversion writes through it. Dropping
    // const is sound here because formatting only loads from the cell.
    FieldDescriptor f{.width = static_cast<uint8_t>(c.width),
                      .format = c.format,
                      .cell = const_cast<unsigned char*>(c.cell.bytes)};
    // The formatter caps the width at FIELD_WIDTH_MAX, so one more byte for the terminator is
    // enough for any descriptor.
    char text[FIELD_WIDTH_MAX + 1];
    field_format_value(f, text);
    EXPECT_STREQ(text, c.shown) << c.format;
  }
}

// The cell is exactly as long as the field, so a formatter looking for a terminator would read
// past the array.
TEST(FieldFormatValue, TextCellsNeedNoTerminator) {
  char cell[8];
  std::memcpy(cell, "ABCDEFGH", 8);
  FieldDescriptor f{.width = 8, .format = 'C', .cell = cell};
  char text[FIELD_WIDTH_MAX + 1];
  field_format_value(f, text);
  EXPECT_STREQ(text, "ABCDEFGH");
}

TEST(FieldFormatValue, TogglesShowTheAlternativeTheirBitSelects) {
  // 0x04 has only bit 2 set and selects the first alternative. 0xFB has every bit but that one, so
  // the second is taken, starting at offset width + 1 = 4, just past the separator.
  uint8_t byte = 0x04;
  FieldDescriptor f{
      .flags = FIELD_TOGGLE, .width = 3, .bit_or_len = 2, .cell = &byte, .text = "Yes/No "};
  char text[FIELD_WIDTH_MAX + 1];
  field_format_value(f, text);
  EXPECT_STREQ(text, "Yes");
  byte = 0xFB;
  field_format_value(f, text);
  EXPECT_STREQ(text, "No ");

  // The bit number is left at 0. With the byte at 0 the second alternative would start at offset
  // 4, beyond the two characters of "On", so the output stays empty.
  FieldDescriptor short_text{.flags = FIELD_TOGGLE, .width = 3, .cell = &byte, .text = "On"};
  byte = 0;
  field_format_value(short_text, text);
  EXPECT_STREQ(text, "") << "a text without a second alternative shows nothing";
}

}  // namespace
