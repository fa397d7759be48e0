// The 3.0 link's EEPROM operations: block reads, file writes, the encryption object's
// size, the tracking object read and write, and the 3.0 encryption record write.
#include <vector>

#include "maint/link30.h"
#include "platform/dosfs.h"
#include "radio/link/eeprom_chain.h"
#include "radio/link/radio_blocks.h"
#include "radio/link/radio_commands.h"
#include "radio/link/tracking_records.h"

namespace {

constexpr size_t REGION_HEAD = 14;
constexpr uint8_t TRACKING_VERSION_V3 = 4;
// The part of a record that its own length byte, at offset 2, does not count: a record takes that
// byte plus 5.
constexpr size_t RECORD_HEAD = 5;
// Size of the head that eeprom_record_write_v3 puts before a record in the EEPROM, not to be
// confused with RECORD_HEAD, which is part of the record.
constexpr size_t RECORD_HEADER = 10;

void put_be16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
// Each byte is widened before its shift, since an int could not hold a first byte of 0x80 or more
// shifted by 24.
uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Goes on after partial reads. At the end of the file it returns the smaller count and on an error
// -1, so a caller that compares with n catches both.
long read_full(DosFile& file, uint8_t* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    long got = file.read(out + done, n - done);
    if (got <= 0) return got < 0 ? -1 : static_cast<long>(done);
    done += static_cast<size_t>(got);
  }
  return static_cast<long>(done);
}

// The band-edge check of a 72-byte record against the radio's band (57 outside).
LinkStatus band_check(const Link& link, const uint8_t* rec) {
  const bool taven = link.radio.info.identity[RADIO_ID_MODE] == RADIO_MODE_TAVEN;
  const TrackingBandEdges e =
      tracking_band_edges(taven, link.radio.info.identity[RADIO_ID_BAND]);
  // The record holds its limits with the high byte first, transmit low and high, then receive low
  // and high. A limit equal to the band's edge passes.
  const uint32_t tx_lo = be32(rec + 12), tx_hi = be32(rec + 16);
  const uint32_t rx_lo = be32(rec + 20), rx_hi = be32(rec + 24);
  if (tx_lo < e.tx_low || tx_hi > e.tx_high || rx_lo < e.rx_low || rx_hi > e.rx_high)
    return 57;
  return LINK_OK;
}

}  // namespace

LinkStatus eeprom_read_block_v3(Link30& l, uint16_t address, uint16_t length, uint8_t* buffer) {
  Link& link = l.link;
  // Command byte, address and length, high bytes first: 14 bytes at 0x0100 are asked for with 01
  // 00 00 0E behind the command.
  uint8_t cmd[5] = {RADIO_CMD_EEPROM_READ};
  put_be16(cmd + 1, address);
  put_be16(cmd + 3, length);
  LinkStatus s = link_send_command(link, link.address, cmd, sizeof cmd);
  if (s != LINK_OK) return s;
  link_rx_reset(link);
  int r = link_receive(link, link.address, LINK30_REPLY_TICKS);
  if (r == LINK_TIMEOUT) {
    link_line_errors_clear(link);
    return LINK_TIMEOUT;
  }
  // A null buffer takes the reply and drops it; any other must have room for length bytes, as all
  // of them are written.
  if (buffer) {
    // Bytes the radio did not send read as zero rather than as stale ring contents.
    std::vector<uint8_t> got(length, 0);
    link_ring_get(link.rx, got.data(), length);
    std::copy(got.begin(), got.end(), buffer);
  }
  link_transfer_reset(link, link.rx);
  link_line_errors_clear(link);
  return LINK_OK;
}

LinkStatus eeprom_file_write_v3(Link30& l, std::string_view path, uint16_t address,
                                LinkProgressFn fn, void* context) {
  if (!app_code_present_v3(l)) return LINK_RADIO_NO_APPLICATION;
  int64_t size = 0;
  {
    // Measured in a scope of its own, so this handle is gone before link_send_file_v3 opens the
    // path again.
    DosFile probe;
    if (!probe.open_read(path)) return LINK_FILE_NOT_FOUND;
    size = probe.length();
  }
  // The header has 16 bits for the length: 65535 fits, while 65536 would be sent as 0.
  if (size < 0 || size > 0xFFFF) return LINK_TOO_LARGE;
  uint8_t header[5] = {RADIO_CMD_EEPROM_WRITE};
  put_be16(header + 1, address);
  put_be16(header + 3, static_cast<uint16_t>(size));
  LinkStatus s = link_send_file_v3(l, path, header, sizeof header, fn, context);
  if (s != LINK_OK) return s;
  // A good send only means that the message got through; the radio's own answer is what the caller
  // receives.
  return link_reply_wait(l.link, LINK30_REPLY_TICKS);
}

LinkStatus eeprom_region_size_v3(Link30& l, uint16_t address, size_t& length) {
  // Zeroed first, so each failing return leaves the caller with a length of 0.
  length = 0;
  uint8_t head[REGION_HEAD] = {};
  LinkStatus s = eeprom_read_block_v3(l, address, REGION_HEAD, head);
  if (s != LINK_OK) return s;
  // These two bytes are the ones eeprom_record_write_v3 writes at the same offsets of its head;
  // without them there is no object at this address.
  if (head[4] != 0x00 || head[5] != 0x1A) return LINK_NO_DATA;
  // The head holds 4 and the length plus 4, so a 20-byte record stored as 4 and 24 gives 20. The
  // cast keeps the difference right when the sum has wrapped: 254 bytes are stored as 2, and 2 - 4
  // gives 254 again.
  length = static_cast<uint8_t>(head[7] - head[6]);
  return LINK_OK;
}

