// The simulated radio's line and receiver: the time line with its timers, the bytes
// each way (pacing, noise, rates), the handshake and the answers to the PC's frames.
#include <algorithm>

#include "platform/clock.h"
#include "tools/radiosim/sim_impl.h"

using namespace sim;

namespace {

// Keeps the radio's clockwork and the receiving half of the link. Bytes from the PC enter at
// receive_byte(), pass noise, the ASIC and the rate check, and reach on_control() or on_frame() as
// parser events; a complete message goes to command_run(). Output passes through emit(), which
// stamps bytes with arrival times and queues them in out. advance() fires the timers that have
// fallen due, for the receive gap and for the sender. The connected, awaiting_can and silenced
// flags decide what is still answered.
const uint64_t RX_GAP_NS = clock_ticks_to_ns(2);  // silence inside a frame that ends it (SYN)

bool listed(const std::vector<long long>& list, long long n) {
  return std::find(list.begin(), list.end(), n) != list.end();
}

// Advances s in place, so the seed alone fixes the whole run of numbers; the unsigned overflow is
// intended to wrap.
uint64_t splitmix(uint64_t& s) {
  uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

// ---- time line and line -------------------------------------------------------------------

uint64_t RadioSim::Impl::fix_time(uint64_t now) {
  // Time never runs backwards: an earlier now yields the latest time seen.
  last_now = std::max(last_now, now);
  return last_now;
}

uint64_t RadioSim::Impl::byte_ns() const {
  // Ten bits per byte: 9600 baud gives 1041666 ns. Without pacing bytes take no time.
  return profile.pace ? 10000000000ull / static_cast<uint64_t>(rate) : 0;
}

bool RadioSim::Impl::rate_answers(int r) const {
  return std::find(profile.answer_rates.begin(), profile.answer_rates.end(), r) !=
         profile.answer_rates.end();
}

// False means the byte is lost; otherwise b may have been changed. With both rates at zero no
// random number is drawn.
bool RadioSim::Impl::noise(uint8_t& b) {
  if (faults.drop_rate <= 0 && faults.garble_rate <= 0) return true;
  // Keeps the top 53 bits and divides by 2^53, giving a value from 0 up to but not including 1.
  double u = static_cast<double>(splitmix(rng) >> 11) / 9007199254740992.0;
  if (u < faults.drop_rate) return false;
  if (u < faults.drop_rate + faults.garble_rate) {
    // The mask is 1 to 255, never 0, so a garbled byte always differs from the one sent.
    b = static_cast<uint8_t>(b ^ (1 + splitmix(rng) % 255));
  }
  return true;
}

uint64_t RadioSim::Impl::emit(const uint8_t* p, size_t n, uint64_t t) {
  if (silenced || hung) return t;
  // Output queues behind what is still on the wire, so answers never overlap.
  uint64_t start = std::max(t, wire_free);
  uint64_t bt = byte_ns();
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = p[i];
    // Counted before any loss, so a listed position means the nth byte sent, not the nth
    // delivered.
    const long long nth = ++radio_bytes;
    if (listed(faults.drop_bytes, nth)) {
      note("byte " + std::to_string(nth) + " lost on the line", start + i * bt);
      continue;
    }
    if (listed(faults.garble_bytes, nth)) {
      b ^= 0x5A;
      note("byte " + std::to_string(nth) + " garbled on the line", start + i * bt);
    }
    // A byte arrives when its last bit is through, hence i + 1.
    if (noise(b)) out.emplace_back(start + (i + 1) * bt, b);
  }
  // Lost bytes still take up their time on the line.
  wire_free = start + n * bt;
  bytes_note("radio>", p, n, start);
  return wire_free;
}

uint64_t RadioSim::Impl::answer(uint8_t code, uint64_t t, bool ack_of_frame) {
  t += profile.turnaround_ns;
  // A count of 0 delays all frame acknowledgements and leaves late_left untouched.
  if (ack_of_frame && faults.late_ack_ns && (faults.late_ack_count == 0 || late_left-- > 0)) {
    t += faults.late_ack_ns;
  }
  if (code == ACK) ++counters.acks_sent;
  if (code == NAK) ++counters.naks_sent;
  if (code == SYN) ++counters.syns_sent;
  if (code == CAN) ++counters.cans_sent;
  const uint8_t pair[2] = {DLE, code};
  return emit(pair, 2, t);
}

void RadioSim::Impl::hang_up_check() {
  if (!hung && faults.hangup_after_bytes >= 0 && line_bytes >= faults.hangup_after_bytes) {
    hung = true;
    // Bytes not yet delivered are lost with the line.
    out.clear();
    note("hung up", last_now);
  }
}

bool RadioSim::Impl::link_idle() const {
  return !in_active && tx_phase == TX_IDLE && outbox.empty() && !parser.in_frame();
}

uint64_t RadioSim::Impl::next_timer() const {
  uint64_t t = rx_gap_at;
  if (tx_phase != TX_IDLE) t = std::min(t, tx_timer);
  // A waiting message counts only while the sender is idle; otherwise the sender's own timer
  // decides.
  if (tx_phase == TX_IDLE && !outbox.empty()) t = std::min(t, outbox.front().not_before);
  return t;
}

void RadioSim::Impl::advance(uint64_t t) {
  // Handles due timers one by one in time order, each at its own time rather than at t, so one
  // long step gives the same result as several short ones.
  for (;;) {
    uint64_t at = next_timer();
    if (at == NEVER || at > t || hung) return;
    if (at == rx_gap_at) {
      // The PC stopped in the middle of a frame: drop it and ask for it again (the 3.0
      // link does not ask: the PC's sender finds no answer and sends the frame again).
      rx_gap_at = NEVER;
      parser.reset();
      ++counters.protocol_errors;
      note("frame cut off", at);
      if (connected && !silenced && !profile.link30) answer(SYN, at);
    } else if (tx_phase == TX_IDLE) {
      tx_start(at);
    } else if (tx_phase == TX_WAIT) {
      note("no answer to frame", at);
      tx_fail(at);
    } else {
      // The pause before a repeat is over: the same frame goes out again.
      ++counters.retransmissions;
      tx_send(at);
    }
  }
}

// ---- receiver -------------------------------------------------------------------------------

void RadioSim::Impl::receive_byte(uint8_t b, uint64_t t) {
  ++counters.bytes_received;
  ++line_bytes;
  // A lost byte has already been counted, so it still moves the line towards a hang-up.
  if (!noise(b)) return;
  if (asic_pending()) {
    asic_receive(b, t);
    return;
  }
  if (pc_rate && pc_rate != rate) {
    // The radio follows the PC to a rate it answers at while nothing is under way;
    // otherwise the byte arrives as a framing error and is lost.
    if (link_idle() && rate_answers(pc_rate)) {
      // The byte that shows the new rate is not lost: it goes on to the parser below.
      rate = pc_rate;
      note("rate follows the PC to " + std::to_string(rate), t);
    } else {
      ++counters.line_errors;
      // One note for a whole run of lost bytes; the next byte taken ends the run.
      if (!losing) {
        note("bytes lost: the PC is at " + std::to_string(pc_rate) + " baud, the radio at " +
                 std::to_string(rate),
             t);
      }
      losing = true;
      return;
    }
  }
  losing = false;
  RxEvent ev;
  bool done = parser.feed(b, ev);
  // Each byte inside a frame pushes the gap deadline two ticks on; outside a frame there is none.
  rx_gap_at = parser.in_frame() ? t + RX_GAP_NS : NEVER;
  if (!done) return;
  if (ev.kind == RxEvent::CONTROL) {
    on_control(ev.code, t);
  } else if (ev.kind == RxEvent::FRAME) {
    on_frame(ev, t);
  } else {
    ++counters.protocol_errors;
    note("malformed frame", t);
    if (connected && !awaiting_can && !silenced) answer(NAK, t);
  }
}

// Drops the messages under way both ways but leaves connected and the parser alone; callers set
// the connection themselves.
void RadioSim::Impl::reset_link() {
  in_active = false;
  in_cancelled = false;
  in_msg.clear();
  have_last = false;
  outbox.clear();
  tx_phase = TX_IDLE;
  tx_timer = NEVER;
}

void RadioSim::Impl::on_control(uint8_t code, uint64_t t) {
  if (silenced) return;
  switch (code) {
    case ENQ: {
      if (!rate_answers(rate)) {
        note("enquiry at " + std::to_string(rate) + " not answered", t);
        return;
      }
      if (enq_e_left > 0) {
        --enq_e_left;
        note("enquiry answered 'e'", t);
        const uint8_t e = 'e';
        emit(&e, 1, t + profile.turnaround_ns);
        return;
      }
      reset_link();
      // A ROM-6 radio and a radio without application code answer as the loader does.
      loader = profile.rom_generation == 6 || mem.code.empty();
      connected = true;
      // An application handshake is finished only by the PC's DLE CAN; frames before it are
      // ignored.
      awaiting_can = !loader;
      tx_control = loader ? '1' : 0;
      ++counters.handshakes;
      note(loader ? "handshake: loader protocol" : "handshake: application protocol", t);
      answer(loader ? ENQ : ACK, t);
      return;
    }
    case EOT:
      // The same pair has three meanings: it ends a message being received, else stops the radio's
      // sending, else closes the link.
      if (in_active) {
        // The PC ended a message part-way: 15 when the radio had cancelled it, else 16.
        uint8_t status = in_cancelled ? 15 : 16;
        in_active = false;
        in_cancelled = false;
        have_last = false;  // nothing of the dead message can be repeated
        ++counters.messages_abandoned;
        note("message ended by DLE EOT", t);
        reply_data({status}, t + profile.turnaround_ns);
      } else if (tx_phase != TX_IDLE || !outbox.empty()) {
        tx_abort();
      } else {
        connected = false;
        note("end of transmission", t);
      }
      return;
    case CAN:
      if (awaiting_can) {
        awaiting_can = false;
        note("application link ready", t);
      } else {
        on_reply(code, t);
      }
      return;
    case ACK:
    case NAK:
    case SYN:
      on_reply(code, t);
      return;
    default:
      return;
  }
}

void RadioSim::Impl::on_frame(RxEvent& ev, uint64_t t) {
  ++counters.frames_received;
  // The frame that exceeds the limit is itself unanswered: with 2, frames 1 and 2 get through and
  // the third does not.
  if (faults.silent_after_frames >= 0 && counters.frames_received > faults.silent_after_frames) {
    if (!silenced) note("silent from now on", t);
    silenced = true;
  }
  if (silenced) return;
  if (!connected || awaiting_can) {
    ++counters.protocol_errors;
    note(connected ? "frame before DLE CAN ignored" : "frame without handshake ignored", t);
    return;
  }
  if (!ev.crc_ok) {
    ++counters.crc_errors;
    note("bad CRC", t);
    // Comes before the address check, since a damaged frame's address cannot be relied on.
    answer(NAK, t);
    return;
  }
  if (ev.address != (loader ? LOADER_ADDRESS : APP_ADDRESS)) {
    ++counters.protocol_errors;
    note("frame for another address ignored", t);
    return;
  }
  if (nak_left > 0) {
    --nak_left;
    answer(NAK, t);
    return;
  }
  if (syn_left > 0) {
    --syn_left;
    answer(SYN, t);
    return;
  }
  // Frames refused by the NAK and SYN faults do not count here; repeats do.
  ++good_frames;
  if (faults.can_frame && good_frames == faults.can_frame) {
    tx_abort();
    in_active = true;
    // Both flags stay set so that the PC's DLE EOT is answered with status 15, and further STX
    // frames are refused until then.
    in_cancelled = true;
    answer(CAN, t);
    return;
  }
  // The last frame again (its acknowledgement was lost): acknowledged, not stored. First
  // frames of the loader protocol all carry '0' and cannot be told apart.
  if (have_last && ev.start == last_start && ev.control == last_control &&
      (ev.start == STX || !loader)) {
    ++counters.repeats_received;
    answer(ACK, t, true);
    return;
  }
  bool bad = false;
  if (ev.start == SOH) {
    // A first frame has an even control byte, and in the loader protocol exactly '0'.
    bad = (ev.control & 1) || (loader && ev.control != '0');
    if (!loader && !bad) {
      bad = ev.data.size() < 2 || ev.data[0] != 0x00 || ev.data[1] != 0x7F;
      // The marker is framing, so it is stripped before the command byte is looked at.
      if (!bad) ev.data.erase(ev.data.begin(), ev.data.begin() + 2);
    }
    if (!bad) {
      tx_abort();  // the PC has moved on to a new command
      if (in_active) ++counters.messages_abandoned;
      in_msg = std::move(ev.data);
      in_active = true;
      in_cancelled = false;
      // The bits above the lowest identify the message; the lowest alternates from frame to frame.
      in_control_high = ev.control & 0xFE;
      // Acts on the first frame, before the message is complete, so the erase stands even if the
      // rest never comes.
      if (!in_msg.empty() && in_msg[0] == 0x04) {
        mem.flash_erase();  // a code download erases the flash before it programs
        save_state(SAVE_CODE | SAVE_FLASH);
        note("flash erased for radio code", t);
      }
    }
  } else {
    // A following frame must belong to the open message and flip the low bit: after '0' comes '1',
    // then '0' again. The same bit twice would mean a frame was missed.
    bad = !in_active || in_cancelled || (ev.control & 0xFE) != in_control_high ||
          (ev.control & 1) == (last_control & 1);
    if (!bad) in_msg.insert(in_msg.end(), ev.data.begin(), ev.data.end());
  }
  if (bad) {
    ++counters.protocol_errors;
    note("frame out of sequence", t);
    answer(NAK, t);
    return;
  }
  // Set only for accepted frames, so a refused one can be sent again without passing for a repeat.
  have_last = true;
  last_start = ev.start;
  last_control = ev.control;
  // Checked after the data is appended; the message may exceed the capacity by 65536 bytes before
  // it is cancelled.
  if (in_msg.size() > static_cast<size_t>(mem.capacity) + 0x10000) {
    in_cancelled = true;
    note("message longer than the radio's memory", t);
    answer(CAN, t);
    return;
  }
  uint64_t acked = answer(ACK, t, true);
  if (ev.end == ETB) {
    in_active = false;
    ++counters.messages_received;
    std::vector<uint8_t> m;
    // Empties in_msg first, so the receiver holds nothing of this message while the command runs.
    m.swap(in_msg);
    // The command starts when the acknowledgement has left the line, so its reply cannot overtake
    // it.
    command_run(m, acked);
  }
}
