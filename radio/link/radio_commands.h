// The radio command set: one command message from the PC, one or more reply messages
// from the radio. A reply message begins with the radio's status (0 = success) and its
// data follows, multi-byte values big-endian. Every reply is parsed only after checking
// how many bytes arrived: a reply shorter than its layout is RADIO_REPLY_SHORT.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "radio/link/link.h"

// Command bytes.
constexpr uint8_t RADIO_CMD_SET_BAUD = 0x00;
constexpr uint8_t RADIO_CMD_INFO = 0x02;  // sub-commands below
constexpr uint8_t RADIO_INFO_CAPABILITY = 0x00;
constexpr uint8_t RADIO_INFO_INFORMATION = 0x01;
constexpr uint8_t RADIO_INFO_CODE_FLAGS = 0x02;
constexpr uint8_t RADIO_CMD_CODE_READ = 0x03;
constexpr uint8_t RADIO_CMD_CODE_WRITE = 0x04;
constexpr uint8_t RADIO_CMD_LOADER_WRITE = 0x07;
constexpr uint8_t RADIO_CMD_EXECUTE = 0x08;
constexpr uint8_t RADIO_CMD_PERSONALITY_READ = 0x11;
constexpr uint8_t RADIO_CMD_EEPROM_PERSONALITY_READ = 0x12;
constexpr uint8_t RADIO_CMD_FLASH_WRITE = 0x15;
constexpr uint8_t RADIO_CMD_EEPROM_DATA_WRITE = 0x16;
constexpr uint8_t RADIO_CMD_EEPROM_READ = 0x17;
constexpr uint8_t RADIO_CMD_EEPROM_WRITE = 0x18;
constexpr uint8_t RADIO_CMD_LOADER_WRITE_FAR = 0x19;
constexpr uint8_t RADIO_CMD_RUN_CODE = 0x1A;
constexpr uint8_t RADIO_CMD_STATUS = 0x1B;
constexpr uint8_t RADIO_CMD_DIRECTORY = 0x1C;
constexpr uint8_t RADIO_CMD_CODE_BLOCK_READ = 0x1D;
constexpr uint8_t RADIO_CMD_TABLE_DESCRIPTOR = 0x30;

// The usual wait for a status reply, and for each frame of a read into a file.
constexpr uint32_t RADIO_REPLY_TICKS = 18;
constexpr uint32_t RADIO_CODE_FRAME_TICKS = 36;  // between the frames of a code read

// A reply shorter than its layout ("PC- Incorrect file type or data is not valid").
constexpr LinkStatus RADIO_REPLY_SHORT = LINK_BAD_FILE;
// Code comparison results, 'A' to 'G'.
constexpr LinkStatus RADIO_CODE_SAME = 65;

// Sends a command and waits for its status reply. The reply's data bytes (after the
// status) are counted into *got and copied into reply, at most reply_max of them; the
// receive record is reset afterwards. Returns the send's failure or the radio's status.
LinkStatus radio_request(Link& link, const uint8_t* cmd, size_t n, uint32_t ticks,
                         uint8_t* reply = nullptr, size_t reply_max = 0, size_t* got = nullptr);

// ---- information and status -------------------------------------------------------------
// Reads the information block (DTR off meanwhile), asks for the code flags when either is
// not set, and applies the mode rule.
LinkStatus radio_info_read(Link& link);
// Reads the two application-code flags (1 when the radio reports the code present).
LinkStatus app_code_flags_read(Link& link);
// 1 when the radio has application code (asked for when the flag is not yet set).
int app_code_present(Link& link);
// 0 when gated commands may be sent (application code present, or loader-only mode),
// else 20 "Radio- No application code".
LinkStatus radio_command_gate(Link& link);
// Reads and converts the status block (the information first when the flash size code is
// 0). A reply of fewer than 32 data bytes is RADIO_REPLY_SHORT.
LinkStatus radio_status_read(Link& link);

// ---- queries -------------------------------------------------------------------------------
// The flash directory for a 4-character name pattern ('*' first: every entry). buffer
// receives whole 12-byte entries, the last ones when more arrived than fit; size is the
// capacity in and the bytes copied out. A refusal by the radio gives 63.
LinkStatus adi_directory_cmd(Link& link, std::string_view pattern, uint8_t* buffer, size_t& size);
// Compares a radio code file with the code in the radio (reads the status block first):
// 65..71 ('A'..'G', see radio_code_compare), or 51/52 when the file cannot be read.
LinkStatus radio_code_header_compare(Link& link, std::string_view code_path);
// The EEPROM address and length of a table (its id as in a table object header). 63 when
// the radio has no such table or speaks the loader protocol (protocol byte 6).
LinkStatus eeprom_table_descriptor_read(Link& link, uint16_t table_id, uint16_t& address,
                                        uint16_t& length);
// Starts code at an address; no reply is awaited.
LinkStatus radio_jump(Link& link, uint32_t address);

