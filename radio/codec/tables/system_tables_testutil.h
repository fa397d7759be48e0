// Test helpers of the system, name-list, trunked, frequency-pool and radio tables: a bench
// that writes one table into a fresh image and reads it back, the registry of these
// tables alone, and a whole build and read-back in memory.
#pragma once
#include <initializer_list>
#include <memory>
#include <vector>

#include "radio/codec/image/codec_testutil.h"
#include "radio/codec/tables/table_codecs.h"

// The registry holding only the codecs of these tables (every other row empty).
TableCodecs tables_a_codecs();

// One image under construction for a personality of a band code, with the band plan set
// up, the frequency pool built and the build flags computed, as the build has them before
// its first table.
struct TablesABench {
  std::unique_ptr<Personality> p;
  std::unique_ptr<ImageState> image;
  CodecContext ctx;
  TableCodecs codecs = tables_a_codecs();

  explicit TablesABench(int band_code = 20, int radio_type = 'E');
  CodecRun run() { return CodecRun{ctx, *image, *p}; }
  // Sets up the descriptor (every table absent until written), band plan, pool and flags
  // from the personality as it stands.
  void begin();
  // Fills the lists (their pre-passes), then runs the writer; its result.
  int write(TableWriter writer, std::initializer_list<NameListId> lists = {});
  // The bytes of a written table, from its object header to its image's length; empty
  // when the table is absent.
  std::vector<uint8_t> table_bytes(int table) const;
  // The table's first sub-block (header onward) as bytes, without the object header.
  std::vector<uint8_t> subblock_bytes(int table) const;
  // Makes the image look loaded from files and parses its descriptor, so that readers can
  // run on it; `revision` and `format` override the descriptor's bytes 7 and 6.
  void load(int revision = DESCRIPTOR_REVISION, int format = DESCRIPTOR_FORMAT);
  // The offset of a written table's object header in its image.
  int table_at(int table) const;
  // A new personality (defaults) to read into, with the counts and band of `p`.
  std::unique_ptr<Personality> reader_personality() const;
};

// Both images of a build, as the files would hold them (trailer included).
struct ImageBytes {
  std::vector<uint8_t> eeprom, flash;
};
// Builds the personality (level 4) with ctx's registry into `image`, appends the trailer
// and makes the image look loaded from files; `built` gets the bytes. 1 when it built.
int build_image(CodecContext& ctx, const Personality& p, ImageState& image, ImageBytes& built);
// Reads the loaded image back into `out` (new-personality defaults first). 1 or 0.
int read_image(CodecContext& ctx, ImageState& image, Personality& out);
