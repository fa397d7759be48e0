// The radio's memory: the EEPROM with its end-of-data word and table chain, the flash
// with the radio code and the data blocks written after it, and their factory contents.
// Internal to the simulator.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/radiosim/radiosim.h"

namespace sim {

using Name = std::array<uint8_t, 4>;
constexpr Name GAP_NAME = {0xFF, 0xFF, 0xFF, 0xFF};
constexpr Name PERSONALITY_NAME = {0x00, 0x00, 0xFF, 0xFF};
// The flash offset at which data blocks may begin after code of that length.
uint32_t code_reserve(size_t code_length);
// A block is named by its first four bytes; a table object (a flash personality image:
// xx 00 FF FF) is named 00 00 FF FF whatever its flag byte.
Name block_name(const std::vector<uint8_t>& data);
// A 4-byte name pattern: '*' or NUL ends it, so four zero bytes match every name (gaps
// included).
bool name_matches(const uint8_t pattern[4], const Name& name);

// The factory radio code image of a profile: its first 16 bytes are the code header
// (first byte 0x13 or 0x5A, type, group, version, revision at 4..7, big-endian end
// address at 8..11), the rest a fill pattern.
std::vector<uint8_t> factory_code(const SimProfile& p);
// The factory tracking record (72 bytes, a table object with id 13).
std::vector<uint8_t> factory_tracking(const SimProfile& p);

struct Memory {
  std::vector<uint8_t> eeprom;
  std::vector<uint8_t> code;          // empty: no application code
  std::vector<SimFlashBlock> blocks;  // in flash order
  uint32_t base = 0;                  // next free flash offset
  uint32_t capacity = 0;              // flash bytes

  void factory(const SimProfile& p);
  // Radio status codes (0, 10 or a failure).
  int flash_write(const std::vector<uint8_t>& data, uint32_t reserve);
  int flash_skip(uint32_t count);
  void flash_erase();  // code and every block
  void code_set(const std::vector<uint8_t>& image);
  const SimFlashBlock* block_find(const uint8_t pattern[4]) const;  // latest live match
  const SimFlashBlock* block_named(const Name& name) const;         // latest live, exact
  uint16_t end_word() const;
  // The chain position of table id (object header bytes 4..5): its address and its
  // length (the object less its 10 header bytes). False when it is not in the chain.
  bool table_find(uint16_t id, uint16_t& address, uint16_t& length) const;
  // Where the EEPROM personality block (a 16-bit length and the data) stands.
  uint32_t personality_address() const;
  bool eeprom_range(uint32_t address, uint32_t length) const {
    return address + length <= eeprom.size();
  }
};

// The state directory. load: false with err when the files are unreadable or
// inconsistent; found is false when the directory holds no state yet.
// The parts of the memory a save writes.
constexpr int SAVE_EEPROM = 1, SAVE_CODE = 2, SAVE_FLASH = 4, SAVE_ALL = 7;
bool store_load(const std::string& dir, Memory& mem, bool& found, std::string& err);
bool store_save(const std::string& dir, const Memory& mem, int parts, std::string& err);

}  // namespace sim
