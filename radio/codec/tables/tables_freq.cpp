// Table 9 (the frequency pool and its band plan) and table 5 (trunked channels).
#include "radio/codec/tables/tables_freq.h"

#include <algorithm>

#include "radio/codec/image/image_read.h"
#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/option_tables_util.h"
#include "radio/codec/tables/table_encodings.h"
#include "radio/codec/tables/tables_system.h"
#include "shared/personality/lookups.h"

namespace {

// Converts the frequency pool and the trunked sets to and from their image tables. Table 9 stores
// the band plan followed by the pool records, and table 5 stores each set's frequencies as indexes
// into that pool. The pool must therefore be complete before table 5 is written, and table 9 must
// be read before table 5, because decoding an index needs both the pool and the plan's base
// frequencies. The personality's band index decides whether receive frequencies are stored or
// worked out from the transmit side.
constexpr int ENTRY_BYTES = 2;  // a pool index and a 0xFF byte

// Byte E0 of a pool record.
constexpr uint8_t E0_PREAMP = 0x20;
// What this bit means depends on the band plan: either a 5000 Hz step or the split-range flag. The
// writer and reader below choose between them.
constexpr uint8_t E0_STEP_FLAG = 0x10;
// In the 2-byte form the channel has 12 bits, its top four sharing this byte with the flags. The
// 4-byte form keeps the low nibble clear and gives the channel two bytes of its own.
constexpr uint8_t E0_CHANNEL_HIGH = 0x0F;
constexpr uint8_t E3_NARROW = 0x01;
constexpr uint16_t STEP_5000 = 5000, STEP_6250 = 6250;

// Decides both the record size and whether the reader derives the receive frequency, so the two
// must keep using this one test.
bool tx_only_band(int band_index) {
  return band_index == 0 || band_index == 1 || band_index == 11 || band_index == 13;
}

// Oscillator shift 1..4 in bits 0xC0.
uint8_t osc_bits(uint8_t osc) {
  // Shift 3 becomes (3 - 1) << 6 = 0x80. A value outside 1..4 is stored as 0, which reads back as
  // shift 1.
  return osc >= 1 && osc <= 4 ? uint8_t((osc - 1) << 6) : 0;
}
uint8_t osc_of_bits(int e0) {
  return uint8_t(((e0 >> 6) & 0x03) + 1);
}

// Packs one pool entry. Channel 0x0ABC with shift 3 and preamp gives E0 = 0x80 | 0x20 = 0xA0, so
// the short form is AA BC and the wide form A0 0A BC plus the narrow byte. The short form has no
// place for the narrow flag.
int pool_record_write(TableOut& out, const ImageState& im, const FreqPoolEntry& e, int band_index,
                      bool wide_form) {
  uint8_t e0 = osc_bits(e.osc_shift);
  if (e.flags & FREQ_FLAG_PREAMP) e0 |= E0_PREAMP;
  // When the plan has a step, the records need not tell it, and band indexes 0 and 13 use the bit
  // for the split range instead.
  const bool split_flag = im.plan.step != 0 && (band_index == 0 || band_index == 13);
  if (split_flag ? (e.flags & FREQ_FLAG_SPLIT_RANGE) != 0 : e.step == STEP_5000) e0 |= E0_STEP_FLAG;
  if (!wide_form)
    return out.u8(e0 | ((e.channel >> 8) & E0_CHANNEL_HIGH)) && out.u8(e.channel & 0xFF);
  return out.u8(e0) && out.u8(e.channel >> 8) && out.u8(e.channel & 0xFF) &&
         out.u8((e.flags & FREQ_FLAG_NARROW) ? E3_NARROW : 0);
}

FreqPoolEntry pool_record_read(const SubBlockFields& f, int r, uint16_t plan_step, bool wide_form) {
  FreqPoolEntry e;
  const int e0 = f.record(r, 0, 0);
  e.osc_shift = osc_of_bits(e0);
  if (e0 & E0_PREAMP) e.flags |= FREQ_FLAG_PREAMP;
  // A step in the plan applies to every record. Only without one does the bit choose between 5000
  // and 6250 Hz, which is why the plan has to be decoded before the records.
  if (plan_step != 0) {
    e.step = plan_step;
  } else if (e0 & E0_STEP_FLAG) {
    e.step = STEP_5000;
    e.flags |= FREQ_FLAG_SPLIT_RANGE;
  } else {
    e.step = STEP_6250;
  }
  if (wide_form) {
    e.channel = uint16_t(f.record(r, 1, 0) << 8 | f.record(r, 2, 0));
    if (f.record(r, 3, 0) & E3_NARROW) e.flags |= FREQ_FLAG_NARROW;
  } else {
    e.channel = uint16_t((e0 & E0_CHANNEL_HIGH) << 8 | f.record(r, 1, 0));
  }
  return e;
}

// Joins four fixed bytes, high byte first: 30 0A 95 80 gives 806000000 Hz.
uint32_t fixed_u32(const SubBlockFields& f, int i) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v = v << 8 | uint32_t(f.fixed(i + k, 0));
  return v;
}

