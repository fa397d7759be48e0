// Queries, whole-file reads and writes, and directory operations of the DOS file layer.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/dosfs.h"
#include "platform/dosfs_detail.h"

using namespace dosfs_detail;

namespace {

// False covers both a path that does not translate and a host entry that cannot be examined. stat
// follows symbolic links, so the answers built on this describe the link's target.
bool host_stat(std::string_view dos, struct stat& st) {
  std::string host;
  if (!dosfs_to_host(dos, host)) return false;
  return stat(host.c_str(), &st) == 0;
}

bool legal_name_char(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating NUL of its string, so the second test is what keeps '\0'
  // from counting as legal. The dot is absent from the set, which dosfs_is_8_3 relies on to refuse
  // a second dot.
  return std::strchr("_-$~!#%&@^'(){}", c) != nullptr && c != '\0';
}

// Lists the entries of a DOS directory that are valid 8.3 names and pass keep(st).
template <typename Keep>
bool list_names(std::string_view dos_dir, std::vector<std::string>& names, Keep keep) {
  // Cleared before the first step that can fail, so a false return leaves an empty list and not
  // the caller's old names.
  names.clear();
  std::string host;
  if (!dosfs_to_host(dos_dir, host)) return false;
  DIR* d = opendir(host.c_str());
  if (!d) return false;
  int dfd = dirfd(d);
  while (dirent* e = readdir(d)) {
    // This also drops "." and "..", whose part before the first dot is empty.
    if (!dosfs_is_8_3(e->d_name)) continue;
    struct stat st {};
    // Looked up relative to the open directory, following links: a link to a regular file lists as
    // a file. An entry that has vanished or a dangling link is skipped without failing the list.
    if (fstatat(dfd, e->d_name, &st, 0) != 0) continue;
    if (!keep(e->d_name, st)) continue;
    names.push_back(ascii_upper(e->d_name));
  }
  closedir(d);
  // readdir promises no order, and upper-casing can turn "abc.qvr" and "ABC.QVR" into the same
  // name. unique drops only neighbouring repeats, so the sort must come first.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return true;
}

}  // namespace

bool dosfs_exists(std::string_view dos) {
  struct stat st {};
  return host_stat(dos, st);
}

bool dosfs_is_file(std::string_view dos) {
  struct stat st {};
  return host_stat(dos, st) && S_ISREG(st.st_mode);
}

bool dosfs_is_dir(std::string_view dos) {
  struct stat st {};
  return host_stat(dos, st) && S_ISDIR(st.st_mode);
}

int64_t dosfs_file_length(std::string_view dos) {
  struct stat st {};
  // A directory gives -1 just as a missing file does, so 0 means an existing empty file.
  if (!host_stat(dos, st) || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool dosfs_same_file(std::string_view a, std::string_view b) {
  struct stat sa {
  }, sb{};
  // Device and inode together identify a host file, so two spellings, links or drives that reach
  // it compare equal. Both must exist: one missing path compared with itself gives false.
  return host_stat(a, sa) && host_stat(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool dosfs_read_file(std::string_view dos, std::vector<uint8_t>& out, size_t max_bytes) {
  out.clear();
  DosFile f;
  if (!f.open_read(dos)) return false;
  int64_t len = f.length();
  if (len < 0) return false;
  size_t want = static_cast<size_t>(len);
  // A max_bytes of 0 means no limit. Otherwise a longer file is cut without an error: 10 bytes
  // with a limit of 4 give the first 4 and true.
  if (max_bytes != 0 && want > max_bytes) want = max_bytes;
  out.resize(want);
  size_t got = 0;
  while (got < want) {
    // A read may return less than was asked for, so each pass continues after the bytes already
    // received.
    long n = f.read(out.data() + got, want - got);
    if (n < 0) {
      out.clear();
      return false;
    }
    if (n == 0) break;  // the file shrank while it was read
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return true;
}

bool dosfs_write_file(std::string_view dos, std::span<const uint8_t> data, unsigned mode,
                      bool durable) {
  DosFile f;
  if (!f.open_replace(dos, mode)) return false;
  if (!f.write(data)) {
    f.abandon();
    return false;
  }
  // The result is commit's own, so data that was written but could not be committed still reports
  // false.
  return f.commit(durable);
}

bool dosfs_remove(std::string_view dos) {
  std::string host;
  if (!dosfs_to_host(dos, host)) return false;
  return unlink(host.c_str()) == 0;
}

bool dosfs_rename(std::string_view from, std::string_view to) {
  std::string a, b;
  if (!dosfs_to_host(from, a) || !dosfs_to_host(to, b)) return false;
  // The new name goes through the same case matching, so an existing file whose name differs only
  // in case is the one replaced.
  return rename(a.c_str(), b.c_str()) == 0;
}

bool dosfs_make_dir(std::string_view dos, unsigned mode) {
  std::string host;
  if (!dosfs_to_host(dos, host)) return false;
  // The process umask still removes bits from mode. The parent must exist, and an entry differing
  // only in case makes this fail, because the path translates to that entry.
  return mkdir(host.c_str(), static_cast<mode_t>(mode)) == 0;
}

bool dosfs_remove_dir(std::string_view dos) {
  std::string host;
  if (!dosfs_to_host(dos, host)) return false;
  return rmdir(host.c_str()) == 0;
}

bool dosfs_is_8_3(std::string_view name) {
  size_t dot = name.find('.');
  // With no dot, find returns npos and substr takes the whole name. "README" passes, "README."
  // fails on its empty extension, and "A.B.C" fails because its extension "B.C" holds a dot.
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8) return false;
  if (dot != std::string_view::npos && (ext.empty() || ext.size() > 3)) return false;
  return std::all_of(base.begin(), base.end(), legal_name_char) &&
         std::all_of(ext.begin(), ext.end(), legal_name_char);
}

bool dosfs_list(std::string_view dos_dir, std::string_view ext, std::vector<std::string>& names) {
  return list_names(dos_dir, names, [ext](std::string_view name, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return false;
    // "*" takes every regular file, while an empty ext takes just the names without an extension.
    if (ext == "*") return true;
    size_t dot = name.find('.');
    std::string_view own =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    return ascii_ieq(own, ext);
  });
}

bool dosfs_list_dirs(std::string_view dos_dir, std::vector<std::string>& names) {
  return list_names(dos_dir, names,
                    [](std::string_view, const struct stat& st) { return S_ISDIR(st.st_mode); });
}
