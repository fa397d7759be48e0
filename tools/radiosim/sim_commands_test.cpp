// The simulated radio's commands, driven through the tests' own PC side.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/radiosim/radiosim.h"
#include "tools/radiosim/sim_testutil.h"

using namespace simtest;

namespace {

using Bytes = std::vector<uint8_t>;

// A radio with an open link.
struct Session {
  // The link is opened here, so a test's first command can follow at once; the handshake's result
  // is not checked.
  explicit Session(const SimProfile& p, const SimFaults& f = {}) : sim(p, f), pc(sim, clock) {
    pc.handshake();
  }
  // Sends one command and returns the first message that comes back. The reads 0x03, 0x11 and 0x1D
  // answer with data and then a status message, so the test must fetch the second one itself. A
  // failed exchange is recorded but does not end the test.
  Bytes ask(const Bytes& cmd) {
    Bytes reply;
    EXPECT_TRUE(pc.command(cmd, reply)) << "command " << int(cmd[0]);
    return reply;
  }
  // The order matters: members are built as declared, and pc is built from sim and clock.
  RadioSim sim;
  FakeClock clock;
  PcLink pc;
};

// Reads a big-endian word, so 00 04 04 00 gives 0x40400. The caller must make sure that at + 3
// lies inside the block.
uint32_t be32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Builds command, 16-bit length, data. The announced length is separate from the data size so that
// a test can make them disagree: 3004 goes out as 0B BC even when only 3001 bytes follow.
Bytes with_length(uint8_t cmd, const Bytes& data, size_t announced) {
  Bytes m(3 + data.size());
  m[0] = cmd;
  m[1] = uint8_t(announced >> 8);
  m[2] = uint8_t(announced);
  std::copy(data.begin(), data.end(), m.begin() + 3);
  return m;
}

// Data that exercises the stuffing rules of both flavours.
Bytes awkward(size_t n) {
  Bytes d(n);
  // 29 is odd, so the pattern runs through all 256 byte values before it repeats.
  for (size_t i = 0; i < n; ++i) d[i] = uint8_t(i * 29 + 1);
  // Every 17th position starts a control pair. 17 is odd, so the pairs alternate: DLE ENQ at 0,
  // DLE EOT at 17, DLE ENQ at 34. The bound leaves room for the second byte.
  for (size_t i = 0; i + 1 < n; i += 17) {
    d[i] = DLE;
    d[i + 1] = i % 2 ? EOT : ENQ;
  }
  return d;
}

// word0 is the first word of the information block; idN is byte N of the part that follows its two
// words.
struct InfoCase {
  const char* profile;
  SimMode mode;
  uint16_t word0;
  uint8_t id0, id1, id4, id5, id6, id8, id10;
};

TEST(SimCommands, InformationBlockDescribesTheRadio) {
  const InfoCase cases[] = {
      {"qvr2", SimMode::APPLICATION, 0x00B4, 4, 8, 3, 1, 14, 4, 2},
      {"taven", SimMode::APPLICATION, 0x00B4, 4, 8, 3, 2, 14, 4, 8},
      {"rom6", SimMode::APPLICATION, 0x00B4, 4, 6, 3, 1, 14, 2, 2},
      {"qvr2", SimMode::LOADER, 0x00B4, 4, 6, 0, 1, 14, 4, 2},    // loader alone: mode 3
      {"qvr2", SimMode::RAM_BOOT, 0x9090, 0, 7, 3, 1, 14, 4, 2},  // needs its RAM loader
  };
  for (const InfoCase& c : cases) {
    // The mode is set before the session is built, because the simulator is constructed from the
    // profile.
    SimProfile p = test_profile(c.profile);
    p.mode = c.mode;
    Session s(p);
    Bytes r = s.ask({0x02, 0x01});
    ASSERT_EQ(r.size(), 19u) << c.profile;
    // One status byte and two 16-bit words come first, so the id bytes start at 5; the whole reply
    // is 1 + 18 = 19 bytes.
    const uint8_t* id = &r[5];
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1] << 8 | r[2], c.word0) << c.profile;
    EXPECT_EQ(r[3] << 8 | r[4], 3);
    EXPECT_EQ(id[0], c.id0) << c.profile;
    EXPECT_EQ(id[1], c.id1) << c.profile;
    EXPECT_EQ(id[4], c.id4) << c.profile;
    EXPECT_EQ(id[5], c.id5) << c.profile;
    EXPECT_EQ(id[6], c.id6) << c.profile;
    EXPECT_EQ(id[8], c.id8) << c.profile;
    // The EEPROM size in KiB: 2048 bytes give 2.
    EXPECT_EQ(id[10], c.id10) << c.profile;
  }
}

