// Special configuration files: reading the lines, parsing and checking each command,
// the warnings, and the file's application to the images.
#include "radio/codec/image/sc_file.h"

#include <array>
#include <charconv>

#include "platform/dosfs.h"
#include "radio/codec/image/image_build.h"

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The hexadecimal value of a field's text, held in 16 bits; SC_ABSENT without digits.
// An optional 0x prefix is taken as scanf's %x takes it.
uint16_t field_value(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
      hex_value(text[2]) >= 0)
    text.remove_prefix(2);
  uint16_t value = 0;
  size_t digits = 0;
  for (; digits < text.size(); ++digits) {
    const int d = hex_value(text[digits]);
    if (d < 0) break;
    value = uint16_t(value << 4 | d);
  }
  return digits == 0 ? SC_ABSENT : value;
}

// Applies one "/X..." word; false when its letter ends the line.
bool field_apply(SpecialConfigCommand& cmd, std::string_view word) {
  if (word.size() < 2) return false;
  const uint16_t value = field_value(word.substr(2));
  switch (word[1]) {
    case 'T':
    case 't':
      cmd.table = value;
      return true;
    case 'F':
    case 'f':
      cmd.mode = ScMode::fixed;
      cmd.offset = value;
      return true;
    case 'R':
    case 'r':
      cmd.mode = ScMode::record;
      cmd.offset = value;
      return true;
    case 'W':
    case 'w':
      cmd.write_value = value;
      return true;
    case 'M':
    case 'm':
      cmd.match_value = value;
      return true;
    case 'D':
    case 'd':
      cmd.read_value = value;
      return true;
    default:
      return false;
  }
}

// Reads a text file the way a line reader with a 255-byte buffer does: each line is at
// most SC_LINE_MAX characters, up to and including its newline.
class LineReader {
 public:
  explicit LineReader(DosFile& file) : file_(file) {}
  bool next(std::string& line) {
    line.clear();
    while (line.size() < size_t(SC_LINE_MAX)) {
      if (pos_ == len_ && !fill()) break;
      const char c = char(buf_[pos_++]);
      line.push_back(c);
      if (c == '\n') break;
    }
    return !line.empty();
  }

 private:
  bool fill() {
    const long n = file_.read(buf_.data(), buf_.size());
    pos_ = 0;
    len_ = n > 0 ? size_t(n) : 0;
    return len_ > 0;
  }
  DosFile& file_;
  std::array<uint8_t, 4096> buf_{};
  size_t pos_ = 0, len_ = 0;
};

int silent_sink(int, std::string_view, std::string_view) {
  return 0;
}

}  // namespace

void special_config_parse_line(SpecialConfigCommand& cmd, std::string_view line) {
  const uint16_t number = cmd.line;
  cmd = SpecialConfigCommand{};
  cmd.line = number;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_space(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !is_space(line[i])) ++i;
    const std::string_view word = line.substr(start, i - start);
    if (word.empty() || word[0] != '/') continue;
    if (!field_apply(cmd, word)) return;
  }
}

int special_config_command_valid(const SpecialConfigCommand& cmd) {
  return table_id_valid(cmd.table) && cmd.offset != SC_ABSENT && cmd.offset >= 1 &&
                 cmd.mode != ScMode::none && cmd.write_value != SC_ABSENT
             ? 1
             : 0;
}

int special_config_warn(const CodecContext& ctx, int line, int warning) {
  std::array<char, 12> a{}, b{};
  const auto ra = std::to_chars(a.data(), a.data() + a.size(), line);
  const auto rb = std::to_chars(b.data(), b.data() + b.size(), warning);
  const std::string text = "Ignoring command line # " + std::string(a.data(), ra.ptr) +
                           ", Error # " + std::string(b.data(), rb.ptr) + ".";
  codec_message(ctx, MSG_WAIT, "Warning:  Invalid Special Configuration File command.", text);
  return 1;
}

int special_config_apply(CodecRun& run, std::string_view name, int direction) {
  const CodecContext& ctx = run.ctx;
  // The name comes from the command line and becomes part of a path: a bare base name.
  if (!file_base_name_check(name, ctx.sink ? ctx.sink : silent_sink)) return 0;
  std::string path;
  path_build(path, ctx.program_dir, name, "SC");
  DosFile file;
  if (path.empty() || !file.open_read(path)) {
    codec_message(ctx, MSG_WAIT, "Error: Opening Special Configuration File", path);
    return 0;
  }
  // Entries are found by the standard layout, also before a descriptor has been parsed.
  run.image.entry_area_start = DESCRIPTOR_ENTRY_START;
  run.image.entry_size = DESCRIPTOR_ENTRY_SIZE;

  LineReader reader(file);
  SpecialConfigCommand cmd;
  cmd.line = 1;
  std::string line;
  while (reader.next(line)) {
    special_config_parse_line(cmd, line);
    const int warning = special_config_command_valid(cmd)
                            ? special_config_command_apply(run.image, cmd, direction)
                            : SC_WARN_INVALID;
    if (warning) special_config_warn(ctx, cmd.line, warning);
    ++cmd.line;
  }
  return 1;
}
