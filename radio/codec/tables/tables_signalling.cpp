// Vorn 83, QZ-STAR and DTMF option tables.
#include "radio/codec/tables/tables_signalling.h"

#include <cmath>

#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/option_tables_util.h"
#include "shared/personality/lookups.h"

namespace {

constexpr int VORN83_TONES = 8;
constexpr int VORN83_RECORDS = 8;
constexpr int ID_WORD_CALL_TYPE = 3;
constexpr int OLDEST_VORN83_REVISION = 4;

// A tone in tenths of a hertz as the table stores it; out-of-range values are held at the
// ends of the 16-bit field instead of being converted undefinedly.
uint16_t tone_tenths(double hz) {
  const double t = std::trunc(hz * 10.0 + 0.0001);
  if (!(t >= 0.0)) return 0;
  return t >= 65535.0 ? 0xFFFF : uint16_t(t);
}

// A timing word divided as a signed 16-bit number, truncated toward zero, kept as a byte.
uint8_t timing_byte(const RadioOptionsBlock& o, U16Field f, int divisor) {
  return uint8_t(int(int16_t(get(o, f))) / divisor);
}

// One DTMF timing field: the word, and the step the table counts it in.
struct DtmfField {
  U16Field field;
  int step;
};
constexpr DtmfField DTMF_FIELDS[] = {
    {opt::DTMF_DIGIT_LENGTH, 10},     {opt::DTMF_STAR_LENGTH, 10},  {opt::DTMF_PAUSE_DELAY, 50},
    {opt::DTMF_INTERDIGIT_DELAY, 10}, {opt::DTMF_ATTACK_DELAY, 50}, {opt::DTMF_HANG_DELAY, 50},
};
constexpr int SIDE_TONE_BYTE = 6;
constexpr int SIDE_TONE_MUTED_BIT = 0;  // options_979

// QZ-STAR mode as the table codes it (1, 2, 3; 0 for any other mode) and back.
constexpr uint8_t QZSTAR_MODE_CODES[] = {1, 2, 3};
constexpr uint8_t QZSTAR_EMERGENCY_ON = 0x04;

}  // namespace

// ---- table 29 --------------------------------------------------------------------------------
int table_write_vorn83(CodecRun& run) {
  const RadioOptionsBlock& o = run.personality.options;
  ImageState& im = run.image;
  if (!table_begin(im, TableId::vorn83) || !subblock_begin(im, TableId::vorn83, VORN83_RECORDS))
    return 0;
  TableOut out(im, TableId::vorn83);
  for (int k = 0; k < VORN83_TONES; ++k)
    out.u16(tone_tenths(get(o, opt::VORN83_TONES.at(size_t(k)))));
  const bool group1_k83 = bit_is_set(o, opt::K83_FLAGS, 0);
  const bool group2_k83 = bit_is_set(o, opt::K83_FLAGS, 1);
  out.u8((group1_k83 ? 0 : 0x01) | (group2_k83 ? 0 : 0x02));
  out.u8(0);
  for (int k = 0; k < VORN83_RECORDS; ++k) {
    const bool k83 = k < 4 ? group1_k83 : group2_k83;
    const uint8_t record[10] = {0, 0, 0, 0, 0, 0, uint8_t(k83 ? 2 : 1), 0, uint8_t(k83 ? 1 : 2), 0};
    image_put_bytes(im, out.store, record);
  }
  return 1;
}

int table_read_vorn83(CodecRun& run) {
  run.image.current_table = table_number(TableId::vorn83);
  if (run.image.descriptor_revision < OLDEST_VORN83_REVISION) return 1;
  int at;
  if (!table_read_open(run, TableId::vorn83, TableNeed::required, at)) return 0;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::vorn83, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::vorn83), sb};
  RadioOptionsBlock& o = run.personality.options;
  for (int k = 0; k < VORN83_TONES; ++k) {
    const int hi = f.fixed(2 * k), lo = f.fixed(2 * k + 1);
    if (hi < 0 || lo < 0) break;
    set(o, opt::VORN83_TONES.at(size_t(k)), double(hi << 8 | lo) / 10.0);
  }
  const int flags = f.fixed(16);
  if (flags >= 0) {
    bit_put(o, opt::K83_FLAGS, 0, !(flags & 0x01));
    bit_put(o, opt::K83_FLAGS, 1, !(flags & 0x02));
  }
  return 1;
}

