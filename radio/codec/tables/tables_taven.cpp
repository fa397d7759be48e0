// Outputs (50), siren and lights (54) and network options (62).
#include "radio/codec/tables/tables_taven.h"

#include <algorithm>
#include <array>
#include <vector>

#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/fixed_rows.h"
#include "radio/codec/tables/option_tables_util.h"
#include "shared/personality/personality.h"

namespace {

// ---- table 50 --------------------------------------------------------------------------------
constexpr int OUTPUT_RECORD = 8;
using OutputRecord = std::array<uint8_t, OUTPUT_RECORD>;
// The fixed part: six bytes, the last always 5.
constexpr int OUTPUT_FIXED = 6;
constexpr FixedRow OUTPUT_FIXED_ROWS[] = {constant_row(5, 5)};
// An alarm in this mode gets no record at all, so the reader takes a missing record to mean this
// mode.
constexpr uint8_t ALARM_MODE_DISABLED = 3;
constexpr uint8_t OUTPUT_BITS = 0x07;  // outputs 1, 2 and 7
// Set when the option's active-High bit is clear: output 2 gives 0x02 when High and 0x82 when Low.
constexpr uint8_t ACTIVE_LOW = 0x80;
constexpr uint8_t SWITCHED = 0xE0;

// The first byte of a record tells which output it describes; the reader chooses the option fields
// by it, not by the record's place.
constexpr uint8_t R0_ALARM = 0xAA, R0_SPEAKER = 0xAB, R0_PA = 0xAF, R0_ALARM2 = 0x9D,
                  R0_DUAL_SPEAKER = 0x8A, R0_MUTE = 0xD1;

// Alarm modes 1 and 2 by polarity (R5); mode 0 (and any mode above 3) follows the WHC icon.
struct AlarmPattern {
  // The low value is the bitwise complement of the high one: 0x03 and 0xFC, 0x15 and 0xEA.
  uint8_t high, low;
};
constexpr AlarmPattern ALARM_PULSE_1{0x03, 0xFC};
constexpr AlarmPattern ALARM_PULSE_3{0x15, 0xEA};

// Modes 1 and 2 differ only in byte 5 and leave bytes 1 and 4 at zero. For mode 2 on output 1,
// active low, the record is r0, 0, 0x81, 0, 0, 0xEA, 0, 0.
OutputRecord alarm_record(uint8_t r0, uint8_t mode, uint8_t output, bool high) {
  // The elements not listed are zero, and the branches below rely on that for the bytes they leave
  // alone.
  OutputRecord r{r0, 0, uint8_t((output & OUTPUT_BITS) | (high ? 0 : ACTIVE_LOW))};
  if (mode == 1) {
    r[5] = high ? ALARM_PULSE_1.high : ALARM_PULSE_1.low;
  } else if (mode == 2) {
    r[5] = high ? ALARM_PULSE_3.high : ALARM_PULSE_3.low;
  } else {
    // Every mode other than 1 and 2 lands here. Neither 0xFF nor 0x00 is a pulse pattern, so
    // alarm_mode_from reads the record back as mode 0.
    r[1] = 0x20;
    r[4] = r[5] = high ? 0xFF : 0x00;
  }
  return r;
}

// Output 7, active high, gives r0, 0xE0, 0x07, 0, 0xFF, 0xFF, 0, 0; active low turns byte 2 into
// 0x87 and both levels into 0.
OutputRecord switched_record(uint8_t r0, uint8_t output, bool high) {
  const uint8_t level = high ? 0xFF : 0x00;
  return OutputRecord{r0, SWITCHED, uint8_t((output & OUTPUT_BITS) | (high ? 0 : ACTIVE_LOW)),
                      0,  level,    level};
}

// Collects one record for each output in use, at most six, in a fixed order. The flag bits tested
// here must stay the same as those named in the cases of table_read_outputs, or a value would
// return in another option.
std::vector<OutputRecord> output_records(const RadioOptionsBlock& o) {
  std::vector<OutputRecord> out;
  const uint8_t flags = get(o, opt::TAVEN_OUTPUT_FLAGS);
  auto bit = [](uint8_t v, int b) { return ((v >> b) & 1) != 0; };
  const uint8_t mode1 = get(o, opt::EXT_ALARM_MODE), mode2 = get(o, opt::EXT_ALARM2_MODE);
  // The alarms have no enable bit; their mode decides whether a record exists. Bit 6 gives the
  // polarity of the first alarm, bit 7 that of the second.
  if (mode1 != ALARM_MODE_DISABLED)
    out.push_back(alarm_record(R0_ALARM, mode1, get(o, opt::EXT_ALARM_OUTPUT), bit(flags, 6)));
  if (bit(flags, 5))
    out.push_back(switched_record(R0_SPEAKER, get(o, opt::EXT_SPEAKER_OUTPUT), bit(flags, 3)));
  if (bit(flags, 2)) out.push_back(switched_record(R0_PA, get(o, opt::PA_OUTPUT), bit(flags, 0)));
  if (mode2 != ALARM_MODE_DISABLED)
    out.push_back(alarm_record(R0_ALARM2, mode2, get(o, opt::EXT_ALARM2_OUTPUT), bit(flags, 7)));
  const uint8_t data = get(o, opt::DATA_FLAGS);
  if (bit(data, 7))
    out.push_back(
        switched_record(R0_DUAL_SPEAKER, get(o, opt::DUAL_CONTROL_SPEAKER_OUTPUT), bit(data, 6)));
  const uint8_t mute = get(o, opt::EXTERNAL_MUTE);
  // Bit 0 enables the record, bit 2 picks 2 instead of 1, and bit 1 sets 0x80. Here 0x80 follows a
  // set option bit, the reverse of ACTIVE_LOW in the other records: options 0x07 give 0x82,
  // options 0x01 give 0x01.
  if (bit(mute, 0))
    out.push_back(
        OutputRecord{R0_MUTE, 0, uint8_t((bit(mute, 2) ? 2 : 1) | (bit(mute, 1) ? 0x80 : 0))});
  return out;
}

// Both polarities of a pattern give the same mode, because the polarity itself is taken from byte
// 2. So 0x15 and 0xEA both mean mode 2.
uint8_t alarm_mode_from(uint8_t r5) {
  if (r5 == ALARM_PULSE_3.high || r5 == ALARM_PULSE_3.low) return 2;
  if (r5 == ALARM_PULSE_1.high || r5 == ALARM_PULSE_1.low) return 1;
  return 0;
}

// One switched output read back: enable bit, output and active-High bit.
struct OutputFields {
  U8Field flags;
  // Alarms pass -1, since their mode field already says whether they are in use.
  int enable_bit;  // -1: none
  U8Field output;
  int high_bit;
};

// Flag bits are set here and never cleared, so an active-low record leaves the High bit as the
// personality had it. 0x07 stores output 7 and sets the High bit; 0x82 stores output 2 only.
void output_read(RadioOptionsBlock& o, const OutputFields& f, uint8_t r2) {
  if (f.enable_bit >= 0) bit_put(o, f.flags, f.enable_bit, true);
  set(o, f.output, uint8_t(r2 & OUTPUT_BITS));
  if (!(r2 & ACTIVE_LOW)) bit_put(o, f.flags, f.high_bit, true);
}

// ---- table 54 --------------------------------------------------------------------------------
constexpr int SIREN_ROWS = 10;
constexpr uint8_t SIREN_FIRST_KEY = 0xC2;  // WAIL
constexpr int SIREN_TIMEOUT_MAX = 127;
// siren_code_from is the inverse of this table, so the two must change together. The values stay
// within bits 1 to 3 because they share their byte with LIGHT_BITS_1.
constexpr uint8_t SIREN_CODE_BITS[] = {0x00, 0x08, 0x04, 0x0C, 0x02, 0x0A};  // by siren code 0..5
constexpr uint8_t LIGHT_BITS_1 = 0xE0;
// Applied on reading only: it drops bit 0, which the writer always sets, and bit 7.
constexpr uint8_t LIGHT_BITS_2 = 0x7E;

// The siren timeout in seconds, held at the 7-bit limit, as half seconds.
uint8_t siren_timeout_byte(uint8_t seconds) {
  // The limit is applied before doubling, so the result is at most 254. Without it 128 seconds
  // would wrap to 0; with it 200 seconds are written as 254 and read back as 127.
  return uint8_t(std::min<int>(seconds, SIREN_TIMEOUT_MAX) * 2);
}
uint8_t siren_timeout_field(uint8_t b, uint8_t) {
  return uint8_t(b / 2);
}

// The fixed part: 16 bytes, all but the timeout always the same.
constexpr int SIREN_FIXED = 16;
constexpr FixedRow SIREN_FIXED_ROWS[] = {
    constant_row(0, 6),
    constant_row(1, 6),
    mapped_row(2, opt::SIREN_TIMEOUT, siren_timeout_byte, siren_timeout_field).when_held(),
    constant_row(4, 0xFF),
    constant_row(5, 0xFF),
    constant_row(6, 0xFF),
    constant_row(7, 0xFF),
    constant_row(8, 0xFF),
    constant_row(9, 0xFF),
    constant_row(10, 0xFF),
    constant_row(11, 0xFF),
    constant_row(12, 0xFF),
    constant_row(13, 0xFF),
    constant_row(14, 0xFF),
    constant_row(15, 0xFF),
};

// The pairs are tested before the single bits, since 0x0C would otherwise read as code 1 instead
// of 3. Code 0 is written as no bits at all, so a byte without siren bits cannot be told from it
// and keeps the old code.
uint8_t siren_code_from(uint8_t r2, uint8_t old) {
  const bool b1 = r2 & 0x02, b2 = r2 & 0x04, b3 = r2 & 0x08;
  if (b2 && b3) return 3;
  if (b1 && b3) return 5;
  if (b3) return 1;
  if (b2) return 2;
  if (b1) return 4;
  return old;
}

// ---- table 62 --------------------------------------------------------------------------------
constexpr uint8_t TERMINATION_BIT = 0x04;  // F6, the table's own: see termination_on
constexpr int TERMINATION_BYTE = 6;
constexpr uint8_t TERMINATION_DISABLE = 1, TERMINATION_ENABLE = 2;
constexpr uint8_t F10_FORCED = 0x04;  // F10: options_5353 with this bit always set

// Gives 2 only when bit 1 is set and bit 0 clear: flags 0x02 give 2, while 0x00, 0x01 and 0x03
// give 1.
uint8_t network_f0(uint8_t n) {
  return (n & 0x02) && !(n & 0x01) ? 2 : 1;
}
// Flags 0x82 give 0xC6, and flags 0 give 0x42.
uint8_t network_f5(uint8_t n) {
  return uint8_t(((n & 0x80) ? 0xC0 : 0x40) | ((n & 0x02) ? 6 : 2));
}
// F8 and F9: 7 when the network flags hold all of `All`, else 6; reading gives back the
// flag `Kept`, set for 7 and cleared for any other byte.
template <uint8_t All>
uint8_t all_flags_byte(uint8_t n) {
  // Every bit of the mask is needed: with 0x90, flags 0x90 give 7 but 0x80 or 0x10 alone gives 6.
  return (n & All) == All ? 7 : 6;
}
// Only one flag of the pair comes back from this byte. The other, 0x80, has its own bit in byte 6.
template <uint8_t Kept>
uint8_t seven_flag_field(uint8_t b, uint8_t n) {
  return b == 7 ? uint8_t(n | Kept) : uint8_t(n & ~Kept);
}
// The writer forces bit 2 and copies the rest: every other bit comes back.
uint8_t forced_5353_byte(uint8_t v) {
  return uint8_t(v | F10_FORCED);
}
// The forced bit says nothing about the option, so it is cleared: 0x04 in the image reads back as
// 0.
uint8_t forced_5353_field(uint8_t b, uint8_t) {
  return uint8_t(b & ~F10_FORCED);
}

// The fixed part: 14 bytes; a byte the image's fixed part does not hold leaves its fields
// as they are.
constexpr int NETWORK_FIXED = 14;
// The rows for bytes 0 and 5 name no reading function; the flags they are made from, 0x01, 0x02
// and 0x80, return through byte 6. Bit 0x04 of byte 6 has no row because it depends on two fields,
// and the table's own functions write and read it.
constexpr FixedRow NETWORK_ROWS[] = {
    written_row(0, opt::NETWORK_FLAGS, network_f0),
    raw_row(1, opt::MUTE_TIMEOUT).when_held(),
    raw_row(2, opt::RX_SELECT_TIME).when_held(),
    raw_row(3, opt::POWER_UP_VOLUME).when_held(),
    written_row(5, opt::NETWORK_FLAGS, network_f5),
    bit_row(6, 0x01, opt::NETWORK_FLAGS, 0x02).when_held(),
    bit_row(6, 0x02, opt::NETWORK_FLAGS, 0x01).when_held(),
    bit_row(6, 0x08, opt::OPTIONS_992, 0x80).when_held(),
    bit_row(6, 0x10, opt::OPTIONS_992, 0x40).when_held(),
    bit_row(6, 0x20, opt::NETWORK_FLAGS, 0x80).when_held(),
    bit_row(6, 0x40, opt::NETWORK_FLAGS, 0x20).when_held(),
    bit_row(6, 0x80, opt::NETWORK_FLAGS, 0x40).when_held(),
    bit_row(7, 0x01, opt::OPTIONS_992, 0x08).when_held(),
    mapped_row(8, opt::NETWORK_FLAGS, all_flags_byte<0x90>, seven_flag_field<0x10>).when_held(),
    mapped_row(9, opt::NETWORK_FLAGS, all_flags_byte<0x88>, seven_flag_field<0x08>).when_held(),
    mapped_row(10, opt::OPTIONS_5353, forced_5353_byte, forced_5353_field).when_held(),
    raw_row(11, opt::DIAGNOSTICS_SERIAL).when_held(),
};

// An explicit choice wins over the flags. Otherwise termination is on unless flag 0x80 is set or
// both low flags are: flags 0x01 give on, 0x03 and 0x80 give off.
bool termination_on(uint8_t n, uint8_t termination) {
  if (termination == TERMINATION_ENABLE) return true;
  if (termination == TERMINATION_DISABLE) return false;
  return !((n & 0x80) || (n & 0x03) == 0x03);
}

}  // namespace

