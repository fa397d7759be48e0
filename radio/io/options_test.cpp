/*
 * Checks command_line_parse by giving it option strings and comparing the CommandLine it returns
 * with expected values. Most tests go through parse, which cuts a line into separate arguments
 * first; one calls the parser directly to reach its own splitting of blanks. Together the cases
 * hold down the order of the option table, the rule for missing values and the defaults.
 */
#include "radio/io/options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Puts a program name at word 0, which the parser skips, then one argument per blank-separated
// word, so no argument made here contains a blank.
CommandLine parse(const std::string& line) {
  std::vector<std::string> argv{"qvrio"};
  std::istringstream in(line);
  for (std::string w; in >> w;) argv.push_back(w);
  return command_line_parse(argv);
}

TEST(CommandLine, OptionWordsMatchByPrefixInTableOrder) {
  struct Case {
    const char* line;
    bool standby, sp, spk, nd;
  };
  const Case cases[] = {
      {"/SPAWN", true, false, false, false},  // "/SPAWN" is tried before "/SP"
      {"/SPAWNED", true, false, false, false},
      {"/SPX", false, true, false, false},
      {"/spk4471", false, false, true, false},  // "/SPK4471" before "/SP"
      {"/SPK", false, true, false, false},      // too short for "/SPK4471": it is "/SP"
      {"/NDX", false, false, false, true},
      {"/HW3 /MONO /NOGRPEDIT", false, false, false, false},  // unknown words are ignored
  };
  for (const Case& c : cases) {
    CommandLine cl = parse(c.line);
    EXPECT_EQ(cl.standby, c.standby) << c.line;
    EXPECT_EQ(cl.options.sp_option, c.sp) << c.line;
    EXPECT_EQ(cl.options.spk_option, c.spk) << c.line;
    EXPECT_EQ(cl.options.keep_image_files, c.nd) << c.line;
  }
}

TEST(CommandLine, ProcessWordsAndNames) {
  // Names come in lower or mixed case to show that /R turns them to upper case while the other
  // words here keep them as typed.
  struct Case {
    const char* line;
    int process;
    const char* name;
    int messages_shown;
  };
  const Case cases[] = {
      {"/R name", PROCESS_READ, "NAME", 1},
      {"/WSC name", PROCESS_WSC, "name", 1},
      {"/WNC Mixed", PROCESS_WNC, "Mixed", 1},
      {"/RINFO x", PROCESS_RINFO, "x", 0},  // "/RINFO" is tried before "/R"
      {"/RSIZE big", PROCESS_RSIZE, "big", 0},
      {"/RC", PROCESS_RC, "", 1},
      {"/RQ abc", PROCESS_READ, "ABC", 1},    // "/RQ" matches "/R"
      {"/RSIZE", PROCESS_NONE, "", 1},        // no value: ignored entirely
      {"/WSC a /R b", PROCESS_READ, "B", 1},  // the later process word wins
      {"/R a /WSC b", PROCESS_WSC, "b", 1},
  };
  for (const Case& c : cases) {
    CommandLine cl = parse(c.line);
    EXPECT_EQ(cl.process, c.process) << c.line;
    EXPECT_EQ(cl.personality_name, c.name) << c.line;
    EXPECT_EQ(cl.options.messages_shown, c.messages_shown) << c.line;
  }
}

TEST(CommandLine, RhexTakesTwoValuesAndUpperCasesThePersonality) {
  CommandLine cl = parse("/RHEX images pers");
  EXPECT_EQ(cl.process, PROCESS_RHEX);
  EXPECT_EQ(cl.image_name, "images");
  EXPECT_EQ(cl.personality_name, "PERS");
  // One value is not enough for /RHEX, and the word must not fall through to "/R", which would
  // give PROCESS_READ.
  EXPECT_EQ(parse("/RHEX images").process, PROCESS_NONE);
}

TEST(CommandLine, ValuesAreCutAndUsageStopsTheScan) {
  // Each value is longer than the eight characters kept, and none begins with a slash, so scanning
  // the values as words changes nothing.
  CommandLine cl = parse("/U ABCDEFGHIJKL /SC SPECIALCONF /SK KEYPADCONFIG");
  EXPECT_EQ(cl.options.settings_name, "ABCDEFGH");
  EXPECT_EQ(cl.options.special_config_name, "SPECIALC");
  EXPECT_EQ(cl.options.special_keypad_config_name, "KEYPADCO");
  EXPECT_EQ(cl.options.special_config, 1);

  // /ND stands before /? and still applies; /WSC stands after it and is not reached.
  CommandLine help = parse("/ND /? /WSC X");
  EXPECT_TRUE(help.usage);
  EXPECT_EQ(help.process, PROCESS_NONE);
  EXPECT_EQ(help.options.keep_image_files, 1);
}

TEST(CommandLine, FileOnlyAndHardwareWordsPresetTheRadio) {
  struct Case {
    const char* line;
    int file_only, band_split, type, rom, flash;
  };
  // The empty line gives the defaults that the other rows are read against. Only /KOLIB changes
  // both the radio type and the flash size.
  const Case cases[] = {
      {"", 0, 0, 0, 8, 4},         {"/QVR1", 1, 14, 'D', 8, 4},  {"/QVR2", 2, 14, 'E', 8, 4},
      {"/QVRS", 4, 14, 'F', 8, 4}, {"/TAVEN", 3, 14, 'P', 8, 4}, {"/KOLIB", 5, 7, 0x60, 8, 8},
      {"/HW1", 0, 0, 0, 6, 2},     {"/HW2", 0, 0, 0, 6, 2},      {"/HW4", 0, 0, 0, 8, 8},
  };
  for (const Case& c : cases) {
    CommandLine cl = parse(c.line);
    EXPECT_EQ(cl.options.file_only_radio, c.file_only) << c.line;
    EXPECT_EQ(cl.options.keep_image_files, c.file_only ? 1 : 0) << c.line;
    EXPECT_EQ(cl.preset.band_split_code, c.band_split) << c.line;
    EXPECT_EQ(cl.preset.radio_type, c.type) << c.line;
    EXPECT_EQ(cl.preset.rom_generation, c.rom) << c.line;
    EXPECT_EQ(cl.preset.flash_size_code, c.flash) << c.line;
  }
}

TEST(CommandLine, AnOptionStringInOneWordIsSplit) {
  // The last argument has blanks at both ends and a double blank after /U, so an empty word
  // wrongly kept there would become the settings name.
  CommandLine cl = command_line_parse({"qvrio", "/WSC", "PCTMP001", " /SPAWN /NE /U  OTHER "});
  EXPECT_EQ(cl.process, PROCESS_WSC);
  EXPECT_TRUE(cl.standby);
  EXPECT_EQ(cl.options.end_messages, 0);
  EXPECT_EQ(cl.options.settings_name, "OTHER");
}

// jump_to_code and end_messages start at 1 and are cleared by their words; the other flags start
// at 0 and are set.
TEST(CommandLine, FlagsClearedByTheirWords) {
  CommandLine cl = parse("/NJ /NE /NCE /NQZ /DTRC /RSD /SW");
  EXPECT_EQ(cl.options.jump_to_code, 0);
  EXPECT_EQ(cl.options.end_messages, 0);
  EXPECT_EQ(cl.options.nce_option, 1);
  EXPECT_EQ(cl.options.nqz_option, 1);
  EXPECT_EQ(cl.options.dtr_on, 1);
  EXPECT_EQ(cl.options.rsd_filter, 1);
  EXPECT_EQ(cl.options.sw_option, 1);
}

}  // namespace
