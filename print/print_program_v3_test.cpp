// PRINT30's start-up paths, its print setup form and the print action on the fake screen
// over a temporary drive.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "print/personality_v3_testutil.h"
#include "print/print_options_v3.h"
#include "print/print_testutil.h"
#include "shared/forms/engine.h"
#include "shared/forms/screen.h"

namespace {

// Sets up PROG as the program directory and DATA as a second place for personalities, with ALPHA
// in the root and BETA in DATA. The settings paths are not set up here: a test that needs them
// calls print_setup_paths_v3 itself.
class PrintProgramTestV3 : public PrintScreenTest {
 protected:
  void SetUp() override {
    PrintScreenTest::SetUp();
    print_program_reset_v3();
    ASSERT_EQ(dosfs_make_dir("C:\\PROG"), true);
    ASSERT_EQ(dosfs_make_dir("C:\\DATA"), true);
    auto p = sample_v3();
    // The 3.0 file is built in memory and stored as raw bytes, so the tests exercise the reader on
    // a whole file.
    const std::vector<uint8_t> file = file_build_v3(*p, FileLayoutV3{});
    drive->put("ALPHA.QVR", std::string(file.begin(), file.end()));
    // Both files hold the same bytes; only the file name tells BETA from ALPHA.
    drive->put("DATA/BETA.QVR", std::string(file.begin(), file.end()));
    print_program_v3().program_dir = "C:\\PROG";
    std::strcpy(print_program_v3().personality_name, "ALPHA");
    ASSERT_TRUE(form_open(print_form_v3()));
  }
  void TearDown() override {
    form_close(print_form_v3());
    print_program_reset_v3();
    PrintScreenTest::TearDown();
  }
  PrintProgramV3& g() { return print_program_v3(); }
};

}  // namespace

TEST_F(PrintProgramTestV3, SetupWritesTheSettingsAndFillsTheDirectory) {
  // Makes sure that the file found after the call was created by it.
  EXPECT_FALSE(drive->exists("PROG/OVRLAY.OVR"));
  EXPECT_EQ(print_setup_paths_v3(), 1);
  EXPECT_EQ(g().help_dir, "C:\\PROG\\HELP");
  EXPECT_EQ(drive->read("PROG/OVRLAY.OVR").size(), SETTINGS_SIZE_V3);
  // The drive's current directory is its root, which the defaults take as the personality
  // directory.
  EXPECT_STREQ(g().personality_dir, "C:\\");
  EXPECT_EQ(print_personality_path_v3(), "C:\\ALPHA.QVR");
}

TEST_F(PrintProgramTestV3, SetupLeavesTheCurrentEditionsSettingsFileAsItIs) {
  // Stands for a settings file of the other edition: 1174 bytes, all zero but two. What matters is
  // that it comes back unchanged.
  std::string current(1174, '\0');
  current[0] = 1;
  current[162] = 'D';
  drive->put("PROG/OVRLAY.OVR", current);
  EXPECT_EQ(print_setup_paths_v3(), 1);
  EXPECT_EQ(drive->read("PROG/OVRLAY.OVR"), current);
  EXPECT_STREQ(g().personality_dir, "C:\\");  // the 3.0 defaults, in memory only
  // Nor may a save that was called off leave a temporary file behind.
  EXPECT_EQ(drive->temp_files(), 0);
}

TEST_F(PrintProgramTestV3, DirectoryFieldRefusesAndTheTypedDirectoryIsUsedNotSaved) {
  print_setup_paths_v3();
  const std::string saved = drive->read("PROG/OVRLAY.OVR");
  print_form_update_v3();
  // Empty the directory: refused; then C:\DATA, name BETA, output File, name OUT, F1.
  // The personality is printed under the name it was read by.
  for (int i = 0; i < 3; ++i) keys({BIOS_DELETE});
  // The first Enter tries to leave the empty field and is refused; the second dismisses the
  // message.
  keys({BIOS_ENTER, BIOS_ENTER});
  type("c:\\data");
  keys({BIOS_ENTER});
  // Five deletes remove "ALPHA" from the name field before the new name is typed.
  for (int i = 0; i < 5; ++i) keys({BIOS_DELETE});
  type("beta");
  // Enter leaves the name, two TABs step from Screen over Printer to File, and the last two Enters
  // leave the output field and pass the format unchanged.
  keys({BIOS_ENTER, BIOS_TAB, BIOS_TAB, BIOS_ENTER, BIOS_ENTER});
  type("out");
  // F1 is pressed while the cursor is still in the filename field, so "OUT" must be taken over
  // before the print runs. F10 then leaves the form.
  keys({bios_f(1), bios_f(10)});
  EXPECT_EQ(form_get(print_form_v3(), 0), KEY_F10);
  EXPECT_TRUE(saw("Must specify a directory"));
  EXPECT_STREQ(g().personality_dir, "C:\\DATA");
  EXPECT_STREQ(g().personality_name, "BETA");
  EXPECT_TRUE(drive->exists("DATA/OUT.LST"));
  // The file's bytes are the same as ALPHA's, so the printed name must come from the name it was
  // opened by.
  EXPECT_NE(drive->read("DATA/OUT.LST").find("Personality Name: BETA"), std::string::npos);
  EXPECT_EQ(drive->read("PROG/OVRLAY.OVR"), saved);
  EXPECT_TRUE(fake->keys.empty());
}

