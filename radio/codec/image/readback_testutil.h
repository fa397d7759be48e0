// Test helpers of the read-back and the special configuration: registries of recording
// readers and a hand-built image of a few present tables of each kind.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "radio/codec/image/image_walk.h"
#include "radio/codec/tables/table_codecs.h"

// ---- recording readers ----
struct TableRead {
  int table;
  bool present;  // the table's entry, as readers find it, is not absent
};
// What the recording readers saw, in the order they ran.
std::vector<TableRead>& tables_read();
std::vector<int> tables_read_ids();
// A registry with no writers and a recording reader for every table. The reader of table 17
// stands in for the real one by restoring one system, so that the personality read back
// can be written (a personality file holds at least one system).
TableCodecs recording_codecs();
// A registry with no writers and no readers.
TableCodecs empty_registry();
// The stand-in reader of table 17 alone.
int table17_stand_in(CodecRun& run);

// ---- a hand-built image ----
// Descriptor of n slots (name "FIXTURE"), every table absent except:
//   table 1  single, flash:  fixed 12 bytes 0x10.., 2 records of 12 bytes 0x40..
//   table 14 single, flash:  fixed 50 bytes 0, 3 records of 10 bytes 0
//   table 6  multi, flash:   2 sub-blocks, each fixed 2 bytes (k+1, 5) and 2 records of 4
//                            bytes (0xA0 + 4k + i, ...)
//   table 34 plain, flash:   object header and 4 bytes 0x31..0x34 (10 bytes), followed
//                            directly by table 10
//   table 10 single, flash:  fixed 2 bytes, 1 record of 8
//   table 15 single, EEPROM: fixed 16 bytes 0, 1 record of 12
//   table 2  single, flash:  fixed 8 bytes, no records; its entry says kind 2
// The descriptor CRC is stored; no trailer.
struct ImageFixture {
  std::unique_ptr<ImageState> image;
  int n;
  explicit ImageFixture(int slots = TABLE_COUNT);
  // The object header offset of a present table.
  int start(int table) const;
  // Sub-block k of a present single or multi table.
  SubBlockView sub(int table, int k = 0) const;
  // Appends the trailer and makes the image look loaded from files as the read-back has
  // it: loaded bytes the whole images, lengths 3N + 20 and 0.
  void as_loaded();
};
