// Link frames: the control characters, the transfer record with its ring buffer, and
// the building of one frame from the transmit ring.
//
// A frame on the wire:
//   DLE, SOH (first frame of a message) or STX (later frames), address, control,
//   [0x00 0x7F: application protocol, first frame only], data with every 0x10 doubled,
//   DLE, ETB (last frame of the message) or ETX, CRC-16 low byte, CRC-16 high byte.
// The CRC (X.25, crc16_update started with 0) covers every byte from the leading DLE
// through ETX/ETB exactly as sent. A whole frame is at most the packet size P bytes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// Control characters.
constexpr uint8_t LINK_SOH = 0x01;
constexpr uint8_t LINK_STX = 0x02;
constexpr uint8_t LINK_ETX = 0x03;
constexpr uint8_t LINK_EOT = 0x04;
constexpr uint8_t LINK_ENQ = 0x05;
constexpr uint8_t LINK_ACK = 0x06;
constexpr uint8_t LINK_DLE = 0x10;
constexpr uint8_t LINK_NAK = 0x15;
constexpr uint8_t LINK_SYN = 0x16;
constexpr uint8_t LINK_ETB = 0x17;
constexpr uint8_t LINK_CAN = 0x18;

// Protocol flavours: the protocol byte, and the frame address byte each one uses.
constexpr uint8_t LINK_PROTOCOL_LOADER = 6;  // the radio's resident loader answered
constexpr uint8_t LINK_PROTOCOL_APPLICATION = 7;
constexpr uint8_t LINK_ADDRESS_LOADER = 2;
constexpr uint8_t LINK_ADDRESS_APPLICATION = 0xFF;
constexpr uint8_t LINK_LOADER_CONTROL_START = '1';  // loader control bytes are '0'/'1'

// Sizes.
constexpr size_t LINK_RING_SIZE = 5120;     // the ring as allocated (the current edition's size)
constexpr size_t LINK_RING_SIZE_V3 = 4096;  // the part of it the 3.0 edition uses
constexpr size_t LINK_FRAME_BUFFER_SIZE = 258;
constexpr uint16_t LINK_PACKET_MIN = 16;
constexpr uint16_t LINK_PACKET_MAX = 256;
constexpr size_t LINK_FRAME_OVERHEAD = 8;     // DLE SOH addr ctl ... DLE ETB crc crc
constexpr size_t LINK_FIRST_MARKER_SIZE = 2;  // 0x00 0x7F, application first frames

// Transmit record states.
constexpr uint8_t LINK_TX_IDLE = 0;
constexpr uint8_t LINK_TX_FIRST_LAST = 1;  // first frame; the whole message is in the ring
constexpr uint8_t LINK_TX_FIRST_MORE = 2;  // first frame; more data follows in later chunks
constexpr uint8_t LINK_TX_LATER_MORE = 3;  // later frame; more data follows
constexpr uint8_t LINK_TX_LATER_LAST = 4;  // later frame of the last part
constexpr uint8_t LINK_TX_CANCEL = 7;      // the next sender pass sends DLE EOT

// Receive record states.
constexpr uint8_t LINK_RX_IDLE = 0;
constexpr uint8_t LINK_RX_SINGLE_DONE = 1;  // complete message of one block
constexpr uint8_t LINK_RX_FIRST = 2;        // first block received
constexpr uint8_t LINK_RX_LATER = 3;        // later block received
constexpr uint8_t LINK_RX_DONE = 4;         // complete message of several blocks
constexpr uint8_t LINK_RX_ABORTED = 5;      // the operator aborted
constexpr uint8_t LINK_RX_EOT = 7;          // the radio sent DLE EOT

// One direction of a transfer: a ring of `size` bytes (at most LINK_RING_SIZE) and its
// state. The ring may be filled completely; count tells full from empty.
struct LinkTransfer {
  std::array<uint8_t, LINK_RING_SIZE> ring{};
  uint16_t size = LINK_RING_SIZE;  // the ring's length in use (the link's edition)
  size_t read = 0;                 // next byte to take out (sender: to pack; receiver: to consume)
  size_t write = 0;                // next free position (receiver: end of the committed data)
  uint16_t count = 0;              // bytes between read and write still to send or consume
  uint8_t state = 0;
  uint8_t control = 0;  // transmit: next control byte; receive: last sequence value
  uint16_t packet_size = LINK_PACKET_MAX;
  uint8_t first_control = 0;  // receive: control byte of the message's first block
  bool began = false;         // receive: the current message's first block (SOH) was taken
};

// Empties the ring (read and write at its start, count 0) and sets the state to idle;
// no message has begun.
void link_ring_clear(LinkTransfer& t);
// Bytes the ring can still take.
size_t link_ring_free(const LinkTransfer& t);
// Appends up to n bytes at the write position and adds them to count; returns how many
// it took (what fits).
size_t link_ring_put(LinkTransfer& t, const uint8_t* data, size_t n);
// Takes up to n bytes from the read position (no more than count); returns how many.
// out may be null to drop them.
size_t link_ring_get(LinkTransfer& t, uint8_t* out, size_t n);
// The byte offset positions after the read position; 0 when offset >= count.
uint8_t link_ring_peek(const LinkTransfer& t, size_t offset);

// Fills frame with the next frame of the transmit record and returns its length
// (header, data, trailer and CRC). Packs at most t.count bytes from the read position,
// which it advances (wrapping); the first frame of a message (state 1 or 2) clears bit 0
// of t.control and, in the application protocol, adds 2 to it. remaining receives the
// count of bytes left after this frame: the sender stores it into t.count once the frame
// is acknowledged.
size_t link_frame_build(LinkTransfer& t, uint8_t address, bool loader,
                        std::array<uint8_t, LINK_FRAME_BUFFER_SIZE>& frame, uint16_t& remaining);

// One byte of the reflected CRC-16 (polynomial 0x8408), without the complements that
// crc16_update applies on entry and exit.
uint16_t crc16_update_byte(uint8_t byte, uint16_t crc);
