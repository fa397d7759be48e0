// The conventional-system tables 21 and 23 and the channel name and flag table 22.
//
// Table 21 gives each conventional system its conventional frequency set and the offset of
// that set's scan list in table 8; table 23 gives each conventional system its mode bits;
// both are written only when the personality has a conventional system. Table 22 gives the
// name and flag bits of every channel, one sub-block per conventional set, and is written
// when the personality has a conventional set.
#pragma once
#include "radio/codec/image/image.h"

int table_write_conv_systems(CodecRun& run);
int table_read_conv_systems(CodecRun& run);
int table_write_channel_flags(CodecRun& run);
int table_read_channel_flags(CodecRun& run);
int table_write_conv_modes(CodecRun& run);
int table_read_conv_modes(CodecRun& run);