// ---- table 5 ---------------------------------------------------------------------------------
struct SetFlags {
  int preamp;
  int narrow;
};

// Both flags belong to the whole set, so each of its frequencies is looked up in the pool with the
// same pair.
SetFlags set_flags(const TrunkedFrequencySetRecord& ts) {
  return {get(ts, tset::TRUNKED_SET_FLAGS) & 0x01, get(ts, tset::BANDWIDTH_FLAGS) & 0x01};
}

// Shift and flags take part in the lookup along with the frequency, so they must match those the
// pool entry was made with. An empty frequency (0.0) is stored as index 0xFF.
int entry_write(TableOut& out, const ImageState& im, double mhz, uint32_t base, uint8_t osc,
                SetFlags flags) {
  return out.u8(pool_index_encode(im, mhz, base, osc, flags.preamp, flags.narrow)) && out.u8(0xFF);
}

// Writes one set as header, fixed part and records. Two frequencies with their own receive side
// give the header 4, 6, 2, 4: header size, data offset, count and record size.
int trunk_set_write(CodecRun& run, TableOut& out, int s, int record_size) {
  const Personality& p = run.personality;
  ImageState& im = run.image;
  const TrunkedFrequencySetRecord& ts = p.trunked_sets[size_t(s)];
  const MemberRange r = set_members(p, SetKind::trunked, s);
  if (!subblock_header_write(im, out.store, SUBBLOCK_HEADER_SIZE,
                             SUBBLOCK_HEADER_SIZE + TRUNK_CHANNEL_FIXED_SIZE, uint8_t(r.count),
                             uint8_t(record_size)))
    return 0;
  // The name is stored as its position in the trunk_sets list, so that list must be filled before
  // this table is written.
  if (!out.u8(name_index_encode(im.lists[NameListId::trunk_sets], get(ts, tset::NAME))) ||
      !out.u8(0))
    return 0;
  const SetFlags flags = set_flags(ts);
  for (int m = r.first; m < r.end(); ++m) {
    const TrunkedFrequencyRecord& f = p.trunked_freqs[size_t(m)];
    const uint8_t osc = get(f, tfrq::OSC_SHIFT);
    if (!entry_write(out, im, get(f, tfrq::TX_FREQ), im.plan.tx_base, osc, flags)) return 0;
    // A record wider than one entry means the band stores its receive frequencies. Testing the
    // announced size keeps the bytes written in step with the header.
    if (record_size > ENTRY_BYTES &&
        !entry_write(out, im, get(f, tfrq::RX_FREQ), im.plan.rx_base, osc, flags))
      return 0;
  }
  return 1;
}

// The receive frequency of the bands whose trunked channels carry none.
double rx_derived(double tx, int band_index) {
  // An empty channel has to stay empty; without this test, 0.0 on bands 1 and 11 would turn into
  // 39.0.
  if (tx <= 0.0) return 0.0;
  // 896.0125 gives 935.0125, while 902.5 lies above the limit and is received on its own
  // frequency.
  if (band_index == 1 || band_index == 11) return tx <= 902.0001 ? tx + 39.0 : tx;
  // 826.0 gives 871.0 because the upper limit leaves a small margin, but 806.0 lies just below the
  // lower limit and stays as it is.
  return tx >= 806.0001 && tx <= 826.0001 ? tx + 45.0 : tx;
}

// A frequency from a pool index; the pool entry's shift and flags go to the record and set.
double entry_read(const ImageState& im, int index, uint32_t base, TrunkedFrequencyRecord& f,
                  TrunkedFrequencySetRecord& ts) {
  // Index 0xFF marks an empty frequency, and an index past the pool is treated the same way.
  // Taking the smaller of count and capacity keeps the access inside the array even if the count
  // is too large.
  if (index == INDEX_BYTE_NONE || index >= std::min(im.freq_pool.count, POOL_CAPACITY)) return 0.0;
  const FreqPoolEntry& e = im.freq_pool.entries[size_t(index)];
  set(f, tfrq::OSC_SHIFT, e.osc_shift);
  // Flags are only ever set here, so a single member whose entry has preamp or narrow turns it on
  // for the whole set.
  if (e.flags & FREQ_FLAG_PREAMP) bit_put(ts, tset::TRUNKED_SET_FLAGS, 0, true);
  if (e.flags & FREQ_FLAG_NARROW) bit_put(ts, tset::BANDWIDTH_FLAGS, 0, true);
  return pool_index_decode(im, uint8_t(index), base);
}

