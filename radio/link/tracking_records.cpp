// Tracking record transfers: its size and check, the reads into files and memory, the
// older record's conversion in the radio, and the checked write of a tracking file.
#include "radio/link/tracking_records.h"

#include <algorithm>
#include <cstring>

#include "platform/dosfs.h"
#include "radio/link/eeprom_backup.h"
#include "radio/link/eeprom_chain.h"
#include "radio/link/radio_commands.h"

namespace {

constexpr uint16_t SUB_HEADER_ADDRESS = 8;  // the tracking object's sub-block header
constexpr size_t CHECK_LENGTH = 13;
constexpr size_t ID_AT = 6;  // EEPROM address of the tracking object's id
constexpr size_t VERSION_AT = 12;
constexpr size_t FILE_CHECK_LENGTH = 72;
constexpr size_t REC_SUB_HEADER = 6;  // the sub-block header's place in a record
constexpr size_t REC_VERSION = 10;
constexpr size_t REC_BAND_EDGES = 12;
constexpr uint8_t MIN_TRACKING_VERSION = 4;
constexpr uint16_t CONVERTED_END = TRACKING_ADDRESS + TRACKING_DEFAULT_LENGTH;

uint32_t even_up(uint32_t v) {
  return (v + 1) & ~1u;
}

uint32_t be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Reads length bytes of EEPROM into out (resized).
LinkStatus eeprom_bytes(Link& link, uint16_t address, size_t length, std::vector<uint8_t>& out,
                        LinkProgressFn fn = nullptr, void* context = nullptr) {
  out.assign(length, 0);
  return eeprom_read_block(link, address, static_cast<uint16_t>(length), out.data(), fn, context);
}

// The record's length from its sub-block header: 0 when the header gives no data offset
// beyond itself or a length beyond 256.
size_t tracking_length_of(const uint8_t sub[4]) {
  if (sub[1] <= TABLE_SUB_HEADER_LENGTH) return 0;
  const size_t length = static_cast<size_t>(table_object_length(sub[1], sub[2], sub[3]));
  return length > TRACKING_MAX_LENGTH ? 0 : length;
}

// Whether a record of another length may replace the radio's one where it stands (the
// 3.0 link moves nothing): only when nothing lies behind the radio's record. A longer
// record needs erased EEPROM to grow into (55 otherwise) and the file must hold all of it
// (52); a shorter one is taken only while the EEPROM holds no chain (56), since the
// chain would otherwise name leftover bytes as its next object.
LinkStatus tracking_resize_check_v3(Link& link, size_t old_length, size_t new_length,
                                    size_t file_length) {
  uint16_t end = 0;
  LinkStatus s = eeprom_end_word_read(link, end);
  if (s != LINK_OK) return s;
  const bool chain = eeprom_end_word_valid(end);
  const uint32_t behind = TRACKING_ADDRESS + static_cast<uint32_t>(old_length);
  const bool grows = new_length > old_length;
  if (chain && end > even_up(behind)) return grows ? LINK_TOO_LARGE : LINK_BAD_FILE;
  if (!grows) return chain ? LINK_BAD_FILE : LINK_OK;
  if (file_length < new_length) return LINK_READ_FAILED;
  if (TRACKING_ADDRESS + new_length > eeprom_size_bytes(link, false)) return LINK_TOO_LARGE;
  std::vector<uint8_t> room;
  s = eeprom_bytes(link, static_cast<uint16_t>(behind), new_length - old_length, room);
  if (s != LINK_OK) return s;
  const bool erased = std::all_of(room.begin(), room.end(), [](uint8_t b) { return b == 0xFF; });
  return erased ? LINK_OK : LINK_TOO_LARGE;
}

// The 3.0 edition's write: the record goes in where it stands, exactly as many bytes as
// the record takes (its own length from its sub-block header, 72 when that gives none;
// at most what the file holds), so that whatever lies behind a record shorter than the
// file's 72 bytes stays as it is. The end word is then raised to cover the record (to
// 74 for a record of 72 bytes) when it is below that as a signed value, whatever the
// write gave; the write's status is the result.
LinkStatus tracking_write_v3(Link& link, std::string_view path) {
  std::vector<uint8_t> rec;
  if (!dosfs_read_file(path, rec, TRACKING_MAX_LENGTH) || rec.size() < FILE_CHECK_LENGTH)
    return LINK_READ_FAILED;
  size_t old_length = tracking_size_get(link);
  if (old_length == 0) old_length = TRACKING_DEFAULT_LENGTH;
  size_t new_length = tracking_length_of(rec.data() + REC_SUB_HEADER);
  if (new_length == 0) new_length = TRACKING_DEFAULT_LENGTH;
  LinkStatus s = LINK_OK;
  if (new_length != old_length) {
    s = tracking_resize_check_v3(link, old_length, new_length, rec.size());
    if (s != LINK_OK) return s;
  }
  const size_t n = std::min(rec.size(), new_length);
  s = eeprom_write_block(link, rec.data(), static_cast<uint16_t>(n), TRACKING_ADDRESS);
  const uint16_t covered = static_cast<uint16_t>(TRACKING_ADDRESS + new_length);
  uint16_t end = 0;
  if (eeprom_end_word_read(link, end) == LINK_OK &&
      static_cast<int16_t>(end) < static_cast<int16_t>(covered))
    eeprom_end_update(link, covered);
  return s;
}

// Delivers bytes read from the radio to a file and to the caller.
LinkStatus deliver(const std::vector<uint8_t>& bytes, std::string_view path,
                   std::vector<uint8_t>* out) {
  if (out) *out = bytes;
  if (path.empty()) return LINK_OK;
  return radio_data_file_save(path, bytes);
}

}  // namespace

