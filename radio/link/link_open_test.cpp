// Link start-up against the simulated radio on a fake clock: opening and closing, the
// handshake in both flavours, the rate search, the PC class and the rate change.
#include "radio/link/link_open.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/machine.h"
#include "radio/link/radio_commands.h"
#include "radio/link/radio_testutil.h"

namespace {

// Exercises link start-up from opening the port to the settled rate, without hardware. Most tests
// build a SimRig around a profile, optionally with faults, call connect and then compare the
// link's own state with what the simulated radio and the line tap recorded. Tests that need a peer
// with scripted enquiry answers, or none, install a fake clock and open the link themselves; they
// must close the link and uninstall the clock at the end.
SimProfile qvr2() {
  SimProfile p;
  sim_profile_named("qvr2", p);
  return p;
}

// Installs a machine map of the given PC class for one test.
struct PcClass {
  explicit PcClass(bool xt) {
    MachineMap m = machine_map_defaults();
    m.pc_xt = xt;
    machine_map_install(m);
  }
  // Puts back the defaults, not the map that was installed before, so two of these must not be
  // nested.
  ~PcClass() { machine_map_install(machine_map_defaults()); }
};

TEST(LinkOpen, RefusesBadPacketSizeAndPortAndClosesTwice) {
  FakeClock clock;
  clock_install(&clock);
  EnquiryPeer peer({});
  Link link;
  // The size is refused in link_reset, before the port is looked at; 300 is above the limit of
  // 256.
  EXPECT_EQ(link_open_port(link, serial_line_open(peer), 300, 0, false), LINK_INIT_ERROR);
  link_close(link);
  // The size is good here, so the missing port is what fails.
  EXPECT_EQ(link_open_port(link, nullptr, 256, 0, false), LINK_PORT_ERROR);
  link_close(link);
  EXPECT_EQ(link_open(link, 9, 256, 0, false), LINK_PORT_ERROR);  // no COM9
  link_close(link);
  // The second close finds no port and must still be harmless.
  link_close(link);
  EXPECT_EQ(link.port, nullptr);
  clock_install(nullptr);
}

TEST(LinkOpen, OpenClearsTheBlocksAndStartsAt9600WithDtrAsAsked) {
  SimRig rig(qvr2(), {}, true);
  ASSERT_NE(rig.link.port, nullptr);
  EXPECT_EQ(rig.link.baud, 9600u);
  EXPECT_EQ(link_dtr_get(rig.link), 1);
  ASSERT_EQ(rig.connect(), LINK_OK);
  // Shows that the blocks were filled, so that the zero after reopening proves they were cleared.
  EXPECT_NE(radio_band_split(rig.link.radio), 0);
  // Reopening forgets what the radio said.
  link_open_port(rig.link, serial_line_open(*rig.tap), 0, 0, false);
  EXPECT_EQ(radio_band_split(rig.link.radio), 0);
  EXPECT_EQ(radio_free_flash(rig.link.radio), 0u);
  // Packet size 0 was passed, which selects 256.
  EXPECT_EQ(rig.link.packet_size, 256);
  EXPECT_EQ(link_dtr_get(rig.link), 0);
}

TEST(LinkHandshake, FlavourFromTheAnswer) {
  SimProfile loader = qvr2();
  loader.mode = SimMode::LOADER;  // no application code: its loader answers
  SimProfile rom6 = qvr2();
  rom6.rom_generation = 6;
  struct Case {
    const char* name;
    SimProfile profile;
    uint8_t protocol, address;
  };
  const Case cases[] = {
      {"application answers DLE ACK", qvr2(), LINK_PROTOCOL_APPLICATION, LINK_ADDRESS_APPLICATION},
      {"loader answers DLE ENQ", loader, LINK_PROTOCOL_LOADER, LINK_ADDRESS_LOADER},
      {"ROM-6 radio answers as the loader", rom6, LINK_PROTOCOL_LOADER, LINK_ADDRESS_LOADER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimRig rig(c.profile);
    ASSERT_EQ(link_handshake(rig.link), LINK_OK);
    EXPECT_EQ(rig.link.protocol, c.protocol);
    EXPECT_EQ(rig.link.address, c.address);
    EXPECT_EQ(rig.link.radio.info.identity[RADIO_ID_PROTOCOL], c.protocol);
    // The loader protocol counts with the characters '1' and '0', the application protocol with
    // plain bits, so the starting control value differs.
    uint8_t start = c.protocol == LINK_PROTOCOL_LOADER ? '1' : 0;
    EXPECT_EQ(rig.link.tx.control, start);
    EXPECT_EQ(rig.link.rx.control, start);
    // The radio takes frames in that flavour: the application radio only after DLE CAN.
    EXPECT_EQ(radio_info_read(rig.link), LINK_OK);
    EXPECT_EQ(rig.sim->counters().protocol_errors, 0);
  }
}

TEST(LinkHandshake, KxtrAnswerAndSilence) {
  FakeClock clock;
  clock_install(&clock);
  {
    // The peer is declared before the link, so it outlives the port that refers to it.
    EnquiryPeer kxtr({'e'});
    Link link;
    link_open_port(link, serial_line_open(kxtr), 256, 0, false);
    EXPECT_EQ(link_handshake(link), LINK_HANDSHAKE_KXTR);
    // An ASIC that answers only the enquiry stays silent to the loader's probe.
    EXPECT_EQ(link_connect(link, 0), LINK_TIMEOUT);
    link_close(link);
  }
  {
    EnquiryPeer silent({});
    Link link;
    link_open_port(link, serial_line_open(silent), 256, 0, false);
    uint64_t start = clock.monotonic_ns();
    EXPECT_EQ(link_connect(link, 0), LINK_TIMEOUT);
    EXPECT_EQ(silent.enquiries, 9);  // three tries at each of three rates
    // Nine tries within 120 ticks leaves each about 13 on average, so a silent line is given up
    // quickly.
    EXPECT_LT(clock.monotonic_ns() - start, clock_ticks_to_ns(120));
    link_close(link);
  }
  clock_install(nullptr);
}

TEST(LinkConnect, SearchFindsARadioThatAnswersOnlyAt38400) {
  SimProfile p = qvr2();
  p.answer_rates = {38400};
  SimRig rig(p);
  // The failure lines compared below are wanted here, so verbose output is switched on.
  link_verbose_set(rig.link, true);
  testing::internal::CaptureStdout();
  // The status is kept and checked only after the capture has ended; an assertion returning
  // earlier would leave standard output captured.
  LinkStatus s = rig.connect();
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(s, LINK_OK);
  // 38400 does not appear because the search succeeded there.
  EXPECT_EQ(out, "\r Failed 9600\r Failed 19200");
  EXPECT_EQ(rig.link.baud, 38400u);
  EXPECT_EQ(rig.sim->rate(), 38400);
  // The tries at 9600 and 19200 do not count, as the radio answers at neither.
  EXPECT_EQ(rig.sim->counters().handshakes, 1);
}

TEST(LinkConnect, PcClassAndRadioCapabilitySetTheRate) {
  struct Case {
    const char* name;
    bool xt;
    uint8_t max_rate_index;  // the radio's capability answer
    uint32_t wanted;
    uint32_t rate;  // where the link ends
  };
  // A wanted rate of 0 asks for the best both sides allow. Index 5 is 19200, so the last case
  // wants 38400 (index 6) from a radio that cannot reach it and the link stays at 9600. Index 200
  // lies far outside the baud table's 0..7.
  const Case cases[] = {
      {"AT goes to 38400", false, 6, 0, 38400},
      {"XT stays at 9600", true, 6, 0, 9600},
      {"a radio that claims too much is clamped", false, 200, 0, 38400},
      {"wanted 19200", false, 6, 19200, 19200},
      {"wanted above the radio's best: stays where found", false, 5, 38400, 9600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must exist before connect, which consults the PC class, and restores the default map at the
    // end of each pass.
    PcClass pc(c.xt);
    SimProfile p = qvr2();
    p.max_rate_index = c.max_rate_index;
    p.answer_rates = {9600};  // a wanted rate is found by the search, then changed to
    SimRig rig(p);
    ASSERT_EQ(rig.connect(c.wanted), LINK_OK);
    EXPECT_EQ(rig.link.baud, c.rate);
    // Both ends are compared, since a change made on one side only would leave them unable to
    // talk.
    EXPECT_EQ(rig.sim->rate(), static_cast<int>(c.rate));
    // The link works at the rate it settled on.
    EXPECT_EQ(radio_status_read(rig.link), LINK_OK);
  }
}

TEST(LinkConnect, WantedRateThatAnswersSkipsSearchAndRateChange) {
  SimRig rig(qvr2());
  ASSERT_EQ(rig.connect(19200), LINK_OK);
  EXPECT_EQ(rig.link.baud, 19200u);
  // Neither the question about the highest rate nor the order to change it may have been sent.
  for (const SimCommandRecord& r : rig.sim->commands()) {
    EXPECT_NE(r.key, SIM_KEY_CAPABILITY);
    EXPECT_NE(r.key, RADIO_CMD_SET_BAUD);
  }
  // The port opens at 9600 whatever rate is wanted; only connect moves it to 19200.
  EXPECT_EQ(rig.tap->baud_log.front(), 9600);
  EXPECT_EQ(rig.tap->baud_log.back(), 19200);
}

TEST(LinkConnect, ShortCapabilityReplyIsAFailure) {
  SimFaults f;
  f.reply_length[SIM_KEY_CAPABILITY] = 2;
  SimRig rig(qvr2(), f);
  EXPECT_EQ(rig.connect(), RADIO_REPLY_SHORT);
  // The capability answer failed before any change of rate, so the link is still where the search
  // found the radio.
  EXPECT_EQ(rig.link.baud, 9600u);
}

TEST(LinkConnect, RadioNeedingRamBootLoaderEndsWithNoLoader) {
  SimProfile p = qvr2();
  p.mode = SimMode::RAM_BOOT;
  SimRig rig(p);
  EXPECT_EQ(rig.connect(), LINK_NO_LOADER);
  // ram_loader_start stores this status in the link as well as returning it.
  EXPECT_EQ(rig.link.pending_status, LINK_NO_LOADER);
}

TEST(LinkConnect, RadioSilentAfterTheHandshake) {
  SimFaults f;
  // The handshake is not sent in frames, so it still succeeds and the first command is what meets
  // silence.
  f.silent_after_frames = 0;
  SimRig rig(qvr2(), f);
  uint64_t start = rig.now();
  EXPECT_EQ(rig.connect(), LINK_TRANSMIT_ERROR);  // the information command, ten times
  EXPECT_LT(rig.now() - start, clock_ticks_to_ns(10 * 60));
}

TEST(LinkConnect, DtrIsOffWhileTheInformationIsRead) {
  SimRig rig(qvr2(), {}, true);
  ASSERT_EQ(rig.connect(), LINK_OK);
  // Connecting reads the information too and switches DTR as it does, so those entries are dropped
  // first.
  rig.tap->dtr_log.clear();
  ASSERT_EQ(radio_info_read(rig.link), LINK_OK);
  // Exactly one off and one on: LinkDtrOff drives the line at its start and end, and link_dtr_set
  // skips requests that change nothing.
  EXPECT_EQ(rig.tap->dtr_log, (std::vector<bool>{false, true}));
  EXPECT_EQ(link_dtr_get(rig.link), 1);
}

}  // namespace