// ---- table 50 --------------------------------------------------------------------------------
int table_write_outputs(CodecRun& run) {
  ImageState& im = run.image;
  if (run.ctx.radio_type != 'P') return descriptor_entry_set_absent(im, TableId::outputs);
  // The records are gathered first because the sub-block header, written before them, needs their
  // number.
  const std::vector<OutputRecord> records = output_records(run.personality.options);
  if (!table_begin(im, TableId::outputs) ||
      !subblock_begin(im, TableId::outputs, uint8_t(records.size())))
    return 0;
  TableOut out(im, TableId::outputs);
  fixed_rows_write(out, run.personality.options, OUTPUT_FIXED_ROWS, OUTPUT_FIXED);
  for (const OutputRecord& r : records) image_put_bytes(im, out.store, r);
  return 1;
}

int table_read_outputs(CodecRun& run) {
  // Both alarms start as disabled before the table is even looked for, because the writer
  // expresses a disabled alarm by leaving its record out. An absent table thus also means no
  // alarms.
  RadioOptionsBlock& o = run.personality.options;
  set(o, opt::EXT_ALARM_MODE, ALARM_MODE_DISABLED);
  set(o, opt::EXT_ALARM2_MODE, ALARM_MODE_DISABLED);
  int at;
  if (!table_read_open(run, TableId::outputs, TableNeed::optional, at)) return 0;
  // A negative position means the optional table is absent, which is a success and leaves the
  // remaining options alone.
  if (at < 0) return 1;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::outputs, at, sb)) return 0;
  const ImageState& im = run.image;
  const Store s = table_store(im, TableId::outputs);
  // Known records are 8 bytes, any other R0 moves one byte on; nothing past the sub-block.
  int pos = sb.records;
  // A skipped byte uses up one turn of the count just as a whole record does.
  for (int i = 0; i < sb.count && pos < sb.end; ++i) {
    const uint8_t r0 = image_get_u8(im, s, pos);
    // This list and the switch below must agree: a kind added here without a case of its own would
    // fall into the default and be read as the external mute.
    const bool known = r0 == R0_ALARM || r0 == R0_ALARM2 || r0 == R0_SPEAKER || r0 == R0_PA ||
                       r0 == R0_DUAL_SPEAKER || r0 == R0_MUTE;
    if (!known) {
      ++pos;
      continue;
    }
    // A record cut off by the end of the sub-block is dropped; those read before it stay, and the
    // read still succeeds.
    if (pos + OUTPUT_RECORD > sb.end) break;
    const uint8_t r2 = image_get_u8(im, s, pos + 2), r5 = image_get_u8(im, s, pos + 5);
    switch (r0) {
      case R0_ALARM:
        output_read(o, {opt::TAVEN_OUTPUT_FLAGS, -1, opt::EXT_ALARM_OUTPUT, 6}, r2);
        set(o, opt::EXT_ALARM_MODE, alarm_mode_from(r5));
        break;
      case R0_ALARM2:
        output_read(o, {opt::TAVEN_OUTPUT_FLAGS, -1, opt::EXT_ALARM2_OUTPUT, 7}, r2);
        set(o, opt::EXT_ALARM2_MODE, alarm_mode_from(r5));
        break;
      case R0_SPEAKER:
        output_read(o, {opt::TAVEN_OUTPUT_FLAGS, 5, opt::EXT_SPEAKER_OUTPUT, 3}, r2);
        break;
      case R0_PA:
        output_read(o, {opt::TAVEN_OUTPUT_FLAGS, 2, opt::PA_OUTPUT, 0}, r2);
        break;
      case R0_DUAL_SPEAKER:
        output_read(o, {opt::DATA_FLAGS, 7, opt::DUAL_CONTROL_SPEAKER_OUTPUT, 6}, r2);
        break;
      default:  // external mute
        bit_put(o, opt::EXTERNAL_MUTE, 0, true);
        // The writer stores 1 or 2 in the low bits, so testing 0x02 is enough to tell them apart.
        if (r2 & 0x02) bit_put(o, opt::EXTERNAL_MUTE, 2, true);
        if (r2 & 0x80) bit_put(o, opt::EXTERNAL_MUTE, 1, true);
        break;
    }
    pos += OUTPUT_RECORD;
  }
  return 1;
}

