// File and block transfers: chunks at the ring boundary, cancels, file receives that end
// without a message, the writes and their waits, the EEPROM blocks and the identity
// prefix, against a scripted radio and the simulated one.
#include "radio/link/link_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "radio/link/link_open.h"
#include "radio/link/link_testutil.h"
#include "radio/link/radio_commands.h"
#include "radio/link/radio_testutil.h"

namespace {

// Each call hands out a fresh copy, so a test can change the delay, flash size or free flash in
// its own profile without touching the next rig.
SimProfile qvr2() {
  SimProfile p;
  sim_profile_named("qvr2", p);
  return p;
}

// The first four bytes are overwritten by index with no length check, so n must be at least 4. The
// remaining bytes keep the pattern, which lets a lost or shifted byte show up in a comparison.
ByteVec personality_image(size_t n) {
  ByteVec v = pattern_bytes(n, 7);
  v[0] = 0x00, v[1] = 0x00, v[2] = 0xFF, v[3] = 0xFF;
  return v;
}

// Searches from the newest record back, so a repeated command yields its latest use. A null result
// means that the radio never received the command; the tests on refused writes rely on that.
const SimCommandRecord* last_command(const RadioSim& sim, int key) {
  const auto& c = sim.commands();
  for (auto it = c.rbegin(); it != c.rend(); ++it)
    if (it->key == key) return &*it;
  return nullptr;
}

TEST(LinkTransfer, TwentyKilobytesThereAndBack) {
  ScratchDrive drive;
  SimRig rig(qvr2());
  ASSERT_EQ(rig.connect(), LINK_OK);
  ByteVec image = personality_image(20 * 1024);
  ASSERT_TRUE(drive.write("PERS.FL", image));
  // A finished write reports the radio's own programming status, whereas a finished read reports
  // LINK_OK. The two successes are therefore not interchangeable in these checks.
  EXPECT_EQ(flash_data_write(rig.link, drive.dos("PERS.FL")), LINK_RADIO_PROGRAMMED);
  EXPECT_EQ(rig.sim->flash_personality(), image);
  EXPECT_EQ(personality_read_cmd(rig.link, drive.dos("BACK.FL")), LINK_OK);
  EXPECT_EQ(drive.read("BACK.FL"), image);
}

TEST(LinkTransfer, ChunksAtTheRingBoundary) {
  ScratchDrive drive;
  for (size_t file_size : {size_t{5119}, size_t{5120}}) {
    SCOPED_TRACE(file_size);
    LinkRig rig(LINK_PROTOCOL_APPLICATION);
    ByteVec data = pattern_bytes(file_size, 3);
    std::replace(data.begin(), data.end(), uint8_t{0x10}, uint8_t{0x11});  // no doubled DLEs
    ASSERT_TRUE(drive.write("DATA.BIN", data));
    const uint8_t header[1] = {0x16};
    ASSERT_EQ(link_send_file(*rig.link, 0xFF, drive.dos("DATA.BIN"), header, 1), LINK_OK);

    ByteVec all;
    int firsts = 0, lasts = 0;
    // The data of each frame is joined in the order of arrival, so a lost, repeated or swapped
    // part makes the comparison with header plus file fail.
    for (const Bytes& raw : rig.peer->frames) {
      DecodedFrame f = decode_frame(raw, true);
      ASSERT_TRUE(f.well_formed && f.crc_ok);
      firsts += f.first;
      lasts += f.last;
      all.insert(all.end(), f.data.begin(), f.data.end());
    }
    EXPECT_EQ(firsts, 1);  // one message whatever the chunks
    EXPECT_EQ(lasts, 1);
    // The count alone would also accept a last mark on an earlier frame; this ties it to the final
    // one.
    EXPECT_TRUE(decode_frame(rig.peer->frames.back(), true).last);
    ByteVec expected(header, header + 1);
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(all, expected);
    // 1 + 5119 fills the ring exactly: one part. One byte more: a second part that holds
    // only that byte.
    size_t last_size = decode_frame(rig.peer->frames.back(), true).data.size();
    if (file_size == 5120) {
      EXPECT_EQ(last_size, 1u);
    } else {
      EXPECT_GT(last_size, 1u);
    }
  }
}

// The scripted radio never follows the PC's EOT with a status, so the sender has to give up by
// itself and return LINK_ABORTED. The same cancel against a radio that does answer returns that
// radio's status instead.
TEST(LinkTransfer, CancelSendsEotThenAbortsWhenTheRadioIsSilent) {
  ScratchDrive drive;
  ASSERT_TRUE(drive.write("DATA.BIN", pattern_bytes(3000)));
  const uint8_t header[1] = {0x16};
  struct Case {
    const char* name;
    // Used up one per frame: the first frame is acknowledged and the second gets CAN, so the
    // cancel arrives when the transfer is already under way.
    std::deque<int> replies;
    bool esc;
  };
  const Case cases[] = {
      {"the radio answers CAN", {LINK_ACK, LINK_CAN}, false},
      {"the operator presses ESC", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkRig rig(LINK_PROTOCOL_APPLICATION);
    rig.peer->frame_replies = c.replies;
    // The key is queued before the send starts, so it is already waiting when the transfer first
    // looks at the keyboard.
    if (c.esc) keyboard_push_key(KEY_ESC_WORD);
    uint64_t start = rig.now();
    EXPECT_EQ(link_send_file(*rig.link, 0xFF, drive.dos("DATA.BIN"), header, 1), LINK_ABORTED);
    // Must stop the test when nothing was sent, because back() on an empty list is undefined.
    ASSERT_FALSE(rig.peer->pc_controls.empty());
    EXPECT_EQ(rig.peer->pc_controls.back(), LINK_EOT);
    EXPECT_LT(rig.now() - start, rig.ticks(60));
  }
}

TEST(LinkTransfer, CancelAnsweredByTheRadioGivesItsStatus) {
  ScratchDrive drive;
  ASSERT_TRUE(drive.write("PERS.FL", personality_image(8000)));
  SimFaults f;
  f.can_frame = 12;  // a frame in the middle of the data (the start-up takes four)
  SimRig rig(qvr2(), f);
  ASSERT_EQ(rig.connect(), LINK_OK);
  EXPECT_EQ(flash_data_write(rig.link, drive.dos("PERS.FL")), 15);  // "Radio- Canceled by receiver"
  // The frames taken before the cancel must not count as a stored personality.
  EXPECT_TRUE(rig.sim->flash_personality().empty());
}

TEST(LinkTransfer, ReceiveFileNeedsACompletedMessage) {
  ScratchDrive drive;
  const uint8_t cmd[1] = {0x11};
  {
    // The radio accepts the command and then says nothing.
    LinkRig rig(LINK_PROTOCOL_APPLICATION);
    // A short wait lets the silent radio run into the time-out after 18 ticks.
    rig.link->receive_wait_ticks = 18;
    EXPECT_EQ(link_command_to_file(*rig.link, drive.dos("NONE.FL"), cmd, 1), LINK_TIMEOUT);
    EXPECT_TRUE(drive.exists("NONE.FL"));  // left in place, empty
    EXPECT_TRUE(drive.read("NONE.FL").empty());
  }
  {
    // Half a message, then silence: still no success.
    LinkRig rig(LINK_PROTOCOL_APPLICATION);
    rig.link->receive_wait_ticks = 18;
    // The frame is marked first but not last, so the message stays open. Its three good bytes must
    // not turn the following silence into a success.
    rig.peer->add(PeerBurst{0, rig.ticks(3), radio_frame(true, false, 2, {1, 2, 3}, true), false});
    EXPECT_EQ(link_command_to_file(*rig.link, drive.dos("HALF.FL"), cmd, 1), LINK_TIMEOUT);
  }
  {
    // The radio ends the transmission with DLE EOT: not a time-out; the status that
    // follows tells the outcome.
    LinkRig rig(LINK_PROTOCOL_APPLICATION);
    rig.link->receive_wait_ticks = 18;
    rig.peer->add(PeerBurst{0, rig.ticks(3), radio_frame(true, false, 2, {1, 2, 3}, true), false});
    rig.peer->add(PeerBurst{1, 1000000, {LINK_DLE, LINK_EOT}, false});
    // The data is the same unfinished message as in the case before; only the EOT turns
    // LINK_TIMEOUT into LINK_OK. A caller must therefore not take LINK_OK here as proof that a
    // last block arrived.
    EXPECT_EQ(link_command_to_file(*rig.link, drive.dos("EOT.FL"), cmd, 1), LINK_OK);
    EXPECT_EQ(rig.link->rx.state, LINK_RX_IDLE);
  }
}

TEST(LinkTransfer, EscDuringAFileReceive) {
  ScratchDrive drive;
  SimRig rig(qvr2());
  // The image has to be in flash before the read, so that there is a long reply for ESC to
  // interrupt.
  rig.sim->flash_block_store(personality_image(20000));
  ASSERT_EQ(rig.connect(), LINK_OK);
  rig.tap->esc_after_ack = true;
  rig.link.receive_wait_ticks = 18;
  const uint8_t cmd[1] = {RADIO_CMD_PERSONALITY_READ};
  EXPECT_EQ(link_command_to_file(rig.link, drive.dos("PERS.FL"), cmd, 1), LINK_ABORTED);
}

// Faults that a repeat can cure must end in the normal success with intact data. A lost line must
// end in an error that depends on the direction: LINK_TRANSMIT_ERROR while the PC is sending,
// LINK_TIMEOUT while it is waiting for data.
TEST(LinkTransfer, FaultsOnTheLineEndInBoundedTime) {
  ScratchDrive drive;
  ByteVec image = personality_image(20000);
  ASSERT_TRUE(drive.write("PERS.FL", image));
  struct Case {
    const char* name;
    std::function<void(SimFaults&)> fault;
    bool reading;  // read the personality back instead of writing it
    LinkStatus expected;
  };
  const Case cases[] = {
      {"NAK three times", [](SimFaults& f) { f.nak_count = 3; }, false, LINK_RADIO_PROGRAMMED},
      {"SYN three times", [](SimFaults& f) { f.syn_count = 3; }, false, LINK_RADIO_PROGRAMMED},
      {"late acknowledgement",
       [](SimFaults& f) {
         // Twelve ticks is longer than the 8 ticks the link waits for a reply, so the
         // acknowledgement comes after the sender has stopped waiting, twice in a row.
         f.late_ack_ns = clock_ticks_to_ns(12);
         f.late_ack_count = 2;
       },
       false, LINK_RADIO_PROGRAMMED},
      {"radio frame with a bad CRC", [](SimFaults& f) { f.corrupt_crc_frame = 20; }, true, LINK_OK},
      {"silent in the middle of a write", [](SimFaults& f) { f.silent_after_frames = 30; }, false,
       LINK_TRANSMIT_ERROR},
      {"hang-up in the middle of a write", [](SimFaults& f) { f.hangup_after_bytes = 6000; }, false,
       LINK_TRANSMIT_ERROR},
      {"hang-up in the middle of a read", [](SimFaults& f) { f.hangup_after_bytes = 6000; }, true,
       LINK_TIMEOUT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimFaults f;
    // The faults go into the rig's constructor, so they must be filled in first. Each case starts
    // from an empty set, which keeps one fault from leaking into the next.
    c.fault(f);
    SimRig rig(qvr2(), f);
    if (c.reading) rig.sim->flash_block_store(image);
    // Connecting runs under the same faults. The limits of 30 frames and 6000 bytes only hit the
    // transfer because the start-up stays below them.
    ASSERT_EQ(rig.connect(), LINK_OK);
    uint64_t start = rig.now();
    LinkStatus s = c.reading ? personality_read_cmd(rig.link, drive.dos("BACK.FL"))
                             : flash_data_write(rig.link, drive.dos("PERS.FL"));
    EXPECT_EQ(s, c.expected);
    EXPECT_LT(rig.now() - start, clock_ticks_to_ns(2000));
    // Only the reading cases can end in LINK_OK and only the writing ones in
    // LINK_RADIO_PROGRAMMED, so the status picks the copy to compare. After a failure the contents
    // are left unchecked.
    if (s == LINK_OK) {
      EXPECT_EQ(drive.read("BACK.FL"), image);
    }
    if (s == LINK_RADIO_PROGRAMMED) {
      EXPECT_EQ(rig.sim->flash_personality(), image);
    }
  }
}

TEST(RadioCodeWrite, ProgrammingWait) {
  struct Case {
    int64_t size;
    bool compressed;
    uint32_t ticks;
  };
  // The wait falls sharply at 65536 bytes: 65535 bytes get 900 ticks, one byte more gets 72.
  // Compression adds 90 ticks on both sides of that limit, from 900 to 990 and from 90 to 180.
  const Case cases[] = {
      {131072, false, 90}, {65536, false, 72}, {65535, false, 900},
      {1000, false, 900},  {1000, true, 990},  {131072, true, 180},
  };
  for (const Case& c : cases)
    EXPECT_EQ(radio_code_write_wait_ticks(c.size, c.compressed), c.ticks)
        << c.size << (c.compressed ? " compressed" : "");
}

TEST(RadioCodeWrite, WaitsForTheRadioToProgram) {
  ScratchDrive drive;
  struct Case {
    size_t size;
    bool compressed;
    uint32_t program_ticks;  // how long the radio takes
    LinkStatus result;
  };
  // Each pair lies 5 ticks either side of the computed wait: 85 and 95 around 90, 895 and 905
  // around 900, 985 and 995 around 990. A change to the wait formula needs new numbers here as
  // well.
  const Case cases[] = {
      {131072, false, 85, LINK_RADIO_PROGRAMMED}, {131072, false, 95, LINK_TIMEOUT},
      {32768, false, 895, LINK_RADIO_PROGRAMMED}, {32768, false, 905, LINK_TIMEOUT},
      {32768, true, 985, LINK_RADIO_PROGRAMMED},  {32768, true, 995, LINK_TIMEOUT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " " << c.compressed << " " << c.program_ticks);
    SimProfile p = qvr2();
    p.program_delay_ns = clock_ticks_to_ns(c.program_ticks);
    SimRig rig(p);
    ASSERT_EQ(rig.connect(), LINK_OK);
    ByteVec code = pattern_bytes(c.size, 5);
    // The marker in the first four bytes is what makes the file count as compressed. Without it
    // the wait would be 900 ticks and the case with 985 would time out.
    if (c.compressed) std::copy_n("CPRS", 4, code.begin());
    code[4] = 'E', code[5] = 14, code[6] = 1, code[7] = 2;
    ASSERT_TRUE(drive.write("CODE.BIN", code));
    // Cleared so that a set flag afterwards can only come from this write.
    rig.link.radio.status.bytes[RADIO_ST_APP_FLAG_1] = 0;
    EXPECT_EQ(radio_code_write(rig.link, drive.dos("CODE.BIN")), c.result);
    // Holds for the time-outs too: all the code has arrived by then and only the final status is
    // late. The flag checked next stays 0 in that case, because success was never confirmed.
    EXPECT_EQ(rig.sim->code(), code);
    EXPECT_EQ(radio_app_code_flag(rig.link.radio), c.result == LINK_RADIO_PROGRAMMED ? 1 : 0);
  }
  SimRig rig(qvr2());
  // This rig has not connected, so the missing file must be reported without any exchange with the
  // radio.
  EXPECT_EQ(radio_code_write(rig.link, drive.dos("NONE.BIN")), LINK_FILE_NOT_FOUND);
}

TEST(FlashDataWrite, AnnouncedLengthIsEvenAndHasRoomForTheTrailer) {
  ScratchDrive drive;
  ASSERT_TRUE(drive.write("ADI.BIN", pattern_bytes(99)));
  LinkRig rig(LINK_PROTOCOL_APPLICATION);
  rig.link->radio.info.identity[RADIO_ID_MODE] = RADIO_MODE_LOADER_ONLY;  // no status read
  rig.link->radio.status.bytes[RADIO_ST_APP_FLAG_1] = 1;
  // The result is ignored because only the announcement in the first frame matters here.
  flash_data_write(*rig.link, drive.dos("ADI.BIN"));
  ASSERT_FALSE(rig.peer->frames.empty());
  DecodedFrame f = decode_frame(rig.peer->frames.front(), true);
  ASSERT_GE(f.data.size(), 3u);
  EXPECT_EQ(f.data[0], RADIO_CMD_FLASH_WRITE);
  // The length is sent high byte first. 99 data bytes and the two-byte length word make 101,
  // padded to the even 102, so the bytes are 0x00 and 0x66.
  EXPECT_EQ(f.data[1] << 8 | f.data[2], 102);
}

TEST(FlashDataWrite, SkipsToTheNextSectorOrRefusesWhatDoesNotFit) {
  ScratchDrive drive;
  // With its length word the image takes 40002 bytes: too many for the 32768 left before the next
  // sector, but few enough for a whole 65536-byte one.
  ByteVec image = personality_image(40000);
  ASSERT_TRUE(drive.write("PERS.FL", image));
  {
    SimRig rig(qvr2());  // data starts at 0x8000: 32 KiB before the next sector
    ASSERT_EQ(rig.connect(), LINK_OK);
    EXPECT_EQ(flash_data_write(rig.link, drive.dos("PERS.FL")), LINK_RADIO_PROGRAMMED);
    std::vector<SimFlashBlock> blocks = rig.sim->flash_blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_FALSE(blocks[0].live);  // the skipped room
    EXPECT_EQ(blocks[0].offset, 0x8000u);
    EXPECT_EQ(blocks[1].offset, 0x10000u);
    EXPECT_EQ(blocks[1].data, image);
  }
  {
    SimProfile p = qvr2();
    // The flash now ends at 0x10000, where the larger radio had its next sector. With nowhere to
    // skip to, 40002 bytes against 32768 must be refused.
    p.flash_size_code = 1;  // 64 KiB: 32 KiB free behind the code
    SimRig rig(p);
    ASSERT_EQ(rig.connect(), LINK_OK);
    EXPECT_EQ(flash_data_write(rig.link, drive.dos("PERS.FL")), LINK_TOO_LARGE);
    EXPECT_EQ(last_command(*rig.sim, RADIO_CMD_FLASH_WRITE), nullptr);
  }
}

// Data that fills the free flash exactly (its length word and padding included) is
// written in place where a sector skip would leave too little room behind it: for an
// even and an odd image it goes in whole and reads back the same; one byte less free
// flash is refused before anything is sent.
TEST(FlashDataWrite, WhatFillsTheFreeFlashExactlyIsWritten) {
  // One even and one odd size: 40000 needs 40002 bytes, while 40001 needs 40003 and is padded to
  // 40004.
  for (size_t size : {40000u, 40001u}) {
    SCOPED_TRACE(size);
    ScratchDrive drive;
    const ByteVec image = personality_image(size);
    ASSERT_TRUE(drive.write("PERS.FL", image));
    const uint32_t length = static_cast<uint32_t>(flash_write_length(size));
    for (uint32_t free_flash : {length, length - 1}) {
      SimProfile p = qvr2();
      p.free_flash = free_flash;  // the data would end exactly at the flash's last sector end
      SimRig rig(p);
      ASSERT_EQ(rig.connect(), LINK_OK);
      if (free_flash == length) {
        ASSERT_EQ(flash_data_write(rig.link, drive.dos("PERS.FL")), LINK_RADIO_PROGRAMMED);
        // Base equal to capacity shows that no room is left over and that no sector was skipped on
        // the way.
        EXPECT_EQ(rig.sim->flash_base(), rig.sim->flash_capacity());
        EXPECT_EQ(personality_read_cmd(rig.link, drive.dos("BACK.FL")), LINK_OK);
        // For the odd image this also shows that the padding byte is not handed back: 40001 bytes
        // return as 40001.
        EXPECT_EQ(drive.read("BACK.FL"), image);
      } else {
        EXPECT_EQ(flash_data_write(rig.link, drive.dos("PERS.FL")), LINK_TOO_LARGE);
        EXPECT_EQ(last_command(*rig.sim, RADIO_CMD_FLASH_WRITE), nullptr);
      }
    }
  }
}

// The announced length has two bytes. 65534 data bytes plus the length word make 65536, or
// 0x10000, which would be sent as 0. The EEPROM file is over the limit by its own size.
TEST(RadioWrites, LengthsThatDoNotFitSixteenBitsAreRefused) {
  ScratchDrive drive;
  ASSERT_TRUE(drive.write("BIG.FL", pattern_bytes(65534)));  // announced as 65536
  ASSERT_TRUE(drive.write("BIG.EE", pattern_bytes(65536)));
  SimRig rig(qvr2());
  ASSERT_EQ(rig.connect(), LINK_OK);
  EXPECT_EQ(flash_data_write(rig.link, drive.dos("BIG.FL")), LINK_TOO_LARGE);
  EXPECT_EQ(eeprom_data_write(rig.link, drive.dos("BIG.EE")), LINK_TOO_LARGE);
  EXPECT_EQ(eeprom_file_write(rig.link, drive.dos("BIG.EE"), 0), LINK_TOO_LARGE);
  EXPECT_EQ(last_command(*rig.sim, RADIO_CMD_FLASH_WRITE), nullptr);
  EXPECT_EQ(last_command(*rig.sim, RADIO_CMD_EEPROM_DATA_WRITE), nullptr);
  EXPECT_EQ(last_command(*rig.sim, RADIO_CMD_EEPROM_WRITE), nullptr);
  EXPECT_EQ(eeprom_data_write(rig.link, drive.dos("NONE.EE")), LINK_FILE_NOT_FOUND);
}

TEST(RadioWrites, EepromBlocksAndFiles) {
  ScratchDrive drive;
  SimRig rig(qvr2());
  ASSERT_EQ(rig.connect(), LINK_OK);
  // The three steps use different pattern seeds, so data left over from one cannot pass for
  // another. The addressed ranges are also apart: 0x100 plus 300 bytes ends at 0x22C, below 0x300.
  ByteVec block = pattern_bytes(300, 9);
  EXPECT_EQ(eeprom_write_block(rig.link, block.data(), 300, 0x100), LINK_RADIO_PROGRAMMED);
  // The read stores through a bare pointer, so the buffer must already hold all 300 bytes.
  ByteVec back(300);
  EXPECT_EQ(eeprom_read_block(rig.link, 0x100, 300, back.data()), LINK_OK);
  EXPECT_EQ(back, block);

  ByteVec file = pattern_bytes(200, 11);
  ASSERT_TRUE(drive.write("REC.EE", file));
  EXPECT_EQ(eeprom_file_write(rig.link, drive.dos("REC.EE"), 0x300), LINK_RADIO_PROGRAMMED);
  // Looks straight into the simulated EEPROM, so a wrong address cannot be hidden by a read that
  // makes the same mistake.
  EXPECT_EQ(ByteVec(rig.sim->eeprom().begin() + 0x300, rig.sim->eeprom().begin() + 0x300 + 200),
            file);

  ByteVec personality = pattern_bytes(120, 13);
  ASSERT_TRUE(drive.write("PERS.EE", personality));
  EXPECT_EQ(eeprom_data_write(rig.link, drive.dos("PERS.EE")), LINK_RADIO_PROGRAMMED);
  // Neither call is given an address or a length, yet exactly the 120 bytes of the file must come
  // back.
  EXPECT_EQ(radio_read_12(rig.link, drive.dos("BACK.EE")), LINK_OK);
  EXPECT_EQ(drive.read("BACK.EE"), personality);

  // A range outside the EEPROM is answered with the radio's status alone.
  EXPECT_EQ(eeprom_read_block(rig.link, 0xFF00, 16, back.data()), LINK_RADIO_EEPROM_ERROR);
}

TEST(RadioCodeReflash, TheRadiosOwnCodeGoesBackWithoutItsIdentityPrefix) {
  ScratchDrive drive;
  SimRig rig(qvr2());
  ASSERT_EQ(rig.connect(), LINK_OK);
  // Copied before the reflash, to compare with what the radio holds afterwards.
  ByteVec code = rig.sim->code();
  // The drive holds no matching file yet, so the code is first read from the radio into a file and
  // then written back from it.
  EXPECT_EQ(radio_code_reflash(rig.link, "T:\\"), LINK_RADIO_PROGRAMMED);
  ASSERT_NE(last_command(*rig.sim, RADIO_CMD_CODE_READ), nullptr);
  const SimCommandRecord* write = last_command(*rig.sim, RADIO_CMD_CODE_WRITE);
  ASSERT_NE(write, nullptr);
  EXPECT_EQ(write->length, 1 + code.size());  // the 6 identity bytes were skipped
  EXPECT_EQ(rig.sim->code(), code);
  EXPECT_FALSE(drive.exists("KM450D.BIN"));  // the copy made on the way is removed
  // The mode lives in the link and would alter later transfers if it stayed on.
  EXPECT_EQ(rig.link.identity_prefix, LINK_PREFIX_OFF);

  // A file that compares as the same is sent as it is.
  ASSERT_TRUE(drive.write("SAME.BIN", code));
  EXPECT_EQ(radio_code_reflash(rig.link, "T:\\"), LINK_RADIO_PROGRAMMED);
  // Only the copy made by the reflash itself is deleted; a file that was there before must
  // survive.
  EXPECT_TRUE(drive.exists("SAME.BIN"));
  EXPECT_EQ(rig.sim->commands().back().key, RADIO_CMD_CODE_WRITE);
  EXPECT_EQ(rig.sim->commands().back().length, 1 + code.size());
}

TEST(LinkTransfer, IdentityPrefixWrittenInFrontOfASavedImage) {
  ScratchDrive drive;
  SimRig rig(qvr2());
  ASSERT_EQ(rig.connect(), LINK_OK);
  ASSERT_EQ(radio_status_read(rig.link), LINK_OK);
  // The mode serves a single read: it is set just before the call and must be off again after it.
  rig.link.identity_prefix = LINK_PREFIX_WRITE;
  ASSERT_EQ(flash_code_read(rig.link, drive.dos("CODE.BIN")), LINK_OK);
  EXPECT_EQ(rig.link.identity_prefix, LINK_PREFIX_OFF);
  ByteVec saved = drive.read("CODE.BIN");
  ByteVec expected = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
  // The code follows the six prefix bytes unchanged, so the file is six bytes longer than the code
  // in the radio.
  expected.insert(expected.end(), rig.sim->code().begin(), rig.sim->code().end());
  EXPECT_EQ(saved, expected);
}

}  // namespace
