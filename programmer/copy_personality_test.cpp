// Copy Personality File: the copy under a new name with the dialog's unit ID, the
// overwrite question, refused names, and the form run by scripted keys.
#include "programmer/copy_personality.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "programmer/programmer_testutil.h"
#include "programmer/state.h"
#include "shared/forms/forms_testutil.h"
#include "shared/personality/personality.h"
#include "shared/personality/upgrade.h"

namespace {

namespace fs = std::filesystem;

// Each test starts with one source file, DEMO.QVR, in the work directory and the dialog's name and
// unit ID cells already filled.
class CopyPersonality : public FakeScreenTest {
 protected:
  void SetUp() override {
    FakeScreenTest::SetUp();
    auto p = std::make_unique<Personality>();
    personality_new_defaults(*p, programmer.settings);
    // The two systems get different unit IDs, 11 and 12, so a stamped copy ("77,77") can be told
    // from one that kept its IDs ("11,12").
    section_count_set(*p, Section::systems, 2);
    set(p->systems[0].b, sys::UNIT_ID, 11);
    set(p->systems[1].b, sys::UNIT_ID, 12);
    ASSERT_EQ(personality_write(*p, "C:\\WORK\\DEMO.QVR", "DEMO"), 1);
    std::strcpy(programmer.name_cell, "DEMO");
    std::strcpy(programmer.unit_id_cell, "77");
    // The bytes of the source file are kept so that tests can prove a copy did not touch it.
    source = read_host_file(work("DEMO.QVR"));
  }
  std::string work(const std::string& name) const { return dir.work_dir() + "/" + name; }
  // Searches the screens the fake recorded at its reads, so a box that has since closed is still
  // found.
  bool seen(const std::string& text) const {
    return std::any_of(fake->screens_at_read.begin(), fake->screens_at_read.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  // The unit IDs of the two systems of a personality file and its header name.
  std::string summary(const std::string& name) const {
    auto p = std::make_unique<Personality>();
    // A failed read gives a text that no pair of IDs can equal, so the comparison fails with a
    // clear message.
    if (!personality_read(*p, "C:\\WORK\\" + name + ".QVR", name, programmer.settings))
      return "unreadable";
    return std::to_string(get(p->systems[0].b, sys::UNIT_ID)) + "," +
           std::to_string(get(p->systems[1].b, sys::UNIT_ID));
  }
  // The handler takes a writable buffer, so the name is copied into one; it must be shorter than
  // 16 characters.
  int copy(const char* name) {
    char text[16];
    std::strcpy(text, name);
    return personality_copy_new_lid(text, KEY_F1, nullptr, 2);
  }
  ProgrammerDir dir;
  std::string source;
};

TEST_F(CopyPersonality, WritesTheStampedCopyUnderTheNewNameAndLeavesTheSource) {
  // Enter closes the completion box, which waits for a key.
  keys({BIOS_ENTER});
  EXPECT_EQ(copy("new1    "), 1);
  EXPECT_TRUE(seen("Personality file with new LID completed"));
  EXPECT_TRUE(fs::exists(work("NEW1.QVR")));  // created upper case
  EXPECT_EQ(summary("NEW1"), "77,77");
  auto p = std::make_unique<Personality>();
  // The file is read under another name on purpose: the header must still say NEW1, which shows
  // that the new name was stored in the file.
  ASSERT_EQ(personality_read(*p, "C:\\WORK\\NEW1.QVR", "PCTMP001", programmer.settings), 1);
  EXPECT_EQ(get(p->header.b, hdr::NAME), "NEW1");
  EXPECT_EQ(read_host_file(work("DEMO.QVR")), source);

  // SAME keeps the unit IDs of the source.
  std::strcpy(programmer.unit_id_cell, " SAME");
  keys({BIOS_ENTER});
  EXPECT_EQ(copy("NEW2"), 1);
  EXPECT_EQ(summary("NEW2"), "11,12");
  // No key is left over, so each copy waited for exactly the one key it was given.
  EXPECT_TRUE(fake->keys.empty());
}

TEST_F(CopyPersonality, AnExistingTargetIsReplacedOnlyAfterYes) {
  keys({BIOS_ENTER});
  ASSERT_EQ(copy("OLD"), 1);
  const std::string old_file = read_host_file(work("OLD.QVR"));
  // A different unit ID makes a replaced file differ from the first copy, which carries 77.
  std::strcpy(programmer.unit_id_cell, "300");

  // Keys other than Y and N are ignored; N leaves both files as they were.
  keys({'x', BIOS_ENTER, 'n'});
  EXPECT_EQ(copy("OLD"), 0);
  EXPECT_TRUE(seen("File exists. Press 'Y' to overwrite, 'N' to quit."));
  EXPECT_TRUE(seen("Please enter choice."));
  EXPECT_EQ(read_host_file(work("OLD.QVR")), old_file);
  EXPECT_EQ(read_host_file(work("DEMO.QVR")), source);

  // 'y' answers the question and Enter closes the completion box.
  keys({'y', BIOS_ENTER});
  EXPECT_EQ(copy("OLD"), 1);
  EXPECT_EQ(summary("OLD"), "300,300");
  EXPECT_EQ(read_host_file(work("DEMO.QVR")), source);
  EXPECT_TRUE(fake->keys.empty());
}

TEST_F(CopyPersonality, RefusedNamesAndAMissingSourceWriteNothing) {
  struct Case {
    const char* target;
    const char* source;
  };
  const Case cases[] = {
      {"", "DEMO"},          // no name
      {"..\\EVIL", "DEMO"},  // not a bare base name
      {"A/B", "DEMO"},
      {"NEWNAME", "MISSING"},  // no such source
      {"NEWNAME", "..\\DEMO"},
  };
  for (const Case& c : cases) {
    std::strcpy(programmer.name_cell, c.source);
    // A refusal may use some of these keys or none; the rest are cleared below so they can't
    // answer a box of the next case.
    for (int i = 0; i < 4; ++i) fake->push(BIOS_ENTER);  // answers for whatever boxes wait
    fake->on_dry = [] {};
    EXPECT_EQ(copy(c.target), 0) << c.target << " from " << c.source;
    fake->keys.clear();
  }
  // Listing the whole directory also catches a stray temporary file, not just a wrongly named
  // copy.
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir.work_dir()))
    files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"DEMO.QVR"});
  // From C:\WORK, "..\EVIL" would have landed one level up, outside the directory listed above.
  EXPECT_FALSE(fs::exists(dir.drive_c() + "/EVIL.QVR"));
}

TEST_F(CopyPersonality, TheFormCopiesOnF1AndStaysOpenUntilBack) {
  FunctionKeyCodeRow[1] = static_cast<int8_t>(KEY_EXIT_F2);  // a patched entry, put back after
  type("COPY1");
  // F1 makes the copy, Enter closes the completion box and F10 is Back. The form must survive the
  // copy for F10 to be used up.
  keys({bios_f(1), BIOS_ENTER, bios_f(10)});
  EXPECT_EQ(copy_personality_dialog(nullptr, KEY_F2, nullptr, 2), 1);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("Copy Personality File"));
  EXPECT_TRUE(seen("New personality name:"));
  EXPECT_TRUE(seen("Enter the name of the new personality"));
  EXPECT_TRUE(seen(" Copy "));
  EXPECT_EQ(summary("COPY1"), "77,77");
  // The form has to hand the shared key table back with the caller's entry, not a default one.
  EXPECT_EQ(FunctionKeyCodeRow[1], static_cast<int8_t>(KEY_EXIT_F2));
}

}  // namespace
