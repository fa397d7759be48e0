// Opening and closing the link, the port's rate and DTR.
#include "radio/link/link_open.h"

#include <string>

// Brings a link up on a port at 9600 and takes it down again. Both ways of opening go through
// link_reset, which closes whatever was there, then attach a port and finish in link_port_ready. A
// non-zero port_number marks a port that link_port_reopen can open again; zero leaves it only the
// rate to set. dtr_on mirrors the line, so code that replaces the port must bring it back into
// step.
const uint32_t LINK_BAUD_TABLE[LINK_BAUD_COUNT] = {600,  1200,  2400,  4800,
                                                   9600, 19200, 38400, 76800};

namespace {

constexpr uint32_t OPEN_BAUD = 9600;
constexpr uint32_t BAUD_UNIT = 600;
constexpr int RX_BUFFER_PACKETS = 4;
constexpr int TX_BUFFER_PACKETS = 2;
constexpr int REOPEN_RX_BUFFER_PACKETS = 3;

// Everything a link open starts from; the port is installed by the caller.
LinkStatus link_reset(Link& link, uint16_t packet_size) {
  // Closing comes first: it releases the old port before link_setup runs, and its
  // keyboard_abort_remove must precede the install below.
  link_close(link);
  LinkStatus s = link_setup(link, nullptr, packet_size);
  link.radio = RadioBlocks{};
  link.identity_prefix = 0;
  link.port_number = 0;
  // While a link is open Ctrl-C only records an abort, never ends the program.
  keyboard_abort_install();
  return s;
}

}  // namespace

LinkStatus link_port_ready(Link& link, bool dtr) {
  link.port->set_rts(false);
  link.port->set_dtr(false);
  link.dtr_on = false;
  link.port->flush_rx();
  link.port->flush_tx();
  link.baud = static_cast<uint32_t>(link.port->baud());
  link_dtr_set(link, dtr);
  return LINK_OK;
}

int baud_rate_index(uint32_t rate) {
  uint32_t units = rate / BAUD_UNIT;
  // Zero has no set bit, so the loop below would never end. Other rates can share an index: 57600
  // gives 96 units and index 5, the same as 19200.
  if (units == 0) return 0;
  int i = 0;
  while ((units & 1u) == 0) {
    units >>= 1;
    ++i;
  }
  return i;
}

LinkStatus link_open(Link& link, int com_number, uint16_t packet_size, uint32_t /*baud*/,
                     bool dtr) {
  LinkStatus s = link_reset(link, packet_size);
  if (s != LINK_OK) return s;
  std::string error;
  // Sized from link.packet_size, not the argument: a 0 has become 256 by now, giving buffers of
  // 1024 and 512 bytes.
  link.port = serial_open(com_number, RX_BUFFER_PACKETS * link.packet_size,
                          TX_BUFFER_PACKETS * link.packet_size, OPEN_BAUD, &error);
  if (!link.port) return LINK_PORT_ERROR;
  link.port_number = com_number;
  return link_port_ready(link, dtr);
}

LinkStatus link_open_port(Link& link, std::unique_ptr<SerialPort> port, uint16_t packet_size,
                          uint32_t /*baud*/, bool dtr) {
  LinkStatus s = link_reset(link, packet_size);
  if (s != LINK_OK) return s;
  if (!port || !port->set_line(OPEN_BAUD, 1)) return LINK_PORT_ERROR;
  link.port = std::move(port);
  return link_port_ready(link, dtr);
}

void link_close(Link& link) {
  if (link.port) {
    link.port->flush_tx();
    link.port.reset();
  }
  link.port_number = 0;
  for (LinkTransfer* t : {&link.tx, &link.rx}) link_ring_clear(*t);
  link.progress_fn = nullptr;
  link.progress_context = nullptr;
  keyboard_abort_remove();
}

void link_dtr_set(Link& link, bool on) {
  if (link.dtr_on == on) return;
  link.dtr_on = on;
  if (link.port) link.port->set_dtr(on);
}

int link_dtr_get(const Link& link) {
  return link.dtr_on ? 1 : 0;
}

LinkDtrOff::LinkDtrOff(Link& link) : link_(link), was_on_(link_dtr_get(link) != 0) {
  if (was_on_) link_dtr_set(link_, false);
}

// Guards may nest: an inner one finds DTR already off and does nothing, so the outermost restores
// it.
LinkDtrOff::~LinkDtrOff() {
  if (was_on_) link_dtr_set(link_, true);
}

LinkStatus link_baud_set(Link& link, uint32_t baud) {
  if (!link.port || !link.port->set_line(static_cast<int>(baud), 1)) return LINK_PORT_ERROR;
  link.baud = baud;
  link.port->flush_rx();
  link.port->flush_tx();
  // Errors left standing would make the current edition's next receive discard bytes up to a DLE.
  link_line_errors_clear(link);
  return LINK_OK;
}

LinkStatus link_port_reopen(Link& link) {
  if (link.port_number != 0) {
    int com = link.port_number;
    bool dtr = link.dtr_on;
    link.port.reset();
    link.baud = OPEN_BAUD;
    link.port = serial_open(com, REOPEN_RX_BUFFER_PACKETS * link.packet_size,
                            TX_BUFFER_PACKETS * link.packet_size, OPEN_BAUD, nullptr);
    if (!link.port) return LINK_PORT_ERROR;
    // The new port starts with DTR off; if dtr_on stayed true, link_dtr_set would see no change
    // and never drive the line.
    link.dtr_on = false;
    link_dtr_set(link, dtr);
  }
  return link_baud_set(link, OPEN_BAUD);
}