LinkStatus radio_data_file_save(std::string_view path, std::span<const uint8_t> data) {
  DosFile f;
  if (!f.open_replace(path, 0600)) return LINK_OPEN_FAILED;
  if (!f.write(data) || !f.commit()) return LINK_WRITE_FAILED;
  return LINK_OK;
}

size_t tracking_size_get(Link& link) {
  uint8_t sub[4] = {};
  if (eeprom_read_block(link, SUB_HEADER_ADDRESS, sizeof sub, sub) != LINK_OK) return 0;
  return tracking_length_of(sub);
}

LinkStatus tracking_check(Link& link, TrackingCheck& out) {
  out = TrackingCheck{};
  uint8_t head[CHECK_LENGTH] = {};
  LinkStatus s = eeprom_read_block(link, 0, sizeof head, head);
  if (s != LINK_OK) return s;
  if (head[ID_AT] == 0x0D && head[ID_AT + 1] == 0x00) {
    // Written by earlier software with the id's bytes exchanged.
    const uint8_t fixed[2] = {0x00, 0x0D};
    s = eeprom_write_block(link, fixed, sizeof fixed, ID_AT);
    if (!link_status_ok(s)) return s;
    head[ID_AT] = 0x00;
    head[ID_AT + 1] = 0x0D;
  }
  const uint16_t id = static_cast<uint16_t>(head[ID_AT] << 8 | head[ID_AT + 1]);
  if (id != TRACKING_TABLE_ID && id != TRACKING_TABLE_ID_ALT) return LINK_OK;
  out.version = head[VERSION_AT];
  out.tracking_length = static_cast<size_t>(table_object_length(
      head[SUB_HEADER_ADDRESS + 1], head[SUB_HEADER_ADDRESS + 2], head[SUB_HEADER_ADDRESS + 3]));
  size_t encryption = 0;
  if (out.tracking_length != 0 &&
      eeprom_region_size(link, static_cast<uint16_t>(out.tracking_length + TRACKING_ADDRESS),
                         encryption) == LINK_OK) {
    out.encryption_present = true;
    out.encryption_length = encryption;
  }
  return LINK_OK;
}

LinkStatus tracking_region_read(Link& link, std::string_view path, std::vector<uint8_t>* out,
                                LinkProgressFn fn, void* context) {
  LinkStatus s = link_is_v3(link) ? LINK_OK : radio_command_gate(link);
  if (s != LINK_OK) return s;
  size_t length = tracking_size_get(link);
  if (length == 0) length = TRACKING_DEFAULT_LENGTH;
  std::vector<uint8_t> bytes;
  s = eeprom_bytes(link, TRACKING_ADDRESS, length, bytes, fn, context);
  if (s != LINK_OK) return s;
  return deliver(bytes, path, out);
}

LinkStatus tracking_area_locate(Link& link, std::string_view path, std::vector<uint8_t>* out) {
  std::vector<uint8_t> bytes;
  LinkStatus s = eeprom_bytes(link, OLDER_TRACKING_ADDRESS, OLDER_TRACKING_LENGTH, bytes);
  if (s != LINK_OK) return s;
  return deliver(bytes, path, out);
}

