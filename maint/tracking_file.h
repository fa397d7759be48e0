// The tracking (tuning) data record that QVRMAINT edits, and its file (extension TRK).
//
// The record is a radio table object with table id 13: a 6-byte table header, a sub-block
// header, the tracking values and up to 20 power rows of 12 bytes. Numbers inside it are
// big-endian (radio order). Two forms exist: version 7 and later (64 + 12 x n bytes, with
// the narrow-bandwidth values and 10 reserved bytes) and the older form (48 + 12 x n
// bytes). In memory the record is always kept in the version 7 layout, 304 bytes; the
// frequencies and watts stay in record order and are converted only where shown.
//
// A valid record's bytes from offset 10 up to and including its checksum, plus all row
// bytes, sum to 0 modulo 256.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Offsets in the record (version 7 layout unless marked).
constexpr size_t TRK_ROW_OFFSET = 7;
constexpr size_t TRK_ROW_COUNT = 8;
constexpr size_t TRK_ROW_SIZE = 9;
constexpr size_t TRK_VERSION = 10;
constexpr size_t TRK_LENGTH = 11;
constexpr size_t TRK_TX_START = 12;
constexpr size_t TRK_TX_END = 16;
constexpr size_t TRK_RX_START = 20;
constexpr size_t TRK_RX_END = 24;
constexpr size_t TRK_SQUELCH_WIDE = 28;
constexpr size_t TRK_TX_DEVIATION = 33;
constexpr size_t TRK_TA_TX_DEVIATION = 38;
constexpr size_t TRK_DATA_DIVISOR_WIDE = 43;
constexpr size_t TRK_DATA_DEVIATION_WIDE = 44;
constexpr size_t TRK_RADIO_TYPE = 45;
constexpr size_t TRK_SQUELCH_NARROW = 46;
constexpr size_t TRK_DATA_DIVISOR_NARROW = 51;
constexpr size_t TRK_DATA_DEVIATION_NARROW = 52;
constexpr size_t TRK_RESERVED = 53;
constexpr size_t TRK_CHECKSUM = 63;       // version 7 form
constexpr size_t TRK_OLD_CHECKSUM = 47;   // older form
constexpr size_t TRK_HEAD_SIZE = 64;      // version 7 form
constexpr size_t TRK_OLD_HEAD_SIZE = 48;  // older form
constexpr size_t TRK_POWER_ROW_SIZE = 12;
constexpr size_t TRK_MAX_ROWS = 20;
constexpr size_t TRK_RECORD_SIZE = TRK_HEAD_SIZE + TRK_MAX_ROWS * TRK_POWER_ROW_SIZE;  // 304
constexpr uint8_t TRK_FIRST_NEW_VERSION = 7;

// Offsets inside a power row.
constexpr size_t TRK_ROW_WATTS = 0;     // u16 big-endian; 0 = row not in use
constexpr size_t TRK_ROW_TX_POWER = 2;  // 5 levels
constexpr size_t TRK_ROW_TA_TX_POWER = 7;

struct TrackingRecord {
  uint8_t bytes[TRK_RECORD_SIZE] = {};
};

// The program's one record.
TrackingRecord& tracking_record();

// True for the version 7 form (the version taken as an unsigned byte is 7 or more).
bool tracking_is_new_form(uint8_t version);

// Zeroes the in-memory record. Returns 1.
int tracking_clear();

// The file image of a record in the form its version chooses, with the length and the
// checksum computed; the length is stored back into the record.
std::vector<uint8_t> tracking_file_bytes(TrackingRecord& record);

// Sets the checksum byte of a record image (in the form its version chooses) so that the
// bytes from the version up to the checksum and the first `rows` power rows sum to 0.
// False, and nothing changed, when the image is shorter than that.
bool tracking_checksum_set(std::span<uint8_t> image, size_t rows);

// True when a record image (the file's bytes) satisfies the checksum rule for the rows
// it declares. False when the image is shorter than the record it declares.
bool tracking_checksum_ok(std::span<const uint8_t> image);

// Fills a record from a file's bytes (at most the first 350 are looked at). nullptr when
// loaded; otherwise the refusal message, and the record is left zeroed.
const char* tracking_image_load(std::span<const uint8_t> file, TrackingRecord& record);

// Writes the in-memory record to a DOS path (replaced atomically, mode 0600). 1 written;
// 0 after the message "Error - Could not open Tracking Data file".
int tracking_file_write(std::string_view path);

// Clears the record and fills it from the file at a DOS path. A file that cannot be
// opened leaves the cleared record and gives 1 (a new record under that name). A file
// that is shorter than the record it declares, declares more than 20 rows, or fails the
// checksum is refused with a message; the record is left cleared and 0 returned.
int tracking_file_read(std::string_view path);

// The refusal messages of tracking_file_read.
inline constexpr const char* TRACKING_MSG_DAMAGED = "Error - Tracking Data file is damaged";
inline constexpr const char* TRACKING_MSG_CHECKSUM = "Error - Tracking Data checksum is invalid";
inline constexpr const char* TRACKING_MSG_WRITE = "Error - Could not open Tracking Data file";
