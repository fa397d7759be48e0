// The radio image container's constants and the constant catalogue of the 69 tables.
//
// A radio keeps its personality in two images, an EEPROM image (at most 2048 bytes, led
// by the descriptor) and a flash image (at most 14336 bytes). Both are sequences of table
// objects; every multi-byte number in them is big-endian and every object starts at an
// even offset. The catalogue gives each table identifier (1..69) its fixed and record
// sizes, its kind, the image it lives in and its descriptor slot.
#pragma once
#include <array>
#include <cstdint>

constexpr int TABLE_COUNT = 69;

constexpr int EEPROM_LIMIT = 2048;   // bytes of table data an EEPROM image may hold
constexpr int FLASH_LIMIT = 14336;   // bytes of table data a flash image may hold
constexpr int IMAGE_TRAILER_SIZE = 2;  // the flash CRC appended to both images

constexpr int OBJECT_HEADER_SIZE = 6;
constexpr int SUBBLOCK_HEADER_SIZE = 4;

// Descriptor layout (EEPROM offset 0).
constexpr int DESCRIPTOR_HEADER_LENGTH = 4;
constexpr int DESCRIPTOR_ENTRY_START = 20;
constexpr int DESCRIPTOR_ENTRY_SIZE = 3;
constexpr int DESCRIPTOR_FORMAT = 6;
constexpr int DESCRIPTOR_REVISION = 12;
constexpr int DESCRIPTOR_CRC_OFFSET = 8;
constexpr int DESCRIPTOR_NAME_OFFSET = 10;
constexpr int DESCRIPTOR_NAME_WIDTH = 9;
// The CRC covers the entries of slots 2 .. N-1 (slots 0 and 1, tables 13 and 26, carry
// the tracking and encryption data, which the radio keeps apart).
constexpr int DESCRIPTOR_CRC_START = 26;

// The address recorded for an absent table.
constexpr uint16_t TABLE_ABSENT = 0xFFFF;

// Table kinds (descriptor entry bits 5 and 6).
constexpr uint8_t KIND_SINGLE = 0;  // one sub-block
constexpr uint8_t KIND_MULTI = 1;   // one or more sub-blocks
constexpr uint8_t KIND_PLAIN = 3;   // bytes follow the object header directly

// Which image a table lives in (the catalogue's storage byte, descriptor entry bit 7).
enum class Store : uint8_t { flash = 0, eeprom = 1 };

struct TableCatalogueEntry {
  uint16_t fixed_size;
  uint16_t record_size;
  uint8_t type;     // descriptor entry bits 0..4 (0 in every row; the band plan sets table 9's)
  uint8_t kind;     // KIND_SINGLE, KIND_MULTI or KIND_PLAIN
  uint8_t storage;  // 1 EEPROM, 0 flash
  uint8_t spare;
  uint16_t slot;    // descriptor slot 0..68
};

using TableCatalogue = std::array<TableCatalogueEntry, TABLE_COUNT>;

// Row t - 1 describes table t.
extern const TableCatalogue TABLE_CATALOGUE;

constexpr bool table_id_valid(int table) { return table >= 1 && table <= TABLE_COUNT; }

// The tables whose object header carries flag bit 4.
constexpr bool table_header_flag(int table) { return table == 4 || table == 5 || table == 8; }
