// The sets and utility menus over the main form: their key bars, the child programs they
// start, and the main form's own keys when they are left.
#include <algorithm>
#include <filesystem>
#include <string>

#include "programmer/main_form.h"
#include "programmer/programmer_testutil.h"
#include "programmer/state.h"
#include "shared/forms/forms_testutil.h"

namespace {

namespace fs = std::filesystem;

class Menus : public FakeScreenTest {
 protected:
  void SetUp() override {
    FakeScreenTest::SetUp();
    write_host_file(dir.work_dir() + "/ALPHA.QVR", "x");
    write_host_file(dir.work_dir() + "/BETA.QVR", "x");
    for (const char* child : {"qvrkeys", "qvrprint", "qvrmaint"})
      dir.script(child, std::string("echo ") + child + " \"$@\" >> args.txt; exit 1");
  }
  bool seen(const std::string& text) const {
    return std::any_of(fake->screens_at_read.begin(), fake->screens_at_read.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  // The key bar row as it was at the n-th key read.
  std::string key_bar_at(size_t n) const {
    const std::string& s = fake->screens_at_read.at(n);
    size_t start = 0;
    for (int row = 0; row < 23; ++row) start = s.find('\n', start) + 1;
    return s.substr(start, s.find('\n', start) - start);
  }
  ProgrammerDir dir;
};

TEST_F(Menus, TheSetsMenuShowsItsKeysAndStartsTheKeypadUtility) {
  keys({bios_f(1),              // Sets
        bios_f(2), BIOS_ENTER,  // the frequency sets are not built yet
        bios_f(7),              // Keypad
        bios_f(10),             // Back
        bios_f(10)});           // Exit
  ASSERT_TRUE(main_form_open());
  main_form_run();
  EXPECT_TRUE(fake->keys.empty());
  const std::string menu = key_bar_at(1);
  for (const char* label : {" Freq ", "Group ", "I-Call", "Phone ", "Keypad", " Back"})
    EXPECT_NE(menu.find(label), std::string::npos) << label << " in " << menu;
  EXPECT_EQ(menu.find(" Sets "), std::string::npos) << menu;
  EXPECT_TRUE(seen("Currently Defined Frequency Sets is not available yet"));
  EXPECT_EQ(read_host_file(dir.work_dir() + "/args.txt"), "qvrkeys /U OVRLAY\n");
  // Back on the main form's own keys.
  const std::string back = key_bar_at(fake->screens_at_read.size() - 1);
  EXPECT_NE(back.find(" Sets "), std::string::npos) << back;
  EXPECT_NE(back.find(" Exit"), std::string::npos) << back;
}

TEST_F(Menus, TheUtilityMenuPrintsMaintainsAndDeletesTheSelectedPersonality) {
  programmer.options.nqz_option = 1;
  programmer.options.dtr_on = 1;
  keys({BIOS_RIGHT,                 // ALPHA -> BETA
        bios_f(3),                  // Utility
        bios_f(4),                  // Print BETA
        bios_f(8),                  // Maintenance
        bios_f(6), bios_f(1), 'Y',  // Delete BETA
        bios_f(1), bios_f(2),       // Port: No
        bios_f(10),                 // Back
        bios_f(10)});               // Exit
  ASSERT_TRUE(main_form_open());
  main_form_run();
  EXPECT_TRUE(fake->keys.empty());
  const std::string menu = key_bar_at(2);
  for (const char* label : {" Port ", "Envron", "Agency", "Print ", "Split ", "Delete", "Maint "})
    EXPECT_NE(menu.find(label), std::string::npos) << label << " in " << menu;
  EXPECT_EQ(read_host_file(dir.work_dir() + "/args.txt"),
            "qvrprint /U OVRLAY /PERS BETA\nqvrmaint /U OVRLAY /NOGRPEDIT /DTRC\n");
  EXPECT_FALSE(fs::exists(dir.work_dir() + "/BETA.QVR"));
  EXPECT_TRUE(fs::exists(dir.work_dir() + "/ALPHA.QVR"));
  EXPECT_TRUE(seen("Delete the file"));
  EXPECT_TRUE(seen("Communications Port Setup"));
  // The list was read again after the delete: BETA is gone from the main form.
  const std::string& last = fake->screens_at_read.back();
  EXPECT_EQ(last.find("BETA"), std::string::npos) << last;
}

}  // namespace
