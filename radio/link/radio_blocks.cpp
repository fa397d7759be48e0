// The information and status blocks: accessors, presets and the decoding of replies.
#include "radio/link/radio_blocks.h"

#include <algorithm>
#include <cstring>

#include "shared/personality/fields.h"

namespace {

// Turns raw radio replies into the information and status blocks and reads single values back out
// of them. The information reply has to be decoded first, because the status decoding takes the
// flash size code and the mode from the identity bytes, and the application flag from the status
// block as it stands. Words arrive big-endian; the converted 32-bit values are stored
// little-endian, which is what the accessors expect.
uint32_t be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t be16(const uint8_t* p) {
  return uint16_t(p[0] << 8 | p[1]);
}

constexpr uint32_t FLASH_SIZE_UNIT = 65536;
constexpr uint32_t FLASH_MAP_STEP = 0x40000;  // where the processor sees the flash
constexpr size_t LONG_FORM_FROM = 33;         // reply offset of the long form's values
constexpr size_t LONG_FORM_SIZE = 25;
constexpr size_t SHORT_FORM_MIN = 34;         // replies below this carry no usable base
constexpr uint8_t FLASH_SIZE_CODE_LARGE = 4;  // above it the flash maps one step higher
constexpr uint8_t EEPROM_CODE_FAMILY_1 = 2;
constexpr uint8_t EEPROM_CODE_OTHER = 8;

}  // namespace

uint8_t radio_type(const RadioBlocks& b) {
  return b.status.bytes[RADIO_ST_RADIO_TYPE];
}
uint8_t radio_code_group(const RadioBlocks& b) {
  return b.status.bytes[RADIO_ST_CODE_GROUP];
}
uint8_t radio_code_type(const RadioBlocks& b) {
  return b.status.bytes[RADIO_ST_CODE_TYPE];
}
uint8_t radio_code_version(const RadioBlocks& b) {
  return b.status.bytes[RADIO_ST_CODE_VERSION];
}
uint8_t radio_code_revision(const RadioBlocks& b) {
  return b.status.bytes[RADIO_ST_CODE_REVISION];
}
uint32_t radio_flash_base(const RadioBlocks& b) {
  return le32_get(b.status.bytes.data() + RADIO_ST_FLASH_BASE);
}
uint32_t radio_flash_end(const RadioBlocks& b) {
  return le32_get(b.status.bytes.data() + RADIO_ST_FLASH_END);
}
uint32_t radio_free_flash(const RadioBlocks& b) {
  return le32_get(b.status.bytes.data() + RADIO_ST_FREE_FLASH);
}
uint8_t radio_app_code_flag(const RadioBlocks& b) {
  return b.status.bytes[RADIO_ST_APP_FLAG_1];
}
uint8_t radio_rom_generation(const RadioBlocks& b) {
  return b.info.identity[RADIO_ID_PROTOCOL];
}
uint8_t radio_band_split(const RadioBlocks& b) {
  return b.info.identity[RADIO_ID_BAND];
}
uint8_t radio_flash_size_code(const RadioBlocks& b) {
  return b.info.identity[RADIO_ID_FLASH_SIZE];
}
uint8_t radio_eeprom_size_code(const RadioBlocks& b) {
  return b.info.identity[RADIO_ID_EEPROM_SIZE];
}
uint8_t radio_identity_mode(const RadioBlocks& b) {
  return b.info.identity[RADIO_ID_MODE];
}
// The pointer leads into b itself, so it is valid only as long as b and shows whatever a later
// decode puts there.
const uint8_t* radio_serial_bytes(const RadioBlocks& b) {
  return b.status.bytes.data() + RADIO_ST_IDENTITY;
}

// The letter goes to 27 and the group to 26, the order the block has after decoding, not the order
// of the reply.
void radio_status_code_set(RadioBlocks& b, uint8_t type_letter, uint8_t group, uint8_t revision) {
  b.status.bytes[RADIO_ST_CODE_TYPE] = type_letter;
  b.status.bytes[RADIO_ST_CODE_GROUP] = group;
  b.status.bytes[RADIO_ST_CODE_REVISION] = revision;
}

void radio_type_set(RadioBlocks& b, uint8_t type) {
  b.status.bytes[RADIO_ST_RADIO_TYPE] = type;
}

void radio_identity_set(RadioBlocks& b, size_t index, uint8_t value) {
  // An index of 14 or more is ignored without any report.
  if (index < RADIO_IDENTITY_SIZE) b.info.identity[index] = value;
}

bool radio_info_decode(const uint8_t* data, size_t n, RadioInfoBlock& out) {
  // The length is checked before the first write, which is what keeps a refused block intact.
  // Bytes after the 18th are ignored.
  if (n < RADIO_INFO_REPLY_SIZE) return false;
  out.word0 = be16(data);
  out.word1 = be16(data + 2);
  std::copy(data + 4, data + 4 + RADIO_IDENTITY_SIZE, out.identity.begin());
  return true;
}

void radio_mode_rule_apply(RadioInfoBlock& info) {
  auto& id = info.identity;
  // The board family in the mode byte is overwritten here, so it is gone until that byte is
  // written again.
  if (id[RADIO_ID_ROM_VERSION] != 0 && id[RADIO_ID_CODE_PRESENT] == 0)
    id[RADIO_ID_MODE] = RADIO_MODE_LOADER_ONLY;
}

