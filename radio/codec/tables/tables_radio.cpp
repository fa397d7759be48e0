// Tables 14 (radio hardware parameters), 15 (power-up and diagnostics) and 4 (agencies).
#include "radio/codec/tables/tables_radio.h"

#include <algorithm>
#include <initializer_list>

#include "radio/codec/image/image_read.h"
#include "radio/codec/pools/band_plan.h"
#include "radio/codec/tables/option_tables_util.h"
#include "shared/personality/personality.h"

// A const object at namespace scope is local to its file by default. The extern declaration in the
// included header is what makes this array visible to other files.
const std::array<uint8_t, 16> RADIO_PARAMETERS_FORM_A = {
    0xB9, 0xB1, 0x0F, 0x32, 0x94, 0x00, 0x60, 0x00, 0x06, 0x4F, 0x69, 0x63, 0x1E, 0x05, 0xFF, 0x00};

namespace {

// ---- table 14 ---------------------------------------------------------------------------------
constexpr int FORM_B_FIXED = 50;
// The size of this array is also written into the sub-block header as the record size, so the two
// stay in step if its length changes.
constexpr std::array<uint8_t, 10> FORM_B_RECORD = {0x00, 0xC9, 0x6A, 0x80, 0x03,
                                                   0x47, 0x9D, 0x68, 0x18, 0x6A};
constexpr int FILE_ONLY_FORM_A = 5;
constexpr int FILE_ONLY_SPEAKER = 3;

bool one_of(int v, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

// What the parameters depend on.
struct RadioFacts {
  bool p;        // radio type 'P'
  int bi;        // band index
  int bc;        // band code
  int s;         // the radio's band split code
  bool s79;      // band split 7 or 9
  bool vhf_uhf;  // band index 2 .. 6
  bool speaker;  // the /SPK4471 speaker on a band that has it
};

// Collects the inputs once so that both tuning blocks and f26 decide from the same values. The
// band comes from the personality header, while the radio type, split and options come from the
// context.
RadioFacts radio_facts(const CodecRun& run) {
  const CodecContext& ctx = run.ctx;
  RadioFacts r{};
  r.p = ctx.radio_type == 'P';
  r.bi = get(run.personality.header, hdr::BAND_INDEX);
  r.bc = get(run.personality.header, hdr::BAND_CODE);
  r.s = ctx.band_split_code;
  r.s79 = r.s == 7 || r.s == 9;
  r.vhf_uhf = r.bi >= 2 && r.bi <= 6;
  // Three conditions must hold together: the option, one of three band codes, and either type 'P'
  // or file-only word 3. An 'E' radio on band code 23 with the option but without word 3 does not
  // count as having the speaker.
  r.speaker = ctx.options.spk_option && one_of(r.bc, {23, 22, 17}) &&
              (r.p || ctx.options.file_only_radio == FILE_ONLY_SPEAKER);
  return r;
}

using Bytes4 = std::array<uint8_t, 4>;

// F8..F11 by the band index (the tail both tuning blocks share).
Bytes4 band_tuning(const RadioFacts& r) {
  // Index 6 also lies in the 2 .. 6 range, so it has to be tested before vhf_uhf or it would get
  // the wrong tail.
  if (r.bi == 6) return {0x01, 0x33, 0x05, 0x00};
  if (r.vhf_uhf) return {0x03, 0x00, 0x05, 0x00};
  return {0x01, 0x80, 0x01, 0x80};
}

// F4..F11 (first block, narrow = band index 1) or F34..F41 (second block, narrow = S7/9).
std::array<uint8_t, 8> tuning_block(const RadioFacts& r, bool first) {
  // The two blocks differ in what makes them narrow, so one radio can have a wide first block and
  // a narrow second one, as with band index 2 on split 9.
  const bool narrow = first ? r.bi == 1 : r.s79;
  std::array<uint8_t, 8> b{};
  // Type 'P' ignores the band tail. After its 4-byte head only byte 6 is set, and the rest stay
  // zero from the initialisation of b.
  if (r.p) {
    const Bytes4 head = narrow ? Bytes4{0x10, 0x05, 0x00, 0x00} : Bytes4{0x23, 0x01, 0x06, 0x02};
    std::copy(head.begin(), head.end(), b.begin());
    b[6] = 0x03;
    return b;
  }
  b[0] = narrow ? 0x10 : 0x05;
  b[1] = narrow ? 0x05 : 0x01;
  b[2] = r.vhf_uhf && !narrow ? 0x24 : 0x00;
  // The shared band tail is the default, and the two narrow cases below replace it. A narrow
  // second block outside band indexes 2 .. 6 keeps it: index 0 on split 7 ends in 01 80 01 80.
  Bytes4 tail = band_tuning(r);
  if (first && narrow) tail = {0x03, 0x00, 0x03, 0x00};
  if (!first && narrow && r.vhf_uhf) tail = {0x02, 0x66, 0x05, 0x00};
  std::copy(tail.begin(), tail.end(), b.begin() + 4);
  return b;
}

// Builds the byte in steps whose order matters. The speaker assigns 1 and so wipes the 0x02 set
// before it, while 0x04 is added afterwards and survives: a 'P' radio on band code 23 with speaker
// and direct transmit codes gives 1 | 4 = 0x05. Type 'P' on split 7 returns before any of this.
uint8_t f26(const CodecRun& run, const RadioFacts& r) {
  if (r.p && r.s == 7) return 0x05;
  uint8_t x = r.bi == 1 || (!r.p && (r.bc == 7 || r.bc == 21 || r.s == 7)) ? 1 : 0;
  if (run.ctx.rx_code_partner == 1) x |= 0x02;
  if (r.speaker) x = 1;
  if (run.ctx.tx_code_direct == 1) x |= 0x04;
  return x;
}

// The array starts as zeros and put() fills in ranges by offset, so a byte that no branch writes
// goes out as 0. put() does not check bounds: each offset plus its list length must stay within
// FORM_B_FIXED.
std::array<uint8_t, FORM_B_FIXED> form_b_fixed(const CodecRun& run) {
  const RadioFacts r = radio_facts(run);
  std::array<uint8_t, FORM_B_FIXED> f{};
  const auto put = [&f](int at, std::initializer_list<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), f.begin() + at);
  };
  put(0, {0xAB, 0xA3, 0x0F, 0x32});
  const auto first = tuning_block(r, true);
  std::copy(first.begin(), first.end(), f.begin() + 4);
  // These 15 bytes fill offsets 12 to 26, with f26 last. Adding or removing one would shift that
  // byte and collide with offset 27 or leave a gap.
  put(12, {0x20, 0x05, 0x30, uint8_t(r.p ? 0xFC : 0x30), 0x01, 0x10, 0xF0, 0x30, 0x19,
           uint8_t(r.p ? 0x04 : 0x0A), 0x0D, 0x0C, 0x0C, uint8_t(r.bi == 1 ? 0x02 : 0x00),
           f26(run, r)});
  const bool rom8 = run.ctx.rom_generation == 8;
  // Band index 1 wins over the ROM generation. Generation 8 gives 0x1E on the other bands except
  // index 0, which gets 0x14 like older or newer generations.
  f[27] = r.bi == 1 ? 0x28 : rom8 && r.bi != 0 ? 0x1E : 0x14;
  put(28, {0x46, uint8_t(r.p ? 0x00 : 0xFF)});
  if (r.vhf_uhf) put(30, {0x03, 0x99});
  put(32, {0x03, 0x00});
  // Without a listed split or the /SW option, offsets 34 to 49 stay zero. The fixed part keeps its
  // full 50 bytes, so the record after it does not move.
  if (!one_of(r.s, {2, 3, 5, 7, 8, 9, 11}) && !run.ctx.options.sw_option) return f;
  const auto second = tuning_block(r, false);
  std::copy(second.begin(), second.end(), f.begin() + 34);
  put(42, {0x19, uint8_t(r.p ? 0x04 : 0x0A), 0x0D, 0x46, uint8_t(r.p ? 0x00 : 0xFF),
           uint8_t(r.speaker || ((r.bi == 5 || r.bi == 6) && !r.p) ? 0x06 : 0x05)});
  // The split is tested before the band because both write the last two bytes: band index 2 on
  // split 9 must end in 04 33, not 03 99.
  if (r.s79)
    put(48, {0x04, 0x33});
  else if (r.vhf_uhf)
    put(48, {0x03, 0x99});
  return f;
}