// Field 6 shows the output choice, field 10 takes the filename and field 13 the printer number.
// The filename line is at window row 11 and the printer line at row 12, so they appear on screen
// rows 16 and 17.
TEST_F(PrintProgramTestV3, FormShowsTheLinesOfTheOutputChoice) {
  FieldDescriptor* f = print_form_v3()->fields;
  const struct {
    uint8_t output;
    bool filename, printer;
    const char* shown;
  } cases[] = {{PRINT_TO_SCREEN, false, false, "Screen "},
               {PRINT_TO_PRINTER, false, true, "Printer"},
               {PRINT_TO_FILE, true, false, "File   "}};
  for (const auto& c : cases) {
    g().options.output = c.output;
    print_form_update_v3();
    EXPECT_STREQ(f[6].buffer, c.shown);
    EXPECT_EQ(field_is_editable(f[10]), c.filename);
    EXPECT_EQ(field_is_editable(f[13]), c.printer);
    // Window row r is screen row 5 + r.
    EXPECT_EQ(window_attr_at(standard_screen(), 16, 25), c.filename ? 2 : 0);
    EXPECT_EQ(window_attr_at(standard_screen(), 16, 52), c.filename ? 2 : 0);
    EXPECT_EQ(window_attr_at(standard_screen(), 17, 25), c.printer ? 2 : 0);
  }
  EXPECT_EQ(window_attr_at(standard_screen(), 6, 26), 2);  // the title in colour 2
}

// The setup call comes first because the personality path needs the directory and the extension
// that it fills in.
TEST_F(PrintProgramTestV3, Refusals) {
  print_setup_paths_v3();
  const struct {
    const char* personality;
    uint8_t output;
    const char* listing;
    int16_t printer;
    const char* line1;
    const char* line2;
  } cases[] = {
      {"NOPE", PRINT_TO_SCREEN, "", 1, "Error: Cannot access personality file.", "C:\\NOPE.QVR"},
      {"ALPHA", PRINT_TO_FILE, "", 1, "Error: Print output filename is invalid", nullptr},
      {"ALPHA", PRINT_TO_PRINTER, "", 0, "Error: Enter a printer number.",
       "1-LPT1, 2-LPT2, 3-COM1 or 4-COM2"},
      {"..\\ETC", PRINT_TO_SCREEN, "", 1, "Multiple periods not allowed", nullptr},
      {"BAD", PRINT_TO_SCREEN, "", 1, "Could not read personality file", nullptr},
  };
  // This file can be opened but not understood, which separates a read failure from the missing
  // NOPE.
  drive->put("BAD.QVR", std::string(300, '\x07'));
  for (const auto& c : cases) {
    std::strcpy(g().personality_name, c.personality);
    std::strcpy(g().listing_name, c.listing);
    g().options.output = c.output;
    g().options.printer_number = c.printer;
    fake->screens_at_read.clear();
    keys({BIOS_ENTER, BIOS_ENTER});  // the reader's own message comes first for BAD
    EXPECT_EQ(print_do_print_v3(), 0) << c.line1;
    EXPECT_TRUE(saw(c.line1)) << c.line1;
    if (c.line2) {
      EXPECT_TRUE(saw(c.line2)) << c.line2;
    }
    // Drops the Enter that a single message leaves over, before the next case queues its own.
    fake->keys.clear();
  }
}

TEST_F(PrintProgramTestV3, FileAsksBeforeOverwritingAndScreenDeletesItsListing) {
  print_setup_paths_v3();
  g().options.output = PRINT_TO_FILE;
  std::strcpy(g().listing_name, "OUT");
  drive->put("OUT.LST", "keep me");
  // 'x' is no answer and the question stays; 'n' declines, and the old file must be intact.
  keys({'x', 'n'});
  EXPECT_EQ(print_do_print_v3(), 0);
  EXPECT_TRUE(saw("The file already exists,  Overwrite ?  (Y/N)"));
  EXPECT_EQ(drive->read("OUT.LST"), "keep me");
  keys({'y'});
  EXPECT_EQ(print_do_print_v3(), 1);
  EXPECT_NE(drive->read("OUT.LST").find("TRAXO3 Personality Printout"), std::string::npos);

  // The listing name is still "OUT" but plays no part in screen output, and no listing under the
  // personality's name may remain either.
  g().options.output = PRINT_TO_SCREEN;
  keys({bios_f(10)});  // leaves the viewer
  EXPECT_EQ(print_do_print_v3(), 1);
  EXPECT_TRUE(saw("TRK1"));
  EXPECT_FALSE(drive->exists("ALPHA.LST"));
  EXPECT_TRUE(fake->keys.empty());
}

