/*
 * Converts the tracking record between its fixed in-memory layout and the file form that its
 * version byte selects. Saving builds a new image from the record, sums it and passes it to the
 * DOS file layer, where a failure becomes a message box. Loading zeroes the record, tests size,
 * row count and checksum in that order, and copies only once the tests pass. The record is a
 * single global shared with callers by reference, and saving also changes it, because the computed
 * length is stored back.
 */
#include "maint/tracking_file.h"

#include <algorithm>
#include <cstring>

#include "platform/dosfs.h"
#include "shared/forms/screen.h"

namespace {

constexpr uint8_t TABLE_HEADER[6] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x0D};
constexpr uint8_t SUB_BLOCK_HEADER_LENGTH = 4;
// 0x3A is 58, the 64-byte head less the 6-byte table header; the older 0x2A is 42, or 48 - 6.
constexpr uint8_t NEW_ROW_OFFSET = 0x3A;
constexpr uint8_t OLD_ROW_OFFSET = 0x2A;
// The head's bytes counted from the version at offset 10: 64 - 10 = 54, and 48 - 10 = 38 for the
// older form.
constexpr size_t NEW_LENGTH_BASE = 54;
constexpr size_t OLD_LENGTH_BASE = 38;
constexpr size_t READ_BUFFER_SIZE = 350;
constexpr size_t FREQUENCIES_SIZE = 16;
constexpr unsigned TRACKING_FILE_MODE = 0600;
constexpr int MESSAGE_ATTR = 14;

TrackingRecord g_record;

size_t head_size(bool new_form) {
  return new_form ? TRK_HEAD_SIZE : TRK_OLD_HEAD_SIZE;
}
size_t checksum_offset(bool new_form) {
  return new_form ? TRK_CHECKSUM : TRK_OLD_CHECKSUM;
}

uint8_t byte_sum(std::span<const uint8_t> bytes) {
  unsigned s = 0;
  for (uint8_t b : bytes) s += b;
  return static_cast<uint8_t>(s);
}

}  // namespace

TrackingRecord& tracking_record() {
  return g_record;
}

bool tracking_is_new_form(uint8_t version) {
  return version >= TRK_FIRST_NEW_VERSION;
}

int tracking_clear() {
  // The editor's cells and the encryption buffers are cleared by their own modules.
  std::memset(g_record.bytes, 0, sizeof g_record.bytes);
  return 1;
}

std::vector<uint8_t> tracking_file_bytes(TrackingRecord& record) {
  uint8_t* r = record.bytes;
  // A count above 20 in the record is cut to 20, which keeps the row copy below inside the
  // 304-byte record.
  const size_t rows = std::min<size_t>(r[TRK_ROW_COUNT], TRK_MAX_ROWS);
  const bool new_form = tracking_is_new_form(r[TRK_VERSION]);
  const size_t head = head_size(new_form);
  std::vector<uint8_t> out(head + rows * TRK_POWER_ROW_SIZE, 0);

  std::memcpy(out.data(), TABLE_HEADER, sizeof TABLE_HEADER);
  out[6] = SUB_BLOCK_HEADER_LENGTH;
  out[TRK_ROW_COUNT] = static_cast<uint8_t>(rows);
  out[TRK_ROW_SIZE] = TRK_POWER_ROW_SIZE;
  out[TRK_VERSION] = r[TRK_VERSION];
  // The frequencies are held in record order already: copied as they are.
  std::memcpy(&out[TRK_TX_START], &r[TRK_TX_START], FREQUENCIES_SIZE);
  std::memcpy(&out[TRK_SQUELCH_WIDE], &r[TRK_SQUELCH_WIDE], TRK_SQUELCH_NARROW - TRK_SQUELCH_WIDE);

  const size_t length_base = new_form ? NEW_LENGTH_BASE : OLD_LENGTH_BASE;
  // The length has one byte and wraps: 20 rows in the new form give 240 + 54 = 294, stored as 38.
  r[TRK_LENGTH] = static_cast<uint8_t>((rows * TRK_POWER_ROW_SIZE + length_base) % 256);
  out[TRK_LENGTH] = r[TRK_LENGTH];
  if (new_form) {
    out[TRK_ROW_OFFSET] = NEW_ROW_OFFSET;
    std::memcpy(&out[TRK_SQUELCH_NARROW], &r[TRK_SQUELCH_NARROW],
                TRK_CHECKSUM - TRK_SQUELCH_NARROW);
  } else {
    out[TRK_ROW_OFFSET] = OLD_ROW_OFFSET;
    out[TRK_SQUELCH_NARROW] = 0;
  }
  // Rows start at 64 in the record in both forms, but at 48 in an older image.
  std::memcpy(&out[head], &r[TRK_HEAD_SIZE], rows * TRK_POWER_ROW_SIZE);

  // Comes last, since the sum covers the length and rows filled in above.
  tracking_checksum_set(out, rows);
  return out;
}

