// Moving the data behind a table (to make room for a longer one, or to close up behind
// a shorter one) and removing a table. The data moved goes through a work file in a
// private directory: read whole, then written back at its new place; the operation's
// EEPROM backup holds the radio's data meanwhile.
#include <algorithm>

#include "radio/link/eeprom_backup.h"
#include "radio/link/eeprom_chain.h"
#include "radio/link/link_workdir.h"
#include "radio/link/radio_commands.h"

namespace {

constexpr size_t STATUS_PERSONALITY_FLAG_A = 1;  // status bytes 1 and 3 not 0xFF: the EEPROM
constexpr size_t STATUS_PERSONALITY_FLAG_B = 3;  // personality moves with the chain
constexpr uint32_t PERSONALITY_LENGTH_SIZE = 2;
constexpr uint32_t PERSONALITY_READ_TICKS = 36;

uint32_t even_up(uint32_t v) {
  return (v + 1) & ~1u;
}

bool loader_only(const Link& link) {
  return link.radio.info.identity[RADIO_ID_MODE] == RADIO_MODE_LOADER_ONLY;
}

// Reads length bytes at from into the tables work file and writes them at to. The work
// file goes either way: the operation's EEPROM backup holds the data.
LinkStatus block_move(Link& link, LinkWorkDir& work, uint32_t from, uint32_t to, uint32_t length) {
  LinkStatus s = work.open();
  if (s != LINK_OK) return s;
  const std::string path = work.path(WORK_TABLES_NAME);
  s = work_file_eeprom_read(link, path, static_cast<uint16_t>(from), static_cast<uint16_t>(length));
  if (s == LINK_OK) s = eeprom_file_write(link, path, static_cast<uint16_t>(to));
  work.remove(WORK_TABLES_NAME);
  return s;
}

// The EEPROM personality read back and written again after it moved, so that the radio
// takes note of its new place.
LinkStatus personality_rewrite(Link& link, LinkWorkDir& work) {
  LinkStatus s = work.open();
  if (s != LINK_OK) return s;
  const std::string path = work.path(WORK_PERSONALITY_NAME);
  const uint8_t cmd[1] = {RADIO_CMD_EEPROM_PERSONALITY_READ};
  if (work_file_receive(link, path, cmd, sizeof cmd, PERSONALITY_READ_TICKS, true) != LINK_OK)
    return LINK_OK;  // nothing to rewrite: the moved block stays as it is
  s = eeprom_data_write(link, path);
  work.remove(WORK_PERSONALITY_NAME);
  return link_status_ok(s) ? LINK_OK : s;
}

}  // namespace

uint32_t eeprom_personality_block_at(Link& link, uint32_t address, uint32_t limit) {
  const auto& st = link.radio.status.bytes;
  if (st[STATUS_PERSONALITY_FLAG_A] == 0xFF || st[STATUS_PERSONALITY_FLAG_B] == 0xFF) return 0;
  if (address + PERSONALITY_LENGTH_SIZE > limit) return 0;
  uint8_t w[2] = {};
  if (eeprom_read_block(link, static_cast<uint16_t>(address), sizeof w, w) != LINK_OK) return 0;
  const uint32_t length = static_cast<uint32_t>(w[0] << 8 | w[1]);
  if (length == 0 || length == 0xFFFF) return 0;
  if (address + PERSONALITY_LENGTH_SIZE + length > limit) return 0;
  return length + PERSONALITY_LENGTH_SIZE;
}

uint32_t eeprom_used_extent(Link& link, uint16_t end_word, uint32_t limit) {
  if (!eeprom_end_word_valid(end_word)) return EEPROM_CHAIN_START;
  const uint32_t end = std::min(even_up(end_word), limit);
  return end + eeprom_personality_block_at(link, end, limit);
}

uint32_t EepromMovePlan::extent() const {
  return std::max({from + length, to + length, new_end});
}

