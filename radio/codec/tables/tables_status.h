// The status and message tables of the flash image: table 55 (status IDs with the
// positions of their names), table 56 (message IDs, likewise), and the name tables 57
// (status names) and 58 (message names).
#pragma once
#include "radio/codec/image/image.h"

// Tables 55 and 56 are written when any of the twenty status and message IDs is set;
// each after its name pre-pass.
int table_write_status(CodecRun& run);
int table_read_status(CodecRun& run);
int table_write_messages(CodecRun& run);
int table_read_messages(CodecRun& run);
// Tables 57 and 58: the name lists, absent when empty. The readers fill the lists by
// position (at most ten names), so that each index of tables 55 and 56 names the name
// that was at that place in the image.
int table_write_status_alpha(CodecRun& run);
int table_read_status_alpha(CodecRun& run);
int table_write_message_alpha(CodecRun& run);
int table_read_message_alpha(CodecRun& run);
