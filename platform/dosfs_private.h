// Private work directories: a fresh directory that only this user can enter, for work
// files that must not be read or replaced by anyone else while they exist (radio data
// saved during an EEPROM move or test).
#pragma once
#include <string>
#include <string_view>

// Creates a new directory, mode 0700, inside the DOS directory parent under a fresh name
// ".~<STEM>.XXXXXX" (upper-case letters and digits, never a valid 8.3 name, so file lists
// never show it; an existing entry of that name is never reused). Returns its DOS path.
// False when parent cannot be written or the resulting path would exceed 80 bytes.
bool dosfs_private_dir_create(std::string_view parent, std::string_view stem, std::string& made);
