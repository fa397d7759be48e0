/*
 * Checks the maintenance program from its command line to its menu, against a fake screen and a
 * work directory on the host. Keys are queued beforehand, and the fake screen records what was
 * displayed at each key read, so entry n of screens_at_read is what the operator saw before
 * pressing key n. The command line cases need no screen and fill a MaintProgram directly. The
 * other tests set fields of the shared program state and then call the setup, notice or menu
 * function. Their key lists have to end with the keys that leave the function under test.
 */
#include <string>
#include <vector>

#include "maint/maint.h"
#include "maint/maint_testutil.h"
#include "shared/forms/help.h"
#include "shared/personality/settings.h"

namespace {

bool has(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

using MenuTest = MaintTest;

TEST(MaintCommandLine, Words) {
  struct Case {
    std::vector<std::string> words;
    std::string settings_name;
    bool dtr;
  };
  // Options match by prefix and in either case, so "/DTRCX" counts as "/DTRC" while "/DTR" is too
  // short. A "/U" without a following word leaves the default name, names are cut to eight
  // characters, and the last "/U" wins. Words with a leading blank match no option.
  const Case cases[] = {
      {{"qvrmaint"}, "OVRLAY", false},
      {{"qvrmaint", "/dtrc", "/u", "SHOP"}, "SHOP", true},
      {{"qvrmaint", "/DTRCX"}, "OVRLAY", true},
      {{"qvrmaint", "/DTR"}, "OVRLAY", false},
      {{"qvrmaint", "/U"}, "OVRLAY", false},
      {{"qvrmaint", "/USER", "LONGNAME99"}, "LONGNAME", false},
      // The name is examined as an option as well.
      {{"qvrmaint", "/U", "/DTRC"}, "/DTRC", true},
      {{"qvrmaint", " /NOCODEEDIT", " /NOGRPEDIT", "/U", "A", "/U", "B"}, "B", false},
  };
  for (const Case& c : cases) {
    MaintProgram p;
    maint_command_line(p, c.words);
    EXPECT_EQ(p.settings_name, c.settings_name) << c.words.back();
    EXPECT_EQ(p.dtr, c.dtr) << c.words.back();
  }
}

TEST_F(MenuTest, SetupLoadsTheNamedSettingsAndTheWorkDirectory) {
  SettingsRecord s;
  settings_defaults(s);
  s.set_u8(settings_field::COM_PORT, '3');
  ASSERT_EQ(settings_save(s, "T:\\PROG", "SHOP"), 1);
  maint_program().settings_name = "SHOP";
  // Set to the other mode on purpose, to show that setup always begins in Tracking Data mode.
  maint_program().mode = MaintMode::ENCRYPTION;
  ASSERT_EQ(maint_setup_paths(), 1);
  const MaintProgram& p = maint_program();
  // The port is stored as a digit character and used as an index from zero: '3' - '1' = 2.
  EXPECT_EQ(p.port_index, 2);
  EXPECT_EQ(p.tracking_dir, "T:\\PROG\\MAINT");
  EXPECT_EQ(p.encryption_dir, "T:\\PROG\\MAINT");
  EXPECT_EQ(p.mode, MaintMode::TRACKING);
  EXPECT_EQ(help_dir(), "T:\\PROG\\HELP");
  EXPECT_TRUE(fake->shows("TRAXO-3 Maintenance Utility"));
  EXPECT_TRUE(fake->shows("KM-5182"));
}

TEST_F(MenuTest, SettingsNameThatIsAPathIsRefused) {
  maint_program().settings_name = "..\\X";
  // An Enter is queued in case the refusal waits for a key; clearing the queue afterwards drops it
  // if it was not read.
  keys({BIOS_ENTER});
  EXPECT_EQ(maint_setup_paths(), 0);
  fake->keys.clear();
}

TEST_F(MenuTest, NoticeF1GoesOnF10AndEscEnd) {
  struct Case {
    std::vector<int> keys;
    int result;
  };
  // In the first case 'x', Enter and F2 are passed over and only F1 ends the notice, which makes
  // four reads.
  const Case cases[] = {
      {{'x', BIOS_ENTER, bios_f(2), bios_f(1)}, 1}, {{bios_f(10)}, 0}, {{BIOS_ESC}, 0}};
  for (const Case& c : cases) {
    fake->screens_at_read.clear();
    for (int k : c.keys) fake->push(k);
    EXPECT_EQ(maint_notice(), c.result);
    EXPECT_EQ(fake->screens_at_read.size(), c.keys.size());
    // The notice gives F1 an exit code of its own while it is open. The normal code has to be back
    // whichever key ended it, or F1 would act wrongly in later forms.
    EXPECT_EQ(FunctionKeyCodeRow[0], KEY_F1);
  }
  const std::string s = fake->screens_at_read.at(0);
  // The heading's tabs laid out at 8-column stops from column 20.
  EXPECT_EQ(fake->text(7, 20, 38), "*    *       W A R N I N G   *       *");
  for (const char* line :
       {"This program modifies critical data areas", "within the radio's personality.  Improper",
        "handling could result in an inoperative or", "malfunctioning radio.  Use extreme care.",
        "- AUTHORIZED SERVICE PERSONNEL ONLY -", "Press F1 to continue...", "Contin", "Exit",
        "Maintenance"})
    EXPECT_TRUE(has(s, line)) << line;
}

TEST_F(MenuTest, ModesListTheirOwnFilesAndKeys) {
  work_file("ALPHA.TRK");
  work_file("BRAVO.TRK");
  work_file("CHARLIE.ENC");
  // While the encryption list is shown, a tracking file appears: the list is rebuilt by
  // the switch back.
  fake->before_read = [this](FakeScreen& f) {
    // The hook fires once two screens are recorded, when the encryption list is already on
    // display.
    if (f.screens_at_read.size() == 2) work_file("DELTA.TRK");
  };
  // F7 goes to Encryption Data, F6 is tried there, F7 goes back, F2 opens the edit dialog, the
  // first F10 leaves that dialog and the second ends the menu. Six keys give the six screens
  // checked below.
  keys({bios_f(7), bios_f(6), bios_f(7), bios_f(2), bios_f(10), bios_f(10)});
  ASSERT_EQ(maint_menu(), 1);
  const auto& at = fake->screens_at_read;
  ASSERT_EQ(at.size(), 6u);

  EXPECT_TRUE(has(at[0], "Tracking Data")) << at[0];
  EXPECT_TRUE(has(at[0], "TRAXO-3 Maintenance"));
  EXPECT_TRUE(has(at[0], "TRK"));
  EXPECT_TRUE(has(at[0], "T:\\PROG\\MAINT"));
  // Cells are 11 columns apart, so the five letters of ALPHA are followed by six blanks.
  EXPECT_TRUE(has(at[0], "ALPHA      BRAVO"));
  EXPECT_FALSE(has(at[0], "CHARLIE"));
  EXPECT_TRUE(has(at[0], "Use the cursor keys to select a file."));
  EXPECT_TRUE(has(at[0], "Recovr  Encryt"));

  EXPECT_TRUE(has(at[1], "Encryption Data")) << at[1];
  EXPECT_TRUE(has(at[1], "ENC"));
  EXPECT_TRUE(has(at[1], "CHARLIE"));
  EXPECT_FALSE(has(at[1], "ALPHA"));
  EXPECT_TRUE(has(at[1], "Track "));
  EXPECT_FALSE(has(at[1], "Recovr"));
  EXPECT_EQ(at[2], at[1]);  // F6 does nothing in Encryption Data mode

  EXPECT_TRUE(has(at[3], "Tracking Data")) << at[3];
  EXPECT_TRUE(has(at[3], "ALPHA      BRAVO      DELTA"));
  EXPECT_FALSE(has(at[3], "CHARLIE"));

  EXPECT_TRUE(has(at[4], "Change/Edit File")) << at[4];  // F2 offers the file to edit
  EXPECT_TRUE(has(at[4], "ALPHA"));
  EXPECT_EQ(at[5], at[3]);  // the menu as it was
}

// A missing work directory is made at start-up, for its user alone, whatever the umask;
// the list is then empty.
TEST_F(MenuTest, MissingWorkDirectoryIsMadePrivateAtStartUp) {
  namespace fs = std::filesystem;
  fs::remove_all(host + "/PROG/MAINT");
  // A mask of 0 takes nothing away from the requested mode, so the permissions found below are
  // exactly those that setup asked for.
  const mode_t old_mask = umask(0);
  keys({bios_f(10)});
  ASSERT_EQ(maint_menu(), 1);
  umask(old_mask);
  EXPECT_TRUE(has(fake->screens_at_read.at(0), "Tracking Data"));
  ASSERT_TRUE(fs::is_directory(host + "/PROG/MAINT"));
  EXPECT_EQ(fs::status(host + "/PROG/MAINT").permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
