// Table 1, the system table.
#include "radio/codec/tables/tables_system.h"

#include <algorithm>

#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/option_tables_util.h"
#include "radio/codec/tables/table_encodings.h"
#include "shared/personality/lookups.h"

namespace {

// Writes and reads table 1: twelve fixed bytes of radio-wide options, then one record of twelve
// bytes for each system. OPTION_BITS, OPTION_VALUES and OPTION_TIMES drive both directions, so a
// row added there changes the writer and the reader together, while special cases are coded in
// fixed_part and fixed_part_read. Records hold names as list indexes and use the set counts as
// marks for no set. The name lists and the counts of phone and individual-call sets must therefore
// be in place before the records are read.
constexpr int FIXED_SIZE = 12;
constexpr int SHORT_FIXED_SIZE = 10;  // images without F10 and F11
constexpr uint16_t POWER_MAX = 2000;

// ---- the fixed part: option bits --------------------------------------------------------
enum class Radio : uint8_t { any, p_only, not_p };

// Image bit `mask` of fixed byte `byte` carries bit `bit` of an options byte, inverted
// when the image bit stands for the option bit being clear. `write` is the radio types
// the writer sets it for, `read` those the reader takes it back from.
struct OptionBit {
  uint8_t byte;
  uint8_t mask;
  U8Field field;
  uint8_t bit;
  // For an inverted row both directions flip the bit: a clear option bit sets the image bit, and a
  // set image bit clears the option bit.
  bool inverted;
  Radio write;
  Radio read;
};

// Each row moves one bit, and the two masks need not match: F3 bit 0x40 carries the reverse of
// scan flag 0x08. The first row is written only for radios other than P but read for all, so
// reading a P image written here clears power-up flag 0x02.
constexpr OptionBit OPTION_BITS[] = {
    {0, 0x40, opt::POWER_UP_FLAGS, 0x02, false, Radio::not_p, Radio::any},
    {0, 0x02, opt::POWER_UP_FLAGS, 0x01, false, Radio::any, Radio::any},
    {1, 0x02, opt::POWER_UP_FLAGS, 0x10, false, Radio::any, Radio::any},
    {1, 0x40, opt::POWER_UP_FLAGS, 0x20, false, Radio::any, Radio::any},
    {1, 0x80, opt::POWER_UP_FLAGS, 0x08, false, Radio::any, Radio::any},
    {2, 0x02, opt::SUPERVISORY_FLAGS, 0x02, false, Radio::any, Radio::any},
    {2, 0x04, opt::SUPERVISORY_FLAGS, 0x04, true, Radio::any, Radio::any},
    {2, 0x08, opt::SUPERVISORY_FLAGS, 0x08, false, Radio::any, Radio::any},
    {2, 0x10, opt::SUPERVISORY_FLAGS, 0x10, false, Radio::any, Radio::any},
    {2, 0x20, opt::SUPERVISORY_FLAGS, 0x20, false, Radio::any, Radio::any},
    {3, 0x04, opt::SCAN_FLAGS, 0x04, false, Radio::any, Radio::any},
    {3, 0x40, opt::SCAN_FLAGS, 0x08, true, Radio::any, Radio::any},
    {4, 0x20, opt::OPTIONS_981, 0x20, false, Radio::any, Radio::any},
    {4, 0x02, opt::OPTIONS_981, 0x02, true, Radio::any, Radio::any},
    {4, 0x04, opt::OPTIONS_981, 0x04, true, Radio::any, Radio::any},
    {4, 0x08, opt::SCAN_FLAGS, 0x10, false, Radio::any, Radio::any},
    {4, 0x40, opt::OPTIONS_981, 0x40, false, Radio::any, Radio::any},
    {5, 0x08, opt::SUPERVISORY_FLAGS, 0x80, true, Radio::any, Radio::any},
    {5, 0x10, opt::OPTIONS_979, 0x02, false, Radio::p_only, Radio::p_only},
    {5, 0x20, opt::OPTIONS_979, 0x04, false, Radio::p_only, Radio::p_only},
    {5, 0x40, opt::OPTIONS_979, 0x08, false, Radio::p_only, Radio::p_only},
    {5, 0x80, opt::OPTIONS_979, 0x10, false, Radio::p_only, Radio::p_only},
    {9, 0x02, opt::SCAN_FLAGS, 0x40, false, Radio::any, Radio::any},
    {9, 0x04, opt::POWER_UP_FLAGS, 0x80, false, Radio::any, Radio::any},
    {9, 0x08, opt::DATA_FLAGS, 0x02, false, Radio::any, Radio::any},
    {9, 0x10, opt::DATA_FLAGS, 0x01, false, Radio::any, Radio::any},
    {9, 0x20, opt::OPTIONS_979, 0x40, false, Radio::any, Radio::any},
    {9, 0x40, opt::OPTIONS_979, 0x20, false, Radio::any, Radio::any},
    {11, 0x02, opt::OPTIONS_992, 0x01, false, Radio::any, Radio::any},
};

// Image bit `mask` of byte `byte` is set when the options byte holds `value`.
struct OptionValue {
  uint8_t byte;
  uint8_t mask;
  U8Field field;
  uint8_t value;
};
// A value other than 1 or 2 sets neither bit, and the reader then leaves the option as it was. If
// an image has both bits of a pair set, the later row wins and gives 2.
constexpr OptionValue OPTION_VALUES[] = {
    {3, 0x01, opt::SCAN_LIST, 1},
    {3, 0x02, opt::SCAN_LIST, 2},
    {3, 0x08, opt::P1_PROGRAMMING, 1},
    {3, 0x10, opt::P1_PROGRAMMING, 2},
};

// Half-second times in F6, F7 and F8.
struct OptionTime {
  uint8_t byte;
  F64Field field;
};
constexpr OptionTime OPTION_TIMES[] = {
    {6, opt::EMERGENCY_KEY_PRESS_DELAY},
    {7, opt::EMERGENCY_AUTOKEY_TIMEOUT},
    {8, opt::EMERGENCY_AUTO_CYCLE_TIMEOUT},
};

// Set whatever the options hold, and not looked at on reading.
constexpr uint8_t F4_ALWAYS = 0x10;
// Follows from the power-up flag 0x01 and the group name together, and this table's reader does
// not take it back.
constexpr uint8_t F0_POWER_UP_GROUP = 0x04;
constexpr uint8_t F9_OPTION_5352 = 0x80;
constexpr uint8_t F11_OPTION_992 = 0x01;  // +992 bit 0x20, not read back
// Set on reading with +5352 = 1: tells the table-15 reader that this table set +5352.
constexpr uint8_t MARK_5352_FROM_TABLE_1 = 0x80;
constexpr uint8_t BATTERY_REPEAT_OFF = 0x20;  // +2303 bit: no battery alarm repeat
constexpr uint8_t BATTERY_REPEAT_DEFAULT = 30;

bool radio_matches(Radio r, bool p) {
  return r == Radio::any || (r == Radio::p_only && p) || (r == Radio::not_p && !p);
}

// Only sets bits and never clears them, so many rows can share a byte. This relies on the array
// starting as zeros.
void put_bit(std::array<uint8_t, FIXED_SIZE>& f, int byte, uint8_t mask, bool on) {
  if (on) f[size_t(byte)] |= mask;
}

std::array<uint8_t, FIXED_SIZE> fixed_part(const Personality& p, bool radio_p) {
  const RadioOptionsBlock& o = p.options;
  std::array<uint8_t, FIXED_SIZE> f{};
  for (const OptionBit& b : OPTION_BITS) {
    if (!radio_matches(b.write, radio_p)) continue;
    // The comparison with inverted works as an exclusive or: a set option bit with inverted true
    // gives an image bit of 0.
    put_bit(f, b.byte, b.mask, ((get(o, b.field) & b.bit) != 0) != b.inverted);
  }
  for (const OptionValue& v : OPTION_VALUES) put_bit(f, v.byte, v.mask, get(o, v.field) == v.value);
  for (const OptionTime& t : OPTION_TIMES) f[t.byte] = half_seconds_encode(get(o, t.field));
  put_bit(f, 0, F0_POWER_UP_GROUP,
          (get(o, opt::POWER_UP_FLAGS) & 0x01) && !text_empty(o, opt::POWER_UP_GROUP));
  f[4] |= F4_ALWAYS;
  put_bit(f, 9, F9_OPTION_5352, get(o, opt::OPTIONS_5352) == 1);
  // F10 = 0 means no repeat, so the flag overrides whatever time is still stored in the option.
  f[10] = (get(o, opt::DATA_FLAGS) & BATTERY_REPEAT_OFF) ? 0 : get(o, opt::BATTERY_ALARM_REPEAT);
  put_bit(f, 11, F11_OPTION_992, get(o, opt::OPTIONS_992) & 0x20);
  return f;
}

// Changes one bit and keeps the rest, since several rows share the same options byte.
void option_bit_assign(RadioOptionsBlock& o, U8Field field, uint8_t bit, bool on) {
  const uint8_t v = get(o, field);
  set(o, field, uint8_t(on ? v | bit : v & ~bit));
}

void fixed_part_read(Personality& p, const SubBlockFields& f, bool radio_p) {
  RadioOptionsBlock& o = p.options;
  // Without this test a ten-byte fixed part would read F11 as 0 and clear an option that the image
  // says nothing about. Such images leave the F10 and F11 options as they were.
  const bool long_fixed = f.sb.fixed_size > SHORT_FIXED_SIZE;
  for (const OptionBit& b : OPTION_BITS) {
    if (!radio_matches(b.read, radio_p) || (b.byte >= SHORT_FIXED_SIZE && !long_fixed)) continue;
    option_bit_assign(o, b.field, b.bit, ((f.fixed(b.byte, 0) & b.mask) != 0) != b.inverted);
  }
  for (const OptionValue& v : OPTION_VALUES)
    if (f.fixed(v.byte, 0) & v.mask) set(o, v.field, v.value);
  for (const OptionTime& t : OPTION_TIMES)
    set(o, t.field, half_seconds_decode(uint8_t(f.fixed(t.byte, 0))));
  // Only a set bit counts. When it is clear, both +5352 and the mark keep their values.
  if (f.fixed(9, 0) & F9_OPTION_5352) {
    set(o, opt::OPTIONS_5352, uint8_t(1));
    option_bit_assign(o, opt::OPTIONS_979, MARK_5352_FROM_TABLE_1, true);
  }
  if (!long_fixed) return;
  const int repeat = f.fixed(10, 0);
  // 0 switches the repeat off and puts the default 30 in the time, so the option does not end up
  // as 0. A byte of 45 clears the flag and stores 45.
  option_bit_assign(o, opt::DATA_FLAGS, BATTERY_REPEAT_OFF, repeat == 0);
  set(o, opt::BATTERY_ALARM_REPEAT, uint8_t(repeat == 0 ? BATTERY_REPEAT_DEFAULT : repeat));
}

// ---- the records -----------------------------------------------------------------------------
// Record R6: image bit, +10 bit; the image bit 0x20 only for conventional systems.
struct FlagBit {
  uint8_t mask;
  uint8_t bit;
  bool conventional_only;
};
// The same flags sit at different places on the two sides: +10 flags of 0x0C give 0x01 + 0x02 =
// 0x03 in R6.
constexpr FlagBit SYSTEM_FLAG_BITS[] = {
    {0x01, 0x08, false}, {0x02, 0x04, false}, {0x04, 0x01, false},
    {0x08, 0x02, false}, {0x20, 0x40, true},
};
// An option of the whole radio, repeated in R6 of each system record.
constexpr uint8_t R6_OPTION_980 = 0x80;  // +980 bit 0x01
constexpr uint8_t R0_CONVENTIONAL = 0, R0_TRUNKED = 1, R0_TRUNKED_NARROW = 2;
constexpr uint8_t R10_VOICE_1 = 0x10, R10_VOICE_2 = 0x20;

bool is_conventional(const SystemRecord& s) {
  return get(s, sys::TYPE) == sys::TYPE_CONVENTIONAL;
}

uint8_t record_kind(const Personality& p, const SystemRecord& s) {
  if (is_conventional(s)) return R0_CONVENTIONAL;
  const int band_index = get(p.header, hdr::BAND_INDEX);
  // These two band indexes give the narrow kind whatever the frequency set says. For the others,
  // bit 0x01 of the named trunked set decides, and a set name that is not found gives plain
  // trunked.
  if (band_index == 1 || band_index == 11) return R0_TRUNKED_NARROW;
  const int set = set_index_by_name(p, SetKind::trunked, get(s, sys::FREQ_SET_NAME));
  if (set >= 0 && (get(p.trunked_sets[size_t(set)], tset::BANDWIDTH_FLAGS) & 0x01))
    return R0_TRUNKED_NARROW;
  return R0_TRUNKED;
}

// R4: the phone-call set in the low nibble, the individual-call set in the high nibble; a
// system without one gives the set count.
uint8_t call_sets(const Personality& p, int i) {
  const SystemRecord& s = p.systems[size_t(i)];
  const int phone = text_empty(s, sys::PHONE_SET_NAME) ? section_count(p, Section::phone_sets)
                                                       : system_phone_set_index(p, i);
  const int icall = text_empty(s, sys::CALL_SET_NAME) ? section_count(p, Section::call_sets)
                                                      : system_icall_set_index(p, i);
  // With two phone sets and three individual-call sets, a system that uses phone set 1 and no
  // individual-call set gives 3 << 4 | 1 = 0x31. As the count itself is a mark, a nibble has room
  // for at most 15 sets.
  return uint8_t((icall & 0x0F) << 4 | (phone & 0x0F));
}

uint8_t system_flags(const Personality& p, const SystemRecord& s) {
  const uint8_t flags = get(s, sys::SYSTEM_FLAGS);
  uint8_t r6 = 0;
  for (const FlagBit& b : SYSTEM_FLAG_BITS)
    if ((flags & b.bit) && (!b.conventional_only || is_conventional(s))) r6 |= b.mask;
  if (get(p.options, opt::OPTIONS_980) & 0x01) r6 |= R6_OPTION_980;
  return r6;
}

// R10's high bits: voice mode 1 or 2.
uint8_t voice_bits(const SystemRecord& s) {
  const int voice = get(s, sys::VOICE_MODE);
  // Any other voice mode leaves both bits clear.
  return voice == 1 ? R10_VOICE_1 : voice == 2 ? R10_VOICE_2 : 0;
}

int record_write(CodecRun& run, TableOut& out, int i, int before) {
  const Personality& p = run.personality;
  const SystemRecord& s = p.systems[size_t(i)];
  const bool conv = is_conventional(s);
  const uint8_t r10 = uint8_t(key_select_encode(get(s, sys::WJ_KEY)) | voice_bits(s));
  // Puts R0 to R11 in order, twelve bytes with the power level as a word at R8. The chain stops at
  // the first failed put. R1 is the number of earlier systems of the same class, and R5 tells
  // conventional from trunked a second time.
  return out.u8(record_kind(p, s)) && out.u8(before) &&
         out.u8(name_index_encode(run.image.lists[NameListId::systems], get(s, sys::NAME))) &&
         out.u8(i) && out.u8(call_sets(p, i)) && out.u8(conv ? 0 : 0xFF) &&
         out.u8(system_flags(p, s)) && out.u8(0) &&
         out.u16(system_power_encode(get(s, sys::POWER_LEVEL))) && out.u8(r10) &&
         out.u8(get(s, sys::KEY_BANK));
}

// The set list's name at a nibble; the set count stands for no set.
std::string call_set_name(const ImageState& image, NameListId list, int nibble, int count) {
  // The reverse of call_sets: with three sets, 3 means none and 0 to 2 are list positions. The
  // count must therefore match the one the image was written with.
  if (nibble == count) return {};
  return name_index_decode(image.lists[list], uint8_t(nibble));
}

void record_read(CodecRun& run, const SubBlockFields& f, int r) {
  Personality& p = run.personality;
  SystemRecord& s = p.systems[size_t(r)];
  const ImageState& image = run.image;
  // Only 0 is conventional. 1 and 2 both read as trunked, because the narrow kind is worked out
  // again from the band index or the frequency set on writing.
  const bool conv = f.record(r, 0, 0) == 0;
  set(s, sys::TYPE, conv ? sys::TYPE_CONVENTIONAL : sys::TYPE_TRUNKED);
  set(s, sys::NAME,
      name_index_decode(image.lists[NameListId::systems], uint8_t(f.record(r, 2, 0xFF))));
  const int r4 = f.record(r, 4, 0);
  set(s, sys::PHONE_SET_NAME,
      call_set_name(image, NameListId::phone_sets, r4 & 0x0F,
                    section_count(p, Section::phone_sets)));
  set(s, sys::CALL_SET_NAME,
      call_set_name(image, NameListId::icall_sets, r4 >> 4, section_count(p, Section::call_sets)));
  const int r6 = f.record(r, 6, 0);
  // Starts from the present flags so that bits R6 does not carry are kept. For a trunked system
  // that includes +10 bit 0x40.
  uint8_t flags = get(s, sys::SYSTEM_FLAGS);
  for (const FlagBit& b : SYSTEM_FLAG_BITS) {
    if (b.conventional_only && !conv) continue;
    flags = uint8_t((r6 & b.mask) ? flags | b.bit : flags & ~b.bit);
  }
  set(s, sys::SYSTEM_FLAGS, flags);
  // Every record assigns this radio-wide bit, so the last record read decides it.
  option_bit_assign(p.options, opt::OPTIONS_980, 0x01, r6 & R6_OPTION_980);
  // Testing the second byte of the power word is enough, since a record that holds R9 holds R8
  // too.
  if (f.record(r, 9) >= 0)
    set(s, sys::POWER_LEVEL, system_power_decode(uint16_t(f.record(r, 8) << 8 | f.record(r, 9))));
  // Older revisions, and records that end before R11, leave the key, the voice mode and the key
  // bank as they were.
  if (image.descriptor_revision > 3 && f.record(r, 11) >= 0) {
    const int r10 = f.record(r, 10);
    set(s, sys::WJ_KEY, uint8_t(key_select_decode(uint8_t(r10))));
    // Mode 1 wins if both bits are set. With neither set, the voice mode keeps its value and is
    // not reset to 0.
    if (r10 & R10_VOICE_1)
      set(s, sys::VOICE_MODE, uint8_t(1));
    else if (r10 & R10_VOICE_2)
      set(s, sys::VOICE_MODE, uint8_t(2));
    set(s, sys::KEY_BANK, uint8_t(f.record(r, 11)));
  }
}

}  // namespace

