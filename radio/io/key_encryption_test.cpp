// Key encryption data and group data: the file layouts, the settings check, and the
// radio's tables 170 and 172 brought in line with the personality against the simulated
// radio in-process; the RAM boot loader found in the radio code directory on the retry.
#include "radio/io/key_encryption.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/dosfs.h"
#include "radio/io/code_testutil.h"
#include "radio/io/keypad_road.h"
#include "radio/io/session.h"
#include "radio/link/eeprom_backup.h"
#include "radio/link/eeprom_chain.h"
#include "radio/link/link_workdir.h"
#include "radio/link/radio_commands.h"
#include "shared/personality/personality.h"
#include "tools/samples/samples.h"

namespace {

namespace fs = std::filesystem;

// Command keys as the simulator records them; CodeRadio::count compares against them.
constexpr int KEY_EEPROM_WRITE = 0x18;
constexpr int KEY_DESCRIPTOR = 0x30;

// Spells out the ten header bytes separately from the code under test, so a wrong layout there
// cannot hide in the expected value.
Bytes header(uint16_t id, uint8_t offset, uint8_t count, uint8_t size) {
  return {0x00, 0x00,   0xFF,  0xFF, static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id),
          0x04, offset, count, size};
}

SimProfile profile_for(const char* name) {
  SimProfile p;
  sim_profile_named(name, p);
  return p;
}

// Also true when b is no longer than from, so the tests assert the size first.
bool all_zero_from(const Bytes& b, size_t from) {
  for (size_t i = from; i < b.size(); ++i)
    if (b[i] != 0) return false;
  return true;
}

TEST(KeyEncryptionFile, Layouts) {
  struct Case {
    int banks, key_size;
    Bytes head;
    size_t length;
  };
  const Case cases[] = {
      {0, 8, header(0x00AA, 0x04, 0, 0), 10},
      {2, 8, header(0x00AA, 0x84, 2, 70), 278},    // 10 + 2 x 70 + 128
      {1, 16, header(0x00AA, 0x84, 1, 126), 264},  // 254 zero bytes after the header
  };
  for (const Case& c : cases) {
    // The trace number packs both settings: 208 is 2 banks of size 8, 116 is 1 bank of size 16.
    SCOPED_TRACE(c.banks * 100 + c.key_size);
    const Bytes b = key_encryption_bytes(c.banks, c.key_size);
    // This has to stop the test on failure, because the next line takes ten bytes from b without a
    // check of its own.
    ASSERT_EQ(b.size(), c.length);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 10), c.head);
    EXPECT_TRUE(all_zero_from(b, 10));
    // The chain's own length rule gives the file's length.
    EXPECT_EQ(static_cast<size_t>(table_object_length(b.data())), c.length);
  }
  const Bytes g = group_data_default_bytes();
  ASSERT_EQ(g.size(), 42u);
  // The offset 0x24 is 36: the 4-byte sub-header plus 32 bytes of fixed data, which with the ten
  // header bytes give less than the sum suggests, as the sub-header is part of those ten: 10 + 32
  // = 42.
  EXPECT_EQ(Bytes(g.begin(), g.begin() + 10), header(0x00AC, 0x24, 0, 0));
  EXPECT_TRUE(all_zero_from(g, 10));
}

