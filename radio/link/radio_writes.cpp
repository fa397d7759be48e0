// Writes that send files or blocks: radio code with its programming wait, flash data
// with the erase step, the EEPROM writes, the EEPROM block read, and the code copy
// back into the radio.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "radio/link/link_open.h"
#include "radio/link/link_transfer.h"
#include "radio/link/radio_commands.h"

namespace {

constexpr int64_t CODE_BLOCK = 65536;
constexpr uint32_t CODE_COMPRESSED_SECONDS = 5;
constexpr uint32_t CODE_LARGE_SECONDS = 3;
constexpr uint32_t CODE_SMALL_SECONDS = 50;
constexpr uint32_t TICKS_PER_SECOND = 18;
constexpr size_t CODE_PROBE_SIZE = 10;
constexpr uint32_t EEPROM_FILE_STATUS_TICKS = 36;
constexpr uint32_t CODE_V3_SECONDS = 3;  // the 3.0 edition's programming wait beyond size
constexpr uint32_t SECTOR_SIZE = 0x10000;
constexpr int64_t FIELD16_MAX = 0xFFFF;  // what a 16-bit length field can announce

bool loader_only(const Link& link) {
  return link.radio.info.identity[RADIO_ID_MODE] == RADIO_MODE_LOADER_ONLY;
}

// The 3.0 edition's EEPROM read: no gate; one receive of 18 ticks; the bytes asked for
// from the start of the reply (zeros where it was shorter). A reply that did not arrive
// whole (60) or an abort (62) gives no data.
LinkStatus eeprom_read_block_v3(Link& link, const uint8_t* cmd, size_t n, uint16_t length,
                                uint8_t* buffer) {
  LinkStatus s = link_send_command(link, link.address, cmd, n);
  if (s != LINK_OK) return s;
  LinkTransfer& rx = link.rx;
  link_transfer_reset(link, rx);
  const int r = link_receive(link, link.address, RADIO_REPLY_TICKS);
  if (rx.state == LINK_RX_ABORTED) {
    s = LINK_ABORTED;
  } else if (r == LINK_TIMEOUT || !rx.began ||
             (rx.state != LINK_RX_SINGLE_DONE && rx.state != LINK_RX_DONE)) {
    s = LINK_TIMEOUT;
  } else if (buffer) {
    std::vector<uint8_t> got(length, 0);
    link_ring_get(rx, got.data(), length);
    std::copy(got.begin(), got.end(), buffer);
  }
  link_transfer_reset(link, rx);
  link_line_errors_clear(link);
  return s;
}

// The radio's status after a send; the receive record is left empty.
LinkStatus status_wait(Link& link, uint32_t ticks) {
  LinkStatus s = link_reply_wait(link, ticks);
  link_transfer_reset(link, link.rx);
  return s;
}

std::string path_join(std::string_view dir, std::string_view name) {
  std::string p(dir);
  if (!p.empty() && p.back() != '\\' && p.back() != ':') p += '\\';
  p += name;
  return p;
}

// A command header and a file whose length goes into a 16-bit field, then the status.
// The 3.0 edition asks for application code (it has no loader-only mode) and waits its
// usual 18 ticks for the status.
LinkStatus file_with_length(Link& link, std::string_view path, const uint8_t* prefix,
                            size_t prefix_length, uint32_t status_ticks, LinkProgressFn fn,
                            void* context) {
  LinkStatus s = radio_command_gate(link);
  if (link_is_v3(link)) {
    s = app_code_present(link) ? LINK_OK : LINK_RADIO_NO_APPLICATION;
    status_ticks = RADIO_REPLY_TICKS;
  }
  if (s != LINK_OK) return s;
  if (!dosfs_is_file(path)) return LINK_FILE_NOT_FOUND;
  int64_t size = dosfs_file_length(path);
  if (size < 0) return LINK_READ_FAILED;
  if (size > FIELD16_MAX) return LINK_TOO_LARGE;
  uint8_t header[8];
  std::memcpy(header, prefix, prefix_length);
  header[prefix_length] = static_cast<uint8_t>(size >> 8);
  header[prefix_length + 1] = static_cast<uint8_t>(size);
  s = link_send_file(link, link.address, path, header, prefix_length + 2, fn, context);
  if (s != LINK_OK) return s;
  return status_wait(link, status_ticks);
}

// The flash step before a data write: refuses data larger than the free flash, and skips
// to the next 64 KiB sector when the data would not fit before it, unless the room left
// behind the skip would be too small for it.
LinkStatus flash_room_make(Link& link, uint32_t length) {
  LinkStatus s = radio_status_read(link);
  if (s == LINK_RADIO_PROGRAMMED) return LINK_OK;
  if (s != LINK_OK) return s;
  uint32_t free_bytes = radio_free_flash(link.radio);
  uint8_t size_code = radio_flash_size_code(link.radio);
  if (free_bytes < length && size_code != 0) return LINK_TOO_LARGE;
  uint32_t base = radio_flash_base(link.radio);
  uint32_t to_sector = SECTOR_SIZE - (base & 0xFFFF);
  if (base == 0 || to_sector > length) return LINK_OK;
  // A skip that would leave less room than the data needs is not sent: the data is
  // written in place, so that what fits the free flash exactly is written.
  if (size_code != 0 && (free_bytes < to_sector || free_bytes - to_sector < length)) return LINK_OK;
  const uint8_t erase[3] = {RADIO_CMD_FLASH_WRITE, static_cast<uint8_t>(to_sector >> 8),
                            static_cast<uint8_t>(to_sector)};
  s = radio_request(link, erase, sizeof erase, RADIO_REPLY_TICKS);
  return link_status_ok(s) ? LINK_OK : s;
}

}  // namespace