// Fills set j and its slice of the shared frequency array, from `first` to first + count - 1. The
// caller must already have limited count to the room left there.
void trunk_set_read(CodecRun& run, const SubBlockFields& f, int j, int first, int count) {
  Personality& p = run.personality;
  const ImageState& im = run.image;
  TrunkedFrequencySetRecord& ts = p.trunked_sets[size_t(j)];
  set(ts, tset::MEMBER_COUNT, int16_t(count));
  set(ts, tset::NAME, name_index_decode(im.lists[NameListId::trunk_sets], uint8_t(j)));
  set(ts, tset::BAND_CODE, get(p.header, hdr::BAND_CODE));
  // The header's band index must be in place before table 5 is read, or the wrong receive rule
  // would be applied.
  const int band_index = get(p.header, hdr::BAND_INDEX);
  for (int m = 0; m < count; ++m) {
    TrunkedFrequencyRecord& freq = p.trunked_freqs[size_t(first + m)];
    // Transmit is read before receive. Where both are stored, the receive entry's shift is the one
    // left in the record; the writer looks both up with the same shift.
    const double tx = entry_read(im, f.record(m, 0, INDEX_BYTE_NONE), im.plan.tx_base, freq, ts);
    set(freq, tfrq::TX_FREQ, tx);
    const double rx =
        tx_only_band(band_index)
            ? rx_derived(tx, band_index)
            : entry_read(im, f.record(m, ENTRY_BYTES, INDEX_BYTE_NONE), im.plan.rx_base, freq, ts);
    set(freq, tfrq::RX_FREQ, rx);
  }
}

}  // namespace

int trunk_channel_record_size(int band_index) {
  return tx_only_band(band_index) ? ENTRY_BYTES : 2 * ENTRY_BYTES;
}

int trunk_set_subblock_offset(const Personality& p, std::string_view name, int fixed_size,
                              int record_size) {
  const int s = set_index_by_name(p, SetKind::trunked, name);
  // An unknown name gives 0, which is also the offset of the first set, so a caller cannot tell
  // the two apart.
  if (s < 0) return 0;
  int offset = 0;
  // Two earlier sets of 1 and 2 frequencies at 4 bytes each, with a fixed part of 2, give (4 + 2 +
  // 4) + (4 + 2 + 8) = 24.
  for (int k = 0; k < s; ++k)
    offset +=
        SUBBLOCK_HEADER_SIZE + fixed_size + set_members(p, SetKind::trunked, k).count * record_size;
  return offset;
}

int trunk_set_index_at(ImageState& image, int offset) {
  const uint16_t address = descriptor_entry_find(image, TableId::trunk_channels);
  if (address == TABLE_ABSENT) return 0;
  const Store s = table_store(image, TableId::trunk_channels);
  const int limit = image_loaded(image, s);
  int header = int(address) + image.object_header_length;
  int start = 0;
  // The table does not say how many sets it has, so the walk ends at a match, at a sub-block that
  // cannot be opened, or at the set capacity.
  for (int j = 0; j < TRUNKED_SET_CAPACITY; ++j) {
    SubBlockView sb;
    if (!subblock_at(image, s, header, limit, sb)) return 0;
    if (start == offset) return j;
    // Each sub-block spans its data offset and its records.
    start += image_get_u8(image, s, sb.header + 1) + sb.count * sb.record_size;
    header = subblock_next_header(sb);
  }
  return 0;
}