TEST(SimCommands, CapabilityAndCodeFlags) {
  SimProfile p = test_profile();
  // 200 lies far outside the eight-entry rate table; the capability reply must pass the profile's
  // value on as it stands.
  p.max_rate_index = 200;
  Session app(p);
  EXPECT_EQ(app.ask({0x02, 0x00}), (Bytes{0, 200, 0, 0, 1}));
  EXPECT_EQ(app.ask({0x02, 0x02}), (Bytes{0, 0, 0}));
  EXPECT_EQ(app.ask({0x02, 0x03}), (Bytes{19}));
  p.mode = SimMode::LOADER;
  Session bare(p);
  EXPECT_EQ(bare.ask({0x02, 0x00}), (Bytes{0, 200, 0, 0, 0}));
  // Both flags mean that code is absent, the reverse of the last byte of the capability reply.
  EXPECT_EQ(bare.ask({0x02, 0x02}), (Bytes{0, 1, 1}));
}

struct StatusCase {
  int length;
  uint8_t flash_size_code;
  // The short form adds 0x40000, and another 0x40000 when the size code is above 4: 0x400 becomes
  // 0x40400 for code 4 and 0x80400 for code 8.
  uint32_t base_field;  // bytes 16..19, for a flash base of 0x400 (code of 1024 bytes)
  // The size code times 65536, so 4 gives 0x40000 and 0 gives 0.
  uint32_t end_field;   // bytes 33..36 (long form only)
};

TEST(SimCommands, StatusReplyForms) {
  const StatusCase cases[] = {
      {58, 4, 0x400, 0x40000}, {40, 4, 0x40400, 0}, {40, 8, 0x80400, 0},
      {33, 4, 0x40400, 0},     {58, 0, 0x400, 0},  // invalid flash size
  };
  for (const StatusCase& c : cases) {
    SimProfile p = test_profile();
    p.status_length = c.length;
    p.flash_size_code = c.flash_size_code;
    Session s(p);
    Bytes r = s.ask({0x1B});
    ASSERT_EQ(r.size(), size_t(c.length) + 1) << c.length;
    const Bytes d(r.begin() + 1, r.end());
    EXPECT_EQ(be32(d, 16), c.base_field) << c.length << " " << int(c.flash_size_code);
    EXPECT_EQ(Bytes(d.begin() + 20, d.begin() + 26), (Bytes{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}));
    EXPECT_EQ(Bytes(d.begin() + 26, d.begin() + 30), (Bytes{'E', 13, 3, 50}));
    EXPECT_EQ(d[31], 'E');
    // The field ends at byte 36, which a 33-byte reply does not hold.
    if (c.length >= 58) {
      EXPECT_EQ(be32(d, 33), c.end_field);
    }
  }
}

TEST(SimCommands, FlashDataWriteReadsBackByteIdentical) {
  for (const char* name : {"qvr2", "rom6"}) {
    Session s(test_profile(name));
    Bytes image = awkward(3001);
    image[0] = 0x00;  // a personality image starts with a table object header
    image[1] = 0x00;
    image[2] = 0xFF;
    image[3] = 0xFF;
    uint32_t base = s.sim.flash_base();
    // 3001 bytes are sent but 3004 announced: the base moves by the announced length, while the
    // block reads back with the 3001 bytes that came.
    EXPECT_EQ(s.ask(with_length(0x15, image, 3004)), (Bytes{10})) << name;
    EXPECT_EQ(s.sim.flash_personality(), image) << name;
    EXPECT_EQ(s.sim.flash_base(), base + 3004) << name;
    EXPECT_EQ(s.ask({0x11}), image) << name;
    Bytes status;
    // The status message behind the data has to be fetched before the next command is asked.
    ASSERT_TRUE(s.pc.receive_message(status)) << name;
    EXPECT_EQ(status, Bytes{0}) << name;
    // A newer personality replaces the old one, whose room becomes a gap.
    Bytes second(100, 0x22);
    second[0] = 0x10;  // the flag byte of some first tables
    second[1] = 0x00;
    second[2] = 0xFF;
    second[3] = 0xFF;
    EXPECT_EQ(s.ask(with_length(0x15, second, 102)), (Bytes{10}));
    EXPECT_EQ(s.sim.flash_personality(), second);
    ASSERT_EQ(s.sim.flash_blocks().size(), 2u);
    // The replaced block stays in the list, only no longer live.
    EXPECT_FALSE(s.sim.flash_blocks()[0].live);
  }
}

