// The keypad data, key encryption data and group data that go with a personality.
#pragma once
#include <string>

#include "radio/io/qvrio.h"

// Builds the keypad data file (KTB) from a keypad file. 1, or 0 with no KTB left behind.
int keypad_data_make(QvrioRun& run, const std::string& keypad_path,
                     const std::string& keypad_data_path, const std::string& keypad_name);
// Sends the group data file when one is needed (an empty path: nothing to send). 1 or 0.
int group_data_write_step(QvrioRun& run, const std::string& group_data_path);
// Brings the radio's key encryption table in line with the personality. 1 or 0.
int key_encryption_status(QvrioRun& run);
// File-only mode: writes the key encryption data file. 1 or 0.
int key_encryption_file_create(QvrioRun& run, const std::string& name);
