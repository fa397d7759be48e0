// The state directory: what one simulated radio writes, the next one reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/radiosim/radiosim.h"
#include "tools/radiosim/sim_testutil.h"

using namespace simtest;

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// A failed exchange is recorded without stopping the test, so the caller still gets a reply to
// compare, empty if the command itself was not acknowledged.
Bytes ask(PcLink& pc, const Bytes& cmd) {
  Bytes reply;
  EXPECT_TRUE(pc.command(cmd, reply));
  return reply;
}

TEST(SimStore, MemoryOutlivesTheRadio) {
  TempDir dir;
  Bytes personality(700, 0x31), code(3000, 0x44), tracking = {0xDE, 0xAD, 0x10, 0xBE};
  personality[1] = 0x00;
  personality[2] = 0xFF;
  personality[3] = 0xFF;
  personality[0] = 0x00;
  // These two bytes differ from the 0x44 filler so that the reloaded image can be told apart: the
  // group is expected to come back as 9, the value of code[5].
  code[4] = 'E';
  code[5] = 9;
  {
    // The inner scope destroys this radio before the next one opens the directory, so the files
    // alone carry the memory over.
    RadioSim sim(test_profile(), {}, dir.path());
    ASSERT_TRUE(sim.state_ok()) << sim.state_error();
    FakeClock clock;
    PcLink pc(sim, clock);
    pc.handshake();
    Bytes m = {0x04};
    m.insert(m.end(), code.begin(), code.end());
    ASSERT_EQ(ask(pc, m), Bytes{10});
    // The length goes high byte first: 0x02BE is 702, the 700 personality bytes and two more.
    m = {0x15, 0x02, 0xBE};
    m.insert(m.end(), personality.begin(), personality.end());
    ASSERT_EQ(ask(pc, m), Bytes{10});
    // Address 0x0100 and length 0x0004, both high byte first; the EEPROM check below reads the
    // same four bytes.
    m = {0x18, 0x01, 0x00, 0x00, 0x04};
    m.insert(m.end(), tracking.begin(), tracking.end());
    ASSERT_EQ(ask(pc, m), Bytes{10});
    ASSERT_EQ(ask(pc, {0x15, 0x00, 0x20}), Bytes{0});  // a gap after the personality
  }
  SimProfile other = test_profile();
  other.code_group = 4;  // the stored code wins over the factory identity
  RadioSim again(other, {}, dir.path());
  ASSERT_TRUE(again.state_ok()) << again.state_error();
  EXPECT_EQ(again.code(), code);
  EXPECT_EQ(again.code_identity().group, 9);
  EXPECT_EQ(again.flash_personality(), personality);
  EXPECT_EQ(Bytes(again.eeprom().begin() + 0x100, again.eeprom().begin() + 0x104), tracking);
  ASSERT_EQ(again.flash_blocks().size(), 2u);
  EXPECT_FALSE(again.flash_blocks()[1].live);
  // The base ends up past both blocks: 3072 for the code area, 702 for the personality and 32 for
  // the gap make 3806.
  EXPECT_EQ(again.flash_base(), 0xC00u + 702 + 0x20);
  FakeClock clock;
  PcLink pc(again, clock);
  pc.handshake();
  // Reads the personality over the link as well, so the restored memory is checked through the
  // protocol and not just through the accessors.
  EXPECT_EQ(ask(pc, {0x11}), personality);
}

TEST(SimStore, FreshDirectoryGetsTheFactoryMemory) {
  TempDir dir;
  // This subdirectory does not exist yet; saving the state has to create it.
  fs::path state = fs::path(dir.path()) / "radio";
  SimProfile p = test_profile("taven");
  RadioSim sim(p, {}, state.string());
  ASSERT_TRUE(sim.state_ok()) << sim.state_error();
  EXPECT_EQ(fs::file_size(state / "eeprom.bin"), 8192u);
  // test_profile sets the code size to 1024, which fixes this number.
  EXPECT_EQ(fs::file_size(state / "code.bin"), 1024u);
  EXPECT_TRUE(fs::exists(state / "flash.map"));
  EXPECT_EQ(sim.code_identity().type, 'P');
}

TEST(SimStore, ReplacedBlocksLeaveNoFiles) {
  TempDir dir;
  RadioSim sim(test_profile(), {}, dir.path());
  Bytes a(50, 0x61), b(60, 0x61);
  sim.flash_block_store(a);
  sim.flash_block_store(b);  // same name: replaces a
  int files = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) {
    files += e.path().filename().string().rfind("block-", 0) == 0;
  }
  EXPECT_EQ(files, 1);
}

TEST(SimStore, DamagedStateIsRefused) {
  // The first map fails because a block's file name must equal the one derived from its offset, so
  // the path is never opened. The third fails as a malformed line.
  const char* maps[] = {
      "base 0x400\nblock 0x400 10 0000FFFF ../../etc/passwd\n",    // no paths outside
      "base 0x400\nblock 0x400 10 0000FFFF block-00000400.bin\n",  // file missing
      "base 0x400\nsector 12\n",
  };
  for (const char* map : maps) {
    TempDir dir;
    { RadioSim first(test_profile(), {}, dir.path()); }
    // The temporary stream closes at the end of this statement, so the map is on disk before the
    // next radio reads it.
    std::ofstream(fs::path(dir.path()) / "flash.map") << map;
    RadioSim sim(test_profile(), {}, dir.path());
    EXPECT_FALSE(sim.state_ok()) << map;
    EXPECT_FALSE(sim.state_error().empty()) << map;
    sim.eeprom_store(0x100, {1, 2, 3});  // not written over the damaged state
    std::ifstream in(fs::path(dir.path()) / "flash.map");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, map);
  }
}

}  // namespace
