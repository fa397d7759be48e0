// The EEPROM table chain against the simulated radio: table objects written into a fresh
// EEPROM, replaced by longer and shorter ones (everything behind them moving, the EEPROM
// personality block included), appended and removed, and the inputs that must change
// nothing: a file longer than it says, an object past the EEPROM's end, an end word
// inside the chain, a chain broken below the end word.
#include "radio/link/eeprom_chain.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dosfs.h"
#include "radio/link/eeprom_backup.h"
#include "radio/link/eeprom_testutil.h"
#include "radio/link/link_open.h"
#include "radio/link/radio_commands.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t ID_A = 0x0101, ID_B = 0x0102, ID_C = 0x0103;
const ByteVec PERSONALITY = {0x00, 0x06, 'P', 'E', 'R', 'S', '0', '1'};

// The factory tracking object at 2..74, then A (30 bytes) at 74, B (20 bytes) at 104,
// the EEPROM personality block at 124 and the end word 124.
class EepromChain : public ::testing::Test {
 protected:
  EepromChain() : rig_(profile_named("qvr2")) {
    EXPECT_EQ(rig_.connect(), LINK_OK);
    sim().eeprom_store(74, a_);
    sim().eeprom_store(104, b_);
    sim().eeprom_store(124, PERSONALITY);
    sim().eeprom_store(0, {0x00, 124});
  }
  RadioSim& sim() { return *rig_.sim; }
  const ByteVec& ee() { return sim().eeprom(); }
  LinkStatus write(const ByteVec& object) {
    EXPECT_TRUE(here_.drive.write("OBJECT.EE", object));
    return eeprom_record_file_write(rig_.link, "T:\\OBJECT.EE", 1);
  }
  bool eeprom_written() {
    for (const SimCommandRecord& r : sim().commands())
      if (r.key == RADIO_CMD_EEPROM_WRITE || r.key == RADIO_CMD_EEPROM_DATA_WRITE) return true;
    return false;
  }
  void expect_table(uint16_t id, uint16_t address, const ByteVec& object) {
    uint16_t at = 0, length = 0;
    ASSERT_EQ(eeprom_table_descriptor_read(rig_.link, id, at, length), LINK_OK) << id;
    EXPECT_EQ(at, address) << id;
    EXPECT_EQ(length + 10u, object.size()) << id;
    EXPECT_EQ(slice(ee(), address, object.size()), object) << id;
  }

  WorkHere here_;
  SimRig rig_;
  ByteVec a_ = table_object(ID_A, 20);
  ByteVec b_ = table_object(ID_B, 10);
};

TEST_F(EepromChain, ReplacingATableMovesWhatFollowsByTheDifference) {
  struct Case {
    size_t fixed;  // the new A's fixed part: 30 bytes long in all, 40, 20
    uint16_t b_at, end;
  };
  const Case cases[] = {{20, 104, 124}, {30, 114, 134}, {10, 94, 114}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixed);
    sim().eeprom_store(74, a_);
    sim().eeprom_store(104, b_);
    sim().eeprom_store(124, PERSONALITY);
    sim().eeprom_store(0, {0x00, 124});
    ByteVec a2 = table_object(ID_A, c.fixed);
    a2.back() ^= 0x5A;  // new content whatever the length
    ASSERT_EQ(write(a2), LINK_RADIO_PROGRAMMED);
    expect_table(ID_A, 74, a2);
    expect_table(ID_B, c.b_at, b_);
    EXPECT_EQ(be16_at(ee(), 0), c.end);
    EXPECT_EQ(slice(ee(), c.end, PERSONALITY.size()), PERSONALITY);
  }
  EXPECT_TRUE(here_.work_dirs().empty());  // the work files went with the moves
}

TEST_F(EepromChain, AppendingWritesAtTheOldEndAndMovesThePersonality) {
  const ByteVec c = table_object(ID_C, 6);
  ASSERT_EQ(write(c), LINK_RADIO_PROGRAMMED);
  expect_table(ID_C, 124, c);
  expect_table(ID_B, 104, b_);
  EXPECT_EQ(be16_at(ee(), 0), 140);
  EXPECT_EQ(slice(ee(), 140, PERSONALITY.size()), PERSONALITY);
}

TEST_F(EepromChain, RemovingTables) {
  // The last table: only the end word comes down.
  ByteVec before = ee();
  EXPECT_EQ(eeprom_tables_move(rig_.link, ID_B), LINK_OK);
  EXPECT_EQ(be16_at(ee(), 0), 104);
  before[1] = 104;
  EXPECT_EQ(ee(), before);
  // One in the middle: the tables behind close up over it.
  sim().eeprom_store(0, {0x00, 124});
  EXPECT_EQ(eeprom_tables_move(rig_.link, ID_A), LINK_RADIO_PROGRAMMED);
  expect_table(ID_B, 74, b_);
  EXPECT_EQ(be16_at(ee(), 0), 94);
  // A table the radio does not have.
  before = ee();
  EXPECT_EQ(eeprom_tables_move(rig_.link, ID_C), LINK_NO_DATA);
  EXPECT_EQ(ee(), before);
}

