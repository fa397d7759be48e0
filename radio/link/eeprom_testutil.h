// Test equipment for the loaders and the EEPROM operations: a scratch drive that is also
// the current directory (where work files and loader files go), a PATH of the test's
// choosing, and table objects made to measure.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "radio/link/radio_testutil.h"

// The scratch drive T: as the current directory for the test's lifetime, PATH set to
// `path` (the old current directory and PATH come back at the end).
struct WorkHere {
  explicit WorkHere(const std::string& path = "/nonexistent");
  ~WorkHere();
  ScratchDrive drive;
  std::string saved_cwd;
  std::optional<std::string> saved_path;
  // Entries of the scratch directory whose names start with the work directory's prefix.
  std::vector<std::string> work_dirs() const;
};

// A table object with the given id: a fixed part of `fixed` bytes (sub-block data offset
// fixed + 4) followed by `records` records of `record_size` bytes; the content is a
// pattern seeded by the id.
ByteVec table_object(uint16_t id, size_t fixed, uint8_t records = 0, uint8_t record_size = 0);
uint16_t be16_at(const ByteVec& v, size_t at);
ByteVec slice(const ByteVec& v, size_t at, size_t n);
// A profile by name.
SimProfile profile_named(const char* name);
