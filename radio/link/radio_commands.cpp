// The radio's information and status, the command gate, and the small queries: the
// flash directory, the table descriptor, the code comparison and the jump.
#include "radio/link/radio_commands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dosfs.h"
#include "radio/link/link_open.h"  // LinkDtrOff

namespace {

// Sends the short queries to the radio and keeps the answers in link.radio, where later calls look
// to decide what may be sent. Queries that expect an answer go through radio_request, which sends,
// waits, copies the reply out and resets the receive ring. The gate comes before most commands,
// and the status query first makes sure that the identity block is there, since decoding depends
// on it. The jump sends its command and waits for no reply.
constexpr size_t FLAGS_SIZE = 2;
constexpr size_t DESCRIPTOR_SIZE = 4;
constexpr size_t CODE_HEADER_SIZE = 16;
constexpr uint32_t STATUS_SETTLE_TICKS = 2;
constexpr uint16_t NO_TABLE_ADDRESS = 0xFFFF;

// link.identity_mode is a second copy of the mode byte; code that changes the identity has to
// refresh it, or the two disagree.
void sync_mode(Link& link) {
  link.identity_mode = link.radio.info.identity[RADIO_ID_MODE];
}

bool loader_only(const Link& link) {
  return link.radio.info.identity[RADIO_ID_MODE] == RADIO_MODE_LOADER_ONLY;
}

bool protocol_is_loader(const Link& link) {
  return link.radio.info.identity[RADIO_ID_PROTOCOL] == LINK_PROTOCOL_LOADER;
}

// A status the radio sent (10..49), as opposed to the link's own failures.
bool radio_status_is_radios(LinkStatus s) {
  // The test relies on the numeric order of the status codes: the lower bound belongs to the
  // radio's range, the upper one does not.
  return s >= LINK_RADIO_PROGRAMMED && s < LINK_NO_MEMORY;
}

LinkStatus info_if_unsized(Link& link) {
  // A flash size code of 0 is taken to mean that no information reply has been decoded yet; a
  // radio that reports 0 is asked again each time.
  if (link.radio.info.identity[RADIO_ID_FLASH_SIZE] != 0) return LINK_OK;
  return radio_info_read(link);
}

}  // namespace

LinkStatus radio_request(Link& link, const uint8_t* cmd, size_t n, uint32_t ticks, uint8_t* reply,
                         size_t reply_max, size_t* got) {
  // Set first, so that a failed send leaves a count of 0 and not an old value.
  if (got) *got = 0;
  LinkStatus s = link_send_command(link, link.address, cmd, n);
  if (s != LINK_OK) return s;
  s = link_reply_wait(link, ticks);
  // The count is taken before bytes leave the ring, so it can exceed reply_max, and it is filled
  // in even when the wait failed. Callers must not use it as the number of valid bytes in reply
  // without a bound.
  if (got) *got = link.rx.count;
  if (reply && reply_max) link_ring_get(link.rx, reply, reply_max);
  link_transfer_reset(link, link.rx);
  return s;
}

namespace {

// The information block into the link's blocks; the code flags asked for when flag 1
// is not set (the current edition: either flag).
// decoded tells whether the block itself arrived whole.
LinkStatus info_request(Link& link, bool& decoded) {
  const uint8_t cmd[2] = {RADIO_CMD_INFO, RADIO_INFO_INFORMATION};
  uint8_t data[RADIO_INFO_REPLY_SIZE] = {};
  size_t got = 0;
  decoded = false;
  LinkStatus s = radio_request(link, cmd, sizeof cmd, RADIO_REPLY_TICKS, data, sizeof data, &got);
  if (s != LINK_OK) return s;
  if (!radio_info_decode(data, got, link.radio.info)) return RADIO_REPLY_SHORT;
  decoded = true;
  const auto& st = link.radio.status.bytes;
  const bool ask =
      st[RADIO_ST_APP_FLAG_1] == 0 || (!link_is_v3(link) && st[RADIO_ST_APP_FLAG_2] == 0);
  // A failure of this second query is returned although the block is already stored, which is why
  // decoded is reported apart from the status.
  return ask ? app_code_flags_read(link) : LINK_OK;
}

}  // namespace

