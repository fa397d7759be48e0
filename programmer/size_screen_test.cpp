// The Personality Size screen against the built QVRIO in file-only mode: the sizes and
// radio type it hands back through the settings file, and the warnings of a failed build.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "programmer/programmer_testutil.h"
#include "programmer/state.h"
#include "programmer/utility_screens.h"
#include "shared/forms/forms_testutil.h"
#include "shared/personality/personality.h"
#include "shared/personality/upgrade.h"

namespace {

namespace fs = std::filesystem;
namespace f = settings_field;

class SizeScreen : public FakeScreenTest {
 protected:
  void SetUp() override {
    FakeScreenTest::SetUp();
    if (!fs::exists(std::string(SUITE_BIN_DIR) + "/qvrio")) GTEST_SKIP() << "qvrio is not built";
    dir.copy_program("qvrio");
    p = std::make_unique<Personality>();
    personality_new_defaults(*p, programmer.settings);
    section_count_set(*p, Section::systems, 1);
    set(p->systems[0].b, sys::NAME, "ONE");
    systems_on_one_conventional_set(*p);
    set(p->header.b, hdr::NAME, "EDITED");
  }
  bool seen(const std::string& text) const {
    return std::any_of(fake->screens_at_read.begin(), fake->screens_at_read.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  // Window rows 5.., columns 6..: the sizes at row 8, columns 28 and 41.
  std::string flash_shown, eprom_shown, type_shown, status_shown;
  void watch() {
    fake->before_read = [this](FakeScreen& s) {
      flash_shown = s.text(5 + 8, 6 + 28, 6);
      eprom_shown = s.text(5 + 8, 6 + 41, 6);
      type_shown = s.text(5 + 5, 6 + 23, 10);
      status_shown = s.text(5 + 3, 6 + 14, 42);
    };
  }
  static std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  ProgrammerDir dir;
  std::unique_ptr<Personality> p;
};

TEST_F(SizeScreen, ChkSizShowsTheSizesQvrioMeasured) {
  programmer.options.file_only_radio = 2;  // /QVR2: the band split check is skipped
  watch();
  keys({bios_f(1), bios_f(10)});
  EXPECT_EQ(personality_size_screen(*p), 1);
  EXPECT_TRUE(fake->keys.empty());
  const uint32_t flash = programmer.settings.u32(f::FLASH_IMAGE_SIZE);
  const uint32_t eprom = programmer.settings.u32(f::EEPROM_IMAGE_SIZE);
  EXPECT_GT(flash, 0u);
  EXPECT_GT(eprom, 0u);
  EXPECT_EQ(trimmed(flash_shown), std::to_string(flash));
  EXPECT_EQ(trimmed(eprom_shown), std::to_string(eprom));
  EXPECT_FALSE(seen("Warning -  error calculating"));
  // PCTMP001 lived only while QVRIO ran; the personality keeps its own name.
  EXPECT_FALSE(fs::exists(dir.work_dir() + "/PCTMP001.QVR"));
  EXPECT_FALSE(fs::exists(dir.work_dir() + "/PCTMP001.EE"));
  EXPECT_EQ(get(p->header.b, hdr::NAME), "EDITED");
}

TEST_F(SizeScreen, AFailedBuildWarnsForBothSizes) {
  // Without a file-only word QVRIO checks the band split against band code 1: this
  // personality of band code 20 fails it silently and leaves the settings file alone.
  programmer.settings.set_u32(f::FLASH_IMAGE_SIZE, 1234);
  watch();
  keys({bios_f(1), BIOS_ENTER, BIOS_ENTER, bios_f(10)});
  personality_size_screen(*p);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("Warning -  error calculating Flash size"));
  EXPECT_TRUE(seen("Warning -  error calculating Eprom size"));
  EXPECT_EQ(programmer.settings.u32(f::FLASH_IMAGE_SIZE), 0u);
  EXPECT_EQ(trimmed(flash_shown), "");
}

TEST_F(SizeScreen, ChkRadReportsNoRadioAndTabStoresAType) {
  // COM1 names a device that does not exist: QVRIO finds no radio at once and hands
  // back radio model 0.
  write_host_file(dir.prog_dir() + "/MACHINE.CFG",
                  "C=" + dir.drive_c() + "\nCOM1=" + dir.drive_c() + "/NO_TTY\n");
  programmer.settings.set_u8(f::RADIO_MODEL, 2);
  programmer.settings.set_u8(f::RADIO_ANSWERED, 1);
  std::vector<std::string> types;
  keys({bios_f(2)});
  keys({BIOS_TAB});  // NONE -> QVR1
  keys({bios_f(10)});
  fake->before_read = [&](FakeScreen& s) {
    types.push_back(trimmed(s.text(5 + 5, 6 + 23, 10)));
    status_shown = s.text(5 + 3, 6 + 14, 42);
  };
  personality_size_screen(*p);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_EQ(types, (std::vector<std::string>{"QVR2", "NONE", "QVR1"}));
  EXPECT_EQ(trimmed(status_shown), "*** No radio connected to COM1");
  EXPECT_EQ(programmer.settings.u8(f::RADIO_MODEL), 1);
  EXPECT_EQ(programmer.settings.u8(f::RADIO_ANSWERED), 0);
  EXPECT_FALSE(fs::exists(dir.work_dir() + "/PCTMP001.QVR"));
}

}  // namespace
