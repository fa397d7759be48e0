// The band edge table of band code 35 and the always-absent table slots.
#include "radio/codec/tables/tables_slots.h"

#include <iterator>

#include "radio/codec/tables/option_tables_util.h"
#include "shared/personality/personality.h"

namespace {

// Writes the band edge table for band code 35 and records the slot absent for any other band code.
// The writer picks a row by band index, opens the table and then its sub-block, and puts seven
// records of six bytes each. The readers return 1 without looking at the image, so nothing from
// these slots reaches the personality.
constexpr int BAND_CODE_SPECIAL = 35;
// Serves both as the length of a row and as the count in the sub-block header, so the two agree. A
// row with fewer breakpoints repeats its last one to fill up, as band index 1 does with 941000000.
constexpr int EDGE_RECORDS = 7;

struct BandEdge {
  uint8_t attr_a;
  uint8_t attr_b;
  uint32_t hz;
};
struct BandEdgeRow {
  int band_index;  // -1: any other band index
  BandEdge edges[EDGE_RECORDS];
};

// The breakpoints by band index. The fifth record of band index 6 lies below the fourth,
// as the radio has it.
constexpr BandEdgeRow BAND35_EDGE_TABLE[] = {
    {1,
     {{0x0F, 0xCC, 896000000},
      {0x00, 0x00, 902000000},
      {0x0E, 0x4C, 935000000},
      {0x0E, 0x4C, 941000000},
      {0x0E, 0x4C, 941000000},
      {0x0E, 0x4C, 941000000},
      {0x0E, 0x4C, 941000000}}},
    {2,
     {{0x0F, 0xCC, 403000000},
      {0x0E, 0xCC, 410000000},
      {0x0E, 0x4C, 411000000},
      {0x0D, 0x0C, 420000000},
      {0x0D, 0x04, 429500000},
      {0x0C, 0x04, 431500000},
      {0x0C, 0x04, 431500000}}},
    {3,
     {{0x0F, 0xCC, 440000000},
      {0x0F, 0x4C, 447000000},
      {0x0E, 0x4C, 449000000},
      {0x0E, 0x0C, 454000000},
      {0x0D, 0x0C, 457000000},
      {0x0D, 0x04, 462000000},
      {0x0C, 0x04, 467500000}}},
    {4,
     {{0x0F, 0xCC, 470000000},
      {0x0F, 0x4C, 478000000},
      {0x0E, 0x4C, 479000000},
      {0x0D, 0x0C, 488000000},
      {0x0D, 0x04, 499000000},
      {0x0C, 0x04, 501000000},
      {0x0C, 0x04, 501000000}}},
    {5,
     {{0x0F, 0xCC, 136000000},
      {0x0F, 0x4C, 140000000},
      {0x0E, 0x4C, 141000000},
      {0x0E, 0x44, 144000000},
      {0x0D, 0x44, 145000000},
      {0x0D, 0x04, 148000000},
      {0x0C, 0x04, 149000000}}},
    {6,
     {{0x0F, 0xCC, 150000000},
      {0x0F, 0x4C, 156000000},
      {0x0E, 0x4C, 157000000},
      {0x0E, 0x44, 163500000},
      {0x0D, 0x04, 145000000},
      {0x0D, 0x04, 168000000},
      {0x0C, 0x04, 169000000}}},
    {-1,
     {{0x0F, 0xCC, 806000000},
      {0x00, 0x00, 825000000},
      {0x0E, 0x4C, 851000000},
      {0x0E, 0x4C, 870000000},
      {0x0E, 0x4C, 870000000},
      {0x0E, 0x4C, 870000000},
      {0x0E, 0x4C, 870000000}}},
};

// Takes the first match, so the -1 row must stay last: any row placed after it could not be
// reached. Band index 3 gives the row from 440000000, while 0 or 9 falls through to the one from
// 806000000.
const BandEdgeRow& band_edge_row(int band_index) {
  for (const BandEdgeRow& row : BAND35_EDGE_TABLE)
    if (row.band_index == band_index || row.band_index == -1) return row;
  // Reached only if the table had no -1 row; the last row would then serve.
  return BAND35_EDGE_TABLE[std::size(BAND35_EDGE_TABLE) - 1];
}

}  // namespace

int table_write_band_edges(CodecRun& run) {
  ImageState& im = run.image;
  const PersonalityHeader& h = run.personality.header;
  if (get(h, hdr::BAND_CODE) != BAND_CODE_SPECIAL)
    return descriptor_entry_set_absent(im, TableId::band_edges);
  if (!table_begin(im, TableId::band_edges) ||
      !subblock_begin(im, TableId::band_edges, EDGE_RECORDS))
    return 0;
  TableOut out(im, TableId::band_edges);
  // A record is the two attribute bytes and then the frequency in hertz as 32 bits. The first put
  // that fails ends the write with 0.
  for (const BandEdge& e : band_edge_row(get(h, hdr::BAND_INDEX)).edges)
    if (!out.u8(e.attr_a) || !out.u8(e.attr_b) || !image_put_u32(im, out.store, e.hz)) return 0;
  return 1;
}

// The edges follow from the band code and band index alone, so they hold no setting to recover.
int table_read_band_edges(CodecRun&) {
  return 1;
}

int table_read_absent(CodecRun&) {
  return 1;
}
