// The program directory and the start-up every program runs first.
#include "platform/progdir.h"

#include <limits.h>
#include <unistd.h>

#include "platform/dosfs.h"
#include "platform/machine.h"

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
  return true;
}

bool program_dos_dir(std::string& dos, std::string* error) {
  std::string dir = program_host_dir();
  if (dir.empty()) {
    if (error) *error = "Cannot find the program directory (/proc/self/exe)";
    return false;
  }
  return dosfs_from_host(dir, dos, error);
}
