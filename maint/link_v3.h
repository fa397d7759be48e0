// The 3.0 radio link: the older edition of the link that MAINT30 speaks. It is the link
// library of radio/link opened in its 3.0 edition (LinkEdition::V3), which carries the
// edition's own engine rules, rings and file chunks of 4096 bytes, handshake, start-up
// and EEPROM transfers; this layer adds what only MAINT30 keeps: the 42-byte status
// block, the shorter status text table, DTR and RTS left off, and the send progress.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "radio/link/link.h"
#include "radio/link/radio_commands.h"  // radio_code_wait_ticks_v3

constexpr size_t LINK_CHUNK_SIZE_V3 = LINK_RING_SIZE_V3;  // file chunk (one transmit ring)
constexpr size_t LINK_TRACKING_SIZE_V3 = 72;              // the tracking record MAINT30 edits
constexpr size_t TRACKING_MAX_V3 = 256;

// The 3.0 status block: the first 34 bytes of the status reply (group and type letter
// exchanged), the flash base at 16 in PC order, free flash at 34, 0xFF at 40 and 41.
constexpr size_t RADIO_STATUS_SIZE_V3 = 42;
constexpr size_t RADIO_ST_FLASH_BASE_V3 = 16;
constexpr size_t RADIO_ST_RADIO_TYPE_V3 = 31;
constexpr size_t RADIO_ST_FREE_FLASH_V3 = 34;
constexpr size_t RADIO_ST_FLAGS_V3 = 41;
struct RadioStatusBlockV3 {
  std::array<uint8_t, RADIO_STATUS_SIZE_V3> bytes{};
};

// The link (in its 3.0 edition) with its 3.0 state. The information block and the
// application-code flags live in the link's blocks (link.radio).
struct LinkV3 {
  Link link;
  RadioStatusBlockV3 status;
  uint32_t send_total = 0;  // bytes of the file being sent (progress display)
  uint32_t send_done = 0;   // bytes of it handed to the packet engine so far
};

// ---- texts -------------------------------------------------------------------------------
// The current table without 56, 64, 80, 81 and 82 ("Unknown error code").
const char* link_status_text_v3(LinkStatus code);
// "%s (%d)".
std::string link_status_message_v3(LinkStatus code);

// ---- open, close, connect ------------------------------------------------------------------
// Opens COM<com> with DTR and RTS off and leaves them so; clears the 3.0 state.
// Packet size 0 -> 256, baud 0 -> 9600. 0, 9 or 61.
LinkStatus link_open_v3(LinkV3& l, int com, uint16_t packet_size, uint32_t baud);
LinkStatus link_open_port_v3(LinkV3& l, std::unique_ptr<SerialPort> port, uint16_t packet_size,
                             uint32_t baud);
void link_close_v3(LinkV3& l);
void link_verbose_set_v3(LinkV3& l, bool on);
// The handshake; a KXTR answer ('e') is not recognised: it is one failed try of three.
int link_handshake_v3(LinkV3& l);
// The radio found at the wanted rate, or by the search 9600, 19200, 38400; then the
// information is read and the rate raised (to the wanted rate, or as far as the PC
// class and the radio allow). 0, 60, 61 or a command's status.
LinkStatus link_connect_v3(LinkV3& l, uint32_t wanted_baud);

// ---- commands ----------------------------------------------------------------------------
LinkStatus radio_info_read_v3(LinkV3& l);
int app_code_present_v3(LinkV3& l);
// Decodes n status reply data bytes into the block (the conversions of the 3.0 link).
void radio_status_decode_v3(const uint8_t* data, size_t n, uint8_t flash_size_code,
                            RadioStatusBlockV3& out);
// Application code required (20).
LinkStatus radio_status_read_v3(LinkV3& l);
uint32_t radio_free_flash_v3(const RadioStatusBlockV3& s);
uint32_t radio_flash_base_v3(const RadioStatusBlockV3& s);

// The header and a file as one message in 4096-byte chunks (progress in send_total and
// send_done). 51 / 52 when the file cannot be opened / read.
LinkStatus link_send_file_v3(LinkV3& l, std::string_view path, const uint8_t* header,
                             size_t header_length, LinkProgressFn fn = nullptr,
                             void* context = nullptr);
// 54 when the file is missing; 10 sets application-code flag 1.
LinkStatus radio_code_write_v3(LinkV3& l, std::string_view path, LinkProgressFn fn = nullptr,
                               void* context = nullptr);

// ---- EEPROM --------------------------------------------------------------------------------
LinkStatus eeprom_read_block_v3(LinkV3& l, uint16_t address, uint16_t length, uint8_t* buffer);
LinkStatus eeprom_file_write_v3(LinkV3& l, std::string_view path, uint16_t address,
                                LinkProgressFn fn = nullptr, void* context = nullptr);
// Only id 0x001A is an encryption object here (63 otherwise).
LinkStatus eeprom_region_size_v3(LinkV3& l, uint16_t address, size_t& length);
// The tracking object into the file (mode 0600) and/or buffer (when size allows).
// length receives the object's length (when given).
LinkStatus tracking_area_read_v3(LinkV3& l, std::string_view path, uint8_t* buffer,
                                 size_t buffer_size, size_t* length = nullptr);
// 72 bytes of the file at address 2; with check, version 4 and byte 1 zero (58) and the
// band edges (57). The end word is raised to 74 when below it.
LinkStatus tracking_file_write_checked_v3(LinkV3& l, std::string_view path, bool check);
// The header 00 00 FF FF 00 1A 04 (n+4) 00 00 and n = byte 2 + 5 bytes (from data when
// given, else from the file) behind the tracking object; the end word follows it.
LinkStatus eeprom_record_write_v3(LinkV3& l, std::string_view path, const uint8_t* data);
