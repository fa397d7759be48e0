// The receiver against a scripted radio on the fake clock: damaged, repeated, broken and
// over-long frames, aborts, and the reply wait.
#include <gtest/gtest.h>

#include <string>

#include "radio/link/link_testutil.h"

namespace {

// Runs link_receive and link_reply_wait against a scripted peer and checks what they leave behind:
// the bytes in the receive ring, the PC's answers in order and the receive state. Small helpers
// build application and loader frames, damage or join them, and tie each one to the answer it must
// wait for. A test scripts its bursts and keys before the call that uses them, because that call
// runs until the exchange ends. Time limits are in ticks of the fake clock.
constexpr int ESC_KEY = 0x011B;

// A literal turned into std::string ends at its first zero byte, so frame data holding zeros, such
// as the image header below, goes to radio_frame as a Bytes list instead.
Bytes text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}
// Takes a by value, so a shared frame such as good stays unchanged. Joined bytes go out as one
// burst, with no answer awaited between them.
Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// XOR with a nonzero value changes the last byte whatever it was, so the check must fail while the
// frame keeps its length and its DLE pairs. The frame must not be empty.
Bytes bad_crc(Bytes f) {
  f.back() ^= 0x5A;
  return f;
}
// Application frames carry the 00 7F marker on the first frame; loader frames use '0'/'1'.
Bytes app(bool first, bool last, uint8_t ctl, const std::string& s) {
  return radio_frame(first, last, ctl, text(s), first);
}
Bytes loader(bool first, bool last, uint8_t ctl, const std::string& s) {
  // Loader frames get no marker even when first is set. The 2 is also the address that the
  // sender's loader test finds in its frames.
  return radio_frame(first, last, ctl, text(s), false, 2);
}
// Burst k goes out 1 ms after the PC's k-th answer.
std::vector<PeerBurst> in_turn(const std::vector<Bytes>& frames) {
  std::vector<PeerBurst> out;
  // The index is the number of answers to wait for: frame 0 waits for none, and in {bad, good} the
  // good frame waits for the NAK. A receiver that fails to answer stalls the script, which shows
  // as a short reply list.
  for (size_t i = 0; i < frames.size(); ++i)
    out.push_back(PeerBurst{static_cast<int>(i), 1000000, frames[i], false});
  return out;
}

// One row of the fault table. The packet size matters in the row that sets 64, where a block of
// 100 data bytes must be refused.
struct ReceiveCase {
  const char* name;
  uint8_t protocol;
  uint16_t packet;
  std::vector<PeerBurst> bursts;
  std::string data;          // committed in the receive ring at the end
  std::vector<int> replies;  // the PC's answers, in order
  uint8_t state;             // receive state at the end
};

