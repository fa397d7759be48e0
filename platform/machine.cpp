// MACHINE.CFG: the drives, serial ports, printer ports and PC class of this machine.
#include "platform/machine.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/dosfs.h"
#include "platform/progdir.h"

namespace {

constexpr size_t MACHINE_CFG_MAX = 64 * 1024;

MachineMap g_map = machine_map_defaults();

std::string_view trim(std::string_view s) {
  const char* blanks = " \t\r";
  size_t a = s.find_first_not_of(blanks);
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(blanks);
  return s.substr(a, b - a + 1);
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A port key "COM1" / "LPT2": its number when it lies within 1..max, else 0.
int port_number(std::string_view digits, int max) {
  if (digits.size() != 1 || !all_digits(digits)) return 0;
  int n = digits[0] - '0';
  return n >= 1 && n <= max ? n : 0;
}

// A drive's host directory without a trailing slash ("/" stays "/").
std::string drive_dir(std::string_view v) {
  std::string d(v);
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return d;
}

// The line without its comment: '#' at its start or after a blank begins one.
std::string_view strip_comment(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
      return line.substr(0, i);
  return line;
}

// The user's home directory, or the program directory when $HOME is unset or relative.
std::string home_dir() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return drive_dir(home);
  std::string prog = program_host_dir();
  return prog.empty() ? "/" : prog;
}

// Reads a regular file of at most MACHINE_CFG_MAX bytes. Opened without blocking, so that
// a FIFO of that name can never hang the start of a program; anything but a regular file
// is refused.
bool read_regular(const std::string& path, std::string& text) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char buf[4096];
  while (ok) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > MACHINE_CFG_MAX) ok = false;
  }
  close(fd);
  return ok;
}

// Applies one "KEY=value" line; on failure returns what is wrong with it.
bool apply_line(std::string_view line, MachineMap& m, std::string& what) {
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    what = "'=' missing";
    return false;
  }
  std::string key = upper(trim(line.substr(0, eq)));
  std::string_view value = trim(line.substr(eq + 1));
  if (key.empty()) {
    what = "setting name missing before '='";
    return false;
  }
  if (value.empty()) {
    what = "no value for " + key;
    return false;
  }
  if (key.size() == 1) {
    if (key[0] < 'A' || key[0] > 'Z') {
      what = "drive letter " + key + " is not A to Z";
      return false;
    }
    if (value[0] != '/') {
      what = "drive " + key + ": directory must be an absolute path";
      return false;
    }
    m.drives[key[0]] = drive_dir(value);
    return true;
  }
  if (key.compare(0, 3, "COM") == 0 && all_digits(std::string_view(key).substr(3))) {
    int n = port_number(std::string_view(key).substr(3), 8);
    if (n == 0) {
      what = "serial port " + key + " is not COM1 to COM8";
      return false;
    }
    m.com[n] = value;
    return true;
  }
  if (key.compare(0, 3, "LPT") == 0 && all_digits(std::string_view(key).substr(3))) {
    int n = port_number(std::string_view(key).substr(3), 3);
    if (n == 0) {
      what = "printer port " + key + " is not LPT1 to LPT3";
      return false;
    }
    if (value[0] == '|' && trim(value.substr(1)).empty()) {
      what = "no spool command after '|' for " + key;
      return false;
    }
    m.lpt[n] = value;
    return true;
  }
  if (key == "PC") {
    std::string v = upper(value);
    if (v != "AT" && v != "XT") {
      what = "PC must be AT or XT";
      return false;
    }
    m.pc_xt = v == "XT";
    return true;
  }
  what = "unknown setting " + key;
  return false;
}

// The name of MACHINE.CFG in dir in whatever letter case it has; empty when absent.
std::string find_cfg(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "MACHINE.CFG") {
      found = name;
      break;
    }
    if (upper(name) == "MACHINE.CFG" && (found.empty() || name < found)) found = name;
  }
  closedir(d);
  return found;
}

}  // namespace

MachineMap machine_map_defaults() {
  MachineMap m;
  m.drives['C'] = home_dir();
  m.drives['Z'] = "/";
  for (int n = 1; n <= 8; ++n) m.com[n] = "/dev/ttyS" + std::to_string(n - 1);
  for (int n = 1; n <= 3; ++n) m.lpt[n] = "/dev/lp" + std::to_string(n - 1);
  m.pc_xt = false;
  return m;
}

bool machine_map_parse(const std::string& text, MachineMap& out, std::string* error) {
  MachineMap m = machine_map_defaults();
  std::string_view rest = text;
  int line_no = 0;
  while (!rest.empty()) {
    ++line_no;
    size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    line = trim(strip_comment(line));
    if (line.empty()) continue;
    std::string what;
    if (!apply_line(line, m, what)) {
      if (error) *error = "MACHINE.CFG line " + std::to_string(line_no) + ": " + what;
      return false;
    }
  }
  out = std::move(m);
  return true;
}

bool machine_map_load(const std::string& host_dir, MachineMap& out, std::string* error) {
  std::string name = find_cfg(host_dir);
  if (name.empty()) {
    out = machine_map_defaults();
    return true;
  }
  std::string path = host_dir + (host_dir.empty() || host_dir.back() != '/' ? "/" : "") + name;
  std::string text;
  if (!read_regular(path, text)) {
    if (error) *error = "Cannot read " + path;
    return false;
  }
  return machine_map_parse(text, out, error);
}

const MachineMap& machine_map() {
  return g_map;
}

void machine_map_install(const MachineMap& m) {
  g_map = m;
  dosfs_reset_drives();
  for (const auto& [letter, dir] : m.drives) dosfs_map_drive(letter, dir);
}
