// The link against the simulated radio when one byte is lost on the line at a chosen
// place: a reply frame cut short is awaited again after the SYN, and a doubled DLE that
// lost a byte never ends a message early.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "radio/link/link_testutil.h"
#include "radio/link/radio_commands.h"
#include "radio/link/radio_testutil.h"

namespace {

// Every byte the radio put on the line, in order, from its trace.
struct RadioBytes {
  ByteVec bytes;
  void attach(RadioSim& sim) {
    sim.set_trace([this](const std::string& line) {
      size_t at = line.find("radio> ");
      if (at == std::string::npos) return;
      std::istringstream hex(line.substr(at + 7));
      for (std::string h; hex >> h;)
        bytes.push_back(static_cast<uint8_t>(std::stoi(h, nullptr, 16)));
    });
  }
  // The 1-based position of the first occurrence of `seq` at or after `from`, 0 if none.
  long long find(const ByteVec& seq, size_t from = 0) const {
    for (size_t i = from; i + seq.size() <= bytes.size(); ++i)
      if (std::equal(seq.begin(), seq.end(), bytes.begin() + static_cast<long>(i)))
        return static_cast<long long>(i) + 1;
    return 0;
  }
};

TEST(LinkNoise, AReplyFrameCutShortIsAwaitedAgainAfterTheSyn) {
  // Where the information reply's DLE ETB lies, from a clean run.
  long long dle_etb = 0;
  {
    SimRig clean;
    RadioBytes seen;
    seen.attach(*clean.sim);
    ASSERT_EQ(clean.connect(), LINK_OK);
    const long long reply = seen.find({0x10, 0x01, 0xFF});  // the radio's first reply frame
    ASSERT_GT(reply, 0);
    dle_etb = seen.find({0x10, 0x17}, static_cast<size_t>(reply));
    ASSERT_GT(dle_etb, 0);
  }
  // Without that DLE the PC sees a frame that stops: it answers SYN and waits for the
  // radio's repeat (9 ticks later) instead of giving up.
  SimFaults f;
  f.drop_bytes = {dle_etb};
  SimRig rig(SimProfile{}, f);
  EXPECT_EQ(rig.connect(), LINK_OK);
  EXPECT_EQ(radio_flash_size_code(rig.link.radio), 4);
  EXPECT_GE(rig.sim->counters().retransmissions, 1);
}

TEST(LinkNoise, ADoubledDleThatLostAByteIsRefusedNotTakenForTheEnd) {
  // A flash personality whose data holds 10 04: on the line 10 10 04. Losing the first
  // DLE leaves DLE EOT inside the frame.
  ByteVec block = pattern_bytes(600, 7);
  block[0] = 0x01;
  block[1] = 0x00;
  block[2] = 0xFF;
  block[3] = 0xFF;
  for (size_t i = 4; i + 1 < block.size(); ++i)
    if (block[i] == 0x10) block[i] = 0x11;
  block[300] = 0x10;
  block[301] = 0x04;
  ScratchDrive drive;
  long long pair = 0;
  {
    SimRig clean;
    clean.sim->flash_block_store(block);
    RadioBytes seen;
    seen.attach(*clean.sim);
    ASSERT_EQ(clean.connect(), LINK_OK);
    ASSERT_EQ(personality_read_cmd(clean.link, drive.dos("CLEAN.FL")), LINK_OK);
    ASSERT_EQ(drive.read("CLEAN.FL"), block);
    pair = seen.find({0x10, 0x10, 0x04});
    ASSERT_GT(pair, 0);
  }
  SimFaults f;
  f.drop_bytes = {pair};
  SimRig rig(SimProfile{}, f);
  rig.sim->flash_block_store(block);
  ASSERT_EQ(rig.connect(), LINK_OK);
  EXPECT_EQ(personality_read_cmd(rig.link, drive.dos("NOISY.FL")), LINK_OK);
  EXPECT_EQ(drive.read("NOISY.FL"), block);
  EXPECT_GE(rig.sim->counters().naks_sent + rig.sim->counters().retransmissions, 1);
  // The link still works: the status that follows is the radio's.
  EXPECT_EQ(radio_status_read(rig.link), LINK_OK);
}

// Frames alone, in either edition: a later block whose message did not begin in this
// wait is refused, so that its data is never read as the radio's status.
TEST(LinkNoise, AStatusComesOnlyFromAMessageReceivedFromItsFirstBlock) {
  for (LinkEdition edition : {LinkEdition::CURRENT, LinkEdition::V3}) {
    SCOPED_TRACE(edition == LinkEdition::V3 ? "3.0" : "current");
    LinkRig rig(LINK_PROTOCOL_APPLICATION);
    link_edition_set(*rig.link, edition);
    link_protocol_set(*rig.link, LINK_PROTOCOL_APPLICATION);
    // A sequence bit the receiver does not take for a repeat (the 3.0 edition sets
    // bit 0 of its control value at the start of the wait).
    const uint8_t control = edition == LinkEdition::V3 ? 2 : 3;
    const Bytes stray = radio_frame(false, true, control, {0x72, 0x00, 0x01}, false);
    rig.peer->add({0, 1000000, stray, false});
    EXPECT_EQ(link_reply_wait(*rig.link, 18), LINK_TIMEOUT);
    EXPECT_EQ(rig.peer->pc_replies, std::vector<int>{LINK_NAK});
  }
}

}  // namespace
