// The simulated KXTR radio's ASIC: the loader exchange before the link protocol.
#include "tools/radiosim/sim_impl.h"

using namespace sim;

namespace {

// Plays the ASIC that holds the line until a loader has been loaded and started. receive_byte()
// hands over each byte that survives line noise while asic_pending() holds; the phase in KxtrAsic
// decides what the byte means, and answers go out through emit() after the turnaround time. A
// matching start address sets running, which passes later bytes to the link protocol.
constexpr uint8_t PROBE = 0x40;
constexpr int FAST_RATE = 38400;
constexpr int SLOW_RATE = 9600;
constexpr size_t HEAD_SIZE = 6;
constexpr size_t ADDRESS_SIZE = 3;

// The caller must have three bytes from at onwards: FF 80 00 gives 0xFF8000.
uint32_t be24(const std::vector<uint8_t>& v, size_t at) {
  return static_cast<uint32_t>(v[at]) << 16 | static_cast<uint32_t>(v[at + 1]) << 8 | v[at + 2];
}

}  // namespace

void RadioSim::Impl::asic_receive(uint8_t b, uint64_t t) {
  KxtrAsic& a = asic;
  // An unknown PC rate (0) passes. A lost byte leaves the phase as it was.
  if (pc_rate && pc_rate != rate) {
    ++counters.line_errors;
    return;
  }
  // The load and the start are framed with 2 stop bits.
  const bool two_stop_bits = pc_stop_bits != 1;
  const bool needs_two = a.phase == KxtrAsic::LOAD_HEAD || a.phase == KxtrAsic::LOAD_DATA ||
                         a.phase == KxtrAsic::START_ADDRESS ||
                         (a.phase == KxtrAsic::IDLE && (b == '[' || b == 'J'));
  if (needs_two && !two_stop_bits) {
    ++counters.line_errors;
    return;
  }
  const uint64_t at = t + profile.turnaround_ns;
  auto say = [&](std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> v(bytes);
    emit(v.data(), v.size(), at);
  };
  const bool after_dle = a.last_dle;
  // The second DLE of a pair does not arm the enquiry, so DLE DLE ENQ gets no answer.
  a.last_dle = b == DLE && !after_dle;
  switch (a.phase) {
    case KxtrAsic::IDLE:
      if (after_dle && b == ENQ) {
        ++counters.handshakes;
        note("ASIC answers the enquiry", t);
        say({'e'});
      } else if (b == PROBE) {
        say({'e', ASIC_REVISION});
      } else if (b == 'S') {
        a.phase = KxtrAsic::SPEED;
      } else if (b == '[') {
        a.phase = KxtrAsic::LOAD_HEAD;
        a.collected.clear();
        say({']'});
      } else if (b == 'J') {
        a.phase = KxtrAsic::START_ADDRESS;
        a.collected.clear();
        say({'j'});
      }
      return;
    case KxtrAsic::SPEED:
      if (b == '3' || b == '9') {
        // Takes effect at once: the next byte must already come at the new rate.
        rate = b == '3' ? FAST_RATE : SLOW_RATE;
        note("ASIC rate " + std::to_string(rate), t);
      }
      a.phase = KxtrAsic::IDLE;
      return;
    case KxtrAsic::LOAD_HEAD:
      a.collected.push_back(b);
      if (a.collected.size() == HEAD_SIZE) {
        a.load_address = be24(a.collected, 0);
        // The PC sends the size less one: 00 00 03 means four bytes, and a load is never empty.
        a.load_size = be24(a.collected, ADDRESS_SIZE) + 1;
        a.received = 0;
        a.loaded = false;
        a.phase = KxtrAsic::LOAD_DATA;
      }
      return;
    case KxtrAsic::LOAD_DATA:
      // Load bytes are only counted; their content is not kept or checked.
      if (++a.received == a.load_size) {
        a.loaded = true;
        a.phase = KxtrAsic::IDLE;
        note("ASIC loaded " + std::to_string(a.load_size) + " bytes", t);
        say({ASIC_TAKEN});
      }
      return;
    case KxtrAsic::START_ADDRESS:
      a.collected.push_back(b);
      if (a.collected.size() == ADDRESS_SIZE) {
        a.phase = KxtrAsic::IDLE;
        // With no finished load, or another address, the ASIC just goes back to idle.
        if (a.loaded && be24(a.collected, 0) == a.load_address) {
          a.running = true;
          note("ASIC loader running", t);
        }
      }
      return;
  }
}
