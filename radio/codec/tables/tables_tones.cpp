// Tone sequence timing (64), tones (65) and triggers (66).
#include "radio/codec/tables/tables_tones.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/option_tables_util.h"
#include "shared/personality/personality.h"

// Carries the two tone sequences between the personality's option bytes and three image tables.
// Writers clamp types, counts and trigger codes through shared helpers and mark their table absent
// when both clamped counts are zero. They also change the personality being built: the timing
// writer stores first-tone positions, and the tones writer replaces 5/1 digits with image words,
// so a second run on the same personality would take those words for digits. On reading, timing
// has to come first, because the tones and triggers readers take the type and count from the
// sequences it filled.
const std::array<uint16_t, TONE_DIGITS> FIVE_TONE_FREQUENCIES = {1981, 1124, 1197, 1275, 1358,
                                                                 1446, 1540, 1640, 1747, 1860};
// One flat array holds four ranges, and a range is entered by its base index. The same byte recurs
// in several ranges but not twice within one, so a reverse search is unambiguous as long as it
// stays inside its range.
const std::array<uint8_t, TONE_TRIGGER_CODE_COUNT> TONE_TRIGGER_CODES = {
    0x00, 0x8A, 0x1A, 0x1C, 0xAC, 0xAE, 0x8C,  // by tone_trigger 0..6
    0x8A, 0x1A, 0x1C, 0xAC, 0xAE, 0x8C,        // type 0, trigger codes 0..5
    0x8A, 0x1A, 0x1C, 0xAC, 0xAE, 0x8C,        // type 1, codes 0..5 (5: EMER, as the editor offers)
    0x1A, 0x1C, 0x8C,                          // type 2, codes 0..2
};

