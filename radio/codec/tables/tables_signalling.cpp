// Vorn 83, QZ-STAR and DTMF option tables.
#include "radio/codec/tables/tables_signalling.h"

#include <array>

#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/fixed_rows.h"
#include "radio/codec/tables/option_tables_util.h"
#include "shared/personality/lookups.h"

namespace {

constexpr int VORN83_RECORDS = 8;
constexpr int ID_WORD_CALL_TYPE = 3;
constexpr int OLDEST_VORN83_REVISION = 4;

// ---- table 29 --------------------------------------------------------------------------------
// The fixed part: the eight tones in tenths of a hertz (a tone the fixed part does not hold
// in full, and every one after it, keeps its value), the two group bits set for a group
// that is not K83, and a zero byte.
constexpr int VORN83_FIXED = 18;
constexpr FixedRow tone_row(int k) {
  return tenths_word_row(2 * k, opt::VORN83_TONES.at(size_t(k))).when_held();
}
constexpr FixedRow VORN83_FIXED_ROWS[] = {
    tone_row(0),
    tone_row(1),
    tone_row(2),
    tone_row(3),
    tone_row(4),
    tone_row(5),
    tone_row(6),
    tone_row(7),
    bit_row(16, 0x01, opt::K83_FLAGS, 0x01).inverted_bits().when_held(),
    bit_row(16, 0x02, opt::K83_FLAGS, 0x02).inverted_bits().when_held(),
};

// ---- table 30 --------------------------------------------------------------------------------
// QZ-STAR mode as the table codes it (1, 2, 3; 0 for any other mode) and back.
constexpr uint8_t QZSTAR_MODE_CODES[] = {1, 2, 3};
constexpr uint8_t QZSTAR_EMERGENCY_ON = 0x04;
uint8_t qzstar_mode_byte(uint8_t mode) {
  return mode < std::size(QZSTAR_MODE_CODES) ? QZSTAR_MODE_CODES[mode] : 0;
}
uint8_t qzstar_mode_field(uint8_t b, uint8_t) {
  const int code = b & 3;
  return uint8_t(code == 0 ? 3 : code - 1);
}

// The fixed part: the ID word twice (bytes 0-3 and 4-7, with the flag 0 and 1), the start
// delay in tens, two constant bytes, the emergency system and its channel (bytes 11 and 12)
// and the mode with the emergency bit (byte 13); the ID words, the system, the channel and
// the emergency bit are the table's own.
constexpr int QZSTAR_FIXED = 14;
constexpr int ID_WORD_BYTES = 4;
constexpr int SYSTEM_BYTE = 11, CHANNEL_BYTE = 12, MODE_BYTE = 13;
constexpr FixedRow QZSTAR_FIXED_ROWS[] = {
    steps_row(8, opt::QZSTAR_START_DELAY, 10).when_held(),
    constant_row(9, 5),
    constant_row(10, 10),
    mapped_row(MODE_BYTE, opt::QZSTAR_MODE, qzstar_mode_byte, qzstar_mode_field).when_held(),
};

// ---- table 31 --------------------------------------------------------------------------------
constexpr uint8_t SIDE_TONE_MUTED = 0x01;  // options_979
// 1 for a side tone that sounds, 0 for a muted one; only a muted side tone comes back.
uint8_t side_tone_byte(uint8_t o979) {
  return (o979 & SIDE_TONE_MUTED) ? 0 : 1;
}
uint8_t side_tone_field(uint8_t b, uint8_t o979) {
  return b == 0 ? uint8_t(o979 | SIDE_TONE_MUTED) : o979;
}

// The fixed part: the timing words in steps of 10 or 50 (as signed words), the side tone
// and a zero byte.
constexpr int DTMF_FIXED = 8;
constexpr FixedRow DTMF_FIXED_ROWS[] = {
    signed_steps_row(0, opt::DTMF_DIGIT_LENGTH, 10).when_held(),
    signed_steps_row(1, opt::DTMF_STAR_LENGTH, 10).when_held(),
    signed_steps_row(2, opt::DTMF_PAUSE_DELAY, 50).when_held(),
    signed_steps_row(3, opt::DTMF_INTERDIGIT_DELAY, 10).when_held(),
    signed_steps_row(4, opt::DTMF_ATTACK_DELAY, 50).when_held(),
    signed_steps_row(5, opt::DTMF_HANG_DELAY, 50).when_held(),
    mapped_row(6, opt::OPTIONS_979, side_tone_byte, side_tone_field).when_held(),
};

}  // namespace

