// Tables 2 and 3, the trunked system tables.
#include "radio/codec/tables/tables_trunked.h"

#include <algorithm>

#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/table_encodings.h"
#include "radio/codec/tables/option_tables_util.h"
#include "radio/codec/tables/tables_freq.h"
#include "radio/codec/tables/tables_system.h"
#include "shared/personality/lookups.h"

namespace {

constexpr uint8_t NONE = INDEX_BYTE_NONE;

bool is_conventional(const Personality& p, int i) {
  return get(p.systems[size_t(i)], sys::TYPE) == sys::TYPE_CONVENTIONAL;
}

// Opens a trunked-system table: absent without trunked systems, else its headers.
int trunked_table_begin(CodecRun& run, TableId table) {
  Personality& p = run.personality;
  systems_unused_as_trunked(p);
  const int n = personality_count_trunked_systems(p);
  if (n == 0) return descriptor_entry_set_absent(run.image, table) ? -1 : 0;
  return table_begin(run.image, table) && subblock_begin(run.image, table, uint8_t(n)) ? 1 : 0;
}

void bit_assign(RadioOptionsBlock& o, U8Field f, uint8_t bit, bool on) {
  const uint8_t v = get(o, f);
  set(o, f, uint8_t(on ? v | bit : v & ~bit));
}

void bit_or(RadioOptionsBlock& o, U8Field f, uint8_t bit) {
  set(o, f, uint8_t(get(o, f) | bit));
}

// ---- table 2 ------------------------------------------------------------------------------------
constexpr uint8_t T2_F2_BASE = 0x03, T2_F2_RX_DATA = 0x04, T2_F2_TX_DATA = 0x08;
constexpr uint8_t DATA_PTT_RX = 0x08, DATA_PTT_TX = 0x04;  // +2303 bits
constexpr uint8_t RING_VOLUME_NONE = 0xFF;
constexpr uint8_t T2_R1_HIGH_POWER = 0x01, T2_R1_P1_K83 = 0x02, T2_R1_P1 = 0x04,
                  T2_R1_POWER_4 = 0x08;
constexpr uint8_t FLAGS_K83 = 0x10;  // +10 bit

int trunked_options_fixed_write(TableOut& out, const RadioOptionsBlock& o) {
  const uint8_t data = get(o, opt::DATA_FLAGS);
  const uint8_t ring = get(o, opt::ICALL_MIN_RING_VOLUME);
  return out.u8(half_seconds_encode(get(o, opt::CCT_TIMEOUT))) && out.u8(0) &&
         out.u8(T2_F2_BASE | ((data & DATA_PTT_RX) ? T2_F2_RX_DATA : 0) |
                ((data & DATA_PTT_TX) ? T2_F2_TX_DATA : 0)) &&
         out.u8(ring == RING_VOLUME_NONE ? RING_VOLUME_NONE : uint8_t(ring << 3)) &&
         out.u8(half_seconds_encode(get(o, opt::TX_DATA_LOCKOUT))) &&
         out.u8(half_seconds_encode(get(o, opt::RX_DATA_LOCKOUT))) &&
         out.u8(get(o, opt::QUEUED_TIMEOUT)) && out.u8(get(o, opt::XQP_SCAN_HANG_TIME));
}

int trunked_options_record_write(TableOut& out, const Personality& p, int i) {
  const SystemRecord& s = p.systems[size_t(i)];
  const uint8_t power = get(s, sys::TX_POWER);
  const bool p1 = !text_empty(s, sys::P1_SYSTEM_NAME);
  uint8_t r1 = 0;
  if (power & 0x01) r1 |= T2_R1_HIGH_POWER;
  if (p1 && (get(s, sys::SYSTEM_FLAGS) & FLAGS_K83)) r1 |= T2_R1_P1_K83;
  if (p1) r1 |= T2_R1_P1;
  if (power & 0x04) r1 |= T2_R1_POWER_4;
  return out.u8(system_group_set_index(p, i)) && out.u8(r1);
}

void trunked_options_fixed_read(CodecRun& run, const SubBlockFields& f) {
  RadioOptionsBlock& o = run.personality.options;
  set(o, opt::CCT_TIMEOUT, half_seconds_decode(uint8_t(f.fixed(0, 0))));
  const int f2 = f.fixed(2, 0);
  if (f2 & T2_F2_RX_DATA) bit_or(o, opt::DATA_FLAGS, DATA_PTT_RX);
  if (f2 & T2_F2_TX_DATA) bit_or(o, opt::DATA_FLAGS, DATA_PTT_TX);
  const int f3 = f.fixed(3, 0);
  set(o, opt::ICALL_MIN_RING_VOLUME, uint8_t(f3 == RING_VOLUME_NONE ? f3 : f3 >> 3));
  if (run.image.descriptor_revision <= 3 || f.sb.fixed_size < 8) return;
  set(o, opt::TX_DATA_LOCKOUT, half_seconds_decode(uint8_t(f.fixed(4))));
  set(o, opt::RX_DATA_LOCKOUT, half_seconds_decode(uint8_t(f.fixed(5))));
  set(o, opt::QUEUED_TIMEOUT, uint8_t(f.fixed(6)));
  set(o, opt::XQP_SCAN_HANG_TIME, uint8_t(f.fixed(7)));
}

void trunked_options_record_read(CodecRun& run, const SubBlockFields& f, int r, SystemRecord& s) {
  set(s, sys::GROUP_SET_NAME,
      name_index_decode(run.image.lists[NameListId::group_sets], uint8_t(f.record(r, 0, NONE))));
  const int r1 = f.record(r, 1, 0);
  uint8_t power = uint8_t(get(s, sys::TX_POWER) & ~0x01);
  if (r1 & T2_R1_HIGH_POWER) power |= 0x01;
  if (r1 & T2_R1_POWER_4) power |= 0x06;
  set(s, sys::TX_POWER, power);
  if (r1 & T2_R1_P1_K83) set(s, sys::SYSTEM_FLAGS, uint8_t(get(s, sys::SYSTEM_FLAGS) | FLAGS_K83));
}

// ---- table 3 ------------------------------------------------------------------------------------
constexpr uint8_t T3_F3_992_04 = 0x40, T3_F3_PARITY_NOT_2 = 0x20, T3_F3_PARITY_1 = 0x10,
                  T3_F3_992_02 = 0x08;
constexpr U8Field VELTRANE_BYTES[] = {opt::VELTRANE_PRIORITY_MIN, opt::VELTRANE_PRIORITY_TRANSITION,
                                      opt::VELTRANE_OTHER_MIN,    opt::VELTRANE_OTHER_TRANSITION,
                                      opt::VELTRANE_SWITCH_DELTA, opt::VELTRANE_SAMPLE_TIME,
                                      opt::VELTRANE_SENSITIVITY};
constexpr int T3_FIXED_SHORT = 2;
constexpr int T3_FIXED_FULL = 12;
constexpr uint8_t SCAN_FLAG_DYNAMIC = 0x04;  // +85 bit, carried in R8
constexpr uint8_t FLAGS_DYNAMIC = 0x80;      // +10 bit set with it on reading
constexpr int P1_FORMAT = 6;
constexpr int P1_CHANNEL_RECORD = 13;

int trunked_sites_fixed_write(TableOut& out, const RadioOptionsBlock& o) {
  const uint8_t o992 = get(o, opt::OPTIONS_992);
  const uint8_t parity = get(o, opt::DATA_PORT_PARITY);
  uint8_t f3 = 0;
  if (o992 & 0x04) f3 |= T3_F3_992_04;
  if (parity != 2) f3 |= T3_F3_PARITY_NOT_2;
  if (parity == 1) f3 |= T3_F3_PARITY_1;
  if (o992 & 0x02) f3 |= T3_F3_992_02;
  if (!out.u8(get(o, opt::WIDE_SCAN_CC_LOOP)) || !out.u8(get(o, opt::PRIORITY_SCAN_TIME)) ||
      !out.u8(get(o, opt::DATA_PORT_BAUD)) || !out.u8(f3))
    return 0;
  for (U8Field v : VELTRANE_BYTES)
    if (!out.u8(get(o, v))) return 0;
  return out.u8(get(o, opt::SCAN_TYPE_FLAGS) & 0x03);
}

// R10: the priority system as the position among the trunked systems, 0xFF for none.
uint8_t priority_position(const Personality& p, const SystemRecord& s) {
  const int priority = get(s, sys::PRIORITY_SYSTEM);
  if (!(get(p.options, opt::OPTIONS_980) & 0x40) || priority == 0) return NONE;
  const int last = std::min(priority, section_count(p, Section::systems));
  int trunked = 0;
  for (int i = 0; i < last; ++i)
    if (!is_conventional(p, i)) ++trunked;
  return trunked == 0 ? NONE : uint8_t(trunked - 1);
}

// R8: the set's CC limit (1..3; "all channels" and anything else 0) and the +85 bit.
uint8_t cc_limit(const Personality& p, const SystemRecord& s) {
  const int set = set_index_by_name(p, SetKind::trunked, get(s, sys::FREQ_SET_NAME));
  const int limit = set >= 0 ? get(p.trunked_sets[size_t(set)], tset::CC_LIMIT) : 0;
  return uint8_t((limit >= 1 && limit <= 3 ? limit : 0) |
                 (get(s, sys::SYSTEM_SCAN_FLAGS) & SCAN_FLAG_DYNAMIC));
}

int trunked_sites_record_write(TableOut& out, Personality& p, int i) {
  const SystemRecord& s = p.systems[size_t(i)];
  const int offset =
      trunk_set_subblock_offset(p, get(s, sys::FREQ_SET_NAME), TRUNK_CHANNEL_FIXED_SIZE,
                                trunk_channel_record_size(get(p.header, hdr::BAND_INDEX)));
  uint8_t r11 = NONE, r12 = NONE;
  if (!text_empty(s, sys::P1_SYSTEM_NAME)) {
    r11 = uint8_t(system_index_by_name(p, get(s, sys::P1_SYSTEM_NAME)));
    if (r11 != NONE) {
      const int position =
          conv_channel_index(p, system_conv_set_index(p, r11), get(s, sys::P1_CHANNEL_NAME), 1);
      r12 = position >= 0 && position < NONE ? uint8_t(position) : NONE;
    }
  }
  return out.u8(get(s, sys::SITE_ID)) && out.u8(system_group_set_index(p, i)) &&
         out.u16(get(s, sys::UNIT_ID)) && out.u16(offset) && out.u8(0) && out.u8(0) &&
         out.u8(cc_limit(p, s)) && out.u8(get(s, sys::FAILSOFT_CHANNEL)) &&
         out.u8(priority_position(p, s)) && out.u8(r11) && out.u8(r12) && out.u8(0);
}

void trunked_sites_fixed_read(CodecRun& run, const SubBlockFields& f) {
  RadioOptionsBlock& o = run.personality.options;
  set(o, opt::WIDE_SCAN_CC_LOOP, uint8_t(f.fixed(0, 0)));
  set(o, opt::PRIORITY_SCAN_TIME, uint8_t(f.fixed(1, 0)));
  if (f.sb.fixed_size <= T3_FIXED_SHORT) return;
  set(o, opt::DATA_PORT_BAUD, uint8_t(f.fixed(2, 0)));
  const int f3 = f.fixed(3, 0);
  bit_assign(o, opt::OPTIONS_992, 0x04, f3 & T3_F3_992_04);
  set(o, opt::DATA_PORT_PARITY,
      uint8_t(!(f3 & T3_F3_PARITY_NOT_2) ? 2
              : (f3 & T3_F3_PARITY_1)    ? 1
                                         : 0));
  bit_assign(o, opt::OPTIONS_992, 0x02, f3 & T3_F3_992_02);
  if (run.image.descriptor_revision <= 9 || f.sb.fixed_size < T3_FIXED_FULL) return;
  int at = 4;
  for (U8Field v : VELTRANE_BYTES) set(o, v, uint8_t(f.fixed(at++)));
  const int f11 = f.fixed(11);
  if (f11 & 0x01) bit_or(o, opt::SCAN_TYPE_FLAGS, 0x01);
  if (f11 & 0x02) bit_or(o, opt::SCAN_TYPE_FLAGS, 0x02);
}

// +52 from R10: 1 + the position of the (R10 + 1)-th trunked system, or the system count
// + 1 when there are fewer.
uint8_t priority_system_of(const Personality& p, int r10) {
  if (r10 == NONE) return 0;
  const int n = section_count(p, Section::systems);
  int seen = 0;
  for (int i = 0; i < n; ++i)
    if (get(p.systems[size_t(i)], sys::TYPE) == sys::TYPE_TRUNKED && seen++ == r10)
      return uint8_t(i + 1);
  return uint8_t(n + 1);
}

void trunked_sites_record_read(CodecRun& run, const SubBlockFields& f, int r, int i) {
  Personality& p = run.personality;
  SystemRecord& s = p.systems[size_t(i)];
  set(s, sys::SITE_ID, uint8_t(f.record(r, 0, 0)));
  set(s, sys::UNIT_ID, uint16_t(f.record(r, 2, 0) << 8 | f.record(r, 3, 0)));
  const int offset = f.record(r, 4, 0) << 8 | f.record(r, 5, 0);
  set(s, sys::FREQ_SET_NAME,
      name_index_decode(run.image.lists[NameListId::trunk_sets],
                        uint8_t(trunk_set_index_at(run.image, offset))));
  if (f.record(r, 8, 0) & SCAN_FLAG_DYNAMIC) {
    set(s, sys::SYSTEM_SCAN_FLAGS, uint8_t(get(s, sys::SYSTEM_SCAN_FLAGS) | SCAN_FLAG_DYNAMIC));
    set(s, sys::SYSTEM_FLAGS, uint8_t(get(s, sys::SYSTEM_FLAGS) | FLAGS_DYNAMIC));
  }
  set(s, sys::FAILSOFT_CHANNEL, uint8_t(f.record(r, 9, 0)));
  set(s, sys::PRIORITY_SYSTEM, priority_system_of(p, f.record(r, 10, NONE)));
  // A system index outside the personality's systems names no system.
  const int r11 = f.record(r, 11, NONE);
  const std::string p1 =
      run.image.descriptor_format < P1_FORMAT ? std::string() : system_name_at_index(p, r11);
  set(s, sys::P1_SYSTEM_NAME, p1);
  if (f.sb.record_size < P1_CHANNEL_RECORD) return;
  const int r12 = f.record(r, 12, NONE);
  std::string channel;
  if (r12 != NONE) system_channel_name_at(p, r12, p1, channel);
  set(s, sys::P1_CHANNEL_NAME, channel);
}

// Runs a record reader over the trunked systems: record k is the k-th system not 'C'.
template <class ReadRecord>
void for_trunked_records(CodecRun& run, const SubBlockFields& f, ReadRecord read) {
  const Personality& p = run.personality;
  const int n = section_count(p, Section::systems);
  int r = 0;
  for (int i = 0; i < n && r < f.sb.count; ++i)
    if (!is_conventional(p, i)) read(r++, i);
}

int trunked_table_open(CodecRun& run, TableId table, SubBlockView& sb) {
  int at = -1;
  if (!table_read_open(run, table, TableNeed::optional, at)) return 0;
  if (at < 0) return -1;
  return table_subblock_first(run, table, at, sb) ? 1 : 0;
}

}  // namespace