TEST_F(PrintProgramTestV3, ScreenAndPrinterLeaveAListingOfThePersonalitysName) {
  print_setup_paths_v3();
  drive->put("lp0", "");
  MachineMap m = machine_map_defaults();
  m.lpt[1] = drive->host("lp0");
  drive->install(m);
  drive->put("ALPHA.LST", "the operator's listing");
  unsigned viewed_mode = 0;
  // Runs while the viewer waits for its key, when the temporary listing still exists; after the
  // print there is nothing left to examine.
  fake->before_read = [&](FakeScreen&) { viewed_mode = drive->temp_file_mode(); };
  for (uint8_t output : {PRINT_TO_SCREEN, PRINT_TO_PRINTER}) {
    g().options.output = output;
    if (output == PRINT_TO_SCREEN) keys({bios_f(10)});
    EXPECT_EQ(print_do_print_v3(), 1) << int(output);
    EXPECT_EQ(drive->read("ALPHA.LST"), "the operator's listing") << int(output);
    EXPECT_EQ(drive->temp_files(), 0) << int(output);
  }
  EXPECT_EQ(viewed_mode, 0600u);
  EXPECT_NE(drive->read("lp0").find("TRK1"), std::string::npos);
}

TEST_F(PrintProgramTestV3, APersonalityWithTheListingExtensionSurvivesItsPrints) {
  print_setup_paths_v3();
  // Set after the setup call, which would otherwise load its own extension over it. Personality
  // and listing now share the path C:\SMALL.LST.
  g().settings.working.personality_ext = "LST";
  drive->put("SMALL.LST", drive->read("ALPHA.QVR"));
  const std::string personality = drive->read("SMALL.LST");
  std::strcpy(g().personality_name, "SMALL");
  keys({bios_f(10)});
  EXPECT_EQ(print_do_print_v3(), 1);
  EXPECT_TRUE(saw("TRK1"));
  EXPECT_EQ(drive->read("SMALL.LST"), personality);

  g().options.output = PRINT_TO_FILE;
  std::strcpy(g().listing_name, "SMALL");
  // Clears the recorded screens, so the check for "Overwrite" covers this print only.
  fake->screens_at_read.clear();
  keys({BIOS_ENTER});
  EXPECT_EQ(print_do_print_v3(), 0);
  EXPECT_TRUE(saw("Error: Print output filename is invalid"));
  // Refused outright: had the question been asked, a Y could have replaced the personality.
  EXPECT_FALSE(saw("Overwrite"));
  EXPECT_EQ(drive->read("SMALL.LST"), personality);
  EXPECT_EQ(drive->temp_files(), 0);
  EXPECT_TRUE(fake->keys.empty());
}

TEST_F(PrintProgramTestV3, PrinterNumberFourAcceptedWhenComOneIsAt2F8) {
  // COM1 present only: its word is 3F8, so '2' (printer 4) is refused and 3 accepted.
  drive->put("ttyS0", "");
  MachineMap m = machine_map_defaults();
  m.com[1] = drive->host("ttyS0");
  m.com[2] = drive->host("none");
  drive->install(m);
  // Calls the check through the form's own field, so the test also covers that the printer number
  // field is wired to it.
  FieldDescriptor& f = print_form_v3()->fields[13];
  const struct {
    const char* text;
    int result;
  } cases[] = {{"", 1}, {"1", 1}, {"2", 1}, {"3", 1}, {"4", 0}, {"0", 0}, {"5", 0}};
  // The port digit is the printer number less two, so 3 asks for COM1, which is present, and 4 for
  // COM2, which is not.
  for (const auto& c : cases) {
    char text[8];
    std::strcpy(text, c.text);
    keys({BIOS_ENTER});
    EXPECT_EQ(f.check(nullptr, nullptr, text, KEY_ENTER, 13), c.result) << c.text;
    // Accepted values use no key, so the queued Enter is removed before the next round.
    fake->keys.clear();
  }
  // 2F8 stands in the first word, yet '2' passes and '1' below is refused: the address decides
  // which port is present, not its place in the table.
  EXPECT_EQ(com_port_words_check_v3('2', 0x2F8, 0), 1);
  keys({BIOS_ENTER});
  EXPECT_EQ(com_port_words_check_v3('1', 0x2F8, 0), 0);
}
