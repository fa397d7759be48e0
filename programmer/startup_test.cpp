// TRAXO3's command line and memory check.
#include "programmer/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programmer/options.h"
#include "programmer/programmer_testutil.h"

namespace {

struct ParseResult {
  int go_on;
  ProgrammerOptions o;
};

// The program name fills argv[0], ahead of the words under test. The pointers are collected after
// the insert, which may move the strings, and stay good until args goes out of scope on return.
// The message list is cleared on each call, so it describes the latest parse only.
ParseResult parse(std::vector<std::string> args) {
  args.insert(args.begin(), "TRAXO3");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  ParseResult r;
  recorded_messages.clear();
  r.go_on = programmer_options_parse(static_cast<int>(argv.size()), argv.data(), r.o,
                                     recording_message_sink);
  return r;
}

TEST(ProgrammerOptions, FlagsAreMatchedInOrderOverTheOptionWordsLength) {
  struct Case {
    std::vector<std::string> args;
    // A pointer to member lets one table check a different int option in each row; the other
    // options of that row are not compared.
    int ProgrammerOptions::*field;
    int value;
  };
  // Extra letters after an option word do no harm: /NDX sets keep_image_files. /SPK without 4471
  // counts for sp_option, as /SPX does, and lower case is accepted. In the last row an unknown
  // option and a word without a slash are both passed over, and parsing still returns 1.
  const Case cases[] = {
      {{"/dtrc"}, &ProgrammerOptions::dtr_on, 1},
      {{"/D"}, &ProgrammerOptions::refresh_personality_dir, 1},
      {{"/SPK4471"}, &ProgrammerOptions::spk_option, 1},
      {{"/SPK"}, &ProgrammerOptions::sp_option, 1},
      {{"/SPX"}, &ProgrammerOptions::sp_option, 1},
      {{"/NDX"}, &ProgrammerOptions::keep_image_files, 1},
      {{"/sw"}, &ProgrammerOptions::sw_option, 1},
      {{"/mono"}, &ProgrammerOptions::screen_mode, 7},
      {{"/QVR1"}, &ProgrammerOptions::file_only_radio, 1},
      {{"/QVR2"}, &ProgrammerOptions::file_only_radio, 2},
      {{"/TAVEN"}, &ProgrammerOptions::file_only_radio, 3},
      {{"/QVRS"}, &ProgrammerOptions::file_only_radio, 4},
      {{"/KOLIB"}, &ProgrammerOptions::file_only_radio, 5},
      {{"/NCE"}, &ProgrammerOptions::nce_option, 1},
      {{"/NQZ"}, &ProgrammerOptions::nqz_option, 1},
      {{"/RSD"}, &ProgrammerOptions::rsd_filter, 1},
      {{"/NJ"}, &ProgrammerOptions::jump_to_code, 0},
      {{"/HW1"}, &ProgrammerOptions::rom6_hardware, 1},
      {{"/HW2"}, &ProgrammerOptions::rom6_hardware, 2},
      {{"/XYZ", "ND"}, &ProgrammerOptions::keep_image_files, 0},
  };
  for (const Case& c : cases) {
    const ParseResult r = parse(c.args);
    EXPECT_EQ(r.go_on, 1) << c.args[0];
    EXPECT_EQ(r.o.*c.field, c.value) << c.args[0];
  }
  // The longer words are not taken for the shorter ones.
  EXPECT_EQ(parse({"/DTRC"}).o.refresh_personality_dir, 0);
  EXPECT_EQ(parse({"/SPK4471"}).o.sp_option, 0);
  EXPECT_EQ(parse({"/D"}).o.dtr_on, 0);
}

// Names are cut to eight characters before they are checked. In "ABCDEFGHI.X" the period is the
// tenth character, so it is gone by then and the name is accepted.
TEST(ProgrammerOptions, NameValuesAreCutAndExaminedAgain) {
  EXPECT_EQ(parse({"/U", "ABCDEFGHIJ"}).o.settings_name, "ABCDEFGH");
  EXPECT_EQ(parse({"/U", "ABCDEFGHI.X"}).o.settings_name, "ABCDEFGH");
  EXPECT_EQ(parse({"/U"}).o.settings_name, "OVRLAY");
  // Covers only the parse just above, a /U with no word after it, which keeps the default name
  // silently.
  EXPECT_TRUE(recorded_messages.empty());

  // The word after /SC is used twice: "/ND" becomes the configuration name and is then read as an
  // option of its own.
  const ParseResult sc = parse({"/SC", "/ND"});
  EXPECT_EQ(sc.o.special_config, 1);
  EXPECT_EQ(sc.o.special_config_name, "/ND");
  EXPECT_EQ(sc.o.keep_image_files, 1);

  // With no word after it, /SK is not switched on.
  const ParseResult last = parse({"/ND", "/SK"});
  EXPECT_EQ(last.o.special_keypad_config, 0);
  EXPECT_EQ(parse({"/SK", "KEYS"}).o.special_keypad_config_name, "KEYS");
}

TEST(ProgrammerOptions, ANameWithAPeriodOrAPathIsRefused) {
  // The /NJ behind the bad name shows whether parsing continued: it turns jump_to_code from 1 to
  // 0.
  ParseResult u = parse({"/U", "A.B", "/NJ"});
  EXPECT_EQ(u.go_on, 1);
  EXPECT_EQ(u.o.settings_name, "OVRLAY");
  EXPECT_EQ(u.o.jump_to_code, 0);  // reading went on
  ASSERT_EQ(recorded_messages.size(), 1u);
  EXPECT_EQ(recorded_messages[0],
            "Invalid Filename entered with /U option.|Filename can not include '.' or extension.");

  // "..\X" holds periods as well as a backslash, so only "C:X" tests a path character without a
  // period.
  EXPECT_EQ(parse({"/U", "..\\X"}).o.settings_name, "OVRLAY");
  EXPECT_EQ(parse({"/U", "C:X"}).o.settings_name, "OVRLAY");

  // The same bad name that /U survives makes /SC return 0, and the /NJ behind it is never read.
  const ParseResult sc = parse({"/SC", "X.Y", "/NJ"});
  EXPECT_EQ(sc.go_on, 0);
  EXPECT_EQ(sc.o.jump_to_code, 1);  // the program ends at once
  ASSERT_EQ(recorded_messages.size(), 1u);
  EXPECT_EQ(recorded_messages[0],
            "Invalid Filename entered with /SC option.|Filename can not include '.' or extension.");

  EXPECT_EQ(parse({"/SK", "K.Y"}).go_on, 0);
  EXPECT_EQ(recorded_messages.at(0),
            "Invalid Filename entered with /SK option.|Filename can not include '.' or extension.");
}

TEST(MemoryCheck, ThresholdsAndMessages) {
  constexpr uint32_t OWN = 200 * 1024;
  const std::string second =
      "Warning: The system may lock up if the program|runs out of memory. See TRAXO-3 manual for "
      "help.";
  struct Case {
    uint32_t free_bytes;
    int ends;
    std::vector<std::string> boxes;
  };
  // Builds the expected first box. Both figures include the program's own 204800 bytes and are cut
  // to whole k: 110591 free gives 315391 / 1024 = 307k available, against 316416 / 1024 = 309k
  // suggested.
  auto first_for = [&](uint32_t free_bytes) {
    return "Only " + std::to_string((free_bytes + OWN) / 1024) +
           "k of conventional memory is available.|At least " +
           std::to_string((OWN + 111616) / 1024) + "k is suggested to run this program.";
  };
  // The rows sit on both sides of each limit: 110592 is silent and 110591 warns; 87031 goes on and
  // 87030 ends. The last two show the same 284k in the box, so only the result and the second box
  // tell them apart.
  const Case cases[] = {
      {110592, 0, {}},
      // Below the suggested amount the warning follows the first box; only at or below
      // 87,030 bytes does the program end instead.
      {110591, 0, {first_for(110591), second}},
      {87031, 0, {first_for(87031), second}},
      {87030, 1, {first_for(87030)}},
  };
  for (const Case& c : cases) {
    // Cleared for each row, because the boxes are compared as a whole list.
    recorded_messages.clear();
    EXPECT_EQ(memory_check_amounts(c.free_bytes, OWN, recording_message_sink), c.ends)
        << c.free_bytes;
    EXPECT_EQ(recorded_messages, c.boxes) << c.free_bytes;
  }
  // This system has no conventional-memory limit: the real check passes silently.
  uint32_t own = 0;
  const uint32_t free_bytes = memory_free_bytes(&own);
  recorded_messages.clear();
  EXPECT_EQ(memory_check_amounts(free_bytes, own, recording_message_sink), 0);
  EXPECT_TRUE(recorded_messages.empty());
}

}  // namespace
