// Helpers shared by the set-based tables (groups and scan lists, conventional channels,
// calls, option keys, Tonelock and dial strings): member counts that must fit a one-byte
// sub-block count, the kinds of system a personality holds, and the in-order walk over the
// sub-blocks of an opened table.
#pragma once

#include "radio/codec/image/image.h"
#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/option_tables_util.h"
#include "shared/personality/personality.h"

// The largest count a sub-block header holds.
constexpr int SUBBLOCK_COUNT_MAX = 255;

// 1 when a sub-block of n records can announce them; otherwise image error 48 and 0.
int subblock_count_fits(ImageState& image, int n);
// 1 when every set of kind k, with `extra` records besides its members, fits a sub-block;
// otherwise image error 48 and 0.
int sets_fit_subblocks(ImageState& image, const Personality& p, SetKind k, int extra = 0);

// Byte +10 of an individual-call record (preset or of a set): 1 marks an All Call.
constexpr U8Field ICALL_KIND{10};
constexpr uint8_t ICALL_KIND_ALL = 1;

// A system of the personality (within its count) that is conventional; any other system
// in use (type 'T' or 0) is written as trunked.
bool system_is_conv(const Personality& p, int i);
bool personality_has_trunked_system(const Personality& p);
bool personality_has_conv_system(const Personality& p);

// Sub-block k of the table opened at `at`, walked in order: k = 0 opens the first, every
// later k the one after `sb`. 1, or 0 with error 36 when it passes the loaded bytes.
int subblock_step(CodecRun& run, TableId table, int at, int k, SubBlockView& sb);

// ceil(n / 8): the bytes of a member bit mask.
constexpr int mask_bytes(int n) {
  return n > 0 ? (n + 7) / 8 : 0;
}

// ---- tables written earlier into the image being built ----
// The offset of `table`'s object header when the image being built holds it: its entry in
// the descriptor is present and points below the image's length at an object header of
// that table. -1 otherwise (never written, written absent, or another table there).
int table_written_at(const ImageState& image, TableId table);
// Sub-block k of a table written into the image being built, walked within the image's
// length. 1, or 0 when the table or its sub-block k is not there.
int table_written_subblock(const ImageState& image, TableId table, int k, SubBlockView& sb);
