// The feature encryption record behind the tracking object: its size, its read, and its
// write from the bare data bytes.
#include <algorithm>
#include <vector>

#include "platform/dosfs.h"
#include "radio/link/eeprom_backup.h"
#include "radio/link/eeprom_chain.h"
#include "radio/link/link_transfer.h"
#include "radio/link/radio_commands.h"
#include "radio/link/tracking_records.h"

namespace {

constexpr size_t PROBE_LENGTH = 5;
constexpr size_t LENGTH_BYTE = 2;  // byte 2 + 5 bytes are sent
constexpr size_t LENGTH_EXTRA = 5;
constexpr size_t DATA_OFFSET_MAX = 0xFF;  // the sub-block's data offset is one byte

uint16_t encryption_address(Link& link) {
  size_t tracking = tracking_size_get(link);
  if (tracking == 0) tracking = TRACKING_DEFAULT_LENGTH;
  return static_cast<uint16_t>(tracking + TRACKING_ADDRESS);
}

uint32_t even_up(uint32_t v) {
  return (v + 1) & ~1u;
}

// The bytes to send: from data, or the start of the file. 52 when fewer are there.
LinkStatus bytes_take(std::string_view path, std::span<const uint8_t> data, size_t n,
                      std::vector<uint8_t>& out) {
  if (!data.empty()) {
    if (data.size() < n) return LINK_READ_FAILED;
    out.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
    return LINK_OK;
  }
  if (!dosfs_read_file(path, out, n) || out.size() < n) return LINK_READ_FAILED;
  out.resize(n);
  return LINK_OK;
}

// The 3.0 edition's record write: n = byte 2 + 5 bytes (at most 256) from the data or
// the start of the file, behind the 10-byte object header, in one message at the
// address behind the tracking object; on 10 the end word is set behind it unless it
// lies further already. No checks of the file's size or form, no room made.
LinkStatus feature_write_v3(Link& link, std::string_view path, std::span<const uint8_t> data) {
  if (!app_code_present(link)) return LINK_RADIO_NO_APPLICATION;
  std::vector<uint8_t> head;
  if (data.empty() && !dosfs_is_file(path)) return LINK_OPEN_FAILED;
  LinkStatus s = bytes_take(path, data, PROBE_LENGTH, head);
  if (s != LINK_OK) return s;
  const size_t n = std::min<size_t>(head[LENGTH_BYTE] + LENGTH_EXTRA, ENCRYPTION_MAX_LENGTH);
  std::vector<uint8_t> body;
  s = bytes_take(path, data, n, body);
  if (s != LINK_OK) return s;
  const uint16_t at = encryption_address(link);
  const size_t object = TABLE_OBJECT_HEAD + n;
  std::vector<uint8_t> msg = {RADIO_CMD_EEPROM_WRITE,
                              static_cast<uint8_t>(at >> 8),
                              static_cast<uint8_t>(at),
                              static_cast<uint8_t>(object >> 8),
                              static_cast<uint8_t>(object),
                              0x00,
                              0x00,
                              0xFF,
                              0xFF,
                              static_cast<uint8_t>(ENCRYPTION_TABLE_ID >> 8),
                              static_cast<uint8_t>(ENCRYPTION_TABLE_ID),
                              static_cast<uint8_t>(TABLE_SUB_HEADER_LENGTH),
                              static_cast<uint8_t>(n + TABLE_SUB_HEADER_LENGTH),
                              0x00,
                              0x00};
  msg.insert(msg.end(), body.begin(), body.end());
  s = radio_request(link, msg.data(), msg.size(), RADIO_REPLY_TICKS);
  if (s != LINK_RADIO_PROGRAMMED) return s;
  // The end word goes behind the object, never back over what already lies behind it
  // (the EEPROM personality stands where the end word points).
  const uint16_t behind = static_cast<uint16_t>(at + object);
  uint16_t end = 0;
  if (eeprom_end_word_read(link, end) == LINK_OK && eeprom_end_word_valid(end) && end >= behind)
    return s;
  return eeprom_end_update(link, behind);
}

}  // namespace

LinkStatus eeprom_region_size(Link& link, uint16_t address, size_t& length) {
  length = 0;
  uint8_t head[TABLE_OBJECT_HEAD] = {};
  LinkStatus s = eeprom_read_block(link, address, sizeof head, head);
  if (s != LINK_OK) return s;
  const uint16_t id = static_cast<uint16_t>(head[4] << 8 | head[5]);
  // The 3.0 edition knows only the one id.
  const bool loader_id = id == ENCRYPTION_TABLE_ID_LOADER && !link_is_v3(link);
  if (id != ENCRYPTION_TABLE_ID && !loader_id) return LINK_NO_DATA;
  if (head[7] < head[6]) return LINK_NO_DATA;
  length = static_cast<size_t>(head[7] - head[6]);
  return LINK_OK;
}

