// DOS path syntax and its translation to host paths.
#include <dirent.h>

#include <cstring>

#include "platform/dosfs.h"
#include "platform/dosfs_detail.h"

namespace dosfs_detail {

std::string ascii_upper(std::string_view s) {
  std::string out(s);
  // Only a to z change, whatever the locale; bytes above 0x7F, such as those of UTF-8 names, pass
  // through as they are.
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool ascii_ieq(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ascii_upper(a) == ascii_upper(b);
}

void set_error(std::string* error, std::string msg) {
  // Callers that do not want the message pass null.
  if (error) *error = std::move(msg);
}

namespace {

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// '/' is not a DOS separator and ':' belongs only after the drive letter.
bool valid_chars(std::string_view dos) {
  for (size_t i = 0; i < dos.size(); ++i) {
    // Where char is signed, a byte above 0x7F would be negative and fail the control-character
    // test; the cast prevents that.
    unsigned char c = static_cast<unsigned char>(dos[i]);
    if (c < 0x20 || c == 0x7F || c == '/') return false;
    if (c == ':' && i != 1) return false;
  }
  return true;
}

}  // namespace

// Works on a local DosPath and moves it to out only at the end, so a refused path leaves out as it
// was. The components keep the case they were given in, which match_entry needs for its exact
// match.
bool parse(std::string_view dos, DosPath& out, std::string* error) {
  std::string shown(dos);
  if (dos.empty()) {
    set_error(error, "No path given");
    return false;
  }
  // The limit applies to the text as given, before a relative path is joined to the current
  // directory.
  if (dos.size() > DOS_PATH_MAX) {
    set_error(error, "Path " + shown + " is longer than 80 characters");
    return false;
  }
  if (!valid_chars(dos)) {
    set_error(error, "Path " + shown + " holds a character that DOS paths do not allow");
    return false;
  }
  DosPath p;
  std::string_view rest = dos;
  bool has_drive = dos.size() >= 2 && dos[1] == ':';
  if (has_drive) {
    if (!is_letter(dos[0])) {
      set_error(error, "Path " + shown + " names no drive letter");
      return false;
    }
    p.drive = ascii_upper(dos.substr(0, 1))[0];
    rest = dos.substr(2);
  } else {
    p.drive = current_drive();
  }
  // host_of dereferences the drive's root without a check, so a DosPath for an unmapped drive must
  // not get past here.
  if (drive_root(p.drive) == nullptr) {
    set_error(error, std::string("Drive ") + p.drive + ": is not mapped in MACHINE.CFG");
    return false;
  }
  if (rest.empty() || rest[0] != '\\') {
    // Relative to the drive's current directory: the current directory on the current
    // drive, the root on any other.
    DosPath cwd;
    if (p.drive == current_drive()) {
      if (!current_path(cwd, error)) return false;
      if (cwd.drive == p.drive) p.parts = cwd.parts;
    }
  }
  size_t pos = 0;
  // The bound is inclusive so that the last component, even an empty one, gets its turn; pos then
  // becomes size + 1 and ends the loop. "\A\" yields "", "A" and "", of which only "A" is kept.
  while (pos <= rest.size()) {
    size_t end = rest.find('\\', pos);
    if (end == std::string_view::npos) end = rest.size();
    std::string_view comp = rest.substr(pos, end - pos);
    pos = end + 1;
    if (comp.empty() || comp == ".") continue;
    if (comp == "..") {
      // ".." is resolved on the text, including the parts taken from the current directory. From
      // C:\WORK, ".." reaches the root and "..\.." is refused, so the result cannot climb out of
      // the drive's root.
      if (p.parts.empty()) {
        set_error(error, "Path " + shown + " goes above the root of drive " + p.drive + ":");
        return false;
      }
      p.parts.pop_back();
      continue;
    }
    p.parts.emplace_back(comp);
  }
  out = std::move(p);
  return true;
}

std::string dos_form(const DosPath& p) {
  std::string s{p.drive, ':', '\\'};
  for (size_t i = 0; i < p.parts.size(); ++i) {
    // The prefix already ends in a backslash, so separators start with the second part and a bare
    // root stays "C:\".
    if (i) s += '\\';
    s += ascii_upper(p.parts[i]);
  }
  return s;
}

std::string host_join(const std::string& dir, std::string_view name) {
  std::string s = dir;
  // A drive mapped to "/" already ends in a slash, and a second one must not be added.
  if (s.empty() || s.back() != '/') s += '/';
  s += name;
  return s;
}

bool match_entry(const std::string& dir, std::string_view name, std::string& found) {
  DIR* d = opendir(dir.c_str());
  // A directory that cannot be opened counts as having no match, and host_of then upper-cases the
  // rest.
  if (!d) return false;
  std::string upper = ascii_upper(name);
  bool exact = false, exact_upper = false, any = false;
  std::string first;
  while (dirent* e = readdir(d)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    if (n == name) {
      exact = true;
      // An exact match outranks the others, so the scan can stop. The weaker candidates need the
      // full scan, since readdir may return them in whatever order.
      break;
    }
    if (!ascii_ieq(n, name)) continue;
    if (n == upper) exact_upper = true;
    // Keeping the smallest name in byte order makes the choice independent of the directory's
    // order.
    if (!any || n < first) first = n;
    any = true;
  }
  closedir(d);
  if (exact)
    found = name;
  else if (exact_upper)
    found = upper;
  else if (any)
    found = first;
  return exact || exact_upper || any;
}

// Requires a mapped drive, as parse ensures. Existing components take their host spelling, and
// from the first missing one on the names are upper-cased, so new files get upper-case names.
std::string host_of(const DosPath& p) {
  std::string host = *drive_root(p.drive);
  bool looking = true;  // below a missing component nothing exists to match
  for (const std::string& part : p.parts) {
    std::string found;
    if (looking && match_entry(host, part, found)) {
      host = host_join(host, found);
    } else {
      looking = false;
      host = host_join(host, ascii_upper(part));
    }
  }
  return host;
}

}  // namespace dosfs_detail

// host is written only on success.
bool dosfs_to_host(std::string_view dos, std::string& host, std::string* error) {
  dosfs_detail::DosPath p;
  if (!dosfs_detail::parse(dos, p, error)) return false;
  host = dosfs_detail::host_of(p);
  return true;
}
