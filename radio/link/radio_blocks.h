// What the radio reports about itself: the information block (two words and the 14-byte
// identity block of the information reply) and the 66-byte status block (the status
// reply as received, with the library's conversions and derived values).
//
// Replies are big-endian. In the status block the 32-bit values the library converts
// (flash base, flash end, the values at 38 and 42, free flash) are kept in PC order
// (little-endian); every other byte is as the radio sent it, except that the code type
// letter and the code group have been exchanged (26 is the group, 27 the letter).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// ---- information block ----------------------------------------------------------------
constexpr size_t RADIO_INFO_REPLY_SIZE = 18;  // two words and the identity block
constexpr size_t RADIO_IDENTITY_SIZE = 14;

// Identity bytes.
constexpr size_t RADIO_ID_ROM_VERSION = 0;   // 0: the radio may need its RAM boot loader
constexpr size_t RADIO_ID_PROTOCOL = 1;      // protocol byte / ROM generation (6 = loader)
constexpr size_t RADIO_ID_CODE_PRESENT = 4;  // 0 when no application code is installed
constexpr size_t RADIO_ID_MODE = 5;          // board family 1 or 2, or 3 = loader only
constexpr size_t RADIO_ID_BAND = 6;          // band split code
constexpr size_t RADIO_ID_FLASH_SIZE = 8;    // flash size code, units of 64 KiB
constexpr size_t RADIO_ID_EEPROM_SIZE = 10;  // EEPROM size code, units of 1024 bytes

constexpr uint8_t RADIO_MODE_FAMILY_1 = 1;
constexpr uint8_t RADIO_MODE_TAVEN = 2;
constexpr uint8_t RADIO_MODE_LOADER_ONLY = 3;

struct RadioInfoBlock {
  uint16_t word0 = 0;  // 0 or 0x9090 after a loader start: the loader did not run
  uint16_t word1 = 0;
  std::array<uint8_t, RADIO_IDENTITY_SIZE> identity{};
};

// ---- status block -----------------------------------------------------------------------
constexpr size_t RADIO_STATUS_BLOCK_SIZE = 66;
constexpr size_t RADIO_STATUS_REPLY_MAX = 58;  // data bytes of the long reply form
constexpr size_t RADIO_STATUS_REPLY_MIN = 32;  // shorter replies are refused

constexpr size_t RADIO_ST_FLASH_BASE = 16;  // u32, PC order
constexpr size_t RADIO_ST_IDENTITY = 20;    // 6 identity (serial) bytes
constexpr size_t RADIO_ST_IDENTITY_SIZE = 6;
constexpr size_t RADIO_ST_CODE_GROUP = 26;
constexpr size_t RADIO_ST_CODE_TYPE = 27;
constexpr size_t RADIO_ST_CODE_VERSION = 28;
constexpr size_t RADIO_ST_CODE_REVISION = 29;
constexpr size_t RADIO_ST_RADIO_TYPE = 31;  // 'D', 'E', 'F', 'P', 0x60, 0x61
constexpr size_t RADIO_ST_FLASH_END = 34;   // u32, PC order
constexpr size_t RADIO_ST_VALUE_38 = 38;    // u32, PC order (long reply only)
constexpr size_t RADIO_ST_VALUE_42 = 42;    // u32, PC order (long reply only)
constexpr size_t RADIO_ST_FREE_FLASH = 58;  // u32, PC order
constexpr size_t RADIO_ST_APP_FLAG_1 = 62;  // application code present
constexpr size_t RADIO_ST_APP_FLAG_2 = 63;

struct RadioStatusBlock {
  std::array<uint8_t, RADIO_STATUS_BLOCK_SIZE> bytes{};
};

struct RadioBlocks {
  RadioInfoBlock info;
  RadioStatusBlock status;
};

// ---- reading the blocks --------------------------------------------------------------------
uint8_t radio_type(const RadioBlocks& b);
uint8_t radio_code_group(const RadioBlocks& b);
uint8_t radio_code_type(const RadioBlocks& b);
uint8_t radio_code_version(const RadioBlocks& b);
uint8_t radio_code_revision(const RadioBlocks& b);
uint32_t radio_flash_base(const RadioBlocks& b);
uint32_t radio_flash_end(const RadioBlocks& b);
uint32_t radio_free_flash(const RadioBlocks& b);
uint8_t radio_app_code_flag(const RadioBlocks& b);    // flag 1: 1 when code is present
uint8_t radio_rom_generation(const RadioBlocks& b);   // identity byte 1
uint8_t radio_band_split(const RadioBlocks& b);       // identity byte 6
uint8_t radio_flash_size_code(const RadioBlocks& b);  // identity byte 8
uint8_t radio_eeprom_size_code(const RadioBlocks& b);
uint8_t radio_identity_mode(const RadioBlocks& b);  // identity byte 5
// The 6 identity bytes (status block 20..25) written in front of a saved code image.
const uint8_t* radio_serial_bytes(const RadioBlocks& b);

// ---- presets (file-only work and start-up defaults; a radio's answers overwrite them) ------
void radio_status_code_set(RadioBlocks& b, uint8_t type_letter, uint8_t group, uint8_t revision);
void radio_type_set(RadioBlocks& b, uint8_t type);
void radio_identity_set(RadioBlocks& b, size_t index, uint8_t value);

// ---- decoding replies (data after the status byte, n bytes) ---------------------------------
// The information reply: false when fewer than 18 bytes arrived (the block is unchanged).
bool radio_info_decode(const uint8_t* data, size_t n, RadioInfoBlock& out);
// A radio with ROM code (identity 0 not 0) and no application code (identity 4 is 0)
// runs its loader alone: identity mode becomes 3.
void radio_mode_rule_apply(RadioInfoBlock& info);

// The status reply, with its conversions: false when fewer than 32 bytes arrived (the
// block is unchanged). Replies below 34 bytes, and loader-only radios without code, give
// flash base 0; 58 bytes or more (or a loader-only radio) carry flash end and the values
// at 38 and 42; other lengths carry a processor-mapped base, which is brought back to a
// flash offset, and the end follows from the flash size code. Free flash is end - base,
// or 0 when the flash size code is 0 or the end lies below the base. Sets the EEPROM size
// code (2 for family 1, else 8).
bool radio_status_decode(const uint8_t* data, size_t n, RadioBlocks& b);

// Compares a code file's first 16 bytes with the code in the radio: 65 'A' the same,
// 66 another code type, 67 the radio's group is newer, 68/70 the radio's version is
// newer/older, 69/71 the radio's revision is newer/older.
int radio_code_compare(const uint8_t header[16], const RadioStatusBlock& s);

// Directory entries (12 bytes each, n a multiple of 12): the first word goes to PC order,
// the names 00 00 FF FF and FF FF FF FF become "PERS" and "GAP ".
constexpr size_t RADIO_DIR_ENTRY_SIZE = 12;
void radio_directory_convert(uint8_t* entries, size_t n);
