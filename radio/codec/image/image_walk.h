// Finding tables and walking their sub-blocks in image bytes that may have come from
// outside (a radio, a file): every look-up is bounded by a limit the caller gives, a slot
// beyond the descriptor's N is no entry, and a walk always moves forward.
#pragma once
#include "radio/codec/image/image.h"

// A table's recorded address, or TABLE_ABSENT for an unknown table, an absent one, and
// one whose slot lies at or beyond the descriptor's N slots (the bytes there are table
// data, not entries). For a slot inside the descriptor the entry's type, kind and storage
// are copied into the catalogue copy, as descriptor_entry_get does.
uint16_t descriptor_entry_find(ImageState& image, int table);
inline uint16_t descriptor_entry_find(ImageState& image, TableId t) {
  return descriptor_entry_find(image, table_number(t));
}

// The bytes of image s that were loaded into it from a file (read-back), within its buffer.
int image_loaded(const ImageState& image, Store s);

// One sub-block as the image holds it.
struct SubBlockView {
  int header = 0;      // offset of its 4-byte header
  int fixed = 0;       // first byte of the fixed part (header + 4)
  int fixed_size = 0;  // data offset - header length
  int records = 0;     // first byte of the first record
  int count = 0;
  int record_size = 0;
  int end = 0;  // the byte after the last record
};

// Reads the sub-block header at `header` in image s. 1 when the 4 header bytes lie below
// `limit` and the data offset is at least 4 and at least the header length, so that the
// sub-block's end, and every sub-block after it, lies further on; 0 otherwise. The fixed
// part and the records may pass the limit: callers compare `end` with what they allow.
int subblock_at(const ImageState& image, Store s, int header, int limit, SubBlockView& out);

// Where the header of the sub-block after `sb` lies: its end rounded up to even.
constexpr int subblock_next_header(const SubBlockView& sb) {
  return (sb.end + 1) & ~1;
}
