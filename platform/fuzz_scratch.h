// Scratch files for the fuzz targets: one host directory per process, removed at exit,
// and inputs written into it as files for the readers that take only a path.
#pragma once
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/dosfs.h"

// The process's scratch directory ("/tmp/<stem>_XXXXXX"), made on first use. The name
// lives in a plain array so that the exit handler that removes it never sees a destroyed
// string.
inline const char* fuzz_scratch_dir(const char* stem) {
  static char path[64] = {};
  if (path[0] == '\0') {
    std::string tmpl = std::string("/tmp/") + stem + "_XXXXXX";
    if (tmpl.size() >= sizeof path || !mkdtemp(tmpl.data())) std::abort();
    tmpl.copy(path, tmpl.size());
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    });
  }
  return path;
}

// Maps drive C: (only) onto the scratch directory and makes its root the current
// directory, so that every input starts from the same place.
inline void fuzz_scratch_drive(const char* stem) {
  dosfs_reset_drives();
  dosfs_map_drive('C', fuzz_scratch_dir(stem));
  if (!dosfs_change_dir("C:\\")) std::abort();
}

// Puts bytes into the file at a DOS path, written in place: the fsync of a replacement
// write would slow the search down.
inline bool fuzz_put_file(std::string_view dos, std::span<const uint8_t> bytes) {
  dosfs_remove(dos);
  DosFile f;
  return f.create_work(dos) && f.write(bytes) && f.commit();
}

inline std::span<const uint8_t> fuzz_bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
