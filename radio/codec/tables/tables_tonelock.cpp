// Tables 27, 35 and 36: the Tonelock pool as the radio keeps it, the alternate channels and
// their names.
#include "radio/codec/tables/tables_tonelock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/name_tables.h"
#include "radio/codec/tables/set_tables_util.h"
#include "radio/codec/tables/table_encodings.h"
#include "shared/personality/lookups.h"

namespace {

// Turns Tonelock code text into the two-byte records of table 27 and back, and keeps the alternate
// channels' references to those records in step. Writers go through tonelock_pool_code, which
// checks a code and returns its position in the pool held by the image. Table 27's writer pools
// the alternate channels' codes before storing the pool, and table 35's writer then asks for the
// same positions again. Table 27 has to be read before table 35, which stores positions and
// depends on the pool for what they refer to.
constexpr uint8_t TONELOCK_FIXED[16] = {0x01, 0x90, 0x04, 0x1A, 0x1C, 0x3C, 0x46, 0x1E,
                                        0x2B, 0x05, 0x49, 0xA0, 0x64, 0x41, 0x69, 0x3C};

// Tone values: trunc(f x 10 + 0.0001) - 67 in 11 bits (6.7 to 211.4 Hz).
constexpr int TONE_OFFSET = 67;
constexpr int TONE_MAX = 2047;
// The largest three octal digits, which pack to 7 x 64 + 7 x 8 + 7 = 511 and so just fill the
// record's nine bits.
constexpr unsigned DIGITAL_MAX = 777;

// The top two bits of a record's first byte give the kind and 0x20 the first attribute. Below them
// a tone keeps bits 8 to 10 of its value, a digital code only bit 8.
constexpr uint8_t KIND_TONE = 0x40;
constexpr uint8_t KIND_DIGITAL = 0xC0;
constexpr uint8_t FIRST_ATTRIBUTE = 0x20;

// The code text bounded by its NUL and 5 characters, blanks around it removed.
std::string code_text(std::string_view code) {
  // The text is cut before it is trimmed, so leading blanks count towards the five characters. A
  // tone read back as " 67.0" fits exactly and trims to "67.0".
  const size_t end = code.find('\0');
  if (end != std::string_view::npos) code = code.substr(0, end);
  std::string t(code.substr(0, TONELOCK_CODE_WIDTH));
  trim_leading_blanks(t);
  trim_trailing_blanks(t);
  return t;
}

bool is_tone(std::string_view text) {
  return text.find('.') != std::string_view::npos;
}

// The 11-bit tone value, or -1.
int tone_value(const std::string& text) {
  // The whole text must be a plain decimal number; an exponent or trailing characters make it
  // invalid. The small addition keeps a product that lands just under a whole number from losing a
  // tenth. "67.0" gives 670 - 67 = 603, "6.7" gives 0, and anything lower turns negative and is
  // refused.
  double f = 0.0;
  const char* last = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), last, f, std::chars_format::fixed);
  if (ec != std::errc() || ptr != last || !std::isfinite(f)) return -1;
  const double v = std::trunc(f * 10.0 + 0.0001) - TONE_OFFSET;
  return v >= 0.0 && v <= TONE_MAX ? int(v) : -1;
}

// The digital code as a decimal number whose digits are all octal, or -1.
int digital_value(const std::string& text) {
  if (text.empty() || text.size() > size_t(TONELOCK_CODE_WIDTH)) return -1;
  unsigned c = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '7') return -1;
    // Builds the number in base 10 although the digits are octal, because the packing and the
    // partner lookup work on decimal digits: "023" becomes 23. The limit below then rejects longer
    // codes such as "1000", while "00023" still passes as 23.
    c = c * 10 + unsigned(ch - '0');
  }
  return c <= DIGITAL_MAX ? int(c) : -1;
}

// The digital code sent for a pooled code, after the partner substitutions.
unsigned digital_sent(const CodecRun& run, unsigned c, uint8_t transmit_mark) {
  // Up to two substitutions are made, the second on the result of the first. The speaker option
  // applies to both directions; after it a transmit code is swapped when tx_code_direct is 0. Any
  // mark other than 1 counts as receive, where rx_code_partner 1 forces the swap, 0 leaves it to
  // band index 1, and other values prevent it.
  const Personality& p = run.personality;
  const int plan_flag = get(p.options, opt::BAND_PLAN_FLAG);
  const CodecContext& ctx = run.ctx;
  if (ctx.options.spk_option) c = digital_code_partner(c, plan_flag);
  if (transmit_mark == 1) {
    if (ctx.tx_code_direct == 0) c = digital_code_partner(c, plan_flag);
  } else if (ctx.rx_code_partner == 1 ||
             (ctx.rx_code_partner == 0 && get(p.header, hdr::BAND_INDEX) == 1)) {
    c = digital_code_partner(c, plan_flag);
  }
  return c;
}