TEST(SimCommands, FlashSkipAndFullFlash) {
  Session s(test_profile());
  uint32_t base = s.sim.flash_base();
  EXPECT_EQ(s.ask({0x15, 0x10, 0x00}), (Bytes{0}));  // length alone: skip 0x1000 bytes
  EXPECT_EQ(s.sim.flash_base(), base + 0x1000);
  uint32_t free = s.sim.flash_capacity() - s.sim.flash_base();
  EXPECT_EQ(s.ask(with_length(0x15, Bytes(10, 1), 0xFFFE)), (Bytes{10}));
  // Each write reserves 0xFFFE bytes for 10 bytes of data, so the flash fills quickly. The ASSERT
  // also ends the test if a write is refused, when the loop might otherwise never finish.
  while (s.sim.flash_capacity() - s.sim.flash_base() >= 0xFFFE) {
    ASSERT_EQ(s.ask(with_length(0x15, Bytes(10, 1), 0xFFFE)), (Bytes{10}));
  }
  EXPECT_LT(s.sim.flash_capacity() - s.sim.flash_base(), free);
  EXPECT_EQ(s.ask(with_length(0x15, Bytes(10, 1), 0xFFFE)), (Bytes{13}));
  // The lengths are compared before the flash is touched, so this gives 19 even though the flash
  // is nearly full.
  EXPECT_EQ(s.ask(with_length(0x15, Bytes(10, 1), 4)), (Bytes{19}));  // more data than announced
}

TEST(SimCommands, DirectoryAndNamedBlocks) {
  SimProfile p = test_profile();
  p.adi_block = true;
  Session s(p);
  Bytes r = s.ask({0x1C, 'A', 'D', '*', 0});
  // One status byte and a single 12-byte entry: page count (2), name (4), and bytes 4 to 9 of the
  // block's data (6).
  ASSERT_EQ(r.size(), 13u);
  EXPECT_EQ(r[0], 0);
  EXPECT_EQ(Bytes(r.begin() + 3, r.begin() + 7), (Bytes{'A', 'D', 'I', '1'}));
  EXPECT_EQ(Bytes(r.begin() + 7, r.end()), (Bytes{0x00, 0x03, 0x00, 0x0C, 0x00, 0x01}));
  EXPECT_EQ(s.ask({0x1C, 'X', 'Y', 'Z', 0}), (Bytes{21}));
  EXPECT_EQ(s.ask({0x15, 0x00, 0x40}), (Bytes{0}));  // a gap
  // A pattern starting with 0 also lists blocks that are not live: 1 + 2 * 12 = 25.
  EXPECT_EQ(s.ask({0x1C, 0, 0, 0, 0}).size(), 25u);  // everything, the gap included
  Bytes block = s.ask({0x1D, 'A', 'D', '*', 0});
  EXPECT_EQ(block, s.sim.flash_block("ADI1"));
  EXPECT_EQ(block.size(), 4096u);
  Bytes status;
  ASSERT_TRUE(s.pc.receive_message(status));
  EXPECT_EQ(status, Bytes{0});
  EXPECT_EQ(s.ask({0x1D, 'D', 'S', 'P', '1'}), (Bytes{21}));
  EXPECT_EQ(s.ask({0x11}), (Bytes{21}));  // no personality written yet
}

TEST(SimCommands, CodeWriteReplacesCodeAndFlash) {
  SimProfile p = test_profile();
  p.adi_block = true;
  p.program_delay_ns = ms(300);
  Session s(p);
  Bytes code = awkward(5000);
  // Bytes 4 to 7 of the code are its identity, which the status reply and code_identity() show
  // again below.
  code[4] = 'E';
  code[5] = 14;
  code[6] = 3;
  code[7] = 2;
  Bytes m = {0x04};
  m.insert(m.end(), code.begin(), code.end());
  ASSERT_EQ(s.pc.send_message(m), ACK);
  // The message is acknowledged before programming ends, so the delay is measured from here to the
  // reply's frame.
  uint64_t acked = s.clock.monotonic_ns();
  Bytes r;
  ASSERT_TRUE(s.pc.receive_message(r, ticks(10)));
  EXPECT_EQ(r, Bytes{10});
  EXPECT_GE(s.pc.frames_seen.back().at - acked, ms(300));
  EXPECT_EQ(s.sim.code(), code);
  EXPECT_TRUE(s.sim.flash_blocks().empty());  // the ADI block went with the old code
  SimCodeIdentity id = s.sim.code_identity();
  EXPECT_EQ(id.group, 14);
  EXPECT_EQ(id.revision, 2);
  Bytes st = s.ask({0x1B});
  EXPECT_EQ(Bytes(st.begin() + 27, st.begin() + 31), (Bytes{'E', 14, 3, 2}));
  EXPECT_EQ(s.ask({0x03}), code);
  ASSERT_TRUE(s.pc.receive_message(r));
  EXPECT_EQ(r, Bytes{0});
}

