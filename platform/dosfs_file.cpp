// Streamed files of the DOS file layer: reads, replacement writes through a temporary
// file beside the target, exclusive work files and in-place updates.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dosfs.h"
#include "platform/dosfs_detail.h"

namespace {

// Opens an existing regular file; devices and pipes are refused (and never block).
int open_regular(const std::string& host, int flags) {
  // O_NONBLOCK keeps the open of a pipe without a writer from waiting.
  int fd = open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  // Checked on the descriptor, so the file tested is the one that will be used.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  // The flag served only the open; reads and writes then behave as usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

DosFile::~DosFile() {
  abandon();
}

DosFile::DosFile(DosFile&& o) noexcept
    : fd_(o.fd_), mode_(o.mode_), host_(std::move(o.host_)), temp_(std::move(o.temp_)) {
  // Moving an int leaves it as it was, so both destructors would close the same descriptor. A name
  // left in o.temp_ would make o's destructor delete the file now held here.
  o.fd_ = -1;
  o.host_.clear();
  o.temp_.clear();
}

DosFile& DosFile::operator=(DosFile&& o) noexcept {
  // Without this test a self-assignment would abandon its own file.
  if (this != &o) {
    abandon();
    fd_ = o.fd_;
    mode_ = o.mode_;
    host_ = std::move(o.host_);
    temp_ = std::move(o.temp_);
    o.fd_ = -1;
    o.host_.clear();
    o.temp_.clear();
  }
  return *this;
}

bool DosFile::open_read(std::string_view dos) {
  abandon();
  std::string host;
  if (!dosfs_to_host(dos, host)) return false;
  fd_ = open_regular(host, O_RDONLY);
  if (fd_ >= 0) host_ = host;
  return fd_ >= 0;
}

// The file is changed in place, with no temporary: what has been written stays even if the handle
// is abandoned.
bool DosFile::open_update(std::string_view dos) {
  abandon();
  std::string host;
  if (!dosfs_to_host(dos, host)) return false;
  fd_ = open_regular(host, O_RDWR);
  if (fd_ >= 0) host_ = host;
  return fd_ >= 0;
}

bool DosFile::open_replace(std::string_view dos, unsigned mode) {
  abandon();
  std::string host, dir, name;
  if (!dosfs_to_host(dos, host)) return false;
  dosfs_detail::split_host(host, dir, name);
  if (name.empty()) return false;  // a drive root is not a file
  mode_t final_mode = 0;
  // Refused before a temporary exists, so there is nothing to remove.
  if (!dosfs_detail::replace_mode(host, mode, final_mode)) return false;
  std::string temp;
  const int fd = dosfs_detail::create_temp(dir, name, temp);
  if (fd < 0) return false;
  // The members are set only once the temporary exists; until then the handle stays closed.
  fd_ = fd;
  mode_ = final_mode;
  host_ = host;
  temp_ = temp;
  return true;
}

bool DosFile::create_work(std::string_view dos) {
  abandon();
  std::string host;
  if (!dosfs_to_host(dos, host)) return false;
  // O_EXCL refuses any existing entry, a planted symbolic link included.
  fd_ = open(host.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ >= 0) host_ = host;
  return fd_ >= 0;
}

// Reads on until n bytes or the end of the file, so a short count means the end. An error gives -1
// even after some bytes have arrived.
long DosFile::read(void* buf, size_t n) {
  if (fd_ < 0) return -1;
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd_, static_cast<char*>(buf) + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<long>(got);
}

bool DosFile::write(const void* buf, size_t n) {
  if (fd_ < 0) return false;
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::write(fd_, static_cast<const char*>(buf) + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Counted as a failure, since trying again might never end.
    if (r == 0) return false;
    done += static_cast<size_t>(r);
  }
  return true;
}

bool DosFile::seek(int64_t offset) {
  if (fd_ < 0 || offset < 0) return false;
  return lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

int64_t DosFile::length() const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool DosFile::commit(bool durable) {
  if (fd_ < 0) return false;
  // Without a temporary (reading, updating, work files) there is nothing to rename, so committing
  // only closes.
  if (temp_.empty()) {
    bool ok = close(fd_) == 0;
    fd_ = -1;
    host_.clear();
    return ok;
  }
  // The temporary stays 0600 while it is written; it takes its final mode just before
  // the rename.
  bool ok = fchmod(fd_, mode_) == 0;
  // The call stands left of ok so that it runs even after an earlier failure; for close below this
  // keeps the descriptor from leaking. fsync comes before the rename so that the new name does not
  // appear before its data is on disk.
  ok = (!durable || fsync(fd_) == 0) && ok;
  ok = close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok)
    ok = dosfs_detail::put_in_place(temp_, host_, durable);
  else
    unlink(temp_.c_str());
  temp_.clear();
  host_.clear();
  return ok;
}

// Deletes only a replacement's temporary; a work file stays on disk. A second call finds nothing
// left to do.
void DosFile::abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
  host_.clear();
}
