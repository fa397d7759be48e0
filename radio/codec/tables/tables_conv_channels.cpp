// Table 24: the frequencies, Tonelock codes, flags, key selections and outside addresses of
// the conventional channels.
#include "radio/codec/tables/tables_conv_channels.h"

#include <algorithm>

#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/set_tables_util.h"
#include "radio/codec/tables/table_encodings.h"
#include "radio/codec/tables/tables_tonelock.h"

namespace {

// Converts conventional channels to and from the ten-byte records of table 24, one sub-block per
// conventional set. Writing replaces frequencies and Tonelock codes by pool indexes, so the
// frequency pool must be built first, while Tonelock codes enter their pool as the channels are
// written. Reading turns the indexes back through the same pools, which must be loaded by then,
// and relies on the sets already knowing their channel ranges. Both directions share the E6 bit
// table and the band plan, so a change to one side needs its mirror in the other.
constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
constexpr double MIN_FREQUENCY = 1.0;  // MHz: below it a channel has no such frequency
constexpr int REVISION_KEYS = 4;       // key selection and outside addresses from here on

// E6's bits besides "TX = RX" (0x01) and "at or above the RX base" (0x20).
struct FlagBit {
  U8Field field;
  uint8_t field_bit;
  uint8_t image_bit;
};
// The writer and the reader both walk this table. Flags A 0x42 with flags B 0x1C give 0x02 + 0x04
// + 0x08 + 0x10 = 0x1E; a simplex channel above the RX base adds 0x01 and 0x20, making 0x3F.
constexpr FlagBit E6_BITS[] = {
    {vch::CHANNEL_FLAGS_A, 0x40, 0x02},
    {vch::CHANNEL_FLAGS_A, 0x02, 0x04},
    {vch::CHANNEL_FLAGS_B, 0x04, 0x08},
    {vch::CHANNEL_FLAGS_B, 0x10, 0x10},
};
constexpr uint8_t E6_SIMPLEX = 0x01;
constexpr uint8_t E6_ABOVE_RX_BASE = 0x20;

// The RX base's whole MHz in hertz.
uint32_t rx_base_whole_mhz(const BandPlan& plan) {
  // The integer division drops the part below one MHz: 851,012,500 becomes 851,000,000.
  return plan.rx_base / 1000000u * 1000000u;
}

uint8_t code_byte(int index) {
  return index == INDEX_NONE ? INDEX_BYTE_NONE : uint8_t(index);
}

int write_channel(CodecRun& run, TableOut& out, const ConventionalChannelRecord& ch) {
  ImageState& image = run.image;
  const BandPlan& plan = image.plan;
  const double tx = get(ch, vch::TX_FREQ);
  const double rx = get(ch, vch::RX_FREQ);
  const uint8_t osc = get(ch, vch::OSC_SHIFT);
  const int preamp = bit_is_set(ch, vch::CHANNEL_FLAGS_B, 5);
  const int narrow = bit_is_set(ch, vch::CHANNEL_BANDWIDTH, 0);
  const uint32_t hz = freq_hz(tx);
  // A frequency under 1 MHz gives 0xFF, which is how a receive-only channel is stored. The base
  // chosen here is not stored itself; the reader derives it from the plan and E6.
  const uint8_t e0 =
      tx < MIN_FREQUENCY
          ? INDEX_BYTE_NONE
          : pool_index_encode(image, tx, freq_upper(plan, hz) ? plan.upper_base : plan.tx_base, osc,
                              preamp, narrow);
  const uint8_t e2 = rx < MIN_FREQUENCY
                         ? INDEX_BYTE_NONE
                         : pool_index_encode(image, rx, plan.rx_base, osc, preamp, narrow);
  // One STE bit serves both codes and is part of the pool entry's identity: "023" with the mark
  // and "023" without it take two entries.
  const uint8_t ste = bit_is_set(ch, vch::CHANNEL_FLAGS_B, 3) ? 1 : 0;
  const int e4 = tonelock_pool_code(image, get(ch, vch::TX_TONELOCK), ste, 1);
  const int e5 = tonelock_pool_code(image, get(ch, vch::RX_TONELOCK), ste, 0);
  // Both codes are settled before the first byte goes out, so a refused code leaves no partial
  // record.
  if (e4 < 0 || e5 < 0) return 0;
  uint8_t e6 = tx == rx ? E6_SIMPLEX : 0;
  for (const FlagBit& b : E6_BITS)
    if (get(ch, b.field) & b.field_bit) e6 |= b.image_bit;
  // Without the hz > 0 test, a channel with no transmit frequency would get the bit on a plan
  // whose RX base is under 1 MHz.
  if (hz > 0 && hz >= rx_base_whole_mhz(plan)) e6 |= E6_ABOVE_RX_BASE;
  // The order fixes the record layout, and the chain stops at the first byte that fails. The 0xFF
  // bytes at offsets 1 and 3 are fillers the reader skips.
  return out.u8(e0) && out.u8(0xFF) && out.u8(e2) && out.u8(0xFF) && out.u8(code_byte(e4)) &&
         out.u8(code_byte(e5)) && out.u8(e6) &&
         out.u8(key_select_encode(get(ch, vch::KEY_SELECT))) &&
         out.u8(outside_address_pack(get(ch, vch::TX_OUTSIDE_ADDRESS))) &&
         out.u8(outside_address_pack(get(ch, vch::RX_OUTSIDE_ADDRESS)));
}

// A channel's Tonelock code read back; its pool entry's STE mark sets the channel's bit.
void code_read(CodecRun& run, ConventionalChannelRecord& ch, TextField field, int index, int mode) {
  if (index == INDEX_BYTE_NONE) {
    set(ch, field, "");
    return;
  }
  std::string code;
  tonelock_code_format(run.image, run.personality, index, mode, run.ctx.tx_code_direct,
                       run.ctx.rx_code_partner, code);
  set(ch, field, code);
  const TonelockPool& pool = run.image.tonelock_pool;
  // The index comes from the image, so it is checked against both the count and the capacity.
  // Either code's mark is enough to set the bit; nothing here clears it.
  if (index < pool.count && index < POOL_CAPACITY && pool.attr_a[size_t(index)] == 1)
    bit_put(ch, vch::CHANNEL_FLAGS_B, 3, true);
}

void read_channel(CodecRun& run, ConventionalChannelRecord& ch, const SubBlockFields& f, int k) {
  const ImageState& image = run.image;
  const BandPlan& plan = image.plan;
  const int e0 = f.record(k, 0, INDEX_BYTE_NONE);
  const int e2 = f.record(k, 2, INDEX_BYTE_NONE);
  const int e6 = f.record(k, 6, 0);
  const uint32_t tx_base =
      plan.upper_used && (e6 & E6_ABOVE_RX_BASE) ? plan.upper_base : plan.tx_base;
  set(ch, vch::TX_FREQ, pool_index_decode(image, uint8_t(e0), tx_base));
  set(ch, vch::RX_FREQ, pool_index_decode(image, uint8_t(e2), plan.rx_base));
  // The transmit entry decides the preamplifier, bandwidth and oscillator shift; the receive entry
  // stands in when there is no transmit frequency.
  const int entry = e0 != INDEX_BYTE_NONE ? e0 : e2;
  if (entry != INDEX_BYTE_NONE && entry < image.freq_pool.count && entry < POOL_CAPACITY) {
    const FreqPoolEntry& e = image.freq_pool.entries[size_t(entry)];
    if (e.flags & FREQ_FLAG_PREAMP) bit_put(ch, vch::CHANNEL_FLAGS_B, 5, true);
    if (e.flags & FREQ_FLAG_NARROW) bit_put(ch, vch::CHANNEL_BANDWIDTH, 0, true);
    set(ch, vch::OSC_SHIFT, e.osc_shift);
  }
  code_read(run, ch, vch::TX_TONELOCK, f.record(k, 4, INDEX_BYTE_NONE), 1);
  code_read(run, ch, vch::RX_TONELOCK, f.record(k, 5, INDEX_BYTE_NONE), 0);
  // The bits are added to the flags, so those the channel already holds stay.
  for (const FlagBit& b : E6_BITS)
    if (e6 & b.image_bit) set(ch, b.field, uint8_t(get(ch, b.field) | b.field_bit));
  if (image.descriptor_revision < REVISION_KEYS) return;
  set(ch, vch::KEY_SELECT, uint8_t(key_select_decode(uint8_t(f.record(k, 7, 0)))));
  set(ch, vch::TX_OUTSIDE_ADDRESS, outside_address_unpack(uint8_t(f.record(k, 8, 0))));
  set(ch, vch::RX_OUTSIDE_ADDRESS, outside_address_unpack(uint8_t(f.record(k, 9, 0))));
}

int hex_value(char c) {
  for (int i = 0; i < 16; ++i)
    if (HEX_DIGITS[i] == c) return i;
  return 0;
}

}  // namespace

