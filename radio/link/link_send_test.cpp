// The sender against a scripted radio on the fake clock: attempts, waits, SYN pauses,
// cancels by the radio and by the operator.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "radio/link/link_testutil.h"

namespace {

// Drives link_send_command and link_send_message against a peer that answers each frame from a
// scripted list, then with a default reply. The tests compare the returned status with the frames
// the peer saw and the times it saw them. Most expected counts rest on one rule: NAK, silence or
// an ordinary key uses up one of ten attempts, a SYN uses none, and an ACK starts a new count.
// Replies and keys are set before the send, since the call returns only when the message is
// settled.
constexpr int ESC_KEY = 0x011B;
// Only the low byte counts in is_abort_key: 0x2E03 & 0xFF is 3, and ESC_KEY gives 27.
constexpr int CTRL_C_KEY = 0x2E03;

// One row of the fault table. Status and sends are checked together because one status can come
// from different paths; sends includes repeats, so nine NAKs and an ACK make 10.
struct SendCase {
  const char* name;
  std::vector<int> replies;  // the radio's answer to each frame, 0 = silence
  int default_reply;         // once the list is used up
  int key;                   // a key waiting before the send (0: none)
  bool sigint;               // SIGINT arrives before the send
  bool hang_up;              // the line is gone
  LinkStatus status;
  size_t sends;
};

// The closing reply guards the limit: after 10 NAKs an ACK is still in the list, so an eleventh
// send would succeed and fail the row.
std::vector<int> repeat(int reply, size_t n, int then = LINK_ACK) {
  std::vector<int> v(n, reply);
  v.push_back(then);
  return v;
}

TEST(LinkSend, FaultTable) {
  // ESC, Ctrl-C and SIGINT rows expect one send, not none, because link_send_message writes the
  // frame before link_reply_read looks at the keyboard. An ordinary key ends that wait without a
  // reply and costs one attempt, hence two sends.
  const SendCase cases[] = {
      {"silent radio", {}, 0, 0, false, false, LINK_TRANSMIT_ERROR, 10},
      {"accepted at once", {}, LINK_ACK, 0, false, false, LINK_OK, 1},
      {"9 NAKs then ACK", repeat(LINK_NAK, 9), 0, 0, false, false, LINK_OK, 10},
      {"10 NAKs", repeat(LINK_NAK, 10), 0, 0, false, false, LINK_TRANSMIT_ERROR, 10},
      {"50 SYNs then ACK", repeat(LINK_SYN, 50), 0, 0, false, false, LINK_OK, 51},
      {"SYNs and NAKs mixed",
       {LINK_SYN, LINK_NAK, LINK_SYN, LINK_NAK, LINK_ACK},
       0,
       0,
       false,
       false,
       LINK_OK,
       5},
      {"radio cancels", {LINK_CAN}, 0, 0, false, false, LINK_CANCELED, 1},
      {"ESC while sending", {}, LINK_ACK, ESC_KEY, false, false, LINK_CANCELED, 1},
      {"Ctrl-C key while sending", {}, LINK_ACK, CTRL_C_KEY, false, false, LINK_CANCELED, 1},
      {"SIGINT during a send", {}, LINK_ACK, 0, true, false, LINK_CANCELED, 1},
      {"another key counts as no reply", {}, LINK_ACK, 'a', false, false, LINK_OK, 2},
      {"line hung up", {}, LINK_ACK, 0, false, true, LINK_TRANSMIT_ERROR, 10},
  };
  for (const SendCase& c : cases) {
    SCOPED_TRACE(c.name);
    LinkRig rig(LINK_PROTOCOL_APPLICATION);
    rig.peer->frame_replies.assign(c.replies.begin(), c.replies.end());
    rig.peer->default_reply = c.default_reply;
    rig.peer->hang_up_now = c.hang_up;
    if (c.key) keyboard_push_key(c.key);
    // An open link records SIGINT as an abort; the program goes on.
    if (c.sigint) std::raise(SIGINT);
    const uint8_t command[] = {0x02, 0x00};
    LinkStatus s = link_send_command(*rig.link, rig.link->address, command, sizeof command);
    EXPECT_EQ(s, c.status);
    EXPECT_EQ(rig.peer->frames.size(), c.sends);
    // Every send is the same frame.
    for (const Bytes& f : rig.peer->frames) EXPECT_EQ(f, rig.peer->frames.front());
    // link_send_message leaves the state as it was on failure; link_send_command sets it to idle
    // whatever the result.
    EXPECT_EQ(rig.link->tx.state, LINK_TX_IDLE);
    // The send has to use up the abort it acted on, or the next command would be cancelled too.
    EXPECT_FALSE(keyboard_abort_pending());
  }
}

TEST(LinkSend, WaitsInTicks) {
  {
    SCOPED_TRACE("silent radio: ten sends, each followed by the 8-tick reply wait");
    LinkRig rig(LINK_PROTOCOL_APPLICATION);
    rig.peer->default_reply = 0;
    uint64_t start = rig.now();
    const uint8_t command[] = {1};
    EXPECT_EQ(link_send_command(*rig.link, 0xFF, command, 1), LINK_TRANSMIT_ERROR);
    uint64_t elapsed = rig.now() - start;
    // Ten sends with 8 ticks of waiting each give 80; the upper limit allows one extra tick per
    // send.
    EXPECT_GE(elapsed, rig.ticks(80));
    EXPECT_LE(elapsed, rig.ticks(10 * 9));
    // The total alone could hide one long and one short wait, so each gap is checked too.
    for (size_t i = 1; i < rig.peer->frame_times.size(); ++i)
      EXPECT_GE(rig.peer->frame_times[i] - rig.peer->frame_times[i - 1], rig.ticks(8));
  }
  {
    SCOPED_TRACE("SYN: the same frame again after a 9-tick pause");
    LinkRig rig(LINK_PROTOCOL_APPLICATION);
    rig.peer->frame_replies = {LINK_SYN, LINK_SYN, LINK_ACK};
    const uint8_t command[] = {1};
    EXPECT_EQ(link_send_command(*rig.link, 0xFF, command, 1), LINK_OK);
    ASSERT_EQ(rig.peer->frame_times.size(), 3u);
    for (size_t i = 1; i < 3; ++i)
      EXPECT_GE(rig.peer->frame_times[i] - rig.peer->frame_times[i - 1], rig.ticks(9));
  }
}

TEST(LinkSend, RadioThatAnswersSynForEverIsCutOff) {
  LinkRig rig(LINK_PROTOCOL_APPLICATION);
  rig.peer->default_reply = LINK_SYN;
  uint64_t start = rig.now();
  const uint8_t command[] = {1};
  // SYN uses no attempts, so only the deadline ends this loop. It is set when the frame is built
  // and repeats do not renew it.
  EXPECT_EQ(link_send_command(*rig.link, 0xFF, command, 1), LINK_TIMEOUT);
  uint64_t elapsed = rig.now() - start;
  // The clock counts nanoseconds, so the limits are 60 and 300 seconds.
  EXPECT_GE(elapsed, 60ull * 1000000000ull);   // at least a minute
  EXPECT_LE(elapsed, 300ull * 1000000000ull);  // and not for ever
}

TEST(LinkSend, MessageOfSeveralFramesWithARepeat) {
  LinkRig rig(LINK_PROTOCOL_APPLICATION);
  // The 600 bytes take three frames, and the NAK hits the second: sends 1 and 2 carry the same
  // frame.
  rig.peer->frame_replies = {LINK_ACK, LINK_NAK, LINK_ACK, LINK_ACK};
  Bytes data(600);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 7 == 0 ? 0x10 : i);
  ASSERT_EQ(link_send_command(*rig.link, 0xFF, data.data(), data.size()), LINK_OK);
  const auto& frames = rig.peer->frames;
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[1], frames[2]);  // the NAKed frame went out again unchanged
  Bytes joined;
  // Skips send 2, the repeat, whose data would otherwise be joined twice.
  for (size_t i : {0u, 1u, 3u}) {
    DecodedFrame d = decode_frame(frames[i], true);
    ASSERT_TRUE(d.well_formed && d.crc_ok);
    joined.insert(joined.end(), d.data.begin(), d.data.end());
  }
  EXPECT_EQ(joined, data);
  EXPECT_TRUE(decode_frame(frames[3], true).last);
  EXPECT_EQ(decode_frame(frames[0], true).control, 2);
  EXPECT_EQ(decode_frame(frames[1], true).control, 3);
  EXPECT_EQ(decode_frame(frames[3], true).control, 2);

  // The next message counts on: its first frame carries 4 (bit 0 clear, plus 2).
  rig.peer->frames.clear();
  const uint8_t command[] = {7};
  ASSERT_EQ(link_send_command(*rig.link, 0xFF, command, 1), LINK_OK);
  // Three ACKs took the control from 2 through 3 and 2 to 3; clearing bit 0 gives 2, and adding 2
  // gives 4.
  EXPECT_EQ(decode_frame(rig.peer->frames.at(0), true).control, 4);
}

