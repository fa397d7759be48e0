// Private work directories.
#include "platform/dosfs_private.h"

#include <sys/stat.h>

#include <cerrno>
#include <random>

#include "platform/dosfs.h"

namespace {

constexpr int NAME_ATTEMPTS = 64;
constexpr int RANDOM_LETTERS = 6;
constexpr char NAME_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

}  // namespace

bool dosfs_private_dir_create(std::string_view parent, std::string_view stem, std::string& made) {
  std::string base(parent);
  if (base.empty()) return false;
  if (base.back() != '\\' && base.back() != ':') base += '\\';
  base += ".~";
  base += stem;
  base += '.';
  if (base.size() + RANDOM_LETTERS > DOS_PATH_MAX) return false;
  std::random_device seed;
  std::mt19937 pick(seed());
  std::uniform_int_distribution<int> letter(0, sizeof NAME_ALPHABET - 2);
  for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
    std::string dos = base;
    for (int i = 0; i < RANDOM_LETTERS; ++i) dos += NAME_ALPHABET[letter(pick)];
    // The name is upper case throughout, so the DOS layer's exact match finds this
    // directory even if someone later plants a differently-cased twin beside it.
    std::string host;
    if (!dosfs_to_host(dos, host)) return false;
    if (mkdir(host.c_str(), 0700) == 0) {
      made = dos;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}
