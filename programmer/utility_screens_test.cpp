// The utility screens driven by scripted keys: what each stores into the settings and
// the settings file, and what each refuses.
#include "programmer/utility_screens.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/dosfs.h"
#include "platform/machine.h"
#include "programmer/programmer_testutil.h"
#include "programmer/state.h"
#include "shared/forms/forms_testutil.h"
#include "shared/personality/options.h"
#include "shared/personality/personality.h"

namespace {

namespace fs = std::filesystem;
namespace f = settings_field;

// Runs a utility screen with the C: drive mapped to the host directory of a ProgrammerDir. A test
// queues its keys first and then calls the screen function, which reads them until it returns. The
// outcome is judged from the return value, the recorded screens, programmer.settings and the
// settings file.
class UtilityScreens : public FakeScreenTest {
 protected:
  void SetUp() override {
    FakeScreenTest::SetUp();
    // COM1 exists, COM2 names a device that does not.
    MachineMap m = machine_map_defaults();
    m.com[1] = "/dev/null";
    m.com[2] = dir.drive_c() + "/NO_SUCH_TTY";
    machine_map_install(m);
    dosfs_map_drive('C', dir.drive_c());
  }
  // The installed machine map outlives the test object, so the defaults go back in; otherwise a
  // later test would inherit a COM2 that points at a missing device.
  void TearDown() override {
    machine_map_install(machine_map_defaults());
    FakeScreenTest::TearDown();
  }
  // Searches the screens recorded at all key reads since the list was last cleared, not just the
  // latest one. Text that was drawn and erased between two reads is not found.
  bool seen(const std::string& text) const {
    return std::any_of(fake->screens_at_read.begin(), fake->screens_at_read.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  // The settings as the file holds them.
  SettingsRecord on_disk() const {
    // Loads into a fresh record, so a check on it proves that the screen wrote the file and did
    // not merely change programmer.settings.
    SettingsRecord s;
    settings_load(s, "C:\\PROG");
    return s;
  }
  ProgrammerDir dir;
};

TEST_F(UtilityScreens, PortSetupStoresOnlyAnAcceptedPort) {
  struct Case {
    const char* name;
    std::initializer_list<int> keys;
    int result;
    char stored;
    const char* message;
  };
  // In "absent, then No", F1 on port 2 brings up the error box, Enter closes it, and F2 leaves
  // with 0. In the out-of-range case the same Enter leads back to the field, where 0 is then
  // accepted.
  const Case cases[] = {
      {"no port", {'0', bios_f(1)}, 1, '0', nullptr},
      {"present", {'1', bios_f(1)}, 1, '1', nullptr},
      {"absent, then No",
       {'2', bios_f(1), BIOS_ENTER, bios_f(2)},
       0,
       '3',
       "Error: Invalid Comm Port"},
      {"out of range, then a good one",
       {'9', bios_f(1), BIOS_ENTER, '0', bios_f(1)},
       1,
       '0',
       "Enter 0 if no Comm Port is installed"},
      {"Back", {'1', bios_f(10)}, 0, '3', nullptr},
  };
  for (const Case& c : cases) {
    // Each case starts from '3', a digit that no case types, so finding '3' afterwards means that
    // nothing was stored.
    programmer.settings.set_u8(f::COM_PORT, '3');
    fake->screens_at_read.clear();
    for (int k : c.keys) fake->push(k);
    EXPECT_EQ(port_setup_screen(), c.result) << c.name;
    EXPECT_EQ(programmer.settings.u8(f::COM_PORT), c.stored) << c.name;
    if (c.message) {
      EXPECT_TRUE(seen(c.message)) << c.name;
    }
    // An empty queue shows that the screen took each scripted key; a leftover key would mean that
    // it returned too early.
    EXPECT_TRUE(fake->keys.empty()) << c.name;
    // The dialog may give F1 and F2 other codes while it runs. The row is global, so the usual
    // codes must be back whichever way the dialog ended.
    EXPECT_EQ(FunctionKeyCodeRow[0], KEY_F1) << c.name;
    EXPECT_EQ(FunctionKeyCodeRow[1], KEY_F2) << c.name;
  }
  // The list was cleared at the start of each case, so only the screens of "Back" are left here.
  // Both prompts must therefore be part of the dialog itself, visible before F1 is pressed.
  EXPECT_TRUE(seen("Are you sure?  Yes - Press F1"));
  EXPECT_TRUE(seen("No - Press F2"));
  // The field shows the current digit: row 9 + 3, column 20 + 25.
  programmer.settings.set_u8(f::COM_PORT, '7');
  std::string shown;
  // The hook runs at a key read, while the dialog is still drawn; after the return its field could
  // no longer be relied on to be there.
  fake->before_read = [&](FakeScreen& s) { shown = s.text(12, 45, 1); };
  keys({bios_f(10)});
  port_setup_screen();
  EXPECT_EQ(shown, "7");
}

TEST_F(UtilityScreens, EnvironmentCreatesADirectoryAndSavesOnF1) {
  keys({BIOS_CTRL_X});
  type("c:\\newdir");
  // Enter leaves the directory field and raises the question about the missing directory, and Y
  // answers it. The next Ctrl-X then already clears the extension field.
  keys({BIOS_ENTER, 'Y',  // create it
        BIOS_CTRL_X});
  type("abc");
  keys({bios_f(1)});
  EXPECT_EQ(environment_screen(), 1);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("Dir doesn't exist, Press 'Y' to create, 'N' to continue."));
  EXPECT_TRUE(seen("BIN or BIZ"));
  EXPECT_TRUE(seen("ADI or DSP"));
  EXPECT_TRUE(fs::is_directory(dir.drive_c() + "/NEWDIR"));
  // Both values were typed in lower case and must come back from the file in upper case.
  const SettingsRecord s = on_disk();
  EXPECT_EQ(s.text(f::PERSONALITY_DIR, f::DIR_WIDTH), "C:\\NEWDIR");
  EXPECT_EQ(s.text(f::PERSONALITY_EXT, f::EXT_WIDTH), "ABC");
  EXPECT_EQ(FunctionKeyCodeRow[0], KEY_F1);
}

TEST_F(UtilityScreens, EnvironmentAsksBeforeLeavingWithChanges) {
  const SettingsRecord before = programmer.settings;
  // A bad extension is refused at F1; leaving then asks, and N drops the change.
  keys({BIOS_ENTER});  // personality directory -> its extension
  keys({BIOS_CTRL_X});
  type("a.b");
  // F1 brings up the refusal, Enter closes it, F10 asks about the unsaved change, and N leaves
  // with result 0.
  keys({bios_f(1), BIOS_ENTER, bios_f(10), 'N'});
  EXPECT_EQ(environment_screen(), 0);
  EXPECT_TRUE(seen("Invalid extension specified."));
  EXPECT_TRUE(seen("Do you want to save changes to Environment settings ?"));
  EXPECT_TRUE(seen("Press 'Y' to save changes, 'N' to exit."));
  // Comparing the raw record catches a change to any setting, not just to the extension that was
  // typed.
  EXPECT_EQ(programmer.settings.raw, before.raw);
  EXPECT_EQ(on_disk().text(f::PERSONALITY_EXT, f::EXT_WIDTH), "QVR");

  // Y saves; a screen left without changes asks nothing.
  fake->screens_at_read.clear();
  keys({BIOS_ENTER, BIOS_CTRL_X});
  type("pq1");
  keys({bios_f(10), 'y'});
  EXPECT_EQ(environment_screen(), 1);
  EXPECT_EQ(on_disk().text(f::PERSONALITY_EXT, f::EXT_WIDTH), "PQ1");
  // Without this clear, the question asked in the previous run would still be in the list and the
  // EXPECT_FALSE below would fail.
  fake->screens_at_read.clear();
  keys({bios_f(10)});
  EXPECT_EQ(environment_screen(), 0);
  EXPECT_FALSE(seen("Do you want to save changes"));
  EXPECT_TRUE(fake->keys.empty());
}

TEST_F(UtilityScreens, AgencyPartitionChecksAndStoresTheFleets) {
  // The fleet counts are 16-bit words, so agency n is at AGENCY_WORDS + 2 * n, here 22 bytes in.
  // Agency 11 lies beyond the count of 4 entered later, and its 64 must still survive the save.
  programmer.settings.set_u16(f::AGENCY_WORDS + 2 * 11, 64);
  std::string agency11, label11;
  fake->before_read = [&](FakeScreen& s) {
    // Acts only while exactly one screen is recorded, so later reads cannot overwrite what was
    // shown at the start.
    if (s.screens_at_read.size() != 1) return;
    agency11 = s.text(5 + 9, 20 + 13, 3);  // agency 11: row 9, column 13
    label11 = s.text(5 + 9, 20 + 10, 3);
  };
  // The count first: 3 is refused, 4 taken; then agency 0 gets 8, agency 1 is refused 3
  // and takes 16.
  type("3");
  // The first Enter submits the 3, the second closes the error box, and Ctrl-X clears the refused
  // digit before the 4 is typed.
  keys({BIOS_ENTER, BIOS_ENTER, BIOS_CTRL_X});
  type("4");
  keys({BIOS_ENTER});
  type("8");
  keys({BIOS_ENTER});
  type("3");
  keys({BIOS_ENTER, BIOS_ENTER, BIOS_CTRL_X});
  type("16");
  // The 16 is not confirmed with Enter: F10 itself has to take over the field being edited before
  // it saves.
  keys({bios_f(10)});
  EXPECT_EQ(agency_partition_screen(), 1);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_EQ(agency11, "64 ");
  EXPECT_EQ(label11, "11-");
  EXPECT_TRUE(seen("Invalid number of agencies"));
  EXPECT_TRUE(seen("Invalid number of fleets"));
  EXPECT_TRUE(seen("Fleets per Agency"));
  const SettingsRecord s = on_disk();
  EXPECT_EQ(s.u16(f::AGENCY_COUNT), 4);
  EXPECT_EQ(s.u16(f::AGENCY_WORDS), 8);
  EXPECT_EQ(s.u16(f::AGENCY_WORDS + 2), 16);
  EXPECT_EQ(s.u16(f::AGENCY_WORDS + 2 * 11), 64);
}

TEST(AgencyChecks, CountsAndFleets) {
  // The accepted samples are zero and powers of two, yet 1 is refused by both checks. 64 tells the
  // two apart: too many agencies, but a valid number of fleets.
  for (int n : {0, 2, 4, 8, 16, 32}) EXPECT_TRUE(agency_count_valid(n)) << n;
  for (int n : {-2, 1, 3, 6, 33, 64}) EXPECT_FALSE(agency_count_valid(n)) << n;
  for (int n : {0, 2, 64, 512}) EXPECT_TRUE(agency_fleets_valid(n)) << n;
  for (int n : {-4, 1, 3, 100, 1024}) EXPECT_FALSE(agency_fleets_valid(n)) << n;
}

TEST_F(UtilityScreens, BandSplitTabTakesTheLimitsOfTheChosenSplit) {
  // Band split 806-870 (code 20) -> 896-941 -> 136-160 (code 21).
  std::string offset, type_text;
  // Unlike a hook that stops after the first screen, this one overwrites its values at each read,
  // so they end up describing the last screen, after both Tabs.
  fake->before_read = [&](FakeScreen& s) {
    offset = s.text(5 + 12, 15 + 24, 13);
    type_text = s.text(5 + 13, 15 + 24, 22);
  };
  keys({BIOS_TAB, BIOS_TAB, bios_f(10)});
  EXPECT_EQ(band_split_screen(), 1);
  EXPECT_EQ(offset, "5 or 6.25 Khz");  // band kind 1: bit 0 set
  EXPECT_EQ(type_text, "VHF L Band (136 - 153)");
  SettingsRecord s = on_disk();
  EXPECT_EQ(s.u8(f::BAND_CODE), 21);
  EXPECT_EQ(s.u8(f::BAND_INDEX), 5);
  EXPECT_EQ(s.u8(f::BAND_KIND), 1);
  EXPECT_EQ(s.f64(f::BAND_RX_LOW), 136.0);
  EXPECT_EQ(s.f64(f::BAND_TX_HIGH), 160.0);

  // The split type list: from VHF L (index 5) on to VHF H (code 7).
  keys({BIOS_END, BIOS_TAB, bios_f(10)});
  EXPECT_EQ(band_split_screen(), 1);
  s = on_disk();
  EXPECT_EQ(s.u8(f::BAND_CODE), 7);
  EXPECT_EQ(s.f64(f::BAND_RX_HIGH), 174.0);
  EXPECT_TRUE(fake->keys.empty());
}

TEST_F(UtilityScreens, BandSplitRefusesBadLimits) {
  // RX Base 950 is out of range; 880 is not, but above RX Max 870: refused at Back until
  // it is 850.
  keys({BIOS_ENTER, BIOS_CTRL_X});
  type("950");
  // One Enter submits 950 and the next closes the error box; Ctrl-X then empties the field for the
  // second try.
  keys({BIOS_ENTER, BIOS_ENTER, BIOS_CTRL_X});
  type("880");
  // 880 passes the 20 to 941 range check, so only the comparison with RX Max at F10 can stop it.
  // After the box is closed, a further Enter gets back to RX Base.
  keys({bios_f(10), BIOS_ENTER, BIOS_ENTER, BIOS_CTRL_X});
  type("850");
  keys({bios_f(10)});
  EXPECT_EQ(band_split_screen(), 1);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("Error: Invalid frequency range entered"));
  EXPECT_TRUE(seen("Valid frequency ranges are 20 to 941"));
  EXPECT_TRUE(seen("Base values must be less than Max values"));
  const SettingsRecord s = on_disk();
  EXPECT_EQ(s.f64(f::BAND_RX_LOW), 850.0);
  EXPECT_EQ(s.f64(f::BAND_RX_HIGH), 870.0);
  // Limits entered by hand leave the code of the chosen split as it was.
  EXPECT_EQ(s.u8(f::BAND_CODE), 20);
}

TEST_F(UtilityScreens, DeleteAsksAndDeletesThePersonality) {
  write_host_file(dir.work_dir() + "/ALPHA.QVR", "x");
  // N returns to the dialog without deleting, so a second F1 is needed before Y takes effect.
  keys({bios_f(1), 'N', bios_f(1), 'Y'});
  EXPECT_EQ(delete_file_dialog("ALPHA"), 1);
  EXPECT_FALSE(fs::exists(dir.work_dir() + "/ALPHA.QVR"));
  EXPECT_TRUE(seen("Press 'Y' to Delete, 'N' to quit."));
  EXPECT_TRUE(seen("Are you sure?   Yes - Press F1"));

  // The file is already gone, so this Y ends in the error box; Enter closes it and F2 leaves with
  // 0.
  keys({bios_f(1), 'Y', BIOS_ENTER, bios_f(2)});
  EXPECT_EQ(delete_file_dialog("ALPHA"), 0);
  EXPECT_TRUE(seen("File not found."));
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_EQ(FunctionKeyCodeRow[0], KEY_F1);
}

TEST_F(UtilityScreens, TextWindowShowsTheHeaderAndEditsTheNotes) {
  auto p = std::make_unique<Personality>();
  set(p->header.b, hdr::CREATED, "01/02/96");
  set(p->header.b, hdr::WRITTEN, "03/04/97");
  set(p->header.b, hdr::LAST_PROGRAMMED, "05/06/98");
  set(p->header.b, hdr::VERSION, uint8_t{20});
  set(p->options.b, opt::RADIO_TEXT.at(1), "old second line");
  std::string created, programmed, revision;
  fake->before_read = [&](FakeScreen& s) {
    // The header fields are taken from the first screen, before any typing.
    if (s.screens_at_read.size() != 1) return;
    created = s.text(5 + 3, 20 + 25, 8);
    programmed = s.text(5 + 5, 20 + 25, 8);
    revision = s.text(5 + 6, 20 + 25, 2);
  };
  type("Van 12, north depot");
  keys({BIOS_ENTER, BIOS_CTRL_X});
  type(std::string(40, 'x'));  // more than the 35 characters a line holds
  keys({bios_f(10)});
  EXPECT_EQ(text_window_screen(*p), 1);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_EQ(created, "01/02/96");
  EXPECT_EQ(programmed, "05/06/98");
  EXPECT_EQ(revision, "20");
  EXPECT_EQ(get(p->options.b, opt::RADIO_TEXT.at(0)), "Van 12, north depot");
  EXPECT_EQ(get(p->options.b, opt::RADIO_TEXT.at(1)), std::string(35, 'x'));
  // The byte after the 35 characters must stay zero, as it ends the text within the record.
  EXPECT_EQ(p->options.b[opt::RADIO_TEXT.at(1).off + 35], 0);
}

}  // namespace
