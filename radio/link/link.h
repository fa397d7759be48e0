// The radio link: one explicit Link object holds everything a link needs (the port, the
// two transfer records, the frame buffers, the packet size, the protocol flavour, the
// tick reference and the progress callback) and is passed to every routine.
//
// The packet engine moves one message at a time: the sender packs the transmit ring into
// frames, sends each and evaluates the radio's two-byte reply (DLE ACK/NAK/SYN/CAN); the
// receiver parses frames byte by byte, checks CRC and sequence, commits their data to the
// receive ring and answers each. Times are BIOS ticks (about 54.9 ms) on the installed
// clock; every wait is a deadline on the port or a sleep, never a busy loop.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/serial.h"
#include "radio/link/link_frame.h"
#include "radio/link/link_status.h"
#include "radio/link/radio_blocks.h"

struct Link;

// The edition of the link a program speaks: the current one, or the older 3.0 edition of
// MAINT30. Both share the frames, the CRC, the commands and the status codes; the 3.0
// edition has its own packet-engine waits and counts, receiver rules, 4096-byte rings,
// handshake, start-up and file chunks (each place says what it does differently).
enum class LinkEdition : uint8_t { CURRENT, V3 };

// Progress counters that callers' progress callbacks read.
struct LinkProgress {
  uint32_t expected_total = 0;  // bytes a receive expects (sniffed from the first block)
  uint32_t transferred = 0;     // data bytes received
  uint16_t packets = 0;         // frames acknowledged while sending
  uint16_t activity = 0;        // LINK_ACTIVITY_*
};
constexpr uint16_t LINK_ACTIVITY_IDLE = 0;
constexpr uint16_t LINK_ACTIVITY_RECEIVING = 1;
constexpr uint16_t LINK_ACTIVITY_SENDING = 2;

// Called after each answered frame: while sending with "%\b" (acknowledged, sequence bit
// set), "\\\b" (acknowledged, bit clear), "-\b" (SYN) or "*\b" (anything else); while
// receiving with "" after each acknowledged block. context is the caller's own.
using LinkProgressFn = void (*)(Link& link, const char* text, void* context);

struct LinkSender {
  int phase = 0;       // 0 build, 1 send, 2 evaluate
  int attempts = 10;   // sends left for the current frame
  int last_reply = 0;  // reply byte of the last send (0: none)
  size_t frame_length = 0;
  uint16_t remaining = 0;  // data bytes left after the frame built last
};

struct LinkReceiver {
  int phase = 0;    // 0 header, 1 data, 2 CRC
  uint8_t sub = 0;  // last significant header byte: 0, DLE, SOH, STX, '#', ETX, ETB
  bool in_frame = false;
  bool first_block = false;     // the frame began with SOH
  uint8_t control_byte = 0;     // the current frame's control byte
  bool answered_early = false;  // the current frame was answered before its end
  bool spoiled = false;         // a control pair inside the data: the frame cannot be sound
  bool skipping = false;        // the rest of an answered frame is still arriving
  uint16_t crc_computed = 0;
  uint16_t crc_received = 0;
  bool crc_low_seen = false;
  uint16_t block_count = 0;  // data bytes of the current block
  size_t block_start = 0;    // ring position where the block's data begins
  size_t data_pos = 0;       // ring position for the block's next data byte
  size_t frame_pos = 0;      // bytes in the receive frame buffer
};

constexpr int LINK_SEND_ATTEMPTS = 10;
constexpr uint32_t LINK_DEFAULT_WAIT_TICKS = 40;
// A frame that the radio keeps answering with SYN is given up after this long (about two
// minutes): far longer than any exchange of the protocol.
constexpr uint32_t LINK_SYN_DEADLINE_TICKS = 2185;

struct Link {
  LinkEdition edition = LinkEdition::CURRENT;  // kept by link_setup; see link_edition_set
  std::unique_ptr<SerialPort> port;
  int port_number = 0;  // COM digit, 1..8 (0: not a numbered port)
  uint16_t packet_size = LINK_PACKET_MAX;
  uint32_t baud = 9600;
  uint8_t address = LINK_ADDRESS_APPLICATION;
  uint8_t protocol = 0;  // LINK_PROTOCOL_LOADER, or the application's
  bool dtr_on = false;

  LinkTransfer tx;
  LinkTransfer rx;
  std::array<uint8_t, LINK_FRAME_BUFFER_SIZE> tx_frame{};
  std::array<uint8_t, LINK_FRAME_BUFFER_SIZE> rx_frame{};
  LinkSender sender;
  LinkReceiver receiver;
  uint32_t receive_wait_ticks = 0;  // what a file receive allows between frames

  LinkProgress progress;
  LinkProgressFn progress_fn = nullptr;
  void* progress_context = nullptr;

