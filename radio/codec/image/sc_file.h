// Special configuration files (NAME.SC in the program directory): lines of commands that
// patch single bytes of the images, applied after a build (direction 0, setting bytes)
// and before a read-back (direction 1, putting the personality's own values back).
//
// A line's words are separated by white space (CR included); a word "/Xvalue" is a field
// X (either case) with a hexadecimal value, other words are ignored, and an unknown letter
// ends the line. Fields: /T table 1..69, /F offset in the fixed part (or plain table),
// /R offset in every record, /W the value written, /M the value matched (and put back
// when reading), /D the value a read stores into multi-table records. Values are held in
// 16 bits (FFFF and a field without digits count as absent); bytes use their low byte.
//
// special_config_apply (image_build.h) reads the file; the pieces are here for the
// build, the read-back and the tests.
#pragma once
#include <cstdint>
#include <string_view>

#include "radio/codec/image/image.h"

constexpr int SC_DIRECTION_WRITE = 0;
constexpr int SC_DIRECTION_READ = 1;
// Characters one read of a line takes; a longer line is read as several lines.
constexpr int SC_LINE_MAX = 254;

constexpr uint16_t SC_ABSENT = 0xFFFF;
enum class ScMode : uint8_t { none, fixed, record };

struct SpecialConfigCommand {
  uint16_t line = 0;  // counts every line read, from 1
  uint16_t table = SC_ABSENT;
  ScMode mode = ScMode::none;
  uint16_t offset = SC_ABSENT;
  uint16_t write_value = SC_ABSENT;
  uint16_t match_value = SC_ABSENT;
  uint16_t read_value = SC_ABSENT;
};

// The warning numbers of a command that is ignored.
enum SpecialConfigWarning : int {
  SC_WARN_MULTI_FIXED = 1,    // multi table, /F beyond the fixed part of sub-block 0
  SC_WARN_MULTI_RECORD = 2,   // multi table, /R beyond the record size of sub-block 0
  SC_WARN_PLAIN_RECORD = 3,   // plain table in record mode
  SC_WARN_PLAIN_LENGTH = 4,   // plain table, offset beyond the table's length
  SC_WARN_SINGLE_FIXED = 5,   // single table, /F beyond the fixed part
  SC_WARN_SINGLE_RECORD = 6,  // single table, /R beyond the record size
  SC_WARN_ABSENT = 7,         // table absent from the descriptor
  SC_WARN_KIND = 9,           // table of another kind
  SC_WARN_INVALID = 10,       // no table 1..69, no offset >= 1, no /F or /R, or no /W
};

// Clears every field but the line number, then reads the line's fields.
void special_config_parse_line(SpecialConfigCommand& cmd, std::string_view line);
// 1 when the table is 1..69, the offset at least 1, a mode and a write value given.
int special_config_command_valid(const SpecialConfigCommand& cmd);
// Applies a valid command to the images in the given direction. 0 when it was applied
// (whether or not a byte changed), else the warning number; nothing is shown here.
int special_config_command_apply(ImageState& image, const SpecialConfigCommand& cmd, int direction);
// The end of a table in its image: write direction the image's length, read direction the
// loaded bytes less the trailer; lowered to the start of any other present table of the
// same image that starts after this one.
int table_end_offset(ImageState& image, int table, int direction);
// "Warning:  Invalid Special Configuration File command." / "Ignoring command line # %d,
// Error # %d." through the context's sink. Returns 1.
int special_config_warn(const CodecContext& ctx, int line, int warning);