// ---- table 15 ---------------------------------------------------------------------------------
constexpr std::array<uint8_t, 12> POWER_UP_RECORD = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0};
constexpr uint8_t GROUP_DATA = 0x10;         // +2303 bit
constexpr uint8_t DIAGNOSTICS = 0x01;        // +5350 bit
constexpr uint8_t MODE_5351 = 0x01;          // +5351 bit
constexpr uint8_t MARK_FROM_TABLE_1 = 0x80;  // +979 bit: table 1 set +5352
constexpr int F3_DIAGNOSTICS = 1, F3_GROUP_DATA = 2;
constexpr int SQUELCH_OLD_IMAGES = 9;

// F3 = 4, 5, 6 by +5352 (0 or 1, 3, 2).
struct ModeCode {
  uint8_t f3;
  uint8_t option_5352;
};
// Option values 0 and 1 both become 4, so a 4 in an image cannot tell which one it was.
// power_up_mode_read therefore treats 4 apart from this table.
constexpr ModeCode MODE_CODES[] = {{4, 0}, {4, 1}, {6, 2}, {5, 3}};

// The tests are in order of priority. A radio accepted by radio_is_kolib gives 0 or 1 from its
// diagnostics bit alone, whatever its group data bit says. On other radios group data outranks the
// +5351 mode, and a +5352 value missing from MODE_CODES, such as 7, gives 0.
uint8_t power_up_mode(const Personality& p, int radio_type) {
  const RadioOptionsBlock& o = p.options;
  if (radio_is_kolib(radio_type)) return (get(o, opt::KOLIB_FLAGS) & DIAGNOSTICS) ? 1 : 0;
  if (get(o, opt::DATA_FLAGS) & GROUP_DATA) return F3_GROUP_DATA;
  if (!(get(o, opt::OPTIONS_5351) & MODE_5351)) return 0;
  for (const ModeCode& m : MODE_CODES)
    if (get(o, opt::OPTIONS_5352) == m.option_5352) return m.f3;
  return 0;
}