LinkStatus radio_info_read(Link& link) {
  // The 3.0 edition leaves DTR alone and has no loader-only mode rule.
  bool decoded = false;
  if (link_is_v3(link)) return info_request(link, decoded);
  // The guard lives until the function returns, so it also covers the code flag query made inside
  // info_request.
  LinkDtrOff dtr(link);
  LinkStatus s = info_request(link, decoded);
  // Without a fresh block the mode rule is skipped. With one it is applied even if the flag query
  // failed.
  if (!decoded) return s;
  radio_mode_rule_apply(link.radio.info);
  sync_mode(link);
  return s;
}

LinkStatus app_code_flags_read(Link& link) {
  const uint8_t cmd[2] = {RADIO_CMD_INFO, RADIO_INFO_CODE_FLAGS};
  uint8_t flags[FLAGS_SIZE] = {};
  size_t got = 0;
  LinkStatus s = radio_request(link, cmd, sizeof cmd, RADIO_REPLY_TICKS, flags, sizeof flags, &got);
  if (s != LINK_OK) return s;
  if (got < FLAGS_SIZE) return RADIO_REPLY_SHORT;
  auto& st = link.radio.status.bytes;
  // The radio's sense is inverted here: a reply of 00 05 stores flag 1 as 1 and flag 2 as 0.
  st[RADIO_ST_APP_FLAG_1] = flags[0] == 0 ? 1 : 0;
  st[RADIO_ST_APP_FLAG_2] = flags[1] == 0 ? 1 : 0;
  return LINK_OK;
}

int app_code_present(Link& link) {
  // The result of the query is ignored: if it fails the flag stays 0 and the answer is "no code".
  // A flag that is already set is trusted without asking the radio.
  if (link.radio.status.bytes[RADIO_ST_APP_FLAG_1] == 0) app_code_flags_read(link);
  return link.radio.status.bytes[RADIO_ST_APP_FLAG_1] != 0 ? 1 : 0;
}

LinkStatus radio_command_gate(Link& link) {
  // May send a query through app_code_present. A loader-only radio passes without application
  // code.
  if (app_code_present(link) || loader_only(link)) return LINK_OK;
  return LINK_RADIO_NO_APPLICATION;
}

LinkStatus radio_status_read(Link& link) {
  LinkStatus s = radio_command_gate(link);
  if (s != LINK_OK) return s;
  LinkDtrOff dtr(link);
  // radio_status_decode needs the size code and the mode, so the identity block must be there
  // before the status is requested.
  s = info_if_unsized(link);
  if (s != LINK_OK) return s;
  const uint8_t cmd[1] = {RADIO_CMD_STATUS};
  uint8_t data[RADIO_STATUS_REPLY_MAX] = {};
  size_t got = 0;
  s = radio_request(link, cmd, sizeof cmd, RADIO_REPLY_TICKS, data, sizeof data, &got);
  if (s != LINK_OK) return s;
  if (!radio_status_decode(data, got, link.radio)) return RADIO_REPLY_SHORT;
  link_delay(STATUS_SETTLE_TICKS);
  return LINK_OK;
}

