// Table 63, the band edge table of band code 35, and the table slots that every image
// records absent (13, 25, 26, 28, 41, 42 and 45). None of them is read back.
#pragma once
#include "radio/codec/image/image.h"

int table_write_band_edges(CodecRun& run);
int table_read_band_edges(CodecRun& run);
// Records table T absent (descriptor entry FFFF) and writes nothing: the slots that every
// image records absent.
template <TableId T>
int table_write_absent(CodecRun& run) {
  return descriptor_entry_set_absent(run.image, T);
}
// Readers of the absent slots: nothing to read, 1.
int table_read_absent(CodecRun& run);
