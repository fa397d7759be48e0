/*
 * Turns a program's DOS path into a host file, runs it as a child and waits for it to end.
 * spawn_host_path has the directory translated and picks the file by comparing names in it; the
 * access check and spawn_wait both build on its result. spawn_wait ignores the interrupt signals
 * in the caller while the child runs, then maps the error number or wait status to a SpawnOutcome.
 */
#include "platform/spawn.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/dosfs.h"

extern char** environ;

namespace {

// X.EXE -> x; other names keep their extension, lower-cased.
std::string program_base(std::string_view dos_name) {
  std::string base(dos_name);
  // The size test leaves a bare ".EXE" uncut; QVRIO.EXE, nine characters, is cut to five.
  if (base.size() > 4 && strcasecmp(base.c_str() + base.size() - 4, ".EXE") == 0)
    base.resize(base.size() - 4);
  // tolower is undefined for negative values, which a plain char above 0x7F can have, hence the
  // cast.
  for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return base;
}

// The entry of host_dir whose name equals base ignoring case (an exact match wins).
std::string match_entry(const std::string& host_dir, const std::string& base) {
  std::string found;
  if (DIR* d = opendir(host_dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (base == e->d_name) {
        found = e->d_name;
        break;
      }
      // The first match that ignores case is kept, but the scan goes on because an exact match may
      // still follow.
      if (found.empty() && strcasecmp(base.c_str(), e->d_name) == 0) found = e->d_name;
    }
    closedir(d);
  }
  // With no match, or a directory that cannot be opened, the name is returned as it is and the
  // failure shows when the file is used.
  return found.empty() ? base : found;
}

SpawnOutcome outcome_of_errno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return SpawnOutcome::NOT_FOUND;
    case EACCES:
    case ENOEXEC:
    case EPERM:
    case EISDIR:
      return SpawnOutcome::CANNOT_EXECUTE;
    case ENOMEM:
    case EAGAIN:
      return SpawnOutcome::NO_MEMORY;
    case ENOSPC:
      return SpawnOutcome::NO_SPACE;
    default:
      return SpawnOutcome::START_FAILED;
  }
}

// SIGINT and SIGQUIT ignored for the life of the object.
class IgnoreInterrupts {
 public:
  IgnoreInterrupts() {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGINT, &ign, &old_int_);
    sigaction(SIGQUIT, &ign, &old_quit_);
  }
  ~IgnoreInterrupts() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  IgnoreInterrupts(const IgnoreInterrupts&) = delete;
  IgnoreInterrupts& operator=(const IgnoreInterrupts&) = delete;

 private:
  struct sigaction old_int_ {};
  struct sigaction old_quit_ {};
};

}  // namespace

bool spawn_host_path(std::string_view program, std::string& host) {
  if (!program.empty() && program[0] == '/') {
    host = program;
    return true;
  }
  const size_t cut = program.find_last_of("\\:");
  const std::string_view dir =
      cut == std::string_view::npos ? std::string_view{} : program.substr(0, cut + 1);
  const std::string_view name = cut == std::string_view::npos ? program : program.substr(cut + 1);
  if (name.empty()) return false;
  std::string host_dir;
  if (!dosfs_to_host(dir.empty() ? std::string_view(".") : dir, host_dir)) return false;
  while (host_dir.size() > 1 && host_dir.back() == '/') host_dir.pop_back();
  host = host_dir + "/" + match_entry(host_dir, program_base(name));
  return true;
}

bool spawn_program_accessible(std::string_view program) {
  std::string host;
  if (!spawn_host_path(program, host)) return false;
  struct stat st {};
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(host.c_str(), X_OK) == 0;
}

SpawnOutcome spawn_wait(std::string_view program, const std::vector<std::string>& argv,
                        int* status) {
  int dummy = 0;
  if (status == nullptr) status = &dummy;
  std::string host;
  if (!spawn_host_path(program, host)) {
    *status = ENOENT;
    return SpawnOutcome::NOT_FOUND;
  }
  std::vector<std::string> words = argv;
  if (words.empty()) words.push_back(host);
  std::vector<char*> args;
  // args points into the strings of words, so words must not change or go away before posix_spawn
  // returns.
  for (std::string& w : words) args.push_back(w.data());
  args.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Ignored signals stay ignored across exec, so the child must be told to reset these two.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  // Set before the child starts, so that an interrupt from the keyboard cannot end the caller
  // first; the destructor restores the old actions on every return below.
  IgnoreInterrupts ignore;
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, host.c_str(), nullptr, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    *status = rc;
    return outcome_of_errno(rc);
  }
  int wstatus = 0;
  pid_t done = 0;
  // A signal handled by the caller may interrupt waitpid; the child is still there, so the wait is
  // repeated.
  do {
    done = waitpid(pid, &wstatus, 0);
  } while (done < 0 && errno == EINTR);
  if (done != pid) {
    *status = errno;
    return SpawnOutcome::START_FAILED;
  }
  if (WIFSIGNALED(wstatus)) {
    *status = WTERMSIG(wstatus);
    return SpawnOutcome::SIGNALLED;
  }
  *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return WIFEXITED(wstatus) ? SpawnOutcome::EXITED : SpawnOutcome::START_FAILED;
}
