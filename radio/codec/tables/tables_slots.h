// Table 63, the band edge table of band code 35, and the table slots that every image
// records absent (13, 25, 26, 28, 41, 42 and 45). None of them is read back.
#pragma once
#include "radio/codec/image/image.h"

int table_write_63(CodecRun& run);
int table_read_63(CodecRun& run);
// Each records its table absent (descriptor entry FFFF) and writes nothing.
int table_write_13(CodecRun& run);
int table_write_25(CodecRun& run);
int table_write_26(CodecRun& run);
int table_write_28(CodecRun& run);
int table_write_41(CodecRun& run);
int table_write_42(CodecRun& run);
int table_write_45(CodecRun& run);
// Readers of the absent slots: nothing to read, 1.
int table_read_absent(CodecRun& run);
