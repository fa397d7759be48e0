// The signalling option tables of the flash image, written in every image and required
// on reading: table 29 (Vorn 83 two-tone data), table 30 (QZ-STAR options) and table 31
// (DTMF timing).
#pragma once
#include "radio/codec/image/image.h"

// Table 29. The reader reads only images of descriptor revision 4 or more; older images
// keep the tones and k83 flags of the defaults.
int table_write_29(CodecRun& run);
int table_read_29(CodecRun& run);
// Table 30.
int table_write_30(CodecRun& run);
int table_read_30(CodecRun& run);
// Table 31.
int table_write_31(CodecRun& run);
int table_read_31(CodecRun& run);
