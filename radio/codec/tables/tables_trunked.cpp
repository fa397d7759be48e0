// Tables 2 and 3, the trunked system tables.
#include "radio/codec/tables/tables_trunked.h"

#include <algorithm>

#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/fixed_rows.h"
#include "radio/codec/tables/option_tables_util.h"
#include "radio/codec/tables/table_encodings.h"
#include "radio/codec/tables/tables_freq.h"
#include "radio/codec/tables/tables_system.h"
#include "shared/personality/lookups.h"

namespace {

// Maps the trunked systems of a personality to and from two tables, each made of a fixed part of
// option bytes followed by one record per trunked system. Row arrays describe the fixed parts for
// writing and reading alike, while the records have a writer and a reader function of their own.
// Records carry no system number: the k-th record belongs to the k-th system that is not
// conventional. The readers therefore need the system types in place beforehand, as well as the
// name lists and system names that the record indexes refer to.
constexpr uint8_t NONE = INDEX_BYTE_NONE;

bool is_conventional(const Personality& p, int i) {
  return get(p.systems[size_t(i)], sys::TYPE) == sys::TYPE_CONVENTIONAL;
}

// Opens a trunked-system table: absent without trunked systems, else its headers.
int trunked_table_begin(CodecRun& run, TableId table) {
  Personality& p = run.personality;
  // Comes before the count, so that the count sees any change it makes to the systems.
  systems_unused_as_trunked(p);
  const int n = personality_count_trunked_systems(p);
  // -1 tells the caller that the table was recorded as absent, which is a success with nothing
  // more to write; 0 is a failure.
  if (n == 0) return descriptor_entry_set_absent(run.image, table) ? -1 : 0;
  // The count announced here has to match the records the caller then writes, one for each system
  // that is not conventional.
  return table_begin(run.image, table) && subblock_begin(run.image, table, uint8_t(n)) ? 1 : 0;
}

// ---- table 2 ------------------------------------------------------------------------------------
constexpr uint8_t T2_F2_BASE = 0x03, T2_F2_RX_DATA = 0x04, T2_F2_TX_DATA = 0x08;
// Receive and transmit are crossed between option and image: 0x08 in the option is 0x04 in the
// byte and the reverse, so the bits cannot be copied straight across.
constexpr uint8_t DATA_PTT_RX = 0x08, DATA_PTT_TX = 0x04;  // +2303 bits
constexpr uint8_t RING_VOLUME_NONE = 0xFF;

// The minimum ring volume in the byte's upper five bits; FF for none either way.
uint8_t ring_volume_encode(uint8_t v) {
  // A volume of 5 becomes 0x28. Shifted values end in three zero bits, so they cannot be mistaken
  // for FF; a volume above 31 would lose its upper bits.
  return v == RING_VOLUME_NONE ? RING_VOLUME_NONE : uint8_t(v << 3);
}
uint8_t ring_volume_decode(uint8_t b, uint8_t) {
  return b == RING_VOLUME_NONE ? b : uint8_t(b >> 3);
}

// The fixed part: 8 bytes; the data lockouts and the queue and scan times are read from
// images of revision 4 or later whose fixed part holds them.
constexpr int TRUNKED_OPTIONS_FIXED = 8;
constexpr int LOCKOUTS_REVISION = 4;
// Rows with the same offset share a byte. Byte 2 joins the constant 0x03 with the two data bits,
// giving 0x0F when both options are on.
constexpr FixedRow TRUNKED_OPTIONS_ROWS[] = {
    half_seconds_row(0, opt::CCT_TIMEOUT),
    constant_row(2, T2_F2_BASE),
    bit_row(2, T2_F2_RX_DATA, opt::DATA_FLAGS, DATA_PTT_RX, BitRead::set_only),
    bit_row(2, T2_F2_TX_DATA, opt::DATA_FLAGS, DATA_PTT_TX, BitRead::set_only),
    mapped_row(3, opt::ICALL_MIN_RING_VOLUME, ring_volume_encode, ring_volume_decode),
    half_seconds_row(4, opt::TX_DATA_LOCKOUT).from(TRUNKED_OPTIONS_FIXED, LOCKOUTS_REVISION),
    half_seconds_row(5, opt::RX_DATA_LOCKOUT).from(TRUNKED_OPTIONS_FIXED, LOCKOUTS_REVISION),
    raw_row(6, opt::QUEUED_TIMEOUT).from(TRUNKED_OPTIONS_FIXED, LOCKOUTS_REVISION),
    raw_row(7, opt::XQP_SCAN_HANG_TIME).from(TRUNKED_OPTIONS_FIXED, LOCKOUTS_REVISION),
};
constexpr uint8_t T2_R1_HIGH_POWER = 0x01, T2_R1_P1_K83 = 0x02, T2_R1_P1 = 0x04,
                  T2_R1_POWER_4 = 0x08;
constexpr uint8_t FLAGS_K83 = 0x10;  // +10 bit

// Writes two bytes: the group set index and the flag byte r1.
int trunked_options_record_write(TableOut& out, const Personality& p, int i) {
  const SystemRecord& s = p.systems[size_t(i)];
  const uint8_t power = get(s, sys::TX_POWER);
  const bool p1 = !text_empty(s, sys::P1_SYSTEM_NAME);
  uint8_t r1 = 0;
  if (power & 0x01) r1 |= T2_R1_HIGH_POWER;
  // The K83 flag goes out only together with a P1 system name; without a name the stored flag is
  // left out of the image.
  if (p1 && (get(s, sys::SYSTEM_FLAGS) & FLAGS_K83)) r1 |= T2_R1_P1_K83;
  if (p1) r1 |= T2_R1_P1;
  // Power bit 0x04 moves to 0x08 because 0x04 in this byte marks the P1 system. Power 0x05 without
  // a P1 name gives 0x09.
  if (power & 0x04) r1 |= T2_R1_POWER_4;
  return out.u8(system_group_set_index(p, i)) && out.u8(r1);
}

// The P1 bit is not used here: the P1 system name itself is restored from table 3.
void trunked_options_record_read(CodecRun& run, const SubBlockFields& f, int r, SystemRecord& s) {
  set(s, sys::GROUP_SET_NAME,
      name_index_decode(run.image.lists[NameListId::group_sets], uint8_t(f.record(r, 0, NONE))));
  const int r1 = f.record(r, 1, 0);
  // Clears bit 0 alone, so the other power bits keep their stored values unless the image sets
  // them.
  uint8_t power = uint8_t(get(s, sys::TX_POWER) & ~0x01);
  if (r1 & T2_R1_HIGH_POWER) power |= 0x01;
  // One image bit sets both 0x02 and 0x04, so a byte of 0x09 turns a cleared power field into
  // 0x07.
  if (r1 & T2_R1_POWER_4) power |= 0x06;
  set(s, sys::TX_POWER, power);
  if (r1 & T2_R1_P1_K83) set(s, sys::SYSTEM_FLAGS, uint8_t(get(s, sys::SYSTEM_FLAGS) | FLAGS_K83));
}

// ---- table 3 ------------------------------------------------------------------------------------
constexpr uint8_t T3_F3_992_04 = 0x40, T3_F3_PARITY_NOT_2 = 0x20, T3_F3_PARITY_1 = 0x10,
                  T3_F3_992_02 = 0x08;

// The data port parity (0, 1 or 2) as bits 0x20 (not 2) and 0x10 (1).
uint8_t parity_encode(uint8_t parity) {
  // Parity 0 gives 0x20, 1 gives 0x30 and 2 gives 0x00. A value above 2 is written like 0.
  return uint8_t((parity != 2 ? T3_F3_PARITY_NOT_2 : 0) | (parity == 1 ? T3_F3_PARITY_1 : 0));
}
// Bit 0x20 is tested first, so 0x10 without it still reads as 2. The other bits of the byte are
// ignored, as they belong to different options.
uint8_t parity_decode(uint8_t b, uint8_t) {
  return uint8_t(!(b & T3_F3_PARITY_NOT_2) ? 2 : (b & T3_F3_PARITY_1) ? 1 : 0);
}

// The fixed part: 12 bytes. The data port bytes are read from a fixed part longer than the
// first two; the Veltrane and scan type bytes from images of revision 10 or later whose
// fixed part holds all twelve.
constexpr int TRUNKED_SITES_FIXED = 12;
constexpr int DATA_PORT_FIXED = 3;
constexpr int VELTRANE_REVISION = 10;
// Byte 3 is shared by the parity and two option bits, whose masks 0x40 and 0x08 lie outside the
// parity's 0x30. A new use of this byte must keep clear of all four bits.
constexpr FixedRow TRUNKED_SITES_ROWS[] = {
    raw_row(0, opt::WIDE_SCAN_CC_LOOP),
    raw_row(1, opt::PRIORITY_SCAN_TIME),
    raw_row(2, opt::DATA_PORT_BAUD).from(DATA_PORT_FIXED),
    bit_row(3, T3_F3_992_04, opt::OPTIONS_992, 0x04).from(DATA_PORT_FIXED),
    mapped_row(3, opt::DATA_PORT_PARITY, parity_encode, parity_decode).from(DATA_PORT_FIXED),
    bit_row(3, T3_F3_992_02, opt::OPTIONS_992, 0x02).from(DATA_PORT_FIXED),
    raw_row(4, opt::VELTRANE_PRIORITY_MIN).from(TRUNKED_SITES_FIXED, VELTRANE_REVISION),
    raw_row(5, opt::VELTRANE_PRIORITY_TRANSITION).from(TRUNKED_SITES_FIXED, VELTRANE_REVISION),
    raw_row(6, opt::VELTRANE_OTHER_MIN).from(TRUNKED_SITES_FIXED, VELTRANE_REVISION),
    raw_row(7, opt::VELTRANE_OTHER_TRANSITION).from(TRUNKED_SITES_FIXED, VELTRANE_REVISION),
    raw_row(8, opt::VELTRANE_SWITCH_DELTA).from(TRUNKED_SITES_FIXED, VELTRANE_REVISION),
    raw_row(9, opt::VELTRANE_SAMPLE_TIME).from(TRUNKED_SITES_FIXED, VELTRANE_REVISION),
    raw_row(10, opt::VELTRANE_SENSITIVITY).from(TRUNKED_SITES_FIXED, VELTRANE_REVISION),
    bit_row(11, 0x01, opt::SCAN_TYPE_FLAGS, 0x01, BitRead::set_only)
        .from(TRUNKED_SITES_FIXED, VELTRANE_REVISION),
    bit_row(11, 0x02, opt::SCAN_TYPE_FLAGS, 0x02, BitRead::set_only)
        .from(TRUNKED_SITES_FIXED, VELTRANE_REVISION),
};
constexpr uint8_t SCAN_FLAG_DYNAMIC = 0x04;  // +85 bit, carried in R8
constexpr uint8_t FLAGS_DYNAMIC = 0x80;      // +10 bit set with it on reading
constexpr int P1_FORMAT = 6;
// The smallest record size that includes byte 12, the P1 channel; shorter records end before it.
constexpr int P1_CHANNEL_RECORD = 13;

// R10: the priority system as the position among the trunked systems, 0xFF for none.
uint8_t priority_position(const Personality& p, const SystemRecord& s) {
  const int priority = get(s, sys::PRIORITY_SYSTEM);
  // The priority system number counts from 1, with 0 for none, and is ignored unless option bit
  // 0x40 is on.
  if (!(get(p.options, opt::OPTIONS_980) & 0x40) || priority == 0) return NONE;
  // Limits a number beyond the last system, so the loop stays inside the personality's systems.
  const int last = std::min(priority, section_count(p, Section::systems));
  // Counts the trunked systems up to and including the priority one. With conventional, trunked,
  // trunked and priority 3 the count is 2 and the position 1. If the number names a conventional
  // system, the last trunked one before it is used.
  int trunked = 0;
  for (int i = 0; i < last; ++i)
    if (!is_conventional(p, i)) ++trunked;
  return trunked == 0 ? NONE : uint8_t(trunked - 1);
}

// R8: the set's CC limit (1..3; "all channels" and anything else 0) and the +85 bit.
uint8_t cc_limit(const Personality& p, const SystemRecord& s) {
  // A set name that is not found gives a negative index and a limit of 0.
  const int set = set_index_by_name(p, SetKind::trunked, get(s, sys::FREQ_SET_NAME));
  const int limit = set >= 0 ? get(p.trunked_sets[size_t(set)], tset::CC_LIMIT) : 0;
  // The limit fills the two low bits, so it cannot collide with 0x04: limit 2 with the flag gives
  // 0x06.
  return uint8_t((limit >= 1 && limit <= 3 ? limit : 0) |
                 (get(s, sys::SYSTEM_SCAN_FLAGS) & SCAN_FLAG_DYNAMIC));
}

int trunked_sites_record_write(TableOut& out, Personality& p, int i) {
  const SystemRecord& s = p.systems[size_t(i)];
  // The frequency set is stored as an offset and not as an index. It depends on the channel record
  // size of the band, and the reader turns it back into a set name with trunk_set_index_at.
  const int offset =
      trunk_set_subblock_offset(p, get(s, sys::FREQ_SET_NAME), TRUNK_CHANNEL_FIXED_SIZE,
                                trunk_channel_record_size(get(p.header, hdr::BAND_INDEX)));
  // Both stay at 0xFF unless resolved, and r12 depends on r11 because the channel is looked up in
  // the conventional set of that system.
  uint8_t r11 = NONE, r12 = NONE;
  if (!text_empty(s, sys::P1_SYSTEM_NAME)) {
    r11 = uint8_t(system_index_by_name(p, get(s, sys::P1_SYSTEM_NAME)));
    if (r11 != NONE) {
      const int position =
          conv_channel_index(p, system_conv_set_index(p, r11), get(s, sys::P1_CHANNEL_NAME), 1);
      // A position of 255 or more cannot be stored, since 0xFF means no channel, so it is written
      // as none.
      r12 = position >= 0 && position < NONE ? uint8_t(position) : NONE;
    }
  }
  // Fourteen bytes in a fixed order, which the reader addresses by offset: unit at 2, set offset
  // at 4, the limit byte at 8, P1 system and channel at 11 and 12. Inserting a byte would shift
  // the later fields.
  return out.u8(get(s, sys::SITE_ID)) && out.u8(system_group_set_index(p, i)) &&
         out.u16(get(s, sys::UNIT_ID)) && out.u16(offset) && out.u8(0) && out.u8(0) &&
         out.u8(cc_limit(p, s)) && out.u8(get(s, sys::FAILSOFT_CHANNEL)) &&
         out.u8(priority_position(p, s)) && out.u8(r11) && out.u8(r12) && out.u8(0);
}

// +52 from R10: 1 + the position of the (R10 + 1)-th trunked system, or the system count
// + 1 when there are fewer.
uint8_t priority_system_of(const Personality& p, int r10) {
  if (r10 == NONE) return 0;
  const int n = section_count(p, Section::systems);
  // Undoes priority_position: with conventional, trunked, trunked, position 1 finds the third
  // system and gives 3.
  int seen = 0;
  for (int i = 0; i < n; ++i)
    if (get(p.systems[size_t(i)], sys::TYPE) == sys::TYPE_TRUNKED && seen++ == r10)
      return uint8_t(i + 1);
  return uint8_t(n + 1);
}

// The group set index in byte 1 is not read here, since table 2 restores that name. The CC limit
// in byte 8 is passed over as well; just its 0x04 bit is used.
void trunked_sites_record_read(CodecRun& run, const SubBlockFields& f, int r, int i) {
  Personality& p = run.personality;
  SystemRecord& s = p.systems[size_t(i)];
  set(s, sys::SITE_ID, uint8_t(f.record(r, 0, 0)));
  set(s, sys::UNIT_ID, uint16_t(f.record(r, 2, 0) << 8 | f.record(r, 3, 0)));
  // The high byte comes first, as out.u16 wrote it; missing bytes count as 0.
  const int offset = f.record(r, 4, 0) << 8 | f.record(r, 5, 0);
  set(s, sys::FREQ_SET_NAME,
      name_index_decode(run.image.lists[NameListId::trunk_sets],
                        uint8_t(trunk_set_index_at(run.image, offset))));
  // One image bit turns on a flag in two fields. When it is clear, both fields are left as they
  // were.
  if (f.record(r, 8, 0) & SCAN_FLAG_DYNAMIC) {
    set(s, sys::SYSTEM_SCAN_FLAGS, uint8_t(get(s, sys::SYSTEM_SCAN_FLAGS) | SCAN_FLAG_DYNAMIC));
    set(s, sys::SYSTEM_FLAGS, uint8_t(get(s, sys::SYSTEM_FLAGS) | FLAGS_DYNAMIC));
  }
  set(s, sys::FAILSOFT_CHANNEL, uint8_t(f.record(r, 9, 0)));
  set(s, sys::PRIORITY_SYSTEM, priority_system_of(p, f.record(r, 10, NONE)));
  // A system index outside the personality's systems names no system.
  const int r11 = f.record(r, 11, NONE);
  // Images with a descriptor format below 6 give no P1 system, whatever byte 11 holds.
  const std::string p1 =
      run.image.descriptor_format < P1_FORMAT ? std::string() : system_name_at_index(p, r11);
  set(s, sys::P1_SYSTEM_NAME, p1);
  // Returns before the channel name is touched, so it keeps its earlier value while the P1 system
  // name has already been set.
  if (f.sb.record_size < P1_CHANNEL_RECORD) return;
  const int r12 = f.record(r, 12, NONE);
  std::string channel;
  // The byte is a position within the system named by p1, so that name has to be resolved first.
  if (r12 != NONE) system_channel_name_at(p, r12, p1, channel);
  set(s, sys::P1_CHANNEL_NAME, channel);
}

// Runs a record reader over the trunked systems: record k is the k-th system not 'C'.
template <class ReadRecord>
void for_trunked_records(CodecRun& run, const SubBlockFields& f, ReadRecord read) {
  const Personality& p = run.personality;
  const int n = section_count(p, Section::systems);
  int r = 0;
  // Stops at whichever ends first, the systems or the records. Surplus records are ignored, and
  // systems without a record keep their values. r advances on trunked systems only, while i is the
  // index in the personality.
  for (int i = 0; i < n && r < f.sb.count; ++i)
    if (!is_conventional(p, i)) read(r++, i);
}

// Returns 1 with sb ready, -1 when the table is absent and 0 on failure. Callers report absence as
// success and must not use sb in that case.
int trunked_table_open(CodecRun& run, TableId table, SubBlockView& sb) {
  int at = -1;
  if (!table_read_open(run, table, TableNeed::optional, at)) return 0;
  if (at < 0) return -1;
  return table_subblock_first(run, table, at, sb) ? 1 : 0;
}

}  // namespace

