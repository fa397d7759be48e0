// The sender: frames out of the transmit ring, each sent until the radio accepts it.
#include "platform/clock.h"
#include "radio/link/link.h"

namespace {

constexpr uint32_t WRITE_TICKS = 40;      // to hand a frame to the port
constexpr uint32_t DRAIN_TICKS = 40;      // for the frame to leave the port
constexpr uint32_t REPLY_TICKS = 8;       // for the first byte of the reply
constexpr uint32_t REPLY_TICKS_V3 = 4;    // the same in the 3.0 edition
constexpr uint32_t REPLY_BYTE_TICKS = 2;  // for the reply byte after its DLE
constexpr uint32_t SYN_PAUSE_TICKS = 9;
constexpr uint32_t EOT_PAUSE_TICKS = 6;

bool is_abort_key(int key) {
  int ascii = key & 0xFF;
  return ascii == 27 || ascii == 3;
}

void report(Link& link, char mark) {
  if (!link.progress_fn) return;
  char text[3] = {mark, '\b', '\0'};
  link.progress_fn(link, text, link.progress_context);
}

}  // namespace

void link_sender_reset(Link& link) {
  link.sender.phase = 0;
  link.sender.last_reply = 0;
  link.sender.attempts = LINK_SEND_ATTEMPTS;
}

int link_write_timed(Link& link, const uint8_t* data, size_t n) {
  if (!link.port) return 0;
  uint64_t deadline = link_deadline(WRITE_TICKS);
  size_t done = 0;
  while (done < n) {
    done += link.port->write_some(data + done, n - done);
    if (done >= n) break;
    // The port's buffer is full: wait for it to drain, up to the deadline.
    if (!link.port->wait_tx_empty(deadline)) break;
    if (clock_current().monotonic_ns() >= deadline) break;
  }
  return 0;
}

int link_reply_read(Link& link, uint8_t control) {
  SerialPort& port = *link.port;
  int key = keyboard_poll();
  if (key != 0) {
    // A key ends the wait at once: ESC and Ctrl-C cancel, any other counts as no reply.
    if (is_abort_key(key)) link.sender.last_reply = LINK_CAN;
  } else {
    port.wait_tx_empty(link_deadline(DRAIN_TICKS));
    link_line_errors_clear(link);
    const bool v3 = link_is_v3(link);
    const uint64_t deadline = link_deadline(v3 ? REPLY_TICKS_V3 : REPLY_TICKS);
    int b = port.read_byte(deadline, true);
    // Only a DLE pair is a reply. The current edition passes over other bytes (the start
    // of the radio's own reply when our frame's acknowledgement was lost, noise) until a
    // pair or the end of the wait; the 3.0 edition reads one pair only.
    while (!v3 && b >= 0 && b != LINK_DLE) b = port.read_byte(deadline, true);
    while (b == LINK_DLE) {
      b = port.read_byte(link_deadline(REPLY_BYTE_TICKS), true);
      if (b == LINK_ACK || b == LINK_NAK || b == LINK_SYN || b == LINK_CAN || v3) break;
      if (b == LINK_DLE) b = port.read_byte(deadline, true);  // DLE DLE: the radio's data
      while (b >= 0 && b != LINK_DLE) b = port.read_byte(deadline, true);
    }
    if (b == SERIAL_KEY) {
      if (is_abort_key(keyboard_poll())) link.sender.last_reply = LINK_CAN;
    } else if (b >= 0 && b != LINK_DLE) {
      link.sender.last_reply = b;
    }
  }
  if (link.sender.last_reply == LINK_ACK) {
    if (!link_is_v3(link)) ++link.progress.packets;  // the 3.0 edition counts none
    report(link, (control & 1) ? '%' : '\\');
  } else {
    report(link, link.sender.last_reply == LINK_SYN ? '-' : '*');
  }
  port.flush_tx();
  return 1;
}

LinkStatus link_send_message(Link& link, LinkTransfer& t, uint8_t address) {
  LinkSender& s = link.sender;
  if (!link.port) return LINK_TRANSMIT_ERROR;
  link_sender_reset(link);
  uint64_t syn_deadline = link_deadline(LINK_SYN_DEADLINE_TICKS);
  while (s.attempts > 0) {
    if (s.phase == 0) {
      if (t.state == LINK_TX_CANCEL) {
        const uint8_t eot[2] = {LINK_DLE, LINK_EOT};
        link_write_timed(link, eot, sizeof eot);
        return LINK_TERMINATED;
      }
      if (t.count == 0) return LINK_OK;
      s.frame_length =
          link_frame_build(t, address, link_is_loader(link), link.tx_frame, s.remaining);
      s.phase = 1;
      link.progress.activity = LINK_ACTIVITY_SENDING;
      syn_deadline = link_deadline(LINK_SYN_DEADLINE_TICKS);
    }
    if (s.phase == 1) {
      s.last_reply = 0;
      link_write_timed(link, link.tx_frame.data(), s.frame_length);
      s.phase = 2;
      link_reply_read(link, link.tx_frame[3]);
    }
    // Evaluate the reply.
    if (s.last_reply == LINK_CAN) {
      link_sender_reset(link);
      return LINK_CANCELED;
    }
    if (s.last_reply == LINK_ACK) {
      link_sender_reset(link);
      t.control = static_cast<uint8_t>(t.control ^ 1u);
      t.count = s.remaining;
      if (t.state == LINK_TX_FIRST_LAST) t.state = LINK_TX_LATER_LAST;
      if (t.state == LINK_TX_FIRST_MORE) t.state = LINK_TX_LATER_MORE;
      if (t.count == 0) {
        if (t.state == LINK_TX_LATER_LAST) {
          t.state = LINK_TX_IDLE;
          link.progress.activity = LINK_ACTIVITY_IDLE;
        }
        return LINK_OK;
      }
      continue;  // phase 0: the next frame
    }
    if (s.last_reply == LINK_SYN) {
      // The radio is busy: pause and send the same frame again, without using an attempt.
      if (clock_current().monotonic_ns() >= syn_deadline) {
        link_sender_reset(link);
        return LINK_TIMEOUT;
      }
      link_delay(SYN_PAUSE_TICKS);
      s.phase = 1;
      continue;
    }
    // NAK, no reply, or another key: one attempt used.
    if (--s.attempts == 0) {
      link_sender_reset(link);
      return LINK_TRANSMIT_ERROR;
    }
    s.phase = 1;
  }
  link_sender_reset(link);
  return LINK_TRANSMIT_ERROR;
}

LinkStatus link_send_command(Link& link, uint8_t address, const uint8_t* data, size_t n) {
  link_transfer_reset(link, link.tx);
  if (link.port) link.port->flush_rx();
  link_progress_set(link, nullptr, nullptr);
  if (n > link.tx.size) return LINK_TRANSMIT_ERROR;
  link_ring_put(link.tx, data, n);
  link.tx.state = LINK_TX_FIRST_LAST;
  LinkStatus r = link_send_message(link, link.tx, address);
  link.tx.state = LINK_TX_IDLE;
  return r;
}

void link_send_eot(Link& link) {
  const uint8_t eot[2] = {LINK_DLE, LINK_EOT};
  link_write_timed(link, eot, sizeof eot);
  link_delay(EOT_PAUSE_TICKS);
}