// ---- table 54 --------------------------------------------------------------------------------
int table_write_siren_lights(CodecRun& run) {
  ImageState& im = run.image;
  if (run.ctx.radio_type != 'P') return descriptor_entry_set_absent(im, TableId::siren_lights);
  const RadioOptionsBlock& o = run.personality.options;
  if (!table_begin(im, TableId::siren_lights) ||
      !subblock_begin(im, TableId::siren_lights, SIREN_ROWS))
    return 0;
  TableOut out(im, TableId::siren_lights);
  fixed_rows_write(out, o, SIREN_FIXED_ROWS, SIREN_FIXED);
  for (int r = 0; r < SIREN_ROWS; ++r) {
    // The four bytes of a row are siren code, mode and two flag bytes. A first row of 3, 2, 0xE1,
    // 0x10 is written as 0xC2, 0xC0, 0xEC, 0x11.
    const std::span<const uint8_t> row = bytes(o, opt::SIREN_LIGHTS.at(size_t(r)));
    const uint8_t siren = row[0], mode = row[1], flags1 = row[2], flags2 = row[3];
    out.u8(SIREN_FIRST_KEY + r);
    out.u8(((flags1 & 0x01) ? 0x80 : 0) | (mode == 1 ? 0x20 : mode == 2 ? 0x40 : 0));
    // A siren code above 5 has no entry in the table and is written without siren bits.
    out.u8((flags1 & LIGHT_BITS_1) |
           (siren < std::size(SIREN_CODE_BITS) ? SIREN_CODE_BITS[siren] : 0));
    out.u8(flags2 | 0x01);
  }
  return 1;
}

