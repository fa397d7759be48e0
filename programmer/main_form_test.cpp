// The main form "Current Personality" and its dialogs driven by scripted keys.
#include "programmer/main_form.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "programmer/programmer_testutil.h"
#include "programmer/state.h"
#include "shared/forms/forms_testutil.h"

namespace {

namespace fs = std::filesystem;

class MainForm : public FakeScreenTest {
 protected:
  void SetUp() override {
    FakeScreenTest::SetUp();
    write_host_file(dir.work_dir() + "/ALPHA.QVR", "x");
    write_host_file(dir.work_dir() + "/BETA.QVR", "x");
    write_host_file(dir.work_dir() + "/OTHER.TXT", "x");
    dir.script("qvrio", "echo \"$1 $2\" >> args.txt; exit 1");
  }
  // True when some screen the program waited on showed text.
  bool seen(const std::string& text) const {
    return std::any_of(fake->screens_at_read.begin(), fake->screens_at_read.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  ProgrammerDir dir;
};

TEST_F(MainForm, ListsThePersonalitiesAndStartsTheDialogsOnTheSelectedOne) {
  keys({BIOS_RIGHT,                        // ALPHA -> BETA
        bios_f(5), bios_f(1), bios_f(10),  // Program Radio: program, back
        bios_f(6), bios_f(2),              // Read Radio: radio code (leaves the dialog)
        bios_f(2), BIOS_ENTER,             // Change: not built yet
        bios_f(10)});                      // Exit
  ASSERT_TRUE(main_form_open());
  main_form_run();
  EXPECT_TRUE(fake->keys.empty());

  const std::string& first = fake->screens_at_read.at(0);
  EXPECT_NE(first.find("Current Personality"), std::string::npos) << first;
  EXPECT_NE(first.find("[QVR, KOLIB, TAVEN]"), std::string::npos);
  EXPECT_NE(first.find("C:\\WORK"), std::string::npos);
  EXPECT_NE(first.find("ALPHA      BETA"), std::string::npos) << first;
  EXPECT_EQ(first.find("OTHER"), std::string::npos);
  EXPECT_NE(first.find("Use the cursor keys to select the personality"), std::string::npos);
  EXPECT_NE(first.find(" Sets "), std::string::npos);
  EXPECT_NE(first.find("Progrm"), std::string::npos);

  EXPECT_TRUE(seen("Program Radio"));
  EXPECT_TRUE(seen("F2  - Programming options."));
  EXPECT_TRUE(seen("Read Radio"));
  EXPECT_TRUE(seen("Are You sure:  Yes        - Press F1"));
  EXPECT_TRUE(seen("Change Personality is not available yet"));
  EXPECT_EQ(read_host_file(dir.work_dir() + "/args.txt"), "/WSC BETA\n/RC BETA\n");
  // Read Radio put the key translation back: F1 and F2 are F-keys again.
  EXPECT_EQ(FunctionKeyCodeRow[0], KEY_F1);
  EXPECT_EQ(FunctionKeyCodeRow[1], KEY_F2);
}

TEST_F(MainForm, TheHeldPersonalityHidesTheNameAndTheMoreKey) {
  programmer.editor_holds_personality = true;
  keys({bios_f(5), bios_f(10), bios_f(10)});
  // The dialog's window starts at row 5, column 17: "Personality name:" at its row 4,
  // column 9, the F2 line at row 8, column 7, the name field at row 4, column 28.
  int label_attr = -1, more_attr = -1, name_attr = -1;
  std::string label_text;
  fake->before_read = [&](FakeScreen& s) {
    if (s.screens_at_read.size() != 1) return;
    label_attr = s.attr(9, 26);
    more_attr = s.attr(13, 24);
    name_attr = s.attr(9, 45);
    label_text = s.text(9, 26, 17);
  };
  ASSERT_TRUE(main_form_open());
  main_form_run();
  const std::string& dialog = fake->screens_at_read.at(1);
  EXPECT_NE(dialog.find("Program Radio"), std::string::npos) << dialog;
  EXPECT_EQ(label_text, "Personality name:");
  EXPECT_EQ(label_attr, 0);  // hidden: black on black
  EXPECT_EQ(more_attr, 0);
  EXPECT_EQ(name_attr & 0x0F, 0);
  EXPECT_EQ(dialog.find(" More "), std::string::npos) << dialog;
  EXPECT_FALSE(fs::exists(dir.work_dir() + "/args.txt"));
}

std::string changed_name;
int record_change(const std::string& name) {
  changed_name = name;
  return 0;
}

TEST_F(MainForm, PgDnShowsThePersonalitiesBeyondTheFirst70) {
  for (int i = 0; i < 75; ++i)
    write_host_file(dir.work_dir() + "/P" + std::to_string(100 + i) + ".QVR", "x");
  main_form_editor_install(record_change, nullptr);
  keys({BIOS_PGDN,                // the second page: P170..P174 (and ALPHA, BETA first)
        BIOS_PGDN,                // no third page: nothing changes
        BIOS_RIGHT, BIOS_RIGHT,   // only the cells that hold a name can be chosen
        bios_f(2), bios_f(10)});  // Change on the name under the cursor
  ASSERT_TRUE(main_form_open());
  main_form_run();
  main_form_editor_install(nullptr, nullptr);
  EXPECT_TRUE(fake->keys.empty());
  // 77 names: ALPHA, BETA, P100..P174; the second page holds P168..P174.
  EXPECT_EQ(changed_name, "P170");
  const std::string& second = fake->screens_at_read.at(1);
  EXPECT_NE(second.find("P168       P169       P170"), std::string::npos) << second;
  EXPECT_EQ(second.find("ALPHA"), std::string::npos);
}

}  // namespace
