// The dynamic regroup work tables: table 59 (EEPROM), table 60 (flash) and table 61
// (EEPROM), laid out empty for the radio to fill when dynamic regroup (regroup_flags
// bit 0) is on, absent otherwise. Only the presence of table 59 is read back.
#pragma once
#include "radio/codec/image/image.h"

int table_write_regroup_work_a(CodecRun& run);
int table_write_regroup_work_flash(CodecRun& run);
int table_write_regroup_work_b(CodecRun& run);
// regroup_flags bit 0 := whether table 59 is recorded present; its bytes are not read.
int table_read_regroup_work_a(CodecRun& run);