int table_read_siren_lights(CodecRun& run) {
  int at;
  if (!table_read_open(run, TableId::siren_lights, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::siren_lights, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::siren_lights), sb};
  RadioOptionsBlock& o = run.personality.options;
  fixed_rows_read(f, run.image.descriptor_revision, o, SIREN_FIXED_ROWS);
  // Rows the sub-block does not hold in full keep their values.
  for (int r = 0; r < SIREN_ROWS; ++r) {
    // The key in byte 0 is not looked at: a row is known by its position alone, so the writer's
    // row order matters.
    const int r1 = f.record(r, 1), r2 = f.record(r, 2), r3 = f.record(r, 3);
    if (r1 < 0 || r2 < 0 || r3 < 0) break;
    const std::span<uint8_t> row = bytes(o, opt::SIREN_LIGHTS.at(size_t(r)));
    // Bits are added to the mode and the first flag byte, whereas the last flag byte is replaced,
    // so the result depends partly on what the row held before.
    if (r1 & 0x80) row[2] |= 0x01;
    if (r1 & 0x20)
      row[1] |= 1;
    else if (r1 & 0x40)
      row[1] |= 2;
    row[2] |= uint8_t(r2 & LIGHT_BITS_1);
    row[0] = siren_code_from(uint8_t(r2), row[0]);
    row[3] = uint8_t(r3 & LIGHT_BITS_2);
  }
  return 1;
}

