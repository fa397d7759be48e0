// The feature encryption data QVRMAINT edits: at most 90 bytes, kept in one in-memory
// set with the editor's 90 hexadecimal text fields, the encryption data file (extension
// ENC: the bytes alone, its length the count), and the work file ENCRYPT.TMP in which
// the bytes are handed to the radio link.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t ENCRYPTION_MAX_BYTES = 90;
constexpr size_t ENCRYPTION_HEX_WIDTH = 2;
// The head of the record form of ENCRYPT.TMP: a table header and a sub-block header.
constexpr size_t ENCRYPTION_RECORD_HEAD = 10;
constexpr const char* ENCRYPTION_TMP_NAME = "ENCRYPT.TMP";

struct EncryptionData {
  uint8_t bytes[ENCRYPTION_MAX_BYTES] = {};
  uint16_t count = 0;  // 0..90 bytes in use
};

// The program's one data set and the editor's text fields (two characters and a NUL).
EncryptionData& encryption_data();
using EncryptionHexFields = char[ENCRYPTION_MAX_BYTES][ENCRYPTION_HEX_WIDTH + 1];
EncryptionHexFields& encryption_hex_fields();

// count 0, every byte 0, every text field empty. Returns 1.
int encryption_clear();

// Clears the data, then reads the file at a DOS path: count = its length, at most 90.
// 1 loaded; 0 after the message "Error - Could not open Encryption file".
int encryption_file_load(std::string_view path);
// Writes the count bytes to a DOS path (replaced atomically, mode 0600). 1 saved; 0
// after the same message.
int encryption_file_save(std::string_view path);

// The 10-byte head of the record form for a count: table id 0x1A, header length 4, data
// offset count + 4, no records.
void encryption_record_head(uint16_t count, uint8_t head[ENCRYPTION_RECORD_HEAD]);

// ENCRYPT.TMP in the current directory (DOS form); empty when the current directory
// cannot be expressed.
std::string encryption_tmp_path();
// Deletes the file at a DOS path and creates it afresh (exclusively, mode 0600) with the
// record head when record_form is set and then the count bytes. Returns 1 even when the
// file cannot be made: the send that follows reports it.
int encryption_tmp_build(std::string_view path, bool record_form);

inline constexpr const char* ENCRYPTION_MSG_OPEN = "Error - Could not open Encryption file";
