// Link set-up, flavour, ticks, console output and record resets.
#include <cstdarg>
#include <cstdio>

#include "platform/clock.h"
#include "platform/console.h"
#include "radio/link/link.h"

// Fills a link record around the serial port it takes over, and holds the settings that send and
// receive code reads from that record. A refused packet size returns before any field is written,
// so the link keeps its old state. link_setup clears the protocol, so link_protocol_set has to
// follow it; that call then picks the address and start control together. The edition decides the
// ring size, and changing it empties both rings, so it belongs between messages. Tick counts run
// from the moment of set-up, while deadlines are absolute clock times in nanoseconds.
LinkStatus link_setup(Link& link, std::unique_ptr<SerialPort> port, uint16_t packet_size) {
  if (packet_size == 0) packet_size = LINK_PACKET_MAX;
  if (packet_size < LINK_PACKET_MIN || packet_size > LINK_PACKET_MAX) return LINK_INIT_ERROR;

  link.port = std::move(port);
  link.packet_size = packet_size;
  link.baud = link.port ? static_cast<uint32_t>(link.port->baud()) : 9600;
  link.address = LINK_ADDRESS_APPLICATION;
  link.protocol = 0;
  link.dtr_on = false;
  for (LinkTransfer* t : {&link.tx, &link.rx}) {
    link_ring_clear(*t);
    // The edition is read here but not set, so one chosen before set-up stays in force.
    t->size = static_cast<uint16_t>(link_ring_size(link));
    t->packet_size = packet_size;
    t->control = LINK_LOADER_CONTROL_START;
    t->first_control = 0;
  }
  link.tx_frame.fill(0);
  link.rx_frame.fill(0);
  link_sender_reset(link);
  link.receiver = LinkReceiver{};
  link.receive_wait_ticks = 0;
  link.progress = LinkProgress{};
  link.progress_fn = nullptr;
  link.progress_context = nullptr;
  link.tick_base = clock_ticks();
  link.identity_mode = 0;
  link.pending_status = 0;
  // Installed only when a port is held; link_release tests the same condition, which keeps install
  // and remove paired.
  if (link.port) keyboard_abort_install();
  return LINK_OK;
}

void link_release(Link& link) {
  // An empty port marks a link already released, so a second call does not remove the keyboard
  // hook again.
  if (!link.port) return;
  link.port.reset();
  keyboard_abort_remove();
}

void link_protocol_set(Link& link, uint8_t protocol) {
  bool loader = protocol == LINK_PROTOCOL_LOADER;
  link.protocol = protocol;
  link.address = loader ? LINK_ADDRESS_LOADER : LINK_ADDRESS_APPLICATION;
  uint8_t start = loader ? LINK_LOADER_CONTROL_START : 0;
  link.tx.control = start;
  link.rx.control = start;
}

bool link_is_loader(const Link& link) {
  return link.protocol == LINK_PROTOCOL_LOADER;
}

void link_edition_set(Link& link, LinkEdition edition) {
  link.edition = edition;
  for (LinkTransfer* t : {&link.tx, &link.rx}) {
    link_ring_clear(*t);
    t->size = static_cast<uint16_t>(link_ring_size(link));
  }
}

bool link_is_v3(const Link& link) {
  return link.edition == LinkEdition::V3;
}

size_t link_ring_size(const Link& link) {
  return link_is_v3(link) ? LINK_RING_SIZE_V3 : LINK_RING_SIZE;
}

uint32_t link_tick_count(const Link& link) {
  return clock_ticks() - link.tick_base;
}

uint64_t link_deadline(uint32_t ticks) {
  return clock_current().monotonic_ns() + clock_ticks_to_ns(ticks);
}

int link_delay(uint32_t ticks) {
  clock_current().sleep_until_ns(link_deadline(ticks));
  return 1;
}

void link_print(const Link& link, const char* format, ...) {
  if (!link.verbose) return;
  char buf[512];
  va_list ap;
  va_start(ap, format);
  // Text beyond 511 characters is cut off; the buffer stays terminated.
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  console_write(buf);
}

void link_verbose_set(Link& link, bool on) {
  link.verbose = on;
}

void link_progress_set(Link& link, LinkProgressFn fn, void* context) {
  link.progress_fn = fn;
  link.progress_context = context;
}

void link_transfer_reset(Link& link, LinkTransfer& t) {
  link_ring_clear(t);
  // Only the loader protocol restarts its control value here; in the other protocols it carries on
  // from the previous message.
  if (link_is_loader(link)) t.control = LINK_LOADER_CONTROL_START;
  link.progress.activity = LINK_ACTIVITY_IDLE;
  // The receiver's positions point into the receive ring just cleared, so they go back to 0 with
  // it; resetting the send side leaves them alone.
  if (&t == &link.rx) link.receiver.block_start = link.receiver.data_pos = 0;
  link_line_errors_clear(link);
}

int link_line_errors_clear(Link& link) {
  if (!link.port) return 0;
  return link.port->line_errors() > 0 ? 1 : 0;
}