void option_or(RadioOptionsBlock& o, U8Field f, uint8_t bit) {
  set(o, f, uint8_t(get(o, f) | bit));
}

// Bits are only ever added here, so an F3 that says nothing, such as 0 or 7, leaves the options as
// they were.
void power_up_mode_read(RadioOptionsBlock& o, int f3) {
  if (f3 == F3_DIAGNOSTICS) option_or(o, opt::KOLIB_FLAGS, DIAGNOSTICS);
  if (f3 == F3_GROUP_DATA) option_or(o, opt::DATA_FLAGS, GROUP_DATA);
  if (f3 == 4) {
    option_or(o, opt::OPTIONS_5351, MODE_5351);
    // Table 1 sets +5352 to 1 (and the mark) when its image says so; only then is it kept.
    if (!(get(o, opt::OPTIONS_979) & MARK_FROM_TABLE_1)) set(o, opt::OPTIONS_5352, uint8_t(0));
  }
  // The value 4 is excluded because its two table rows would both match, and the second would
  // leave +5352 at 1 and undo the choice made above.
  for (const ModeCode& m : MODE_CODES)
    if (f3 != 4 && f3 == m.f3) {
      option_or(o, opt::OPTIONS_5351, MODE_5351);
      set(o, opt::OPTIONS_5352, m.option_5352);
    }
}

// ---- table 4 ----------------------------------------------------------------------------------
constexpr int AGENCY_WORDS = 33;  // opt::AGENCY_FLEETS

// Gives the exponent for counts of 2, 4, 8, 16 and 32 (codes 1 to 5) and 0 for any other count.
// The reader does not use this code; it works from the record count.
uint8_t agency_count_code(int count) {
  for (int code = 1, n = 2; code <= 5; ++code, n *= 2)
    if (count == n) return uint8_t(code);
  return 0;
}