  uint32_t tick_base = 0;         // clock_ticks() when the link was set up
  bool verbose = false;           // link_print writes only when set
  uint8_t identity_mode = 0;      // the radio's identity mode byte (3: loader only)
  LinkStatus pending_status = 0;  // a status the start-up leaves for its caller
  RadioBlocks radio;              // what the radio reported (cleared by link_open)
  uint8_t identity_prefix = 0;    // LINK_PREFIX_*: the next code file open writes/skips it
};

// ---- set-up and state -----------------------------------------------------------------
// Resets every part of the link but its edition and takes the port (which may be null
// until opened). Packet size 0 means 256; sizes outside 16..256 are refused with
// LINK_INIT_ERROR. The rings get the edition's size.
// Both records get the packet size and the control value '1'. With a port, Ctrl-C from
// then on only records an abort (keyboard_abort_install) until link_release.
LinkStatus link_setup(Link& link, std::unique_ptr<SerialPort> port, uint16_t packet_size);
// Closes the port and gives SIGINT back its earlier handling.
void link_release(Link& link);
// Settles the protocol flavour, as the handshake does: the loader protocol (6) uses
// address 2 and control values '1'; any other byte the application protocol, address
// 0xFF and control values 0.
void link_protocol_set(Link& link, uint8_t protocol);
bool link_is_loader(const Link& link);
// Chooses the edition; the rings take its size (5120, or 4096 for the 3.0 edition).
void link_edition_set(Link& link, LinkEdition edition);
bool link_is_v3(const Link& link);
// The ring size of the link's edition.
size_t link_ring_size(const Link& link);
// Ticks since link_setup.
uint32_t link_tick_count(const Link& link);
// The monotonic time (ns on the installed clock) n ticks from now.
uint64_t link_deadline(uint32_t ticks);
// Waits n ticks. Returns 1.
int link_delay(uint32_t ticks);
// Formatted console output when link.verbose is set.
void link_print(const Link& link, const char* format, ...) __attribute__((format(printf, 2, 3)));
void link_verbose_set(Link& link, bool on);
void link_progress_set(Link& link, LinkProgressFn fn, void* context);

// Resets a record: idle, empty, in the loader protocol control '1' again; the link's
// activity becomes idle and the port's line errors are cleared.
void link_transfer_reset(Link& link, LinkTransfer& t);
// 1 when the port reported line errors (now cleared), else 0.
int link_line_errors_clear(Link& link);

// ---- sending ------------------------------------------------------------------------------
// Sends data as one message: resets the transmit record, clears the port's receive buffer,
// removes the progress callback and runs the sender. A message larger than the ring is
// refused with LINK_TRANSMIT_ERROR. Returns 0, 5, 7, 8, or 60 (a radio that kept
// answering SYN).
LinkStatus link_send_command(Link& link, uint8_t address, const uint8_t* data, size_t n);
// The sender: sends t's data in frames, each up to ten times. 0 when all is acknowledged;
// 5 on CAN or ESC/Ctrl-C; 7 when t asked for a cancel (sent as DLE EOT); 8 after ten
// failed sends of one frame; 60 when one frame was answered SYN past the SYN deadline.
LinkStatus link_send_message(Link& link, LinkTransfer& t, uint8_t address);
// Hands bytes to the port's transmit buffer, giving up after 40 ticks. Returns 0.
int link_write_timed(Link& link, const uint8_t* data, size_t n);
// Waits for the radio's reply to the frame just sent (control: its control byte) and
// records it in link.sender.last_reply (CAN for ESC or Ctrl-C). Returns 1.
int link_reply_read(Link& link, uint8_t control);
// Sends DLE EOT and waits 6 ticks.
void link_send_eot(Link& link);
void link_sender_reset(Link& link);

// ---- receiving ----------------------------------------------------------------------------
// The receiver: parses and answers frames until a message is complete, the receiver
// answers SYN, the operator aborts (receive state 5), the radio ends the transmission
// (state 7; the 3.0 edition waits on), or wait_ticks (0: 40) pass without a complete
// block (40 ticks between blocks once one has arrived). Returns the last reply (ACK,
// NAK, SYN, CAN) or another phase result, or 60 on a time-out or a hang-up of the line.
// A later block (STX) of a message whose first block was not taken is refused (NAK).
int link_receive(Link& link, uint8_t address, uint32_t wait_ticks);
// Receives the radio's reply message and returns its first data byte (the radio's
// status), taken out of the receive ring: only from a message received whole within
// this wait, from its first block on. The current edition rides out a SYN it answered
// (a frame cut short) and waits for the repeat. 62 after an operator abort, 60 when no
// whole message arrived. The receive record is emptied first; afterwards it is reset
// when it is empty or on failure (the 3.0 edition resets it only before).
LinkStatus link_reply_wait(Link& link, uint32_t ticks);
// Takes at most n received bytes (no more than the count) out of the receive ring.
void link_rx_consume(Link& link, size_t n);
void link_rx_reset(Link& link);
