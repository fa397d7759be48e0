// The value texts of the radio status screen.
#include <cstdio>
#include <iterator>

#include "maint/status_screen.h"
#include "shared/personality/utils.h"

namespace {

// Shared by the searched tables and the band split table, so a code without a text looks the same
// in each field.
constexpr const char* UNKNOWN = "UNKNOWN";

struct CodeText {
  uint8_t code;
  const char* text;
};

constexpr CodeText RADIO_TYPES[] = {
    {'D', "QVR I"}, {'E', "QVR II"}, {'F', "QVR Scan"}, {'P', "TAVEN"}};
constexpr CodeText FLASH_SIZES[] = {{1, "64K"}, {2, "128K"}, {4, "256K"}, {8, "512K"}};
constexpr CodeText RAM_SIZES[] = {{0, "8K"}, {1, "32K"}};
constexpr CodeText BOARDS[] = {{1, "QVR"}, {2, "TAVEN"}};
// The position is the code, so entries must not be inserted or removed in the middle. Slot 7 is
// filled with UNKNOWN to keep 8 and the codes after it in place; code 14 gives "800 Mhz".
constexpr const char* BAND_SPLITS[] = {
    "29-42 Mhz",           "35-50 Mhz",           "470-512 Mhz", "136-153 Mhz-12.5/25",
    "136-160 Mhz",         "150-174 Mhz-12.5/25", "150-174 Mhz", "UNKNOWN",
    "378-403 Mhz-12.5/25", "403-440 Mhz-12.5/25", "403-440 Mhz", "440-470 Mhz-12.5/25",
    "440-470 Mhz",         "470-512 Mhz",         "800 Mhz",     "900 Mhz"};

// Searches in table order and falls back to UNKNOWN, so callers can use the result without a null
// check.
template <size_t N>
const char* lookup(const CodeText (&table)[N], uint8_t code) {
  for (const CodeText& e : table)
    if (e.code == code) return e.text;
  return UNKNOWN;
}

// The format must take one int-sized argument; 16 bytes hold the longest, -2147483648, and its
// terminator.
std::string number(const char* format, int value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

const char* radio_type_text(uint8_t type) {
  return lookup(RADIO_TYPES, type);
}
const char* flash_size_text(uint8_t code) {
  return lookup(FLASH_SIZES, code);
}
const char* ram_size_text(uint8_t code) {
  return lookup(RAM_SIZES, code);
}
const char* board_text(uint8_t code) {
  return lookup(BOARDS, code);
}
// The bound is checked before indexing; code 16 is already past the end.
const char* band_split_text(uint8_t code) {
  return code < std::size(BAND_SPLITS) ? BAND_SPLITS[code] : UNKNOWN;
}

RadioStatusTexts radio_status_texts(const RadioBlocks& b) {
  const auto& id = b.info.identity;
  const auto& st = b.status.bytes;
  // Reads the byte as two's complement: 0x7F gives 127, 0x80 gives -128.
  const auto signed_byte = [](uint8_t v) { return number("%d", static_cast<int8_t>(v)); };
  RadioStatusTexts t;
  t.radio_type = radio_type_text(st[RADIO_ST_RADIO_TYPE]);
  // High half first, two digits per byte, so 0x12 adds "12" and leading zeros are kept.
  for (size_t i = 0; i < RADIO_ST_IDENTITY_SIZE; ++i) {
    const uint8_t v = st[RADIO_ST_IDENTITY + i];
    t.serial_number += hex_digit_char(v >> 4);
    t.serial_number += hex_digit_char(v & 15);
  }
  t.flash_id = number("%x", b.info.word0);
  t.rom_group = number("%u", b.info.word1);
  t.icp_group = signed_byte(id[2]);
  t.flash_size = flash_size_text(id[8]);
  t.rom_version = signed_byte(id[0]);
  t.icp_version = signed_byte(id[3]);
  t.ram_size = ram_size_text(id[7]);
  t.rom_revision = number("%u", id[1]);
  t.icp_revision = number("%u", id[4]);
  t.code_group = number("%u", st[RADIO_ST_CODE_GROUP]);
  t.board = board_text(id[5]);
  t.code_version = number("%x", st[RADIO_ST_CODE_VERSION]);
  t.rf_board = band_split_text(id[6]);
  t.code_revision = number("%u", st[RADIO_ST_CODE_REVISION]);
  t.control_board = number("%u", id[9]);
  return t;
}
