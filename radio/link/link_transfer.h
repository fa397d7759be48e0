// File and block transfers: a command header and a file (or a memory block) sent as one
// message in chunks of at most one ring (5120 bytes), a reply message received into a
// file or a buffer, the progress counters, and the identity prefix of code images saved
// from a radio. Files are DOS-form paths through the DOS file layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/dosfs.h"
#include "radio/link/link.h"

// Progress directions.
constexpr int LINK_DIRECTION_RECEIVE = 1;
constexpr int LINK_DIRECTION_SEND = 2;

// Identity-prefix modes (link.identity_prefix): the next code file a transfer opens
// gets the radio's 6 identity bytes written first, or has its first 6 bytes skipped.
// Every transfer that consults the mode sets it back to off.
constexpr uint8_t LINK_PREFIX_OFF = 0;
constexpr uint8_t LINK_PREFIX_WRITE = 1;
constexpr uint8_t LINK_PREFIX_SKIP = 2;
constexpr size_t LINK_PREFIX_SIZE = 6;

// Zeroes the progress counters and installs the callback. Without one the library prints
// a heading ("         - packets received" or "         % Transmitted       \r") and
// installs its own: a packet counter printed as "\r %4d" while receiving, plain console
// output while sending (both through link_print).
void link_progress_start(Link& link, int direction, LinkProgressFn fn, void* context);

// Sends header + the file as one message. 51 when the file cannot be opened, 52 when it
// cannot be read. A cancel (CAN from the radio, ESC or Ctrl-C) is sent on as DLE EOT and
// the radio's status awaited for 18 ticks: 62 when none comes.
LinkStatus link_send_file(Link& link, uint8_t address, std::string_view path, const uint8_t* header,
                          size_t header_length, LinkProgressFn fn = nullptr,
                          void* context = nullptr);
// The same from memory; a cancel sends DLE EOT and gives 62.
LinkStatus link_send_buffer(Link& link, uint8_t address, const uint8_t* header,
                            size_t header_length, const uint8_t* data, size_t length,
                            LinkProgressFn fn = nullptr, void* context = nullptr);

// Receives one reply message into an open file (opened for writing through DosFile) and
// finishes the file (commit). Waits link.receive_wait_ticks for each frame. 0 when the
// message completed (or the radio ended it with DLE EOT), 60 when none completed, 62
// after an operator abort, 53 when the file cannot be written. The radio's verdict
// comes in the status message that follows.
LinkStatus link_receive_file(Link& link, DosFile& file, LinkProgressFn fn = nullptr,
                             void* context = nullptr);
// The same into memory: size is the capacity in and the bytes received out; a reply
// that does not fit aborts the receive with 62.
LinkStatus link_receive_buffer(Link& link, uint8_t* buffer, size_t& size,
                               LinkProgressFn fn = nullptr, void* context = nullptr);
// Creates the file (51), sends the command (unless n is 0) and receives the reply into
// the file. The file is left in place whatever the outcome.
LinkStatus link_command_to_file(Link& link, std::string_view path, const uint8_t* cmd, size_t n,
                                LinkProgressFn fn = nullptr, void* context = nullptr);

// Applies and clears the identity-prefix mode on a file just opened: write mode writes
// the 6 identity bytes of the status block (53 when that fails); skip mode reads past 6
// bytes and takes them off *size (when size is given).
LinkStatus code_file_identity_io(Link& link, DosFile& file, int64_t* size);