// ---- reads into files (DOS-form paths) ------------------------------------------------------
// The header of an EEPROM read or write (RADIO_CMD_EEPROM_READ or _WRITE): the command,
// then the address and the length, high byte first.
std::array<uint8_t, 5> eeprom_command(uint8_t command, uint16_t address, uint16_t length);
// The wait between the frames of an EEPROM read of length bytes: one reply wait for each
// 250 bytes, at least one.
uint32_t eeprom_read_frame_ticks(uint16_t length);
// A read whose file holds exactly one byte was answered with a status: where the command
// says so, that byte becomes the result and the file is removed (result_file_consume).
void result_file_consume(std::string_view path, LinkStatus& result);
// The radio code image (application code required), then its status.
LinkStatus flash_code_read(Link& link, std::string_view path, LinkProgressFn fn = nullptr,
                           void* context = nullptr);
// The flash personality (10 from the radio counts as 0).
LinkStatus personality_read_cmd(Link& link, std::string_view path, LinkProgressFn fn = nullptr,
                                void* context = nullptr);
// The EEPROM personality (no status follows, a one-byte reply is the radio's status;
// refused in loader-only mode without code).
LinkStatus radio_read_12(Link& link, std::string_view path, LinkProgressFn fn = nullptr,
                         void* context = nullptr);
// A named flash code block ("DSP1", "AD*"); 10 counts as 0.
LinkStatus radio_read_1d(Link& link, std::string_view path, std::string_view name,
                         LinkProgressFn fn = nullptr, void* context = nullptr);
// length bytes of EEPROM from address.
LinkStatus eeprom_read_to_file(Link& link, std::string_view path, uint16_t address, uint16_t length,
                               LinkProgressFn fn = nullptr, void* context = nullptr);

// ---- writes and block transfers --------------------------------------------------------------
// The programming wait after a code download, in ticks: (size / 65536, plus 5 when
// compressed, plus 3 from 65536 bytes up or 50 below) seconds of 18 ticks.
uint32_t radio_code_write_wait_ticks(int64_t file_size, bool compressed);
// The 3.0 edition's: (size / 65536 + 3) seconds of 18 ticks.
uint32_t radio_code_wait_ticks_v3(int64_t file_size);
// Sends a radio code file (.BIN, .BIZ; "CPRS" first when compressed) and waits while the
// radio programs it; 10 sets the application-code flag. 54 when the file is missing.
// The 3.0 edition has no compressed-code rule and leaves DTR alone.
LinkStatus radio_code_write(Link& link, std::string_view path, LinkProgressFn fn = nullptr,
                            void* context = nullptr);
// The length a flash data write announces and takes for a file of size bytes: size + 2,
// rounded up to even.
constexpr uint64_t flash_write_length(uint64_t size) {
  return (size + 2 + 1) & ~uint64_t{1};
}
// Sends a flash data file, announced as flash_write_length, after skipping to the next
// 64 KiB boundary where the data would not fit before it (unless the free flash behind
// the skip would be too small for it: then in place). 55 when it exceeds the free flash
// or a 16-bit length.
LinkStatus flash_data_write(Link& link, std::string_view path, LinkProgressFn fn = nullptr,
                            void* context = nullptr);
// The EEPROM personality from a file (0x16).
LinkStatus eeprom_data_write(Link& link, std::string_view path, LinkProgressFn fn = nullptr,
                             void* context = nullptr);
// A file into the EEPROM at an address (0x18; 10 = written). The 3.0 edition asks for
// application code (20) and waits 18 ticks for the status, not 36.
LinkStatus eeprom_file_write(Link& link, std::string_view path, uint16_t address,
                             LinkProgressFn fn = nullptr, void* context = nullptr);
LinkStatus eeprom_file_send(Link& link, std::string_view path, uint16_t address, uint8_t command,
                            LinkProgressFn fn = nullptr, void* context = nullptr);
// Bytes from memory into the EEPROM at an address.
LinkStatus eeprom_write_block(Link& link, const uint8_t* data, uint16_t length, uint16_t address);
// length bytes of EEPROM into buffer. A one-byte answer to a longer read is the radio's
// status; fewer bytes than asked is RADIO_REPLY_SHORT. The 3.0 edition sends it without
// the gate, receives for 18 ticks and copies what came (zeros for the rest; buffer may
// be null).
LinkStatus eeprom_read_block(Link& link, uint16_t address, uint16_t length, uint8_t* buffer,
                             LinkProgressFn fn = nullptr, void* context = nullptr);
// Writes the radio's own code back into it: a file in dir (empty: the current directory)
// that compares as the same, or else the code read out of the radio.
LinkStatus radio_code_reflash(Link& link, std::string_view dir, LinkProgressFn fn = nullptr,
                              void* context = nullptr);
// 54 when the file is missing, 55 when it is larger than the radio's flash, else 0.
LinkStatus file_fits_flash(const Link& link, std::string_view path);