// Pool entry i as table 27 reads it back.
void pool_entry_read(TonelockPool& pool, int i, uint8_t b0, uint8_t b1) {
  std::string text;
  // Values from 0xC0 up have both kind bits set and are digital; everything lower is read as a
  // tone. Bytes C0 13 unpack from 19 to 23 and are padded to "023"; 42 5B is 603, and adding 67
  // gives 670, or " 67.0". The digital code is kept as sent, with no partner substitution undone
  // here.
  if (b0 > 0xBF) {
    text = std::to_string(tonelock_code_unpack(unsigned(b1 | (b0 & 0x01) << 8)));
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
  } else {
    text = format_fixed(double(b1 + 256 * (b0 & 0x07) + TONE_OFFSET) * 0.1, 1);
    if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
  }
  auto& slot = pool.codes[size_t(i)];
  slot.fill(0);
  std::memcpy(slot.data(), text.data(), std::min(text.size(), size_t(TONELOCK_CODE_WIDTH)));
  pool.attr_a[size_t(i)] = (b0 & FIRST_ATTRIBUTE) ? 1 : 0;
  // The record has no room for the transmit mark, so it cannot be recovered from the image.
  pool.attr_b[size_t(i)] = 0;
}

// One code of an alternate channel read back: its text, and its pool entry's first
// attribute for +21 (0 when the code is absent or not in the pool).
uint8_t alt_code_read(CodecRun& run, int index, int mode, AltTonelockRecord& rec, TextField field) {
  if (index == INDEX_BYTE_NONE) {
    set(rec, field, "");
    return 0;
  }
  std::string code;
  tonelock_code_format(run.image, run.personality, index, mode, run.ctx.tx_code_direct,
                       run.ctx.rx_code_partner, code);
  set(rec, field, code);
  const TonelockPool& pool = run.image.tonelock_pool;
  // The position comes from the image and may lie beyond the pool that was read, so it is checked
  // before it is used as an index.
  return index < pool.count && index < POOL_CAPACITY ? pool.attr_a[size_t(index)] : 0;
}

// Pools the codes of the alternate channels in use. 1, or 0 (error 49 or 31).
int pool_alt_codes(CodecRun& run) {
  const int n = alt_tonelock_count(run.personality);
  for (int i = 0; i < n && i < ALT_TONELOCK_CAPACITY; ++i) {
    const AltTonelockRecord& rec = run.personality.alt_tonelocks[size_t(i)];
    const uint8_t attr = get(rec, atl::ALT_TONELOCK_FLAGS);
    // An empty code returns INDEX_NONE, which has to stay non-negative to pass this test; only -1
    // stops the build. Transmit codes are pooled with mark 1 and receive codes with 0, since the
    // mark decides which substitution is applied when the record is encoded.
    if (tonelock_pool_code(run.image, get(rec, atl::TX_CODE), attr, 1) < 0 ||
        tonelock_pool_code(run.image, get(rec, atl::RX_CODE), attr, 0) < 0)
      return 0;
  }
  return 1;
}

constexpr NameTableSpec ALT_NAMES{
    TableId::alt_channel_names, NameListId::alt_channels, 2, {0, 0}, false};

}  // namespace

unsigned tonelock_code_pack(unsigned code) {
  // 23 becomes 0 x 64 + 2 x 8 + 3 = 19, the value of octal 023.
  return (code / 100) * 64 + ((code % 100) / 10) * 8 + code % 10;
}

unsigned tonelock_code_unpack(unsigned packed) {
  return (packed / 64) * 100 + ((packed % 64) / 8) * 10 + packed % 8;
}

int tonelock_code_valid(std::string_view code) {
  const std::string t = code_text(code);
  if (t.empty()) return 0;
  // Uses the same parsers as tonelock_record_encode, so the two agree on which codes are
  // acceptable.
  return is_tone(t) ? tone_value(t) >= 0 : digital_value(t) >= 0;
}

int tonelock_record_encode(const CodecRun& run, std::string_view code, uint8_t attr_a,
                           uint8_t attr_b, uint8_t out[2]) {
  const std::string t = code_text(code);
  const uint8_t first = attr_a == 1 ? FIRST_ATTRIBUTE : 0;
  if (t.empty()) return 0;
  if (is_tone(t)) {
    const int v = tone_value(t);
    if (v < 0) return 0;
    // "67.0" with the first attribute clear has the value 603, or 0x25B, and gives the bytes 42
    // 5B; the attribute would make them 62 5B.
    out[0] = uint8_t(KIND_TONE | first | ((v >> 8) & 0x07));
    out[1] = uint8_t(v);
    return 1;
  }
  const int c = digital_value(t);
  if (c < 0) return 0;
  // The range check came before the substitution, so the mask keeps the packed result within nine
  // bits and away from the kind and attribute bits.
  const unsigned packed = tonelock_code_pack(digital_sent(run, unsigned(c), attr_b)) & 0x1FF;
  out[0] = uint8_t(KIND_DIGITAL | first | (packed >> 8));
  out[1] = uint8_t(packed);
  return 1;
}

int tonelock_pool_code(ImageState& image, std::string_view code, uint8_t attr_a, uint8_t attr_b) {
  // Empty has to be handled first, because tonelock_code_valid also returns 0 for it and would
  // turn an unused code into an error.
  if (code_text(code).empty()) return INDEX_NONE;
  if (!tonelock_code_valid(code)) {
    image_error_set(image, IMAGE_ERROR_TONELOCK_CODE);
    return -1;
  }
  const int i = tonelock_pool_add(image, code, attr_a, attr_b);
  return i == INDEX_NONE ? -1 : i;  // INDEX_NONE here: the pool was full (error 31)
}

