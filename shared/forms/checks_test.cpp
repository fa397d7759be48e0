// The ready-made check callbacks, the path check on a temporary drive.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/dosfs.h"
#include "shared/forms/fieldutil.h"
#include "shared/forms/forms_testutil.h"

namespace {

// Calls the form check callbacks directly, without a form, on a fake screen with queued keys. The
// check helper copies a text into a field buffer, runs one callback and returns its verdict, 1 to
// accept and 0 to refuse; was_shown then searches the screens captured at key reads. A refusal
// waits for a key, so a test has to queue one before it expects a message. PathCheck adds a
// temporary directory mapped as drive C for the check that creates directories.
class Checks : public FakeScreenTest {
 protected:
  // Runs a check on a copy of text; the screens at the key reads tell what was shown.
  int check(FieldCheck fn, const std::string& text, int key = KEY_ENTER) {
    // Zeroed and one byte longer than the widest field, because string::copy adds no terminator;
    // longer texts are cut.
    char buffer[FIELD_WIDTH_MAX + 1] = {};
    text.copy(buffer, FIELD_WIDTH_MAX);
    // Without this, a message from an earlier check would satisfy was_shown.
    fake->screens_at_read.clear();
    return fn(nullptr, nullptr, buffer, key, 0);
  }
  bool was_shown(const std::string& s) const {
    for (const std::string& screen : fake->screens_at_read)
      if (screen.find(s) != std::string::npos) return true;
    return false;
  }
};

TEST_F(Checks, FileNames) {
  // Leaving by F2 or F10 accepts the text unseen, so even a bad name passes.
  EXPECT_EQ(check(filename_field_check, "bad name!", KEY_EXIT_F2), 1);
  EXPECT_EQ(check(filename_field_check_b, "bad name!", KEY_F10), 1);
  EXPECT_EQ(check(filename_field_check, "RADIO1.QVR"), 1);
  // Screens are captured at key reads, so an empty list means that no message box waited.
  EXPECT_TRUE(fake->screens_at_read.empty());
  keys({BIOS_ENTER});
  EXPECT_EQ(check(filename_field_check, "BAD*NAME"), 0);
  EXPECT_TRUE(was_shown("Invalid characters in file name."));
  for (const char* path : {"C:\\WORK\\A.QVR", "..\\A", "SUB\\A"}) {
    keys({BIOS_ENTER});
    EXPECT_EQ(check(filename_field_check_b, path), 0) << path << ": a bare base name only";
  }
}

TEST_F(Checks, Extensions) {
  keys({BIOS_ENTER});
  EXPECT_EQ(check(extension_field_check, "Q.R", KEY_EXIT_F1), 0);
  EXPECT_TRUE(was_shown("Invalid extension specified."));
  // The extension is examined only when the field is left with F1; Enter passes the same text.
  EXPECT_EQ(check(extension_field_check, "Q.R", KEY_ENTER), 1);
  EXPECT_EQ(check(extension_field_check, "QV1", KEY_EXIT_F1), 1);
  EXPECT_EQ(check(extension_field_check, "", KEY_EXIT_F1), 1);
}

TEST_F(Checks, HexPairs) {
  struct Case {
    const char* text;
    int ok;
  };
  // Only the first two characters are judged: 1Fzz passes, while a leading blank fails.
  for (const Case c : {Case{"7F", 1}, Case{"a", 1}, Case{"", 1}, Case{"1Fzz", 1}, Case{"G1", 0},
                       Case{"1G", 0}, Case{" 1", 0}}) {
    if (!c.ok) keys({BIOS_ENTER});
    EXPECT_EQ(check(hex_pair_check, c.text, KEY_F10), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_TRUE(was_shown("Invalid hex characters entered.")) << c.text;
      EXPECT_TRUE(was_shown("Valid characters are: 0123456789ABCDEF")) << c.text;
    }
  }
}

class PathCheck : public Checks {
 protected:
  void SetUp() override {
    Checks::SetUp();
    // A writable array, since mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/forms_path.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    dosfs_reset_drives();
    dosfs_map_drive('C', root);
    // Makes C the current drive; path_validate_create changes the directory only on the current
    // drive and merely tests others.
    ASSERT_TRUE(dosfs_change_dir("C:\\"));
    std::filesystem::create_directory(root + "/DATA");
  }
  void TearDown() override {
    // Steps out of the temporary tree before it is deleted.
    ASSERT_EQ(chdir("/"), 0);
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing.
    std::filesystem::remove_all(root, ec);
    dosfs_reset_drives();
    Checks::TearDown();
  }
  bool host_dir(const std::string& rel) const {
    return std::filesystem::is_directory(root + "/" + rel);
  }
  std::string root;
};

TEST_F(PathCheck, AnExistingDirectoryIsAcceptedAndBecomesCurrent) {
  // Leading blanks are dropped before the drive letter is examined.
  EXPECT_EQ(check(path_validate_create, "  C:\\DATA"), 1);
  EXPECT_TRUE(fake->screens_at_read.empty()) << "no question";
  std::string cwd;
  ASSERT_TRUE(dosfs_current_dir(cwd));
  EXPECT_EQ(cwd, "C:\\DATA");
  EXPECT_EQ(check(path_validate_create, "C:\\", KEY_F10), 1);
}

TEST_F(PathCheck, MalformedTextsAreRefused) {
  struct Case {
    const char* text;
    const char* line1;
    const char* line2;
  };
  // The order of the tests decides the message: a backslash in place of the letter fails the
  // general form, while 1:\X passes that and fails the letter range. ABCDEFGHI has 9 characters,
  // one too many, and is caught in the middle of a path too.
  const Case cases[] = {
      {"C:", "Must specify a valid drive and/or path", "Example:  C:\\  or  C:\\QZ\\TRAXO3"},
      {"", "Must specify a valid drive and/or path", nullptr},
      {"C:DATA", "Must specify a valid drive and/or path", nullptr},
      {"\\:\\X", "Must specify a valid drive and/or path", nullptr},
      {"1:\\X", "Invalid drive specified.", "Valid Drive letters are A - Z."},
      {"C:\\ABCDEFGHI", "Invalid directory name specified.",
       "Directory names must not exceed 8 characters."},
      {"C:\\DATA\\ABCDEFGHI\\X", "Invalid directory name specified.", nullptr},
  };
  for (const Case& c : cases) {
    keys({BIOS_ENTER});
    EXPECT_EQ(check(path_validate_create, c.text), 0) << c.text;
    EXPECT_TRUE(was_shown(c.line1)) << c.text;
    if (c.line2) {
      EXPECT_TRUE(was_shown(c.line2)) << c.text;
    }
  }
  EXPECT_FALSE(host_dir("ABCDEFGHI"));
}

TEST_F(PathCheck, MissingLevelsAreCreatedAfterYes) {
  // The x is skipped and the question keeps waiting; a lower-case y counts as yes.
  keys({'x', 'y'});
  EXPECT_EQ(check(path_validate_create, "C:\\NEW\\SUB"), 1);
  EXPECT_TRUE(was_shown("Dir doesn't exist, Press 'Y' to create, 'N' to continue."));
  EXPECT_TRUE(was_shown("Please enter choice."));
  // The walk starts behind the root, makes C:\NEW at the next backslash and then the whole path.
  EXPECT_TRUE(host_dir("NEW"));
  EXPECT_TRUE(host_dir("NEW/SUB"));
  EXPECT_EQ(fake->beeps, 1);
}

TEST_F(PathCheck, NoCreatesNothing) {
  // No second key is needed, because a no returns without a message.
  keys({'N'});
  EXPECT_EQ(check(path_validate_create, "C:\\NEW\\SUB"), 0);
  EXPECT_FALSE(host_dir("NEW"));
}

TEST_F(PathCheck, PathsThatCannotBeMadeAreRefused) {
  std::filesystem::path file = root + "/FILE";
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // Three causes: a drive that is not mapped, a path climbing above the drive's root, and a parent
  // that is an ordinary file.
  for (const char* text : {"Q:\\X", "C:\\..\\ESCAPE", "C:\\FILE\\SUB"}) {
    keys({'Y', BIOS_ENTER});
    EXPECT_EQ(check(path_validate_create, text), 0) << text;
    EXPECT_TRUE(was_shown("Unable to create directory.")) << text;
  }
  // ESCAPE would land beside the temporary root on the host.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root).parent_path() / "ESCAPE"));
}

TEST_F(PathCheck, EndOfInputAnswersNo) {
  // With no keys queued and no hook to supply more, the input counts as ended, and the question
  // must return no instead of looping.
  fake->on_dry = nullptr;
  EXPECT_EQ(check(path_validate_create, "C:\\NEW"), 0);
  EXPECT_FALSE(host_dir("NEW"));
}

}  // namespace
