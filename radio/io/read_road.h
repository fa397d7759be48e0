// The read road's parts that other processes and tests use.
#pragma once
#include <string>

#include "radio/io/qvrio.h"

// The personality band code of a radio's band split code, or 255 after the message for a
// band split this suite does not know.
int radio_band_to_personality_band(int radio_type, int band_split_code);
// Reads the flash and EEPROM personality out of the radio into the two image files.
int radio_personality_read(QvrioRun& run, const std::string& eeprom_path,
                           const std::string& flash_path);
