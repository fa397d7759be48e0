// The individual-call table (19) and the phone-call table (20).
//
// Each has one sub-block per call set; every sub-block repeats the radio-wide call options
// and the ten preset calls before the calls of its set. One more sub-block with the
// options and presets alone follows the sets when some system names no set of that kind
// (the sub-block such a system selects), and also when there are no sets at all, so that
// the options and presets always have their sub-block 0. Call names are indexes into the
// I-Call and phone-call name lists; a phone call's number is the byte position of its
// dial string in the pooled dial-string table (44).
//
// Both readers are required, read the options and presets of sub-block 0 only, and refuse
// a sub-block announcing fewer than the ten preset records.
#pragma once
#include "radio/codec/image/image.h"

constexpr int PRESET_CALLS = 10;

int table_write_icalls(CodecRun& run);  // table 19
int table_read_icalls(CodecRun& run);
int table_write_phone_calls(CodecRun& run);  // table 20
int table_read_phone_calls(CodecRun& run);
