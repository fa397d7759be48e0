/*
 * Sets up and takes down the surroundings of the EEPROM tests, and builds and cuts the byte
 * strings they compare. A WorkHere must outlive the work files a test looks at, and it changes the
 * current directory and PATH for the whole process.
 */
#include "radio/link/eeprom_testutil.h"

#include <cstdlib>
#include <filesystem>

#include "platform/dosfs.h"

WorkHere::WorkHere(const std::string& path) {
  saved_cwd = std::filesystem::current_path().string();
  if (const char* p = std::getenv("PATH")) saved_path = p;
  setenv("PATH", path.c_str(), 1);
  dosfs_change_dir("T:\\");
}

WorkHere::~WorkHere() {
  std::error_code ec;
  // The error_code form doesn't throw for a directory that has vanished, which would end the
  // process from a destructor.
  std::filesystem::current_path(saved_cwd, ec);
  if (saved_path)
    setenv("PATH", saved_path->c_str(), 1);
  else
    unsetenv("PATH");
  dosfs_reset_drives();
}

std::vector<std::string> WorkHere::work_dirs() const {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(drive.host)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(".~PCCT.", 0) == 0) found.push_back(e.path().string());
  }
  return found;
}

// The object is 10 + fixed + records * record_size bytes long: 30 for fixed = 20 without records.
// `fixed` may be 251 at most, since fixed + 4 is stored in one byte.
ByteVec table_object(uint16_t id, size_t fixed, uint8_t records, uint8_t record_size) {
  ByteVec o = {0x00,
               0x00,
               0xFF,
               0xFF,
               static_cast<uint8_t>(id >> 8),
               static_cast<uint8_t>(id),
               0x04,
               static_cast<uint8_t>(fixed + 4),
               records,
               record_size};
  ByteVec body = pattern_bytes(fixed + size_t{records} * record_size, id);
  o.insert(o.end(), body.begin(), body.end());
  return o;
}

uint16_t be16_at(const ByteVec& v, size_t at) {
  return static_cast<uint16_t>(v[at] << 8 | v[at + 1]);
}

ByteVec slice(const ByteVec& v, size_t at, size_t n) {
  return ByteVec(v.begin() + static_cast<std::ptrdiff_t>(at),
                 v.begin() + static_cast<std::ptrdiff_t>(at + n));
}

SimProfile profile_named(const char* name) {
  SimProfile p;
  sim_profile_named(name, p);
  return p;
}
