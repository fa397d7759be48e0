// The 3.0 link: its texts, its status block, and its operations as the link library's
// 3.0 edition.
#include "maint/link_v3.h"

#include <cstdio>
#include <vector>

#include "platform/dosfs.h"
#include "radio/link/link_open.h"
#include "radio/link/link_transfer.h"
#include "radio/link/radio_commands.h"
#include "radio/link/tracking_records.h"

namespace {

// Codes the 3.0 edition has no text for.
constexpr LinkStatus NO_TEXT_V3[] = {56, 64, 80, 81, 82};
constexpr uint32_t REPLY_TICKS = 18;
// The radio's flash base is given with this offset included, and decoding takes it off: 0x48123
// becomes 0x8123 before the low byte is cleared.
constexpr uint32_t FLASH_MAPPED_OFFSET = 0x40000;
// This is both the number of reply bytes copied and the least reply length whose flash base is
// believed. It equals RADIO_ST_FREE_FLASH_V3, so the copy stops just before the computed field.
constexpr size_t STATUS_COPY = 34;
constexpr size_t RX_BUFFER_PACKETS = 3;
constexpr size_t TX_BUFFER_PACKETS = 2;

void clear_v3(LinkV3& l) {
  l.status = RadioStatusBlockV3{};
  l.send_total = 0;
  l.send_done = 0;
}

// Closes any open link first, then selects the edition before link_setup, so that the setup
// already runs as V3. The radio blocks go back to their defaults even when the setup fails, so
// nothing read from an earlier radio survives into the next session. The setup's status is
// returned last.
LinkStatus reset(LinkV3& l, uint16_t packet_size) {
  link_close(l.link);
  clear_v3(l);
  link_edition_set(l.link, LinkEdition::V3);
  LinkStatus s = link_setup(l.link, nullptr, packet_size);
  l.link.radio = RadioBlocks{};
  l.link.identity_prefix = 0;
  keyboard_abort_install();
  return s;
}

uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
// Shifts rather than a memory copy fix the order as low byte first on any host: 0x8100 is stored
// as 00 81 00 00.
void put_native32(uint8_t* p, uint32_t v) {  // PC order
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t native32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

}  // namespace

// The excluded codes are filtered first, because the shared table does have a text for some code
// that this edition must report as unknown, such as 56.
const char* link_status_text_v3(LinkStatus code) {
  for (LinkStatus c : NO_TEXT_V3)
    if (c == code) return "Unknown error code";
  return link_status_text(code);
}

// snprintf cuts a text that would overrun the 128 bytes and still ends it with a zero.
std::string link_status_message_v3(LinkStatus code) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s (%d)", link_status_text_v3(code), code);
  return buf;
}

// The baud argument is not used: the line opens at 9600, and link_connect_v3 settles the rate
// later. An earlier session on the same object is closed by reset, even if this open then fails.
LinkStatus link_open_v3(LinkV3& l, int com, uint16_t packet_size, uint32_t /*baud*/) {
  LinkStatus s = reset(l, packet_size);
  if (s != LINK_OK) return s;
  std::string error;
  // The buffers are sized from the link's packet size after setup, not from the argument, which
  // may be 0. Packets of 256 bytes give 768 bytes for receiving and 512 for transmitting.
  l.link.port = serial_open(com, RX_BUFFER_PACKETS * l.link.packet_size,
                            TX_BUFFER_PACKETS * l.link.packet_size, 9600, &error);
  if (!l.link.port) return LINK_PORT_ERROR;
  l.link.port_number = com;
  return link_port_ready(l.link, false);  // the 3.0 link keeps DTR off
}

// Takes ownership of the port on every path. The link receives it only after the line has been set
// to 9600, so after a failure the link holds no port and the one passed in is destroyed.
LinkStatus link_open_port_v3(LinkV3& l, std::unique_ptr<SerialPort> port, uint16_t packet_size,
                             uint32_t /*baud*/) {
  LinkStatus s = reset(l, packet_size);
  if (s != LINK_OK) return s;
  if (!port || !port->set_line(9600, 1)) return LINK_PORT_ERROR;
  l.link.port = std::move(port);
  return link_port_ready(l.link, false);  // the 3.0 link keeps DTR off
}

