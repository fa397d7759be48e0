// The printer copy: the listing's bytes, 80 at a time, to the port the printer number
// names. Nothing is translated: the listing file already holds CR LF line ends and the
// form feeds of its page breaks.
#include "print/printer_output.h"

#include <memory>

#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/printer.h"
#include "platform/serial.h"
#include "shared/forms/screen.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
constexpr size_t BLOCK = 80;
constexpr size_t SERIAL_RX_BUFFER = 256;
constexpr size_t SERIAL_TX_BUFFER = 4096;
// How long a serial printer may hold up one block before the copy gives up.
constexpr uint64_t SERIAL_BLOCK_TIMEOUT_NS = 30'000'000'000ull;

int refuse(std::string_view text, std::string_view line2 = {}) {
  message_box_curses(MESSAGE_ATTR, text, MSGBOX_WAIT, line2);
  return 0;
}

// What the copy writes to.
class PortSink {
 public:
  virtual ~PortSink() = default;
  virtual bool write(const uint8_t* data, size_t n) = 0;
  virtual bool finish() = 0;
};

class LptSink : public PortSink {
 public:
  bool open(int lpt) { return job_.open(lpt); }
  bool write(const uint8_t* data, size_t n) override { return job_.write(data, n); }
  bool finish() override { return job_.finish(); }

 private:
  PrinterJob job_;
};

class ComSink : public PortSink {
 public:
  bool open(int com) {
    port_ = serial_open(com, SERIAL_RX_BUFFER, SERIAL_TX_BUFFER, PRINTER_COM_BAUD);
    if (!port_) return false;
    port_->set_dtr(true);
    port_->set_rts(true);
    return true;
  }
  // Hands the bytes over as the port takes them; waits (never spins) while it is full.
  bool write(const uint8_t* data, size_t n) override {
    const uint64_t deadline = clock_current().monotonic_ns() + SERIAL_BLOCK_TIMEOUT_NS;
    while (n > 0) {
      const size_t taken = port_->write_some(data, n);
      data += taken;
      n -= taken;
      if (n == 0) break;
      if (taken == 0 && !port_->wait_tx_empty(deadline)) return false;
    }
    return true;
  }
  bool finish() override {
    return port_->wait_tx_empty(clock_current().monotonic_ns() + SERIAL_BLOCK_TIMEOUT_NS);
  }

 private:
  std::unique_ptr<SerialPort> port_;
};

// The status check's messages for what stands behind the port.
const char* status_message(PrinterPortState state) {
  switch (state) {
    case PRINTER_READY:
      return nullptr;
    case PRINTER_NOT_FOUND:
      return "Printer not on line.";
    case PRINTER_NOT_USABLE:
      return "I/O error.";
    case PRINTER_NOT_MAPPED:
      break;
  }
  return "Printer error - printer not on line.";
}

}  // namespace

int printer_status_check(int printer_number) {
  const char* message = status_message(printer_port_state(printer_number));
  return message ? refuse(message) : 1;
}

int com_port_check(char port) {
  if (port == '0') return 1;
  if (port >= '1' && port <= '8') {
    if (printer_com_present(port - '0')) return 1;
    return refuse("Error: Invalid Comm Port");
  }
  return refuse("Enter Comm Port number 1 to 8", "Enter 0 if no Comm Port is installed");
}

int printer_copy_listing(std::string_view listing_path, int printer_number) {
  LptSink lpt;
  ComSink com;
  PortSink* sink = nullptr;
  switch (printer_number) {
    case PRINTER_LPT1:
    case PRINTER_LPT2:
      if (!printer_status_check(printer_number)) return 0;
      sink = &lpt;
      break;
    case PRINTER_COM1:
    case PRINTER_COM2:
      sink = &com;
      break;
    default:
      return refuse("GENERAL ERROR");
  }

  DosFile listing;
  if (!listing.open_read(listing_path)) return refuse("Could not open temporary file.");
  const bool opened =
      sink == &lpt ? lpt.open(printer_number) : com.open(printer_number - PRINTER_COM1 + 1);
  if (!opened) return refuse("Could not open port.");

  uint8_t block[BLOCK];
  bool ok = true;
  for (;;) {
    const long n = listing.read(block, sizeof block);
    if (n < 0) {
      ok = false;
      break;
    }
    if (n > 0 && !sink->write(block, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
    if (static_cast<size_t>(n) < sizeof block) break;
  }
  ok = sink->finish() && ok;
  // The device or the spool command did not take the whole listing.
  if (!ok) return refuse("I/O error.");
  return 1;
}