// Changes the personality itself, so the types stay changed after the write. The table writer runs
// it before any record, so that it sees only conventional and trunked systems.
void systems_unused_as_trunked(Personality& p) {
  const int n = section_count(p, Section::systems);
  for (int i = 0; i < n; ++i)
    if (get(p.systems[size_t(i)], sys::TYPE) == sys::TYPE_UNUSED)
      set(p.systems[size_t(i)], sys::TYPE, sys::TYPE_TRUNKED);
}

// Reads the leading digits and stores them times ten: 25 gives 250, and text that does not start
// with a digit gives 0.
uint16_t system_power_encode(std::string_view text) {
  if (text == "MAX") return POWER_MAX;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // The limit inside the loop keeps a long run of digits from overflowing the sum. The product
    // is then held at 65535 so that it fits the word.
    value = std::min(value * 10 + (c - '0'), 100000L);
  }
  return uint16_t(std::min(value * 10, 65535L));
}

// The last decimal digit is dropped, so 255 reads back as 25.
std::string system_power_decode(uint16_t value) {
  if (value == POWER_MAX) return "MAX";
  return std::to_string(value / 10);
}

int table_write_systems(CodecRun& run) {
  Personality& p = run.personality;
  systems_unused_as_trunked(p);
  const int n = section_count(p, Section::systems);
  if (!table_begin(run.image, TableId::systems) ||
      !subblock_begin(run.image, TableId::systems, uint8_t(n)))
    return 0;
  TableOut out(run.image, TableId::systems);
  for (uint8_t b : fixed_part(p, run.ctx.radio_type == 'P'))
    if (!out.u8(b)) return 0;
  // Conventional and other systems are counted apart: the order conventional, trunked,
  // conventional gives 0, 0 and 1 in R1. The count goes up after the record is written, so a
  // system does not count itself.
  int conventional = 0, other = 0;
  for (int i = 0; i < n; ++i) {
    const bool conv = is_conventional(p.systems[size_t(i)]);
    if (!record_write(run, out, i, conv ? conventional : other)) return 0;
    ++(conv ? conventional : other);
  }
  return 1;
}

int table_read_systems(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::systems, TableNeed::required, at)) return 0;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::systems, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::systems), sb};
  // Done before the records, whose R6 then sets the +980 option bit that the fixed part does not
  // carry.
  fixed_part_read(run.personality, f, run.ctx.radio_type == 'P');
  // The count comes from the image, so it is held to the size of the systems array and further
  // records are ignored.
  const int n = std::min(sb.count, SYSTEM_CAPACITY);
  for (int r = 0; r < n; ++r) record_read(run, f, r);
  return 1;
}
