// The phone-call name table (39), the programmable calls (43, EEPROM) and the pooled dial
// strings (44), with the packing of phone numbers into dial strings.
//
// A dial string packs two characters to a byte, the first in the high nibble: 0-9 as 0-9,
// '#' 10, '*' 11, 'P' (pause; 'p' is taken as 'P') 12, and 15 for padding and the end mark.
// Trailing blanks of a number are dropped; any other character, a blank inside the number
// included, cannot be dialled and stops the build with image error 50, so that every
// pooled string takes exactly length / 2 + 1 bytes, the measure the phone-call table
// counts its positions by.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "radio/codec/image/image.h"

constexpr int DIAL_STRING_CHARS = 32;  // characters of a table-43 dial string
constexpr int DIAL_STRING_BYTES = 16;
constexpr uint8_t DIAL_BLANK = 15;

// The 4-bit value of a dial character, or -1 for a character that does not dial.
int dial_digit_encode(char c);
// The character of a 4-bit value (13 '=', 14 '>', 15 blank).
char dial_digit_decode(int value);
// The number with trailing blanks dropped (bounded by its NUL and 31 characters), and 1
// when every character left dials; 0 otherwise.
int dial_number_check(std::string_view number, std::string* out = nullptr);

int table_write_phone_alpha(CodecRun& run);  // table 39
int table_read_phone_alpha(CodecRun& run);
int table_write_programmable_calls(CodecRun& run);  // table 43
int table_read_programmable_calls(CodecRun& run);
int table_write_dial_strings(CodecRun& run);  // table 44
int table_read_dial_strings(CodecRun& run);
