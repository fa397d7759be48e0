// Test bench of the option table codecs (signalling, menus, macros, power-up, knobs, wide
// scan, status, regroup): write tables through their write positions into a fresh image,
// look at their bytes, make the image look loaded and read tables back through their read
// positions into a personality that holds the same systems, sets and members.
#pragma once
#include <memory>
#include <vector>

#include "radio/codec/image/codec_testutil.h"
#include "radio/codec/tables/table_codecs.h"

// The option tables, in table order.
constexpr int OPTION_TABLES[] = {29, 30, 31, 32, 33, 34, 37, 38, 47,
                                 49, 53, 55, 56, 57, 58, 59, 60, 61};
// A registry with the built-in codecs of the option tables only.
TableCodecs option_table_codecs();
// The bytes of a present table from its object header to the next table of its image (or
// the image's end); empty for an absent table.
std::vector<uint8_t> table_image_bytes(ImageState& image, int table);

// The write and read positions of a table (0 when it has none).
int write_position_of(int table);
int read_position_of(int table);

struct TableBench {
  CodecContext ctx = codec_test_context();
  std::unique_ptr<ImageState> image = codec_image();
  std::unique_ptr<Personality> p = codec_personality(20);
  std::unique_ptr<Personality> back;  // the read-back personality (after load())
  TableCodecs codecs = option_table_codecs();

  TableBench();
  CodecRun run() { return CodecRun{ctx, *image, *p}; }
  CodecRun read_run() { return CodecRun{ctx, *image, *back}; }
  // Runs the write position of each table in turn (pre-passes, writer, releases). 1 or 0.
  int write(std::initializer_list<int> tables);
  bool absent(int table);
  // The bytes of a present table from its object header to the next table of its image
  // (or the image's end).
  std::vector<uint8_t> table_bytes(int table);
  // The bytes of a present table from its first sub-block header (after the object header).
  std::vector<uint8_t> body(int table);
  // Stores the descriptor CRC, marks both images loaded, parses the descriptor with the
  // given revision and prepares `back`: new-personality defaults holding p's header,
  // systems, sets, members and preset calls, and the power-up flags that the system
  // table restores before these tables are read.
  void load(int revision = DESCRIPTOR_REVISION);
  // Runs the read position of a table into `back`. 1 or 0.
  int read(int table);
  // Runs read positions 2 .. N into `back`, as the read-back does after table 17. 1 or 0.
  int read_all();
};

// ---- fixture personalities ----
// Systems "T1" (trunked, group set "GS0" of 5 groups G00..G04), "C1" (conventional, set
// "CS0" of 2 channels C00, C01) and "T2" (trunked, group set "GS1" of 4 groups G10..G13),
// phone set "PS0" with phone calls P00..P02 used by T1, call set "IS0" with calls
// I00, I01 used by T2, programmable phone calls "PP0".."PP3" and individual calls
// "IP0", "IP1".
void add_three_systems(Personality& p);