LinkStatus eeprom_feature_read(Link& link, std::string_view path, std::vector<uint8_t>* out,
                               LinkProgressFn fn, void* context) {
  const uint16_t at = encryption_address(link);
  size_t n = 0;
  LinkStatus s = eeprom_region_size(link, at, n);
  if (s != LINK_OK) return s;
  std::vector<uint8_t> bytes(n);
  if (n != 0) {
    s = eeprom_read_block(link, static_cast<uint16_t>(at + TABLE_OBJECT_HEAD),
                          static_cast<uint16_t>(n), bytes.data(), fn, context);
    if (s != LINK_OK) return s;
  }
  if (out) *out = bytes;
  if (path.empty()) return LINK_OK;
  return radio_data_file_save(path, bytes);
}

LinkStatus eeprom_feature_write_from_file(Link& link, std::string_view path,
                                          std::span<const uint8_t> data, LinkProgressFn fn,
                                          void* context) {
  if (link_is_v3(link)) return feature_write_v3(link, path, data);
  if (!dosfs_is_file(path)) return LINK_FILE_NOT_FOUND;
  uint16_t id = ENCRYPTION_TABLE_ID;
  if (radio_identity_mode(link.radio) == RADIO_MODE_LOADER_ONLY)
    id = ENCRYPTION_TABLE_ID_LOADER;
  else if (!app_code_present(link))
    return LINK_RADIO_NO_APPLICATION;

  std::vector<uint8_t> probe;
  LinkStatus s = bytes_take(path, data, PROBE_LENGTH, probe);
  if (s != LINK_OK) return s;
  if (dosfs_file_length(path) > static_cast<int64_t>(ENCRYPTION_MAX_LENGTH)) return LINK_BAD_FILE;
  if (probe[0] == 0 && probe[1] == 0 && probe[3] == 0xFF)
    return LINK_BAD_FILE;  // an object already
  const size_t n = std::min<size_t>(probe[LENGTH_BYTE] + LENGTH_EXTRA, ENCRYPTION_MAX_LENGTH);
  // The data offset (n + 4) must fit its byte, or the chain behind would be misread.
  if (n + TABLE_SUB_HEADER_LENGTH > DATA_OFFSET_MAX) return LINK_BAD_FILE;
  std::vector<uint8_t> body;
  s = bytes_take(path, data, n, body);
  if (s != LINK_OK) return s;
  std::vector<uint8_t> object = {0x00,
                                 0x00,
                                 0xFF,
                                 0xFF,
                                 static_cast<uint8_t>(id >> 8),
                                 static_cast<uint8_t>(id),
                                 static_cast<uint8_t>(TABLE_SUB_HEADER_LENGTH),
                                 static_cast<uint8_t>(n + TABLE_SUB_HEADER_LENGTH),
                                 0x00,
                                 0x00};
  object.insert(object.end(), body.begin(), body.end());

  const uint16_t at = encryption_address(link);
  const uint32_t limit = eeprom_size_bytes(link, false);
  if (at + even_up(static_cast<uint32_t>(object.size())) > limit) return LINK_TOO_LARGE;
  size_t old_data = 0;
  const uint32_t old_room = eeprom_region_size(link, at, old_data) == LINK_OK
                                ? even_up(static_cast<uint32_t>(old_data + TABLE_OBJECT_HEAD))
                                : 0;
  // The room the object takes stays even, so that what follows keeps an even address.
  const uint32_t new_room = even_up(static_cast<uint32_t>(object.size()));
  const int growth = static_cast<int>(new_room) - static_cast<int>(old_room);
  uint16_t first = 0;
  s = eeprom_end_word_read(link, first);
  if (s != LINK_OK) return s;
  EepromMovePlan plan;
  bool moves = false;
  if (eeprom_end_word_valid(first)) {
    if (even_up(first) > limit) return LINK_CHAIN_DAMAGED;
    moves = growth != 0;
    s = moves ? eeprom_move_plan(link, static_cast<int>(at + old_room), growth, plan)
              : eeprom_chain_check(link, first);
    if (s != LINK_OK) return s;
  }
  uint32_t extent = std::max(eeprom_used_extent(link, first, limit), at + new_room);
  if (moves) extent = std::max(extent, plan.extent());

  // From here on the radio is written: its EEPROM is saved first.
  EepromBackup backup(link);
  s = backup.save_then_move(extent, limit, moves ? &plan : nullptr);
  if (s != LINK_OK) return s;

  link_print(link, "\r");
  const uint8_t header[5] = {RADIO_CMD_EEPROM_WRITE, static_cast<uint8_t>(at >> 8),
                             static_cast<uint8_t>(at), static_cast<uint8_t>(object.size() >> 8),
                             static_cast<uint8_t>(object.size())};
  s = link_send_buffer(link, link.address, header, sizeof header, object.data(), object.size(), fn,
                       context);
  if (s == LINK_OK) {
    s = link_reply_wait(link, RADIO_REPLY_TICKS);
    link_transfer_reset(link, link.rx);
  }
  if (!fn) link_print(link, "  100 \r");
  if (!link_status_ok(s)) return s;

  const uint16_t needed = static_cast<uint16_t>(at + object.size());
  uint16_t end = 0;
  LinkStatus e = eeprom_end_word_read(link, end);
  if (e != LINK_OK) return e;
  if (end < needed || !eeprom_end_word_valid(end) || !eeprom_end_word_valid(first))
    e = eeprom_end_update(link, needed);
  if (!link_status_ok(e)) return e;
  backup.done();
  return s;
}
