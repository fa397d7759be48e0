// The keypad utility's command line and list screen: the files it lists, opening one,
// saving (new, over an existing file with N and Y, and a save that fails), deleting.
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "keys/keys_testutil.h"

namespace {

TEST(KeypadsCommandLine, TakesTheWordAfterEachSlashU) {
  struct Case {
    std::vector<const char*> argv;
    const char* name;
  };
  const Case cases[] = {
      {{"qvrkeys"}, "OVRLAY"},
      {{"qvrkeys", "/u", "KEYS1"}, "KEYS1"},
      {{"qvrkeys", "/U"}, "OVRLAY"},
      {{"qvrkeys", "/UX", "KEYS1"}, "KEYS1"},
      {{"qvrkeys", "/U", "TWELVECHARSX"}, "TWELVECH"},
      {{"qvrkeys", "OTHER", "/U", "A", "/U", "B"}, "B"},
      // The word taken is examined too: "/U" "/U" "C" ends with C.
      {{"qvrkeys", "/U", "/U", "C"}, "C"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keypads_settings_name(static_cast<int>(c.argv.size()), c.argv.data()), c.name)
        << c.argv.size();
}

class KeypadList : public KeysTest {
 protected:
  std::vector<uint8_t> file_bytes(const std::string& name) const {
    std::ifstream in(std::filesystem::path(root) / "KEYPADS" / (name + ".CUK"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  KeypadFileRecord sample() const {
    KeypadFileRecord r;
    keypad_slot_name_set(r, KeypadMap::system, 0, "PHN");
    keypad_slot_name_set(r, KeypadMap::scan, 3, "ALM");
    return r;
  }
};

TEST_F(KeypadList, ListsTheKeypadFilesOfTheSettingsDirectory) {
  write_keypad("BETA", sample());
  write_keypad("ALPHA", sample());
  put_file("KEYPADS/OTHER.TXT", "x");
  keys({F(10)});
  run_list();
  EXPECT_EQ(at_read(0, 6, 25, 27), "Programmable Keypads  - CUK");
  EXPECT_EQ(at_read(0, 7, 25, 12), "C:\\KEYPADS  ");
  EXPECT_EQ(at_read(0, 9, 3, 26), "ALPHA      BETA           ");
  EXPECT_EQ(at_read(0, 20, 3, 41), "Use the cursor keys to select the keypad.");
  EXPECT_TRUE(saw("TRAXO-3 Programmable Keypads  (12.0)"));
  EXPECT_TRUE(saw("Change")) << fake->screen_text();
  EXPECT_TRUE(saw("Delete"));
}

TEST_F(KeypadList, OpensTheFileUnderTheCursorAndLeavesItWhenNotSaved) {
  write_keypad("KEY1", sample());
  const std::vector<uint8_t> before = file_bytes("KEY1");
  // F2 Change, F1 Yes; the editor; F10 Back, F2 No; F10 Exit.
  keys({F(2), F(1), F(10), F(2), F(10)});
  run_list();
  EXPECT_EQ(at_read(1, 9, 31, 16), "Change/Edit File");
  EXPECT_EQ(at_read(1, 12, 46, 4), "KEY1");
  EXPECT_EQ(at_read(2, 6, 24, 32), "Taven System Control Unit Keypad");
  EXPECT_EQ(at_read(2, 15, 66, 5), "PHN  ");  // system slot 0
  EXPECT_EQ(at_read(3, 9, 33, 10), "Save  File");
  EXPECT_EQ(at_read(3, 12, 46, 4), "KEY1");
  EXPECT_EQ(file_bytes("KEY1"), before);
  EXPECT_EQ(slot(working(), KeypadMap::scan, 3), "ALM");
}

TEST_F(KeypadList, OpenOfAMissingFileStaysInTheDialog) {
  keys({F(2)});
  type("NOSUCH");
  keys({F(1), BIOS_ENTER, F(10), F(10)});
  run_list();
  EXPECT_TRUE(saw("Unable to open specified file."));
  EXPECT_TRUE(saw("C:\\KEYPADS\\NOSUCH.CUK"));
}

TEST_F(KeypadList, NewKeypadIsSavedUnderTheTypedNameAndListed) {
  keys({F(4), F(10)});
  type("newpad");
  keys({F(1), F(10)});
  run_list();
  EXPECT_EQ(at_read(2, 12, 46, 8), "        ");  // the Save File dialog offers no name
  KeypadFileRecord r;
  ASSERT_TRUE(read_keypad("NEWPAD", r));
  EXPECT_EQ(slot(r, KeypadMap::system, 0), "EMER");
  EXPECT_EQ(slot(r, KeypadMap::system, 15), "SYS");
  EXPECT_EQ(slot(r, KeypadMap::system, 21), "GRP  ");
  EXPECT_EQ(slot(r, KeypadMap::scan, 3), "OPT1");
  EXPECT_EQ(get(r, kpf::SELECTED), 0);
  EXPECT_EQ(fake->text(9, 3, 8), "NEWPAD  ");
}

TEST_F(KeypadList, SaveOverAnExistingFileAsksFirst) {
  struct Case {
    int answer;
    bool written;
  };
  for (const Case c : {Case{'n', false}, Case{'N', false}, Case{'y', true}, Case{'Y', true}}) {
    SCOPED_TRACE(static_cast<char>(c.answer));
    fake->screens_at_read.clear();
    write_keypad("OLD", sample());
    const std::vector<uint8_t> before = file_bytes("OLD");
    // Open OLD, F1 Switch to the Scan keypad, F10 Back, F1 Yes, the answer.
    keys({F(2), F(1), F(1), F(10), F(1), c.answer});
    if (!c.written) keys({F(2)});  // back in the dialog: No
    keys({F(10)});
    run_list();
    EXPECT_TRUE(saw("File exists. Press 'Y' to overwrite, 'N' to quit."));
    KeypadFileRecord r;
    ASSERT_TRUE(read_keypad("OLD", r));
    EXPECT_EQ(get(r, kpf::SELECTED), c.written ? 1 : 0);
    if (!c.written) {
      EXPECT_EQ(file_bytes("OLD"), before);
    }
  }
}

TEST_F(KeypadList, FailedSaveKeepsTheOldFile) {
  write_keypad("OLD", sample());
  const std::vector<uint8_t> before = file_bytes("OLD");
  keys({F(2), F(1), F(1), F(10), F(1), 'y', BIOS_ENTER, F(2), F(10)});
  // Files may grow to 100 bytes while the list runs: the keypad's 735 cannot be written.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = 100;
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
  run_list();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);
  EXPECT_TRUE(saw("Error writing Keypad File."));
  EXPECT_EQ(file_bytes("OLD"), before);
  EXPECT_EQ(keypad_dir_entries(), std::vector<std::string>{"OLD.CUK"});
}

TEST_F(KeypadList, SavingToTheNameOfADirectoryCannotOpenTheFile) {
  std::filesystem::create_directory(std::filesystem::path(root) / "KEYPADS" / "PADDIR.CUK");
  // New, Back to the Save File dialog, the name, F1 Yes: the message, then F2 No.
  keys({F(4), F(10)});
  type("paddir");
  keys({F(1), BIOS_ENTER, F(2), F(10)});
  run_list();
  EXPECT_TRUE(saw("Error: Unable to open keypad file for write."));
  EXPECT_FALSE(saw("File exists."));  // a directory is not offered to be overwritten
  EXPECT_TRUE(
      std::filesystem::is_directory(std::filesystem::path(root) / "KEYPADS" / "PADDIR.CUK"));
  EXPECT_EQ(keypad_dir_entries(), std::vector<std::string>{"PADDIR.CUK"});
}

TEST_F(KeypadList, DeleteAsksAndRemovesTheFileFromTheList) {
  write_keypad("A", sample());
  write_keypad("B", sample());
  // F8 on A; F1, N keeps it; F1, Y deletes it and ends the dialog; F10 Exit.
  keys({F(8), F(1), 'n', F(1), 'y', F(10)});
  run_list();
  EXPECT_EQ(at_read(1, 10, 33, 11), "Delete File");
  EXPECT_EQ(at_read(1, 12, 43, 1), "A");
  EXPECT_TRUE(saw("Press 'Y' to Delete, 'N' to quit."));
  EXPECT_FALSE(keypad_exists("A"));
  EXPECT_TRUE(keypad_exists("B"));
  EXPECT_EQ(fake->text(9, 3, 8), "B       ");
}

TEST_F(KeypadList, DeleteOfAMissingFileSaysSo) {
  keys({F(8)});
  type("GHOST");
  keys({F(1), 'y', BIOS_ENTER, F(10), F(10)});
  run_list();
  EXPECT_TRUE(saw("File not found."));
}

TEST_F(KeypadList, PagesThroughSeventyNamesAtATime) {
  for (int i = 0; i < 75; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "K%03d", i);
    put_file(std::string("KEYPADS/") + name + ".CUK", "x");
  }
  keys({BIOS_PGDN, BIOS_PGDN, BIOS_PGUP, F(10)});
  run_list();
  EXPECT_EQ(at_read(0, 9, 3, 4), "K000");
  EXPECT_EQ(at_read(0, 18, 69, 4), "K069");
  EXPECT_EQ(at_read(1, 9, 3, 4), "K070");
  EXPECT_EQ(at_read(1, 9, 47, 4), "K074");
  EXPECT_EQ(at_read(1, 9, 58, 4), "    ");
  EXPECT_EQ(at_read(2, 9, 3, 4), "K070");  // no page after the last
  EXPECT_EQ(at_read(3, 9, 3, 4), "K000");
}

}  // namespace