// A word is stored as its binary logarithm: 128 becomes 7. The word 1 becomes 0, which the reader
// turns into the word 0, so 1 does not survive a round trip.
uint8_t agency_nibble(const RadioOptionsBlock& o, int i) {
  return uint8_t(power_of_two_log2(get(o, opt::AGENCY_FLEETS.at(size_t(i)))) & 0x0F);
}

}  // namespace

int table_write_radio_parameters(CodecRun& run) {
  ImageState& im = run.image;
  if (!table_begin(im, TableId::radio_parameters)) return 0;
  const Store s = table_store(im, TableId::radio_parameters);
  // Form A has no records: the header says the records would start at 4 + 16 = 20, with count and
  // size 0. The && chain stops at the first write that fails and returns 0.
  if (radio_is_kolib(run.ctx.radio_type) || run.ctx.options.file_only_radio == FILE_ONLY_FORM_A)
    return subblock_header_write(im, s, SUBBLOCK_HEADER_SIZE,
                                 uint8_t(SUBBLOCK_HEADER_SIZE + RADIO_PARAMETERS_FORM_A.size()), 0,
                                 0) &&
           image_put_bytes(im, s, RADIO_PARAMETERS_FORM_A);
  const auto fixed = form_b_fixed(run);
  return subblock_header_write(im, s, SUBBLOCK_HEADER_SIZE, SUBBLOCK_HEADER_SIZE + FORM_B_FIXED, 1,
                               uint8_t(FORM_B_RECORD.size())) &&
         image_put_bytes(im, s, fixed) && image_put_bytes(im, s, FORM_B_RECORD);
}

int table_read_radio_parameters(CodecRun&) {
  return 1;
}

int table_write_powerup_diagnostics(CodecRun& run) {
  ImageState& im = run.image;
  const Personality& p = run.personality;
  const RadioOptionsBlock& o = p.options;
  const bool radio_p = run.ctx.radio_type == 'P';
  // The count is needed before the sub-block header is written and must match the number of
  // records put out at the end.
  const int records = radio_p || run.ctx.flash_size_code >= 4 ? 2 : 1;
  if (!table_begin(im, TableId::powerup_diagnostics) ||
      !subblock_begin(im, TableId::powerup_diagnostics, uint8_t(records)))
    return 0;
  const uint8_t mode = power_up_mode(p, run.ctx.radio_type);
  if (mode == F3_GROUP_DATA && !radio_is_kolib(run.ctx.radio_type))
    run.ctx.options.group_data_needed = 1;
  const int keypad = run.ctx.keypad_flag;
  const bool both_992 = (get(o, opt::OPTIONS_992) & 0x30) == 0x30;
  // The level is stored less one, so it is raised to at least 1 first; otherwise 0 would wrap to
  // 255. Level 16 is stored as 15, and level 0 is stored as 0 and reads back as 1.
  const int squelch = std::max<int>(get(o, opt::POWER_UP_SQUELCH_LEVEL), 1);
  // The position in this list is the byte number in the table. The reader picks out bytes 3, 4, 6
  // and 7 by index, so the order must not change.
  const uint8_t fixed[16] = {0xFF,
                             0,
                             0,
                             mode,
                             uint8_t((get(o, opt::KOLIB_FLAGS) & DIAGNOSTICS) ? 1 : 0),
                             uint8_t(keypad == 2   ? 7
                                     : keypad == 1 ? 6
                                                   : 0),
                             uint8_t(both_992 ? 2 : 1),
                             uint8_t(squelch - 1),
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             uint8_t(get(p.header, hdr::BAND_INDEX) == 7 && radio_p ? 1 : 0),
                             0};
  const Store s = table_store(im, TableId::powerup_diagnostics);
  if (!image_put_bytes(im, s, fixed)) return 0;
  for (int r = 0; r < records; ++r)
    if (!image_put_bytes(im, s, POWER_UP_RECORD)) return 0;
  return 1;
}