TEST(LinkSend, LoaderProtocolFrames) {
  LinkRig rig(LINK_PROTOCOL_LOADER);
  // The same two bytes that link_send_eot writes to end a transmission, here as plain data.
  const uint8_t command[] = {0x10, 0x04};
  ASSERT_EQ(link_send_command(*rig.link, rig.link->address, command, 2), LINK_OK);
  ASSERT_EQ(rig.peer->frames.size(), 2u);  // DLE then EOT is split across frames
  DecodedFrame a = decode_frame(rig.peer->frames[0], false);
  DecodedFrame b = decode_frame(rig.peer->frames[1], false);
  EXPECT_EQ(a.address, 2);
  EXPECT_EQ(a.control, '0');
  // Each ACK flips bit 0 of the control, which turns '0' into '1'.
  EXPECT_EQ(b.control, '1');
  EXPECT_EQ(a.data, Bytes{0x10});
  EXPECT_EQ(b.data, Bytes{0x04});
}

void record_progress(Link&, const char* text, void* context) {
  // Stores a copy as std::string, needed because report builds the text in a local array that is
  // gone after the callback.
  static_cast<std::vector<std::string>*>(context)->push_back(text);
}

TEST(LinkSend, ProgressMarksAndCancelRequest) {
  LinkRig rig(LINK_PROTOCOL_APPLICATION);
  rig.peer->frame_replies = {LINK_SYN, LINK_NAK, LINK_ACK, LINK_ACK};
  std::vector<std::string> marks;
  link_progress_set(*rig.link, record_progress, &marks);
  Bytes data(300, 'p');
  LinkTransfer& tx = rig.link->tx;
  // Fills the ring directly because link_send_command would clear the progress callback set above.
  link_ring_put(tx, data.data(), data.size());
  tx.state = LINK_TX_FIRST_LAST;
  ASSERT_EQ(link_send_message(*rig.link, tx, 0xFF), LINK_OK);
  // Frame one gets SYN, NAK, then ACK; frame two gets ACK. The ACK mark follows bit 0 of the
  // control byte: a backslash for 2, a percent sign for 3.
  EXPECT_EQ(marks, (std::vector<std::string>{"-\b", "*\b", "\\\b", "%\b"}));
  // Counts accepted frames only, not the four sends.
  EXPECT_EQ(rig.link->progress.packets, 2);
  EXPECT_EQ(rig.link->progress.activity, LINK_ACTIVITY_IDLE);

  // The ring is empty by now, but the cancel state is tested before the empty count, so EOT goes
  // out instead of a plain LINK_OK.
  tx.state = LINK_TX_CANCEL;
  EXPECT_EQ(link_send_message(*rig.link, tx, 0xFF), LINK_TERMINATED);
  EXPECT_EQ(rig.peer->pc_controls, (std::vector<int>{LINK_EOT}));
}