TEST(LinkReceive, FaultTable) {
  // Stuffed frames longer than any frame can be: 200 DLE pairs fit the packet size but
  // not the frame buffer; 300 pairs exceed both.
  auto dle_pairs = [](int n) {
    // Built by hand: 6 bytes of head, 2 for each pair and 4 of tail, so 200 pairs make 410 bytes
    // on the wire and 300 make 610.
    Bytes f = {0x10, 0x01, 0xFF, 0x02, 0x00, 0x7F};
    for (int i = 0; i < n; ++i) f.insert(f.end(), {0x10, 0x10});
    f.insert(f.end(), {0x10, 0x17, 0x12, 0x34});
    return f;
  };
  // A complete one-frame message, sent after the damaged or over-long frames to show that the
  // receiver recovers. Rows can share it because bad_crc and cat change only their own copies.
  Bytes good = app(true, true, 2, "good");
  std::string hundred(100, 'h');

  // The protocols differ on a repeated later block: the application rows drop it by its control
  // byte (2, 3, 3, 2 stores the middle block once), while the loader row stores it again and gives
  // "abcdcdef". The literals are split after \x01 because a following "d" would be read as part of
  // the hex escape.
  const ReceiveCase cases[] = {
      {"one block",
       LINK_PROTOCOL_APPLICATION,
       256,
       in_turn({good}),
       "good",
       {LINK_ACK},
       LINK_RX_SINGLE_DONE},
      {"bad CRC, then the good frame commits once",
       LINK_PROTOCOL_APPLICATION,
       256,
       in_turn({bad_crc(good), good}),
       "good",
       {LINK_NAK, LINK_ACK},
       LINK_RX_SINGLE_DONE},
      // The repeat is answered at its control byte; the rest of it, whose data looks like
      // DLE DLE SOH on the wire, is skipped without being taken for a new frame.
      {"application duplicate of a later block",
       LINK_PROTOCOL_APPLICATION,
       256,
       in_turn({app(true, false, 2, "ab"),
                app(false, false, 3,
                    "c\x10\x01"
                    "d"),
                app(false, false, 3,
                    "c\x10\x01"
                    "d"),
                app(false, true, 2, "ef")}),
       "abc\x10\x01"
       "def",
       {LINK_ACK, LINK_ACK, LINK_ACK, LINK_ACK},
       LINK_RX_DONE},
      {"application duplicate of the first block",
       LINK_PROTOCOL_APPLICATION,
       256,
       in_turn({app(true, false, 2, "ab"), app(true, false, 2, "ab"), app(false, true, 3, "cd")}),
       "abcd",
       {LINK_ACK, LINK_ACK, LINK_ACK},
       LINK_RX_DONE},
      {"loader first block repeated is taken once",
       LINK_PROTOCOL_LOADER,
       256,
       in_turn({loader(true, false, '0', "ab"), loader(true, false, '0', "ab"),
                loader(false, true, '1', "cd")}),
       "abcd",
       {LINK_ACK, LINK_ACK, LINK_ACK},
       LINK_RX_DONE},
      {"loader later block repeated is stored again",
       LINK_PROTOCOL_LOADER,
       256,
       in_turn({loader(true, false, '0', "ab"), loader(false, false, '1', "cd"),
                loader(false, false, '1', "cd"), loader(false, true, '0', "ef")}),
       "abcdcdef",
       {LINK_ACK, LINK_ACK, LINK_ACK, LINK_ACK},
       LINK_RX_DONE},
      {"200 DLE pairs",
       LINK_PROTOCOL_APPLICATION,
       256,
       in_turn({dle_pairs(200), good}),
       "good",
       {LINK_NAK, LINK_ACK},
       LINK_RX_SINGLE_DONE},
      {"300 DLE pairs",
       LINK_PROTOCOL_APPLICATION,
       256,
       in_turn({dle_pairs(300), good}),
       "good",
       {LINK_NAK, LINK_ACK},
       LINK_RX_SINGLE_DONE},
      {"data count over the packet size",
       LINK_PROTOCOL_APPLICATION,
       64,
       in_turn({app(true, true, 2, hundred), good}),
       "good",
       {LINK_NAK, LINK_ACK},
       LINK_RX_SINGLE_DONE},
      {"stray DLE before the frame",
       LINK_PROTOCOL_APPLICATION,
       256,
       in_turn({cat({0x10}, good)}),
       "good",
       {LINK_ACK},
       LINK_RX_SINGLE_DONE},
      {"stray DLE and byte before the frame",
       LINK_PROTOCOL_APPLICATION,
       256,
       in_turn({cat({0x10, 'x', 0x10}, good)}),
       "good",
       {LINK_ACK},
       LINK_RX_SINGLE_DONE},
      {"DLE pairs and control-like data are not frame starts",
       LINK_PROTOCOL_APPLICATION,
       256,
       in_turn({radio_frame(true, true, 2, {0x10, 0x01, 0x10, 0x02, 0x10, 0x10, 0x17}, true)}),
       std::string("\x10\x01\x10\x02\x10\x10\x17"),
       {LINK_ACK},
       LINK_RX_SINGLE_DONE},
      {"enquiry and replies between frames are passed over",
       LINK_PROTOCOL_APPLICATION,
       256,
       in_turn({cat({0x10, 0x05, 0x10, 0x06}, good)}),
       "good",
       {LINK_ACK},
       LINK_RX_SINGLE_DONE},
      {"tail of a frame whose start was missed",
       LINK_PROTOCOL_APPLICATION,
       256,
       in_turn({cat({'z', 'z', 0x10, 0x03, 0x01, 0x02}, good)}),
       "good",
       {LINK_ACK},
       LINK_RX_SINGLE_DONE},
      {"repeat of a one-block message is answered again",
       LINK_PROTOCOL_APPLICATION,
       256,
       in_turn({cat(good, good)}),
       "good",
       {LINK_ACK, LINK_ACK},
       LINK_RX_SINGLE_DONE},
      {"radio ends the transmission",
       LINK_PROTOCOL_APPLICATION,
       256,
       in_turn({app(true, false, 2, "ab"), {0x10, 0x04}}),
       "ab",
       {LINK_ACK},
       LINK_RX_EOT},
  };
  for (const ReceiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh rig for each row, so no control byte, ring content or reply carries over from the
    // row before.
    LinkRig rig(c.protocol, c.packet);
    for (const PeerBurst& b : c.bursts) rig.peer->add(b);
    uint64_t start = rig.now();
    // A single call must carry on through NAKs, repeats and later blocks: the row with four frames
    // expects all four answers from this one call.
    int result = link_receive(*rig.link, rig.link->address, 18);
    // Rows hold no expected result, so this only rules out a time-out; the replies and the state
    // below tell the endings apart.
    EXPECT_NE(result, LINK_TIMEOUT);
    EXPECT_LT(rig.now() - start, rig.ticks(40));  // it did not sit out a time-out
    // Compares the whole ring, so a byte kept from a damaged frame or a block stored twice by
    // mistake fails the row.
    EXPECT_EQ(rx_contents(*rig.link), text(c.data));
    EXPECT_EQ(rig.peer->pc_replies, c.replies);
    EXPECT_EQ(rig.link->rx.state, c.state);
  }
}

