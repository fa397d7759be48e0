// Whole PC-side command sequences against the simulated radio: connecting with a rate
// change, writing a personality, reading it back in a new session, and inserting an
// EEPROM record in front of the EEPROM personality.
#include <gtest/gtest.h>

#include "tools/radiosim/radiosim.h"
#include "tools/radiosim/sim_testutil.h"

using namespace simtest;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ask(PcLink& pc, const Bytes& cmd) {
  Bytes reply;
  EXPECT_TRUE(pc.command(cmd, reply)) << "command " << int(cmd[0]);
  return reply;
}

Bytes with16(Bytes head, uint32_t a, uint32_t b = 0x10000, const Bytes& data = {}) {
  head.push_back(uint8_t(a >> 8));
  head.push_back(uint8_t(a));
  if (b < 0x10000) {
    head.push_back(uint8_t(b >> 8));
    head.push_back(uint8_t(b));
  }
  head.insert(head.end(), data.begin(), data.end());
  return head;
}

uint32_t be32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The connect of the session: handshake at 9600, information, code flags, capability,
// rate change to 38400 (the PC switches on the acknowledgement), status.
Bytes connect(RadioSim& sim, PcLink& pc) {
  sim.line_changed(9600, 1, true, false);
  EXPECT_EQ(pc.handshake(), ACK);
  EXPECT_EQ(ask(pc, {0x02, 0x01}).size(), 19u);
  EXPECT_EQ(ask(pc, {0x02, 0x02}), (Bytes{0, 0, 0}));
  Bytes cap = ask(pc, {0x02, 0x00});
  EXPECT_EQ(cap[1], 6);
  EXPECT_EQ(pc.send_message({0x00, 6}), ACK);
  sim.line_changed(38400, 1, true, false);
  Bytes reply;
  EXPECT_TRUE(pc.receive_message(reply));
  EXPECT_EQ(reply, Bytes{23});
  Bytes status = ask(pc, {0x1B});
  EXPECT_EQ(status.size(), 59u);
  return status;
}

Bytes image(size_t n, uint8_t seed) {
  Bytes d(n);
  for (size_t i = 0; i < n; ++i) d[i] = uint8_t(i * seed + (i >> 3));
  d[0] = 0x00;
  d[1] = 0x00;
  d[2] = 0xFF;
  d[3] = 0xFF;
  return d;
}

TEST(SimRoads, WriteThenReadInANewSession) {
  TempDir dir;
  const Bytes flash = image(3001, 13), eeprom = image(700, 7);
  {
    RadioSim sim(test_profile(), {}, dir.path());
    FakeClock clock;
    PcLink pc(sim, clock);
    Bytes status = connect(sim, pc);
    uint32_t base = be32(status, 17), end = be32(status, 34);
    ASSERT_GE(end - base, flash.size() + 2);  // the fit check
    // Flash: status again, no sector skip needed (the room to 64 KiB is enough), the data.
    ASSERT_EQ(ask(pc, {0x1B}).size(), 59u);
    ASSERT_LE(flash.size() + 3, 0x10000 - (base & 0xFFFF));
    EXPECT_EQ(ask(pc, with16({0x15}, 3004, 0x10000, flash)), Bytes{10});
    // EEPROM: group data and key encryption tables asked for (absent), then the image.
    EXPECT_EQ(ask(pc, {0x30, 0x00, 0xAC}), (Bytes{0, 0xFF, 0xFF, 0, 0}));
    EXPECT_EQ(ask(pc, {0x30, 0x00, 0xAA}), (Bytes{0, 0xFF, 0xFF, 0, 0}));
    EXPECT_EQ(ask(pc, with16({0x16}, 700, 0x10000, eeprom)), Bytes{10});
    EXPECT_EQ(pc.send_message({0x1A}), ACK);
    EXPECT_FALSE(sim.connected());
  }
  RadioSim sim(test_profile(), {}, dir.path());
  FakeClock clock;
  PcLink pc(sim, clock);
  connect(sim, pc);
  EXPECT_EQ(ask(pc, {0x11}), flash);
  Bytes final_status;
  ASSERT_TRUE(pc.receive_message(final_status));
  EXPECT_EQ(final_status, Bytes{0});
  EXPECT_EQ(ask(pc, {0x12}), eeprom);
}

