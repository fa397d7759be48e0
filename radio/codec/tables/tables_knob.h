// The knob and system/group key tables of the flash image: table 49, the QVR-1 knob
// table (32 entries of system, group or channel, and call, by position), and table 53,
// the Taven radio's system/group keys SG1 to SG5.
#pragma once
#include "radio/codec/image/image.h"

// Fills an empty knob table of the personality being built with defaults: every system
// with its first group or channel, or, when key-map B's slot 20 is "GRP", the members of
// the power-up system's set (system 0 when the power-up system names no system).
void table_write_knobs_check(Personality& p);
// Table 49 (after the default fill). The call checks it runs report through ctx.sink.
int table_write_knobs(CodecRun& run);
int table_read_knobs(CodecRun& run);
// Table 53: written for radio type 'P' only.
int table_write_system_group_keys(CodecRun& run);
int table_read_system_group_keys(CodecRun& run);