// ---- table 27 ---------------------------------------------------------------------------------

int table_write_tonelock(CodecRun& run) {
  ImageState& image = run.image;
  // Has to come before the count is taken, or codes used only by alternate channels would be
  // missing from the table.
  if (!pool_alt_codes(run)) return 0;
  const TonelockPool& pool = image.tonelock_pool;
  const int n = std::clamp(pool.count, 0, POOL_CAPACITY);
  if (n == 0) {
    descriptor_entry_set_absent(image, TableId::tonelock);
    return 1;
  }
  if (!table_begin(image, TableId::tonelock) ||
      !subblock_begin(image, TableId::tonelock, uint8_t(n)) ||
      !image_put_bytes(image, table_store(image, TableId::tonelock), TONELOCK_FIXED))
    return 0;
  for (int i = 0; i < n; ++i) {
    const auto& slot = pool.codes[size_t(i)];
    uint8_t record[2];
    // The text length is bounded by the slot size, since a code that fills its slot need not end
    // in a NUL.
    if (!tonelock_record_encode(run,
                                std::string_view(slot.data(), strnlen(slot.data(), slot.size())),
                                pool.attr_a[size_t(i)], pool.attr_b[size_t(i)], record))
      return image_error_set(image, IMAGE_ERROR_TONELOCK_CODE);
    if (!image_put_bytes(image, table_store(image, TableId::tonelock), record)) return 0;
  }
  return 1;
}

int table_read_tonelock(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::tonelock, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::tonelock, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::tonelock), sb};
  TonelockPool& pool = run.image.tonelock_pool;
  // Records beyond the pool's capacity are ignored. When the table is absent the function has
  // already returned 1, with the pool left as it was.
  pool.count = std::min(sb.count, POOL_CAPACITY);
  for (int i = 0; i < pool.count; ++i)
    pool_entry_read(pool, i, uint8_t(f.record(i, 0, 0)), uint8_t(f.record(i, 1, 0)));
  return 1;
}

// ---- table 35 ---------------------------------------------------------------------------------

int table_write_alt_channels(CodecRun& run) {
  ImageState& image = run.image;
  const Personality& p = run.personality;
  const int n = std::min(alt_tonelock_count(p), ALT_TONELOCK_CAPACITY);
  if (n == 0) {
    descriptor_entry_set_absent(image, TableId::alt_channels);
    return 1;
  }
  if (!table_begin(image, TableId::alt_channels) ||
      !subblock_begin(image, TableId::alt_channels, uint8_t(n)))
    return 0;
  TableOut out(image, TableId::alt_channels);
  const NameList& names = image.lists[NameListId::alt_channels];
  for (int i = 0; i < n; ++i) {
    const AltTonelockRecord& rec = p.alt_tonelocks[size_t(i)];
    const uint8_t attr = get(rec, atl::ALT_TONELOCK_FLAGS);
    // Must pass the same text and marks as pool_alt_codes, so that it finds the entries already
    // pooled. A different mark could add an entry after table 27 was written, and the stored
    // position would point past its end.
    const int tx = tonelock_pool_code(image, get(rec, atl::TX_CODE), attr, 1);
    const int rx = tonelock_pool_code(image, get(rec, atl::RX_CODE), attr, 0);
    if (tx < 0 || rx < 0) return 0;
    // Four bytes per channel: name index, transmit position, receive position and a zero. An empty
    // code is not an error and goes out as the low byte of INDEX_NONE.
    if (!out.u8(name_index_encode(names, get(rec, atl::NAME))) || !out.u8(tx) || !out.u8(rx) ||
        !out.u8(0))
      return 0;
  }
  return 1;
}

int table_read_alt_channels(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::alt_channels, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::alt_channels, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::alt_channels), sb};
  const NameList& names = run.image.lists[NameListId::alt_channels];
  const int n = std::min(sb.count, ALT_TONELOCK_CAPACITY);
  for (int i = 0; i < n; ++i) {
    AltTonelockRecord& rec = run.personality.alt_tonelocks[size_t(i)];
    set(rec, atl::NAME, name_index_decode(names, uint8_t(f.record(i, 0, 0xFF))));
    // +21 follows the second code: its pool entry's mark, or 0 when it is absent.
    alt_code_read(run, f.record(i, 1, 0xFF), 1, rec, atl::TX_CODE);
    set(rec, atl::ALT_TONELOCK_FLAGS,
        alt_code_read(run, f.record(i, 2, 0xFF), 0, rec, atl::RX_CODE));
  }
  return 1;
}

// ---- table 36 ---------------------------------------------------------------------------------

int table_write_alt_channel_alpha(CodecRun& run) {
  return name_table_write(run, ALT_NAMES);
}
int table_read_alt_channel_alpha(CodecRun& run) {
  return name_table_read(run, ALT_NAMES);
}
