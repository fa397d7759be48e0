// Test equipment for the link: a scripted far end of the in-process line, and the radio's
// side of the framing written independently of the PC's frame builder, so that a fault
// in one is not mirrored by the other.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_line.h"
#include "radio/link/link.h"

using Bytes = std::vector<uint8_t>;

// A frame as the radio would send it: DLE SOH/STX, address, control, [00 7F when
// marker], data with every DLE doubled, DLE ETB/ETX, CRC low, CRC high.
Bytes radio_frame(bool first, bool last, uint8_t control, const Bytes& data, bool marker,
                  uint8_t address = 0xFF);

// A frame taken apart (from the PC's side of the wire).
struct DecodedFrame {
  bool first = false;  // SOH
  bool last = false;   // ETB
  uint8_t address = 0;
  uint8_t control = 0;
  Bytes data;  // without the 00 7F marker when marker was asked for
  bool marker_ok = true;
  bool crc_ok = false;
  bool well_formed = false;
};
DecodedFrame decode_frame(const Bytes& raw, bool marker);

// Something the peer sends: after the PC has answered after_replies frames (0: from the
// start), delay_ns later. hang_up ends the line once these bytes are out.
struct PeerBurst {
  int after_replies = 0;
  uint64_t delay_ns = 0;
  Bytes bytes;
  bool hang_up = false;
};

class ScriptedPeer : public LinePeer {
 public:
  explicit ScriptedPeer(uint64_t start_ns) { reply_times_.push_back(start_ns); }

  // How the peer answers each frame from the PC: a reply byte (ACK, NAK, SYN, CAN) or 0
  // for silence; default_reply once the list is used up.
  std::deque<int> frame_replies;
  int default_reply = LINK_ACK;
  uint64_t reply_delay_ns = 1000000;  // 1 ms
  bool hang_up_now = false;

  // What the PC sent.
  std::vector<Bytes> frames;  // complete raw frames
  std::vector<uint64_t> frame_times;
  std::vector<int> pc_replies;   // reply bytes after DLE, outside frames
  std::vector<int> pc_controls;  // other DLE pairs (EOT, ENQ, CAN ...)

  void add(const PeerBurst& b);

  void receive(const uint8_t* data, size_t n, uint64_t now_ns) override;
  void transmit(uint64_t now_ns, std::vector<uint8_t>& out) override;
  uint64_t next_output_ns(uint64_t now_ns) override;
  bool hung_up() override { return hung_ || hang_up_now; }

 private:
  struct Event {
    uint64_t at;
    Bytes bytes;
    bool hang_up;
  };
  void schedule(uint64_t at, const Bytes& bytes, bool hang_up);
  void on_byte(uint8_t c, uint64_t now);
  void frame_done(uint64_t now);
  void reply_seen(int reply, uint64_t now);

  enum class Rx { Idle, Dle, Header, Data, DataDle, Crc1, Crc2 };
  Rx rx_ = Rx::Idle;
  int header_left_ = 0;
  Bytes cur_;
  std::vector<uint64_t> reply_times_;
  std::vector<PeerBurst> waiting_;
  std::deque<Event> events_;  // in time order
  bool hung_ = false;
};

// A link on a fake clock over the in-process line to a scripted peer.
struct LinkRig {
  explicit LinkRig(uint8_t protocol, uint16_t packet = 256);
  ~LinkRig();
  uint64_t now() { return clock.monotonic_ns(); }
  uint64_t ticks(uint32_t n) { return clock_ticks_to_ns(n); }

  FakeClock clock;
  std::unique_ptr<ScriptedPeer> peer;
  std::unique_ptr<Link> link;
};

// The bytes committed in the receive ring, read without taking them out.
Bytes rx_contents(const Link& link);
