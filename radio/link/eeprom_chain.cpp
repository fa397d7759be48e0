// The end-of-data word, the EEPROM size and the table object write.
#include "radio/link/eeprom_chain.h"

#include <algorithm>

#include "platform/dosfs.h"
#include "radio/link/eeprom_backup.h"
#include "radio/link/radio_commands.h"

namespace {

// Works on the chain of table objects: it computes object lengths, walks the chain, keeps the end
// word and writes an object file into the radio. eeprom_record_file_write brings these together in
// a fixed order: it checks the file and the chain and settles the target with reads alone, then
// saves the backup, then makes room or adjusts the end word, and sends the object last. Positions
// and the end word are kept even, so an object of odd length takes one byte more than it declares.
constexpr uint32_t EEPROM_SIZE_UNIT = 1024;
constexpr uint8_t EEPROM_SIZE_CODE_FALLBACK = 2;
constexpr uint16_t END_WORD_MAX = 0xFFFE;  // the highest even value

bool table_header_ok(const uint8_t head[TABLE_OBJECT_HEAD]) {
  return head[2] == 0xFF && head[3] == 0xFF && head[6] == TABLE_SUB_HEADER_LENGTH;
}

}  // namespace

int table_object_length(uint8_t h, uint8_t n, uint8_t s) {
  // Zero is below the 10 header bytes, so callers reject such an object with their minimum length
  // test. Otherwise h = 4, n = 3, s = 8 gives 24 - 4 + 4 + 10 = 34.
  if (h < TABLE_SUB_HEADER_LENGTH) return 0;
  return n * s - static_cast<int>(TABLE_SUB_HEADER_LENGTH) + h +
         static_cast<int>(TABLE_OBJECT_HEAD);
}

int table_object_length(const uint8_t head[TABLE_OBJECT_HEAD]) {
  return table_object_length(head[7], head[8], head[9]);
}

uint32_t eeprom_size_bytes(Link& link, bool always_read) {
  uint8_t code = radio_eeprom_size_code(link.radio);
  // A code already known is used without traffic. If the status read fails or still yields 0, the
  // fallback code 2 gives 2048 bytes.
  if (always_read || code == 0) {
    code = radio_status_read(link) == LINK_OK ? radio_eeprom_size_code(link.radio) : 0;
    if (code == 0) code = EEPROM_SIZE_CODE_FALLBACK;
  }
  return code * EEPROM_SIZE_UNIT;
}

LinkStatus eeprom_end_word_read(Link& link, uint16_t& end) {
  uint8_t w[2] = {};
  LinkStatus s = eeprom_read_block(link, EEPROM_END_WORD_ADDRESS, sizeof w, w);
  if (s != LINK_OK) return s;
  end = static_cast<uint16_t>(w[0] << 8 | w[1]);
  return LINK_OK;
}

LinkStatus eeprom_chain_check(Link& link, uint16_t end) {
  // pos is 32 bits wide so that adding a length near the top of the 16-bit range cannot wrap and
  // pass the end test. An end of 2 or less passes with nothing read.
  uint32_t pos = EEPROM_CHAIN_START;
  while (pos < end) {
    if (pos + TABLE_OBJECT_HEAD > end) return LINK_CHAIN_DAMAGED;
    uint8_t head[TABLE_OBJECT_HEAD] = {};
    LinkStatus s = eeprom_read_block(link, static_cast<uint16_t>(pos), sizeof head, head);
    if (s != LINK_OK) return s;
    const int length = table_object_length(head);
    // The minimum length also guarantees progress: a length of 0 would otherwise keep the walk at
    // the same object forever.
    if (head[2] != 0xFF || head[3] != 0xFF || length < static_cast<int>(TABLE_OBJECT_HEAD) ||
        pos + static_cast<uint32_t>(length) > end)
      return LINK_CHAIN_DAMAGED;
    // An object at 2 with length 35 ends at 37, so the next one is looked for at 38.
    pos = (pos + static_cast<uint32_t>(length) + 1) & ~1u;  // objects start at even addresses
  }
  return LINK_OK;
}

LinkStatus eeprom_end_update(Link& link, uint16_t value) {
  // 37 becomes 38. Without the cap, 0xFFFF would round up to 0x10000 and be stored as 0, which
  // means no chain.
  const uint16_t even =
      value >= END_WORD_MAX ? END_WORD_MAX : static_cast<uint16_t>((value + 1) & ~1u);
  const uint8_t w[2] = {static_cast<uint8_t>(even >> 8), static_cast<uint8_t>(even)};
  return eeprom_write_block(link, w, sizeof w, EEPROM_END_WORD_ADDRESS);
}

LinkStatus eeprom_end_word_set(Link& link, uint16_t growth, uint16_t& end, bool& fresh) {
  fresh = false;
  LinkStatus s = eeprom_end_word_read(link, end);
  if (s != LINK_OK) return s;
  const uint32_t wanted = static_cast<uint32_t>(growth) + EEPROM_CHAIN_START;
  // A valid end word is only ever raised here, never lowered. end keeps the word read, not the one
  // written, so the caller can still see the old state.
  if (eeprom_end_word_valid(end) && end >= wanted) return LINK_OK;
  fresh = !eeprom_end_word_valid(end);
  s = eeprom_end_update(link, static_cast<uint16_t>(wanted > END_WORD_MAX ? END_WORD_MAX : wanted));
  return link_status_ok(s) ? LINK_OK : s;
}

