// The special keypad configuration file (.SK): lines of commands that patch bytes of the
// keypad data record before its CRC is computed.
//
// A line is white-space separated tokens ('\r' is white space too); tokens that do not
// begin with '/' are ignored. "/T"hex table number, "/F"hex fixed offset, "/R"hex repeated
// offset, "/M"hex match value, "/W"hex write value (letters in either case, hex in either
// case, 16-bit values); "/" alone or "//" makes the line a comment; '/' with any other
// character ends the line. A command letter without hexadecimal digits after it makes the
// line invalid.
#pragma once
#include <cstdint>
#include <string_view>

#include "radio/codec/keypad/keypad_data.h"
#include "shared/personality/utils.h"

constexpr uint8_t SK_FIXED = 0x01;
constexpr uint8_t SK_REPEATED = 0x02;
constexpr uint8_t SK_MATCH = 0x04;
constexpr uint8_t SK_WRITE = 0x08;
constexpr uint8_t SK_COMMENT = 0x10;

constexpr int SK_LINE_MAX = 254;  // characters a line is read in

struct SpecialKeypadCommand {
  uint8_t flags = 0;
  uint16_t table = 0;
  uint16_t offset = 0;
  uint16_t write_value = 0;
  uint16_t match_value = 0;
  // The upper-cased letter of the first command without hexadecimal digits; 0 for none.
  char missing_value = 0;
};

SpecialKeypadCommand special_keypad_parse_line(std::string_view line);
// Applies one command: a comment applies nothing; otherwise table 1, a write value and a
// fixed offset 0..98 or a repeated offset 0..3 are needed, else the command's two-line
// message and 0 (stop). 1 to go on.
int special_keypad_apply_line(const SpecialKeypadCommand& c, KeypadDataRecord& r, MessageSink sink);
// Runs the whole file at `path`, line by line, up to the first line whose application
// fails. 1 once the file was opened; 0 after "Error: Opening Special Keypad Configuration
// File" / the path.
int special_keypad_apply(std::string_view path, KeypadDataRecord& r, MessageSink sink);
