// Tables 21, 22 and 23: conventional systems and the names and flags of their channels.
#include "radio/codec/tables/tables_conv.h"

#include <algorithm>

#include "radio/codec/tables/set_tables_util.h"
#include "radio/codec/tables/table_encodings.h"
#include "radio/codec/tables/tables_groups.h"
#include "shared/personality/lookups.h"

namespace {

// A bit of a record byte and the bit of the image byte that carries it.
struct BitMap {
  // The record byte is named per entry because one image byte gathers bits from two of them. Bit
  // 0x02 of CHANNEL_FLAGS_A, for example, travels as 0x80, since 0x02 is taken by CHANNEL_FLAGS_B.
  U8Field field;
  uint8_t field_bit;
  uint8_t image_bit;
};

// Table 22's R1 from the channel flags (0x08, receive only, comes from the frequencies).
constexpr BitMap CHANNEL_BITS[] = {
    {vch::CHANNEL_FLAGS_B, 0x01, 0x01}, {vch::CHANNEL_FLAGS_B, 0x02, 0x02},
    {vch::CHANNEL_FLAGS_B, 0x40, 0x40}, {vch::CHANNEL_FLAGS_A, 0x04, 0x04},
    {vch::CHANNEL_FLAGS_A, 0x10, 0x10}, {vch::CHANNEL_FLAGS_A, 0x20, 0x20},
    {vch::CHANNEL_FLAGS_A, 0x02, 0x80},
};
// CHANNEL_BITS has no entry with this image bit, so the reader does not turn it into a flag.
constexpr uint8_t RECEIVE_ONLY = 0x08;

// Table 21's fixed part after the CCT timeout.
constexpr uint8_t CONV_FIXED_TAIL[] = {1, 0xFF, 0xFF, 5};
// Stored inverted: when this flag is set, bit 0x01 of the image byte is clear.
constexpr uint8_t K83_DISABLE_AFTER_PTT = 0x04;  // k83_flags
constexpr uint8_t K83_AUTO_RESET = 0x08;

// The conventional systems in system order.
template <class Fn>
void for_each_conv_system(const Personality& p, Fn fn) {
  // fn gets the system's index and its rank among conventional systems. If only systems 1 and 3
  // are conventional, the calls are (1, 0) and (3, 1). Writers and readers share this walk, so the
  // rank is also the record number.
  const int n = section_count(p, Section::systems);
  for (int i = 0, k = 0; i < n; ++i)
    if (system_is_conv(p, i)) fn(i, k++);
}

uint8_t set_index_byte(const Personality& p, int i) {
  // A missing set, or an index too large for the byte, is written as the "none" index.
  const int s = system_conv_set_index(p, i);
  return s >= 0 && s < INDEX_NONE ? uint8_t(s) : INDEX_BYTE_NONE;
}

// Table 23's R1 from a system's Vorn 83 flags.
uint8_t vorn83_byte(const Personality& p, uint8_t b) {
  const uint8_t k83 = get(p.options, opt::K83_FLAGS);
  // Bit 0x02 of b chooses which K83 option applies: 0x02 when it is set, 0x01 when it is clear.
  const bool per_mode = (b & 0x02) ? (k83 & 0x02) != 0 : (k83 & 0x01) != 0;
  // With b = 0x42 and K83 flags 0x02, the bit comes from 0x40 and the result is 0x0A. With K83
  // flags 0x01 it comes from 0x08, which is clear, and the result is 0x02.
  const bool bit08 = per_mode ? (b & 0x40) != 0 : (b & 0x08) != 0;
  return uint8_t((b & 0x02) | (b & 0x04) | (bit08 ? 0x08 : 0) | (b & 0x10) | (b & 0x20));
}

}  // namespace

// ---- table 21 ---------------------------------------------------------------------------------

