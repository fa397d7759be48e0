// The command set against the simulated radio: the status block in its reply forms,
// replies shorter than their layouts, the command gate in loader-only mode, the reads
// into files, the directory, the table descriptor and the code comparison.
#include "radio/link/radio_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "radio/link/link_open.h"
#include "radio/link/radio_testutil.h"

namespace {

SimProfile named(const char* name) {
  SimProfile p;
  sim_profile_named(name, p);
  return p;
}

bool sent(const RadioSim& sim, int key) {
  const auto& c = sim.commands();
  return std::any_of(c.begin(), c.end(), [&](const SimCommandRecord& r) { return r.key == key; });
}

uint32_t block_u32(const Link& link, size_t at) {
  const uint8_t* s = link.radio.status.bytes.data() + at;
  return s[0] | s[1] << 8 | s[2] << 16 | uint32_t(s[3]) << 24;
}

TEST(RadioStatusRead, ReplyFormsFromTheRadio) {
  struct Case {
    int length;
    LinkStatus result;
    uint32_t base, free_bytes;
  };
  // qvr2: 256 KiB of flash, 32 KiB of code, so the data area starts at 0x8000.
  const Case cases[] = {
      {58, LINK_OK, 0x8000, 0x38000},
      {40, LINK_OK, 0x8000, 0x38000},
      {33, LINK_OK, 0, 0x40000},
      {10, RADIO_REPLY_SHORT, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    SimFaults f;
    f.reply_length[SIM_KEY_STATUS] = c.length;
    SimRig rig(named("qvr2"), f);
    ASSERT_EQ(rig.connect(), LINK_OK);
    ASSERT_EQ(radio_status_read(rig.link), c.result);
    if (c.result != LINK_OK) {
      EXPECT_EQ(radio_type(rig.link.radio), 0);  // nothing taken from a short reply
      continue;
    }
    const RadioBlocks& b = rig.link.radio;
    EXPECT_EQ(radio_type(b), 'E');
    EXPECT_EQ(radio_code_type(b), 'E');
    EXPECT_EQ(radio_code_group(b), 13);
    EXPECT_EQ(radio_code_revision(b), 50);
    EXPECT_EQ(radio_flash_base(b), c.base);
    EXPECT_EQ(radio_free_flash(b), c.free_bytes);
    EXPECT_EQ(radio_flash_end(b), 0x40000u);
    EXPECT_EQ(radio_app_code_flag(b), 1);
    EXPECT_EQ(radio_rom_generation(b), 8);
    EXPECT_EQ(radio_band_split(b), 14);
    EXPECT_EQ(radio_flash_size_code(b), 4);
    EXPECT_EQ(std::memcmp(radio_serial_bytes(b), "\x01\x23\x45\x67\x89\xAB", 6), 0);
    if (c.length == 58) {
      EXPECT_EQ(block_u32(rig.link, RADIO_ST_VALUE_38), 0x8000u);  // the code's length
      EXPECT_EQ(block_u32(rig.link, RADIO_ST_VALUE_42), 2048u);    // the EEPROM's size
    }
  }
}

TEST(RadioStatusRead, FlashSizeCodeZero) {
  ScratchDrive drive;
  SimProfile p = named("qvr2");
  p.flash_size_code = 0;
  SimRig rig(p);
  ASSERT_EQ(rig.connect(), LINK_OK);
  auto infos = [&] {
    const auto& c = rig.sim->commands();
    return std::count_if(c.begin(), c.end(),
                         [](const SimCommandRecord& r) { return r.key == SIM_KEY_INFO; });
  };
  long before = infos();
  ASSERT_EQ(radio_status_read(rig.link), LINK_OK);
  EXPECT_EQ(infos(), before + 1);  // the size is asked for again first
  EXPECT_EQ(radio_free_flash(rig.link.radio), 0u);
  // Nothing is known about the room: the data is sent and the radio decides.
  ASSERT_TRUE(drive.write("PERS.FL", ByteVec{0x00, 0x00, 0xFF, 0xFF, 1, 2, 3}));
  EXPECT_EQ(flash_data_write(rig.link, drive.dos("PERS.FL")), LINK_RADIO_PROGRAMMED);
}

TEST(RadioCommands, RepliesShorterThanTheirLayout) {
  struct Case {
    const char* name;
    int key, length;
    bool connected_first;
    std::function<LinkStatus(Link&)> op;
  };
  auto directory = [](Link& l) {
    uint8_t buf[120];
    size_t n = sizeof buf;
    return adi_directory_cmd(l, "*", buf, n);
  };
  auto descriptor = [](Link& l) {
    uint16_t a = 0, n = 0;
    LinkStatus s = eeprom_table_descriptor_read(l, 13, a, n);
    return (a == 0xFFFF && n == 0) ? s : LINK_OK;
  };
  const Case cases[] = {
      {"information of 5 bytes", SIM_KEY_INFO, 5, false,
       [](Link& l) { return link_connect(l, 0); }},
      {"code flags of 1 byte", SIM_KEY_FLAGS, 1, false, [](Link& l) { return link_connect(l, 0); }},
      {"descriptor of 2 bytes", SIM_KEY_DESCRIPTOR, 2, true, descriptor},
      {"directory of 13 bytes", SIM_KEY_DIRECTORY, 13, true, directory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimProfile p = named("qvr2");
    p.adi_block = true;
    SimFaults f;
    f.reply_length[c.key] = c.length;
    SimRig rig(p, f);
    if (c.connected_first) {
      ASSERT_EQ(rig.connect(), LINK_OK);
    }
    EXPECT_EQ(c.op(rig.link), RADIO_REPLY_SHORT);
  }
}

TEST(RadioCommands, LoaderOnlyRadioGatesCodeReadAndEepromPersonality) {
  ScratchDrive drive;
  SimProfile p = named("qvr2");
  p.mode = SimMode::LOADER;  // no application code: identity 0 set, identity 4 zero
  SimRig rig(p);
  ASSERT_EQ(rig.connect(), LINK_OK);
  ASSERT_EQ(radio_identity_mode(rig.link.radio), RADIO_MODE_LOADER_ONLY);
  EXPECT_EQ(rig.link.identity_mode, RADIO_MODE_LOADER_ONLY);
  EXPECT_EQ(radio_app_code_flag(rig.link.radio), 0);

  EXPECT_EQ(flash_code_read(rig.link, drive.dos("CODE.BIN")), LINK_RADIO_NO_APPLICATION);
  EXPECT_EQ(radio_read_12(rig.link, drive.dos("PERS.EE")), LINK_RADIO_NO_APPLICATION);
  EXPECT_FALSE(sent(*rig.sim, RADIO_CMD_CODE_READ));
  EXPECT_FALSE(sent(*rig.sim, RADIO_CMD_EEPROM_PERSONALITY_READ));
  EXPECT_FALSE(drive.exists("CODE.BIN"));
  // Other gated commands go out in loader-only mode.
  EXPECT_EQ(radio_status_read(rig.link), LINK_OK);
  uint8_t word[2];
  EXPECT_EQ(eeprom_read_block(rig.link, 0, 2, word), LINK_OK);
  EXPECT_EQ(word[0] << 8 | word[1], 74);
}

TEST(RadioCommands, FamilyRadioWithoutCodeSendsOnlyTheEepromPersonalityRead) {
  ScratchDrive drive;
  SimProfile p = named("qvr2");
  p.mode = SimMode::LOADER;
  p.rom_version = 0;  // the mode rule does not apply: family 1 without code
  SimRig rig(p);
  ASSERT_EQ(rig.connect(), LINK_OK);
  ASSERT_EQ(radio_identity_mode(rig.link.radio), RADIO_MODE_FAMILY_1);
  EXPECT_EQ(radio_status_read(rig.link), LINK_RADIO_NO_APPLICATION);
  EXPECT_FALSE(sent(*rig.sim, SIM_KEY_STATUS));
  radio_read_12(rig.link, drive.dos("PERS.EE"));
  EXPECT_TRUE(sent(*rig.sim, RADIO_CMD_EEPROM_PERSONALITY_READ));
}

TEST(RadioReads, PersonalityReadOfOneByteIsTheRadiosStatus) {
  ScratchDrive drive;
  SimRig rig(named("qvr2"));  // the factory flash holds no personality
  ASSERT_EQ(rig.connect(), LINK_OK);
  EXPECT_EQ(personality_read_cmd(rig.link, drive.dos("PERS.FL")), 21);
  EXPECT_FALSE(drive.exists("PERS.FL"));

  ByteVec image = pattern_bytes(3000);
  image[0] = 0x00, image[1] = 0x00, image[2] = 0xFF, image[3] = 0xFF;
  rig.sim->flash_block_store(image);
  EXPECT_EQ(personality_read_cmd(rig.link, drive.dos("PERS.FL")), LINK_OK);
  EXPECT_EQ(drive.read("PERS.FL"), image);
}

TEST(RadioReads, EepromPersonalityReadOfOneByteIsTheRadiosStatus) {
  // The EEPROM personality read has no status message behind its data: a radio that
  // refuses it answers with the status byte alone, which is its result, never a
  // one-byte personality.
  struct Case {
    const char* what;
    size_t stored;  // bytes of EEPROM personality written first (0: none)
    int forced;     // the status the radio answers 0x12 with instead (-1: none)
    LinkStatus result;
  } cases[] = {
      {"none stored", 0, -1, 21},
      {"refused by the radio", 40, 22, LINK_RADIO_EEPROM_ERROR},
      {"two bytes are data", 2, -1, LINK_OK},
      {"a whole personality", 300, -1, LINK_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDrive drive;
    SimFaults f;
    if (c.forced >= 0) f.forced_status[RADIO_CMD_EEPROM_PERSONALITY_READ] = c.forced;
    SimRig rig(named("qvr2"), f);
    ASSERT_EQ(rig.connect(), LINK_OK);
    const ByteVec personality = pattern_bytes(c.stored, 7);
    if (c.stored != 0) {
      ASSERT_TRUE(drive.write("PERS.EE", personality));
      ASSERT_EQ(eeprom_data_write(rig.link, drive.dos("PERS.EE")), LINK_RADIO_PROGRAMMED);
    }
    EXPECT_EQ(radio_read_12(rig.link, drive.dos("BACK.EE")), c.result);
    if (c.result == LINK_OK)
      EXPECT_EQ(drive.read("BACK.EE"), personality);
    else
      EXPECT_FALSE(drive.exists("BACK.EE"));
  }
}

TEST(RadioReads, NamedBlockAndEepromRangeIntoFiles) {
  ScratchDrive drive;
  SimProfile p = named("kolib");  // its flash holds a "DSP1" block
  SimRig rig(p);
  ASSERT_EQ(rig.connect(), LINK_OK);
  EXPECT_EQ(radio_read_1d(rig.link, drive.dos("DSP.BIN"), "DSP1"), LINK_OK);
  EXPECT_EQ(drive.read("DSP.BIN"), rig.sim->flash_block("DSP1"));
  EXPECT_EQ(radio_read_1d(rig.link, drive.dos("NONE.BIN"), "XYZ1"), 21);
  EXPECT_FALSE(drive.exists("NONE.BIN"));

  EXPECT_EQ(eeprom_read_to_file(rig.link, drive.dos("EE.BIN"), 2, 72), LINK_OK);
  const std::vector<uint8_t>& ee = rig.sim->eeprom();
  EXPECT_EQ(drive.read("EE.BIN"), ByteVec(ee.begin() + 2, ee.begin() + 74));
  EXPECT_EQ(eeprom_read_to_file(rig.link, drive.dos("BAD.BIN"), 0xFF00, 16), 22);
  EXPECT_FALSE(drive.exists("BAD.BIN"));
}

TEST(RadioCommands, DirectoryKeepsTheLastEntriesThatFit) {
  SimProfile p = named("qvr2");
  p.dsp_block = true;
  p.adi_block = true;
  SimRig rig(p);
  ByteVec pers = pattern_bytes(600);
  pers[0] = 0x00, pers[1] = 0x00, pers[2] = 0xFF, pers[3] = 0xFF;
  rig.sim->flash_block_store(pers);
  ASSERT_EQ(rig.connect(), LINK_OK);

  uint8_t buf[120];
  size_t n = 30;  // room for two entries and a half
  ASSERT_EQ(adi_directory_cmd(rig.link, "*", buf, n), LINK_OK);
  ASSERT_EQ(n, 24u);
  EXPECT_EQ(std::memcmp(buf + 2, "ADI1", 4), 0);
  EXPECT_EQ(buf[0] | buf[1] << 8, 16);  // 4096 bytes in 256-byte pages, now in PC order
  EXPECT_EQ(std::memcmp(buf + 14, "PERS", 4), 0);

  n = sizeof buf;
  ASSERT_EQ(adi_directory_cmd(rig.link, "AD*", buf, n), LINK_OK);
  ASSERT_EQ(n, 12u);
  EXPECT_EQ(std::memcmp(buf + 2, "ADI1", 4), 0);

  n = sizeof buf;
  EXPECT_EQ(adi_directory_cmd(rig.link, "XYZ1", buf, n), LINK_NO_DATA);
  EXPECT_EQ(n, 0u);
}

TEST(RadioCommands, TableDescriptor) {
  SimRig rig(named("qvr2"));
  ASSERT_EQ(rig.connect(), LINK_OK);
  uint16_t address = 0, length = 0;
  EXPECT_EQ(eeprom_table_descriptor_read(rig.link, 13, address, length), LINK_OK);
  EXPECT_EQ(address, 2);  // the factory tracking record
  EXPECT_EQ(length, 62);  // its 72 bytes less the 10-byte object header
  EXPECT_EQ(eeprom_table_descriptor_read(rig.link, 0x00AA, address, length), LINK_NO_DATA);
  EXPECT_EQ(address, 0xFFFF);

  SimRig rom6(named("rom6"));  // speaks the loader protocol: not asked at all
  ASSERT_EQ(rom6.connect(), LINK_OK);
  EXPECT_EQ(eeprom_table_descriptor_read(rom6.link, 13, address, length), LINK_NO_DATA);
  EXPECT_FALSE(sent(*rom6.sim, SIM_KEY_DESCRIPTOR));
}

TEST(RadioCommands, CodeFileComparedWithTheRadio) {
  ScratchDrive drive;
  SimRig rig(named("qvr2"));  // code 'E', group 13, version 3, revision 50
  ASSERT_EQ(rig.connect(), LINK_OK);
  ByteVec same(64, 0);
  same[4] = 'E', same[5] = 13, same[6] = 3, same[7] = 50;
  ByteVec newer = same;
  newer[7] = 51;
  drive.write("SAME.BIN", same);
  drive.write("NEWER.BIN", newer);
  drive.write("SHORT.BIN", ByteVec(5, 0));
  EXPECT_EQ(radio_code_header_compare(rig.link, drive.dos("SAME.BIN")), 'A');
  EXPECT_EQ(radio_code_header_compare(rig.link, drive.dos("NEWER.BIN")), 'G');
  EXPECT_EQ(radio_code_header_compare(rig.link, drive.dos("SHORT.BIN")), LINK_READ_FAILED);
  EXPECT_EQ(radio_code_header_compare(rig.link, drive.dos("NONE.BIN")), LINK_OPEN_FAILED);
}

TEST(RadioCommands, EscDuringTheStatusWait) {
  SimFaults f;
  f.reply_delay_ns = clock_ticks_to_ns(5);
  SimRig rig(named("qvr2"), f);
  ASSERT_EQ(rig.connect(), LINK_OK);
  rig.tap->esc_after_ack = true;
  uint64_t start = rig.now();
  EXPECT_EQ(radio_status_read(rig.link), LINK_ABORTED);
  EXPECT_LT(rig.now() - start, clock_ticks_to_ns(18));
  EXPECT_EQ(radio_type(rig.link.radio), 0);
}

}  // namespace
