// The send steps of the write road and the fit check.
#pragma once
#include <string>

#include "radio/io/qvrio.h"

constexpr const char* PATH_NONE = "NONE";
constexpr const char* PATH_SAME = "SAME";

// Fit check modes.
constexpr int FIT_NEW_CODE = 0;      // the code file is written too
constexpr int FIT_BESIDE_CODE = 1;   // beside the radio's present code
constexpr int FIT_REWRITE_CODE = 2;  // the radio's own code is rewritten

// 1 when the code, the images, the ADI/DSP code and the keypad data fit the radio's flash.
// Paths may be empty or "NONE" when not given.
int flash_size_check(QvrioRun& run, int mode, const std::string& code_path,
                     const std::string& flash_path, const std::string& adi_path,
                     const std::string& keypad_path);

int flash_data_write_step(QvrioRun& run, const std::string& path);
int eeprom_data_write_step(QvrioRun& run, const std::string& path,
                           const std::string& group_data_path);
int keypad_data_write_step(QvrioRun& run, const std::string& keypad_path,
                           const std::string& keypad_data_path);
