// Reads into files: the radio code image, the flash and EEPROM personalities, named code
// blocks and EEPROM ranges. Each sets the wait between frames, receives the reply into
// the file and, where the command has one, waits for the final status.
#include <algorithm>
#include <vector>

#include "platform/dosfs.h"
#include "radio/link/link_transfer.h"
#include "radio/link/radio_commands.h"

namespace {

bool loader_only(const Link& link) {
  return link.radio.info.identity[RADIO_ID_MODE] == RADIO_MODE_LOADER_ONLY;
}

// The reply into the file, then (when status_after) the radio's final status, 10 counting
// as 0; then (when consume) a one-byte file is the radio's status.
LinkStatus read_to_file(Link& link, std::string_view path, const uint8_t* cmd, size_t n,
                        uint32_t frame_ticks, bool status_after, bool consume, LinkProgressFn fn,
                        void* context) {
  link.receive_wait_ticks = frame_ticks;
  LinkStatus s = link_command_to_file(link, path, cmd, n, fn, context);
  if (s == LINK_OK && status_after) {
    s = link_reply_wait(link, RADIO_REPLY_TICKS);
    link_transfer_reset(link, link.rx);
    if (s == LINK_RADIO_PROGRAMMED && consume) s = LINK_OK;
  }
  if (consume) result_file_consume(path, s);
  return s;
}

constexpr uint32_t EEPROM_BYTES_PER_WAIT = 250;

}  // namespace

std::array<uint8_t, 5> eeprom_command(uint8_t command, uint16_t address, uint16_t length) {
  return {command, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address),
          static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
}

uint32_t eeprom_read_frame_ticks(uint16_t length) {
  return std::max<uint32_t>(length / EEPROM_BYTES_PER_WAIT * RADIO_REPLY_TICKS, RADIO_REPLY_TICKS);
}

void result_file_consume(std::string_view path, LinkStatus& result) {
  if (dosfs_file_length(path) != 1) return;
  std::vector<uint8_t> byte;
  if (!dosfs_read_file(path, byte) || byte.size() != 1) return;
  result = byte[0];
  dosfs_remove(path);
}

LinkStatus flash_code_read(Link& link, std::string_view path, LinkProgressFn fn, void* context) {
  // The code image needs the application code itself: the loader alone cannot send it.
  if (!app_code_present(link)) return LINK_RADIO_NO_APPLICATION;
  const uint8_t cmd[1] = {RADIO_CMD_CODE_READ};
  return read_to_file(link, path, cmd, sizeof cmd, RADIO_CODE_FRAME_TICKS, true, false, fn,
                      context);
}

LinkStatus personality_read_cmd(Link& link, std::string_view path, LinkProgressFn fn,
                                void* context) {
  LinkStatus s = radio_status_read(link);  // gated like the read itself
  if (s != LINK_OK) return s;
  const uint8_t cmd[1] = {RADIO_CMD_PERSONALITY_READ};
  return read_to_file(link, path, cmd, sizeof cmd, RADIO_REPLY_TICKS, true, true, fn, context);
}

LinkStatus radio_read_12(Link& link, std::string_view path, LinkProgressFn fn, void* context) {
  // Radios of families 1 and 2 send it even without application code; the loader alone
  // cannot.
  if (!app_code_present(link) && loader_only(link)) return LINK_RADIO_NO_APPLICATION;
  // No status follows the data; a reply of one byte is the radio's status instead.
  const uint8_t cmd[1] = {RADIO_CMD_EEPROM_PERSONALITY_READ};
  return read_to_file(link, path, cmd, sizeof cmd, RADIO_REPLY_TICKS, false, true, fn, context);
}

LinkStatus radio_read_1d(Link& link, std::string_view path, std::string_view name,
                         LinkProgressFn fn, void* context) {
  LinkStatus s = radio_status_read(link);  // gated like the read itself
  if (s != LINK_OK) return s;
  uint8_t cmd[5] = {RADIO_CMD_CODE_BLOCK_READ, 0, 0, 0, 0};
  for (size_t i = 0; i < 4 && i < name.size(); ++i) cmd[1 + i] = static_cast<uint8_t>(name[i]);
  return read_to_file(link, path, cmd, sizeof cmd, RADIO_REPLY_TICKS, true, true, fn, context);
}

LinkStatus eeprom_read_to_file(Link& link, std::string_view path, uint16_t address, uint16_t length,
                               LinkProgressFn fn, void* context) {
  LinkStatus s = radio_command_gate(link);
  if (s != LINK_OK) return s;
  const auto cmd = eeprom_command(RADIO_CMD_EEPROM_READ, address, length);
  return read_to_file(link, path, cmd.data(), cmd.size(), eeprom_read_frame_ticks(length), false,
                      true, fn, context);
}
