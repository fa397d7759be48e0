// Table 37, the power-up and display options of the flash image: power-up system and
// group (or channel), contrast and backlight, volumes and power-up flags. The same record
// is written once per variant the radio type needs, each ending in its selector. Always
// written; required on reading.
#pragma once
#include <cstdint>
#include <vector>

#include "radio/codec/image/image.h"

// The selectors of the records for a radio type and flash size code, in record order.
std::vector<uint8_t> powerup_display_selectors(int radio_type, int flash_size_code);
// Writes one 14-byte record for ctx.radio_type ending in `selector`.
int table_write_powerup_display_entry(CodecRun& run, uint8_t selector);
// Writes the table for ctx.radio_type and ctx.flash_size_code.
int table_write_powerup_display(CodecRun& run);
// Reads the fixed part and the first record.
int table_read_powerup_display(CodecRun& run);
