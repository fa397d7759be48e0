// The image state and its bounds-checked big-endian stores.
#include <cstring>

#include "radio/codec/image/image.h"
#include "radio/codec/image/image_errors.h"

// Holds the image state's reset and the primitives that append to and read from its two byte
// buffers. Each put goes through image_put_bytes or reserve, which test the whole size against the
// image's limit before anything is stored, so a value is written complete or not at all. A refusal
// records the size error and sets store_overflow, which table_write_dispatch checks after the
// writer returns. Reads are bounded by the buffer, not by the current length.
int codec_message(const CodecContext& ctx, int type, std::string_view line1,
                  std::string_view line2) {
  return ctx.sink ? ctx.sink(type, line1, line2) : 0;
}

int image_init(ImageState& image) {
  image.eeprom.fill(0);
  // Zeroed buffers mean that a byte skipped by image_align reads as 0 in a new image.
  image.flash.fill(0);
  image.eeprom_length = image.flash_length = 0;
  image.eeprom_loaded = image.flash_loaded = 0;
  image.descriptor_slots = 0;
  image.descriptor_header_length = DESCRIPTOR_HEADER_LENGTH;
  image.entry_area_start = DESCRIPTOR_ENTRY_START;
  image.entry_size = DESCRIPTOR_ENTRY_SIZE;
  image.descriptor_format = image.descriptor_revision = 0;
  image.object_header_length = OBJECT_HEADER_SIZE;
  image.subblock_header_length = SUBBLOCK_HEADER_SIZE;
  image.last_subblock = SubBlockHeader{};
  image.error = 0;
  image.current_table = 0;
  image.store_overflow = false;
  image.plan = BandPlan{};
  image.freq_pool = FreqPool{};
  image.text_pool = TextPool{};
  image.tonelock_pool = TonelockPool{};
  for (NameList& list : image.lists.lists) list = NameList{};
  // Needed because descriptor_entry_get overwrites type, kind and storage in this copy; stale
  // storage bits would send tables to the wrong image.
  image.catalogue = TABLE_CATALOGUE;
  return 1;
}

// The span covers the whole buffer, trailer room included, so writers must test image_limit and
// not the span's size.
std::span<uint8_t> image_bytes(ImageState& image, Store s) {
  if (s == Store::eeprom) return image.eeprom;
  return image.flash;
}

std::span<const uint8_t> image_bytes(const ImageState& image, Store s) {
  if (s == Store::eeprom) return image.eeprom;
  return image.flash;
}

int& image_length(ImageState& image, Store s) {
  return s == Store::eeprom ? image.eeprom_length : image.flash_length;
}

int image_length(const ImageState& image, Store s) {
  return s == Store::eeprom ? image.eeprom_length : image.flash_length;
}

Store table_store(const ImageState& image, int table) {
  // An unknown id falls back to flash, so callers that need a real table test the id themselves.
  if (!table_id_valid(table)) return Store::flash;
  return image.catalogue[size_t(table - 1)].storage == 1 ? Store::eeprom : Store::flash;
}

namespace {

int size_error(ImageState& image, Store s) {
  image.store_overflow = true;
  return image_error_set(image,
                         s == Store::eeprom ? IMAGE_ERROR_EEPROM_SIZE : IMAGE_ERROR_FLASH_SIZE);
}

// The offset at which n more bytes may be stored, or -1 (size error recorded).
int reserve(ImageState& image, Store s, size_t n) {
  const int length = image_length(image, s);
  // The length is tested first so that the subtraction cannot go negative and turn into a huge
  // size_t. At EEPROM length 2046 of 2048, 2 bytes fit and 3 are refused.
  if (length < 0 || length > image_limit(s) || n > size_t(image_limit(s) - length)) {
    size_error(image, s);
    return -1;
  }
  return length;
}

}  // namespace

int image_align(ImageState& image, Store s) {
  int& length = image_length(image, s);
  if (length < 0 || length > image_limit(s)) return size_error(image, s);
  if (length & 1) {
    if (length + 1 > image_limit(s)) return size_error(image, s);
    ++length;
  }
  return 1;
}

int image_put_bytes(ImageState& image, Store s, std::span<const uint8_t> bytes) {
  const int at = reserve(image, s, bytes.size());
  if (at < 0) return 0;
  // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!bytes.empty()) std::memcpy(image_bytes(image, s).data() + at, bytes.data(), bytes.size());
  image_length(image, s) = at + int(bytes.size());
  return 1;
}

int image_put_u8(ImageState& image, Store s, uint8_t v) {
  const uint8_t b[1] = {v};
  return image_put_bytes(image, s, b);
}

int image_put_u16(ImageState& image, Store s, uint16_t v) {
  const uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
  return image_put_bytes(image, s, b);
}

int image_put_u32(ImageState& image, Store s, uint32_t v) {
  const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  return image_put_bytes(image, s, b);
}

// Space is reserved for width, not for the text's own length: "AB" at width 4 stores A, B and two
// pad characters, and longer text loses its tail.
int image_put_text(ImageState& image, Store s, std::string_view text, size_t width, char pad) {
  const int at = reserve(image, s, width);
  if (at < 0) return 0;
  uint8_t* p = image_bytes(image, s).data() + at;
  for (size_t i = 0; i < width; ++i) p[i] = uint8_t(i < text.size() ? text[i] : pad);
  image_length(image, s) = at + int(width);
  return 1;
}

uint8_t image_get_u8(const ImageState& image, Store s, int offset) {
  const auto bytes = image_bytes(image, s);
  return offset >= 0 && size_t(offset) < bytes.size() ? bytes[size_t(offset)] : 0;
}

// Each byte is bounded separately, so a read at the buffer's last byte, 12, gives 1200.
uint16_t image_get_u16(const ImageState& image, Store s, int offset) {
  return uint16_t(image_get_u8(image, s, offset) << 8 | image_get_u8(image, s, offset + 1));
}

uint32_t image_get_u32(const ImageState& image, Store s, int offset) {
  // The cast comes before the shift because a uint16_t is promoted to int, where a high half of
  // 8000 or more would overflow.
  return uint32_t(image_get_u16(image, s, offset)) << 16 | image_get_u16(image, s, offset + 2);
}
