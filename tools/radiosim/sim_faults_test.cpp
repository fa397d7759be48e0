// Each fault of the simulated radio shows its effect within a bounded time.
#include <gtest/gtest.h>

#include "platform/serial_line.h"
#include "tools/radiosim/radiosim.h"
#include "tools/radiosim/sim_testutil.h"

using namespace simtest;

namespace {

using Bytes = std::vector<uint8_t>;

// Runs scripted PC exchanges against a simulated radio on a fake clock and checks what faults do
// to the traffic. Rig builds the simulator from a profile and a fault set, links the PC side to it
// and notes the start time, so elapsed() bounds how long an exchange took. Its members initialize
// in declaration order: pc takes sim and clock, and start reads clock, so both must stay declared
// ahead of them. Tests shake hands first, then use command() for a whole exchange or send(),
// next() and receive_message() to look at its parts.
struct Rig {
  explicit Rig(const SimFaults& f, const SimProfile& p = test_profile())
      : sim(p, f), pc(sim, clock), start(clock.monotonic_ns()) {}
  uint64_t elapsed() { return clock.monotonic_ns() - start; }
  RadioSim sim;
  FakeClock clock;
  PcLink pc;
  uint64_t start;
};

TEST(SimFaults, SilentAnswersNothing) {
  SimFaults f;
  f.silent = true;
  Rig r(f);
  EXPECT_EQ(r.pc.handshake(), 0);
  r.pc.send(pc_frames({0x02, 0x01}, false, r.pc.tx_control)[0]);
  EXPECT_TRUE(r.pc.collect(ticks(40)).empty());
  // Silence stops the answers, not the listening: on_frame counts the frame before it checks for
  // silence.
  EXPECT_EQ(r.sim.counters().frames_received, 1);
  EXPECT_EQ(r.sim.counters().bytes_sent, 0);
}

TEST(SimFaults, SilentAfterSomeFrames) {
  SimFaults f;
  // Frames 1 and 2 are answered; the third makes the count exceed the limit and silences the
  // radio.
  f.silent_after_frames = 2;
  Rig r(f);
  ASSERT_EQ(r.pc.handshake(), ACK);
  Bytes reply;
  EXPECT_TRUE(r.pc.command({0x02, 0x00}, reply));
  EXPECT_TRUE(r.pc.command({0x02, 0x01}, reply));
  EXPECT_EQ(r.pc.send_message({0x1B}), 0);  // the third frame goes unanswered
  // The silence lasts: on_control returns before it looks at the enquiry.
  EXPECT_EQ(r.pc.handshake(), 0);
  EXPECT_LT(r.elapsed(), ticks(200));
}

TEST(SimFaults, CorruptCrcOfOneFrame) {
  SimFaults f;
  f.corrupt_crc_frame = 2;
  Rig r(f);
  r.pc.handshake();
  Bytes reply;
  ASSERT_TRUE(r.pc.command({0x02, 0x00}, reply));
  ASSERT_TRUE(r.pc.command({0x02, 0x01}, reply));  // its first copy is damaged
  EXPECT_EQ(reply.size(), 19u);
  // Two commands give three frames: the first reply, the damaged copy of the second and its
  // resend.
  ASSERT_EQ(r.pc.frames_seen.size(), 3u);
  EXPECT_TRUE(r.pc.frames_seen[0].crc_ok);
  EXPECT_FALSE(r.pc.frames_seen[1].crc_ok);
  EXPECT_TRUE(r.pc.frames_seen[2].crc_ok);
  EXPECT_EQ(r.sim.counters().retransmissions, 1);
}

// The traffic of a few commands over a noisy line: bad frames either way, and every
// exchange still ends within the PC's waits.
Bytes noisy_run(const SimFaults& f, SimCounters& counters, int& good, int& damaged) {
  Rig r(f);
  r.pc.handshake();
  good = 0;
  for (int i = 0; i < 20; ++i) {
    Bytes reply;
    // A reply cut short or refused does not count; a good one has all 0x80 bytes.
    if (r.pc.command({0x17, 0x00, 0x00, 0x00, 0x80}, reply) && reply.size() == 0x80) ++good;
  }
  damaged = 0;
  for (const PcEvent& e : r.pc.frames_seen) damaged += !e.crc_ok;
  counters = r.sim.counters();
  // The data of the frames seen, damaged ones included, strung together in order, so two runs
  // compare equal only when the PC was handed the same bytes.
  Bytes signature;
  for (const PcEvent& e : r.pc.frames_seen)
    signature.insert(signature.end(), e.data.begin(), e.data.end());
  EXPECT_LT(r.elapsed(), 20 * 3 * 10 * ticks(20));
  return signature;
}

TEST(SimFaults, DropAndGarbleAtASeededRate) {
  SimFaults f;
  // The rates apply per byte and share one draw: below 0.002 the byte is lost, from there up to
  // 0.006 it is changed.
  f.drop_rate = 0.002;
  f.garble_rate = 0.004;
  f.seed = 7;
  SimCounters a, b;
  int good_a = 0, good_b = 0, damaged_a = 0, damaged_b = 0;
  Bytes run1 = noisy_run(f, a, good_a, damaged_a);
  Bytes run2 = noisy_run(f, b, good_b, damaged_b);
  EXPECT_EQ(run1, run2);  // the same seed, the same line
  EXPECT_EQ(a.crc_errors, b.crc_errors);
  // Noise may strike either direction, so the sum takes in frames damaged on the way to the PC,
  // frames the radio found bad and frames it had to resend.
  EXPECT_GT(damaged_a + a.crc_errors + a.retransmissions, 0);
  EXPECT_GT(good_a, 0);
  f.seed = 8;
  SimCounters c;
  int good_c = 0, damaged_c = 0;
  EXPECT_NE(noisy_run(f, c, good_c, damaged_c), run1);
}

TEST(SimFaults, LateAcknowledgement) {
  SimFaults f;
  f.late_ack_ns = ms(600);  // beyond the PC's 8-tick reply wait
  // With a count of 0 all frame acknowledgements would be late; 1 delays just the first.
  f.late_ack_count = 1;
  Rig r(f);
  r.pc.handshake();
  // Sent as a bare frame, not with send_message(), so the test itself waits for the
  // acknowledgement and can time it.
  r.pc.send(pc_frames({0x02, 0x01}, false, r.pc.tx_control)[0]);
  uint64_t sent = r.clock.monotonic_ns();
  PcEvent ev;
  ASSERT_TRUE(r.pc.next(ev, ms(1000)));
  EXPECT_EQ(ev.code, ACK);
  EXPECT_GE(ev.at - sent, ms(600));
  Bytes reply;
  ASSERT_TRUE(r.pc.receive_message(reply));
  uint64_t before = r.clock.monotonic_ns();
  ASSERT_TRUE(r.pc.command({0x02, 0x00}, reply));  // later acknowledgements are prompt
  EXPECT_LT(r.pc.frames_seen.back().at - before, ms(100));
}

TEST(SimFaults, ReplyDelay) {
  SimFaults f;
  f.reply_delay_ns = ms(700);
  Rig r(f);
  r.pc.handshake();
  ASSERT_EQ(r.pc.send_message({0x02, 0x01}), ACK);
  // The acknowledgement is not delayed, so the wait is measured from here to the reply frame.
  uint64_t acked = r.clock.monotonic_ns();
  Bytes reply;
  ASSERT_TRUE(r.pc.receive_message(reply));
  EXPECT_GE(r.pc.frames_seen.back().at - acked, ms(700));
}

TEST(SimFaults, NakAndSynSomeTimes) {
  for (bool nak : {true, false}) {
    SimFaults f;
    (nak ? f.nak_count : f.syn_count) = 3;
    Rig r(f);
    r.pc.handshake();
    EXPECT_EQ(r.pc.send_message({0x02, 0x01}), ACK);  // the fourth copy is taken
    EXPECT_EQ(nak ? r.sim.counters().naks_sent : r.sim.counters().syns_sent, 3);
    Bytes reply;
    ASSERT_TRUE(r.pc.receive_message(reply));
    // Refused copies are dropped before the frame is stored, so the command ran once although it
    // was sent four times.
    EXPECT_EQ(r.sim.commands().size(), 1u);
    EXPECT_LT(r.elapsed(), ticks(60));
  }
}

TEST(SimFaults, CancelAFrame) {
  SimFaults f;
  // The first command is good frame 1; the first frame of the 600-byte message is number 2.
  f.can_frame = 2;
  Rig r(f);
  r.pc.handshake();
  Bytes reply;
  ASSERT_TRUE(r.pc.command({0x02, 0x00}, reply));
  EXPECT_EQ(r.pc.send_message(Bytes(600, 0x18)), CAN);
  r.pc.send({DLE, EOT});  // the PC's answer to a cancel
  ASSERT_TRUE(r.pc.receive_message(reply));
  // Status 15 tells that the radio had cancelled the message; one the PC ended by itself would
  // give 16.
  EXPECT_EQ(reply, Bytes{15});
  EXPECT_EQ(r.sim.commands().size(), 1u);
  ASSERT_TRUE(r.pc.command({0x02, 0x01}, reply));  // the link carries on
}

TEST(SimFaults, HangUpAfterSomeBytes) {
  SimFaults f;
  f.hangup_after_bytes = 10;
  Rig r(f);
  EXPECT_EQ(r.pc.handshake(), ACK);  // 4 bytes in, 2 out
  Bytes reply;
  // The handshake used 6 of the 10 bytes, so the line drops at the fourth byte of this command's
  // frame.
  EXPECT_FALSE(r.pc.command({0x02, 0x01}, reply));
  EXPECT_TRUE(r.sim.hung_up());
  EXPECT_EQ(r.sim.counters().bytes_received + r.sim.counters().bytes_sent, 10);
  // A line that has hung up has no further output to wait for.
  EXPECT_EQ(r.sim.next_output_ns(r.clock.monotonic_ns()), UINT64_MAX);
  std::unique_ptr<SerialPort> port = serial_line_open(r.sim);
  EXPECT_EQ(port->read_byte(0), SERIAL_HANGUP);
}

// One command with a forced reply length; length leaves out the status byte, so "info" with 5 must
// arrive as 6 bytes.
struct ReplyCase {
  const char* command;
  Bytes message;
  int length;
};

// Replies of the wrong length, for the PC's length checks.
TEST(SimFaults, ShortAndOddReplies) {
  const ReplyCase cases[] = {
      {"info", {0x02, 0x01}, 5},
      {"capability", {0x02, 0x00}, 2},
      {"descriptor", {0x30, 0x00, 0x0D}, 3},
      {"directory", {0x1C, 0, 0, 0, 0}, 13},
      {"status", {0x1B}, 33},
      {"1b", {0x1B}, 40},
  };
  for (const ReplyCase& c : cases) {
    SimFaults f;
    f.reply_length[sim_command_key_parse(c.command)] = c.length;
    SimProfile p = test_profile();
    p.adi_block = true;
    Rig r(f, p);
    r.pc.handshake();
    Bytes reply;
    ASSERT_TRUE(r.pc.command(c.message, reply)) << c.command;
    EXPECT_EQ(reply.size(), size_t(c.length) + 1) << c.command;
    EXPECT_EQ(reply[0], 0) << c.command;
  }
}

TEST(SimFaults, ForcedStatus) {
  SimFaults f;
  f.forced_status[sim_command_key_parse("descriptor")] = 21;
  f.forced_status[sim_command_key_parse("eeprom-write")] = 22;
  Rig r(f);
  r.pc.handshake();
  Bytes reply;
  ASSERT_TRUE(r.pc.command({0x30, 0x00, 0xAA}, reply));
  // A forced failure status comes alone, without payload.
  EXPECT_EQ(reply, Bytes{21});
  ASSERT_TRUE(r.pc.command({0x18, 0x01, 0x00, 0x00, 0x01, 0x55}, reply));
  EXPECT_EQ(reply, Bytes{22});
  EXPECT_EQ(r.sim.eeprom()[0x100], 0xFF);  // nothing was written
}

}  // namespace
