// An in-process serial line for tests: a SerialPort whose far end is a LinePeer (a
// scripted peer, or the simulated radio's state machine) running on the installed clock.
// Nothing here waits on the real clock: with a FakeClock, a wait for a byte moves the
// clock straight to the peer's next output or to the deadline.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/serial.h"

class LinePeer {
 public:
  virtual ~LinePeer() = default;
  // Bytes the PC side has put on the wire, at monotonic time now_ns. (At the wire rate
  // the line delivers them as they would arrive; the peer sees each byte once.)
  virtual void receive(const uint8_t* data, size_t n, uint64_t now_ns) = 0;
  // Appends to out every byte the peer sends up to time now_ns.
  virtual void transmit(uint64_t now_ns, std::vector<uint8_t>& out) = 0;
  // The earliest time after now_ns at which the peer will have something to send, or
  // UINT64_MAX when it is waiting for input.
  virtual uint64_t next_output_ns(uint64_t now_ns) = 0;
  // The PC side changed the line: rate, stop bits, DTR, RTS.
  virtual void line_changed(int /*baud*/, int /*stop_bits*/, bool /*dtr*/, bool /*rts*/) {}
  // True once the peer has hung up: reads then give SERIAL_HANGUP.
  virtual bool hung_up() { return false; }
};

// The PC side of an in-process line to peer (which must outlive the port).
std::unique_ptr<SerialPort> serial_line_open(LinePeer& peer, int baud = 9600);
