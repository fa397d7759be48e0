#include "maint/file_dialogs.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "maint/maint_testutil.h"
#include "maint/tracking_file.h"

namespace {

constexpr const char* DIR = "T:\\PROG\\MAINT";

class FileDialogTest : public MaintTest {
 protected:
  void SetUp() override {
    MaintTest::SetUp();
    maint_program().tracking_dir = DIR;
    maint_program().encryption_dir = DIR;
    // The clear must come before the two bytes are set, or it would wipe them. This record is the
    // one whose saved file has the 76 bytes expected below.
    tracking_clear();
    tracking_record().bytes[TRK_VERSION] = 7;
    tracking_record().bytes[TRK_ROW_COUNT] = 1;
  }
  std::string work(const std::string& name) const { return host + "/PROG/MAINT/" + name; }
  bool exists(const std::string& name) const {
    struct stat st {};
    return stat(work(name).c_str(), &st) == 0;
  }
  // A missing file gives -1, which keeps it apart from an empty one with size 0.
  off_t size(const std::string& name) const {
    struct stat st {};
    return stat(work(name).c_str(), &st) == 0 ? st.st_size : -1;
  }
  // Ctrl-X empties the name field, then the new name is typed.
  void retype(const std::string& name) {
    keys({BIOS_CTRL_X});
    type(name);
  }
};

TEST_F(FileDialogTest, SaveWritesUnderTheTypedNameAndLeaves) {
  std::string name = "RADIO1";
  // Typed in lower case on purpose: the field turns it into NEW2, and that form must reach both
  // the file and name.
  retype("new2");
  keys({bios_f(1)});
  EXPECT_EQ(file_save_dialog(name, DIR, "TRK", SAVE_KIND_TRACKING), 1);
  EXPECT_EQ(name, "NEW2");
  EXPECT_EQ(size("NEW2.TRK"), 76);
  EXPECT_FALSE(exists("RADIO1.TRK"));
  EXPECT_TRUE(has_shown("File to be saved:"));
  EXPECT_TRUE(has_shown("File to be saved: RADIO1"));
  EXPECT_TRUE(has_shown("Save  File"));
  EXPECT_TRUE(has_shown("RADIO1"));  // the editor's name offered
  // The codes are the ordinary ones again, which shows that the dialog restored the row it had
  // replaced.
  EXPECT_EQ(FunctionKeyCodeRow[0], KEY_F1);
  EXPECT_EQ(FunctionKeyCodeRow[1], KEY_F2);
}

TEST_F(FileDialogTest, ExistingFileIsReplacedOnlyAfterY) {
  // Three bytes long, so a size of 3 later means untouched and 76 means replaced.
  work_file("RADIO1.TRK", "old");
  std::string name = "RADIO1";
  // N goes back to the dialog without writing; F10 then returns to the editor.
  keys({bios_f(1), 'x', 'n', bios_f(10)});
  // The 'x' answers nothing, so the question keeps waiting and takes the 'n' behind it.
  EXPECT_EQ(file_save_dialog(name, DIR, "TRK", SAVE_KIND_TRACKING), 0);
  EXPECT_EQ(size("RADIO1.TRK"), 3);
  EXPECT_TRUE(has_shown(FILE_EXISTS_QUESTION));
  fake->screens_at_read.clear();
  keys({bios_f(1), 'y'});
  EXPECT_EQ(file_save_dialog(name, DIR, "TRK", SAVE_KIND_TRACKING), 1);
  EXPECT_EQ(size("RADIO1.TRK"), 76);
}

TEST_F(FileDialogTest, NoLeavesWithoutSavingBackReturnsToTheEditor) {
  std::string name = "RADIO1";
  keys({bios_f(2)});
  // 1 means leave the editor, not saved; the missing file at the end shows that neither key wrote
  // one.
  EXPECT_EQ(file_save_dialog(name, DIR, "TRK", SAVE_KIND_TRACKING), 1);
  keys({bios_f(10)});
  EXPECT_EQ(file_save_dialog(name, DIR, "TRK", SAVE_KIND_TRACKING), 0);
  EXPECT_FALSE(exists("RADIO1.TRK"));
}

TEST_F(FileDialogTest, FailedSaveStaysInTheDialog) {
  std::string name = "RADIO1";
  // F1 tries the save, Enter dismisses the error box, and F10 leaves the dialog, which must still
  // be open to take it.
  keys({bios_f(1), BIOS_ENTER, bios_f(10)});
  EXPECT_EQ(file_save_dialog(name, "T:\\PROG\\NODIR", "TRK", SAVE_KIND_TRACKING), 0);
  EXPECT_TRUE(has_shown("Error - Could not open Tracking Data file"));
  EXPECT_EQ(name, "RADIO1");
}

TEST_F(FileDialogTest, NameThatIsAPathIsNotSaved) {
  std::string name;
  retype("SUB\\X");
  keys({bios_f(1), BIOS_ENTER, bios_f(10)});
  EXPECT_EQ(file_save_dialog(name, DIR, "TRK", SAVE_KIND_TRACKING), 0);
  // The dialog itself checks the name silently, so this message has to come from the field's own
  // check.
  EXPECT_TRUE(has_shown("Invalid characters in file name.")) << seen();
  EXPECT_FALSE(exists("X.TRK"));
  EXPECT_FALSE(std::filesystem::exists(host + "/PROG/MAINT/SUB"));
}

// Globals, because FileReader is a plain function pointer and cannot carry state; the test resets
// them before it counts.
int g_reads = 0;
int g_read_result = 1;
std::string g_read_path;
int reader(std::string_view path) {
  ++g_reads;
  g_read_path = std::string(path);
  return g_read_result;
}

TEST_F(FileDialogTest, EditLoadsTheChosenFileOfTheMode) {
  g_reads = 0;
  g_read_result = 1;
  std::string file_name;
  keys({bios_f(1)});
  EXPECT_EQ(file_edit_dialog("ALPHA", file_name, reader), 1);
  EXPECT_EQ(g_read_path, "T:\\PROG\\MAINT\\ALPHA.TRK");
  EXPECT_EQ(file_name, "ALPHA");
  EXPECT_TRUE(has_shown("Change/Edit File"));
  EXPECT_TRUE(has_shown("File to be edited: ALPHA"));  // a blank between prompt and name

  // A reader that fails keeps the dialog open; F2 and F10 end it without reading.
  g_read_result = 0;
  g_reads = 0;
  // The mode alone changes the extension: KEYS now becomes KEYS.ENC, where ALPHA became ALPHA.TRK.
  maint_program().mode = MaintMode::ENCRYPTION;
  keys({bios_f(1), bios_f(2)});
  EXPECT_EQ(file_edit_dialog("KEYS", file_name, reader), 0);
  // F1 called the reader once and it failed; F2 then ended the dialog without a second call.
  EXPECT_EQ(g_reads, 1);
  EXPECT_EQ(g_read_path, "T:\\PROG\\MAINT\\KEYS.ENC");
  keys({bios_f(10)});
  EXPECT_EQ(file_edit_dialog("KEYS", file_name, reader), 0);
  EXPECT_EQ(g_reads, 1);
  EXPECT_EQ(FunctionKeyCodeRow[0], KEY_F1);
}

}  // namespace