int table_write_trunked_options(CodecRun& run) {
  const int begun = trunked_table_begin(run, TableId::trunked_options);
  if (begun <= 0) return begun < 0 ? 1 : 0;
  const Personality& p = run.personality;
  TableOut out(run.image, TableId::trunked_options);
  if (!trunked_options_fixed_write(out, p.options)) return 0;
  const int n = section_count(p, Section::systems);
  for (int i = 0; i < n; ++i)
    if (!is_conventional(p, i) && !trunked_options_record_write(out, p, i)) return 0;
  return 1;
}

int table_read_trunked_options(CodecRun& run) {
  SubBlockView sb;
  const int opened = trunked_table_open(run, TableId::trunked_options, sb);
  if (opened <= 0) return opened < 0 ? 1 : 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::trunked_options), sb};
  trunked_options_fixed_read(run, f);
  for_trunked_records(run, f, [&](int r, int i) {
    trunked_options_record_read(run, f, r, run.personality.systems[size_t(i)]);
  });
  return 1;
}

int table_write_trunked_sites(CodecRun& run) {
  const int begun = trunked_table_begin(run, TableId::trunked_sites);
  if (begun <= 0) return begun < 0 ? 1 : 0;
  Personality& p = run.personality;
  TableOut out(run.image, TableId::trunked_sites);
  if (!trunked_sites_fixed_write(out, p.options)) return 0;
  const int n = section_count(p, Section::systems);
  for (int i = 0; i < n; ++i)
    if (!is_conventional(p, i) && !trunked_sites_record_write(out, p, i)) return 0;
  return 1;
}

int table_read_trunked_sites(CodecRun& run) {
  SubBlockView sb;
  const int opened = trunked_table_open(run, TableId::trunked_sites, sb);
  if (opened <= 0) return opened < 0 ? 1 : 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::trunked_sites), sb};
  trunked_sites_fixed_read(run, f);
  for_trunked_records(run, f, [&](int r, int i) { trunked_sites_record_read(run, f, r, i); });
  return 1;
}
