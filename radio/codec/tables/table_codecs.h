// The table codecs: one writer and one reader per table, registered in TABLE_CODECS, and
// the write and read orders that run them.
//
// Adding a table's codec:
//   1. write `int table_write_X(CodecRun& run)` and `int table_read_X(CodecRun& run)` in the
//      file of its family (e.g. tables_system.cpp), declared in that family's header;
//   2. include the header in table_codecs.cpp and put the pair into the table's row.
// A writer returns 1, or 0 after recording an image error; it records its descriptor entry
// (present or absent) itself. A reader returns 1 (also for an absent table it may skip) or
// 0 on failure; it sets run.image.current_table first.
// A row without a writer is written absent (FF FF) and succeeds; a row without a reader
// reads nothing and succeeds.
#pragma once
#include <array>
#include <cstdint>

#include "radio/codec/image/image.h"

using TableWriter = int (*)(CodecRun& run);
using TableReader = int (*)(CodecRun& run);

struct TableCodec {
  uint8_t table;  // the table identifier of the row (row t - 1 is table t)
  TableWriter writer;
  TableReader reader;
};

using TableCodecs = std::array<TableCodec, TABLE_COUNT>;
extern const TableCodecs TABLE_CODECS;

// The codec table a context uses (its own, or TABLE_CODECS).
const TableCodecs& codec_table(const CodecContext& ctx);

// ---- write order -----------------------------------------------------------------------------
// Positions 1..69. Each runs its pre-passes (in order), its table's writer and then releases
// its name lists. A pre-pass that fails skips the writer; the releases still run.
constexpr int NO_LIST = -1;
struct WritePosition {
  uint8_t table;
  bool no_writer;                   // the entry is recorded absent, always
  std::array<int8_t, 2> prepasses;  // NameListId values, NO_LIST when unused
  std::array<int8_t, 3> releases;
};
extern const std::array<WritePosition, TABLE_COUNT> WRITE_ORDER;

// 1 or 0 for one write position (1..69); another position shows "ERROR: There is no table
// to write" and fails.
int table_write_dispatch(CodecRun& run, int position);

// ---- read order ----------------------------------------------------------------------------
enum class ReadCondition : uint8_t {
  always,
  format_3,    // descriptor format 3 or more
  revision_4,  // descriptor revision 4 or more
  revision_5,
  never,
};
struct ReadPosition {
  uint8_t table;
  ReadCondition condition;
  std::array<int8_t, 2> releases;
};
extern const std::array<ReadPosition, TABLE_COUNT> READ_ORDER;

// 1 or 0 for one read position (1..69): position 1 is table 17, which the read-back runs
// before its loop over positions 2..N. Another position records image error 34 and fails.
int table_read_dispatch(CodecRun& run, int position);
