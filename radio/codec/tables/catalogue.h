// The radio image container's constants and the constant catalogue of the 69 tables.
//
// A radio keeps its personality in two images, an EEPROM image (at most 2048 bytes, led
// by the descriptor) and a flash image (at most 14336 bytes). Both are sequences of table
// objects; every multi-byte number in them is big-endian and every object starts at an
// even offset. The catalogue gives each table identifier (1..69) its fixed and record
// sizes, its kind, the image it lives in and its descriptor slot.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

constexpr int TABLE_COUNT = 69;

// The 69 tables, each by what it holds. The value is the table's identifier as the
// descriptor and the object headers carry it (1..69); `unused_NN` tables are recorded
// absent in every image.
enum class TableId : uint8_t {
  systems = 1,        // radio-wide system options and one record per system
  trunked_options,    // trunked options; per trunked system its group set and power
  trunked_sites,      // scan and data port options; per trunked system site, unit ID, sets
  agency_partitions,  // agency partition words (EEPROM)
  trunk_channels,     // trunked frequency sets as frequency-pool indexes
  group_sets,         // per group set its groups' IDs, receive flags and key selections
  groups,             // per group set its groups' name indexes and flags
  scan_lists,         // scan hang time, priority members, scanned-member masks (EEPROM)
  freq_pool,          // the frequency pool and its band plan
  system_names,
  group_names,
  channel_names,
  tracking,             // tracking data (EEPROM, kept by the radio; always absent)
  radio_parameters,     // radio hardware parameters (never read back)
  powerup_diagnostics,  // power-up and diagnostics settings (EEPROM)
  group_set_names,
  set_names,      // record counts, the band, and the names of the other set kinds
  option_keys,    // option key codes per system
  icalls,         // individual calls per call set
  phone_calls,    // phone calls per phone set
  conv_systems,   // per conventional system its set and scan-list offset
  channel_flags,  // channel name indexes and flags per conventional set
  conv_modes,     // per conventional system its mode bits
  conv_channels,  // conventional channels' frequencies, Tonelock codes and flags
  unused_25,
  encryption,  // encryption data (EEPROM, kept by the radio; always absent)
  tonelock,    // the Tonelock code pool
  unused_28,
  vorn83,            // Vorn 83 two-tone data
  qzstar,            // QZ-STAR options
  dtmf,              // DTMF timing
  menus,             // the two programmable menus
  macro_directory,   // each macro's mode and where its keystrokes start
  macro_keystrokes,  // the keystrokes of all macros
  alt_channels,      // alternate channels
  alt_channel_names,
  powerup_display,  // power-up and display options
  menu_names,
  phone_names,
  icall_names,
  unused_41,
  unused_42,
  programmable_calls,  // programmable calls with their dial strings (EEPROM)
  dial_strings,        // the pooled dial strings of the phone calls
  unused_45,
  unused_46,
  wide_scan,          // the wide-area system scan matrix
  key_map,            // the programmable keys and buttons
  knobs,              // the knob table
  outputs,            // the switched outputs
  secuvox_options,    // Secuvox WJ options
  secuvox_registers,  // Secuvox register settings
  system_group_keys,  // the system/group keys SG1 to SG5
  siren_lights,       // siren and lights (EEPROM)
  status_ids,
  message_ids,
  status_names,
  message_names,
  regroup_work_a,      // dynamic regroup work tables: EEPROM,
  regroup_work_flash,  // flash,
  regroup_work_b,      // and EEPROM again
  network,             // control-unit network options
  band_edges,          // the band edge table of the special band code
  tone_timing,         // timing and counts of tone sequences A and B
  tones,               // the tones of both sequences
  tone_triggers,       // trigger key codes and polarities
  unused_67,
  unused_68,
  unused_69,
};

// The identifier a table's descriptor slot and object header carry.
constexpr int table_number(TableId t) {
  return static_cast<int>(t);
}

constexpr int EEPROM_LIMIT = 2048;     // bytes of table data an EEPROM image may hold
constexpr int FLASH_LIMIT = 14336;     // bytes of table data a flash image may hold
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
  uint16_t slot;  // descriptor slot 0..68
};

using TableCatalogue = std::array<TableCatalogueEntry, TABLE_COUNT>;

// Row t - 1 describes table t.
extern const TableCatalogue TABLE_CATALOGUE;

constexpr bool table_id_valid(int table) {
  return table >= 1 && table <= TABLE_COUNT;
}
static_assert(table_number(TableId::unused_69) == TABLE_COUNT, "one name per table");
// The table's row in a catalogue.
constexpr size_t catalogue_index(TableId t) {
  return size_t(table_number(t) - 1);
}

// The tables whose object header carries flag bit 4.
constexpr bool table_header_flag(int table) {
  return table == table_number(TableId::agency_partitions) ||
         table == table_number(TableId::trunk_channels) ||
         table == table_number(TableId::scan_lists);
}
