// Test rig for single-table golden bytes and read-backs of the set-based tables: an image
// with a level-4 descriptor (every table absent), a personality from the new-personality
// defaults with its band plan set up, and the table bytes a writer produced.
#pragma once
#include <memory>
#include <vector>

#include "radio/codec/image/codec_testutil.h"
#include "radio/codec/tables/table_codecs.h"

struct TableRig {
  CodecContext ctx = codec_test_context();
  std::unique_ptr<ImageState> image = codec_image();
  std::unique_ptr<Personality> p;
  explicit TableRig(int band_code = 20, int radio_type = 'E');
  CodecRun run() { return CodecRun{ctx, *image, *p}; }
  CodecRun run_on(Personality& q) { return CodecRun{ctx, *image, q}; }
  // Runs a writer as a write position does (the store-overflow flag counts).
  int write(TableWriter writer);
  // Fills one name list as the write order's pre-pass does.
  void prepass(NameListId list);
  // The bytes of a present table, from its object header to the end of its image; empty
  // for an absent table.
  std::vector<uint8_t> bytes(int table);
  bool absent(int table);
  // Makes the images look loaded from files (trailer room included), format 6, revision
  // 12, and returns a personality to read into: the defaults with this one's header (its
  // counts and band), as table 17 would have restored them.
  std::unique_ptr<Personality> reader();
};

// Bytes as hex text ("07 FF 01"), for readable failures.
std::string hex_bytes(const std::vector<uint8_t>& bytes, size_t from = 0, size_t n = SIZE_MAX);
