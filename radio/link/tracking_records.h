// The radio's tracking (tuning) record and its feature encryption record, both table
// objects at the head of the EEPROM chain: the tracking object (id 13) at address 2, the
// encryption object (id 0x1A, or 0xAE on radios that run their loader alone) directly
// behind it. Reads into files and memory, the checks made on the PC (checksum, band
// edges, version), the conversion of the older 32-byte record some radios keep at
// EEPROM address 0x7E0, and the writes.
//
// Files here are DOS-form paths; an empty path means "no file". Files written hold
// tracking or encryption data and are created with mode 0600.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "radio/link/link.h"

constexpr uint16_t TRACKING_ADDRESS = 2;
constexpr size_t TRACKING_DEFAULT_LENGTH = 72;  // when the radio does not say
constexpr size_t TRACKING_MAX_LENGTH = 256;
constexpr uint16_t TRACKING_TABLE_ID = 0x000D;
constexpr uint16_t TRACKING_TABLE_ID_ALT = 0x00AD;
constexpr uint16_t ENCRYPTION_TABLE_ID = 0x001A;
constexpr uint16_t ENCRYPTION_TABLE_ID_LOADER = 0x00AE;
constexpr uint16_t OLDER_TRACKING_ADDRESS = 0x7E0;
constexpr size_t OLDER_TRACKING_LENGTH = 32;
constexpr size_t ENCRYPTION_MAX_LENGTH = 256;

// Conversion results besides 0.
constexpr int TRACKING_PREPARE_BAD_LENGTH = 1;

// The band edges of a band code in Hz; all zero for a code the table does not list.
struct TrackingBandEdges {
  uint32_t tx_low = 0, tx_high = 0, rx_low = 0, rx_high = 0;
};
// taven_family: the table of the Taven family (board family 2); otherwise the other.
TrackingBandEdges tracking_band_edges(bool taven_family, uint8_t band_code);

// The length of the radio's tracking object from its sub-block header (EEPROM 8..11):
// 0 when it cannot be read, gives no data offset beyond the header, or exceeds 256.
size_t tracking_size_get(Link& link);

struct TrackingCheck {
  uint8_t version = 0;  // record offset 10
  bool encryption_present = false;
  size_t tracking_length = 0;
  size_t encryption_length = 0;  // data bytes of the encryption object
};
// Reads the head of the tracking object. A table id stored in the wrong byte order
// (0D 00) is repaired to 00 0D in the radio. An object with id 13 (or 0xAD) reports its
// version, length and the encryption object behind it; anything else reports zeros. The
// status of the read (or of the repair).
LinkStatus tracking_check(Link& link, TrackingCheck& out);

// The data length of the encryption object at address (its data offset less its header
// length). 63 when no encryption object stands there (in the 3.0 edition: no object
// with id 0x1A).
LinkStatus eeprom_region_size(Link& link, uint16_t address, size_t& length);

// The tracking object (its length from tracking_size_get, 72 when 0) into the file and
// into out (either may be absent: empty path, null out). 51 / 53 when the file cannot
// be created / written. The 3.0 edition reads it without the gate.
LinkStatus tracking_region_read(Link& link, std::string_view path, std::vector<uint8_t>* out,
                                LinkProgressFn fn = nullptr, void* context = nullptr);
// The older 32-byte record at 0x7E0 into the file and into out.
LinkStatus tracking_area_locate(Link& link, std::string_view path, std::vector<uint8_t>* out);

// Converts an older record (its 32 bytes must sum to 0 modulo 256) into the 72-byte
// older-form tracking object for a radio type and band code: 0, 1 (not 32 bytes) or 59
// (checksum).
int tracking_record_prepare(const uint8_t* older, size_t length, uint8_t radio_type,
                            uint8_t band_code, uint8_t out[TRACKING_DEFAULT_LENGTH]);
// Reads the older record, converts it, writes the result to the file and into the radio
// at address 2 with a new end-of-data word. Needs the radio's application code (20).
LinkStatus tracking_read_to_file(Link& link, std::string_view path, uint8_t radio_type,
                                 LinkProgressFn fn = nullptr, void* context = nullptr);
// Writes a tracking file at EEPROM address 2; with check set the file must be a
// tracking object of version 4 or later (58) whose band edges lie inside the radio's
// band (57). The end word is raised to cover it. 52 for a file shorter than 72 bytes,
// 55 for one that would not fit in the EEPROM. The 3.0 edition asks for application
// code (20), takes only version 4, moves nothing and writes the record where it
// stands: exactly the record's own length (from its sub-block header, 72 when that gives
// none; at most the file's), so that what lies behind a shorter record is never
// overwritten. A record of another length than the radio's is refused unless nothing
// lies behind the radio's record (a longer one: 55 unless it grows into erased EEPROM,
// 52 when the file holds less than the record; a shorter one: 56 while a chain exists).
// Afterwards an end word below the record's end (74 for 72 bytes; as a signed value) is
// raised to it, whatever the write gave; the write's status is the result.
LinkStatus tracking_file_write_checked(Link& link, std::string_view path, bool check,
                                       LinkProgressFn fn = nullptr, void* context = nullptr);

// The encryption object's data into the file and into out.
LinkStatus eeprom_feature_read(Link& link, std::string_view path, std::vector<uint8_t>* out,
                               LinkProgressFn fn = nullptr, void* context = nullptr);
// Writes encryption data in the bare form (data bytes alone; byte 2 + 5 of them are
// sent) as the encryption object behind the tracking object, making room as needed.
// The data comes from `data` when it is not empty, else from the file (which must exist
// either way, 54). 56 for a file longer than 256 bytes, data already in object form, or
// data too long for the object's one-byte data offset; 52 when fewer bytes are there
// than the data announces; 55 when it would not fit in the EEPROM. The 3.0 edition
// writes the object in one message without those checks and without making room (51
// when the file cannot be opened); on 10 the end word is set behind the object unless it
// lies further already (it never moves back over what follows).
LinkStatus eeprom_feature_write_from_file(Link& link, std::string_view path,
                                          std::span<const uint8_t> data = {},
                                          LinkProgressFn fn = nullptr, void* context = nullptr);

// Writes bytes to a file that holds radio data (replacing it, mode 0600): 51 when it
// cannot be created, 53 when it cannot be written.
LinkStatus radio_data_file_save(std::string_view path, std::span<const uint8_t> data);