// The status block and the send counts stay readable after closing; the next open clears them.
void link_close_v3(LinkV3& l) {
  link_close(l.link);
}

void link_verbose_set_v3(LinkV3& l, bool on) {
  link_verbose_set(l.link, on);
}

int link_handshake_v3(LinkV3& l) {
  return link_handshake(l.link, LINK_ENQ);
}

LinkStatus link_connect_v3(LinkV3& l, uint32_t wanted) {
  return link_connect(l.link, wanted);
}

LinkStatus radio_info_read_v3(LinkV3& l) {
  return radio_info_read(l.link);
}

int app_code_present_v3(LinkV3& l) {
  return app_code_present(l.link);
}

// The block is cleared before anything is copied, so data must not point into out. Reply bytes
// that did not arrive read as zero.
void radio_status_decode_v3(const uint8_t* data, size_t n, uint8_t flash_size_code,
                            RadioStatusBlockV3& out) {
  out = RadioStatusBlockV3{};
  auto& b = out.bytes;
  for (size_t i = 0; i < STATUS_COPY && i < n; ++i) b[i] = data[i];
  // The swap is made for a short reply too: with 27 bytes, reply byte 26 lands at 27 and a zero at
  // 26.
  std::swap(b[26], b[27]);
  // The four bytes are read only when the reply holds them all, that is from 20 bytes on. The next
  // step still drops the base unless the full 34 arrived, so a 30-byte reply gives base 0.
  uint32_t base = n >= RADIO_ST_FLASH_BASE_V3 + 4 ? be32(data + RADIO_ST_FLASH_BASE_V3) : 0;
  base = n >= STATUS_COPY ? base - FLASH_MAPPED_OFFSET : 0;
  // Rounds down to a whole 256-byte page: 0x8123 becomes 0x8100.
  base &= ~uint32_t{0xFF};
  // Replaces the raw bytes copied to the same place, which were high byte first; the accessors
  // below rely on the low byte coming first.
  put_native32(&b[RADIO_ST_FLASH_BASE_V3], base);
  // A base at or beyond the flash's end (a reply below the mapped offset wraps) leaves no
  // free flash, never a count past the flash's size.
  const uint32_t flash_bytes = uint32_t{flash_size_code} * 65536u;
  // With size code 4 and base 0x8100 this is 262144 - 33024 = 229120 bytes. The largest code, 255,
  // still fits in 32 bits.
  uint32_t free_flash = base < flash_bytes ? flash_bytes - base : 0;
  put_native32(&b[RADIO_ST_FREE_FLASH_V3], free_flash);
  b[40] = 0xFF;
  b[41] = 0xFF;
}

uint32_t radio_free_flash_v3(const RadioStatusBlockV3& s) {
  return native32(&s.bytes[RADIO_ST_FREE_FLASH_V3]);
}
uint32_t radio_flash_base_v3(const RadioStatusBlockV3& s) {
  return native32(&s.bytes[RADIO_ST_FLASH_BASE_V3]);
}

// The reply lacks the flash size, so the identity must be known before decoding. l.status changes
// only when the request succeeds; on any earlier return it keeps its previous content.
LinkStatus radio_status_read_v3(LinkV3& l) {
  if (!app_code_present_v3(l)) return LINK_RADIO_NO_APPLICATION;
  // Zero stands for information not read yet. A radio that really reports 0 is asked again on each
  // call and then shows no free flash.
  if (l.link.radio.info.identity[RADIO_ID_FLASH_SIZE] == 0) {
    LinkStatus s = radio_info_read_v3(l);
    if (!link_status_ok(s)) return s;
  }
  const uint8_t cmd[1] = {RADIO_CMD_STATUS};
  uint8_t data[RADIO_STATUS_REPLY_MAX] = {};
  size_t got = 0;
  LinkStatus s = radio_request(l.link, cmd, sizeof cmd, REPLY_TICKS, data, sizeof data, &got);
  if (s != LINK_OK) return s;
  size_t n = got < sizeof data ? got : sizeof data;
  radio_status_decode_v3(data, n, l.link.radio.info.identity[RADIO_ID_FLASH_SIZE], l.status);
  return LINK_OK;
}