uint32_t radio_code_write_wait_ticks(int64_t file_size, bool compressed) {
  uint32_t seconds = static_cast<uint32_t>(std::max<int64_t>(file_size, 0) / CODE_BLOCK);
  if (compressed) seconds += CODE_COMPRESSED_SECONDS;
  seconds += file_size >= CODE_BLOCK ? CODE_LARGE_SECONDS : CODE_SMALL_SECONDS;
  return seconds * TICKS_PER_SECOND;
}

uint32_t radio_code_wait_ticks_v3(int64_t file_size) {
  return static_cast<uint32_t>(std::max<int64_t>(file_size, 0) / CODE_BLOCK + CODE_V3_SECONDS) *
         TICKS_PER_SECOND;
}

LinkStatus radio_code_write(Link& link, std::string_view path, LinkProgressFn fn, void* context) {
  if (!dosfs_is_file(path)) return LINK_FILE_NOT_FOUND;
  if (link_is_v3(link)) {
    // The 3.0 edition: no compressed-code rule and no DTR change.
    const uint8_t cmd[1] = {RADIO_CMD_CODE_WRITE};
    LinkStatus s = link_send_file(link, link.address, path, cmd, sizeof cmd, fn, context);
    if (s != LINK_OK) return s;
    s = link_reply_wait(link, radio_code_wait_ticks_v3(dosfs_file_length(path)));
    if (s == LINK_RADIO_PROGRAMMED) link.radio.status.bytes[RADIO_ST_APP_FLAG_1] = 1;
    return s;
  }
  int64_t size;
  bool compressed;
  {
    DosFile f;
    if (!f.open_read(path)) return LINK_OPEN_FAILED;
    uint8_t probe[CODE_PROBE_SIZE] = {};
    long got = f.read(probe, sizeof probe);
    compressed = got >= 4 && std::memcmp(probe, "CPRS", 4) == 0;
    size = f.length();
  }
  LinkDtrOff dtr(link);
  const uint8_t cmd[1] = {RADIO_CMD_CODE_WRITE};
  LinkStatus s = link_send_file(link, link.address, path, cmd, sizeof cmd, fn, context);
  if (s != LINK_OK) return s;
  s = status_wait(link, radio_code_write_wait_ticks(size, compressed));
  if (s == LINK_RADIO_PROGRAMMED) link.radio.status.bytes[RADIO_ST_APP_FLAG_1] = 1;
  return s;
}

LinkStatus flash_data_write(Link& link, std::string_view path, LinkProgressFn fn, void* context) {
  LinkStatus s = radio_command_gate(link);
  if (s != LINK_OK) return s;
  if (!dosfs_is_file(path)) return LINK_FILE_NOT_FOUND;
  int64_t size = dosfs_file_length(path);
  if (size < 0) return LINK_READ_FAILED;
  const int64_t length = flash_write_length(static_cast<uint64_t>(size));
  if (length > FIELD16_MAX) return LINK_TOO_LARGE;
  {
    LinkDtrOff dtr(link);
    if (!loader_only(link)) {
      s = flash_room_make(link, static_cast<uint32_t>(length));
      if (s != LINK_OK) return s;
    }
    const uint8_t header[3] = {RADIO_CMD_FLASH_WRITE, static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length)};
    s = link_send_file(link, link.address, path, header, sizeof header, fn, context);
  }
  if (s != LINK_OK) return s;
  return status_wait(link, RADIO_REPLY_TICKS);
}