int table_write_freq_pool(CodecRun& run) {
  ImageState& im = run.image;
  TableCatalogueEntry& row = im.catalogue[catalogue_index(TableId::freq_pool)];
  const bool wide_form = row.type == 1;
  // Must come before subblock_begin, so that the sub-block header announces 4-byte records. The
  // row is a reference, so the change stays in the image's catalogue.
  if (wide_form) row.record_size = 4;
  const FreqPool& pool = im.freq_pool;
  const int n = std::clamp(pool.count, 0, POOL_CAPACITY);
  if (!table_begin(im, TableId::freq_pool) || !subblock_begin(im, TableId::freq_pool, uint8_t(n)))
    return 0;
  TableOut out(im, TableId::freq_pool);
  // The fixed part is 14 bytes, three 32-bit bases and a 16-bit step, at the offsets 0, 4, 8 and
  // 12 that the reader uses.
  if (!image_put_u32(im, out.store, im.plan.tx_base) ||
      !image_put_u32(im, out.store, im.plan.rx_base) ||
      !image_put_u32(im, out.store, im.plan.upper_base) || !out.u16(im.plan.step))
    return 0;
  const int band_index = get(run.personality.header, hdr::BAND_INDEX);
  // Records keep pool order because table 5 refers to them by position.
  for (int i = 0; i < n; ++i)
    if (!pool_record_write(out, im, pool.entries[size_t(i)], band_index, wide_form)) return 0;
  return 1;
}

int table_read_freq_pool(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::freq_pool, TableNeed::optional, at)) return 0;
  // An absent table counts as success and leaves the plan and pool as they were.
  if (at < 0) return 1;
  ImageState& im = run.image;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::freq_pool, at, sb)) return 0;
  const SubBlockFields f{im, table_store(im, TableId::freq_pool), sb};
  BandPlan& plan = im.plan;
  plan.tx_base = fixed_u32(f, 0);
  plan.rx_base = fixed_u32(f, 4);
  plan.upper_base = fixed_u32(f, 8);
  plan.step = uint16_t(f.fixed(12, 0) << 8 | f.fixed(13, 0));
  // Kept to the Hz, as table 17 keeps the high edges.
  set(run.personality.header, hdr::BAND_TX_LOW, double(plan.tx_base) / 1000000.0);
  set(run.personality.header, hdr::BAND_RX_LOW, double(plan.rx_base) / 1000000.0);
  // The form is the image's own (its descriptor entry), not this process's band plan.
  const bool wide_form = im.catalogue[catalogue_index(TableId::freq_pool)].type == 1;
  FreqPool& pool = im.freq_pool;
  // The count comes from the image and may exceed the array, so it is cut before any entry is
  // stored.
  pool.count = std::min(sb.count, POOL_CAPACITY);
  for (int r = 0; r < pool.count; ++r)
    pool.entries[size_t(r)] = pool_record_read(f, r, plan.step, wide_form);
  return 1;
}

int table_write_trunk_channels(CodecRun& run) {
  Personality& p = run.personality;
  systems_unused_as_trunked(p);
  // Without a trunked system the descriptor entry is marked absent and no sub-blocks are written.
  if (personality_count_trunked_systems(p) == 0)
    return descriptor_entry_set_absent(run.image, TableId::trunk_channels);
  const int record_size = trunk_channel_record_size(get(p.header, hdr::BAND_INDEX));
  // Table 3's offsets into this table count with the same record size.
  run.image.catalogue[catalogue_index(TableId::trunk_channels)].record_size = uint16_t(record_size);
  if (!table_begin(run.image, TableId::trunk_channels)) return 0;
  TableOut out(run.image, TableId::trunk_channels);
  // Sub-blocks follow one another in set order, the order in which trunk_set_subblock_offset adds
  // up their sizes.
  const int sets = section_count(p, Section::trunked_sets);
  for (int s = 0; s < sets; ++s)
    if (!trunk_set_write(run, out, s, record_size)) return 0;
  return 1;
}

int table_read_trunk_channels(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::trunk_channels, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  Personality& p = run.personality;
  const Store s = table_store(run.image, TableId::trunk_channels);
  // The number of sets has to be known before this read, since it sets how many sub-blocks are
  // expected; one that cannot be opened fails the read.
  const int sets = section_count(p, Section::trunked_sets);
  int first = 0;
  SubBlockView sb;
  for (int j = 0; j < sets; ++j) {
    // The first sub-block is found from the table's address, and each later one from its
    // predecessor, with sb serving as both input and result.
    const int ok = j == 0 ? table_subblock_first(run, TableId::trunk_channels, at, sb)
                          : table_subblock_next(run, TableId::trunk_channels, sb, sb);
    if (!ok) return 0;
    // The frequencies of all sets share one array: a set gets what is left of it.
    const int count = std::min(sb.count, TRUNKED_FREQ_CAPACITY - first);
    trunk_set_read(run, SubBlockFields{run.image, s, sb}, j, first, count);
    // With 10 places left, a set claiming 60 frequencies gets 10 and any set after it gets none.
    // The walk still visits their sub-blocks.
    first += count;
  }
  // The total is stored only after every set has been read, so a failed read leaves the section's
  // old count.
  section_count_set(p, Section::trunked_freqs, first);
  return 1;
}