TEST_F(EepromChain, RefusedObjectsChangeNothing) {
  const ByteVec before = ee();
  ByteVec longer = table_object(ID_C, 6);
  longer.push_back(0x00);  // one byte more than the header declares
  EXPECT_EQ(write(longer), LINK_BAD_FILE);
  ByteVec shorter = table_object(ID_C, 6);
  shorter.pop_back();
  EXPECT_EQ(write(shorter), LINK_BAD_FILE);
  ByteVec not_object = table_object(ID_C, 6);
  not_object[2] = 0x00;
  EXPECT_EQ(write(not_object), LINK_BAD_FILE);
  EXPECT_EQ(write(table_object(ID_C, 0, 20, 100)), LINK_TOO_LARGE);  // 124 + 2006 > 2048
  EXPECT_EQ(write(table_object(ID_A, 0, 20, 100)), LINK_TOO_LARGE);
  // An end word inside the chain (in A) cannot be believed.
  sim().eeprom_store(0, {0x00, 90});
  EXPECT_EQ(write(table_object(ID_C, 6)), LINK_CHAIN_DAMAGED);
  EXPECT_EQ(eeprom_tables_move(rig_.link, ID_A), LINK_CHAIN_DAMAGED);
  // So is one beyond the last object, or beyond the EEPROM.
  sim().eeprom_store(0, {0x00, 130});
  EXPECT_EQ(write(table_object(ID_C, 6)), LINK_CHAIN_DAMAGED);
  sim().eeprom_store(0, {0x10, 0x00});
  EXPECT_EQ(write(table_object(ID_A, 30)), LINK_CHAIN_DAMAGED);
  sim().eeprom_store(0, {0x00, 124});
  EXPECT_EQ(ee(), before);
  EXPECT_FALSE(eeprom_written());
}

// Bytes below the end word that are not a table object break the chain: an object
// appended behind them would be written and reported programmed, yet the radio could
// never find it. Nothing is sent.
TEST_F(EepromChain, ABrokenChainBelowTheEndWordIsRefused) {
  sim().eeprom_store(104 + 2, {0x12, 0x34});  // B's header no longer marks a table object
  const ByteVec before = ee();
  EXPECT_EQ(write(table_object(ID_C, 6)), LINK_CHAIN_DAMAGED);
  EXPECT_EQ(write(table_object(ID_A, 24)), LINK_CHAIN_DAMAGED);
  EXPECT_EQ(eeprom_tables_move(rig_.link, ID_A), LINK_CHAIN_DAMAGED);
  EXPECT_EQ(ee(), before);
  EXPECT_FALSE(eeprom_written());
}

