// The name tables of systems, groups, channels, group sets and individual calls (tables
// 10, 11, 12, 16 and 40), and table 17: the record counts, the band and the names of the
// trunked, conventional, individual-call and phone-call sets. The read-back reads table 17
// before any other table.
#pragma once
#include "radio/codec/image/image.h"

int table_write_system_alpha(CodecRun& run);  // table 10
int table_read_system_alpha(CodecRun& run);
int table_write_group_alpha(CodecRun& run);  // table 11
int table_read_group_alpha(CodecRun& run);
int table_write_channel_alpha(CodecRun& run);  // table 12
int table_read_channel_alpha(CodecRun& run);
int table_write_group_set_alpha(CodecRun& run);  // table 16
int table_read_group_set_alpha(CodecRun& run);
int table_write_icall_alpha(CodecRun& run);  // table 40
int table_read_icall_alpha(CodecRun& run);

// Table 17. The writer stores the header's counts (and the text pool's), the band code,
// index and kind and the two high band edges in MHz x 1000000, then the four set name
// lists, each checked against its limit first. The reader (required) restores the counts,
// each clamped to its section's capacity (the text pool's to the pool's), the band and the
// band edges (kept to the Hz, or from the band table for an image without them), and
// fills the four lists positionally.
int table_write_set_alphas(CodecRun& run);
int table_read_set_alphas(CodecRun& run);