LinkStatus adi_directory_cmd(Link& link, std::string_view pattern, uint8_t* buffer, size_t& size) {
  size_t capacity = size;
  // size is the capacity on entry and the bytes delivered on return; clearing it now makes every
  // early return report an empty result.
  size = 0;
  LinkStatus s = radio_command_gate(link);
  if (s != LINK_OK) return s;
  s = info_if_unsized(link);
  if (s != LINK_OK) return s;
  uint8_t cmd[5] = {RADIO_CMD_DIRECTORY, 0, 0, 0, 0};
  // "AB" is sent as 'A', 'B', 0, 0, and a longer pattern is cut to four characters. An empty
  // pattern, or one starting with '*', sends four zero bytes.
  if (pattern.empty() || pattern[0] != '*') {
    for (size_t i = 0; i < 4 && i < pattern.size(); ++i)
      cmd[1 + i] = static_cast<uint8_t>(pattern[i]);
  }
  // The whole reply is gathered (the receive ring bounds it); the caller keeps its last
  // buffer-full.
  std::vector<uint8_t> reply(LINK_RING_SIZE);
  size_t got = 0;
  s = radio_request(link, cmd, sizeof cmd, RADIO_REPLY_TICKS, reply.data(), reply.size(), &got);
  if (radio_status_is_radios(s)) {
    // The radio refused: it has nothing of that name.
    if (protocol_is_loader(link)) radio_status_read(link);
    return LINK_NO_DATA;
  }
  if (s != LINK_OK) return s;
  if (got % RADIO_DIR_ENTRY_SIZE != 0 || got > reply.size()) return RADIO_REPLY_SHORT;
  // Whole entries only, the last ones that fit.
  size_t keep = std::min(got, capacity - capacity % RADIO_DIR_ENTRY_SIZE);
  std::memcpy(buffer, reply.data() + (got - keep), keep);
  radio_directory_convert(buffer, keep);
  size = keep;
  return LINK_OK;
}

LinkStatus radio_code_header_compare(Link& link, std::string_view code_path) {
  LinkStatus s = radio_status_read(link);
  if (s != LINK_OK) return s;
  DosFile f;
  if (!f.open_read(code_path)) return LINK_OPEN_FAILED;
  uint8_t header[CODE_HEADER_SIZE] = {};
  if (f.read(header, sizeof header) != static_cast<long>(sizeof header)) return LINK_READ_FAILED;
  // The letters 65..71 come back through the same return value as the link's statuses, so a
  // matching file yields 65.
  return radio_code_compare(header, link.radio.status);
}

LinkStatus eeprom_table_descriptor_read(Link& link, uint16_t table_id, uint16_t& address,
                                        uint16_t& length) {
  // The outputs start as "no table", so a caller that ignores a failure does not see an old
  // address.
  address = NO_TABLE_ADDRESS;
  length = 0;
  // Answered without any traffic: a radio running its loader is not asked for tables.
  if (protocol_is_loader(link)) return LINK_NO_DATA;
  LinkStatus s = radio_command_gate(link);
  if (s != LINK_OK) return s;
  const uint8_t cmd[3] = {RADIO_CMD_TABLE_DESCRIPTOR, static_cast<uint8_t>(table_id >> 8),
                          static_cast<uint8_t>(table_id)};
  uint8_t d[DESCRIPTOR_SIZE] = {};
  size_t got = 0;
  s = radio_request(link, cmd, sizeof cmd, RADIO_REPLY_TICKS, d, sizeof d, &got);
  if (s != LINK_OK) return s;
  if (got < DESCRIPTOR_SIZE) return RADIO_REPLY_SHORT;
  address = static_cast<uint16_t>(d[0] << 8 | d[1]);
  length = static_cast<uint16_t>(d[2] << 8 | d[3]);
  // Both values must say "none"; address 0xFFFF with a length other than 0 is passed on as
  // received.
  if (address == NO_TABLE_ADDRESS && length == 0) return LINK_NO_DATA;
  return LINK_OK;
}

LinkStatus radio_jump(Link& link, uint32_t address) {
  const uint8_t cmd[5] = {RADIO_CMD_EXECUTE, static_cast<uint8_t>(address >> 24),
                          static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 8),
                          static_cast<uint8_t>(address)};
  // Success means only that the command was sent; nothing here tells whether the code at the
  // address is running.
  return link_send_command(link, link.address, cmd, sizeof cmd);
}