// Bytes go out in sequence, so the fixed part must be complete before the first record, and the
// records follow the order of the systems.
int table_write_trunked_options(CodecRun& run) {
  const int begun = trunked_table_begin(run, TableId::trunked_options);
  if (begun <= 0) return begun < 0 ? 1 : 0;
  const Personality& p = run.personality;
  TableOut out(run.image, TableId::trunked_options);
  if (!fixed_rows_write(out, p.options, TRUNKED_OPTIONS_ROWS, TRUNKED_OPTIONS_FIXED)) return 0;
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
  // The image's revision is passed along because some rows apply only from a given revision and
  // fixed size onward.
  fixed_rows_read(f, run.image.descriptor_revision, run.personality.options, TRUNKED_OPTIONS_ROWS);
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
  if (!fixed_rows_write(out, p.options, TRUNKED_SITES_ROWS, TRUNKED_SITES_FIXED)) return 0;
  const int n = section_count(p, Section::systems);
  for (int i = 0; i < n; ++i)
    if (!is_conventional(p, i) && !trunked_sites_record_write(out, p, i)) return 0;
  return 1;
}

// The P1 index can point to a system later in the list than the one being filled, so the names of
// the systems must be loaded before this runs.
int table_read_trunked_sites(CodecRun& run) {
  SubBlockView sb;
  const int opened = trunked_table_open(run, TableId::trunked_sites, sb);
  if (opened <= 0) return opened < 0 ? 1 : 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::trunked_sites), sb};
  fixed_rows_read(f, run.image.descriptor_revision, run.personality.options, TRUNKED_SITES_ROWS);
  for_trunked_records(run, f, [&](int r, int i) { trunked_sites_record_read(run, f, r, i); });
  return 1;
}