TEST(SimCommands, InterruptedCodeWriteLeavesTheLoader) {
  Session s(test_profile());
  Bytes m = {0x04};
  Bytes code = awkward(2000);
  m.insert(m.end(), code.begin(), code.end());
  // The frames are built by hand so that only the first of them can be sent.
  std::vector<Bytes> frames = pc_frames(m, false, s.pc.tx_control);
  s.pc.send(frames[0]);
  PcEvent ev;
  ASSERT_TRUE(s.pc.next(ev, ticks(8)));
  EXPECT_EQ(ev.code, ACK);
  s.pc.send({DLE, EOT});  // the PC gives up half-way
  Bytes r;
  ASSERT_TRUE(s.pc.receive_message(r));
  EXPECT_EQ(r, Bytes{16});
  EXPECT_TRUE(s.sim.code().empty());
  Bytes st = s.ask({0x1B});
  // The 1 skips the status byte.
  EXPECT_EQ(st[1 + 27], 153);  // the interrupted-download mark
  EXPECT_EQ(s.ask({0x03}), Bytes{20});
  EXPECT_EQ(s.pc.handshake(), ENQ);  // its loader answers from now on
}

TEST(SimCommands, EepromWriteAndRead) {
  Session s(test_profile());
  Bytes data = awkward(300);
  // Address 0x0100, length 0x012C = 300.
  Bytes m = {0x18, 0x01, 0x00, 0x01, 0x2C};
  m.insert(m.end(), data.begin(), data.end());
  EXPECT_EQ(s.ask(m), Bytes{10});
  EXPECT_EQ(s.ask({0x17, 0x01, 0x00, 0x01, 0x2C}), data);
  EXPECT_EQ(Bytes(s.sim.eeprom().begin() + 0x100, s.sim.eeprom().begin() + 0x100 + 300), data);
  // 0x7F0 + 0x20 = 2064; the write below ends at 2049, a single byte too far.
  EXPECT_EQ(s.ask({0x17, 0x07, 0xF0, 0x00, 0x20}), Bytes{22});  // past the end of 2048
  EXPECT_EQ(s.ask({0x18, 0x07, 0xFF, 0x00, 0x02, 1, 2}), Bytes{22});
  // Three bytes are announced and two sent; the length is checked before the range.
  EXPECT_EQ(s.ask({0x18, 0x00, 0x10, 0x00, 0x03, 1, 2}), Bytes{19});  // short data
}

TEST(SimCommands, FactoryTrackingRecordAndTableChain) {
  Session s(test_profile());
  const Bytes& e = s.sim.eeprom();
  EXPECT_EQ(e[0] << 8 | e[1], 74);
  EXPECT_EQ(Bytes(e.begin() + 2, e.begin() + 8), (Bytes{0, 0, 0xFF, 0xFF, 0x00, 0x0D}));
  unsigned sum = 0;
  // These 62 bytes include their own check byte, so they add up to 0 modulo 256.
  for (int i = 12; i < 74; ++i) sum += e[i];  // record offsets 10..71
  EXPECT_EQ(sum % 256, 0u);
  EXPECT_EQ(be32(e, 14), 806000000u);  // band split 14: TX low 806 MHz
  EXPECT_EQ(e[2 + 45], 'E');
  // The reply gives the object's address, 2, and the length without its 10-byte header: 72 - 10 =
  // 62.
  EXPECT_EQ(s.ask({0x30, 0x00, 0x0D}), (Bytes{0, 0x00, 0x02, 0x00, 62}));
  EXPECT_EQ(s.ask({0x30, 0x00, 0xAA}), (Bytes{0, 0xFF, 0xFF, 0x00, 0x00}));
  // A second object behind the first is found at the next even address.
  Bytes obj = {0, 0, 0xFF, 0xFF, 0x00, 0xAC, 0x04, 0x24, 0x00, 0x00};
  // A 10-byte header and 32 bytes of content, the length expected from the last query.
  obj.resize(42, 0);
  Bytes m = {0x18, 0x00, 74, 0x00, uint8_t(obj.size())};
  m.insert(m.end(), obj.begin(), obj.end());
  ASSERT_EQ(s.ask(m), Bytes{10});
  // The word at 0 holds the address behind the chain; it moves to 74 + 42 = 116 to take in the new
  // object.
  ASSERT_EQ(s.ask({0x18, 0x00, 0x00, 0x00, 0x02, 0x00, 116}), Bytes{10});
  EXPECT_EQ(s.ask({0x30, 0x00, 0xAC}), (Bytes{0, 0x00, 74, 0x00, 32}));
}

