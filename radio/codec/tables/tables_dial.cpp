// Tables 39, 43 and 44: phone-call names, programmable calls and pooled dial strings.
#include "radio/codec/tables/tables_dial.h"

#include <algorithm>
#include <cstring>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/name_tables.h"
#include "radio/codec/tables/set_tables_util.h"

namespace {

// Packs dial strings two characters to a byte and handles the tables that hold them. Table 43 has
// a fixed size, with call numbers first and then blank-padded phone numbers; table 44 holds the
// text pool's strings one after another, each with its own end mark. Numbers pass
// dial_number_check before they are encoded, since the encoder's -1 would spoil a packed byte.
// Table 44 stores no count, so the pool's count must be set before it is read. Table 39 is left to
// the shared name-table code.
constexpr char DIAL_CHARS[] = "0123456789#*P=> ";
constexpr int LID_BYTES = 2 * opt::PROGRAMMABLE_CALL_COUNT;
constexpr int TABLE43_BYTES = LID_BYTES + DIAL_STRING_BYTES * opt::PROGRAMMABLE_CALL_COUNT;

constexpr NameTableSpec PHONE_NAMES{TableId::phone_names, NameListId::phone_calls};

// The nibbles of a checked number: its characters, then blanks to `chars`.
int nibble_at(const std::string& number, int k) {
  return k < int(number.size()) ? dial_digit_encode(number[size_t(k)]) : DIAL_BLANK;
}

// Table 43's dial string of one programmable phone number. 1, or 0 with error 50.
int put_padded_dial_string(ImageState& image, std::string_view number) {
  std::string digits;
  if (!dial_number_check(number, &digits))
    return image_error_set(image, IMAGE_ERROR_DIAL_CHARACTER);
  // The high nibble comes first and blanks fill the rest: "123" gives 0x12, 0x3F, then 0xFF to the
  // end.
  for (int k = 0; k < DIAL_STRING_CHARS; k += 2)
    if (!image_put_u8(image, Store::eeprom,
                      uint8_t(nibble_at(digits, k) << 4 | nibble_at(digits, k + 1))))
      return 0;
  return 1;
}

// Table 44's bytes of one pooled string (at most 31 characters): pairs, the string ending
// with a low nibble 0xF or a whole byte 0xFF.
int put_pooled_dial_string(ImageState& image, const std::string& digits) {
  const Store s = table_store(image, TableId::dial_strings);
  const int n = int(digits.size());
  for (int k = 0; k < DIAL_STRING_BYTES; ++k) {
    // An even length needs a whole end byte, so "12" becomes 0x12 0xFF and an empty string a
    // single 0xFF. An odd length ends inside its last byte, so "123" becomes 0x12 0x3F.
    if (2 * k >= n) return image_put_u8(image, s, 0xFF);
    const int high = dial_digit_encode(digits[size_t(2 * k)]);
    if (2 * k + 1 >= n) return image_put_u8(image, s, uint8_t(high << 4 | DIAL_BLANK));
    if (!image_put_u8(image, s, uint8_t(high << 4 | dial_digit_encode(digits[size_t(2 * k + 1)]))))
      return 0;
  }
  return 1;
}

std::string pool_slot_text(const TextPool& pool, int i) {
  const auto& slot = pool.slots[size_t(i)];
  // The length search is bounded by the slot, as a text filling it completely would have no zero
  // to stop at.
  return std::string(slot.data(), strnlen(slot.data(), slot.size()));
}

}  // namespace

int dial_digit_encode(char c) {
  // Blanks, '=' and '>' have no code here although the decoder can produce them, so a number read
  // with '=' or '>' in it is refused when written again.
  if (c >= '0' && c <= '9') return c - '0';
  switch (c) {
    case '#':
      return 10;
    case '*':
      return 11;
    case 'P':
    case 'p':
      return 12;
    default:
      return -1;
  }
}

char dial_digit_decode(int value) {
  // The mask keeps the index within the sixteen characters. Value 12 gives 'P', so a lower-case
  // 'p' comes back in upper case.
  return DIAL_CHARS[value & 0x0F];
}

int dial_number_check(std::string_view number, std::string* out) {
  const size_t end = number.find('\0');
  if (end != std::string_view::npos) number = number.substr(0, end);
  // The text is cut at the first zero and to the pool width, and loses its trailing blanks before
  // the check. A blank between digits is therefore refused, while an empty number passes.
  std::string t(number.substr(0, TEXT_POOL_WIDTH));
  trim_trailing_blanks(t);
  for (char c : t)
    if (dial_digit_encode(c) < 0) return 0;
  // The caller's string is changed only when the number is accepted.
  if (out) *out = t;
  return 1;
}

// ---- table 39 ---------------------------------------------------------------------------------

int table_write_phone_alpha(CodecRun& run) {
  return name_table_write(run, PHONE_NAMES);
}
int table_read_phone_alpha(CodecRun& run) {
  return name_table_read(run, PHONE_NAMES);
}

// ---- table 43 ---------------------------------------------------------------------------------

