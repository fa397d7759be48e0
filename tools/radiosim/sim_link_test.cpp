// The simulated radio's link: handshake, flavours, rates, sequence rules and its sender.
#include <gtest/gtest.h>

#include "platform/serial_line.h"
#include "tools/radiosim/radiosim.h"
#include "tools/radiosim/sim_testutil.h"

using namespace simtest;

namespace {

// The answer and loader fields are the expected results; profile and mode are the inputs.
struct HandshakeCase {
  const char* profile;
  SimMode mode;
  int answer;
  bool loader;
};

// The mode alone does not settle the answer: rom6 in APPLICATION mode still answers ENQ and speaks
// the loader protocol, as qvr2 does in LOADER mode, while qvr2 in RAM_BOOT mode answers ACK like
// an application.
TEST(SimHandshake, AnswerDependsOnWhatTheRadioRuns) {
  const HandshakeCase cases[] = {
      {"qvr2", SimMode::APPLICATION, ACK, false}, {"taven", SimMode::APPLICATION, ACK, false},
      {"rom6", SimMode::APPLICATION, ENQ, true},  {"qvr2", SimMode::LOADER, ENQ, true},
      {"qvr2", SimMode::RAM_BOOT, ACK, false},
  };
  for (const HandshakeCase& c : cases) {
    SimProfile p = test_profile(c.profile);
    p.mode = c.mode;
    RadioSim sim(p);
    FakeClock clock;
    PcLink pc(sim, clock);
    EXPECT_EQ(pc.handshake(), c.answer) << c.profile;
    EXPECT_EQ(sim.loader_protocol(), c.loader) << c.profile;
    EXPECT_TRUE(sim.connected());
  }
}

TEST(SimHandshake, ApplicationLinkWaitsForCan) {
  RadioSim sim(test_profile());
  FakeClock clock;
  PcLink pc(sim, clock);
  // With false the handshake leaves out the closing DLE CAN, so the test can look at the state
  // before it and then send it by hand.
  ASSERT_EQ(pc.handshake(false), ACK);
  EXPECT_EQ(pc.send_message({0x02, 0x01}), 0);  // ignored until DLE CAN
  EXPECT_GE(sim.counters().protocol_errors, 1);
  pc.send({DLE, CAN});
  std::vector<uint8_t> reply;
  ASSERT_TRUE(pc.command({0x02, 0x01}, reply));
  EXPECT_EQ(reply.size(), 19u);
}

TEST(SimHandshake, FramesOfEachFlavour) {
  for (const char* name : {"qvr2", "rom6"}) {
    RadioSim sim(test_profile(name));
    FakeClock clock;
    PcLink pc(sim, clock);
    pc.handshake();
    std::vector<uint8_t> reply;
    ASSERT_TRUE(pc.command({0x02, 0x01}, reply)) << name;
    ASSERT_TRUE(pc.command({0x02, 0x00}, reply)) << name;
    ASSERT_EQ(pc.frames_seen.size(), 2u);
    // Both commands get one-frame replies, so entries 0 and 1 are the first frames of two separate
    // messages, not two frames of one.
    for (const PcEvent& f : pc.frames_seen) {
      EXPECT_TRUE(f.crc_ok);
      EXPECT_EQ(f.start, SOH);
      EXPECT_EQ(f.end, ETB);
    }
    if (pc.loader) {  // address 2, control '0' on every first frame, no marker
      EXPECT_EQ(pc.frames_seen[0].address, 2);
      EXPECT_EQ(pc.frames_seen[0].control, '0');
      EXPECT_EQ(pc.frames_seen[1].control, '0');
      EXPECT_EQ(pc.frames_seen[0].data[0], 0);  // the status byte comes first
    } else {  // address FF, message counter in bits 1..7, marker 00 7F
      EXPECT_EQ(pc.frames_seen[0].address, 0xFF);
      // Bit 0 is the frame sequence bit and is clear on a first frame, so message 1 gives 1 << 1 =
      // 2 and message 2 gives 2 << 1 = 4.
      EXPECT_EQ(pc.frames_seen[0].control, 2);
      EXPECT_EQ(pc.frames_seen[1].control, 4);
      EXPECT_EQ(pc.frames_seen[0].data[0], 0x00);
      EXPECT_EQ(pc.frames_seen[0].data[1], 0x7F);
    }
  }
}

TEST(SimHandshake, AnswersOnlyAtItsRates) {
  SimProfile p = test_profile();
  // The rates must be narrowed before the simulator is built from the profile.
  p.answer_rates = {38400};
  RadioSim sim(p);
  FakeClock clock;
  PcLink pc(sim, clock);
  for (int rate : {9600, 19200}) {
    sim.line_changed(rate, 1, false, false);
    EXPECT_EQ(pc.handshake(), 0) << rate;
  }
  EXPECT_GT(sim.counters().line_errors, 0);
  sim.line_changed(38400, 1, false, false);
  EXPECT_EQ(pc.handshake(), ACK);
  EXPECT_EQ(sim.rate(), 38400);
}

TEST(SimHandshake, FollowsAnewSessionBackToItsStartRate) {
  RadioSim sim(test_profile());
  FakeClock clock;
  PcLink pc(sim, clock);
  sim.line_changed(9600, 1, false, false);
  pc.handshake();
  // The ACK still comes at 9600 and the reply at the new rate, so the line change has to stand
  // between send_message and receive_message; pc.command would leave no room for it.
  ASSERT_EQ(pc.send_message({0x00, 6}), ACK);
  sim.line_changed(38400, 1, false, false);
  std::vector<uint8_t> reply;
  ASSERT_TRUE(pc.receive_message(reply));
  // No message tells the radio to go back. Only the PC's line changes, and the handshake at 9600
  // must bring the radio's rate down from 38400.
  sim.line_changed(9600, 1, false, false);  // the next session opens at 9600
  EXPECT_EQ(pc.handshake(), ACK);
  EXPECT_EQ(sim.rate(), 9600);
}

TEST(SimRate, ChangeIsAnsweredAtTheNewRate) {
  RadioSim sim(test_profile());
  FakeClock clock;
  PcLink pc(sim, clock);
  pc.handshake();
  std::vector<uint8_t> reply;
  ASSERT_TRUE(pc.command({0x00, 7}, reply));  // above the radio's highest index 6
  EXPECT_EQ(reply, std::vector<uint8_t>{19});
  EXPECT_EQ(sim.rate(), 9600);
  // Sent and received in two steps so that the moment of the ACK can be noted; the 50 ms are
  // counted from there to the reply frame.
  ASSERT_EQ(pc.send_message({0x00, 5}), ACK);
  uint64_t acked = clock.monotonic_ns();
  ASSERT_TRUE(pc.receive_message(reply));
  EXPECT_EQ(reply, std::vector<uint8_t>{23});
  EXPECT_EQ(sim.rate(), 19200);
  EXPECT_GE(pc.frames_seen.back().at - acked, ms(50));  // time for the PC to switch
}

TEST(SimRate, OutputIsPacedAtTheWireRate) {
  RadioSim sim(test_profile());
  // A DLE in the data goes out twice and would lengthen the frame, which would spoil the expected
  // time.
  sim.eeprom_store(0, std::vector<uint8_t>(200, 0x41));  // no DLE to double
  FakeClock clock;
  PcLink pc(sim, clock);
  pc.handshake();
  // The last two bytes are the big-endian byte count, here 00 C8 for 200.
  ASSERT_EQ(pc.send_message({0x17, 0x00, 0x00, 0x00, 200}), ACK);
  uint64_t start = clock.monotonic_ns();
  std::vector<uint8_t> reply;
  ASSERT_TRUE(pc.receive_message(reply));
  uint64_t took = pc.frames_seen.back().at - start;
  // 200 data bytes and 10 frame bytes at 10 bit times each, 9600 baud: about 219 ms.
  EXPECT_GE(took, ms(215));
  EXPECT_LE(took, ms(240));
}

TEST(SimReceiver, RepeatedFrameIsAcknowledgedAndDroppedOnce) {
  RadioSim sim(test_profile());
  FakeClock clock;
  PcLink pc(sim, clock);
  pc.handshake();
  // The frame is built once and sent raw, so both copies carry the same control byte; that is what
  // makes the second one a repeat and not a new message.
  std::vector<uint8_t> frame =
      pc_frames({0x18, 0x01, 0x00, 0x00, 0x01, 0x42}, false, pc.tx_control)[0];
  for (int i = 0; i < 2; ++i) {
    pc.send(frame);
    PcEvent ev;
    // The repeat must be acknowledged too: a sender repeats when it missed the first ACK, and
    // silence would make it go on repeating.
    ASSERT_TRUE(pc.next(ev, ticks(8)));
    EXPECT_EQ(ev.code, ACK);
  }
  EXPECT_EQ(sim.counters().repeats_received, 1);
  EXPECT_EQ(sim.commands().size(), 1u);
}

// The frames are built by hand with pc_frame, because PcLink's own numbering and marker would make
// them valid.
struct SequenceCase {
  const char* what;
  std::vector<uint8_t> frame;
};

TEST(SimReceiver, FramesAgainstTheProtocolAreRefused) {
  const SequenceCase cases[] = {
      {"no marker", pc_frame(SOH, 0xFF, 2, {0x02, 0x01}, ETB)},
      {"sequence bit set on a first frame", pc_frame(SOH, 0xFF, 3, {0x00, 0x7F, 0x02, 0x01}, ETB)},
      {"later frame without a first", pc_frame(STX, 0xFF, 3, {0x02, 0x01}, ETB)},
      {"longer than a packet", pc_frame(SOH, 0xFF, 2, std::vector<uint8_t>(300, 0x41), ETB)},
  };
  // A new simulator for each case keeps a refused frame from affecting the next. In the second
  // case control 3 is message counter 1 with the sequence bit set, where a first frame needs 2.
  for (const SequenceCase& c : cases) {
    RadioSim sim(test_profile());
    FakeClock clock;
    PcLink pc(sim, clock);
    pc.handshake();
    pc.send(c.frame);
    PcEvent ev;
    ASSERT_TRUE(pc.next(ev, ticks(8))) << c.what;
    EXPECT_EQ(ev.code, NAK) << c.what;
    EXPECT_TRUE(sim.commands().empty()) << c.what;
  }
}

TEST(SimReceiver, FrameCutOffIsAnsweredSyn) {
  RadioSim sim(test_profile());
  FakeClock clock;
  PcLink pc(sim, clock);
  pc.handshake();
  std::vector<uint8_t> f = pc_frames({0x02, 0x01}, false, pc.tx_control)[0];
  // Five bytes open a frame without finishing it. The radio can only notice this by waiting, hence
  // the lower bound of two ticks before its SYN.
  pc.send(std::vector<uint8_t>(f.begin(), f.begin() + 5));
  uint64_t sent = clock.monotonic_ns();
  PcEvent ev;
  ASSERT_TRUE(pc.next(ev, ticks(8)));
  EXPECT_EQ(ev.code, SYN);
  EXPECT_GE(ev.at - sent, ticks(2));
  // The receiver must have dropped the five bytes by now; joined to them, the new frame would not
  // pass.
  pc.send(f);  // the whole frame again is taken
  ASSERT_TRUE(pc.next(ev, ticks(8)));
  EXPECT_EQ(ev.code, ACK);
}

TEST(SimSender, MultiFrameReplyFollowsTheFrameRules) {
  SimProfile p = test_profile();
  RadioSim sim(p);
  // Every seventh byte from 0 to 994 is a DLE, at least 143 of the 1000, so doubling is exercised
  // across frame borders as well as inside frames.
  std::vector<uint8_t> pattern(1000);
  for (size_t i = 0; i < pattern.size(); ++i)
    pattern[i] = i % 7 == 0 ? DLE : static_cast<uint8_t>(i);
  sim.eeprom_store(0, pattern);
  FakeClock clock;
  PcLink pc(sim, clock);
  pc.handshake();
  std::vector<uint8_t> reply;
  // The count 03 E8 is 1000, the whole pattern.
  ASSERT_TRUE(pc.command({0x17, 0x00, 0x00, 0x03, 0xE8}, reply));
  EXPECT_EQ(reply, pattern);
  ASSERT_GE(pc.frames_seen.size(), 5u);
  // Bits 1 to 7 stay the same through one message and bit 0 alternates 0, 1, 0, 1 from the first
  // frame, so the two parts are checked apart.
  uint8_t high = pc.frames_seen[0].control & 0xFE;
  for (size_t i = 0; i < pc.frames_seen.size(); ++i) {
    const PcEvent& f = pc.frames_seen[i];
    EXPECT_EQ(f.start, i == 0 ? SOH : STX);
    EXPECT_EQ(f.end, i + 1 == pc.frames_seen.size() ? ETB : ETX);
    EXPECT_EQ(f.control & 1, i % 2);
    EXPECT_EQ(f.control & 0xFE, high);
  }
}

TEST(SimSender, UnansweredFrameIsSentTenTimesThenGivenUp) {
  RadioSim sim(test_profile());
  FakeClock clock;
  PcLink pc(sim, clock);
  pc.handshake();
  ASSERT_EQ(pc.send_message({0x02, 0x01}), ACK);
  uint64_t start = clock.monotonic_ns();
  PcEvent ev;
  // The wait of 20 ticks must be longer than the radio's pause between tries, or the loop would
  // end before the tenth frame. Events that are not frames add 0.
  int frames = 0;
  while (pc.next(ev, ticks(20))) frames += ev.frame;  // never acknowledged
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(sim.counters().messages_abandoned, 1);
  // The bound allows each of the ten tries 8 ticks and 40 ms, plus the last wait of 20 ticks that
  // finds nothing.
  EXPECT_LT(clock.monotonic_ns() - start, ticks(20) + 10 * (ticks(8) + ms(40)));
}

TEST(SimSender, NakAndSynMakeItSendTheSameFrameAgain) {
  RadioSim sim(test_profile());
  FakeClock clock;
  PcLink pc(sim, clock);
  pc.handshake();
  ASSERT_EQ(pc.send_message({0x02, 0x01}), ACK);
  PcEvent first, again;
  ASSERT_TRUE(pc.next(first, ticks(18)));
  // NAK and SYN both bring the same frame back but at different times: within 2 ticks after NAK,
  // and no sooner than 9 ticks after SYN.
  pc.send({DLE, NAK});
  ASSERT_TRUE(pc.next(again, ticks(2)));  // at once
  EXPECT_EQ(again.data, first.data);
  EXPECT_EQ(again.control, first.control);
  pc.send({DLE, SYN});
  uint64_t syn_at = clock.monotonic_ns();
  ASSERT_TRUE(pc.next(again, ticks(12)));
  EXPECT_GE(again.at - syn_at, ticks(9));
  pc.send({DLE, ACK});
  // The frame went out three times but counts as one message, and only once it is acknowledged.
  EXPECT_EQ(sim.counters().messages_sent, 1);
}

// The simulator as the platform's in-process line sees it: a handshake read with
// read_byte on the installed FakeClock.
struct ClockInstalled {
  // Being a destructor, the reset also runs when a failed ASSERT leaves the test early, so no
  // pointer to the dead FakeClock stays installed.
  explicit ClockInstalled(Clock* c) { clock_install(c); }
  ~ClockInstalled() { clock_install(nullptr); }
};

TEST(SimLine, WorksBehindTheInProcessSerialLine) {
  FakeClock clock;
  // Declared after the clock and before the simulator and port, so those two are destroyed while
  // the clock is still installed, and the clock itself goes last.
  ClockInstalled installed(&clock);
  RadioSim sim(test_profile());
  std::unique_ptr<SerialPort> port = serial_line_open(sim);
  ASSERT_TRUE(port->set_line(9600, 1));
  const uint8_t eot[2] = {DLE, EOT}, enq[2] = {DLE, ENQ};
  port->write_some(eot, 2);
  port->write_some(enq, 2);
  // read_byte takes an absolute deadline, not a duration. The first byte gets 4 ticks for the
  // radio to react; the second follows directly and needs only one.
  int a = port->read_byte(clock.monotonic_ns() + ticks(4));
  int b = port->read_byte(clock.monotonic_ns() + ticks(1));
  EXPECT_EQ(a, DLE);
  EXPECT_EQ(b, ACK);
}

}  // namespace
