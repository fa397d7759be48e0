// Key encryption data (EEPROM table 170, sized by the personality's voice-encryption key
// settings) and group data (table 172): the two small tables that live in the radio
// outside the personality image and are brought in line with the personality before
// every EEPROM image is sent. The entry points the write road calls are declared in
// keypad_road.h; this header holds what they are made of.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "radio/io/qvrio.h"

constexpr uint16_t KEY_ENCRYPTION_TABLE_ID = 0x00AA;
constexpr uint16_t GROUP_DATA_TABLE_ID = 0x00AC;
constexpr int KEY_ENCRYPTION_FIXED_PART = 128;
constexpr int KEY_ENCRYPTION_RECORDS_PER_BANK = 7;

// The table's data length for K key banks of key size S: (S + 2) x K x 7 + 128.
int key_encryption_data_length(int max_key_bank, int key_size);
// The key encryption data file: the object header 00 00 FF FF 00 AA, the sub-block header
// 04, 4 or 0x84, K, 7 x (S + 2), and (S + 2) x K x 7 + 128 zero bytes (nothing for K 0).
std::vector<uint8_t> key_encryption_bytes(int max_key_bank, int key_size);
// The 42-byte group data file created when none exists.
std::vector<uint8_t> group_data_default_bytes();
// The personality's settings can be written into an EEPROM of eeprom_bytes: K 0, or a key
// size of 8 or 16 with a table that fits beside the end word and a tracking record.
bool key_encryption_settings_valid(int max_key_bank, int key_size, uint32_t eeprom_bytes);
// The same for the run's personality and radio; otherwise the two-line error
// ("Radio not programmed.") and 0. 1 when there is no personality to check.
int key_encryption_settings_check(QvrioRun& run);
// personality_dir\P.KEY, P the personality name in its header; empty (after the file-name
// check's message) when that name cannot be a file name.
std::string key_encryption_path(const QvrioRun& run, const Personality& p);
// Sends the key encryption data file: 1 written, 2 the radio code cannot take it (after
// a warning), 0 failure (after the messages). The file is removed unless keep is set.
int key_encryption_write(QvrioRun& run, const std::string& path, bool keep);
// Removes table 170 from the radio. 1 or 0 (after the message).
int key_encryption_erase(QvrioRun& run);
// Writes the key encryption data file for the personality at path. 1, or 0 after
// "Error: Can not create Key Encryption Data.".
int key_encryption_file_write(const Personality& p, const std::string& path);
