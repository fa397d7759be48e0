// Outputs (50), siren and lights (54) and network options (62).
#include "radio/codec/tables/tables_taven.h"

#include <algorithm>
#include <array>
#include <vector>

#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/option_tables_util.h"
#include "shared/personality/personality.h"

namespace {

// ---- table 50 --------------------------------------------------------------------------------
constexpr int OUTPUT_RECORD = 8;
using OutputRecord = std::array<uint8_t, OUTPUT_RECORD>;
constexpr uint8_t OUTPUT_FIXED[] = {0, 0, 0, 0, 0, 5};
constexpr uint8_t ALARM_MODE_DISABLED = 3;
constexpr uint8_t OUTPUT_BITS = 0x07;  // outputs 1, 2 and 7
constexpr uint8_t ACTIVE_LOW = 0x80;
constexpr uint8_t SWITCHED = 0xE0;

constexpr uint8_t R0_ALARM = 0xAA, R0_SPEAKER = 0xAB, R0_PA = 0xAF, R0_ALARM2 = 0x9D,
                  R0_DUAL_SPEAKER = 0x8A, R0_MUTE = 0xD1;

// Alarm modes 1 and 2 by polarity (R5); mode 0 (and any mode above 3) follows the WHC icon.
struct AlarmPattern {
  uint8_t high, low;
};
constexpr AlarmPattern ALARM_PULSE_1{0x03, 0xFC};
constexpr AlarmPattern ALARM_PULSE_3{0x15, 0xEA};

OutputRecord alarm_record(uint8_t r0, uint8_t mode, uint8_t output, bool high) {
  OutputRecord r{r0, 0, uint8_t((output & OUTPUT_BITS) | (high ? 0 : ACTIVE_LOW))};
  if (mode == 1) {
    r[5] = high ? ALARM_PULSE_1.high : ALARM_PULSE_1.low;
  } else if (mode == 2) {
    r[5] = high ? ALARM_PULSE_3.high : ALARM_PULSE_3.low;
  } else {
    r[1] = 0x20;
    r[4] = r[5] = high ? 0xFF : 0x00;
  }
  return r;
}

OutputRecord switched_record(uint8_t r0, uint8_t output, bool high) {
  const uint8_t level = high ? 0xFF : 0x00;
  return OutputRecord{r0, SWITCHED, uint8_t((output & OUTPUT_BITS) | (high ? 0 : ACTIVE_LOW)), 0, level, level};
}

std::vector<OutputRecord> output_records(const RadioOptionsBlock& o) {
  std::vector<OutputRecord> out;
  const uint8_t flags = get(o, opt::TAVEN_OUTPUT_FLAGS);
  auto bit = [](uint8_t v, int b) { return ((v >> b) & 1) != 0; };
  const uint8_t mode1 = get(o, opt::EXT_ALARM_MODE), mode2 = get(o, opt::EXT_ALARM2_MODE);
  if (mode1 != ALARM_MODE_DISABLED)
    out.push_back(alarm_record(R0_ALARM, mode1, get(o, opt::EXT_ALARM_OUTPUT), bit(flags, 6)));
  if (bit(flags, 5)) out.push_back(switched_record(R0_SPEAKER, get(o, opt::EXT_SPEAKER_OUTPUT), bit(flags, 3)));
  if (bit(flags, 2)) out.push_back(switched_record(R0_PA, get(o, opt::PA_OUTPUT), bit(flags, 0)));
  if (mode2 != ALARM_MODE_DISABLED)
    out.push_back(alarm_record(R0_ALARM2, mode2, get(o, opt::EXT_ALARM2_OUTPUT), bit(flags, 7)));
  const uint8_t data = get(o, opt::DATA_FLAGS);
  if (bit(data, 7))
    out.push_back(switched_record(R0_DUAL_SPEAKER, get(o, opt::DUAL_CONTROL_SPEAKER_OUTPUT), bit(data, 6)));
  const uint8_t mute = get(o, opt::EXTERNAL_MUTE);
  if (bit(mute, 0)) out.push_back(OutputRecord{R0_MUTE, 0, uint8_t((bit(mute, 2) ? 2 : 1) | (bit(mute, 1) ? 0x80 : 0))});
  return out;
}

uint8_t alarm_mode_from(uint8_t r5) {
  if (r5 == ALARM_PULSE_3.high || r5 == ALARM_PULSE_3.low) return 2;
  if (r5 == ALARM_PULSE_1.high || r5 == ALARM_PULSE_1.low) return 1;
  return 0;
}

// One switched output read back: enable bit, output and active-High bit.
struct OutputFields {
  U8Field flags;
  int enable_bit;  // -1: none
  U8Field output;
  int high_bit;
};

void output_read(RadioOptionsBlock& o, const OutputFields& f, uint8_t r2) {
  if (f.enable_bit >= 0) bit_put(o, f.flags, f.enable_bit, true);
  set(o, f.output, uint8_t(r2 & OUTPUT_BITS));
  if (!(r2 & ACTIVE_LOW)) bit_put(o, f.flags, f.high_bit, true);
}

// ---- table 54 --------------------------------------------------------------------------------
constexpr int SIREN_ROWS = 10;
constexpr uint8_t SIREN_FIRST_KEY = 0xC2;  // WAIL
constexpr int SIREN_TIMEOUT_MAX = 127;
constexpr uint8_t SIREN_CODE_BITS[] = {0x00, 0x08, 0x04, 0x0C, 0x02, 0x0A};  // by siren code 0..5
constexpr uint8_t LIGHT_BITS_1 = 0xE0;
constexpr uint8_t LIGHT_BITS_2 = 0x7E;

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
// F6 bits and the option bits they carry.
struct NetworkBit {
  uint8_t image_bit;
  U8Field field;
  int bit;
};
constexpr NetworkBit NETWORK_BITS[] = {
    {0x01, opt::NETWORK_FLAGS, 1}, {0x02, opt::NETWORK_FLAGS, 0}, {0x08, opt::OPTIONS_992, 7},
    {0x10, opt::OPTIONS_992, 6},   {0x20, opt::NETWORK_FLAGS, 7}, {0x40, opt::NETWORK_FLAGS, 5},
    {0x80, opt::NETWORK_FLAGS, 6},
};
constexpr uint8_t TERMINATION_BIT = 0x04;
constexpr uint8_t TERMINATION_DISABLE = 1, TERMINATION_ENABLE = 2;
constexpr int NETWORK_FIXED = 14;
constexpr uint8_t F10_FORCED = 0x04;  // F10: options_5353 with this bit always set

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
  const std::vector<OutputRecord> records = output_records(run.personality.options);
  if (!table_begin(im, TableId::outputs) ||
      !subblock_begin(im, TableId::outputs, uint8_t(records.size())))
    return 0;
  const Store s = table_store(im, TableId::outputs);
  image_put_bytes(im, s, OUTPUT_FIXED);
  for (const OutputRecord& r : records) image_put_bytes(im, s, r);
  return 1;
}

