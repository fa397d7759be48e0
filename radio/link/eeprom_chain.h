// The radio's EEPROM table chain: the end-of-data word at address 0, the table objects
// from address 2 one behind the other (each a 6-byte table header, a 4-byte sub-block
// header and its data), and the EEPROM personality block (a big-endian length and the
// data) that may stand directly behind the used data and moves with the chain.
//
// These routines write one table object into the chain, replacing the table with the
// same id or appending it, grow or shrink the room a table takes by moving everything
// behind it, remove a table, and keep the end word. Nothing is ever written past the
// EEPROM's end: an object or a move that would run past it is refused before anything
// is sent.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "radio/link/link.h"

constexpr uint16_t EEPROM_END_WORD_ADDRESS = 0;
constexpr uint16_t EEPROM_CHAIN_START = 2;
constexpr size_t TABLE_OBJECT_HEAD = 10;  // table header and sub-block header
constexpr size_t TABLE_SUB_HEADER_LENGTH = 4;
// "No position": the table does not exist yet and is appended.
constexpr int EEPROM_NO_POSITION = 0;

// The bytes a table object takes, from its sub-block header: data offset h, record
// count n, record size s give n x s - 4 + h + 10. 0 when h is below 4 (not an object).
int table_object_length(uint8_t h, uint8_t n, uint8_t s);
// The same from an object's first 10 bytes (bytes 7, 8, 9).
int table_object_length(const uint8_t head[TABLE_OBJECT_HEAD]);
// 0 and 0xFFFF mean the EEPROM holds no chain yet.
constexpr bool eeprom_end_word_valid(uint16_t w) {
  return w != 0 && w != 0xFFFF;
}

// The EEPROM's size in bytes: the identity's size code x 1024, the status block read
// first when always_read is set or the code is not known yet (a failed read counts as
// size code 2).
uint32_t eeprom_size_bytes(Link& link, bool always_read);

// Reads the end-of-data word.
LinkStatus eeprom_end_word_read(Link& link, uint16_t& end);
// Walks the chain from address 2 up to the end word end: every object must begin with a
// table header (bytes 2-3 FF FF), take at least its 10 header bytes and end inside the
// used data, and the last must end at the end word (objects start at even addresses).
// LINK_CHAIN_DAMAGED otherwise (nothing may then be written into the chain), or a failed
// read, else 0.
LinkStatus eeprom_chain_check(Link& link, uint16_t end);
// Writes the end-of-data word (rounded up to even) and waits 18 ticks for the status:
// 10 (written) or a failure.
LinkStatus eeprom_end_update(Link& link, uint16_t value);
// Makes the end word at least growth + 2: end receives the word read; fresh is set when
// the EEPROM had no chain (the word read was 0 or 0xFFFF). A word that cannot be read
// fails with the read's status and changes nothing. 0 or a failure.
LinkStatus eeprom_end_word_set(Link& link, uint16_t growth, uint16_t& end, bool& fresh);

// The length of the EEPROM personality block (its length word included) at address: 0
// when the radio does not keep one with the chain (status bytes 1 and 3), none stands
// there, or it would run past limit.
uint32_t eeprom_personality_block_at(Link& link, uint32_t address, uint32_t limit);
// The end of everything the chain holds: the end word (even) and the personality block
// behind it; 2 when the EEPROM has no chain yet. At most limit.
uint32_t eeprom_used_extent(Link& link, uint16_t end_word, uint32_t limit);

// Writes a table object file into the radio: the table with the same id (bytes 4-5) is
// replaced, the room it takes grown or shrunk (record_flag 1, what every caller passes),
// or the object is appended. The file must be exactly as long as its sub-block header
// declares and begin with a table header (56 otherwise; nothing is sent). 55 when it
// would not fit in the EEPROM, 72 when the radio's chain is damaged (nothing is sent
// either). Before the first write the EEPROM is saved in a backup (eeprom_backup.h),
// kept when the operation fails. The result of the final EEPROM write (10) or a failure.
LinkStatus eeprom_record_file_write(Link& link, std::string_view path, int record_flag = 1);

// A move of the data behind a position (the chain's remainder and a personality block
// behind it) by growth bytes, planned from what the radio holds before anything is
// written.
struct EepromMovePlan {
  bool fresh = false;  // the EEPROM had no chain: the object starts it at address 2
  uint32_t from = 0, to = 0, length = 0;  // the data that moves (length 0: none)
  uint32_t new_end = 0;                   // the end word afterwards
  bool personality = false;               // a personality block moves and is rewritten
  int position = 0;  // where the object goes (for EEPROM_NO_POSITION: the old end)
  // The EEPROM bytes from address 0 that the move can change, before and after.
  uint32_t extent() const;
};
// position EEPROM_NO_POSITION appends: it becomes the end of the used data and nothing
// of the chain moves. 55 when the result would not fit in the EEPROM, 72 when the chain
// is damaged; reads only.
LinkStatus eeprom_move_plan(Link& link, int position, int growth, EepromMovePlan& plan);
// Carries a plan out. 0 or a failure.
LinkStatus eeprom_move_run(Link& link, const EepromMovePlan& plan);
// Both: moves the data behind position by growth bytes and sets the end word; position
// receives where the object goes. Callers keep an EEPROM backup around it.
LinkStatus eeprom_personality_move(Link& link, int& position, int growth);

// Removes a table: the tables behind it move down over it and the end word follows,
// with an EEPROM backup as for a record write. 63 when the radio has no such table
// (nothing changes), 72 when its chain is damaged. The status of the move's EEPROM write
// (0 when nothing had to move, 10 written) or a failure.
LinkStatus eeprom_tables_move(Link& link, uint16_t table_id);
