// The program directory and the start-up every program runs first.
#include "platform/progdir.h"

#include <limits.h>
#include <unistd.h>

#include "platform/dosfs.h"
#include "platform/machine.h"

namespace {

// The second line of a message about a host directory that has no DOS form: the
// MACHINE.CFG line that would give it one (a free drive letter whose root it is).
std::string drive_line_hint(const std::string& host) {
  char letter = 'D';
  for (char c = 'D'; c < 'Z'; ++c) {
    if (!dosfs_drive_mapped(c)) {
      letter = c;
      break;
    }
  }
  return "Map a drive onto it with a line such as " + std::string(1, letter) + "=" + host + " in " +
         program_host_dir() + "/MACHINE.CFG";
}

// A DOS form of the host directory, or *error with the hint added.
bool dos_form_or_hint(const std::string& host, std::string& dos, std::string* error) {
  std::string why;
  if (dosfs_from_host(host, dos, &why)) return true;
  if (error) *error = why + "\n" + drive_line_hint(host);
  return false;
}

}  // namespace

std::string program_host_dir() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string exe(buf, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : exe.substr(0, slash);
}

bool platform_start(std::string* error) {
  std::string dir = program_host_dir();
  if (dir.empty()) {
    if (error) *error = "Cannot find the program directory (/proc/self/exe)";
    return false;
  }
  MachineMap m;
  if (!machine_map_load(dir, m, error)) return false;
  machine_map_install(m);
  // Every path a program builds from the current directory must mean this directory:
  // one without a DOS form is refused, never taken for the root of a drive.
  std::string here, dos;
  if (!dosfs_current_host_dir(here)) {
    if (error) *error = "Cannot read the current directory";
    return false;
  }
  return dos_form_or_hint(here, dos, error);
}

bool program_dos_dir(std::string& dos, std::string* error) {
  std::string dir = program_host_dir();
  if (dir.empty()) {
    if (error) *error = "Cannot find the program directory (/proc/self/exe)";
    return false;
  }
  return dos_form_or_hint(dir, dos, error);
}
