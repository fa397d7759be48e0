// Feeds arbitrary bytes from the radio's side into the receiver: whatever arrives, the
// receiver never reads or writes outside its buffers and always returns.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_line.h"
#include "radio/link/link.h"

namespace {

// Delivers the input in pieces; a byte 0xFE in the input is a pause of 3 ticks.
class FuzzPeer : public LinePeer {
 public:
  FuzzPeer(const uint8_t* data, size_t n, uint64_t start) : at_(start) {
    for (size_t i = 0; i < n; ++i) {
      if (data[i] == 0xFE) {
        at_ += clock_ticks_to_ns(3);
        continue;
      }
      outs_.push_back({at_, data[i]});
    }
  }
  void receive(const uint8_t*, size_t, uint64_t) override {}
  void transmit(uint64_t now, std::vector<uint8_t>& out) override {
    while (next_ < outs_.size() && outs_[next_].at <= now) out.push_back(outs_[next_++].byte);
  }
  uint64_t next_output_ns(uint64_t) override {
    return next_ < outs_.size() ? outs_[next_].at : UINT64_MAX;
  }

 private:
  struct Out {
    uint64_t at;
    uint8_t byte;
  };
  uint64_t at_;
  std::vector<Out> outs_;
  size_t next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  FakeClock clock;
  clock_install(&clock);
  {
    FuzzPeer peer(data + 2, size - 2, clock.monotonic_ns());
    auto link = std::make_unique<Link>();
    uint16_t packet =
        static_cast<uint16_t>(LINK_PACKET_MIN + data[1] % (LINK_PACKET_MAX - LINK_PACKET_MIN + 1));
    link_setup(*link, serial_line_open(peer), packet);
    link_protocol_set(*link, (data[0] & 1) ? LINK_PROTOCOL_LOADER : LINK_PROTOCOL_APPLICATION);
    int result = LINK_SYN;
    for (int pass = 0; pass < 8 && result == LINK_SYN; ++pass) {
      result = link_receive(*link, link->address, 18);
      if (link->rx.count > LINK_RING_SIZE || link->receiver.frame_pos > LINK_FRAME_BUFFER_SIZE)
        std::abort();
      if (data[0] & 2) link_rx_consume(*link, link->rx.count);
    }
    link_reply_wait(*link, 18);
  }
  clock_install(nullptr);
  return 0;
}
