// The drive map, host paths back to DOS form, and the current directory.
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "platform/dosfs.h"
#include "platform/dosfs_detail.h"

namespace dosfs_detail {
namespace {

// One slot per letter, index 0 for A, an empty string meaning not mapped. A stored root is an
// absolute, normalised host path. C starts on "/", so an absolute host path has a drive until the
// map is changed.
std::array<std::string, 26> g_roots = [] {
  std::array<std::string, 26> r;
  r['C' - 'A'] = "/";
  return r;
}();

// g_cwd counts only while this is true; any change to the drive map must clear it through
// forget_current_dir.
bool g_cwd_known = false;
DosPath g_cwd;

// Gives 0 to 25 for a letter of either case and -1 for anything else; test for -1 before using it
// as an index.
int drive_index(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return -1;
  return letter - 'A';
}

// A host name that a DOS path could not carry back unchanged.
bool dos_writable(std::string_view name) {
  for (char ch : name) {
    // Without the cast, a byte of 0x80 or more could be negative where char is signed and fail the
    // test against 0x20.
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
  }
  return true;
}

}  // namespace

// The pointer leads into g_roots itself, so a later remapping changes the string behind it.
const std::string* drive_root(char letter) {
  int i = drive_index(letter);
  if (i < 0 || g_roots[i].empty()) return nullptr;
  return &g_roots[i];
}

void forget_current_dir() {
  g_cwd_known = false;
  g_cwd = DosPath{};
}

std::vector<std::string> host_components(std::string_view host) {
  std::vector<std::string> parts;
  size_t pos = 0;
  // The bound is <= so that an end position equal to the size is still handled; it gives an empty
  // component, which is skipped.
  while (pos <= host.size()) {
    size_t end = host.find('/', pos);
    if (end == std::string_view::npos) end = host.size();
    std::string_view comp = host.substr(pos, end - pos);
    pos = end + 1;
    if (comp.empty() || comp == ".") continue;
    if (comp == "..") {
      // At the root ".." has nothing to drop and is ignored: "/../a//b/./../c" gives a, c.
      // Symbolic links are not looked at.
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.emplace_back(comp);
  }
  return parts;
}

bool host_to_dos(std::string_view host, DosPath& out, std::string* error) {
  std::string shown(host);
  std::string outside = "Path " + shown + " is outside every drive in MACHINE.CFG";
  if (host.empty() || host[0] != '/') {
    set_error(error, outside);
    return false;
  }
  std::vector<std::string> parts = host_components(host);
  int best = -1;
  size_t best_len = 0;
  for (int i = 0; i < 26; ++i) {
    if (g_roots[i].empty()) continue;
    std::vector<std::string> root = host_components(g_roots[i]);
    if (root.size() > parts.size()) continue;
    bool prefix = true;
    // Whole components are compared, so a root "/data" does not match "/database/x".
    for (size_t k = 0; k < root.size() && prefix; ++k) prefix = root[k] == parts[k];
    // A root of "/" has no components and matches with length 0, hence the separate test of best.
    // With C on "/" and D on "/srv/pool", "/srv/pool/x" becomes D:\X. Between equal roots the
    // earlier letter wins.
    if (prefix && (best < 0 || root.size() > best_len)) {
      best = i;
      best_len = root.size();
    }
  }
  if (best < 0) {
    set_error(error, outside);
    return false;
  }
  DosPath p;
  p.drive = static_cast<char>('A' + best);
  // Only the names below the root are checked; the root's own names never appear in the DOS path.
  for (size_t k = best_len; k < parts.size(); ++k) {
    if (!dos_writable(parts[k])) {
      set_error(error,
                "Path " + shown + " has a name that a DOS path cannot hold (see MACHINE.CFG)");
      return false;
    }
    p.parts.push_back(ascii_upper(parts[k]));
  }
  if (dos_form(p).size() > DOS_PATH_MAX) {
    set_error(error,
              "Path " + shown + " is longer than 80 characters as a DOS path (see MACHINE.CFG)");
    return false;
  }
  // out is written only on success; current_path relies on this when it passes g_cwd.
  out = std::move(p);
  return true;
}

bool current_path(DosPath& out, std::string* error) {
  // A failure is not remembered, so the next call tries the working directory again.
  if (!g_cwd_known) {
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof buf) == nullptr) {
      set_error(error, "Cannot read the current directory");
      return false;
    }
    if (!host_to_dos(buf, g_cwd, error)) return false;
    g_cwd_known = true;
  }
  out = g_cwd;
  return true;
}

char current_drive() {
  DosPath p;
  return current_path(p, nullptr) ? p.drive : 'C';
}

}  // namespace dosfs_detail

using namespace dosfs_detail;

void dosfs_map_drive(char letter, const std::string& host_dir) {
  int i = drive_index(letter);
  if (i < 0) return;
  // The remembered directory was worked out with the old map and may belong to another drive under
  // the new one.
  forget_current_dir();
  if (host_dir.empty() || host_dir[0] != '/') {
    g_roots[i].clear();  // only absolute host directories can be drives
    return;
  }
  std::string root = "/";
  for (const std::string& c : host_components(host_dir)) root = host_join(root, c);
  g_roots[i] = root;
}

void dosfs_reset_drives() {
  for (std::string& r : g_roots) r.clear();
  g_roots['C' - 'A'] = "/";
  forget_current_dir();
}

bool dosfs_drive_mapped(char letter) {
  return drive_root(letter) != nullptr;
}

bool dosfs_drive_dir(char letter, std::string& host_dir) {
  const std::string* root = drive_root(letter);
  if (!root) return false;
  host_dir = *root;
  return true;
}

bool dosfs_current_host_dir(std::string& host) {
  char buf[PATH_MAX];
  if (getcwd(buf, sizeof buf) == nullptr) return false;
  host = buf;
  return true;
}

bool dosfs_from_host(std::string_view host, std::string& dos, std::string* error) {
  DosPath p;
  if (!host_to_dos(host, p, error)) return false;
  dos = dos_form(p);
  return true;
}

bool dosfs_current_dir(std::string& dos, std::string* error) {
  DosPath p;
  if (!current_path(p, error)) return false;
  dos = dos_form(p);
  return true;
}

bool dosfs_change_dir(std::string_view dos) {
  DosPath p;
  if (!parse(dos, p, nullptr)) return false;
  if (dos_form(p).size() > DOS_PATH_MAX) return false;
  std::string host = host_of(p);
  struct stat st {};
  if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (chdir(host.c_str()) != 0) return false;
  // Done after host_of, which looks for a name as given before it tries upper case.
  for (std::string& part : p.parts) part = ascii_upper(part);
  // Kept as asked for rather than read back with getcwd, which would show the target of a symbolic
  // link. Nothing is stored until chdir has succeeded.
  g_cwd = std::move(p);
  g_cwd_known = true;
  return true;
}

char dosfs_current_drive() {
  return current_drive();
}