TEST(SimRoads, FlashSectorSkipBeforeALargeImage) {
  SimProfile p = test_profile();
  p.code_size = 0xF000;  // 4 KiB left in the first 64 KiB
  RadioSim sim(p);
  FakeClock clock;
  PcLink pc(sim, clock);
  Bytes status = connect(sim, pc);
  uint32_t base = be32(status, 17);
  ASSERT_EQ(base, 0xF000u);
  uint32_t skip = 0x10000 - (base & 0xFFFF);
  const Bytes flash = image(9000, 3);
  ASSERT_LE(skip, flash.size() + 2);
  EXPECT_EQ(ask(pc, with16({0x15}, skip)), Bytes{0});
  EXPECT_EQ(ask(pc, with16({0x15}, 9002, 0x10000, flash)), Bytes{10});
  Bytes after = ask(pc, {0x1B});
  EXPECT_EQ(be32(after, 17), 0x10000u + 9002);
  ASSERT_EQ(sim.flash_blocks().size(), 2u);
  EXPECT_EQ(sim.flash_blocks()[1].offset, 0x10000u);
}

// Inserting a table object (key encryption data, table 170) into the chain of a radio
// that holds an EEPROM personality, step by step as the PC's record write moves the data
// behind the chain's end.
TEST(SimRoads, RecordInsertMovesTheEepromPersonality) {
  RadioSim sim(test_profile("taven"));
  FakeClock clock;
  PcLink pc(sim, clock);
  Bytes status = connect(sim, pc);
  const Bytes personality = image(900, 5);
  ASSERT_EQ(ask(pc, with16({0x16}, 900, 0x10000, personality)), Bytes{10});
  Bytes object = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0xAA, 0x04, 0x84, 0x02, 0x46};
  object.resize(10 + 128 + 2 * 70, 0);  // 278 bytes
  const uint32_t length = uint32_t(object.size());

  EXPECT_EQ(ask(pc, {0x30, 0x00, 0xAA}), (Bytes{0, 0xFF, 0xFF, 0, 0}));  // not there yet
  ASSERT_NE(status[1 + 1], 0xFF);  // status bytes 1 and 3: the personality moves with the chain
  ASSERT_NE(status[1 + 3], 0xFF);
  Bytes end = ask(pc, with16({0x17}, 0, 2));
  uint32_t e = uint32_t(end[0] << 8 | end[1]);
  ASSERT_EQ(e, 74u);
  Bytes word = ask(pc, with16({0x17}, e, 2));
  uint32_t w = uint32_t(word[0] << 8 | word[1]);
  ASSERT_EQ(w, 900u);  // a personality block of that length follows
  Bytes moving = ask(pc, with16({0x17}, e, w + 2));
  EXPECT_EQ(ask(pc, with16({0x18}, e + length, w + 2, moving)), Bytes{10});
  EXPECT_EQ(ask(pc, with16({0x18}, 0, 2, {uint8_t((e + length) >> 8), uint8_t(e + length)})),
            Bytes{10});
  Bytes reread = ask(pc, {0x12});
  EXPECT_EQ(reread, personality);
  EXPECT_EQ(ask(pc, with16({0x16}, w, 0x10000, reread)), Bytes{10});
  EXPECT_EQ(ask(pc, with16({0x18}, e, length, object)), Bytes{10});

  EXPECT_EQ(ask(pc, {0x30, 0x00, 0xAA}),
            (Bytes{0, 0x00, 74, uint8_t((length - 10) >> 8), uint8_t(length - 10)}));
  EXPECT_EQ(ask(pc, {0x30, 0x00, 0x0D}), (Bytes{0, 0x00, 0x02, 0x00, 62}));
  EXPECT_EQ(ask(pc, {0x12}), personality);
}

}  // namespace