uint8_t outside_address_pack(std::string_view text) {
  // Text after a zero character is ignored. A single digit lands in the high half, so "5" packs to
  // 0x50.
  const size_t end = text.find('\0');
  if (end != std::string_view::npos) text = text.substr(0, end);
  const int high = text.size() > 0 ? hex_value(text[0]) : 0;
  const int low = text.size() > 1 ? hex_value(text[1]) : 0;
  return uint8_t(high << 4 | low);
}

std::string outside_address_unpack(uint8_t value) {
  // The result has two digits even for 0, so an empty address comes back as "00".
  return std::string{HEX_DIGITS[value >> 4], HEX_DIGITS[value & 0x0F]};
}

int table_write_conv_channels(CodecRun& run) {
  ImageState& image = run.image;
  const Personality& p = run.personality;
  if (!personality_has_conv_system(p)) {
    descriptor_entry_set_absent(image, TableId::conv_channels);
    return 1;
  }
  // The set sizes are checked before the table begins, because each count must fit the single byte
  // written below.
  if (!sets_fit_subblocks(image, p, SetKind::conventional) ||
      !table_begin(image, TableId::conv_channels))
    return 0;
  TableOut out(image, TableId::conv_channels);
  const int sets = section_count(p, Section::conv_sets);
  for (int i = 0; i < sets; ++i) {
    const MemberRange r = set_members(p, SetKind::conventional, i);
    if (!subblock_begin(image, TableId::conv_channels, uint8_t(r.count)) || !out.u8(0) ||
        !out.u8(0))
      return 0;
    for (int m = r.first; m < r.end(); ++m)
      if (!write_channel(run, out, p.conv_channels[size_t(m)])) return 0;
  }
  return 1;
}

int table_read_conv_channels(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::conv_channels, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  Personality& p = run.personality;
  const int sets = section_count(p, Section::conv_sets);
  SubBlockView sb;
  for (int i = 0; i < sets; ++i) {
    if (!subblock_step(run, TableId::conv_channels, at, i, sb)) return 0;
    const SubBlockFields f{run.image, table_store(run.image, TableId::conv_channels), sb};
    // The set's channels are those table 22 gave it; records beyond them are not read.
    const MemberRange r = set_members(p, SetKind::conventional, i);
    // The smaller count keeps the loop inside both the set's channels and the sub-block's records.
    const int n = std::min(r.count, sb.count);
    for (int k = 0; k < n; ++k) read_channel(run, p.conv_channels[size_t(r.first + k)], f, k);
  }
  return 1;
}