int table_write_programmable_calls(CodecRun& run) {
  ImageState& image = run.image;
  const RadioOptionsBlock& o = run.personality.options;
  if (!table_begin(image, TableId::programmable_calls)) return 0;
  for (int i = 0; i < opt::PROGRAMMABLE_CALL_COUNT; ++i) {
    const auto call = bytes(o, opt::PROGRAMMABLE_CALLS.at(size_t(i)));
    const bool all_call = get(call, ICALL_KIND) == ICALL_KIND_ALL;
    // An all-call entry stores 0 in place of its own number.
    if (!image_put_u16(image, Store::eeprom, all_call ? 0 : uint16_t(get(call, call::LID))))
      return 0;
  }
  // The phone numbers need a second loop because the table keeps all call numbers together in
  // front of them.
  for (int i = 0; i < opt::PROGRAMMABLE_CALL_COUNT; ++i) {
    const auto phone = bytes(o, opt::PROGRAMMABLE_PHONE_CALLS.at(size_t(i)));
    if (!put_padded_dial_string(image, get(phone, pcall::PHONE_NUMBER))) return 0;
  }
  return 1;
}

int table_read_programmable_calls(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::programmable_calls, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  ImageState& image = run.image;
  const int data = at + image.object_header_length;
  // The table's full length is checked once, so the loops below can read at computed offsets
  // without testing each byte.
  if (data + TABLE43_BYTES > image_loaded(image, Store::eeprom))
    return image_error_set(image, IMAGE_ERROR_TABLE_READ);
  RadioOptionsBlock& o = run.personality.options;
  for (int i = 0; i < opt::PROGRAMMABLE_CALL_COUNT; ++i)
    set(bytes(o, opt::PROGRAMMABLE_CALLS.at(size_t(i))), call::LID,
        int16_t(image_get_u16(image, Store::eeprom, data + 2 * i)));
  for (int i = 0; i < opt::PROGRAMMABLE_CALL_COUNT; ++i) {
    const int from = data + LID_BYTES + DIAL_STRING_BYTES * i;
    std::string number;
    for (int k = 0; k < DIAL_STRING_CHARS; ++k) {
      const uint8_t b = image_get_u8(image, Store::eeprom, from + k / 2);
      // Even positions take the high nibble and odd ones the low: byte 0x3F yields '3' and then a
      // blank, which ends the number.
      const char c = dial_digit_decode(k % 2 == 0 ? b >> 4 : b & 0x0F);
      if (c == ' ') break;  // from the first blank on, the string is padding
      number.push_back(c);
    }
    if (number.size() > size_t(TEXT_POOL_WIDTH)) number.resize(size_t(TEXT_POOL_WIDTH));
    set(bytes(o, opt::PROGRAMMABLE_PHONE_CALLS.at(size_t(i))), pcall::PHONE_NUMBER, number);
  }
  return 1;
}

// ---- table 44 ---------------------------------------------------------------------------------

int table_write_dial_strings(CodecRun& run) {
  ImageState& image = run.image;
  const TextPool& pool = image.text_pool;
  const int n = std::clamp(pool.count, 0, POOL_CAPACITY);
  // An empty pool leaves the table out and marks its descriptor entry absent, which the reader
  // accepts.
  if (n == 0) {
    descriptor_entry_set_absent(image, TableId::dial_strings);
    return 1;
  }
  // All strings are checked before the table begins, so a bad one does not leave a half-written
  // table.
  for (int i = 0; i < n; ++i)
    if (!dial_number_check(pool_slot_text(pool, i)))
      return image_error_set(image, IMAGE_ERROR_DIAL_CHARACTER);
  if (!table_begin(image, TableId::dial_strings)) return 0;
  for (int i = 0; i < n; ++i) {
    std::string digits;
    // This call cannot fail after the pass above; it is made again for the trimmed text.
    dial_number_check(pool_slot_text(pool, i), &digits);
    if (!put_pooled_dial_string(image, digits)) return 0;
  }
  return 1;
}

int table_read_dial_strings(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::dial_strings, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  ImageState& image = run.image;
  TextPool& pool = image.text_pool;
  const Store s = table_store(image, TableId::dial_strings);
  const int limit = image_loaded(image, s);
  const int n = std::clamp(pool.count, 0, POOL_CAPACITY);
  // The clamped count is stored back, so later users of the pool stay within its slots too.
  pool.count = n;
  int pos = at + image.object_header_length;
  for (int j = 0; j < n; ++j) {
    std::string text;
    for (int k = 0; k < DIAL_STRING_BYTES; ++k) {
      // The strings vary in length, so the end of the loaded bytes has to be tested before each
      // one is read.
      if (pos >= limit) return image_error_set(image, IMAGE_ERROR_TABLE_READ);
      const uint8_t b = image_get_u8(image, s, pos++);
      if (b == 0xFF) break;
      text.push_back(dial_digit_decode(b >> 4));
      if ((b & 0x0F) == DIAL_BLANK) break;
      text.push_back(dial_digit_decode(b & 0x0F));
    }
    // A string without its end mark would hold 32 characters: the pool keeps 31.
    if (text.size() > size_t(TEXT_POOL_WIDTH)) text.resize(size_t(TEXT_POOL_WIDTH));
    auto& slot = pool.slots[size_t(j)];
    // Clearing the slot first removes the rest of a longer earlier text.
    slot.fill(0);
    std::memcpy(slot.data(), text.data(), text.size());
  }
  return 1;
}
