// Finding a RAM boot loader file: the configuration file, the numbered defaults and the
// link program's directory along PATH.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dosfs.h"
#include "radio/link/boot_loader.h"

namespace {

constexpr size_t CONFIG_READ_MAX = 256;  // two short lines; anything longer is not read
constexpr int NUMBER_LAST = 99;
constexpr const char* RXLINK_NAMES[] = {"RXLINK", "RXLINK.EXE"};

struct DefaultSeries {
  const char* stem;    // five letters
  const char* ending;  // after the two digits
  int first;
  uint32_t start;
};
constexpr DefaultSeries QVR_SERIES = {"qvblp", ".bin", 0, QVR_LOADER_START};
constexpr DefaultSeries KXTR_SERIES = {"kbblr", "a.bin", 1, KXTR_LOADER_START};

std::string dir_join(std::string_view dir, std::string_view name) {
  std::string p(dir);
  if (!p.empty() && p.back() != '\\' && p.back() != ':') p += '\\';
  p += name;
  return p;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Leading blanks skipped, hexadecimal digits up to the first other character.
uint32_t hex_to_long(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  uint32_t v = 0;
  for (; i < text.size() && hex_value(text[i]) >= 0; ++i)
    v = v * 16 + static_cast<uint32_t>(hex_value(text[i]));
  return v;
}

// One line of text: up to its line end, which is cut (CR and LF only).
std::string_view line_take(std::string_view& text) {
  size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return line;
}

// The highest number of an unbroken run of usable default files in dir; -1 when none.
int series_last(std::string_view dir, const DefaultSeries& s, std::string& file) {
  int last = -1;
  for (int n = s.first; n <= NUMBER_LAST; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d%s", s.stem, n, s.ending);
    std::string path = dir_join(dir, name);
    if (!boot_loader_file_usable(path)) break;
    last = n;
    file = path;
  }
  return last;
}

}  // namespace

int boot_loader_file_usable(std::string_view path) {
  if (!dosfs_is_file(path)) return 0;
  const int64_t size = dosfs_file_length(path);
  return size >= LOADER_MIN_SIZE && size <= LOADER_MAX_SIZE ? 1 : 0;
}

int boot_loader_config_read(std::string_view path, std::string& name, uint32_t& start) {
  std::vector<uint8_t> bytes;
  if (!dosfs_read_file(path, bytes, CONFIG_READ_MAX)) return 0;
  std::string text(bytes.begin(), bytes.end());
  std::string_view rest = text;
  const std::string_view first = line_take(rest);
  const std::string_view second = line_take(rest);
  // The name becomes a path: a bare file name only, never a directory or a drive.
  if (!dosfs_is_8_3(first)) return 0;
  name = first;
  start = hex_to_long(second);
  return 1;
}

std::string rxlink_dir_find() {
  for (const char* var : {"PATH", "path"}) {
    const char* value = std::getenv(var);
    if (!value) continue;
    std::string_view rest = value;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const std::string_view entry = rest.substr(0, colon);
      rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
      if (entry.empty() || entry[0] != '/') continue;  // relative entries are never searched
      std::string dos;
      if (!dosfs_from_host(entry, dos)) continue;
      for (const char* name : RXLINK_NAMES) {
        if (dosfs_is_file(dir_join(dos, name))) return dir_join(dos, "");
      }
    }
  }
  return {};
}

int boot_loader_locate(std::string_view dir, std::string_view config_name, bool kxtr,
                       uint32_t& start, std::string& file) {
  const DefaultSeries& series = kxtr ? KXTR_SERIES : QVR_SERIES;
  start = series.start;
  file.clear();
  std::string config;
  if (!dir.empty()) {
    config = dir_join(dir, config_name);
  } else if (dosfs_is_file(config_name)) {
    config = config_name;
  } else {
    config = dir_join(rxlink_dir_find(), config_name);
  }
  if (dosfs_is_file(config)) {
    // The configuration names the loader; when that file is not usable there is none.
    std::string name;
    uint32_t address = 0;
    if (!boot_loader_config_read(config, name, address) || !boot_loader_file_usable(name)) return 0;
    file = name;
    start = address;
    return 1;
  }
  if (series_last(dir, series, file) >= 0) return 1;
  if (series_last(rxlink_dir_find(), series, file) >= 0) return 1;
  file.clear();
  return 0;
}
