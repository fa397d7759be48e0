// Frame building: size rules, DLE doubling, control bytes and the CRC.
#include "radio/link/link_frame.h"

#include <gtest/gtest.h>

#include <random>

#include "radio/link/link_testutil.h"
#include "shared/personality/utils.h"

namespace {

// Parallel vectors: frames[i] was sent with controls[i].
struct Built {
  std::vector<Bytes> frames;
  Bytes controls;  // control byte of each frame
};

// Builds every frame of one message as the sender would, each acknowledged at once.
Built build_message(const Bytes& data, bool loader, uint16_t packet = 256, uint8_t control = 0,
                    size_t ring_start = 0) {
  LinkTransfer t;
  t.packet_size = packet;
  t.control = loader ? LINK_LOADER_CONTROL_START : control;
  // Moving read and write together keeps the ring empty while choosing where the data lands, so a
  // start near the end makes the message wrap.
  t.read = t.write = ring_start;
  // The put takes only what fits, so data longer than the ring would be cut without notice here.
  link_ring_put(t, data.data(), data.size());
  t.state = LINK_TX_FIRST_LAST;
  Built out;
  std::array<uint8_t, LINK_FRAME_BUFFER_SIZE> frame{};
  // The guard ends the loop even if the builder stops making progress; an empty message has count
  // 0 and yields no frame.
  for (int guard = 0; guard < 1000 && t.count > 0; ++guard) {
    uint16_t remaining = 0;
    size_t len = link_frame_build(t, loader ? 2 : 0xFF, loader, frame, remaining);
    EXPECT_LE(len, packet);
    out.frames.emplace_back(frame.begin(), frame.begin() + static_cast<long>(len));
    // Index 3 follows DLE, SOH or STX, and the address.
    out.controls.push_back(frame[3]);
    // The builder changes the control byte only on a first frame; the alternation between frames
    // is left to its caller.
    t.control ^= 1;
    // The builder advances read but leaves count alone. Without this store the next call would
    // pack bytes beyond the message.
    t.count = remaining;
    // Staying in the first state would give later frames SOH, another control adjustment and, in
    // the application protocol, another marker.
    if (t.state == LINK_TX_FIRST_LAST) t.state = LINK_TX_LATER_LAST;
  }
  return out;
}

Bytes filled(size_t n, uint8_t b) {
  return Bytes(n, b);
}

// Both vectors hold one entry per expected frame, so their length also states the frame count.
struct SizeCase {
  const char* name;
  Bytes data;
  bool loader;
  std::vector<size_t> data_per_frame;  // unstuffed data bytes in each frame
  std::vector<size_t> frame_lengths;   // bytes on the wire, CRC included
};

TEST(LinkFrame, SizeRules) {
  // An application first frame has 256 - 8 - 2 = 246 data positions. After 245 letters one is
  // left, too few for a doubled DLE, so the frame closes at 255 bytes and the next carries DLE DLE
  // B, 3 + 8 = 11 bytes.
  Bytes dle_last = filled(245, 'A');
  dle_last.push_back(0x10);
  dle_last.push_back('B');
  // The loader must split after the DLE: a, DLE, DLE plus 8 makes 11 bytes, then 0x04 and b make
  // 10. The application keeps all four together: 5 bytes as sent, 8 overhead and 2 marker make 15.
  Bytes loader_eot = {'a', 0x10, 0x04, 'b'};
  Bytes loader_enq = {0x10, 0x05};
  // In the all-DLE rows each byte costs two positions: 246 / 2 = 123 in the application's first
  // frame, 248 / 2 = 124 in a full later one, and the remaining 53 take 106 + 8 = 114 bytes.
  const SizeCase cases[] = {
      {"248 plain bytes, application", filled(248, 'x'), false, {246, 2}, {256, 10}},
      {"248 plain bytes, loader", filled(248, 'x'), true, {248}, {256}},
      {"all DLE, application", filled(300, 0x10), false, {123, 124, 53}, {256, 256, 114}},
      {"all DLE, loader", filled(300, 0x10), true, {124, 124, 52}, {256, 256, 112}},
      {"DLE in the last free position opens the next frame", dle_last, false, {245, 2}, {255, 11}},
      {"loader DLE then EOT", loader_eot, true, {2, 2}, {11, 10}},
      {"loader DLE then ENQ", loader_enq, true, {1, 1}, {10, 9}},
      {"application DLE then EOT stays together", loader_eot, false, {4}, {15}},
      {"an empty message makes no frame", {}, false, {}, {}},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Built b = build_message(c.data, c.loader);
    // Fatal on a mismatch, because the loop below indexes the expected vectors by frame number.
    ASSERT_EQ(b.frames.size(), c.data_per_frame.size());
    Bytes joined;
    for (size_t i = 0; i < b.frames.size(); ++i) {
      DecodedFrame d = decode_frame(b.frames[i], !c.loader);
      EXPECT_TRUE(d.well_formed && d.crc_ok && d.marker_ok) << "frame " << i;
      EXPECT_EQ(d.first, i == 0);
      EXPECT_EQ(d.last, i + 1 == b.frames.size());
      EXPECT_EQ(d.address, c.loader ? 2 : 0xFF);
      EXPECT_EQ(d.data.size(), c.data_per_frame[i]) << "frame " << i;
      EXPECT_EQ(b.frames[i].size(), c.frame_lengths[i]) << "frame " << i;
      joined.insert(joined.end(), d.data.begin(), d.data.end());
    }
    EXPECT_EQ(joined, c.data);
  }
}

TEST(LinkFrame, DleThatDoesNotFitStartsTheNextFrameDoubled) {
  Bytes data = filled(245, 'A');
  data.push_back(0x10);
  Built b = build_message(data, false);
  ASSERT_EQ(b.frames.size(), 2u);
  // Second frame: DLE STX FF ctl DLE DLE DLE ETB crc crc
  const Bytes& f = b.frames[1];
  // Checked before the indexing below. Positions 4 and 5 are the doubled data byte; 6 and 7 are
  // the trailer.
  ASSERT_EQ(f.size(), 10u);
  EXPECT_EQ(f[4], 0x10);
  EXPECT_EQ(f[5], 0x10);
  EXPECT_EQ(f[6], 0x10);
  EXPECT_EQ(f[7], 0x17);
}

TEST(LinkFrame, ControlBytes) {
  // Application: the first frame clears bit 0 and adds 2; each acknowledged frame toggles.
  Built app = build_message(filled(600, 'x'), false, 256, 3);
  // From 3, clearing bit 0 gives 2 and adding 2 gives 4; the toggles then give 5 and 4. The 600
  // bytes split into 246, 248 and 106.
  EXPECT_EQ(app.controls, (Bytes{4, 5, 4}));
  Built app0 = build_message(filled(10, 'x'), false, 256, 0);
  EXPECT_EQ(app0.controls, (Bytes{2}));
  // Loader: '1' becomes '0' on the first frame and alternates.
  Built loader = build_message(filled(600, 'x'), true);
  EXPECT_EQ(loader.controls, (Bytes{'0', '1', '0'}));
  EXPECT_EQ(loader.frames[0][4], 'x');  // no 00 7F marker in the loader protocol
  EXPECT_EQ(app.frames[0][4], 0x00);
  EXPECT_EQ(app.frames[0][5], 0x7F);
  EXPECT_EQ(app.frames[1][4], 'x');  // only the first frame carries it
}

TEST(LinkFrame, LaterPartsEndWithEtxAndLastPartWithEtb) {
  struct Case {
    uint8_t state;
    uint8_t trailer;
  };
  const Case cases[] = {{LINK_TX_FIRST_LAST, LINK_ETB},
                        {LINK_TX_FIRST_MORE, LINK_ETX},
                        {LINK_TX_LATER_MORE, LINK_ETX},
                        {LINK_TX_LATER_LAST, LINK_ETB}};
  for (const Case& c : cases) {
    LinkTransfer t;
    Bytes data = {1, 2, 3};
    link_ring_put(t, data.data(), data.size());
    t.state = c.state;
    std::array<uint8_t, LINK_FRAME_BUFFER_SIZE> frame{};
    // A nonzero start proves that the builder itself writes the 0 checked below.
    uint16_t remaining = 99;
    size_t len = link_frame_build(t, 0xFF, false, frame, remaining);
    // The two CRC bytes come last, so the trailer code sits third from the end.
    EXPECT_EQ(frame[len - 3], c.trailer) << int(c.state);
    EXPECT_EQ(frame[1], c.state <= 2 ? LINK_SOH : LINK_STX);
    EXPECT_EQ(remaining, 0);
  }
}

TEST(LinkFrame, CrcIsX25OverTheBytesAsSentLowByteFirst) {
  const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(crc16_update(check, sizeof check, 0), 0x906E);

  Built with_dle = build_message(Bytes{0x10, 'a'}, true);
  Built without = build_message(Bytes{'a'}, true);
  const Bytes& f = with_dle.frames[0];
  uint16_t crc = crc16_update(f.data(), f.size() - 2, 0);
  EXPECT_EQ(f[f.size() - 2], crc & 0xFF);
  EXPECT_EQ(f[f.size() - 1], crc >> 8);
  EXPECT_NE(Bytes(f.end() - 2, f.end()),
            Bytes(without.frames[0].end() - 2, without.frames[0].end()));

  // The single-byte step, with the complements done by hand, agrees with the block form.
  uint16_t r = 0xFFFF;
  // Starting from 0xFFFF stands for the entry complement of a zero start, and the inversion below
  // for the exit one.
  for (uint8_t b : check) r = crc16_update_byte(b, r);
  EXPECT_EQ(static_cast<uint16_t>(~r), 0x906E);
}

TEST(LinkFrame, RoundTripsAcrossTheRingEndAndSmallPackets) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 rng(7);
  for (uint16_t packet : {uint16_t{16}, uint16_t{64}, uint16_t{256}}) {
    for (bool loader : {false, true}) {
      Bytes data(3000);
      for (uint8_t& b : data) {
        unsigned r = rng() % 6;  // plenty of DLE, EOT and ENQ among ordinary bytes
        b = r == 0 ? 0x10 : r == 1 ? 0x04 : r == 2 ? 0x05 : static_cast<uint8_t>(rng());
      }
      SCOPED_TRACE(::testing::Message() << "packet " << packet << " loader " << loader);
      // Only 100 positions remain before the ring's end, so the other 2900 bytes wrap to its
      // start.
      Built b = build_message(data, loader, packet, 0, LINK_RING_SIZE - 100);
      Bytes joined;
      for (const Bytes& f : b.frames) {
        DecodedFrame d = decode_frame(f, !loader);
        ASSERT_TRUE(d.well_formed && d.crc_ok);
        ASSERT_LE(f.size(), packet);
        joined.insert(joined.end(), d.data.begin(), d.data.end());
      }
      EXPECT_EQ(joined, data);
    }
  }
}

TEST(LinkFrame, RingHoldsItsWholeSizeAndWraps) {
  LinkTransfer t;
  Bytes data(LINK_RING_SIZE + 10, 'z');
  // A full ring has write back at 0, equal to read; only count distinguishes it from an empty one.
  EXPECT_EQ(link_ring_put(t, data.data(), data.size()), LINK_RING_SIZE);
  EXPECT_EQ(link_ring_free(t), 0u);
  uint8_t out[20];
  EXPECT_EQ(link_ring_get(t, out, 20), 20u);
  Bytes more = {1, 2, 3};
  EXPECT_EQ(link_ring_put(t, more.data(), more.size()), 3u);
  EXPECT_EQ(t.write, 3u);
  // The offset is 5102 and read is 20, so the position is 5122 % 5120 = 2, where the last appended
  // byte lies.
  EXPECT_EQ(link_ring_peek(t, t.count - 1), 3);
  EXPECT_EQ(link_ring_peek(t, t.count), 0);  // beyond the data
  // The null output drops the bytes, and the oversized request is limited to the 5103 held.
  EXPECT_EQ(link_ring_get(t, nullptr, 100000), LINK_RING_SIZE - 20 + 3);
  EXPECT_EQ(t.count, 0);
}

}  // namespace