int table_write_conv_systems(CodecRun& run) {
  ImageState& image = run.image;
  const Personality& p = run.personality;
  const int n = personality_count_conventional_systems(p);
  // With no conventional system the table is marked absent, which the reader accepts as a valid
  // image.
  if (n == 0) {
    descriptor_entry_set_absent(image, TableId::conv_systems);
    return 1;
  }
  if (!table_begin(image, TableId::conv_systems) ||
      !subblock_begin(image, TableId::conv_systems, uint8_t(n)))
    return 0;
  TableOut out(image, TableId::conv_systems);
  const uint8_t k83 = get(p.options, opt::K83_FLAGS);
  // Once a write fails, ok stays 0 and the && chains below skip all further output.
  int ok = out.u8(half_seconds_encode(get(p.options, opt::CCT_TIMEOUT)));
  for (uint8_t b : CONV_FIXED_TAIL) ok = ok && out.u8(b);
  // The sixth fixed byte, read back as fixed(5). With neither K83 flag set it is 0x01; with both
  // set it is 0x02.
  ok = ok &&
       out.u8(((k83 & K83_DISABLE_AFTER_PTT) ? 0 : 0x01) | ((k83 & K83_AUTO_RESET) ? 0x02 : 0));
  for_each_conv_system(p, [&](int i, int) {
    // Each record has 6 bytes: a 16-bit scan list offset, the set index, 0xFF, the tone bit and 0.
    // A system without a set gets offset 0, so no offset is looked up for it.
    const int si = system_conv_set_index(p, i);
    const int offset = si == LOOKUP_NONE ? 0 : scan_list_conv_offset(image, p, si);
    ok = ok && out.u16(offset) && out.u8(set_index_byte(p, i)) && out.u8(0xFF) &&
         out.u8(get(p.systems[size_t(i)], sys::TONE_SEQ_FLAGS) & 0x01) && out.u8(0);
  });
  return ok;
}

int table_read_conv_systems(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::conv_systems, TableNeed::optional, at)) return 0;
  // An absent optional table is no error, and the personality stays as it is.
  if (at < 0) return 1;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::conv_systems, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::conv_systems), sb};
  Personality& p = run.personality;
  if (f.fixed(0) >= 0) set(p.options, opt::CCT_TIMEOUT, half_seconds_decode(uint8_t(f.fixed(0))));
  const int f5 = f.fixed(5);
  // Bit 0x01 is inverted, so a clear bit sets the flag. The test for f5 >= 0 keeps a missing byte
  // from being read as flag bits.
  if (f5 >= 0 && !(f5 & 0x01)) bit_put(p.options, opt::K83_FLAGS, 2, true);
  if (f5 >= 0 && (f5 & 0x02)) bit_put(p.options, opt::K83_FLAGS, 3, true);
  const NameList& set_names = run.image.lists[NameListId::conv_sets];
  // The systems and their kinds must already be in the personality, since they decide which record
  // belongs to which system.
  for_each_conv_system(p, [&](int i, int k) {
    // Systems beyond the last record keep their set name and flags.
    if (k >= sb.count) return;
    SystemRecord& s = p.systems[size_t(i)];
    set(s, sys::FREQ_SET_NAME, name_index_decode(set_names, uint8_t(f.record(k, 2, 0xFF))));
    // The offset in bytes 0 and 1 is not read back; the writer works it out anew from the set.
    if (f.record(k, 4, 0) & 0x01) bit_put(s, sys::TONE_SEQ_FLAGS, 0, true);
  });
  return 1;
}

// ---- table 22 ---------------------------------------------------------------------------------

int table_write_channel_flags(CodecRun& run) {
  ImageState& image = run.image;
  const Personality& p = run.personality;
  const int sets = section_count(p, Section::conv_sets);
  if (sets == 0) {
    descriptor_entry_set_absent(image, TableId::channel_flags);
    return 1;
  }
  // The fit is checked before the table begins, because each set's channel count goes into a
  // single byte below.
  if (!sets_fit_subblocks(image, p, SetKind::conventional) ||
      !table_begin(image, TableId::channel_flags))
    return 0;
  TableOut out(image, TableId::channel_flags);
  const NameList& names = image.lists[NameListId::channels];
  for (int i = 0; i < sets; ++i) {
    const MemberRange r = set_members(p, SetKind::conventional, i);
    if (!subblock_begin(image, TableId::channel_flags, uint8_t(r.count))) return 0;
    for (int m = r.first; m < r.end(); ++m) {
      const ConventionalChannelRecord& ch = p.conv_channels[size_t(m)];
      // A transmit frequency of 0 marks the channel as receive only, so this bit follows the
      // frequency and not a stored flag.
      uint8_t r1 = get(ch, vch::TX_FREQ) == 0.0 ? RECEIVE_ONLY : 0;
      for (const BitMap& b : CHANNEL_BITS)
        if (get(ch, b.field) & b.field_bit) r1 |= b.image_bit;
      if (!out.u8(name_index_encode(names, get(ch, vch::NAME))) || !out.u8(r1)) return 0;
    }
  }
  return 1;
}

