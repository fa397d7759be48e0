// Table 9, the frequency pool with the band plan it was built on, and table 5, the trunked
// frequency sets as pool indexes (one sub-block per set); with the offsets of table 5's
// sub-blocks that table 3 stores.
#pragma once
#include <string_view>

#include "radio/codec/image/image.h"

// The fixed part of each of table 5's sub-blocks: the set's name index and a 0.
constexpr int TRUNK_CHANNEL_FIXED_SIZE = 2;
// The bytes of one trunked frequency in table 5: its TX index and a 0xFF byte, and on the
// bands with their own receive frequencies (band indexes other than 0, 1, 11 and 13) its RX
// index and a 0xFF byte as well.
int trunk_channel_record_size(int band_index);

// The offset of the sub-block of the first trunked set named `name` in table 5, counted
// from the first byte of its first sub-block (the sum over the sets before it of
// 4 + fixed size + frequency count x record size); 0 when no set has the name.
int trunk_set_subblock_offset(const Personality& p, std::string_view name, int fixed_size,
                              int record_size);
// The index of the set whose sub-block starts at `offset` in the image's table 5, found by
// walking its sub-block headers within the loaded bytes; 0 when none does (also for an
// absent table 5).
int trunk_set_index_at(ImageState& image, int offset);

int table_write_freq_pool(CodecRun& run);
int table_read_freq_pool(CodecRun& run);
int table_write_trunk_channels(CodecRun& run);  // table 5
int table_read_trunk_channels(CodecRun& run);
