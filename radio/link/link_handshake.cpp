// Finding the radio: the ENQ handshake, the rate search, the rate change and the PC
// class that sets the rate ceiling.
#include <algorithm>

#include "platform/machine.h"
#include "radio/link/link_loaders.h"
#include "radio/link/link_open.h"
#include "radio/link/radio_commands.h"

namespace {

constexpr int HANDSHAKE_TRIES = 3;
constexpr uint32_t ANSWER_PAUSE_TICKS = 3;  // after DLE ENQ, and after DLE CAN
constexpr uint32_t ANSWER_BYTE_TICKS = 1;
constexpr int SEARCH_FIRST = 4;  // 9600
constexpr int SEARCH_END = 7;    // 9600, 19200 and 38400 are tried
constexpr int TOP_RATE_LIMIT = 8;
constexpr int TOP_INDEX_AT = 6;  // 38400
constexpr uint32_t XT_RATE = 9600;
constexpr uint32_t AT_RATE = 38400;
constexpr size_t CAPABILITY_SIZE = 4;  // highest rate index, 2 unused, code flag

void send_pair(Link& link, uint8_t code) {
  const uint8_t pair[2] = {LINK_DLE, code};
  link_write_timed(link, pair, sizeof pair);
}

void flavour_set(Link& link, uint8_t protocol) {
  link_protocol_set(link, protocol);
  link.radio.info.identity[RADIO_ID_PROTOCOL] = protocol;
}

// The answer to a handshake: 0 (connected), the KXTR answer, or anything else.
int handshake_then_loader(Link& link, std::string_view loader_dir, LinkStatus& failure) {
  int h = link_handshake(link);
  failure = LINK_OK;
  if (h != LINK_HANDSHAKE_KXTR) return h;
  LinkStatus k = kxtr_loader_start(link, loader_dir);
  if (k != LINK_OK) {
    failure = k;
    return h;
  }
  return link_handshake(link);
}

// The information read that follows a handshake. When not one frame of it was answered
// (8) the radio may have missed the DLE CAN that ends an application handshake, and
// then ignores every frame: the current edition shakes hands once more and asks again.
LinkStatus info_after_handshake(Link& link) {
  LinkStatus s = radio_info_read(link);
  if (s != LINK_TRANSMIT_ERROR || link_is_v3(link) || link_handshake(link) != LINK_OK) return s;
  return radio_info_read(link);
}

}  // namespace

int link_handshake(Link& link, uint8_t query) {
  if (!link.port) return LINK_TIMEOUT;
  SerialPort& port = *link.port;
  link_send_eot(link);
  for (int attempt = 0; attempt < HANDSHAKE_TRIES; ++attempt) {
    port.flush_rx();
    port.flush_tx();
    send_pair(link, query);
    link_delay(ANSWER_PAUSE_TICKS);
    int b = port.read_byte(link_deadline(ANSWER_BYTE_TICKS));
    // A KXTR radio's ASIC answers 'e'; the 3.0 edition knows no such radio and counts
    // the answer as a failed try.
    if (b == 'e' && !link_is_v3(link)) return LINK_HANDSHAKE_KXTR;
    if (b != LINK_DLE) continue;
    b = port.read_byte(link_deadline(ANSWER_BYTE_TICKS));
    if (b == query) {
      flavour_set(link, LINK_PROTOCOL_LOADER);
      return LINK_OK;
    }
    if (b == LINK_ACK) {
      flavour_set(link, LINK_PROTOCOL_APPLICATION);
      send_pair(link, LINK_CAN);
      link_delay(ANSWER_PAUSE_TICKS);
      return LINK_OK;
    }
  }
  return LINK_TIMEOUT;
}

LinkStatus link_connect(Link& link, uint32_t wanted, std::string_view loader_dir) {
  int i = SEARCH_FIRST;
  link_transfer_reset(link, link.tx);
  link_transfer_reset(link, link.rx);
  LinkStatus failure = LINK_OK;

  if (wanted != 0) {
    if (link_baud_set(link, wanted) != LINK_OK) return LINK_PORT_ERROR;
    int h = handshake_then_loader(link, loader_dir, failure);
    if (failure != LINK_OK) return failure;
    if (h == LINK_OK) return info_after_handshake(link);
  }

  if (link_baud_set(link, LINK_BAUD_TABLE[i]) != LINK_OK) return LINK_PORT_ERROR;
  for (;;) {
    int h = handshake_then_loader(link, loader_dir, failure);
    if (failure != LINK_OK) return failure;
    if (h == LINK_OK) break;
    link_print(link, "\r Failed %ld", static_cast<long>(LINK_BAUD_TABLE[i]));
    if (++i >= SEARCH_END) return LINK_TIMEOUT;
    if (link_baud_set(link, LINK_BAUD_TABLE[i]) != LINK_OK) return LINK_PORT_ERROR;
  }

  link.port->flush_rx();
  link.port->flush_tx();
  LinkStatus s = info_after_handshake(link);
  if (s != LINK_OK) return s;
  uint32_t current = static_cast<uint32_t>(link.port->baud());
  if (i == SEARCH_FIRST || current != wanted) {
    s = wanted != 0 ? link_baud_change(link, wanted) : link_top_rate(link, i);
    if (s != LINK_OK) return s;
  }

  // The 3.0 edition has no RAM boot loaders.
  const auto& id = link.radio.info.identity;
  if (!link_is_v3(link) && id[RADIO_ID_PROTOCOL] != LINK_PROTOCOL_LOADER &&
      id[RADIO_ID_MODE] != RADIO_MODE_LOADER_ONLY && id[RADIO_ID_ROM_VERSION] == 0)
    return ram_loader_start(link, loader_dir);
  return LINK_OK;
}

LinkStatus link_top_rate(Link& link, int index) {
  if (index >= TOP_RATE_LIMIT) return LINK_OK;
  uint32_t want;
  if (machine_map().pc_xt)
    want = XT_RATE;
  else if (index < TOP_INDEX_AT)
    want = AT_RATE;
  else
    want = link.baud;
  LinkStatus s = link_baud_change(link, want);
  return s == LINK_RADIO_BAUD_CHANGED ? LINK_OK : s;
}

LinkStatus link_baud_change(Link& link, uint32_t wanted) {
  const uint8_t ask[2] = {RADIO_CMD_INFO, RADIO_INFO_CAPABILITY};
  uint8_t cap[CAPABILITY_SIZE] = {};
  size_t got = 0;
  LinkStatus s = radio_request(link, ask, sizeof ask, RADIO_REPLY_TICKS, cap, sizeof cap, &got);
  if (s != LINK_OK) return s;
  if (got < CAPABILITY_SIZE) return RADIO_REPLY_SHORT;
  link.radio.status.bytes[RADIO_ST_APP_FLAG_1] = cap[3];
  int top = std::min<int>(cap[0], LINK_BAUD_COUNT - 1);  // a radio may claim too much
  if (LINK_BAUD_TABLE[top] < wanted) return LINK_OK;

  link_transfer_reset(link, link.rx);
  const uint8_t set[2] = {RADIO_CMD_SET_BAUD, static_cast<uint8_t>(baud_rate_index(wanted))};
  s = link_send_command(link, link.address, set, sizeof set);
  if (s != LINK_OK) return s;
  if (link_baud_set(link, wanted) != LINK_OK) return LINK_PORT_ERROR;
  s = link_reply_wait(link, RADIO_REPLY_TICKS);
  link_transfer_reset(link, link.rx);
  return s == LINK_RADIO_BAUD_CHANGED ? LINK_OK : s;
}