bool radio_status_decode(const uint8_t* data, size_t n, RadioBlocks& b) {
  if (n < RADIO_STATUS_REPLY_MIN) return false;
  auto& s = b.status.bytes;
  auto& id = b.info.identity;
  // Only the bytes that arrived: the rest of the reply area is cleared, never stale.
  size_t take = std::min(n, RADIO_STATUS_REPLY_MAX);
  // Clearing stops before offset 58: the application flags at 62 and 63 come from another query
  // and must survive, as has_code reads one of them below.
  std::fill(s.begin(), s.begin() + RADIO_STATUS_REPLY_MAX, 0);
  std::copy(data, data + take, s.begin());
  // The reply carries the letter at 26 and the group at 27. The exchange must follow the copy and
  // happen once.
  std::swap(s[RADIO_ST_CODE_GROUP], s[RADIO_ST_CODE_TYPE]);

  uint32_t base = be32(data + RADIO_ST_FLASH_BASE);
  // Size code 4 gives 4 * 65536 = 0x40000. This is the flash end unless the long form supplies its
  // own.
  uint32_t sized_end = id[RADIO_ID_FLASH_SIZE] * FLASH_SIZE_UNIT;
  bool loader_only = id[RADIO_ID_MODE] == RADIO_MODE_LOADER_ONLY;
  bool has_code = s[RADIO_ST_APP_FLAG_1] != 0;
  uint32_t end = sized_end;

  // This case is tested first, so a loader-only radio without code gets base 0 even when its reply
  // has all 58 bytes.
  if (n < SHORT_FORM_MIN || (!has_code && loader_only)) {
    base = 0;
  } else if (n >= RADIO_STATUS_REPLY_MAX || loader_only) {
    // The long form: the values stand one byte earlier in the reply than in the block.
    // They are taken from the reply itself, so source and destination never overlap.
    uint8_t tail[LONG_FORM_SIZE] = {};
    // At least 34 bytes are present here, so the subtraction cannot wrap. A 40-byte loader-only
    // reply gives 40 - 33 = 7 bytes, and the rest of tail stays zero.
    size_t have = std::min(n, LONG_FORM_FROM + LONG_FORM_SIZE) - LONG_FORM_FROM;
    std::memcpy(tail, data + LONG_FORM_FROM, have);
    // The 25 bytes land at 34..58. Offset 58 already belongs to the free flash value, which is
    // written further down and so replaces the stray byte.
    std::copy(tail, tail + LONG_FORM_SIZE, s.begin() + RADIO_ST_FLASH_END);
    end = be32(tail);
    le32_put(s.data() + RADIO_ST_VALUE_38, be32(tail + 4));
    le32_put(s.data() + RADIO_ST_VALUE_42, be32(tail + 8));
  } else {
    // The short form gives the base as the processor sees it.
    base -= FLASH_MAP_STEP;
    // With size code 8, a reply base of 0x88000 is 0x48000 after the first step and 0x8000 after
    // the second. A reply base of 0x48000 is already 0x8000 after the first step and stays there.
    if (id[RADIO_ID_FLASH_SIZE] > FLASH_SIZE_CODE_LARGE && base > FLASH_MAP_STEP)
      base -= FLASH_MAP_STEP;
  }
  le32_put(s.data() + RADIO_ST_FLASH_BASE, base);
  le32_put(s.data() + RADIO_ST_FLASH_END, end);
  // The comparison guards the unsigned subtraction: a base above the end, including one that
  // wrapped below zero in the short form, gives 0 instead of a huge size.
  uint32_t free_bytes = (sized_end != 0 && end > base) ? end - base : 0;
  le32_put(s.data() + RADIO_ST_FREE_FLASH, free_bytes);
  s[15] = 0;
  s[64] = 0xFF;
  s[65] = 0xFF;
  id[RADIO_ID_EEPROM_SIZE] =
      id[RADIO_ID_MODE] == RADIO_MODE_FAMILY_1 ? EEPROM_CODE_FAMILY_1 : EEPROM_CODE_OTHER;
  return true;
}

int radio_code_compare(const uint8_t header[16], const RadioStatusBlock& st) {
  const auto& s = st.bytes;
  uint8_t version = s[RADIO_ST_CODE_VERSION], revision = s[RADIO_ST_CODE_REVISION];
  // The order of the tests decides the answer. A higher group in the radio ends the comparison,
  // but a lower one falls through: radio group 6 version 3 against file group 7 version 2 gives
  // 'D'.
  if (header[4] != s[RADIO_ST_CODE_TYPE]) return 'B';
  if (s[RADIO_ST_CODE_GROUP] > header[5]) return 'C';
  if (version > header[6]) return 'D';
  if (version < header[6]) return 'F';
  if (revision > header[7]) return 'E';
  if (revision < header[7]) return 'G';
  return 'A';
}

void radio_directory_convert(uint8_t* entries, size_t n) {
  static const uint8_t PERS_RAW[4] = {0x00, 0x00, 0xFF, 0xFF};
  static const uint8_t GAP_RAW[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  // An incomplete entry at the end is left as it is. Converting the same buffer twice would swap
  // the first words back.
  for (size_t at = 0; at + RADIO_DIR_ENTRY_SIZE <= n; at += RADIO_DIR_ENTRY_SIZE) {
    uint8_t* e = entries + at;
    le16_put(e, be16(e));
    if (std::memcmp(e + 2, PERS_RAW, 4) == 0)
      std::memcpy(e + 2, "PERS", 4);
    else if (std::memcmp(e + 2, GAP_RAW, 4) == 0)
      std::memcpy(e + 2, "GAP ", 4);
  }
}