LinkStatus eeprom_record_file_write(Link& link, std::string_view path, int record_flag) {
  LinkStatus s = radio_command_gate(link);
  if (s != LINK_OK) return s;
  uint8_t head[TABLE_OBJECT_HEAD] = {};
  int64_t file_length;
  {
    DosFile f;
    if (!f.open_read(path)) return LINK_OPEN_FAILED;
    if (f.read(head, sizeof head) != static_cast<long>(sizeof head)) return LINK_READ_FAILED;
    file_length = f.length();
  }
  // Only an object exactly as long as it says goes in: a longer file would overwrite
  // the table behind it.
  const int length = table_object_length(head);
  if (!table_header_ok(head) || length < static_cast<int>(TABLE_OBJECT_HEAD) ||
      file_length != length)
    return LINK_BAD_FILE;
  const uint16_t id = static_cast<uint16_t>(head[4] << 8 | head[5]);

  uint16_t address = 0, data_length = 0;
  s = eeprom_table_descriptor_read(link, id, address, data_length);
  // LINK_NO_DATA is the one failure that means the table is new and gets appended; other failures
  // end the write.
  const bool exists = s == LINK_OK;
  if (!exists && s != LINK_NO_DATA) return s;
  const int old_length = exists ? data_length + static_cast<int>(TABLE_OBJECT_HEAD) : 0;
  // An object below address 2 would overlap the end word.
  if (exists && address < EEPROM_CHAIN_START) return LINK_CHAIN_DAMAGED;

  const uint32_t limit = eeprom_size_bytes(link, false);
  if (exists && static_cast<uint32_t>(address) + static_cast<uint32_t>(length) > limit)
    return LINK_TOO_LARGE;
  uint16_t end_now = 0;
  s = eeprom_end_word_read(link, end_now);
  if (s != LINK_OK) return s;
  if (eeprom_end_word_valid(end_now)) {
    // An end word beyond the EEPROM's size is refused before the walk, which would otherwise read
    // past the end.
    if (((end_now + 1u) & ~1u) > limit) return LINK_CHAIN_DAMAGED;
    s = eeprom_chain_check(link, end_now);
    if (s != LINK_OK) return s;
  }
  int target = exists ? address : EEPROM_NO_POSITION;
  // Objects start at even addresses: the room an object takes is its length rounded up.
  const int old_room = (old_length + 1) & ~1, new_room = (length + 1) & ~1;
  // Lengths 35 and 36 both take 36 bytes, so such a replacement stays in place. A new table has an
  // old room of 0 and therefore always counts as a move when record_flag is 1.
  const bool moves = record_flag == 1 && old_room != new_room;
  EepromMovePlan plan;
  uint32_t extent = eeprom_used_extent(link, end_now, limit);
  if (moves) {
    // The data behind the old object is what shifts: at address 2 with old length 34 and new
    // length 41, the position is 36 and the growth 42 - 34 = 8. A smaller object gives a negative
    // growth.
    s = eeprom_move_plan(link, exists ? address + old_room : EEPROM_NO_POSITION,
                         new_room - old_room, plan);
    if (s != LINK_OK) return s;
    if (!exists) target = plan.position;
    extent = std::max(extent, plan.extent());
  } else {
    if (!exists && static_cast<uint32_t>(length) + EEPROM_CHAIN_START > limit)
      return LINK_TOO_LARGE;
    if (!exists)
      target = eeprom_end_word_valid(end_now) ? static_cast<int>((end_now + 1u) & ~1u)
                                              : EEPROM_CHAIN_START;
  }
  if (static_cast<uint32_t>(target) + static_cast<uint32_t>(length) > limit) return LINK_TOO_LARGE;
  // The backup must also cover the object's own room, which can lie behind the used data when it
  // is appended.
  extent = std::min(limit, std::max(extent, static_cast<uint32_t>(target + new_room)));

  // From here on the radio is written: its EEPROM is saved first.
  EepromBackup backup(link);
  s = backup.save(extent);
  if (s != LINK_OK) return s;
  if (moves) {
    s = eeprom_move_run(link, plan);
    if (s != LINK_OK) return s;
  } else {
    uint16_t end = 0;
    bool fresh = false;
    s = eeprom_end_word_set(link, static_cast<uint16_t>(length), end, fresh);
    if (s != LINK_OK) return s;
    // Here the end word is set from the object's own end, target + length, which eeprom_end_update
    // rounds up to even.
    if (record_flag != 1) {
      s = eeprom_end_update(link, static_cast<uint16_t>(target + length));
      if (!link_status_ok(s)) return s;
    }
  }
  // The object goes in last, once its room is free. Its status is returned as it is, so success
  // shows as the write's status rather than LINK_OK.
  s = eeprom_file_write(link, path, static_cast<uint16_t>(target));
  if (link_status_ok(s)) backup.done();
  return s;
}
