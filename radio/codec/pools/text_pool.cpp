// The text pool (phone-number and dial-string texts of up to 31 characters) and the
// Tonelock code pool.
#include <charconv>
#include <cstring>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/pools/pool_ops.h"
#include "shared/personality/personality.h"

namespace {

// The text as the pool keeps it: bounded by its NUL and 31 characters, trailing blanks cut.
std::string pool_form(std::string_view text) {
  // The cut at the NUL matters because slot_text reads a stored text back only up to its first
  // NUL. A text kept with characters after one would never equal its own slot, and adding it again
  // would take a second slot.
  const size_t end = text.find('\0');
  if (end != std::string_view::npos) text = text.substr(0, end);
  // Blanks are trimmed after the width cut, so blanks that the cut leaves at the end go too.
  std::string t(text.substr(0, TEXT_POOL_WIDTH));
  trim_trailing_blanks(t);
  return t;
}

// The length search stops at the slot's size, so a slot without a NUL is still read within bounds.
// The view points into the pool and follows later changes to that slot.
std::string_view slot_text(const TextPool& pool, int i) {
  const auto& slot = pool.slots[size_t(i)];
  return std::string_view(slot.data(), strnlen(slot.data(), slot.size()));
}

int text_index(const TextPool& pool, const std::string& t) {
  for (int i = 0; i < pool.count && i < POOL_CAPACITY; ++i)
    if (slot_text(pool, i) == t) return i;
  return -1;
}

}  // namespace

// Returns a status, not a position; text_pool_find gives the index. A text already pooled counts
// as added and takes no new slot.
int text_pool_add(ImageState& image, std::string_view text) {
  const std::string t = pool_form(text);
  if (t.empty()) return TEXT_POOL_EMPTY;
  TextPool& pool = image.text_pool;
  if (text_index(pool, t) >= 0) return TEXT_POOL_ADDED;
  // Checked only after the duplicate search, so a full pool still accepts a text it already holds.
  if (pool.count >= POOL_CAPACITY) {
    image_error_set(image, IMAGE_ERROR_TEXT_POOL_FULL);
    return TEXT_POOL_FULL;
  }
  auto& slot = pool.slots[size_t(pool.count)];
  slot.fill(0);
  std::memcpy(slot.data(), t.data(), t.size());
  ++pool.count;
  return TEXT_POOL_ADDED;
}

int text_pool_find(const ImageState& image, std::string_view text) {
  const std::string t = pool_form(text);
  if (t.empty()) return INDEX_NONE;
  const int i = text_index(image.text_pool, t);
  return i >= 0 ? i : INDEX_NONE;
}

std::string text_pool_text(const ImageState& image, int index) {
  if (index < 0 || index >= image.text_pool.count || index >= POOL_CAPACITY) return {};
  return std::string(slot_text(image.text_pool, index));
}

// Sums length / 2 + 1 over the first n texts, with integer division: 7 characters give 4 and 8
// give 5. An n beyond the pool's count stops at the count.
int text_pool_bytes(const ImageState& image, int n) {
  int sum = 0;
  for (int i = 0; i < n && i < image.text_pool.count && i < POOL_CAPACITY; ++i)
    sum += int(slot_text(image.text_pool, i).size()) / 2 + 1;
  return sum;
}

// ---- Tonelock pool ------------------------------------------------------------------------

int tonelock_pool_add(ImageState& image, std::string_view code, uint8_t attr_a, uint8_t attr_b) {
  const size_t end = code.find('\0');
  if (end != std::string_view::npos) code = code.substr(0, end);
  std::string c(code.substr(0, TONELOCK_CODE_WIDTH));
  trim_leading_blanks(c);
  if (c.empty()) return INDEX_NONE;
  // Padding to the full width lets the search below compare whole slots: "67.0" is kept as "67.0"
  // and one blank.
  c.resize(TONELOCK_CODE_WIDTH, ' ');
  TonelockPool& pool = image.tonelock_pool;
  // An entry is the code together with both attributes, so the same code with another attribute
  // gets its own index.
  for (int i = 0; i < pool.count && i < POOL_CAPACITY; ++i) {
    const auto& slot = pool.codes[size_t(i)];
    if (std::string_view(slot.data(), TONELOCK_CODE_WIDTH) == c &&
        pool.attr_a[size_t(i)] == attr_a && pool.attr_b[size_t(i)] == attr_b)
      return i;
  }
  if (pool.count >= POOL_CAPACITY) {
    image_error_set(image, IMAGE_ERROR_TONELOCK_POOL_FULL);
    return INDEX_NONE;
  }
  const size_t i = size_t(pool.count++);
  pool.codes[i].fill(0);
  std::memcpy(pool.codes[i].data(), c.data(), TONELOCK_CODE_WIDTH);
  pool.attr_a[i] = attr_a;
  pool.attr_b[i] = attr_b;
  return int(i);
}

// Returns 0 with an empty text for an index outside the pool, otherwise 1.
int tonelock_code_format(const ImageState& image, const Personality& p, int index, int mode,
                         int tx_code_direct, int rx_code_partner, std::string& out) {
  out.clear();
  const TonelockPool& pool = image.tonelock_pool;
  if (index < 0 || index >= pool.count || index >= POOL_CAPACITY) return 0;
  const auto& slot = pool.codes[size_t(index)];
  out.assign(slot.data(), strnlen(slot.data(), TONELOCK_CODE_WIDTH));
  trim_trailing_blanks(out);  // the pool pads codes to 5 characters, the personality does not
  if (out.find('.') != std::string::npos) return 1;  // an analog tone such as 67.0
  unsigned c = 0;
  // from_chars does not skip blanks itself; without any digits c stays 0.
  const char* first = out.data();
  while (first < out.data() + out.size() && *first == ' ') ++first;
  std::from_chars(first, out.data() + out.size(), c);
  const int band_index = get(p.header, hdr::BAND_INDEX);
  // In mode 1 the partner code is used when tx_code_direct is 0. In other modes it takes
  // rx_code_partner 1 or band index 1.
  const bool partner = mode == 1 ? tx_code_direct == 0 : (rx_code_partner == 1 || band_index == 1);
  if (partner) c = digital_code_partner(c, get(p.options, opt::BAND_PLAN_FLAG));
  char digits[16];
  auto [last, ec] = std::to_chars(digits, digits + sizeof digits, c);
  (void)ec;
  std::string text(digits, last);
  // Parsing dropped the leading zeros, so 23 becomes "023" again.
  if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
  out = text.substr(0, TONELOCK_CODE_WIDTH);
  return 1;
}