LinkStatus eeprom_move_plan(Link& link, int position, int growth, EepromMovePlan& plan) {
  plan = EepromMovePlan{};
  const uint32_t limit = eeprom_size_bytes(link, true);
  uint16_t word = 0;
  LinkStatus s = eeprom_end_word_read(link, word);
  if (s != LINK_OK) return s;

  if (!eeprom_end_word_valid(word)) {
    // No chain yet: the object starts it at address 2.
    if (growth < 0 || EEPROM_CHAIN_START + static_cast<uint32_t>(growth) > limit)
      return LINK_TOO_LARGE;
    plan.fresh = true;
    plan.new_end = EEPROM_CHAIN_START + static_cast<uint32_t>(growth);
    plan.position = EEPROM_CHAIN_START;
    return LINK_OK;
  }
  // The used data always ends at an even address; an end word beyond the EEPROM is not
  // believed.
  const uint32_t end = even_up(word);
  if (end > limit) return LINK_CHAIN_DAMAGED;
  s = eeprom_chain_check(link, static_cast<uint16_t>(end));
  if (s != LINK_OK) return s;
  uint32_t from = end;
  if (position > EEPROM_NO_POSITION) from = static_cast<uint32_t>(position);
  if (from < EEPROM_CHAIN_START || from > limit) return LINK_CHAIN_DAMAGED;
  // An end word below the table's end leaves nothing behind it to move; a personality
  // block counts only where it stands behind the table.
  const uint32_t used_end = std::max(end, from);
  uint32_t length = used_end - from;
  if (end >= from) length += eeprom_personality_block_at(link, end, limit);

  const int64_t to = static_cast<int64_t>(from) + growth;
  const int64_t new_end = static_cast<int64_t>(used_end) + growth;
  if (to < EEPROM_CHAIN_START || new_end < EEPROM_CHAIN_START) return LINK_CHAIN_DAMAGED;
  if (to + length > limit || new_end > limit) return LINK_TOO_LARGE;
  plan.from = from;
  plan.to = static_cast<uint32_t>(to);
  plan.length = length;
  plan.new_end = static_cast<uint32_t>(new_end);
  plan.personality = length > used_end - from;
  plan.position = position > EEPROM_NO_POSITION ? position : static_cast<int>(used_end);
  return LINK_OK;
}

LinkStatus eeprom_move_run(Link& link, const EepromMovePlan& plan) {
  LinkStatus s;
  if (plan.fresh) {
    s = eeprom_end_update(link, static_cast<uint16_t>(plan.new_end));
    return link_status_ok(s) ? LINK_OK : s;
  }
  LinkWorkDir work;
  if (plan.length != 0) {
    s = block_move(link, work, plan.from, plan.to, plan.length);
    if (!link_status_ok(s)) return s;
  }
  s = eeprom_end_update(link, static_cast<uint16_t>(plan.new_end));
  if (!link_status_ok(s)) return s;
  if (plan.personality && !loader_only(link)) return personality_rewrite(link, work);
  return LINK_OK;
}

LinkStatus eeprom_personality_move(Link& link, int& position, int growth) {
  EepromMovePlan plan;
  LinkStatus s = eeprom_move_plan(link, position, growth, plan);
  if (s != LINK_OK) return s;
  s = eeprom_move_run(link, plan);
  if (s == LINK_OK) position = plan.position;
  return s;
}

LinkStatus eeprom_tables_move(Link& link, uint16_t table_id) {
  LinkStatus s = radio_command_gate(link);
  if (s != LINK_OK) return s;
  const uint32_t limit = eeprom_size_bytes(link, false);
  uint16_t word = 0;
  s = eeprom_end_word_read(link, word);
  if (s != LINK_OK) return s;
  uint16_t address = 0, data_length = 0;
  s = eeprom_table_descriptor_read(link, table_id, address, data_length);
  if (s != LINK_OK) return s;
  if (!eeprom_end_word_valid(word) || address < EEPROM_CHAIN_START) return LINK_CHAIN_DAMAGED;
  const uint32_t end = even_up(word);
  // The next object starts at the even address behind this one.
  const uint32_t table_end =
      even_up(address + data_length + static_cast<uint32_t>(TABLE_OBJECT_HEAD));
  if (end > limit || table_end > limit) return LINK_CHAIN_DAMAGED;
  s = eeprom_chain_check(link, static_cast<uint16_t>(end));
  if (s != LINK_OK) return s;

  EepromBackup backup(link);
  s = backup.save(eeprom_used_extent(link, word, limit));
  if (s != LINK_OK) return s;
  LinkWorkDir work;
  uint32_t new_end = address;
  LinkStatus written = LINK_OK;
  if (table_end + 1 < end) {
    // The tables behind it close up over it.
    written = block_move(link, work, table_end, address, end - table_end);
    if (!link_status_ok(written)) return written;
    new_end = address + (end - table_end);
  }
  // The end word is checked after it is written, and written once more when the radio
  // reports another value.
  for (int attempt = 0; attempt < 2; ++attempt) {
    s = eeprom_end_update(link, static_cast<uint16_t>(new_end));
    if (!link_status_ok(s)) return s;
    uint16_t back = 0;
    s = eeprom_end_word_read(link, back);
    if (s != LINK_OK) return s;
    if (back == new_end) {
      backup.done();
      return written;
    }
  }
  return LINK_RADIO_EEPROM_ERROR;
}
