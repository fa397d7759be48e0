// The link's 3.0 edition against the simulated radio in its 3.0 link mode (and, where a
// rule lives in bytes the simulator never sends, against a scripted radio): each rule in
// which it differs from the current edition, shown side by side with the current one.
#include <gtest/gtest.h>

#include <string>

#include "platform/machine.h"
#include "radio/link/link_open.h"
#include "radio/link/link_testutil.h"
#include "radio/link/link_transfer.h"
#include "radio/link/radio_commands.h"
#include "radio/link/radio_testutil.h"
#include "radio/link/tracking_records.h"

namespace {

const LinkEdition EDITIONS[] = {LinkEdition::CURRENT, LinkEdition::V3};
const char* name(LinkEdition e) {
  return e == LinkEdition::V3 ? "3.0" : "current";
}

SimProfile radio30() {
  SimProfile p;
  p.link30 = true;
  p.status_length = 34;
  return p;
}

// A rig whose link speaks the edition; the radio speaks the 3.0 link.
struct Rig30 : SimRig {
  explicit Rig30(LinkEdition e, const SimFaults& f = {}, const SimProfile& p = radio30())
      : SimRig(p, f) {
    link_edition_set(link, e);
  }
};

// Counts the DLE pairs the PC sent, from the radio's trace.
struct PcPairs {
  int syn = 0;
  void attach(RadioSim& sim) {
    sim.set_trace([this](const std::string& line) {
      if (line.find("pc>") != std::string::npos && line.find("10 16") != std::string::npos) ++syn;
    });
  }
};

TEST(LinkV3, RingsAndChunksAre4096Bytes) {
  Rig30 rig(LinkEdition::V3);
  EXPECT_EQ(rig.link.tx.size, 4096);
  EXPECT_EQ(rig.link.rx.size, 4096);
  ASSERT_EQ(rig.connect(), LINK_OK);
  // A message one byte longer than the ring goes out in two parts and arrives whole.
  ScratchDrive drive;
  const ByteVec data = pattern_bytes(4096);
  ASSERT_TRUE(drive.write("BLOCK.BIN", data));
  const uint8_t header[5] = {RADIO_CMD_EEPROM_WRITE, 0x01, 0x00, 0x10, 0x00};
  // Only the transfer is looked at here: the EEPROM refuses a range this long.
  EXPECT_EQ(link_send_file(rig.link, rig.link.address, drive.dos("BLOCK.BIN"), header, 5), LINK_OK);
  EXPECT_EQ(rig.sim->commands().back().length, 4096u + 5);
}

TEST(LinkV3, ReplyIsAwaitedFourTicks) {
  // The radio's first acknowledgement comes 6 ticks late: the 3.0 edition has given up
  // waiting and sends the frame again (the radio takes it as a repeat); the current one
  // waits 8 ticks and sends it once.
  for (LinkEdition e : EDITIONS) {
    SCOPED_TRACE(name(e));
    SimFaults f;
    f.late_ack_ns = clock_ticks_to_ns(6);
    f.late_ack_count = 1;
    Rig30 rig(e, f);
    ASSERT_EQ(rig.connect(), LINK_OK);
    EXPECT_EQ(rig.sim->counters().repeats_received, e == LinkEdition::V3 ? 1 : 0);
  }
}

TEST(LinkV3, AcknowledgedFramesAreNotCounted) {
  for (LinkEdition e : EDITIONS) {
    SCOPED_TRACE(name(e));
    Rig30 rig(e);
    ASSERT_EQ(rig.connect(), LINK_OK);
    ScratchDrive drive;
    ASSERT_TRUE(drive.write("T.BIN", pattern_bytes(72)));
    ASSERT_TRUE(link_status_ok(eeprom_file_write(rig.link, drive.dos("T.BIN"), 2)));
    if (e == LinkEdition::V3)
      EXPECT_EQ(rig.link.progress.packets, 0);
    else
      EXPECT_GT(rig.link.progress.packets, 0);
  }
}

TEST(LinkV3, AGapInsideAFrameIsNotAnsweredSyn) {
  // The radio's information reply loses its DLE ETB. The current edition asks for the
  // frame again with SYN; the 3.0 edition waits, reads the radio's repeat into the
  // broken frame, refuses it (NAK) and takes the next repeat. Both connect.
  for (LinkEdition e : EDITIONS) {
    SCOPED_TRACE(name(e));
    long long dle_etb = 0;
    {
      Rig30 clean(e);
      ByteVec sent;
      clean.sim->set_trace([&sent](const std::string& line) {
        size_t at = line.find("radio> ");
        if (at == std::string::npos) return;
        for (size_t i = at + 7; i + 1 < line.size(); i += 3)
          sent.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
      });
      ASSERT_EQ(clean.connect(), LINK_OK);
      for (size_t i = 2; i + 1 < sent.size() && !dle_etb; ++i)
        if (sent[i] == 0x10 && sent[i + 1] == 0x17) dle_etb = static_cast<long long>(i) + 1;
      ASSERT_GT(dle_etb, 0);
    }
    SimFaults f;
    f.drop_bytes = {dle_etb};
    Rig30 rig(e, f);
    PcPairs pairs;
    pairs.attach(*rig.sim);
    EXPECT_EQ(rig.connect(), LINK_OK);
    EXPECT_EQ(pairs.syn, e == LinkEdition::V3 ? 0 : 1);
  }
  // With nothing after the gap the 3.0 receive ends at its deadline, unanswered.
  LinkRig rig(LINK_PROTOCOL_APPLICATION);
  link_edition_set(*rig.link, LinkEdition::V3);
  link_protocol_set(*rig.link, LINK_PROTOCOL_APPLICATION);
  Bytes frame = radio_frame(true, true, 2, Bytes(40, 'g'), true);
  rig.peer->add({0, 0, Bytes(frame.begin(), frame.begin() + 20), false});
  const uint64_t start = rig.now();
  EXPECT_EQ(link_receive(*rig.link, 0xFF, 18), LINK_TIMEOUT);
  EXPECT_GE(rig.now() - start, rig.ticks(18));
  EXPECT_TRUE(rig.peer->pc_replies.empty());
}

struct HeaderCase {
  const char* rule;
  std::vector<PeerBurst> bursts;
  std::string current_data, v3_data;  // committed at the end
  std::vector<int> current_replies, v3_replies;
};

Bytes app_frame(bool first, bool last, uint8_t ctl, const std::string& s) {
  return radio_frame(first, last, ctl, Bytes(s.begin(), s.end()), first);
}
Bytes joined(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(LinkV3, ReceiverRules) {
  const Bytes good = app_frame(true, true, 2, "good");
  const HeaderCase cases[] = {
      // After DLE ETX the current edition drops two bytes (a CRC): here the start of the
      // frame that follows at once, which it then misses. The 3.0 edition only looks
      // afresh and finds it.
      {"ETX only resets the sub-state",
       {{0, 1000000, joined({0x10, 0x03}, good), false}},
       "",
       "good",
       {},
       {LINK_ACK}},
      // A second first block of another message before the first one ended: the current
      // edition sets bit 0 on every SOH and takes it; the 3.0 edition sets it only at
      // the start of the receive and takes the block for a repeat.
      {"SOH sets bit 0 only in the loader protocol",
       {{0, 1000000, app_frame(true, false, 2, "ab"), false},
        {1, 1000000, app_frame(true, true, 4, "cd"), false}},
       "abcd",
       "ab",
       {LINK_ACK, LINK_ACK},
       {LINK_ACK, LINK_ACK}},
      // The rest of a repeat answered at its control byte holds DLE DLE SOH: the current
      // edition skips it; the 3.0 edition keeps the DLE sub-state, takes DLE SOH for a
      // frame start and refuses that frame (the last block, sent meanwhile, is lost in
      // it).
      {"a second DLE keeps the DLE sub-state",
       {{0, 1000000, app_frame(true, false, 2, "ab"), false},
        {1, 1000000,
         app_frame(false, false, 3,
                   std::string("c\x10\x01"
                               "d")),
         false},
        {2, 1000000,
         app_frame(false, false, 3,
                   std::string("c\x10\x01"
                               "d")),
         false},
        {3, 1000000, app_frame(false, true, 2, "ef"), false}},
       std::string("abc\x10\x01"
                   "def"),
       std::string("abc\x10\x01"
                   "d"),
       {LINK_ACK, LINK_ACK, LINK_ACK, LINK_ACK},
       {LINK_ACK, LINK_ACK, LINK_ACK, LINK_NAK}},
  };
  for (const HeaderCase& c : cases) {
    for (LinkEdition e : EDITIONS) {
      SCOPED_TRACE(std::string(c.rule) + ", " + name(e));
      LinkRig rig(LINK_PROTOCOL_APPLICATION);
      link_edition_set(*rig.link, e);
      link_protocol_set(*rig.link, LINK_PROTOCOL_APPLICATION);
      for (const PeerBurst& b : c.bursts) rig.peer->add(b);
      link_receive(*rig.link, 0xFF, 18);
      const std::string& data = e == LinkEdition::V3 ? c.v3_data : c.current_data;
      EXPECT_EQ(rx_contents(*rig.link), Bytes(data.begin(), data.end()));
      EXPECT_EQ(rig.peer->pc_replies, e == LinkEdition::V3 ? c.v3_replies : c.current_replies);
    }
  }
}

TEST(LinkV3, ReceiveStartSetsBitZeroOfTheControlValue) {
  // A message whose second block comes after the first receive gave up: the 3.0 edition
  // sets bit 0 again at the second start, so a block with bit 0 set is a repeat to it.
  for (LinkEdition e : EDITIONS) {
    SCOPED_TRACE(name(e));
    LinkRig rig(LINK_PROTOCOL_APPLICATION);
    link_edition_set(*rig.link, e);
    link_protocol_set(*rig.link, LINK_PROTOCOL_APPLICATION);
    rig.peer->add({0, 1000000, app_frame(true, false, 2, "ab"), false});
    rig.peer->add({1, clock_ticks_to_ns(45), app_frame(false, true, 3, "cd"), false});
    EXPECT_EQ(link_receive(*rig.link, 0xFF, 10), LINK_TIMEOUT);
    link_receive(*rig.link, 0xFF, 40);
    const std::string want = e == LinkEdition::V3 ? "ab" : "abcd";
    EXPECT_EQ(rx_contents(*rig.link), Bytes(want.begin(), want.end()));
  }
}

TEST(LinkV3, AnswersWithoutAPauseAndEmptiesTheBufferBeforeSyn) {
  for (LinkEdition e : EDITIONS) {
    SCOPED_TRACE(name(e));
    const bool v3 = e == LinkEdition::V3;
    {
      // No tick's pause after the answer.
      LinkRig rig(LINK_PROTOCOL_APPLICATION);
      link_edition_set(*rig.link, e);
      link_protocol_set(*rig.link, LINK_PROTOCOL_APPLICATION);
      rig.peer->add({0, 0, app_frame(true, true, 2, "x"), false});
      const uint64_t start = rig.now();
      ASSERT_EQ(link_receive(*rig.link, 0xFF, 18), LINK_ACK);
      const uint64_t took = rig.now() - start;
      if (v3)
        EXPECT_LT(took, rig.ticks(1));
      else
        EXPECT_GE(took, rig.ticks(1));
    }
    {
      // A full ring: SYN, and in the 3.0 edition the bytes behind the frame are gone.
      LinkRig rig(LINK_PROTOCOL_APPLICATION);
      link_edition_set(*rig.link, e);
      link_protocol_set(*rig.link, LINK_PROTOCOL_APPLICATION);
      const Bytes unread(rig.link->rx.size, 'u');
      link_ring_put(rig.link->rx, unread.data(), unread.size());
      rig.link->rx.began = true;
      rig.link->rx.state = LINK_RX_LATER;
      // (a sequence bit that neither edition takes for a repeat)
      rig.peer->add(
          {0, 0, joined(app_frame(false, true, v3 ? 2 : 3, "new"), Bytes(8, 'z')), false});
      ASSERT_EQ(link_receive(*rig.link, 0xFF, 18), LINK_SYN);
      EXPECT_EQ(rig.link->port->rx_waiting() == 0, v3);
    }
  }
}

void note_progress(Link& link, const char* text, void* context) {
  auto& seen = *static_cast<std::vector<std::string>*>(context);
  seen.push_back(text);
  (void)link;
}

TEST(LinkV3, ProgressOnAcknowledgedBlocksKeepsNoCounts) {
  for (LinkEdition e : EDITIONS) {
    SCOPED_TRACE(name(e));
    LinkRig rig(LINK_PROTOCOL_APPLICATION);
    link_edition_set(*rig.link, e);
    link_protocol_set(*rig.link, LINK_PROTOCOL_APPLICATION);
    Bytes data = {0x13, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x04, 0x10, 0x00, 'a', 'b'};
    rig.peer->add({0, 0, radio_frame(true, true, 2, data, true), false});
    std::vector<std::string> seen;
    link_progress_set(*rig.link, note_progress, &seen);
    ASSERT_EQ(link_receive(*rig.link, 0xFF, 18), LINK_ACK);
    EXPECT_EQ(seen, std::vector<std::string>{""});
    const bool v3 = e == LinkEdition::V3;
    EXPECT_EQ(rig.link->progress.transferred, v3 ? 0u : data.size());
    EXPECT_EQ(rig.link->progress.expected_total, v3 ? 0u : 0x1000u);
  }
}

TEST(LinkV3, HandshakeCountsAnEAsOneFailedTryOfThree) {
  struct Case {
    long e_answers;
    int v3, current;
  } cases[] = {{1, LINK_OK, LINK_HANDSHAKE_KXTR},
               {2, LINK_OK, LINK_HANDSHAKE_KXTR},
               {3, LINK_TIMEOUT, LINK_HANDSHAKE_KXTR}};
  for (const Case& c : cases) {
    for (LinkEdition e : EDITIONS) {
      SCOPED_TRACE(std::to_string(c.e_answers) + " 'e', " + name(e));
      SimFaults f;
      f.enq_e_count = c.e_answers;
      Rig30 rig(e, f);
      EXPECT_EQ(link_handshake(rig.link), e == LinkEdition::V3 ? c.v3 : c.current);
    }
  }
  // A radio that answers 'e' three times at 9600 is found at 19200.
  SimFaults f;
  f.enq_e_count = 3;
  Rig30 rig(LinkEdition::V3, f);
  EXPECT_EQ(rig.connect(), LINK_OK);
  EXPECT_EQ(rig.tap->baud_log.at(1), 19200);
}

TEST(LinkV3, RateRaiseHonoursThePcClass) {
  struct Case {
    bool xt;
    uint32_t wanted;
    int rate;
  } cases[] = {{false, 0, 38400}, {true, 0, 9600}, {false, 19200, 19200}, {true, 19200, 19200}};
  const MachineMap saved = machine_map();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xt ? "PC=XT" : "PC=AT") + " wanted " + std::to_string(c.wanted));
    MachineMap m = saved;
    m.pc_xt = c.xt;
    machine_map_install(m);
    Rig30 rig(LinkEdition::V3);
    EXPECT_EQ(rig.connect(c.wanted), LINK_OK);
    EXPECT_EQ(rig.sim->rate(), c.rate);
    EXPECT_EQ(rig.link.port->baud(), c.rate);
  }
  machine_map_install(saved);
}

TEST(LinkV3, EncryptionObjectIdIsChecked) {
  // An object with the loader-only id 0x00AE behind the tracking object: the current
  // edition reads it, the 3.0 edition does not know it.
  const ByteVec object = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0xAE, 0x04, 0x09,
                          0x00, 0x00, 1,    2,    3,    4,    5};
  for (LinkEdition e : EDITIONS) {
    SCOPED_TRACE(name(e));
    Rig30 rig(e);
    rig.sim->eeprom_store(74, object);
    ASSERT_EQ(rig.connect(), LINK_OK);
    size_t length = 0;
    EXPECT_EQ(eeprom_region_size(rig.link, 74, length),
              e == LinkEdition::V3 ? LINK_NO_DATA : LINK_OK);
    ByteVec ok = object;
    ok[5] = 0x1A;
    rig.sim->eeprom_store(74, ok);
    EXPECT_EQ(eeprom_region_size(rig.link, 74, length), LINK_OK);
    EXPECT_EQ(length, 5u);
  }
}

}  // namespace