namespace {

// Fields of the sequence record the tone tables use beside the tseq:: ones.
constexpr U8Field FIRST_TONE{8};
// Byte offset of a 16-bit word in the sequence record, holding hertz like the digit frequencies
// and multiplied by ten on its way to the image.
constexpr U16Field REPEAT_TONE{86};

constexpr int TONES_MAX = 10;
constexpr int FIVE_TONES = 5;           // a 5/1 sequence sends at most five tones
constexpr int TYPE_FIVE_ONE = 2;        // 0 K83 encode, 1 generic, 2 5/1 encode
constexpr uint16_t SINGLE_TONE = 1050;  // a 5/1 sequence of this first word is sent as it is
constexpr int DIGIT_MAX = 9;
constexpr int TRIGGER_MAX = 6;
// This is a bit number, not a mask. The stored flag has the opposite sense to the image bit: set
// means Release.
constexpr uint8_t POLARITY_BIT = 6;
constexpr uint8_t PRESS = 0x40;  // image bit: set for Press, clear for Release

// base is the index of trigger code 0 in TONE_TRIGGER_CODES; last is the highest code, inclusive,
// not a length.
struct TriggerCodes {
  int base, last;
};
// Indexed by the clamped type. The last range ends at 19 + 2 = 21, the final entry of the 22, so
// extending a range means moving the bases after it.
constexpr TriggerCodes TYPE_TRIGGERS[] = {{7, 5}, {13, 5}, {19, 2}};

using Sequence = std::span<uint8_t>;

// Gives a view onto the option bytes, not a copy: a set() through it changes the personality.
Sequence sequence(Personality& p, int i) {
  return bytes(p.options, i == 0 ? opt::TONE_SEQUENCE_A : opt::TONE_SEQUENCE_B);
}

// Holding the type at 2 keeps it a valid index into TYPE_TRIGGERS; a stored 7 is treated as 5/1.
int type_of(Sequence s) {
  return std::min<int>(get(s, tseq::ENCODING_TYPE), TYPE_FIVE_ONE);
}

// The limit depends on the type: a stored count of 7 stays 7 for a generic sequence and becomes 5
// for a 5/1 one.
int count_of(Sequence s) {
  return std::min<int>(get(s, tseq::TONE_COUNT),
                       type_of(s) == TYPE_FIVE_ONE ? FIVE_TONES : TONES_MAX);
}

// round(v x scale) held within a 16-bit word (NaN and negative values give 0).
uint16_t rounded_word(double v, double scale) {
  const double r = std::round(v * scale);
  // Written as a negated comparison so that NaN takes this exit too; a plain r < 0.0 would let it
  // through to the integer conversion.
  if (!(r >= 0.0)) return 0;
  return r >= 65535.0 ? 0xFFFF : uint16_t(r);
}

// The product is formed in unsigned and capped before narrowing, so a large word saturates at
// 0xFFFF and does not wrap; 1981 gives 19810.
uint16_t times_ten(unsigned word) {
  return uint16_t(std::min(word * 10u, 0xFFFFu));
}

bool any_tones(Personality& p) {
  return count_of(sequence(p, 0)) + count_of(sequence(p, 1)) > 0;
}

// Digits of a 5/1 sequence to tone frequencies: a digit equal to the one before it (when that
// one was not itself a repeat) becomes the repeat tone.
void five_tone_convert(Sequence s) {
  // Tested before anything is converted, because the first word decides for the whole sequence.
  if (get(s, tseq::TONE_NUMBER.at(0)) == SINGLE_TONE) return;
  int prev = -1;
  bool after_repeat = false;
  // Runs over five positions whatever the count, so positions past the count are converted as
  // well, though they are not sent.
  for (int k = 0; k < FIVE_TONES; ++k) {
    const int digit = std::min<int>(get(s, tseq::TONE_NUMBER.at(size_t(k))), DIGIT_MAX);
    // Without the after_repeat test a run of equal digits would send the repeat tone twice in a
    // row. Digits 1 1 1 become 1124, repeat, 1124.
    const bool repeat = k > 0 && !after_repeat && digit == prev;
    set(s, tseq::TONE_NUMBER.at(size_t(k)),
        repeat ? get(s, REPEAT_TONE) : FIVE_TONE_FREQUENCIES[size_t(digit)]);
    after_repeat = repeat;
    prev = digit;
  }
}

// Tone frequencies of a 5/1 sequence back to digits; another value is the repeat tone and
// stands for the digit before it.
void five_tone_digits(Sequence s, int count) {
  // Mirrors the exit in five_tone_convert, so a sequence sent unconverted also comes back
  // unconverted.
  if (get(s, tseq::TONE_NUMBER.at(0)) == SINGLE_TONE) return;
  int prev = 0;
  for (int k = 0; k < count; ++k) {
    const uint16_t word = get(s, tseq::TONE_NUMBER.at(size_t(k)));
    const auto f = std::find(FIVE_TONE_FREQUENCIES.begin(), FIVE_TONE_FREQUENCIES.end(), word);
    // Starts from the previous digit, which stands when the word matches no digit frequency: 1124,
    // 2110, 1124 gives 1 1 1. An unmatched first word has no predecessor, so it becomes 0 and is
    // not taken as the repeat tone.
    int digit = prev;
    if (f != FIVE_TONE_FREQUENCIES.end())
      digit = int(f - FIVE_TONE_FREQUENCIES.begin());
    else if (k > 0)
      set(s, REPEAT_TONE, word);
    set(s, tseq::TONE_NUMBER.at(size_t(k)), uint16_t(digit));
    prev = digit;
  }
}

uint8_t press_bit(Sequence s) {
  return (get(s, tseq::TRIGGER_FLAGS) >> POLARITY_BIT) & 1 ? 0 : PRESS;
}
// Changes bit 6 alone and keeps the other trigger flags as they are.
void polarity_read(Sequence s, int image_byte) {
  const uint8_t v = get(s, tseq::TRIGGER_FLAGS);
  set(s, tseq::TRIGGER_FLAGS,
      uint8_t((image_byte & PRESS) ? v & ~(1u << POLARITY_BIT) : v | (1u << POLARITY_BIT)));
}

// Returns 0 on failure. A result of 1 with at negative means the table is absent and sb was not
// filled, so callers must test at before using sb.
int open_first(CodecRun& run, TableId table, SubBlockView& sb, int& at) {
  if (!table_read_open(run, table, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  return table_subblock_first(run, table, at, sb);
}

}  // namespace

// ---- table 64 --------------------------------------------------------------------------------
int table_write_tone_timing(CodecRun& run) {
  ImageState& im = run.image;
  Personality& p = run.personality;
  if (!any_tones(p)) return descriptor_entry_set_absent(im, TableId::tone_timing);
  set(sequence(p, 0), FIRST_TONE, uint8_t(0));
  set(sequence(p, 1), FIRST_TONE, uint8_t(count_of(sequence(p, 0))));
  // Two records are written even if one sequence is empty; that one simply has a count of 0.
  if (!table_begin(im, TableId::tone_timing) || !subblock_begin(im, TableId::tone_timing, 2))
    return 0;
  TableOut out(im, TableId::tone_timing);
  for (int i = 0; i < 2; ++i) {
    const Sequence s = sequence(p, i);
    // Seconds become whole milliseconds, 0.5 giving 500, and delays above 65.535 s are held at
    // 0xFFFF.
    out.u16(rounded_word(get(s, tseq::START_DELAY), 1000.0));
    out.u16(rounded_word(get(s, tseq::END_DELAY), 1000.0));
    out.u8(get(s, FIRST_TONE));
    out.u8(type_of(s));
    out.u8(get(s, tseq::AUDIBLE_FLAGS) & 1);
    out.u8(count_of(s));
  }
  return 1;
}

int table_read_tone_timing(CodecRun& run) {
  int at;
  SubBlockView sb;
  if (!open_first(run, TableId::tone_timing, sb, at)) return 0;
  if (at < 0) return 1;
  const SubBlockFields f{run.image, table_store(run.image, TableId::tone_timing), sb};
  for (int i = 0; i < 2; ++i) {
    if (f.record(i, 7) < 0) break;  // a record too short for the count is not read
    const Sequence s = sequence(run.personality, i);
    set(s, tseq::START_DELAY, float((f.record(i, 0) * 256 + f.record(i, 1)) / 1000.0));
    set(s, tseq::END_DELAY, float((f.record(i, 2) * 256 + f.record(i, 3)) / 1000.0));
    set(s, FIRST_TONE, uint8_t(f.record(i, 4)));
    set(s, tseq::ENCODING_TYPE, uint8_t(std::min(f.record(i, 5), TYPE_FIVE_ONE)));
    // The flag is set but not cleared here, so a zero bit leaves whatever the personality already
    // held.
    if (f.record(i, 6) & 1) set(s, tseq::AUDIBLE_FLAGS, uint8_t(get(s, tseq::AUDIBLE_FLAGS) | 1));
    set(s, tseq::TONE_COUNT, uint8_t(std::min(f.record(i, 7), TONES_MAX)));
  }
  return 1;
}

// ---- table 65 --------------------------------------------------------------------------------
int table_write_tones(CodecRun& run) {
  ImageState& im = run.image;
  Personality& p = run.personality;
  if (!any_tones(p)) return descriptor_entry_set_absent(im, TableId::tones);
  const int n = count_of(sequence(p, 0)) + count_of(sequence(p, 1));
  // Has to precede the record loop, which expects frequencies in TONE_NUMBER for 5/1 sequences.
  for (int i = 0; i < 2; ++i)
    if (type_of(sequence(p, i)) == TYPE_FIVE_ONE) five_tone_convert(sequence(p, i));
  if (!table_begin(im, TableId::tones) || !subblock_begin(im, TableId::tones, uint8_t(n))) return 0;
  TableOut out(im, TableId::tones);
  for (int i = 0; i < 2; ++i) {
    const Sequence s = sequence(p, i);
    const bool five_one = type_of(s) == TYPE_FIVE_ONE;
    for (int k = 0; k < count_of(s); ++k) {
      uint16_t tone;
      if (five_one) {
        tone = times_ten(get(s, tseq::TONE_NUMBER.at(size_t(k))));
        set(s, tseq::TONE_NUMBER.at(size_t(k)), tone);
      } else {
        // Other types take their tones from the floating-point frequency fields and not from
        // TONE_NUMBER.
        tone = rounded_word(get(s, tseq::TONE_FREQUENCY.at(size_t(k))), 10.0);
      }
      out.u16(tone);
      out.u16(get(s, tseq::TONE_LENGTH.at(size_t(k))));
      out.u8(get(s, tseq::TONE_DELAY.at(size_t(k))));
      // Pads the record to six bytes; the reader does not look at it.
      out.u8(0);
    }
  }
  return 1;
}

int table_read_tones(CodecRun& run) {
  int at;
  SubBlockView sb;
  if (!open_first(run, TableId::tones, sb, at)) return 0;
  if (at < 0) return 1;
  const SubBlockFields f{run.image, table_store(run.image, TableId::tones), sb};
  // Not reset between sequences, since B's records follow directly after A's.
  int r = 0;
  for (int i = 0; i < 2; ++i) {
    const Sequence s = sequence(run.personality, i);
    const bool five_one = type_of(s) == TYPE_FIVE_ONE;
    const int count = std::min<int>(get(s, tseq::TONE_COUNT), TONES_MAX);
    int k = 0;
    // Stops at the count or at the first record without its fifth byte, whichever comes first, so
    // a count larger than the table ends early without failing.
    for (; k < count && f.record(r, 4) >= 0; ++k, ++r) {
      const uint16_t word = uint16_t(f.record(r, 0) * 256 + f.record(r, 1));
      if (five_one)
        set(s, tseq::TONE_NUMBER.at(size_t(k)), uint16_t(word / 10));
      else
        set(s, tseq::TONE_FREQUENCY.at(size_t(k)), float(word / 10.0));
      set(s, tseq::TONE_LENGTH.at(size_t(k)), uint16_t(f.record(r, 2) * 256 + f.record(r, 3)));
      set(s, tseq::TONE_DELAY.at(size_t(k)), uint8_t(f.record(r, 4)));
    }
    // Passes the number of tones really read, not the stored count, so positions that got no word
    // are left alone.
    if (five_one) five_tone_digits(s, k);
  }
  return 1;
}

// ---- table 66 --------------------------------------------------------------------------------
int table_write_tone_triggers(CodecRun& run) {
  ImageState& im = run.image;
  Personality& p = run.personality;
  if (!any_tones(p)) return descriptor_entry_set_absent(im, TableId::tone_triggers);
  if (!table_begin(im, TableId::tone_triggers) || !subblock_begin(im, TableId::tone_triggers, 2))
    return 0;
  TableOut out(im, TableId::tone_triggers);
  out.u8(TONE_TRIGGER_CODES[size_t(std::min<int>(get(p.options, opt::TONE_TRIGGER), TRIGGER_MAX))]);
  // The fixed part repeats the polarity of sequence A, which is also in its record below.
  out.u8(press_bit(sequence(p, 0)));
  for (int i = 0; i < 2; ++i) {
    const Sequence s = sequence(p, i);
    const TriggerCodes t = TYPE_TRIGGERS[type_of(s)];
    // The code is clamped within its type's range before the base is added: code 200 of type 2
    // becomes 19 + 2 = 21, giving 0x8C.
    out.u8(TONE_TRIGGER_CODES[size_t(t.base + std::min<int>(get(s, tseq::TRIGGER_CODE), t.last))]);
    out.u8(press_bit(s));
  }
  return 1;
}

int table_read_tone_triggers(CodecRun& run) {
  int at;
  SubBlockView sb;
  if (!open_first(run, TableId::tone_triggers, sb, at)) return 0;
  if (at < 0) return 1;
  const SubBlockFields f{run.image, table_store(run.image, TableId::tone_triggers), sb};
  Personality& p = run.personality;
  const int f0 = f.fixed(0);
  // Searches the first seven entries alone, as the later ranges repeat their bytes. An unknown
  // byte leaves the stored trigger unchanged.
  for (int t = 0; f0 >= 0 && t <= TRIGGER_MAX; ++t)
    if (TONE_TRIGGER_CODES[size_t(t)] == f0) {
      set(p.options, opt::TONE_TRIGGER, uint8_t(t));
      break;
    }
  // Sets A's polarity from the fixed part; record 0, when present, sets it again and prevails.
  if (f.fixed(1) >= 0) polarity_read(sequence(p, 0), f.fixed(1));
  for (int i = 0; i < 2; ++i) {
    const int r0 = f.record(i, 0), r1 = f.record(i, 1);
    if (r0 < 0 || r1 < 0) break;
    const Sequence s = sequence(p, i);
    // The type decides what a byte means: 0x8C is code 5 for types 0 and 1 but code 2 for type 2.
    const TriggerCodes t = TYPE_TRIGGERS[type_of(s)];
    for (int c = 0; c <= t.last; ++c)
      if (TONE_TRIGGER_CODES[size_t(t.base + c)] == r0) {
        set(s, tseq::TRIGGER_CODE, uint8_t(c));
        break;
      }
    polarity_read(s, r1);
  }
  return 1;
}
