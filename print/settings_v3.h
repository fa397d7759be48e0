// The 3.0 settings record: the 994-byte record of the 3.0 print and maintenance utilities,
// kept in "OVRLAY.OVR" in the program directory. Its fields have the offsets and names of
// the current settings record (settings_field in shared/personality/settings.h) up to
// offset 993; the fields behind that do not exist here.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/personality/settings.h"

constexpr size_t SETTINGS_SIZE_V3 = 994;
constexpr std::string_view SETTINGS_NAME_V3 = "OVRLAY";

struct SettingsRecordV3 : SettingsBytes<SETTINGS_SIZE_V3> {};

// The program's working copies of the record's directories, extensions and radio code
// file; the rest of the program uses these.
struct SettingsWorkingV3 {
  std::string freq_set_dir, group_set_dir, personality_dir, icall_dir, phone_call_dir;
  std::string phone_call_ext, personality_ext, freq_set_ext, group_set_ext, icall_ext;
  std::string radio_code_dir, radio_code_name, radio_code_ext;
};

// The settings of one run: the record, the working variables and the program directory
// (DOS form, upper case) that holds the settings file.
struct SettingsV3 {
  SettingsRecordV3 record;
  SettingsWorkingV3 working;
  std::string program_dir;
  // False when the settings file there is not a 3.0 record (another length, the current
  // edition's 1174 bytes among them, or a file that cannot be read): the run keeps the
  // defaults in memory and never writes that file, which the current edition's programs
  // in the same program directory use.
  bool file_writable = true;
};

// <program_dir>\OVRLAY.OVR; empty when the program directory is too short to build it.
std::string settings_path_v3(std::string_view program_dir);
// Fills the record's named fields with the defaults (the other bytes keep what they
// held), creating <drive>:\QZ\POOL of the current drive when missing. Returns 1.
int settings_defaults_v3(SettingsV3& s);
// Copies the record into the working variables; an empty radio code directory becomes
// the program directory with extension "BIN". Returns 1.
int settings_apply_v3(SettingsV3& s);
// Reads the settings file when it is exactly 994 bytes long, else takes the defaults;
// then applies the record. A file of any other length makes file_writable false. Never
// shows a message. Returns 1.
int settings_load_v3(SettingsV3& s);
// Copies the working variables back into the record, sets byte 0 to 0 and replaces the
// settings file atomically, or creates it when there is none. 1 written; 0 (no message)
// when it could not be written, or when the file there is not a 3.0 record, which is then
// left as it is.
int settings_save_v3(SettingsV3& s);