int table_read_channel_flags(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::channel_flags, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  Personality& p = run.personality;
  const NameList& set_names = run.image.lists[NameListId::conv_sets];
  const NameList& names = run.image.lists[NameListId::channels];
  // The table holds no band, so every set takes the one from the header.
  const uint8_t band = get(p.header, hdr::BAND_CODE);
  const int sets = section_count(p, Section::conv_sets);
  int used = 0;
  SubBlockView sb;
  for (int i = 0; i < sets; ++i) {
    ConventionalSetRecord& cs = p.conv_sets[size_t(i)];
    set(cs, vset::NAME, name_index_decode(set_names, uint8_t(i)));
    set(cs, vset::BAND_CODE, band);
    if (!subblock_step(run, TableId::channel_flags, at, i, sb)) return 0;
    const SubBlockFields f{run.image, table_store(run.image, TableId::channel_flags), sb};
    // Channels of all sets share one array, so a set is cut short when the array is full. The
    // stored member count is the cut one, which keeps the counts equal to the channels kept.
    const int n = std::min(sb.count, CONV_CHANNEL_CAPACITY - used);
    set(cs, vset::MEMBER_COUNT, int16_t(n));
    for (int k = 0; k < n; ++k) {
      ConventionalChannelRecord& ch = p.conv_channels[size_t(used + k)];
      set(ch, vch::NAME, name_index_decode(names, uint8_t(f.record(k, 0, 0xFF))));
      set(ch, vch::NUMBER, uint8_t(k + 1));
      // Bits are only added to the channel's flags. A clear image bit leaves the flag as it was.
      const int r1 = f.record(k, 1, 0);
      for (const BitMap& b : CHANNEL_BITS)
        if (r1 & b.image_bit) set(ch, b.field, uint8_t(get(ch, b.field) | b.field_bit));
    }
    used += n;
  }
  // Set after the loop, so a sub-block that fails on the way leaves the old channel count.
  section_count_set(p, Section::conv_channels, used);
  return 1;
}

// ---- table 23 ---------------------------------------------------------------------------------

int table_write_conv_modes(CodecRun& run) {
  ImageState& image = run.image;
  const Personality& p = run.personality;
  const int n = personality_count_conventional_systems(p);
  if (n == 0) {
    descriptor_entry_set_absent(image, TableId::conv_modes);
    return 1;
  }
  if (!table_begin(image, TableId::conv_modes) ||
      !subblock_begin(image, TableId::conv_modes, uint8_t(n)))
    return 0;
  TableOut out(image, TableId::conv_modes);
  const uint8_t scan = get(p.options, opt::SCAN_FLAGS);
  // Scan flags 0x01 and 0x02 move up two places to 0x04 and 0x08, and the second fixed byte is 0.
  int ok = out.u8(((scan & 0x01) ? 0x04 : 0) | ((scan & 0x02) ? 0x08 : 0)) && out.u8(0);
  // Two bytes per system: its set index, then the flag byte from vorn83_byte.
  for_each_conv_system(p, [&](int i, int) {
    ok = ok && out.u8(set_index_byte(p, i)) &&
         out.u8(vorn83_byte(p, get(p.systems[size_t(i)], sys::VORN83_FLAGS)));
  });
  return ok;
}

int table_read_conv_modes(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::conv_modes, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::conv_modes, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::conv_modes), sb};
  Personality& p = run.personality;
  // A missing byte counts as 0 and sets no scan flag.
  const int f0 = f.fixed(0, 0);
  if (f0 & 0x04) bit_put(p.options, opt::SCAN_FLAGS, 0, true);
  if (f0 & 0x08) bit_put(p.options, opt::SCAN_FLAGS, 1, true);
  for_each_conv_system(p, [&](int i, int k) {
    const int r1 = f.record(k, 1);
    // Without a record byte the system's flags stay untouched; a negative value would otherwise
    // seem to have every bit set.
    if (r1 < 0) return;
    SystemRecord& s = p.systems[size_t(i)];
    uint8_t b = get(s, sys::VORN83_FLAGS);
    if (r1 & 0x02) b |= 0x02;
    // Bits 0x04 and 0x10 are copied both ways, so a clear image bit also clears the flag. Bits
    // 0x02, 0x08 and 0x20 can only be set.
    b = (r1 & 0x04) ? uint8_t(b | 0x04) : uint8_t(b & ~0x04);
    // The image does not tell which of 0x40 and 0x08 the bit came from, so both are set. Writing
    // again then gives 0x08 whatever the K83 options say; 0x0A, for example, reads back as 0x4A
    // when no other flags were set.
    if (r1 & 0x08) b |= 0x48;
    b = (r1 & 0x10) ? uint8_t(b | 0x10) : uint8_t(b & ~0x10);
    if (r1 & 0x20) b |= 0x20;
    set(s, sys::VORN83_FLAGS, b);
  });
  return 1;
}
