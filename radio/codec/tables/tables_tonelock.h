// The Tonelock table (27), the alternate channel table (35) and the alternate channel name
// table (36), with the encoding of Tonelock codes.
//
// The radio keeps each distinct Tonelock code (with its STE and transmit marks) once, in
// table 27, and refers to it by position. The conventional-channel writer (table 24) pools
// the channels' codes; table 27's writer pools the alternate channels' codes before it
// writes the pool, so that every position table 35 stores lies inside table 27.
//
// A code is a tone when its text holds a '.' ("67.0", 6.7 to 211.4 Hz) and otherwise a
// digital code of octal digits ("023", at most 777). A code that cannot be encoded stops
// the build with image error 49; a full pool stops it with error 31.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "radio/codec/image/image.h"

// a b c (decimal digits) -> a x 64 + b x 8 + c, and back.
unsigned tonelock_code_pack(unsigned code);
unsigned tonelock_code_unpack(unsigned packed);

// The two bytes of table 27's record for a code (as pooled: blanks around it ignored), its
// first attribute (STE mark) and its transmit mark, with the partner substitutions of a
// digital code. 1, or 0 when the code cannot be encoded.
int tonelock_record_encode(const CodecRun& run, std::string_view code, uint8_t attr_a,
                           uint8_t attr_b, uint8_t out[2]);
// 1 when the code can be encoded (an empty code is not a code: 0).
int tonelock_code_valid(std::string_view code);

// Pools a record's code: its pool index, INDEX_NONE for an empty code, or -1 with image
// error 49 (a code that cannot be encoded) or 31 (the pool is full).
int tonelock_pool_code(ImageState& image, std::string_view code, uint8_t attr_a, uint8_t attr_b);

int table_write_tonelock(CodecRun& run);  // table 27
int table_read_tonelock(CodecRun& run);
int table_write_alt_channels(CodecRun& run);  // table 35
int table_read_alt_channels(CodecRun& run);
int table_write_alt_channel_alpha(CodecRun& run);  // table 36
int table_read_alt_channel_alpha(CodecRun& run);