LinkStatus tracking_read_to_file(Link& link, std::string_view path, uint8_t radio_type,
                                 LinkProgressFn, void*) {
  if (!app_code_present(link)) return LINK_RADIO_NO_APPLICATION;
  DosFile file;
  if (!file.open_replace(path, 0600)) return LINK_OPEN_FAILED;
  std::vector<uint8_t> older;
  LinkStatus s = tracking_area_locate(link, {}, &older);
  if (s != LINK_OK) return s;
  uint8_t image[2 + TRACKING_DEFAULT_LENGTH] = {};
  const int r = tracking_record_prepare(older.data(), older.size(), radio_type,
                                        radio_band_split(link.radio), image + 2);
  if (r != 0) return r;
  if (!file.write(image + 2, TRACKING_DEFAULT_LENGTH) || !file.commit())
    link_print(link, "\ncannot write to file\n");  // the radio is written all the same

  uint16_t end = CONVERTED_END;
  size_t encryption = 0;
  if (eeprom_region_size(link, CONVERTED_END, encryption) == LINK_OK)
    end = static_cast<uint16_t>(end + encryption + TABLE_OBJECT_HEAD);
  image[0] = static_cast<uint8_t>(end >> 8);
  image[1] = static_cast<uint8_t>(end);
  return eeprom_write_block(link, image, sizeof image, 0);
}

LinkStatus tracking_file_write_checked(Link& link, std::string_view path, bool check,
                                       LinkProgressFn fn, void* context) {
  const bool v3 = link_is_v3(link);
  LinkStatus s = v3 ? (app_code_present(link) ? LINK_OK : LINK_RADIO_NO_APPLICATION)
                    : radio_command_gate(link);
  if (s != LINK_OK) return s;
  uint8_t rec[FILE_CHECK_LENGTH] = {};
  int64_t length;
  {
    DosFile f;
    if (!f.open_read(path)) return LINK_OPEN_FAILED;
    if (f.read(rec, sizeof rec) != static_cast<long>(sizeof rec)) return LINK_READ_FAILED;
    length = f.length();
  }
  if (check) {
    const bool version_ok =
        v3 ? rec[REC_VERSION] == MIN_TRACKING_VERSION : rec[REC_VERSION] >= MIN_TRACKING_VERSION;
    if (!version_ok || rec[1] != 0) return 58;
    const bool taven = radio_identity_mode(link.radio) == RADIO_MODE_TAVEN;
    const TrackingBandEdges band = tracking_band_edges(taven, radio_band_split(link.radio));
    const uint8_t* f = rec + REC_BAND_EDGES;
    if (be32(f) < band.tx_low || be32(f + 4) > band.tx_high || be32(f + 8) < band.rx_low ||
        be32(f + 12) > band.rx_high)
      return 57;
  }
  if (v3) return tracking_write_v3(link, path);
  const uint32_t limit = eeprom_size_bytes(link, false);
  if (TRACKING_ADDRESS + length > static_cast<int64_t>(limit)) return LINK_TOO_LARGE;
  // A record of another length never overwrites the object behind it: what follows
  // moves by the difference first, as on the radios that take the record as a table.
  size_t old_length = tracking_size_get(link);
  if (old_length == 0) old_length = TRACKING_DEFAULT_LENGTH;
  const uint32_t old_room = even_up(static_cast<uint32_t>(old_length));
  const uint32_t new_room = even_up(static_cast<uint32_t>(length));
  uint16_t first = 0;
  s = eeprom_end_word_read(link, first);
  if (s != LINK_OK) return s;
  EepromMovePlan plan;
  const bool moves = eeprom_end_word_valid(first) && old_room != new_room;
  uint32_t extent = std::max(eeprom_used_extent(link, first, limit), TRACKING_ADDRESS + new_room);
  if (moves) {
    if (even_up(first) > limit) return LINK_CHAIN_DAMAGED;
    s = eeprom_move_plan(link, static_cast<int>(TRACKING_ADDRESS + old_room),
                         static_cast<int>(new_room) - static_cast<int>(old_room), plan);
    if (s != LINK_OK) return s;
    extent = std::max(extent, plan.extent());
  }

  // From here on the radio is written: its EEPROM is saved first.
  EepromBackup backup(link);
  s = backup.save_then_move(extent, limit, moves ? &plan : nullptr);
  if (s != LINK_OK) return s;
  s = eeprom_file_write(link, path, TRACKING_ADDRESS, fn, context);
  if (!link_status_ok(s)) return s;

  const bool verbose = link.verbose;
  link_verbose_set(link, false);
  uint16_t end = 0;
  const uint16_t covered = static_cast<uint16_t>(length + TRACKING_ADDRESS);
  LinkStatus e = eeprom_end_word_read(link, end);
  if (e == LINK_OK && (covered > end || !eeprom_end_word_valid(end)))
    e = eeprom_end_update(link, covered);
  link_verbose_set(link, verbose);
  if (!link_status_ok(e)) return e;
  backup.done();
  return s;
}