// The receiver gives up on a block when the line goes quiet inside it, answers SYN and returns,
// leaving the caller to call again for the repeat.
TEST(LinkReceive, GapInsideDataAnswersSynAndDropsThePartialBlock) {
  LinkRig rig(LINK_PROTOCOL_APPLICATION);
  Bytes frame = app(true, true, 2, std::string(40, 'g'));
  // The cut after 20 bytes falls among the 40 data bytes, so part of the block has already been
  // read when the gap begins.
  Bytes head(frame.begin(), frame.begin() + 20);
  Bytes tail(frame.begin() + 20, frame.end());
  rig.peer->add({0, 0, head, false});
  rig.peer->add({0, rig.ticks(3), tail, false});   // the rest, 3 ticks late
  // Nine ticks is also the pause link_send_message makes after a SYN. By then the late tail has
  // arrived and has to be passed over before the repeat is read.
  rig.peer->add({1, rig.ticks(9), frame, false});  // repeated after the SYN
  EXPECT_EQ(link_receive(*rig.link, 0xFF, 18), LINK_SYN);
  // Data reaches the ring only with a complete block. Had the partial one been committed, the
  // repeat would leave more than 40 bytes here.
  EXPECT_EQ(rig.link->rx.count, 0);
  EXPECT_EQ(link_receive(*rig.link, 0xFF, 18), LINK_ACK);
  EXPECT_EQ(rx_contents(*rig.link), text(std::string(40, 'g')));
  EXPECT_EQ(rig.peer->pc_replies, (std::vector<int>{LINK_SYN, LINK_ACK}));
  EXPECT_EQ(rig.link->rx.state, LINK_RX_SINGLE_DONE);
}

TEST(LinkReceive, FullRingAnswersSynWithoutCommitting) {
  LinkRig rig(LINK_PROTOCOL_APPLICATION);
  // Leaves 10 bytes free, too few for the 50-byte block below.
  Bytes unread(LINK_RING_SIZE - 10, 'u');
  link_ring_put(rig.link->rx, unread.data(), unread.size());
  rig.peer->add({0, 1000000, app(true, true, 2, std::string(50, 'n')), false});
  // SYN asks the radio to send the block again later. The block is refused whole: storing the 10
  // bytes that fit would make the repeat add them twice.
  EXPECT_EQ(link_receive(*rig.link, 0xFF, 18), LINK_SYN);
  EXPECT_EQ(rig.link->rx.count, LINK_RING_SIZE - 10);
  // The unread bytes must also be intact, since a matching count alone would not show an
  // overwrite.
  EXPECT_EQ(rx_contents(*rig.link), unread);
}