TEST(SimCommands, EepromPersonalityStandsBehindTheChain) {
  Session s(test_profile());
  Bytes image = awkward(500);
  EXPECT_EQ(s.ask(with_length(0x16, image, 500)), Bytes{10});
  const Bytes& e = s.sim.eeprom();
  // The length word is stored along with the data, so the image itself starts at 76.
  EXPECT_EQ(e[74] << 8 | e[75], 500);
  EXPECT_EQ(Bytes(e.begin() + 76, e.begin() + 576), image);
  EXPECT_EQ(s.ask({0x12}), image);
  // Unlike 0x15, this command wants the announced length to match exactly.
  EXPECT_EQ(s.ask(with_length(0x16, image, 499)), Bytes{19});
  // 74 + 2 + 2000 = 2076, more than the 2048 bytes there are.
  EXPECT_EQ(s.ask(with_length(0x16, awkward(2000), 2000)), Bytes{22});  // does not fit
}

TEST(SimCommands, RamBootLoaderDownloadAndStart) {
  SimProfile p = test_profile();
  p.mode = SimMode::RAM_BOOT;
  Session s(p);
  EXPECT_EQ(s.ask({0x1B}), Bytes{20});
  Bytes far = {0x07, 0x00, 0x04, 0x00, 0x00, 1, 2, 3};
  EXPECT_EQ(s.ask(far), Bytes{19});  // 0x07 cannot reach 0x40000
  Bytes loader = {0x07, 0x00, 0x00, 0xD4, 0x00};
  Bytes body = awkward(3010);
  loader.insert(loader.end(), body.begin(), body.end());
  EXPECT_EQ(s.ask(loader), Bytes{10});
  // The address must equal the one downloaded to, 0xD400, or the loader is not started. Since no
  // reply follows, ask() would fail here.
  EXPECT_EQ(s.pc.send_message({0x08, 0x00, 0x00, 0xD4, 0x00}), ACK);
  EXPECT_TRUE(s.pc.collect(ticks(18)).empty());  // execute has no reply
  Bytes info = s.ask({0x02, 0x01});
  // With the loader running, the profile's own id takes the place of 0x9090.
  EXPECT_EQ(info[1] << 8 | info[2], 0x00B4);
  EXPECT_EQ(info[5], 4);
  EXPECT_EQ(info[6], 8);
  EXPECT_EQ(s.ask({0x1B}).size(), 59u);
}

TEST(SimCommands, RunCodeEndsTheSession) {
  Session s(test_profile());
  EXPECT_EQ(s.pc.send_message({0x1A}), ACK);
  EXPECT_TRUE(s.pc.collect(ticks(18)).empty());
  EXPECT_EQ(s.sim.counters().run_code, 1);
  EXPECT_FALSE(s.sim.connected());
  // 0 means that no acknowledgement came; only a new handshake connects the radio again.
  EXPECT_EQ(s.pc.send_message({0x02, 0x01}), 0);  // it no longer listens
  EXPECT_EQ(s.pc.handshake(), ACK);
}

TEST(SimCommands, UnknownCommandsAreInvalid) {
  Session s(test_profile());
  // 0x1E and 0x55 are not in the command table; 0x02 is, but comes here without its second byte.
  for (const Bytes& m : {Bytes{0x1E, 0, 0}, Bytes{0x55}, Bytes{0x02}}) {
    EXPECT_EQ(s.ask(m), Bytes{19}) << int(m[0]);
  }
  // Refused commands are recorded too, each with the status it was answered with.
  ASSERT_EQ(s.sim.commands().size(), 3u);
  EXPECT_EQ(s.sim.commands()[1].key, 0x55);
  EXPECT_EQ(s.sim.commands()[1].status, 19);
}

}  // namespace