// ---- table 30 --------------------------------------------------------------------------------
int table_write_qzstar(CodecRun& run) {
  Personality& p = run.personality;
  const RadioOptionsBlock& o = p.options;
  ImageState& im = run.image;
  if (!table_begin(im, TableId::qzstar) || !subblock_begin(im, TableId::qzstar, 0)) return 0;
  TableOut out(im, TableId::qzstar);
  const unsigned id = get(o, opt::QZSTAR_ID) & 0xFFFF;
  for (int flag = 0; flag <= 1; ++flag) {
    uint8_t word[4] = {0, 0, 0, 0};
    id_word_build(word, id, flag, ID_WORD_CALL_TYPE);
    image_put_bytes(im, out.store, word);
  }
  out.u8(get(o, opt::QZSTAR_START_DELAY) / 10);
  out.u8(5);
  out.u8(10);

  const std::string system = get(o, opt::QZSTAR_EMERGENCY_SYSTEM);
  const int s = system.empty() ? LOOKUP_NONE : system_index_by_name(p, system);
  int channel = LOOKUP_NONE;
  if (s != LOOKUP_NONE)
    channel = conv_channel_index(p, system_conv_set_index(p, s),
                                 get(o, opt::QZSTAR_EMERGENCY_CHANNEL), 1);
  out.u8(s);
  out.u8(position_index_byte(channel));

  const int mode = get(o, opt::QZSTAR_MODE);
  int f13 = mode < int(std::size(QZSTAR_MODE_CODES)) ? QZSTAR_MODE_CODES[mode] : 0;
  if (get(o, opt::QZSTAR_EMERGENCY) != 0) f13 |= QZSTAR_EMERGENCY_ON;
  out.u8(f13);
  return 1;
}

int table_read_qzstar(CodecRun& run) {
  int at;
  if (!table_read_open(run, TableId::qzstar, TableNeed::required, at)) return 0;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::qzstar, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::qzstar), sb};
  Personality& p = run.personality;
  RadioOptionsBlock& o = p.options;

  uint8_t word[4];
  bool whole = true;
  for (int i = 0; i < 4; ++i) {
    const int b = f.fixed(i);
    whole = whole && b >= 0;
    word[i] = uint8_t(b);
  }
  if (whole) set(o, opt::QZSTAR_ID, uint32_t(id_word_parse(word, ID_WORD_CALL_TYPE)));
  const int delay = f.fixed(8);
  if (delay >= 0) set(o, opt::QZSTAR_START_DELAY, uint16_t(delay * 10));

  // The emergency system and channel; an index the personality does not hold reads as none.
  const int s = f.fixed(11, LOOKUP_NONE);
  const std::string system = system_name_at_index(p, s);
  std::string channel;
  const int c = f.fixed(12, LOOKUP_NONE);
  if (!system.empty() && c != LOOKUP_NONE)
    channel = set_member_name(p, SetKind::conventional, system_conv_set_index(p, s), c);
  set(o, opt::QZSTAR_EMERGENCY_SYSTEM, system);
  set(o, opt::QZSTAR_EMERGENCY_CHANNEL, channel);

  const int f13 = f.fixed(13);
  if (f13 >= 0) {
    const int code = f13 & 3;
    set(o, opt::QZSTAR_MODE, uint8_t(code == 0 ? 3 : code - 1));
    uint8_t emergency = 0;
    if (f13 & QZSTAR_EMERGENCY_ON) emergency = system.empty() ? 2 : 1;
    set(o, opt::QZSTAR_EMERGENCY, emergency);
  }
  return 1;
}

// ---- table 31 --------------------------------------------------------------------------------
int table_write_dtmf(CodecRun& run) {
  const RadioOptionsBlock& o = run.personality.options;
  ImageState& im = run.image;
  if (!table_begin(im, TableId::dtmf) || !subblock_begin(im, TableId::dtmf, 0)) return 0;
  TableOut out(im, TableId::dtmf);
  for (const DtmfField& d : DTMF_FIELDS) out.u8(timing_byte(o, d.field, d.step));
  out.u8(bit_is_set(o, opt::OPTIONS_979, SIDE_TONE_MUTED_BIT) ? 0 : 1);
  out.u8(0);
  return 1;
}

int table_read_dtmf(CodecRun& run) {
  int at;
  if (!table_read_open(run, TableId::dtmf, TableNeed::required, at)) return 0;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::dtmf, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::dtmf), sb};
  RadioOptionsBlock& o = run.personality.options;
  int i = 0;
  for (const DtmfField& d : DTMF_FIELDS) {
    const int v = f.fixed(i++);
    if (v >= 0) set(o, d.field, uint16_t(v * d.step));
  }
  // A muted side tone is the only state the table carries back.
  if (f.fixed(SIDE_TONE_BYTE) == 0) bit_put(o, opt::OPTIONS_979, SIDE_TONE_MUTED_BIT, true);
  return 1;
}