int table_read_powerup_diagnostics(CodecRun& run) {
  ImageState& im = run.image;
  // Images up to revision 3 are skipped with success and leave the options untouched. An absent
  // table is treated the same way further down.
  if (im.descriptor_revision <= 3) return 1;
  int at = -1;
  if (!table_read_open(run, TableId::powerup_diagnostics, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::powerup_diagnostics, at, sb)) return 0;
  const SubBlockFields f{im, table_store(im, TableId::powerup_diagnostics), sb};
  RadioOptionsBlock& o = run.personality.options;
  power_up_mode_read(o, f.fixed(3, 0));
  if (f.fixed(4, 0) == 1) option_or(o, opt::KOLIB_FLAGS, DIAGNOSTICS);
  // The writer needs both bits 0x30 to store 2, but only 0x10 is set or cleared here; 0x20 keeps
  // the value it had.
  const uint8_t o992 = get(o, opt::OPTIONS_992);
  set(o, opt::OPTIONS_992, uint8_t(f.fixed(6, 0) == 2 ? o992 | 0x10 : o992 & ~0x10));
  // Before revision 9 the stored level is ignored and 9 is used. From 9 on it is taken only when
  // bit 0 of OPTIONS_992 is already set, so that bit has to be in place before this table is read.
  // The sum is capped because 255 + 1 would wrap to 0 in a byte.
  if (im.descriptor_revision < 9)
    set(o, opt::POWER_UP_SQUELCH_LEVEL, uint8_t(SQUELCH_OLD_IMAGES));
  else if (get(o, opt::OPTIONS_992) & 0x01)
    set(o, opt::POWER_UP_SQUELCH_LEVEL, uint8_t(std::min(f.fixed(7, 0) + 1, 255)));
  return 1;
}

int table_write_agency_partitions(CodecRun& run) {
  ImageState& im = run.image;
  const RadioOptionsBlock& o = run.personality.options;
  // The area holds 33 words: a larger count would write past it.
  const int count = std::min<int>(get(o, opt::AGENCY_COUNT), AGENCY_WORDS);
  if (count == 0) return descriptor_entry_set_absent(im, TableId::agency_partitions);
  // Each record is one byte holding two words, hence half the count.
  if (!table_begin(im, TableId::agency_partitions) ||
      !subblock_begin(im, TableId::agency_partitions, uint8_t(count / 2)))
    return 0;
  TableOut out(im, TableId::agency_partitions);
  if (!out.u8(agency_count_code(count)) || !out.u8(0)) return 0;
  // The first word of a pair goes into the high nibble: words 2 and 4 give 0x12. The bound i + 1 <
  // count keeps an odd last word out of this loop.
  for (int i = 0; i + 1 < count; i += 2)
    if (!out.u8(agency_nibble(o, i) << 4 | agency_nibble(o, i + 1))) return 0;
  // An odd last word goes into one more byte that the record count leaves out.
  return count % 2 == 0 || out.u8(agency_nibble(o, count - 1) << 4);
}

int table_read_agency_partitions(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::agency_partitions, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;  // the agencies stay as they are
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::agency_partitions, at, sb)) return 0;
  const Store s = table_store(run.image, TableId::agency_partitions);
  RadioOptionsBlock& o = run.personality.options;
  // The count comes from the records, so an odd number is rounded down: 3 words written come back
  // as 2. The limit matters for large record counts, as 255 records would ask for 510 words.
  const int count = std::min(2 * sb.count, AGENCY_WORDS);
  set(o, opt::AGENCY_COUNT, uint16_t(count));
  for (int i = 0; i < count; ++i) {
    const int at_byte = sb.records + i / 2;
    // With 33 words the last nibble can lie one byte past the final record, so a position at or
    // beyond the end of the sub-block is taken as 0 and not read.
    const int byte = at_byte < sb.end ? image_get_u8(run.image, s, at_byte) : 0;
    const int nibble = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
    set(o, opt::AGENCY_FLEETS.at(size_t(i)), uint16_t(nibble == 0 ? 0 : 1u << nibble));
  }
  return 1;
}