TEST(KeyEncryptionFile, SettingsTheRadioCanHold) {
  struct Case {
    int banks, key_size;
    uint32_t eeprom;
    bool valid;
  };
  // The pairs sit on either side of the limit. With 2048 bytes 1974 are free: 14 banks of size 16
  // take 1902, 15 take 2028. With 8192 bytes 8118 are free, and 63 banks of size 16 take 8076.
  const Case cases[] = {
      {0, 40, 2048, true},  // no table: the key size does not matter
      {2, 8, 2048, true},    {2, 16, 2048, true},  {2, 40, 2048, false},   {2, 0, 2048, false},
      {26, 8, 2048, true},   {27, 8, 2048, false}, {14, 16, 2048, true},   {15, 16, 2048, false},
      {255, 8, 2048, false}, {63, 16, 8192, true}, {255, 16, 8192, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(key_encryption_settings_valid(c.banks, c.key_size, c.eeprom), c.valid)
        << c.banks << " " << c.key_size << " " << c.eeprom;
  }
}

// A run with a personality of the given key settings, the radio open in-process, and the
// current directory on the run's drive (where the EEPROM moves keep their work files).
class KeyTables : public ::testing::Test {
 protected:
  KeyTables() {
    // The directory has to be saved before dosfs_change_dir moves away from it.
    saved_cwd_ = fs::current_path();
    namespace f = settings_field;
    run().settings.set_text(f::PERSONALITY_DIR, f::DIR_WIDTH, "C:\\PROG");
    dosfs_change_dir("C:\\PROG");
  }
  // Runs before drive_ is destroyed, so the process has left the temporary directory by the time
  // that is removed.
  ~KeyTables() override { fs::current_path(saved_cwd_); }
  QvrioRun& run() { return drive_.run; }
  // Replaces the run's personality, so a test can change the settings between two calls on the
  // same radio.
  void personality(int banks, int key_size) {
    SettingsRecord settings;
    settings_defaults(settings);
    std::shared_ptr<Personality> p = sample_personality(settings, "KEYS");
    set(p->options, opt::MAX_KEY_BANK, static_cast<uint8_t>(banks));
    set(p->options, opt::KEY_SIZE, static_cast<uint8_t>(key_size));
    run().personality = p;
  }
  // The data length of a table in the simulator's chain, -1 when it is not there.
  int table_length(uint16_t id) {
    uint16_t at = 0, length = 0;
    // Any status but LINK_OK gives -1, so a failed read looks the same as an absent table.
    return eeprom_table_descriptor_read(run().link, id, at, length) == LINK_OK ? length : -1;
  }

  CodeDrive drive_;
  fs::path saved_cwd_;
};

// Each case gets a new simulator, optionally with a table already in it, and compares the table's
// length and the number of EEPROM writes before and after the call.
TEST_F(KeyTables, TheRadiosTable170FollowsThePersonality) {
  struct Case {
    const char* what;
    int banks, key_size;
    int present;  // data length of a table 170 already in the radio, -1 none
    int result;
    int after;  // its data length afterwards, -1 none
    bool written;
  };
  // The length 198 is one bank of size 8 (70 + 128) and 268 is two. Erasing counts as written too,
  // because it changes the EEPROM.
  const Case cases[] = {
      {"K 0, no table: nothing sent", 0, 8, -1, 1, -1, false},
      {"K 2, S 8, no table: written", 2, 8, -1, 1, 268, true},
      {"K 2, S 8, 268 bytes: kept", 2, 8, 268, 1, 268, false},
      {"K 2, S 8, another length: rewritten", 2, 8, 198, 1, 268, true},
      {"K 0 with a table: erased", 0, 8, 198, 1, -1, true},
      {"invalid settings: nothing sent", 255, 8, -1, 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CodeRadio radio(run(), profile_for("qvr2"));
    ASSERT_EQ(radio.open(), 1);
    if (c.present >= 0) {
      // Works back from the length to the banks: (198 - 128) / 70 = 1 and (268 - 128) / 70 = 2.
      // Other lengths would need a multiple of 70 above 128.
      Bytes old = key_encryption_bytes((c.present - 128) / 70, 8);
      // The table starts at 74, which is the 2-byte end word plus the 72 bytes of a tracking
      // record.
      radio.sim->eeprom_store(74, old);
      // The word at address 0 is set to the address just past the table, high byte first: for 198
      // data bytes the object is 208 long, and 74 + 208 = 282 is stored as 01 1A.
      radio.sim->eeprom_store(
          0, {static_cast<uint8_t>((74 + old.size()) >> 8), static_cast<uint8_t>(74 + old.size())});
    }
    personality(c.banks, c.key_size);
    // Counted after open(), so that only the writes of the call under test make a difference.
    const int writes = radio.count(KEY_EEPROM_WRITE);
    EXPECT_EQ(key_encryption_status(run()), c.result);
    EXPECT_EQ(table_length(KEY_ENCRYPTION_TABLE_ID), c.after);
    EXPECT_EQ(radio.count(KEY_EEPROM_WRITE) > writes, c.written);
    EXPECT_FALSE(dosfs_exists("C:\\PROG\\KEYS.KEY"));  // the work copy is gone
    if (c.result == 0) {
      EXPECT_TRUE(drive_.video.saw("Error: Invalid Key Encryption settings in"));
      EXPECT_TRUE(drive_.video.saw("       personality. Radio not programmed."));
    }
  }
}

// A table write that the radio stops answering part way keeps the EEPROM backup in the
// work directory it made in the current directory and says so in the message box; the
// backup puts the radio back as it was.
TEST_F(KeyTables, AnInterruptedTableWriteKeepsTheRadiosDataAndSaysWhere) {
  const Bytes old = key_encryption_bytes(2, 8);  // 198 data bytes, then a personality block
  // Both passes start from this same EEPROM. The table object takes 278 bytes, so the block after
  // it starts at 74 + 278 = 352.
  auto set_up = [&](RadioSim& sim) {
    sim.eeprom_store(74, old);
    sim.eeprom_store(74 + old.size(), {0x00, 0x04, 'P', 'E', 'R', 'S'});
    // With the high byte fixed at 1, the low byte is 352 - 256 = 96, which together give 0x0160.
    // This holds only while the sum stays between 256 and 511.
    sim.eeprom_store(0, {0x01, static_cast<uint8_t>(74 + old.size() - 256)});
  };
  // The data grows from 268 to 3 x 70 + 128 = 338 bytes, so the block behind the table has to
  // move.
  personality(3, 8);  // 3 banks: the table grows
  long last = 0;
  Bytes before;
  {
    CodeRadio sound(run(), profile_for("qvr2"));
    set_up(*sound.sim);
    // Taken before the table is touched; the restored EEPROM is compared with it at the end.
    before = sound.sim->eeprom();
    ASSERT_EQ(sound.open(), 1);
    ASSERT_EQ(key_encryption_status(run()), 1);
    // The undisturbed pass measures how many frames the whole exchange takes, open() included. The
    // second pass must make the same calls in the same order for the count to fit.
    last = sound.sim->counters().frames_received;
  }
  // Installed only around the failing call, and taken out again so that later tests do not inherit
  // it.
  link_kept_notice_install(radio_io_kept_notice);
  SimFaults faults;
  faults.silent_after_frames = last - 2;  // silent in the last writes
  CodeRadio radio(run(), profile_for("qvr2"), faults);
  set_up(*radio.sim);
  ASSERT_EQ(radio.open(), 1);
  EXPECT_EQ(key_encryption_status(run()), 0);
  link_kept_notice_install(nullptr);
  EXPECT_TRUE(drive_.video.saw(LINK_KEPT_TEXT));
  // The directory is looked up by its prefix, as the test does not know the rest of its name.
  // Exactly one is expected: the interrupted write leaves one work directory, and the earlier
  // successful pass leaves none.
  std::vector<std::string> dirs;
  for (const auto& e : fs::directory_iterator(drive_.host("PROG")))
    if (e.path().filename().string().rfind(".~PCCT.", 0) == 0)
      dirs.push_back(e.path().filename().string());
  ASSERT_EQ(dirs.size(), 1u);
  const std::string kept = "C:\\PROG\\" + dirs[0] + "\\EEBACK01.EE";
  EXPECT_TRUE(drive_.video.saw(kept));
  CodeRadio again(run(), profile_for("qvr2"));
  // The new simulator starts with the half-changed EEPROM of the silent one, so the restore works
  // on what the interruption really left.
  again.sim->eeprom_store(0, radio.sim->eeprom());
  ASSERT_EQ(again.open(), 1);
  EXPECT_EQ(eeprom_backup_restore(run().link, kept), LINK_RADIO_PROGRAMMED);
  EXPECT_EQ(again.sim->eeprom(), before);
}

// Two ways for a radio to lack the tables: known from the radio facts, where the radio is not even
// asked, and known only from the answer to the descriptor command.
TEST_F(KeyTables, RadiosWithoutTheTablesAndRadioCodeThatCannotTell) {
  {
    CodeRadio radio(run(), profile_for("rom6"));
    ASSERT_EQ(radio.open(), 1);
    personality(2, 8);
    EXPECT_EQ(key_encryption_status(run()), 1);
    EXPECT_EQ(group_data_write_step(run(), "C:\\PROG\\GDATA.DAT"), 1);
    // Both functions return on the radio facts before the first descriptor read, although the
    // personality has banks and a group data path is given.
    EXPECT_EQ(radio.count(KEY_DESCRIPTOR), 0);
  }
  struct Case {
    int status;  // the descriptor's answer
    int key_result, group_result;
    const char* key_message;
    const char* group_message;
  };
  // Status 21 lets the write go on with a warning; 22 stands for other errors and stops it. The
  // group data step shows its warning for 21 only because its path is not empty.
  const Case cases[] = {
      {21, 1, 1, "writing the Key Encryption data.", "writing the Group Data."},
      {22, 0, 0, "Error: Reading Key Encryption Data status from radio.",
       "Error: Reading Group Data status from radio."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    SimFaults f;
    f.forced_status[KEY_DESCRIPTOR] = c.status;
    CodeRadio radio(run(), profile_for("qvr2"), f);
    ASSERT_EQ(radio.open(), 1);
    personality(2, 8);
    EXPECT_EQ(key_encryption_status(run()), c.key_result);
    EXPECT_TRUE(drive_.video.saw(c.key_message));
    EXPECT_EQ(group_data_write_step(run(), "C:\\PROG\\GDATA.DAT"), c.group_result);
    EXPECT_TRUE(drive_.video.saw(c.group_message));
    // Neither answer may lead to a write, since the state of the radio's table is unknown or
    // unsupported.
    EXPECT_EQ(radio.count(KEY_EEPROM_WRITE), 0);
  }
}

TEST_F(KeyTables, GroupDataIsSentOnlyWhenNeededAndAbsent) {
  CodeRadio radio(run(), profile_for("qvr2"));
  ASSERT_EQ(radio.open(), 1);
  // An empty path is how the caller says that the personality needs no group data.
  EXPECT_EQ(group_data_write_step(run(), ""), 1);  // not needed
  EXPECT_EQ(table_length(GROUP_DATA_TABLE_ID), -1);
  // No file exists yet, so this call first creates the default one and then sends it.
  EXPECT_EQ(group_data_write_step(run(), "C:\\PROG\\GDATA.DAT"), 1);
  EXPECT_EQ(drive_.get("C:\\PROG\\GDATA.DAT"), group_data_default_bytes());
  // Key material: private, whatever the umask allows.
  EXPECT_EQ(fs::status(drive_.host("PROG/GDATA.DAT")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The descriptor gives the data length without the ten header bytes: 42 - 10 = 32.
  EXPECT_EQ(table_length(GROUP_DATA_TABLE_ID), 32);
  // Present now: left alone, even with another file.
  ASSERT_TRUE(drive_.put("C:\\PROG\\GDATA.DAT", header(0x00AC, 0x0C, 0, 0)));
  const int writes = radio.count(KEY_EEPROM_WRITE);
  EXPECT_EQ(group_data_write_step(run(), "C:\\PROG\\GDATA.DAT"), 1);
  EXPECT_EQ(radio.count(KEY_EEPROM_WRITE), writes);
}

TEST_F(KeyTables, AGroupDataFileOfTheWrongLengthOnlyWarns) {
  CodeRadio radio(run(), profile_for("qvr2"));
  ASSERT_EQ(radio.open(), 1);
  Bytes odd = group_data_default_bytes();
  odd.resize(60, 0xEE);  // longer than its header declares
  ASSERT_TRUE(drive_.put("C:\\PROG\\GDATA.DAT", odd));
  const Bytes before = radio.sim->eeprom();
  // The result is still 1, because a group data failure must not stop the rest of the write. The
  // EEPROM compared below shows that the file was refused before anything was changed.
  EXPECT_EQ(group_data_write_step(run(), "C:\\PROG\\GDATA.DAT"), 1);
  EXPECT_EQ(radio.sim->eeprom(), before);
  EXPECT_TRUE(drive_.video.saw("PC- Incorrect file type or data is not valid (56)"));
  EXPECT_TRUE(drive_.video.saw("Warning: Error writing Group Data to radio."));
  EXPECT_TRUE(drive_.video.saw("Aborting writing of the Group Data."));
}

// The fixture's personality() is not called, so run.personality is empty and
// key_encryption_file_create has to read DEMO.QVR itself.
TEST_F(KeyTables, FileOnlyKeyFileReadsThePersonalityAndReplacesAPlantedLink) {
  SettingsRecord settings;
  settings_defaults(settings);
  std::unique_ptr<Personality> p = sample_personality(settings, "DEMO");
  set(p->options, opt::MAX_KEY_BANK, 2);
  set(p->options, opt::KEY_SIZE, 8);
  ASSERT_EQ(personality_write(*p, "C:\\PROG\\DEMO.QVR", "DEMO", message_box_sink), 1);
  namespace f = settings_field;
  // The personality's path is built from this setting, so it must match the extension of the file
  // written above.
  run().settings.set_text(f::PERSONALITY_EXT, f::EXT_WIDTH, "QVR");
  const std::string victim = drive_.host("VICTIM");
  { std::ofstream(victim) << "keep"; }
  // The key file's name already exists as a link to another file. Writing has to replace the link
  // itself; following it would overwrite the target, whose text is checked below.
  fs::create_symlink(victim, drive_.host("PROG/DEMO.KEY"));

  ASSERT_EQ(key_encryption_file_create(run(), "DEMO"), 1);
  const std::string key = drive_.host("PROG/DEMO.KEY");
  EXPECT_FALSE(fs::is_symlink(key));
  EXPECT_EQ(drive_.get("C:\\PROG\\DEMO.KEY"), key_encryption_bytes(2, 8));
  EXPECT_EQ(fs::status(key).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  std::ifstream in(victim);
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "keep");

  set(p->options, opt::KEY_SIZE, 40);
  ASSERT_EQ(personality_write(*p, "C:\\PROG\\DEMO.QVR", "DEMO", message_box_sink), 1);
  // Key size 40 is rejected before the path is built, so the key file from the first call is not
  // rewritten.
  EXPECT_EQ(key_encryption_file_create(run(), "DEMO"), 0);
  EXPECT_TRUE(drive_.video.saw("Error: Can not create Key Encryption Data."));
}

// Calls radio_connect directly instead of CodeRadio::open, because the result of the connect alone
// is tested.
TEST(RamBootRetry, TheLoaderInTheRadioCodeDirectoryBringsTheRadioUp) {
  for (bool loader : {true, false}) {
    SCOPED_TRACE(loader);
    // Made anew in each pass, so the loader file of the first is gone in the second. It is
    // declared before the radio, which closes its link before the run is reset.
    CodeDrive drive;
    if (loader) {
      ASSERT_TRUE(drive.put("C:\\BIN\\QVBLP00.BIN", code_image('E', 1, 1, 1, 600)));
    }
    SimProfile p = profile_for("qvr2");
    p.mode = SimMode::RAM_BOOT;
    CodeRadio radio(drive.run, p);
    EXPECT_EQ(radio_connect(drive.run, 0), loader ? 1 : 0);
    // One loader write shows that the file was sent; without the file nothing may be sent, and the
    // connect fails with message 82.
    EXPECT_EQ(radio.count(RADIO_CMD_LOADER_WRITE), loader ? 1 : 0);
    if (loader) {
      EXPECT_EQ(drive.run.link.pending_status, 0);
      EXPECT_EQ(radio.sim->commands().back().key, SIM_KEY_INFO);
    } else {
      EXPECT_TRUE(drive.video.saw("PC- radio FLASH problem OR RAM loader not found (82)"));
    }
  }
}

}  // namespace
