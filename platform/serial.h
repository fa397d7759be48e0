// The serial kit: one serial port, 8 data bits, no parity, 1 or 2 stop bits, no flow
// control, with DTR and RTS set explicitly. The radio link talks only to this interface,
// so tests can run it over an in-process line against the simulated radio on a fake clock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// read_byte results besides 0..255.
constexpr int SERIAL_TIMEOUT = -8;  // no byte came before the deadline
constexpr int SERIAL_HANGUP = -9;   // the line is gone (peer closed, device lost)
constexpr int SERIAL_KEY = -10;     // the keyboard has input waiting (see keyboard_poll)

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Programs rate and format (8 data bits, no parity, stop_bits 1 or 2). False when the
  // rate or format cannot be set.
  virtual bool set_line(int baud, int stop_bits) = 0;
  virtual int baud() const = 0;
  // Modem lines. Failures on a pseudo-terminal (ENOTTY) are recorded and ignored.
  virtual void set_dtr(bool on) = 0;
  virtual void set_rts(bool on) = 0;
  // Hands bytes to the transmit buffer; returns how many it took (what fits).
  virtual size_t write_some(const uint8_t* data, size_t n) = 0;
  // True when every byte handed over has left the port.
  virtual bool tx_empty() = 0;
  // Waits until the transmit buffer has drained or the deadline passes (monotonic ns on
  // clock_current()); true when drained.
  virtual bool wait_tx_empty(uint64_t deadline_ns) = 0;
  // Bytes received and not yet read.
  virtual size_t rx_waiting() = 0;
  // Reads one byte, waiting until deadline_ns (monotonic ns on clock_current()). Returns
  // the byte, SERIAL_TIMEOUT, SERIAL_HANGUP, or SERIAL_KEY when watch_keyboard is set and
  // the keyboard has input before a byte arrives.
  virtual int read_byte(uint64_t deadline_ns, bool watch_keyboard = false) = 0;
  virtual void flush_rx() = 0;
  virtual void flush_tx() = 0;
  // Line-status errors (overrun, framing, parity) since the last call; clears them.
  virtual int line_errors() = 0;
};

// Opens COM<n> (n = 1..8) through the machine map, raw, 8N1 at the given rate, with DTR
// and RTS off. rx_buffer and tx_buffer are the sizes of the kit's own buffers. Returns
// nullptr with a message in *error when the port cannot be opened.
std::unique_ptr<SerialPort> serial_open(int com_number, size_t rx_buffer, size_t tx_buffer,
                                        int baud, std::string* error = nullptr);
// Opens a serial device by host path (used by the simulator's own tests and tools).
std::unique_ptr<SerialPort> serial_open_device(const std::string& host_path, size_t rx_buffer,
                                               size_t tx_buffer, int baud,
                                               std::string* error = nullptr);

// ---- the keyboard during transfers -------------------------------------------------------
// The operator aborts a transfer with ESC or Ctrl-C. SIGINT never kills a program in the
// middle of a radio write: while a link is open the handler only records the abort.
//
// Installs the SIGINT handler that records Ctrl-C (idempotent); restores the old one.
void keyboard_abort_install();
void keyboard_abort_remove();
// Returns the next key if one is waiting (BIOS word: ESC 0x011B, Ctrl-C 0x2E03), Ctrl-C
// when SIGINT was recorded (and clears it), or 0 when nothing is waiting. Never blocks.
int keyboard_poll();
// A test hook: keys that keyboard_poll returns before looking at the terminal.
void keyboard_push_key(int bios_key);
// True when keyboard_poll has a key without reading the terminal: a pushed key or a
// recorded Ctrl-C. Waits use it to end early when the operator aborts.
bool keyboard_abort_pending();
// The descriptor a wait watches for typed keys: standard input when it is a terminal
// that has not reached its end, otherwise -1.
int keyboard_watch_fd();