LinkStatus eeprom_data_write(Link& link, std::string_view path, LinkProgressFn fn, void* context) {
  const uint8_t prefix[1] = {RADIO_CMD_EEPROM_DATA_WRITE};
  return file_with_length(link, path, prefix, sizeof prefix, RADIO_REPLY_TICKS, fn, context);
}

LinkStatus eeprom_file_write(Link& link, std::string_view path, uint16_t address, LinkProgressFn fn,
                             void* context) {
  return eeprom_file_send(link, path, address, RADIO_CMD_EEPROM_WRITE, fn, context);
}

LinkStatus eeprom_file_send(Link& link, std::string_view path, uint16_t address, uint8_t command,
                            LinkProgressFn fn, void* context) {
  const uint8_t prefix[3] = {command, static_cast<uint8_t>(address >> 8),
                             static_cast<uint8_t>(address)};
  return file_with_length(link, path, prefix, sizeof prefix, EEPROM_FILE_STATUS_TICKS, fn, context);
}

LinkStatus eeprom_write_block(Link& link, const uint8_t* data, uint16_t length, uint16_t address) {
  const auto header = eeprom_command(RADIO_CMD_EEPROM_WRITE, address, length);
  LinkStatus s = link_send_buffer(link, link.address, header.data(), header.size(), data, length);
  if (s != LINK_OK) return s;
  return status_wait(link, RADIO_REPLY_TICKS);
}

LinkStatus eeprom_read_block(Link& link, uint16_t address, uint16_t length, uint8_t* buffer,
                             LinkProgressFn fn, void* context) {
  const auto cmd = eeprom_command(RADIO_CMD_EEPROM_READ, address, length);
  if (link_is_v3(link)) return eeprom_read_block_v3(link, cmd.data(), cmd.size(), length, buffer);
  LinkStatus s = radio_command_gate(link);
  if (s != LINK_OK) return s;
  link_transfer_reset(link, link.rx);
  s = link_send_command(link, link.address, cmd.data(), cmd.size());
  if (s != LINK_OK) return s;
  link.receive_wait_ticks = RADIO_REPLY_TICKS;
  // Room for more than was asked: a longer reply is cut, never an overflow.
  std::vector<uint8_t> got(static_cast<size_t>(length) + link.rx.size);
  size_t n = got.size();
  s = link_receive_buffer(link, got.data(), n, fn, context);
  link_line_errors_clear(link);
  if (s != LINK_OK) return s;
  if (n == 1 && length > 1) return got[0] != 0 ? got[0] : RADIO_REPLY_SHORT;
  if (n < length) return RADIO_REPLY_SHORT;
  std::copy(got.begin(), got.begin() + length, buffer);
  return LINK_OK;
}

LinkStatus radio_code_reflash(Link& link, std::string_view dir, LinkProgressFn fn, void* context) {
  LinkDtrOff dtr(link);
  std::string where(dir);
  if (where.empty() && !dosfs_current_dir(where)) return LINK_OPEN_FAILED;
  std::vector<std::string> names;
  dosfs_list(where, "BIN", names);
  std::string code;
  LinkStatus s = LINK_OK;
  for (const std::string& name : names) {
    std::string path = path_join(where, name);
    if (radio_code_header_compare(link, path) == RADIO_CODE_SAME) {
      code = path;
      s = LINK_RADIO_PROGRAMMED;
      break;
    }
  }
  bool created = false;
  if (code.empty()) {
    s = radio_status_read(link);
    if (s != LINK_OK) return s;
    char name[16];
    std::snprintf(name, sizeof name, "KM%X.BIN",
                  radio_code_type(link.radio) * 256u + radio_code_group(link.radio));
    code = path_join(where, name);
    link.identity_prefix = LINK_PREFIX_WRITE;
    s = flash_code_read(link, code, fn, context);
    link.identity_prefix = LINK_PREFIX_SKIP;
    created = true;
  }
  if (link_status_ok(s)) s = radio_code_write(link, code, fn, context);
  link.identity_prefix = LINK_PREFIX_OFF;
  if (created) dosfs_remove(code);
  return s;
}

LinkStatus file_fits_flash(const Link& link, std::string_view path) {
  if (!dosfs_is_file(path)) return LINK_FILE_NOT_FOUND;
  uint8_t size_code = radio_flash_size_code(link.radio);
  if (size_code == 0) return LINK_OK;
  return dosfs_file_length(path) > int64_t{size_code} * CODE_BLOCK ? LINK_TOO_LARGE : LINK_OK;
}