// ---- table 62 --------------------------------------------------------------------------------
int table_write_network(CodecRun& run) {
  // Unlike outputs and siren, this table is written for every radio type, and it has a fixed part
  // but no records.
  ImageState& im = run.image;
  const RadioOptionsBlock& o = run.personality.options;
  if (!table_begin(im, TableId::network) || !subblock_begin(im, TableId::network, 0)) return 0;
  // The fixed part is assembled in memory so that the termination bit can be added to byte 6 after
  // the rows have filled it and before the bytes go out.
  std::array<uint8_t, NETWORK_FIXED> fixed{};
  fixed_rows_fill(fixed, o, NETWORK_ROWS, im.lists);
  if (termination_on(get(o, opt::NETWORK_FLAGS), get(o, opt::NETWORK_TERMINATION)))
    fixed[TERMINATION_BYTE] |= TERMINATION_BIT;
  return image_put_bytes(im, table_store(im, TableId::network), fixed);
}

int table_read_network(CodecRun& run) {
  int at;
  if (!table_read_open(run, TableId::network, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::network, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::network), sb};
  RadioOptionsBlock& o = run.personality.options;
  fixed_rows_read(f, run.image.descriptor_revision, o, NETWORK_ROWS);
  // A negative value means the image's fixed part ends before this byte; the termination choice
  // then stays as it was.
  const int f6 = f.fixed(TERMINATION_BYTE);
  if (f6 >= 0)
    set(o, opt::NETWORK_TERMINATION,
        (f6 & TERMINATION_BIT) ? TERMINATION_ENABLE : TERMINATION_DISABLE);
  return 1;
}
