// The vehicle and network option tables that mainly the Taven radio uses: table 50, the
// switched outputs (a list of variable records, Taven only); table 54, the siren and
// lights table (EEPROM, Taven only); table 62, the control-unit network options (every
// radio).
#pragma once
#include "radio/codec/image/image.h"

int table_write_outputs(CodecRun& run);
// Sets both alarm modes to 3 (disabled) first, whether or not the table is there.
int table_read_outputs(CodecRun& run);
int table_write_siren_lights(CodecRun& run);
int table_read_siren_lights(CodecRun& run);
int table_write_network(CodecRun& run);
int table_read_network(CodecRun& run);
