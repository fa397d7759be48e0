// The signalling option tables of the flash image, written in every image and required
// on reading: table 29 (Vorn 83 two-tone data), table 30 (QZ-STAR options) and table 31
// (DTMF timing).
#pragma once
#include "radio/codec/image/image.h"

// Table 29. The reader reads only images of descriptor revision 4 or more; older images
// keep the tones and k83 flags of the defaults.
int table_write_vorn83(CodecRun& run);
int table_read_vorn83(CodecRun& run);
// Table 30.
int table_write_qzstar(CodecRun& run);
int table_read_qzstar(CodecRun& run);
// Table 31.
int table_write_dtmf(CodecRun& run);
int table_read_dtmf(CodecRun& run);