int table_read_outputs(CodecRun& run) {
  RadioOptionsBlock& o = run.personality.options;
  set(o, opt::EXT_ALARM_MODE, ALARM_MODE_DISABLED);
  set(o, opt::EXT_ALARM2_MODE, ALARM_MODE_DISABLED);
  int at;
  if (!table_read_open(run, TableId::outputs, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::outputs, at, sb)) return 0;
  const ImageState& im = run.image;
  const Store s = table_store(im, TableId::outputs);
  // Known records are 8 bytes, any other R0 moves one byte on; nothing past the sub-block.
  int pos = sb.records;
  for (int i = 0; i < sb.count && pos < sb.end; ++i) {
    const uint8_t r0 = image_get_u8(im, s, pos);
    const bool known = r0 == R0_ALARM || r0 == R0_ALARM2 || r0 == R0_SPEAKER || r0 == R0_PA ||
                       r0 == R0_DUAL_SPEAKER || r0 == R0_MUTE;
    if (!known) {
      ++pos;
      continue;
    }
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
      case R0_SPEAKER: output_read(o, {opt::TAVEN_OUTPUT_FLAGS, 5, opt::EXT_SPEAKER_OUTPUT, 3}, r2); break;
      case R0_PA: output_read(o, {opt::TAVEN_OUTPUT_FLAGS, 2, opt::PA_OUTPUT, 0}, r2); break;
      case R0_DUAL_SPEAKER: output_read(o, {opt::DATA_FLAGS, 7, opt::DUAL_CONTROL_SPEAKER_OUTPUT, 6}, r2); break;
      default:  // external mute
        bit_put(o, opt::EXTERNAL_MUTE, 0, true);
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
  out.u8(6);
  out.u8(6);
  out.u8(std::min<int>(get(o, opt::SIREN_TIMEOUT), SIREN_TIMEOUT_MAX) * 2);
  out.u8(0);
  for (int i = 4; i < 16; ++i) out.u8(0xFF);
  for (int r = 0; r < SIREN_ROWS; ++r) {
    const std::span<const uint8_t> row = bytes(o, opt::SIREN_LIGHTS.at(size_t(r)));
    const uint8_t siren = row[0], mode = row[1], flags1 = row[2], flags2 = row[3];
    out.u8(SIREN_FIRST_KEY + r);
    out.u8(((flags1 & 0x01) ? 0x80 : 0) | (mode == 1 ? 0x20 : mode == 2 ? 0x40 : 0));
    out.u8((flags1 & LIGHT_BITS_1) | (siren < std::size(SIREN_CODE_BITS) ? SIREN_CODE_BITS[siren] : 0));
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
  const int timeout = f.fixed(2);
  if (timeout >= 0) set(o, opt::SIREN_TIMEOUT, uint8_t(timeout / 2));
  // Rows the sub-block does not hold in full keep their values.
  for (int r = 0; r < SIREN_ROWS; ++r) {
    const int r1 = f.record(r, 1), r2 = f.record(r, 2), r3 = f.record(r, 3);
    if (r1 < 0 || r2 < 0 || r3 < 0) break;
    const std::span<uint8_t> row = bytes(o, opt::SIREN_LIGHTS.at(size_t(r)));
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
  ImageState& im = run.image;
  const RadioOptionsBlock& o = run.personality.options;
  if (!table_begin(im, TableId::network) || !subblock_begin(im, TableId::network, 0)) return 0;
  const uint8_t n = get(o, opt::NETWORK_FLAGS);
  uint8_t f6 = termination_on(n, get(o, opt::NETWORK_TERMINATION)) ? TERMINATION_BIT : 0;
  for (const NetworkBit& b : NETWORK_BITS)
    if (bit_is_set(o, b.field, b.bit)) f6 |= b.image_bit;
  const uint8_t fixed[NETWORK_FIXED] = {
      uint8_t((n & 0x02) && !(n & 0x01) ? 2 : 1),
      get(o, opt::MUTE_TIMEOUT),
      get(o, opt::RX_SELECT_TIME),
      get(o, opt::POWER_UP_VOLUME),
      0,
      uint8_t(((n & 0x80) ? 0xC0 : 0x40) | ((n & 0x02) ? 6 : 2)),
      f6,
      uint8_t(bit_is_set(o, opt::OPTIONS_992, 3) ? 1 : 0),
      uint8_t((n & 0x90) == 0x90 ? 7 : 6),
      uint8_t((n & 0x88) == 0x88 ? 7 : 6),
      uint8_t(get(o, opt::OPTIONS_5353) | F10_FORCED),
      get(o, opt::DIAGNOSTICS_SERIAL),
      0,
      0,
  };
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
  const U8Field direct[] = {opt::MUTE_TIMEOUT, opt::RX_SELECT_TIME, opt::POWER_UP_VOLUME};
  for (int i = 0; i < 3; ++i)
    if (f.fixed(1 + i) >= 0) set(o, direct[i], uint8_t(f.fixed(1 + i)));
  const int f6 = f.fixed(6);
  if (f6 >= 0) {
    for (const NetworkBit& b : NETWORK_BITS) bit_put(o, b.field, b.bit, (f6 & b.image_bit) != 0);
    set(o, opt::NETWORK_TERMINATION, (f6 & TERMINATION_BIT) ? TERMINATION_ENABLE : TERMINATION_DISABLE);
  }
  if (f.fixed(7) >= 0) bit_put(o, opt::OPTIONS_992, 3, (f.fixed(7) & 1) != 0);
  if (f.fixed(8) >= 0) bit_put(o, opt::NETWORK_FLAGS, 4, f.fixed(8) == 7);
  if (f.fixed(9) >= 0) bit_put(o, opt::NETWORK_FLAGS, 3, f.fixed(9) == 7);
  // The writer forces bit 2 and copies the rest: every other bit comes back.
  if (f.fixed(10) >= 0) set(o, opt::OPTIONS_5353, uint8_t(f.fixed(10) & ~F10_FORCED));
  if (f.fixed(11) >= 0) set(o, opt::DIAGNOSTICS_SERIAL, uint8_t(f.fixed(11)));
  return 1;
}