bool tracking_checksum_set(std::span<uint8_t> image, size_t rows) {
  if (image.size() <= TRK_VERSION) return false;
  const bool new_form = tracking_is_new_form(image[TRK_VERSION]);
  const size_t size = head_size(new_form) + rows * TRK_POWER_ROW_SIZE;
  if (image.size() < size) return false;
  // Everything from the version up to the checksum, and the rows, sum to 0.
  const size_t sum_at = checksum_offset(new_form);
  // The old checksum is cleared first so that it isn't counted in its own replacement.
  image[sum_at] = 0;
  const uint8_t s = byte_sum(image.subspan(TRK_VERSION, size - TRK_VERSION));
  // A sum of 200 gives 56, and 200 + 56 is 256, or 0 in a byte. A sum of 0 gives 256, which the
  // modulo turns into 0.
  image[sum_at] = static_cast<uint8_t>((256 - s) % 256);
  return true;
}

bool tracking_checksum_ok(std::span<const uint8_t> image) {
  if (image.size() <= TRK_LENGTH) return false;
  const size_t rows = image[TRK_ROW_COUNT];
  const size_t size =
      head_size(tracking_is_new_form(image[TRK_VERSION])) + rows * TRK_POWER_ROW_SIZE;
  if (image.size() < size) return false;
  return byte_sum(image.subspan(TRK_VERSION, size - TRK_VERSION)) == 0;
}

int tracking_file_write(std::string_view path) {
  const std::vector<uint8_t> bytes = tracking_file_bytes(g_record);
  if (!dosfs_write_file(path, bytes, TRACKING_FILE_MODE)) {
    message_box_curses(MESSAGE_ATTR, TRACKING_MSG_WRITE, MSGBOX_WAIT);
    return 0;
  }
  return 1;
}

const char* tracking_image_load(std::span<const uint8_t> file, TrackingRecord& record) {
  std::memset(record.bytes, 0, sizeof record.bytes);
  // Bytes past 350 are ignored; the largest record is 304, so a full one still fits.
  if (file.size() > READ_BUFFER_SIZE) file = file.first(READ_BUFFER_SIZE);
  // A damaged file is refused rather than loaded half: a count beyond the record's room,
  // or a file that ends before the record it declares.
  if (file.size() <= TRK_LENGTH || file[TRK_ROW_COUNT] > TRK_MAX_ROWS) return TRACKING_MSG_DAMAGED;
  const bool new_form = tracking_is_new_form(file[TRK_VERSION]);
  const size_t rows = file[TRK_ROW_COUNT];
  const size_t head = head_size(new_form);
  if (file.size() < head + rows * TRK_POWER_ROW_SIZE) return TRACKING_MSG_DAMAGED;
  if (!tracking_checksum_ok(file)) return TRACKING_MSG_CHECKSUM;

  uint8_t* r = record.bytes;
  r[0] = file[0];
  r[1] = file[1];
  // The table marker is always ours: older files hold the id in the other byte order.
  std::memcpy(&r[2], &TABLE_HEADER[2], 4);
  std::memcpy(&r[6], &file[6], TRK_TX_START - 6);
  std::memcpy(&r[TRK_TX_START], &file[TRK_TX_START], TRK_SQUELCH_NARROW - TRK_TX_START);
  if (new_form) {
    std::memcpy(&r[TRK_SQUELCH_NARROW], &file[TRK_SQUELCH_NARROW],
                TRK_HEAD_SIZE - TRK_SQUELCH_NARROW);
  } else {
    // The older checksum moves from 47 to 63, because 47 in the record belongs to the narrow
    // squelch levels, which stay 0 here.
    r[TRK_CHECKSUM] = file[TRK_OLD_CHECKSUM];
  }
  std::memcpy(&r[TRK_HEAD_SIZE], &file[head], rows * TRK_POWER_ROW_SIZE);
  return nullptr;
}

int tracking_file_read(std::string_view path) {
  tracking_clear();
  std::vector<uint8_t> file;
  if (!dosfs_read_file(path, file, READ_BUFFER_SIZE)) return 1;  // a new record by that name
  const char* fault = tracking_image_load(file, g_record);
  if (fault == nullptr) return 1;
  tracking_clear();
  message_box_curses(MESSAGE_ATTR, fault, MSGBOX_WAIT);
  return 0;
}
