// Printer ports: the machine map's LPT entries as devices or spool commands.
#include "platform/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/machine.h"

// Turns a port number into its machine map entry, then either reports on that entry or prints
// through it. Spool entries pass through the same word splitting and program lookup in the state
// check and in the start of a job. A job runs open, write, finish: open leaves one descriptor in
// fd_, a device or the write end of a pipe, so writing is the same for both, and pid_ tells finish
// whether a child must be waited for. A failed write stays recorded in failed_ until finish
// reports it.
extern char** environ;

namespace {

constexpr int LPT_MAX = 3;
constexpr int COM_MAX = 8;
constexpr const char* DEFAULT_PATH = "/usr/bin:/bin";

// The pointer refers to the map's own string. A non-null result has at least one character.
const std::string* lpt_entry(int lpt) {
  if (lpt < 1 || lpt > LPT_MAX) return nullptr;
  const std::string& e = machine_map().lpt[lpt];
  return e.empty() ? nullptr : &e;
}

bool is_spool(const std::string& entry) {
  return entry[0] == '|';
}

// The regular-file test matters because directories usually carry execute permission too. stat
// follows symbolic links, so a link to a program counts.
bool is_executable_file(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool path_exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// The program of a spool entry, or an empty path when it names none.
std::string spool_program(const std::string& entry, std::vector<std::string>& words) {
  words = printer_command_words(std::string_view(entry).substr(1));
  std::string path;
  bool executable = false;
  if (words.empty() || !printer_command_resolve(words[0], path, &executable) || !executable)
    return {};
  return path;
}

bool write_all(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    // Interrupted before any byte went out: the same range is tried again. A short write instead
    // advances p and goes on with the rest.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

std::vector<std::string> printer_command_words(std::string_view command) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < command.size()) {
    while (i < command.size() && (command[i] == ' ' || command[i] == '\t')) ++i;
    const size_t start = i;
    while (i < command.size() && command[i] != ' ' && command[i] != '\t') ++i;
    // Trailing blanks leave i equal to start, so no empty word is added: "lp  -d " gives "lp" and
    // "-d".
    if (i > start) words.emplace_back(command.substr(start, i - start));
  }
  return words;
}

bool printer_command_resolve(const std::string& word, std::string& path, bool* executable) {
  if (executable) *executable = false;
  if (word.empty()) return false;
  if (word.find('/') != std::string::npos) {
    if (!path_exists(word)) return false;
    path = word;
    if (executable) *executable = is_executable_file(word);
    return true;
  }
  const char* env = std::getenv("PATH");
  // A PATH that is set but empty also gets the default.
  const std::string dirs = env && *env ? env : DEFAULT_PATH;
  std::string first_found;
  size_t start = 0;
  for (;;) {
    const size_t colon = dirs.find(':', start);
    const std::string dir =
        dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // An empty PATH element means the current directory: with "/bin::/opt", the second candidate
    // for lp is "./lp".
    const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + word;
    if (is_executable_file(candidate)) {
      path = candidate;
      if (executable) *executable = true;
      return true;
    }
    // Only remembered, since a later directory may still hold an executable of that name. It lets
    // the caller tell "not usable" from "not found".
    if (first_found.empty() && path_exists(candidate)) first_found = candidate;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (first_found.empty()) return false;
  path = first_found;  // there, but not a program that can be started
  return true;
}

PrinterPortState printer_port_state(int lpt) {
  const std::string* entry = lpt_entry(lpt);
  if (!entry) return PRINTER_NOT_MAPPED;
  if (is_spool(*entry)) {
    const std::vector<std::string> words =
        printer_command_words(std::string_view(*entry).substr(1));
    if (words.empty()) return PRINTER_NOT_MAPPED;
    std::string path;
    bool executable = false;
    if (!printer_command_resolve(words[0], path, &executable)) return PRINTER_NOT_FOUND;
    return executable ? PRINTER_READY : PRINTER_NOT_USABLE;
  }
  struct stat st {};
  // ENOTDIR means a parent in the path is not a directory, so the device cannot exist. Other
  // errors, such as a denied search, do not prove it absent.
  if (stat(entry->c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? PRINTER_NOT_FOUND : PRINTER_NOT_USABLE;
  if (S_ISDIR(st.st_mode) || access(entry->c_str(), W_OK) != 0) return PRINTER_NOT_USABLE;
  return PRINTER_READY;
}

bool printer_com_present(int com) {
  if (com < 1 || com > COM_MAX) return false;
  const std::string& device = machine_map().com[com];
  return !device.empty() && path_exists(device);
}

// Abandoning an open job still waits for its command, and the result is lost.
PrinterJob::~PrinterJob() {
  if (is_open()) finish();
  restore_sigpipe();
}

void PrinterJob::restore_sigpipe() {
  if (!sigpipe_saved_) return;
  sigaction(SIGPIPE, &old_sigpipe_, nullptr);
  sigpipe_saved_ = false;
}

bool PrinterJob::open(int lpt) {
  if (is_open()) return false;
  const std::string* entry = lpt_entry(lpt);
  if (!entry) return false;
  failed_ = false;

  if (!is_spool(*entry)) {
    // Non-blocking only for the open itself (a FIFO without a reader must not hang it).
    const int fd = ::open(entry->c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    // Writes must block from here on: write_all takes EAGAIN for a failure, so a briefly full
    // device would fail the job.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
      ::close(fd);
      return false;
    }
    fd_ = fd;
    return true;
  }

  std::vector<std::string> words;
  const std::string program = spool_program(*entry, words);
  if (program.empty()) return false;
  std::vector<char*> argv;
  // argv points into words, which must stay unchanged until the spawn call returns.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int fds[2];
  // Close-on-exec keeps the write end out of the command, which would otherwise hold its own input
  // open and never see its end.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // Actions run in the order added, so standard output is already /dev/null when it is copied
  // here.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  sigset_t defaults, empty;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigemptyset(&empty);
  // Ignored signals and the signal mask survive an exec, so both are reset explicitly.
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &empty);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    return false;
  }

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  if (sigaction(SIGPIPE, &ignore, &old_sigpipe_) == 0) sigpipe_saved_ = true;
  fd_ = fds[1];
  pid_ = pid;
  return true;
}

bool PrinterJob::write(const void* data, size_t n) {
  if (!is_open()) return false;
  if (failed_) return false;
  // After one failure later writes are refused, so no data follows a gap.
  if (!write_all(fd_, static_cast<const uint8_t*>(data), n)) failed_ = true;
  return !failed_;
}

bool PrinterJob::finish() {
  if (!is_open()) return false;
  bool ok = !failed_;
  // Closing comes before the wait: a command that reads to the end of its input would otherwise
  // never exit.
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  if (pid_ > 0) {
    int status = 0;
    pid_t r;
    do {
      r = waitpid(pid_, &status, 0);
    } while (r < 0 && errno == EINTR);
    // status is looked at only if waitpid returned this child.
    if (r != pid_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    pid_ = -1;
  }
  restore_sigpipe();
  return ok;
}