LinkStatus tracking_area_read_v3(Link30& l, std::string_view path, uint8_t* buffer,
                                 size_t buffer_size, size_t* length_out) {
  size_t length = tracking_size_get(l.link);
  // A size of 0 from the link falls back to the fixed size of the 3.0 record.
  if (length == 0) length = LINK30_TRACKING_SIZE;
  if (length_out) *length_out = length;
  std::vector<uint8_t> bytes(length, 0);
  LinkStatus s = eeprom_read_block_v3(l, TRACKING_ADDRESS, static_cast<uint16_t>(length),
                                      bytes.data());
  if (s != LINK_OK) return s;
  // A buffer that is too small is left untouched and no error is returned; the caller can tell by
  // comparing length_out, set before the read, with its own size.
  if (buffer && buffer_size >= length) std::copy(bytes.begin(), bytes.end(), buffer);
  if (!path.empty()) return radio_data_file_save(path, bytes);
  return LINK_OK;
}

LinkStatus tracking_file_write_checked_v3(Link30& l, std::string_view path, bool check) {
  if (!app_code_present_v3(l)) return LINK_RADIO_NO_APPLICATION;
  uint8_t rec[LINK30_TRACKING_SIZE] = {};
  {
    DosFile file;
    if (!file.open_read(path)) return LINK_OPEN_FAILED;
    // A file shorter than the full record is refused before anything is written to the radio.
    if (read_full(file, rec, sizeof rec) != static_cast<long>(sizeof rec)) return LINK_READ_FAILED;
  }
  if (check) {
    // The version and band checks come before the write, so a record refused here never reaches
    // the EEPROM.
    if (rec[10] != TRACKING_VERSION_V3 || rec[1] != 0) return 58;
    LinkStatus b = band_check(l.link, rec);
    if (b != LINK_OK) return b;
  }
  LinkStatus s = eeprom_file_write_v3(l, path, TRACKING_ADDRESS);
  uint16_t end = 0;
  // An end word already at or above the tracking end is kept, since moving it down would leave out
  // data stored behind the tracking record. The comparison is signed, so values from 0x8000 up
  // count as negative.
  if (eeprom_end_word_read(l.link, end) == LINK_OK &&
      static_cast<int16_t>(end) < static_cast<int16_t>(LINK30_TRACKING_END))
    eeprom_end_update(l.link, LINK30_TRACKING_END);
  return s;
}

// data, when given, is used and path is ignored; it must hold as many bytes as its length byte
// announces, up to 256.
LinkStatus eeprom_record_write_v3(Link30& l, std::string_view path, const uint8_t* data) {
  if (!app_code_present_v3(l)) return LINK_RADIO_NO_APPLICATION;
  std::vector<uint8_t> bytes;
  if (data) {
    // A length byte of 0x10 gives 16 + 5 = 21 bytes; 0xFF would give 260 and is cut to 256.
    const size_t n = std::min<size_t>(size_t{data[2]} + RECORD_HEAD, 256);
    bytes.assign(data, data + n);
  } else {
    DosFile file;
    if (!file.open_read(path)) return LINK_OPEN_FAILED;
    uint8_t head[RECORD_HEAD] = {};
    if (read_full(file, head, sizeof head) != static_cast<long>(sizeof head))
      return LINK_READ_FAILED;
    const size_t n = std::min<size_t>(size_t{head[2]} + RECORD_HEAD, 256);
    bytes.resize(n);
    // The first five bytes were read only to learn the length, so the file is rewound and the
    // record read whole.
    if (!file.seek(0) || read_full(file, bytes.data(), n) != static_cast<long>(n))
      return LINK_READ_FAILED;
  }
  const size_t n = bytes.size();
  size_t tracking = tracking_size_get(l.link);
  if (tracking == 0) tracking = LINK30_TRACKING_SIZE;
  // The record is placed two bytes past the tracking size: a size of 72 gives address 74.
  const uint16_t e = static_cast<uint16_t>(tracking + 2);
  // Five command bytes, the ten-byte head and the record. The length field counts only the last
  // two, so a 20-byte record makes a message of 35 bytes with a length of 30.
  std::vector<uint8_t> msg(5 + RECORD_HEADER + n);
  msg[0] = RADIO_CMD_EEPROM_WRITE;
  put_be16(&msg[1], e);
  put_be16(&msg[3], static_cast<uint16_t>(n + RECORD_HEADER));
  const uint8_t header[RECORD_HEADER] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x1A, 0x04,
                                         static_cast<uint8_t>(n + 4), 0x00, 0x00};
  std::copy(header, header + RECORD_HEADER, msg.begin() + 5);
  std::copy(bytes.begin(), bytes.end(), msg.begin() + 5 + RECORD_HEADER);
  LinkStatus s = radio_request(l.link, msg.data(), msg.size(), LINK30_REPLY_TICKS);
  // The end word moves only after the radio has confirmed the programming, so it never covers a
  // record that was not stored. With address 74 and 20 bytes the new end is 104.
  if (s != LINK_RADIO_PROGRAMMED) return s;
  return eeprom_end_update(l.link, static_cast<uint16_t>(e + n + RECORD_HEADER));
}
