// Replacing files: which targets may be replaced, the mode the new file gets, the
// temporary file beside the target, and the rename that puts it in place (with the
// removal of temporaries that a killed run left behind).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/dosfs.h"
#include "platform/dosfs_detail.h"

namespace dosfs_detail {

namespace {

constexpr char TEMP_PREFIX[] = ".~";
constexpr size_t TEMP_SUFFIX_LEN = 6;
constexpr char TEMP_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

uint64_t next_random() {
  static uint64_t state = 0;
  if (state == 0) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    state = (static_cast<uint64_t>(ts.tv_sec) << 30) ^ static_cast<uint64_t>(ts.tv_nsec) ^
            (static_cast<uint64_t>(getpid()) << 16);
  }
  // splitmix64
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

mode_t current_umask() {
  const mode_t m = umask(0);
  umask(m);
  return m;
}

bool temp_suffix_char(char c) {
  for (const char* p = TEMP_ALPHABET; *p; ++p)
    if (*p == c) return true;
  return false;
}

// ".~<name>.XXXXXX": a temporary of name, as create_temp makes them.
bool is_temp_of(std::string_view entry, std::string_view name) {
  const size_t head = sizeof TEMP_PREFIX - 1 + name.size() + 1;
  if (entry.size() != head + TEMP_SUFFIX_LEN) return false;
  if (entry.substr(0, sizeof TEMP_PREFIX - 1) != TEMP_PREFIX) return false;
  if (entry.substr(sizeof TEMP_PREFIX - 1, name.size()) != name || entry[head - 1] != '.')
    return false;
  for (size_t i = head; i < entry.size(); ++i)
    if (!temp_suffix_char(entry[i])) return false;
  return true;
}

// Temporaries of name left behind by a run that was killed before its rename.
void remove_stale_temps(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  const int dfd = dirfd(d);
  while (dirent* e = readdir(d)) {
    if (!is_temp_of(e->d_name, name)) continue;
    struct stat st {};
    if (fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      unlinkat(dfd, e->d_name, 0);
  }
  closedir(d);
}

void sync_dir(const std::string& dir) {
  const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
}

}  // namespace

void split_host(const std::string& host, std::string& dir, std::string& name) {
  const size_t slash = host.rfind('/');
  dir = slash == 0 ? "/" : host.substr(0, slash);
  name = host.substr(slash + 1);
}

bool replace_mode(const std::string& host, unsigned mode, mode_t& final_mode) {
  struct stat st {};
  if (stat(host.c_str(), &st) != 0) {
    if (errno != ENOENT) return false;
    final_mode = mode == DOSFS_MODE_ORDINARY ? static_cast<mode_t>(0666 & ~current_umask())
                                             : static_cast<mode_t>(mode & 07777);
    return true;
  }
  // Only a regular file is replaced, and only one that may be written: a read-only file
  // stays what its owner made it (its mode bits decide, whoever runs the program).
  if (!S_ISREG(st.st_mode)) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(host.c_str(), W_OK) != 0)
    return false;
  final_mode = mode == DOSFS_MODE_ORDINARY ? static_cast<mode_t>(st.st_mode & 07777)
                                           : static_cast<mode_t>(mode & 07777);
  return true;
}

int create_temp(const std::string& dir, const std::string& name, std::string& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    uint64_t r = next_random();
    std::string suffix;
    for (size_t i = 0; i < TEMP_SUFFIX_LEN; ++i, r /= sizeof TEMP_ALPHABET - 1)
      suffix += TEMP_ALPHABET[r % (sizeof TEMP_ALPHABET - 1)];
    temp = host_join(dir, TEMP_PREFIX + name + "." + suffix);
    const int fd = open(temp.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  temp.clear();
  return -1;
}

bool put_in_place(const std::string& temp, const std::string& host, bool durable) {
  if (rename(temp.c_str(), host.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  std::string dir, name;
  split_host(host, dir, name);
  // Make the rename itself durable; a failure here leaves the new file in place.
  if (durable) sync_dir(dir);
  remove_stale_temps(dir, name);
  return true;
}

}  // namespace dosfs_detail

using namespace dosfs_detail;

bool dosfs_replaceable(std::string_view dos) {
  std::string host;
  mode_t mode = 0;
  return dosfs_to_host(dos, host) && replace_mode(host, DOSFS_MODE_ORDINARY, mode);
}

bool dosfs_temp_create(std::string_view target, std::string& temp) {
  temp.clear();
  std::string host, dir, name;
  if (!dosfs_to_host(target, host)) return false;
  split_host(host, dir, name);
  if (name.empty()) return false;
  std::string temp_host;
  const int fd = create_temp(dir, name, temp_host);
  if (fd < 0) return false;
  close(fd);
  // The temporary's DOS path: the target's directory part and the temporary's host name.
  const size_t cut = target.find_last_of("\\:");
  std::string dos(cut == std::string_view::npos ? std::string_view{} : target.substr(0, cut + 1));
  dos += temp_host.substr(temp_host.rfind('/') + 1);
  std::string back;
  if (!dosfs_to_host(dos, back) || back != temp_host) {  // too long for a DOS path
    unlink(temp_host.c_str());
    return false;
  }
  temp = dos;
  return true;
}

bool dosfs_temp_install(std::string_view temp, std::string_view target, unsigned mode) {
  std::string temp_host, host;
  if (!dosfs_to_host(temp, temp_host)) return false;
  mode_t final_mode = 0;
  if (!dosfs_to_host(target, host) || !replace_mode(host, mode, final_mode) ||
      chmod(temp_host.c_str(), final_mode) != 0) {
    unlink(temp_host.c_str());
    return false;
  }
  return put_in_place(temp_host, host);
}
