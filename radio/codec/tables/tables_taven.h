// The vehicle and network option tables that mainly the Taven radio uses: table 50, the
// switched outputs (a list of variable records, Taven only); table 54, the siren and
// lights table (EEPROM, Taven only); table 62, the control-unit network options (every
// radio).
#pragma once
#include "radio/codec/image/image.h"

int table_write_50(CodecRun& run);
// Sets both alarm modes to 3 (disabled) first, whether or not the table is there.
int table_read_50(CodecRun& run);
int table_write_54(CodecRun& run);
int table_read_54(CodecRun& run);
int table_write_62(CodecRun& run);
int table_read_62(CodecRun& run);
