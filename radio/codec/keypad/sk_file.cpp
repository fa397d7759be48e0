// The special keypad configuration file: parsing a line, applying it, running a file.
#include "radio/codec/keypad/sk_file.h"

#include <vector>

#include "platform/dosfs.h"

namespace {

// Turns a text file of slash commands into byte patches on a keypad data record. A run reads the
// file whole, cuts it into lines, then parses and applies one line at a time, so a later line sees
// the bytes that earlier ones wrote. Parsing reports nothing: it gathers flags, values and the
// first letter that lacks a number, and applying checks these and sends the message. A line that
// fails ends the run, but the patches made before it stay in the record.
bool white(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

char upper(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The hexadecimal number at the start of text (16 bits kept); false when there is none.
bool hex_number(std::string_view text, uint16_t& out) {
  size_t i = 0;
  uint16_t v = 0;
  // Each digit shifts the value by four bits and the cast drops what overflows, so 12345 reads as
  // 0x2345. The first character that is no digit ends the number: 1Fz gives 0x1F.
  for (; i < text.size() && hex_value(text[i]) >= 0; ++i)
    v = uint16_t((v << 4) | hex_value(text[i]));
  out = v;
  return i > 0;
}

struct LineMessage {
  const char* line1;
  const char* line2;
};
constexpr LineMessage BAD_TABLE{"Error: Invalid table specified in",
                                "Special Keypad Configuration file"};
constexpr LineMessage BAD_WRITE{"Error: Invalid write byte specified",
                                "in Special Keypad Configuration file"};
constexpr LineMessage BAD_FIXED{"Error: Invalid fixed byte specified",
                                "in Special Keypad Configuration file"};
constexpr LineMessage BAD_REPEATED{"Error: Invalid repeated byte specified",
                                   "in Special Keypad Configuration file"};

int stop(const LineMessage& m, MessageSink sink) {
  // The sink may be empty; the line then fails without a message.
  if (sink) sink(MSG_WAIT, m.line1, m.line2);
  return 0;
}

const LineMessage& missing_value_message(char letter) {
  switch (letter) {
    case 'T':
      return BAD_TABLE;
    case 'F':
      return BAD_FIXED;
    case 'R':
      return BAD_REPEATED;
    default:
      return BAD_WRITE;  // 'W', and 'M', the condition of the write
  }
}

constexpr int LAST_BYTE = KEYPAD_DATA_SIZE - 1;
constexpr int REPEATED_OFFSET_MAX = 3;
constexpr int ENTRY_SIZE = 3;

void patch(KeypadDataRecord& r, int at, const SpecialKeypadCommand& c) {
  // The index is not checked here: the callers must keep it within 0..LAST_BYTE.
  uint8_t& b = r.b[size_t(at)];
  // Values are parsed as 16 bits but compared and written as their low byte, so /M141 matches a
  // byte of 0x41. A byte that does not match is left alone and is no error.
  if ((c.flags & SK_MATCH) && b != uint8_t(c.match_value)) return;
  b = uint8_t(c.write_value);
}

}  // namespace

SpecialKeypadCommand special_keypad_parse_line(std::string_view line) {
  SpecialKeypadCommand c;
  const size_t nul = line.find('\0');
  if (nul != std::string_view::npos) line = line.substr(0, nul);
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && white(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !white(line[i])) ++i;
    const std::string_view token = line.substr(start, i - start);
    // White space at the end of a line yields an empty token, which must be caught before its
    // first character is read.
    if (token.empty() || token[0] != '/') continue;
    if (token.size() == 1 || token[1] == '/') {
      // Commands gathered earlier on the line stay in c, but applying tests this flag first, so
      // "/T1 /F5 /W20 //" patches nothing.
      c.flags |= SK_COMMENT;
      return c;
    }
    uint16_t value = 0;
    // The token has at least two characters here, so substr(2) is valid and merely empty for a
    // bare "/T".
    const bool has_value = hex_number(token.substr(2), value);
    const char letter = upper(token[1]);
    switch (letter) {
      case 'T':
        c.table = value;
        break;
      case 'F':
        // /F and /R share this field and the last one wins, while both flags stay set. "/F5 /R2"
        // therefore patches byte 2 as a fixed offset.
        c.offset = value;
        c.flags |= SK_FIXED;
        break;
      case 'R':
        c.offset = value;
        c.flags |= SK_REPEATED;
        break;
      case 'M':
        c.match_value = value;
        c.flags |= SK_MATCH;
        break;
      case 'W':
        c.write_value = value;
        c.flags |= SK_WRITE;
        break;
      default:
        return c;  // any other letter ends the line; what was gathered stands
    }
    if (!has_value && c.missing_value == 0) c.missing_value = letter;
  }
  return c;
}

int special_keypad_apply_line(const SpecialKeypadCommand& c, KeypadDataRecord& r,
                              MessageSink sink) {
  if (c.flags & SK_COMMENT) return 1;
  if (c.missing_value) return stop(missing_value_message(c.missing_value), sink);
  // The table number starts at 0, so a line without /T, a blank one included, is stopped here.
  if (c.table != 1) return stop(BAD_TABLE, sink);
  if (!(c.flags & SK_WRITE)) return stop(BAD_WRITE, sink);
  if (c.flags & SK_FIXED) {
    if (c.offset > LAST_BYTE) return stop(BAD_FIXED, sink);
    patch(r, c.offset, c);
    return 1;
  }
  // A line with neither /F nor /R also comes this way, with offset 0.
  if (c.offset > REPEATED_OFFSET_MAX) return stop(BAD_REPEATED, sink);
  // Offset 2 patches KEYPAD_DATA_KEYS + 2, + 5, + 8 and so on, and the match is tested for each
  // byte by itself. Offset 3 touches the same bytes as offset 0 except the first.
  for (int at = KEYPAD_DATA_KEYS + c.offset; at <= LAST_BYTE; at += ENTRY_SIZE) patch(r, at, c);
  return 1;
}

int special_keypad_apply(std::string_view path, KeypadDataRecord& r, MessageSink sink) {
  std::vector<uint8_t> text;
  if (!dosfs_is_file(path) || !dosfs_read_file(path, text)) {
    if (sink) sink(MSG_WAIT, "Error: Opening Special Keypad Configuration File", path);
    return 0;
  }
  const std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
  // Lines as a 255-byte line buffer reads them: at most 254 characters, up to and
  // including the newline; a longer line goes on as the next one.
  size_t at = 0;
  while (at < all.size()) {
    size_t n = 0;
    // At least one character is taken each time, so the outer loop always advances. A line of 300
    // characters becomes pieces of 254 and 46, each parsed as a line of its own.
    while (at + n < all.size() && n < size_t(SK_LINE_MAX)) {
      ++n;
      if (all[at + n - 1] == '\n') break;
    }
    const std::string_view line = all.substr(at, n);
    at += n;
    if (!special_keypad_apply_line(special_keypad_parse_line(line), r, sink)) break;
  }
  return 1;
}
