// Test bench of the key map, Taven output, siren, network, Secuvox and tone sequence
// tables: one table written into an image whose descriptor has every other table absent,
// its bytes, and reading it back into a personality of new-personality defaults.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "radio/codec/image/codec_testutil.h"
#include "radio/codec/tables/table_codecs.h"

struct TabDBench {
  CodecContext ctx = codec_test_context();
  std::unique_ptr<ImageState> image = codec_image();
  std::unique_ptr<Personality> p = codec_personality(20);

  explicit TabDBench(int radio_type = 'E');
  CodecRun run() { return CodecRun{ctx, *image, *p}; }
  // Runs a writer as its write position does (a refused store fails it). 1 or 0.
  int write(TableWriter writer);
  bool absent(int table);
  // The bytes of a present table after its object header, up to the next table of its
  // image or its image's length (empty when absent).
  std::vector<uint8_t> body(int table);
  // The fixed part and records of a present table (after its sub-block header).
  std::vector<uint8_t> data(int table) {
    auto b = body(table);
    return b.size() < 4 ? b : std::vector<uint8_t>(b.begin() + 4, b.end());
  }
  // Makes the image look loaded from files with the given descriptor format and revision,
  // and gives a personality of new-personality defaults to read into.
  std::unique_ptr<Personality> load(int revision = DESCRIPTOR_REVISION,
                                    int format = DESCRIPTOR_FORMAT);
  // Runs a reader (or, by read position, what the read order runs there) into q.
  int read(TableReader reader, Personality& q);
  int read_position(int position, Personality& q);
};

// "07 FF 01" for readable failures.
std::string tabd_hex(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> tabd_bytes(std::initializer_list<int> v);
