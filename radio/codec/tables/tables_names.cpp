// The name tables 10, 11, 12, 16 and 40, and table 17 (counts, band and set names).
#include "radio/codec/tables/tables_names.h"

#include <algorithm>
#include <cmath>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/image/image_read.h"
#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/name_tables.h"
#include "radio/codec/tables/option_tables_util.h"
#include "shared/personality/personality.h"

namespace {

using N = NameListId;

// Each name table is written and read through one shared spec, so both directions use the same
// list and layout.
constexpr NameTableSpec SYSTEM_NAMES{
    TableId::system_names, N::systems, 2, {1, 1}, true, true, true};
constexpr NameTableSpec GROUP_NAMES{TableId::group_names, N::groups, 2, {2, 1}};
constexpr NameTableSpec CHANNEL_NAMES{TableId::channel_names, N::channels, 2, {2, 1}};
constexpr NameTableSpec GROUP_SET_NAMES{TableId::group_set_names, N::group_sets};
constexpr NameTableSpec ICALL_NAMES{TableId::icall_names, N::icalls};

// ---- table 17 ----
constexpr int COUNTS_FIXED_SIZE = 38;
// The counts in bytes 0 .. 21, two bytes each, in this order.
constexpr Section COUNTED[] = {
    Section::systems,       Section::group_sets,   Section::groups,        Section::call_sets,
    Section::calls,         Section::trunked_sets, Section::trunked_freqs, Section::conv_sets,
    Section::conv_channels, Section::phone_sets,   Section::phone_calls,
};
// The eleven counts before this take 22 bytes.
constexpr int TEXT_POOL_COUNT_AT = 22;
constexpr int BAND_KIND_AT = 27;
constexpr int BAND_INDEX_AT = 28;
constexpr int BAND_CODE_AT = 29;
// Two 4-byte values, here and at 34, fill the fixed area up to its 38 bytes.
constexpr int TX_HIGH_AT = 30;
constexpr int RX_HIGH_AT = 34;
// The band code an image without one stands for.
constexpr int BAND_CODE_DEFAULT = 20;
// The set name lists of sub-blocks 1 .. 4.
constexpr N SET_LISTS[] = {N::trunk_sets, N::conv_sets, N::icall_sets, N::phone_sets};

uint32_t hz_of_mhz(double mhz) {
  const double hz = mhz * 1000000.0;
  // Written as a negated test so that NaN gives 0 as well, like zero and negative values.
  if (!(hz > 0.0)) return 0;
  // The limit comes before the conversion, because converting a double that doesn't fit uint32_t
  // is undefined. Fractions of a Hz are dropped.
  return hz >= 4294967295.0 ? 4294967295u : uint32_t(std::trunc(hz));
}

int counts_write(CodecRun& run) {
  ImageState& im = run.image;
  const Personality& p = run.personality;
  const PersonalityHeader& h = p.header;
  TableOut out(im, TableId::set_names);
  // This sub-block has fixed bytes only and a record count of 0. What follows must add up to 38
  // bytes in the order the reader's offsets expect: 22 + 2 + 3 + 3 + 4 + 4.
  if (!subblock_header_write(im, out.store, SUBBLOCK_HEADER_SIZE,
                             SUBBLOCK_HEADER_SIZE + COUNTS_FIXED_SIZE, 0, NAME_WIDTH))
    return 0;
  for (Section s : COUNTED)
    if (!out.u16(section_count(p, s))) return 0;
  // Clamped at both ends, so a negative count can't wrap into a large one.
  if (!out.u16(std::clamp(im.text_pool.count, 0, POOL_CAPACITY))) return 0;
  // Three zero bytes at 24 to 26 bring the band kind to its place at 27.
  for (int i = 0; i < 3; ++i)
    if (!out.u8(0)) return 0;
  // Only the high band edges are written; the low ones have no place in this table.
  return out.u8(get(h, hdr::BAND_KIND)) && out.u8(get(h, hdr::BAND_INDEX)) &&
         out.u8(get(h, hdr::BAND_CODE)) &&
         image_put_u32(im, out.store, hz_of_mhz(get(h, hdr::BAND_TX_HIGH))) &&
         image_put_u32(im, out.store, hz_of_mhz(get(h, hdr::BAND_RX_HIGH)));
}

int u16_at(const SubBlockFields& f, int i) {
  // The high byte comes first: 0x01, 0x2C gives 300.
  return f.fixed(i, 0) << 8 | f.fixed(i + 1, 0);
}

uint32_t u32_at(const SubBlockFields& f, int i) {
  // The upper half is made unsigned before the shift, since 0xFFFF << 16 would overflow an int.
  return uint32_t(u16_at(f, i)) << 16 | uint32_t(u16_at(f, i + 2));
}

void counts_read(CodecRun& run, const SubBlockFields& f) {
  Personality& p = run.personality;
  PersonalityHeader& h = p.header;
  int at = 0;
  for (Section s : COUNTED) {
    // A count from the image is cut to the section's capacity, so it can't claim entries the
    // section has no room for.
    section_count_set(p, s, std::min(u16_at(f, at), section_info(s).capacity));
    at += 2;
  }
  run.image.text_pool.count = std::min(u16_at(f, TEXT_POOL_COUNT_AT), POOL_CAPACITY);
  set(h, hdr::BAND_KIND, uint8_t(f.fixed(BAND_KIND_AT, 0)));
  set(h, hdr::BAND_INDEX, uint8_t(f.fixed(BAND_INDEX_AT, 0)));
  const int code = f.fixed(BAND_CODE_AT, 0);
  set(h, hdr::BAND_CODE, uint8_t(code == 0 ? BAND_CODE_DEFAULT : code));
  // Images with the full fixed area carry their high edges, and the low edges in the header stay
  // as they are. A shorter area gets its limits from the band code below.
  if (f.sb.fixed_size >= COUNTS_FIXED_SIZE) {
    // Kept to the Hz: an edge cut to whole MHz would make the editor refuse frequencies
    // near the top of the band that the radio takes.
    set(h, hdr::BAND_TX_HIGH, double(u32_at(f, TX_HIGH_AT)) / 1000000.0);
    set(h, hdr::BAND_RX_HIGH, double(u32_at(f, RX_HIGH_AT)) / 1000000.0);
    return;
  }
  BandLimits b;
  // For a band code without known limits, the kind and index just read from the image remain and
  // the edges are not touched.
  if (!band_limits(get(h, hdr::BAND_CODE), b)) return;
  set(h, hdr::BAND_KIND, uint8_t(b.kind));
  set(h, hdr::BAND_INDEX, uint8_t(b.index));
  set(h, hdr::BAND_TX_LOW, b.tx_low);
  set(h, hdr::BAND_TX_HIGH, b.tx_high);
  set(h, hdr::BAND_RX_LOW, b.rx_low);
  set(h, hdr::BAND_RX_HIGH, b.rx_high);
}

}  // namespace

