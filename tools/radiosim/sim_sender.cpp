// The simulated radio's sender: its reply messages go out frame by frame, each sent
// again after NAK or silence (ten times at most) and after a pause on SYN.
#include <algorithm>

#include "platform/clock.h"
#include "tools/radiosim/sim_impl.h"

using namespace sim;

namespace {

// Link timing, in BIOS ticks as the PC side counts them.
const uint64_t REPLY_WAIT_NS = clock_ticks_to_ns(8);     // the PC's answer to a frame
const uint64_t REPLY_WAIT_V3_NS = clock_ticks_to_ns(4);  // the same on the 3.0 link
const uint64_t SYN_PAUSE_NS = clock_ticks_to_ns(9);      // before sending a frame again after SYN
const uint64_t MESSAGE_GAP_NS = clock_ticks_to_ns(2);  // between two reply messages of one command
constexpr int ATTEMPTS = 10;

}  // namespace

void RadioSim::Impl::tx_start(uint64_t t) {
  tx_msg = std::move(outbox.front());
  outbox.pop_front();
  tx_pos = 0;
  tx_first = true;
  tx_attempts = 0;
  // First frame of a message: sequence bit cleared; the application protocol counts
  // messages in bits 1 to 7.
  tx_control = static_cast<uint8_t>((tx_control & 0xFE) + (loader ? 0 : 2));
  tx_send(t);
}

void RadioSim::Impl::tx_send(uint64_t t) {
  tx_next =
      frame_build(tx_msg.data, tx_pos, tx_first, loader, loader ? LOADER_ADDRESS : APP_ADDRESS,
                  tx_control, profile.packet_size, tx_frame);
  ++counters.frames_sent;
  std::vector<uint8_t> f = tx_frame;
  if (faults.corrupt_crc_frame == counters.frames_sent) {
    f.back() ^= 0x5A;
    note("frame sent with a bad CRC", t);
  }
  tx_frame_end = emit(f.data(), f.size(), t);
  tx_phase = TX_WAIT;
  tx_timer = tx_frame_end + (profile.link30 ? REPLY_WAIT_V3_NS : REPLY_WAIT_NS);
}

void RadioSim::Impl::tx_fail(uint64_t t) {
  if (++tx_attempts >= ATTEMPTS) {
    note("message given up", t);
    tx_abort();
    return;
  }
  ++counters.retransmissions;
  tx_send(t);
}

void RadioSim::Impl::tx_abort() {
  if (tx_phase != TX_IDLE || !outbox.empty()) ++counters.messages_abandoned;
  tx_phase = TX_IDLE;
  tx_timer = NEVER;
  outbox.clear();
}

void RadioSim::Impl::on_reply(uint8_t code, uint64_t t) {
  // Only an answer that comes after the frame has left counts; earlier ones are stale.
  if (tx_phase != TX_WAIT || t < tx_frame_end) return;
  switch (code) {
    case ACK:
      tx_control ^= 1;
      tx_pos = tx_next;
      tx_first = false;
      tx_attempts = 0;
      if (tx_pos >= tx_msg.data.size()) {
        ++counters.messages_sent;
        tx_phase = TX_IDLE;
        tx_timer = NEVER;
        if (!outbox.empty()) {
          outbox.front().not_before = std::max(outbox.front().not_before, t + MESSAGE_GAP_NS);
        }
      } else {
        tx_send(t + profile.turnaround_ns);
      }
      return;
    case SYN:
      tx_phase = TX_PAUSE;
      tx_timer = t + SYN_PAUSE_NS;
      return;
    case CAN:
      note("the PC cancelled the message", t);
      tx_abort();
      return;
    default:
      tx_fail(t + profile.turnaround_ns);
      return;
  }
}