TEST(LinkSend, RefusesWhatCannotBeSent) {
  LinkRig rig(LINK_PROTOCOL_APPLICATION);
  // One byte more than the ring holds: the command is refused before anything is queued or sent.
  Bytes big(LINK_RING_SIZE + 1, 'b');
  EXPECT_EQ(link_send_command(*rig.link, 0xFF, big.data(), big.size()), LINK_TRANSMIT_ERROR);
  EXPECT_TRUE(rig.peer->frames.empty());

  Link fresh;
  // Setup works without a port, and a packet size of 0 selects the default of 256.
  EXPECT_EQ(link_setup(fresh, nullptr, 0), LINK_OK);
  EXPECT_EQ(fresh.packet_size, 256);
  // Sizes just outside 16 to 256 are refused, not clamped; the loop below accepts both ends of the
  // range.
  for (uint16_t bad : {uint16_t{1}, uint16_t{15}, uint16_t{257}, uint16_t{1024}})
    EXPECT_EQ(link_setup(fresh, nullptr, bad), LINK_INIT_ERROR) << bad;
  for (uint16_t good : {uint16_t{16}, uint16_t{128}, uint16_t{256}}) {
    EXPECT_EQ(link_setup(fresh, nullptr, good), LINK_OK) << good;
    EXPECT_EQ(fresh.tx.packet_size, good);
  }
}

}  // namespace