int table_write_system_alpha(CodecRun& run) {
  return name_table_write(run, SYSTEM_NAMES);
}
int table_read_system_alpha(CodecRun& run) {
  return name_table_read(run, SYSTEM_NAMES);
}
int table_write_group_alpha(CodecRun& run) {
  return name_table_write(run, GROUP_NAMES);
}
int table_read_group_alpha(CodecRun& run) {
  return name_table_read(run, GROUP_NAMES);
}
int table_write_channel_alpha(CodecRun& run) {
  return name_table_write(run, CHANNEL_NAMES);
}
int table_read_channel_alpha(CodecRun& run) {
  return name_table_read(run, CHANNEL_NAMES);
}
int table_write_group_set_alpha(CodecRun& run) {
  return name_table_write(run, GROUP_SET_NAMES);
}
int table_read_group_set_alpha(CodecRun& run) {
  return name_table_read(run, GROUP_SET_NAMES);
}
int table_write_icall_alpha(CodecRun& run) {
  return name_table_write(run, ICALL_NAMES);
}
int table_read_icall_alpha(CodecRun& run) {
  return name_table_read(run, ICALL_NAMES);
}

int table_write_set_alphas(CodecRun& run) {
  ImageState& im = run.image;
  // The counts must come first and the name lists after them in SET_LISTS order, since the reader
  // tells the sub-blocks apart by position alone.
  if (!table_begin(im, TableId::set_names) || !counts_write(run)) return 0;
  const Store s = table_store(im, TableId::set_names);
  for (N list : SET_LISTS) {
    // Checked before the count is cut to one byte for the sub-block header.
    if (!name_list_limit_check(im, list)) return 0;
    const NameList& names = im.lists[list];
    // An empty list gets a header too, because the reader expects a sub-block for each list.
    if (!subblock_header_write(im, s, SUBBLOCK_HEADER_SIZE, SUBBLOCK_HEADER_SIZE,
                               uint8_t(name_list_count(names)), NAME_WIDTH) ||
        !name_records_write(im, s, names))
      return 0;
  }
  return 1;
}

int table_read_set_alphas(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::set_names, TableNeed::required, at)) return 0;
  const Store s = table_store(run.image, TableId::set_names);
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::set_names, at, sb)) return 0;
  // The counts are stored before the names are read, so they remain changed if a later sub-block
  // fails.
  counts_read(run, SubBlockFields{run.image, s, sb});
  for (N list : SET_LISTS) {
    // The same view is input and output, so each call moves on from the sub-block just read.
    if (!table_subblock_next(run, TableId::set_names, sb, sb)) return 0;
    if (!name_records_read(run.image, s, sb, sb.records, run.image.lists[list])) return 0;
  }
  return 1;
}