// Every way a reply can fail to come must end link_reply_wait within its own limit and leave an
// empty, idle record.
TEST(LinkReceive, FailuresEndPromptly) {
  struct Case {
    const char* name;
    std::vector<PeerBurst> bursts;
    int key;
    LinkStatus status;   // link_reply_wait's result
    uint32_t max_ticks;  // how long it may take
  };
  Bytes half = app(true, true, 2, "half a frame");
  half.resize(half.size() / 2);
  // The limits show which wait ended the call: silence may use the full 18 ticks plus one, while a
  // hang-up or ESC must not sit that wait out, hence 1 to 3 ticks.
  const Case cases[] = {
      {"silent radio", {}, 0, LINK_TIMEOUT, 19},
      {"hang-up mid-frame", {{0, 1000000, half, true}}, 0, LINK_TIMEOUT, 2},
      {"first block only, then silence", in_turn({app(true, false, 2, "ab")}), 0, LINK_TIMEOUT, 45},
      {"ESC during the status wait", {}, ESC_KEY, LINK_ABORTED, 1},
      {"ESC after a block", in_turn({app(true, false, 2, "ab")}), ESC_KEY, LINK_ABORTED, 3},
      {"damaged frames only",
       in_turn({bad_crc(app(true, true, 2, "x")), bad_crc(app(true, true, 2, "x"))}), 0,
       LINK_TIMEOUT, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkRig rig(LINK_PROTOCOL_APPLICATION);
    for (const PeerBurst& b : c.bursts) rig.peer->add(b);
    // The key is already waiting when the call starts; 0 means the row has none.
    if (c.key) keyboard_push_key(c.key);
    uint64_t start = rig.now();
    EXPECT_EQ(link_reply_wait(*rig.link, 18), c.status);
    EXPECT_LE(rig.now() - start, rig.ticks(c.max_ticks));
    // Nothing that was not received is taken for the radio's status, and the record is
    // left empty for the next command.
    EXPECT_EQ(rig.link->rx.count, 0);
    // Holds even in the rows where "ab" arrived first: link_reply_wait drops what it has on
    // failure, while link_receive leaves its state for the caller, as the next test shows.
    EXPECT_EQ(rig.link->rx.state, LINK_RX_IDLE);
  }
}

// The rest of the message is on offer after the first answer, so the call could have completed;
// the waiting ESC must still win.
TEST(LinkReceive, EscWhileReceivingMarksTheRecordAborted) {
  LinkRig rig(LINK_PROTOCOL_APPLICATION);
  rig.peer->add({0, 1000000, app(true, false, 2, "ab"), false});
  rig.peer->add({1, 1000000, app(false, true, 3, "cd"), false});
  keyboard_push_key(ESC_KEY);
  uint64_t start = rig.now();
  link_receive(*rig.link, 0xFF, 18);
  EXPECT_EQ(rig.link->rx.state, LINK_RX_ABORTED);
  EXPECT_LT(rig.now() - start, rig.ticks(5));
}

TEST(LinkReceive, ReplyWaitReturnsTheRadioStatusAndKeepsTheRest) {
  LinkRig rig(LINK_PROTOCOL_APPLICATION);
  rig.peer->add({0, 1000000, radio_frame(true, true, 2, {10, 0x41, 0x10}, true), false});
  // The first data byte is the radio's status. It is returned and taken out of the ring, so of
  // {10, 0x41, 0x10} two bytes remain.
  EXPECT_EQ(link_reply_wait(*rig.link, 18), 10);
  EXPECT_EQ(rx_contents(*rig.link), (Bytes{0x41, 0x10}));
  link_rx_consume(*rig.link, 1);
  EXPECT_EQ(rx_contents(*rig.link), (Bytes{0x10}));
  // Asks for 5 bytes with 1 left: the consume stops at empty instead of wrapping the count.
  link_rx_consume(*rig.link, 5);
  EXPECT_EQ(rig.link->rx.count, 0);

  // An aborted record answers the radio's next frame with CAN until it is reset.
  rig.link->rx.state = LINK_RX_ABORTED;
  rig.peer->add({1, 1000000, app(true, true, 2, "x"), false});
  rig.peer->add({0, rig.ticks(60), app(true, true, 2, "x"), false});
  link_receive(*rig.link, 0xFF, 100);
  // The list runs over the whole life of the rig: ACK is from the status frame at the top, CAN
  // from the aborted record.
  EXPECT_EQ(rig.peer->pc_replies, (std::vector<int>{LINK_ACK, LINK_CAN}));
}

struct Sniffed {
  uint32_t expected = 0;
  int calls = 0;
};
// Receiving reports with an empty text, where the sender passes a mark and a backspace. The
// context must point to a Sniffed that outlives the receive.
void count_progress(Link& link, const char* text, void* context) {
  auto* s = static_cast<Sniffed*>(context);
  EXPECT_STREQ(text, "");
  // Overwritten on each call, so the test sees the total as it stood after the last block.
  s->expected = link.progress.expected_total;
  ++s->calls;
}

TEST(LinkReceive, ExpectedTotalFromTheFirstBlock) {
  struct Case {
    const char* name;
    Bytes first;
    uint8_t identity_mode;
    uint32_t expected;
  };
  // Bytes 9 to 11, high byte first, hold 0x041234. Less 0x40000 this gives 0x1234; with identity
  // mode 3 only 0x200 comes off, giving 0x41034.
  Bytes header = {0x13, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x04, 0x12, 0x34, 0xEE};
  Bytes small = header;
  small[9] = 0x00;  // 0x1234: below what is subtracted
  Bytes other = header;
  // Same bytes apart from the first, which decides whether a total is read at all.
  other[0] = 0x14;
  const Case cases[] = {
      {"image header", header, 0, 0x1234},
      {"loader-only radio", header, 3, 0x41034},
      {"value below the base does not wrap", small, 0, 0},
      {"short first block is not read past its end", {0x5A, 1, 2, 3, 4}, 0, 0},
      {"other block kinds give no total", other, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkRig rig(LINK_PROTOCOL_APPLICATION);
    rig.link->identity_mode = c.identity_mode;
    Sniffed s;
    link_progress_set(*rig.link, count_progress, &s);
    rig.peer->add({0, 1000000, radio_frame(true, false, 2, c.first, true), false});
    rig.peer->add({1, 1000000, radio_frame(false, true, 3, {1, 2, 3}, false), false});
    EXPECT_EQ(link_receive(*rig.link, 0xFF, 18), LINK_ACK);
    EXPECT_EQ(s.calls, 2);
    // Checked after two blocks, so the second must not clear or replace the total taken from the
    // first.
    EXPECT_EQ(s.expected, c.expected);
    // Counts the data of both blocks, header included: 13 + 3 = 16 for the image header, 5 + 3 = 8
    // for the short block.
    EXPECT_EQ(rig.link->progress.transferred, c.first.size() + 3);
  }
}

TEST(LinkReceive, SenderFramesReadBackThroughTheReceiver) {
  // What the PC's sender puts on the wire, fed to the PC's receiver, gives the data back.
  for (uint8_t protocol : {LINK_PROTOCOL_APPLICATION, LINK_PROTOCOL_LOADER}) {
    SCOPED_TRACE(int(protocol));
    Bytes data(1500);
    // Every fifth byte is a DLE, so the data needs DLE handling throughout, and 1500 bytes exceed
    // the largest packet, so it takes several frames.
    for (size_t i = 0; i < data.size(); ++i)
      data[i] = static_cast<uint8_t>(i % 5 == 0 ? 0x10 : (i * 37) & 0xFF);
    std::vector<Bytes> wire;
    {
      LinkRig sender(protocol);
      ASSERT_EQ(link_send_command(*sender.link, sender.link->address, data.data(), data.size()),
                LINK_OK);
      // Copied out because the frames go away with the sender's rig; nothing but wire bytes
      // reaches the receiver.
      wire = sender.peer->frames;
    }
    LinkRig receiver(protocol);
    for (const PeerBurst& b : in_turn(wire)) receiver.peer->add(b);
    EXPECT_EQ(link_receive(*receiver.link, receiver.link->address, 18), LINK_ACK);
    EXPECT_EQ(rx_contents(*receiver.link), data);
    // The final state depends on the number of frames: a message in one frame ends in its own
    // state.
    EXPECT_EQ(receiver.link->rx.state, wire.size() == 1 ? LINK_RX_SINGLE_DONE : LINK_RX_DONE);
  }
}

}  // namespace