// A write that stops part way keeps the backup of everything it could change, names it,
// and the backup puts the radio back byte for byte; a write that succeeds leaves none.
TEST_F(EepromChain, AFailedWriteKeepsABackupThatRestoresTheRadio) {
  struct Case {
    const char* what;
    SimFaults faults;
  };
  // The frames the radio takes in for the whole write, counted on a sound radio.
  long first = 0, last = 0;
  {
    SimRig sound(profile_named("qvr2"));
    ASSERT_EQ(sound.connect(), LINK_OK);
    sound.sim->eeprom_store(0, sim().eeprom());
    first = sound.sim->counters().frames_received;
    ASSERT_TRUE(here_.drive.write("OBJECT.EE", table_object(ID_A, 30)));
    ASSERT_EQ(eeprom_record_file_write(sound.link, "T:\\OBJECT.EE", 1), LINK_RADIO_PROGRAMMED);
    last = sound.sim->counters().frames_received;
    ASSERT_GT(last - first, 12);
  }
  SimFaults refused;
  refused.forced_status[RADIO_CMD_EEPROM_WRITE] = 22;
  std::vector<Case> cases = {{"refused", refused}};
  for (long before_end : {1L, 3L, 6L}) {  // the radio falls silent in the writes
    SimFaults silent;
    silent.silent_after_frames = last - before_end;
    cases.push_back({"silent", silent});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.faults.silent_after_frames));
    SimRig broken(profile_named("qvr2"), c.faults);
    ASSERT_EQ(broken.connect(), LINK_OK);
    broken.sim->eeprom_store(74, a_);
    broken.sim->eeprom_store(104, b_);
    broken.sim->eeprom_store(124, PERSONALITY);
    broken.sim->eeprom_store(0, {0x00, 124});
    const ByteVec before = broken.sim->eeprom();
    ASSERT_TRUE(here_.drive.write("OBJECT.EE", table_object(ID_A, 30)));
    testing::internal::CaptureStdout();
    const LinkStatus s = eeprom_record_file_write(broken.link, "T:\\OBJECT.EE", 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(link_status_ok(s));
    const auto dirs = here_.work_dirs();
    ASSERT_EQ(dirs.size(), 1u);
    const std::string dos_dir = "T:\\" + fs::path(dirs[0]).filename().string();
    const std::vector<std::string> kept = eeprom_backup_files(dos_dir);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], dos_dir + "\\EEBACK01.EE");
    EXPECT_NE(out.find("The radio's EEPROM data is kept in " + kept[0]), std::string::npos) << out;
    EXPECT_EQ(fs::status(dirs[0]).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(dirs[0] + "/EEBACK01.EE").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The radio after power-up: whatever the write left, the backup restores it.
    SimRig again(profile_named("qvr2"));
    again.sim->eeprom_store(0, broken.sim->eeprom());
    ASSERT_EQ(again.connect(), LINK_OK);
    ASSERT_EQ(radio_status_read(again.link), LINK_OK);
    EXPECT_EQ(eeprom_backup_owner(again.link, kept[0]), EepromBackupOwner::THIS_RADIO);
    EXPECT_EQ(eeprom_backup_restore(again.link, kept[0]), LINK_RADIO_PROGRAMMED);
    EXPECT_EQ(again.sim->eeprom(), before);
    fs::remove_all(dirs[0]);
  }
  // Written whole: no backup and no work directory stay.
  ASSERT_EQ(write(table_object(ID_A, 30)), LINK_RADIO_PROGRAMMED);
  EXPECT_TRUE(here_.work_dirs().empty());
}

TEST(EepromChainFresh, FirstObjectGoesToAddressTwo) {
  struct Case {
    size_t fixed;
    uint16_t end;  // the object's length + 2, rounded up to even
  };
  const Case cases[] = {{20, 32}, {21, 34}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixed);
    WorkHere here;
    SimProfile p = profile_named("qvr2");
    p.blank_eeprom = true;
    SimRig rig(p);
    ASSERT_EQ(rig.connect(), LINK_OK);
    ASSERT_EQ(be16_at(rig.sim->eeprom(), 0), 0xFFFF);
    const ByteVec object = table_object(ID_A, c.fixed);
    ASSERT_TRUE(here.drive.write("OBJECT.EE", object));
    ASSERT_EQ(eeprom_record_file_write(rig.link, "T:\\OBJECT.EE", 1), LINK_RADIO_PROGRAMMED);
    EXPECT_EQ(slice(rig.sim->eeprom(), 2, object.size()), object);
    EXPECT_EQ(be16_at(rig.sim->eeprom(), 0), c.end);
    // An object behind an odd-length one starts at the next even address, even when the
    // end word says the odd one.
    rig.sim->eeprom_store(0, {0x00, static_cast<uint8_t>(2 + object.size())});
    const ByteVec next = table_object(ID_B, 6);
    ASSERT_TRUE(here.drive.write("NEXT.EE", next));
    ASSERT_EQ(eeprom_record_file_write(rig.link, "T:\\NEXT.EE", 1), LINK_RADIO_PROGRAMMED);
    uint16_t at = 0, length = 0;
    ASSERT_EQ(eeprom_table_descriptor_read(rig.link, ID_B, at, length), LINK_OK);
    EXPECT_EQ(at, c.end);
    EXPECT_EQ(be16_at(rig.sim->eeprom(), 0), c.end + next.size());
    // Replacing the first object: the one behind moves only when the even room changes.
    for (size_t fixed : {20u, 21u, 23u}) {
      const ByteVec again = table_object(ID_A, fixed);
      ASSERT_TRUE(here.drive.write("OBJECT.EE", again));
      ASSERT_EQ(eeprom_record_file_write(rig.link, "T:\\OBJECT.EE", 1), LINK_RADIO_PROGRAMMED);
      const uint16_t room = static_cast<uint16_t>((again.size() + 1) & ~size_t{1});
      ASSERT_EQ(eeprom_table_descriptor_read(rig.link, ID_B, at, length), LINK_OK) << fixed;
      EXPECT_EQ(at, 2 + room) << fixed;
      EXPECT_EQ(slice(rig.sim->eeprom(), at, next.size()), next);
      EXPECT_EQ(be16_at(rig.sim->eeprom(), 0), 2 + room + next.size());
    }
  }
}

}  // namespace