// ---- table 29 --------------------------------------------------------------------------------
int table_write_vorn83(CodecRun& run) {
  const RadioOptionsBlock& o = run.personality.options;
  ImageState& im = run.image;
  if (!table_begin(im, TableId::vorn83) || !subblock_begin(im, TableId::vorn83, VORN83_RECORDS))
    return 0;
  TableOut out(im, TableId::vorn83);
  fixed_rows_write(out, o, VORN83_FIXED_ROWS, VORN83_FIXED);
  const bool group1_k83 = bit_is_set(o, opt::K83_FLAGS, 0);
  const bool group2_k83 = bit_is_set(o, opt::K83_FLAGS, 1);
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
  fixed_rows_read(f, run.image.descriptor_revision, run.personality.options, VORN83_FIXED_ROWS);
  return 1;
}

// ---- table 30 --------------------------------------------------------------------------------
int table_write_qzstar(CodecRun& run) {
  Personality& p = run.personality;
  const RadioOptionsBlock& o = p.options;
  ImageState& im = run.image;
  if (!table_begin(im, TableId::qzstar) || !subblock_begin(im, TableId::qzstar, 0)) return 0;
  std::array<uint8_t, QZSTAR_FIXED> fixed{};
  fixed_rows_fill(fixed, o, QZSTAR_FIXED_ROWS, im.lists);
  const unsigned id = get(o, opt::QZSTAR_ID) & 0xFFFF;
  for (int flag = 0; flag <= 1; ++flag)
    id_word_build(fixed.data() + flag * ID_WORD_BYTES, id, flag, ID_WORD_CALL_TYPE);

  const std::string system = get(o, opt::QZSTAR_EMERGENCY_SYSTEM);
  const int s = system.empty() ? LOOKUP_NONE : system_index_by_name(p, system);
  int channel = LOOKUP_NONE;
  if (s != LOOKUP_NONE)
    channel = conv_channel_index(p, system_conv_set_index(p, s),
                                 get(o, opt::QZSTAR_EMERGENCY_CHANNEL), 1);
  fixed[SYSTEM_BYTE] = uint8_t(s);
  fixed[CHANNEL_BYTE] = position_index_byte(channel);
  if (get(o, opt::QZSTAR_EMERGENCY) != 0) fixed[MODE_BYTE] |= QZSTAR_EMERGENCY_ON;
  image_put_bytes(im, table_store(im, TableId::qzstar), fixed);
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
  fixed_rows_read(f, run.image.descriptor_revision, o, QZSTAR_FIXED_ROWS);

  uint8_t word[ID_WORD_BYTES];
  bool whole = true;
  for (int i = 0; i < ID_WORD_BYTES; ++i) {
    const int b = f.fixed(i);
    whole = whole && b >= 0;
    word[i] = uint8_t(b);
  }
  if (whole) set(o, opt::QZSTAR_ID, uint32_t(id_word_parse(word, ID_WORD_CALL_TYPE)));

  // The emergency system and channel; an index the personality does not hold reads as none.
  const int s = f.fixed(SYSTEM_BYTE, LOOKUP_NONE);
  const std::string system = system_name_at_index(p, s);
  std::string channel;
  const int c = f.fixed(CHANNEL_BYTE, LOOKUP_NONE);
  if (!system.empty() && c != LOOKUP_NONE)
    channel = set_member_name(p, SetKind::conventional, system_conv_set_index(p, s), c);
  set(o, opt::QZSTAR_EMERGENCY_SYSTEM, system);
  set(o, opt::QZSTAR_EMERGENCY_CHANNEL, channel);

  // The emergency bit: 1 with an emergency system, 2 without one.
  const int f13 = f.fixed(MODE_BYTE);
  if (f13 >= 0) {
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
  fixed_rows_write(out, o, DTMF_FIXED_ROWS, DTMF_FIXED);
  return 1;
}

int table_read_dtmf(CodecRun& run) {
  int at;
  if (!table_read_open(run, TableId::dtmf, TableNeed::required, at)) return 0;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::dtmf, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::dtmf), sb};
  fixed_rows_read(f, run.image.descriptor_revision, run.personality.options, DTMF_FIXED_ROWS);
  return 1;
}