namespace {

// The caller's progress callback, with the file's length and the bytes sent so far in
// the 3.0 state.
struct SendProgress {
  // Lives on the stack of the sending function, so the pointer handed to the link is good only
  // until that call returns.
  LinkV3* l;
  LinkProgressFn fn;
  void* context;
};

// The counts are copied before the caller's function runs, so a callback that looks at the LinkV3
// sees the current figures. It calls fn without a test, which is why the senders install it only
// when fn is set.
void send_progress(Link& link, const char* text, void* context) {
  SendProgress& p = *static_cast<SendProgress*>(context);
  p.l->send_total = link.progress.expected_total;
  p.l->send_done = link.progress.transferred;
  p.fn(link, text, p.context);
}

}  // namespace

LinkStatus link_send_file_v3(LinkV3& l, std::string_view path, const uint8_t* header,
                             size_t header_length, LinkProgressFn fn, void* context) {
  SendProgress p{&l, fn, context};
  LinkStatus s =
      fn ? link_send_file(l.link, l.link.address, path, header, header_length, send_progress, &p)
         : link_send_file(l.link, l.link.address, path, header, header_length);
  // Copied once more after the call, so the totals are also right without a callback and show how
  // far a failed send came.
  l.send_total = l.link.progress.expected_total;
  l.send_done = l.link.progress.transferred;
  return s;
}

LinkStatus radio_code_write_v3(LinkV3& l, std::string_view path, LinkProgressFn fn, void* context) {
  SendProgress p{&l, fn, context};
  LinkStatus s =
      fn ? radio_code_write(l.link, path, send_progress, &p) : radio_code_write(l.link, path);
  l.send_total = l.link.progress.expected_total;
  l.send_done = l.link.progress.transferred;
  return s;
}

LinkStatus eeprom_read_block_v3(LinkV3& l, uint16_t address, uint16_t length, uint8_t* buffer) {
  return eeprom_read_block(l.link, address, length, buffer);
}

// Without a callback send_total and send_done keep their earlier values; with one, send_progress
// updates them during the transfer.
LinkStatus eeprom_file_write_v3(LinkV3& l, std::string_view path, uint16_t address,
                                LinkProgressFn fn, void* context) {
  SendProgress p{&l, fn, context};
  return fn ? eeprom_file_write(l.link, path, address, send_progress, &p)
            : eeprom_file_write(l.link, path, address);
}

LinkStatus eeprom_region_size_v3(LinkV3& l, uint16_t address, size_t& length) {
  return eeprom_region_size(l.link, address, length);
}

// length is set whatever the status. A buffer that is too small receives nothing while the status
// can still be LINK_OK, so the caller must compare length with its buffer size.
LinkStatus tracking_area_read_v3(LinkV3& l, std::string_view path, uint8_t* buffer,
                                 size_t buffer_size, size_t* length) {
  std::vector<uint8_t> bytes;
  LinkStatus s = tracking_region_read(l.link, path, &bytes);
  if (length) *length = bytes.size();
  if (s == LINK_OK && buffer && buffer_size >= bytes.size())
    std::copy(bytes.begin(), bytes.end(), buffer);
  return s;
}

LinkStatus tracking_file_write_checked_v3(LinkV3& l, std::string_view path, bool check) {
  return tracking_file_write_checked(l.link, path, check);
}

LinkStatus eeprom_record_write_v3(LinkV3& l, std::string_view path, const uint8_t* data) {
  std::span<const uint8_t> bytes;
  // data must hold at least three bytes, and then as many as its third byte plus 5 says, up to
  // ENCRYPTION_MAX_LENGTH: 0x10 gives 21. A null pointer leaves the span empty, and the record
  // comes from the file.
  if (data) bytes = {data, std::min<size_t>(size_t{data[2]} + 5, ENCRYPTION_MAX_LENGTH)};
  return eeprom_feature_write_from_file(l.link, path, bytes);
}
