// Tables that depend on the radio rather than on the systems: table 14, the radio hardware
// parameters (never read back); table 15, the power-up and diagnostics settings; table 4,
// the agency partition table.
#pragma once
#include <array>
#include <cstdint>

#include "radio/codec/image/image.h"

// Form A of table 14 (Kolib radios and the file-only radio word 5): its 16 fixed bytes.
extern const std::array<uint8_t, 16> RADIO_PARAMETERS_FORM_A;

int table_write_radio_parameters(CodecRun& run);
int table_read_radio_parameters(CodecRun& run);  // reads nothing
// Writing F3 = 2 (group data in use) sets ctx.options.group_data_needed.
int table_write_powerup_diagnostics(CodecRun& run);
int table_read_powerup_diagnostics(CodecRun& run);
// At most 33 agency words are written and read (the area holds 33).
int table_write_agency_partitions(CodecRun& run);
int table_read_agency_partitions(CodecRun& run);
