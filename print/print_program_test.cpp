// QVRPRINT's command line, its print options form and the print action end to end on the
// fake screen over a temporary drive.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "print/print_options.h"
#include "print/print_testutil.h"
#include "shared/forms/engine.h"
#include "shared/forms/screen.h"

namespace {

// Message sink handed to personality_write: it drops the text and answers 0, so writing a fixture
// file draws nothing and uses up no queued key.
int quiet_sink(int, std::string_view, std::string_view) {
  return 0;
}

// Each test starts with ALPHA.QVR on the temporary drive C:, ALPHA in the name cell, default
// settings in memory and the print form already open.
class PrintProgramTest : public PrintScreenTest {
 protected:
  void SetUp() override {
    // The base set-up must run first: the personality written below needs the temporary drive.
    PrintScreenTest::SetUp();
    print_program_reset();
    PrintProgram& g = print_program();
    settings_defaults(g.settings);
    g.settings.set_text(settings_field::PERSONALITY_DIR, settings_field::DIR_WIDTH, "C:\\");
    g.settings.set_text(settings_field::PERSONALITY_EXT, settings_field::EXT_WIDTH, "QVR");
    auto p = print_fixture_personality();
    ASSERT_EQ(personality_write(*p, "C:\\ALPHA.QVR", "ALPHA", quiet_sink), 1);
    name("ALPHA");
    ASSERT_TRUE(form_open(print_form()));
  }
  void TearDown() override {
    // Undoes SetUp in reverse, so the form is closed before the base class takes its own set-up
    // down.
    form_close(print_form());
    print_program_reset();
    PrintScreenTest::TearDown();
  }
  // Clears the whole cell before copying, so a short name leaves no tail of a longer one. At most
  // PRINT_NAME_MAX characters are copied, which keeps the last byte as the terminator.
  static void copy_cell(char* cell, const char* text) {
    std::memset(cell, 0, PRINT_NAME_MAX + 1);
    std::strncpy(cell, text, PRINT_NAME_MAX);
  }
  void name(const char* text) { copy_cell(print_program().personality_name, text); }
  void listing_name(const char* text) { copy_cell(print_program().listing_name, text); }
  PrintOptions& options() { return print_program().options; }
  // Looks only at the top of the drive and only for upper-case ".LST". The directory order is
  // unspecified, so compare the result with at most one expected name.
  std::vector<std::string> lst_files() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(drive->root()))
      if (e.path().extension() == ".LST") out.push_back(e.path().filename().string());
    return out;
  }
};

}  // namespace

// OVRLAY is the settings name when none is given. The twelve-letter name is cut to eight, an
// option at the end without a value changes nothing, and "-U" fails because the option's slash is
// part of the comparison.
TEST(PrintCommandLine, Options) {
  const struct {
    std::vector<std::string> args;
    std::string settings, personality;
  } cases[] = {
      {{"qvrprint", "/pers", "ALPHA", "/u", "SITE2"}, "SITE2", "ALPHA"},
      {{"qvrprint", "/PERSONALITY", "X", "/UPDATE", "Y"}, "Y", "X"},
      {{"qvrprint", "/PERS", "ABCDEFGHIJKL"}, "OVRLAY", "ABCDEFGH"},
      {{"qvrprint", "/PERS"}, "OVRLAY", ""},
      {{"qvrprint", "/U", "/PERS", "X"}, "/PERS", "X"},  // the value is examined in its turn
      {{"qvrprint", "/P", "Z", "-U", "Q", "/MONO"}, "OVRLAY", ""},
      {{"qvrprint"}, "OVRLAY", ""},
  };
  for (const auto& c : cases) {
    const PrintCommandLine cl = print_command_line_parse(c.args);
    EXPECT_EQ(cl.settings_name, c.settings) << c.args.size();
    EXPECT_EQ(cl.personality_name, c.personality) << c.args.size();
  }
}

TEST_F(PrintProgramTest, StartupRefusesASettingsNameWithAPath) {
  print_program().program_dir = "C:\\";
  std::strcpy(print_program().settings_name, "..\\X");
  // One Enter for the refusal's message. The good name must not wait for a key, so the queue is
  // empty at the end only if exactly one message was shown.
  keys({BIOS_ENTER});
  EXPECT_EQ(print_startup(), 0);
  std::strcpy(print_program().settings_name, "SITE2");
  EXPECT_EQ(print_startup(), 1);
  EXPECT_TRUE(fake->keys.empty());
}

TEST_F(PrintProgramTest, ScreenShowsTheListingThenDeletesIt) {
  keys({bios_f(10)});  // leaves the viewer
  // Runs with the options as the reset left them, which send the listing to the screen.
  EXPECT_EQ(print_do_print(), 1);
  EXPECT_TRUE(saw("***   TRAXO3 Personality Printout   ***"));
  EXPECT_TRUE(saw("DISPATCH"));
  EXPECT_TRUE(lst_files().empty());
}

TEST_F(PrintProgramTest, FileStaysAndAsksBeforeOverwriting) {
  options().output = PRINT_TO_FILE;
  // Format 1 is the full listing, the one the form shows as "Full ".
  options().format = 1;
  listing_name("OUT");
  EXPECT_EQ(print_do_print(), 1);
  const std::string first = drive->read("OUT.LST");
  EXPECT_NE(first.find("Mode Key Bank Seq\r\n"), std::string::npos);

  drive->put("OUT.LST", "keep me");
  // The question passes over 'x' and goes on waiting; 'n' then declines. Lower and upper case both
  // count, as the 'Y' further down shows.
  keys({'x', 'n'});
  EXPECT_EQ(print_do_print(), 0);
  EXPECT_TRUE(saw("The file already exists,  Overwrite ?  (Y/N)"));
  EXPECT_EQ(drive->read("OUT.LST"), "keep me");
  EXPECT_EQ(fake->beeps, 1);  // the question only: no message follows N

  keys({'Y'});
  EXPECT_EQ(print_do_print(), 1);
  // The new listing equals the first byte for byte, so nothing of "keep me" is left behind.
  EXPECT_EQ(drive->read("OUT.LST"), first);
  EXPECT_EQ(lst_files(), std::vector<std::string>{"OUT.LST"});
  EXPECT_TRUE(fake->keys.empty());
}

TEST_F(PrintProgramTest, PrinterCopiesThenDeletes) {
  // An ordinary file stands in for the first parallel port, so what was sent to the printer can be
  // read back.
  drive->put("lp0", "");
  MachineMap m = machine_map_defaults();
  m.lpt[1] = drive->host("lp0");
  // Installing a changed map also maps drive C: again and returns to its root, so files already
  // put there stay reachable.
  drive->install(m);
  options().output = PRINT_TO_PRINTER;
  EXPECT_EQ(print_do_print(), 1);
  // The printer copy starts with a form feed and an empty line ahead of the listing's own text.
  EXPECT_EQ(drive->read("lp0").substr(0, 3), "\f\r\n");
  EXPECT_NE(drive->read("lp0").find("CONV2"), std::string::npos);
  EXPECT_TRUE(lst_files().empty());
  EXPECT_EQ(fake->beeps, 0);
}

// Screen and Printer write a private temporary listing: a listing of the personality's
// name that the operator keeps is never touched.
TEST_F(PrintProgramTest, ScreenAndPrinterLeaveAListingOfThePersonalitysName) {
  drive->put("lp0", "");
  MachineMap m = machine_map_defaults();
  m.lpt[1] = drive->host("lp0");
  drive->install(m);
  drive->put("ALPHA.LST", "the operator's listing");
  unsigned viewed_mode = 0;
  // The temporary listing is gone once the print returns, so its mode has to be taken while the
  // viewer waits for a key. The printer pass queues no key and leaves the value alone.
  fake->before_read = [&](FakeScreen&) { viewed_mode = drive->temp_file_mode(); };
  for (uint8_t output : {PRINT_TO_SCREEN, PRINT_TO_PRINTER}) {
    options().output = output;
    if (output == PRINT_TO_SCREEN) keys({bios_f(10)});  // leaves the viewer
    EXPECT_EQ(print_do_print(), 1) << int(output);
    EXPECT_EQ(drive->read("ALPHA.LST"), "the operator's listing") << int(output);
    EXPECT_EQ(drive->temp_files(), 0) << int(output);
  }
  // temp_file_mode gives 0 when it finds no temporary file, so 0600 proves both that one existed
  // and that only its owner could read or write it.
  EXPECT_EQ(viewed_mode, 0600u);  // the listing shown was the temporary file
  EXPECT_NE(drive->read("lp0").find("CONV2"), std::string::npos);
}

// With the personality extension LST the personality is the file a listing of its name
// would be: nothing may replace it.
TEST_F(PrintProgramTest, APersonalityWithTheListingExtensionSurvivesItsPrints) {
  PrintProgram& g = print_program();
  // Now the personality SMALL and a listing called SMALL both come to C:\SMALL.LST.
  g.settings.set_text(settings_field::PERSONALITY_EXT, settings_field::EXT_WIDTH, "LST");
  auto p = print_fixture_personality();
  ASSERT_EQ(personality_write(*p, "C:\\SMALL.LST", "SMALL", quiet_sink), 1);
  const std::string personality = drive->read("SMALL.LST");
  name("SMALL");
  keys({bios_f(10)});
  EXPECT_EQ(print_do_print(), 1);
  EXPECT_TRUE(saw("DISPATCH"));
  EXPECT_EQ(drive->read("SMALL.LST"), personality);

  options().output = PRINT_TO_FILE;
  // The lower-case spelling names the same file on this drive, so it has to be refused as well.
  for (const char* listing : {"SMALL", "small"}) {
    listing_name(listing);
    // Forgets the screens of the pass before, so that saw answers for this spelling alone.
    fake->screens_at_read.clear();
    keys({BIOS_ENTER});
    EXPECT_EQ(print_do_print(), 0) << listing;
    EXPECT_TRUE(saw("Error: Print output filename is invalid")) << listing;
    // The refusal must come before the overwrite question; otherwise a Y could replace the
    // personality.
    EXPECT_FALSE(saw("Overwrite")) << listing;
    EXPECT_TRUE(fake->keys.empty());
  }
  EXPECT_EQ(drive->read("SMALL.LST"), personality);
  EXPECT_EQ(drive->temp_files(), 0);
}

// Each row breaks one rule and expects print_do_print to return 0 with the given message; line2 is
// null where no second line is checked.
TEST_F(PrintProgramTest, Refusals) {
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
      {"ALPHA", PRINT_TO_FILE, "A:B", 1, "Invalid characters in file name.", nullptr},
      {"A\\ETC", PRINT_TO_SCREEN, "", 1, "Invalid characters in file name.", nullptr},
      {"..\\ETC", PRINT_TO_SCREEN, "", 1, "Multiple periods not allowed", nullptr},
      {"ALPHA", PRINT_TO_PRINTER, "", 0, "Error: Enter a printer number.",
       "1-LPT1, 2-LPT2, 3-COM1 or 4-COM2"},
      {"BAD", PRINT_TO_SCREEN, "", 1, "Could not read personality file", nullptr},
  };
  // The file exists, so it passes the access check and fails only when its contents are read.
  drive->put("BAD.QVR", std::string(300, '\x07'));
  for (const auto& c : cases) {
    name(c.personality);
    listing_name(c.listing);
    options().output = c.output;
    options().printer_number = c.printer;
    fake->screens_at_read.clear();
    // The reader's own message comes first for the broken file.
    keys({BIOS_ENTER, BIOS_ENTER});
    EXPECT_EQ(print_do_print(), 0) << c.line1;
    EXPECT_TRUE(saw(c.line1)) << c.line1;
    if (c.line2) {
      EXPECT_TRUE(saw(c.line2)) << c.line2;
    }
    // Most cases use one of the two queued Enters. The spare one is dropped here so that it cannot
    // answer the next case's message.
    fake->keys.clear();
  }
  EXPECT_TRUE(lst_files().empty());
}

// Field 4 shows the output choice, fields 7 to 9 make up the filename line and fields 10 and 11
// the printer line. A line that does not apply gets attribute 0 and its entry field stops being
// editable.
TEST_F(PrintProgramTest, FormShowsTheLinesOfTheOutputChoice) {
  FieldDescriptor* f = print_form()->fields;
  const struct {
    uint8_t output;
    bool filename, printer;
    const char* shown;
  } cases[] = {{PRINT_TO_SCREEN, false, false, "Screen "},
               {PRINT_TO_PRINTER, false, true, "Printer"},
               {PRINT_TO_FILE, true, false, "File   "}};
  for (const auto& c : cases) {
    options().output = c.output;
    print_form_update();
    // The words are padded to seven characters, so "File   " wipes out all of a "Printer" drawn
    // before it.
    EXPECT_STREQ(f[4].buffer, c.shown);
    EXPECT_EQ(field_is_editable(f[8]), c.filename);
    EXPECT_EQ(f[7].attr1, c.filename ? 2 : 0);
    EXPECT_EQ(f[9].attr1, c.filename ? 2 : 0);
    EXPECT_EQ(field_is_editable(f[11]), c.printer);
    EXPECT_EQ(f[10].attr1, c.printer ? 2 : 0);
    // Hidden lines are drawn in attribute 0: window row r is screen row 5 + r.
    EXPECT_EQ(window_attr_at(standard_screen(), 15, 25), c.filename ? 2 : 0);
    EXPECT_EQ(window_attr_at(standard_screen(), 15, 52), c.filename ? 2 : 0);
    EXPECT_EQ(window_attr_at(standard_screen(), 16, 25), c.printer ? 2 : 0);
  }
}

TEST_F(PrintProgramTest, TabStepsTheChoiceAndTheFormatToggles) {
  // form_get does not set up the conditional lines by itself here, so they are matched to the
  // options first, as print_main does.
  print_form_update();
  // Name field -> Enter -> output field: TAB twice (Printer, File), Enter -> format: TAB
  // (Full), Enter -> filename: OUT, F10.
  keys({BIOS_ENTER, BIOS_TAB, BIOS_TAB, BIOS_ENTER, BIOS_TAB, BIOS_ENTER});
  type("out");
  keys({bios_f(10)});
  EXPECT_EQ(form_get(print_form(), 0), KEY_F10);
  EXPECT_EQ(options().output, PRINT_TO_FILE);
  EXPECT_EQ(options().format, 1);
  // Typed as "out" and stored as "OUT": the field turns letters into capitals.
  EXPECT_STREQ(print_program().listing_name, "OUT");
  EXPECT_EQ(window_attr_at(standard_screen(), 15, 52), 2);  // ".LST" shown
  EXPECT_TRUE(fake->shows("Full "));
  EXPECT_TRUE(fake->keys.empty());
}

TEST_F(PrintProgramTest, F1PrintsAndTheFormComesBack) {
  print_form_update();
  // The two F10 keys go to different readers: the first ends the viewer inside the print, the
  // second ends form_get.
  keys({bios_f(1), bios_f(10), bios_f(10)});  // print, leave the viewer, leave the form
  EXPECT_EQ(form_get(print_form(), 0), KEY_F10);
  EXPECT_TRUE(saw("DISPATCH"));
  EXPECT_TRUE(fake->shows("Personality Print Utility"));
  EXPECT_TRUE(fake->shows("Print "));
  // saw above finds the listing among earlier screens, while shows looks at the present one, where
  // the form has replaced it.
  EXPECT_FALSE(fake->shows("DISPATCH"));
  EXPECT_TRUE(lst_files().empty());
}

// Numbers 1 and 2 are the parallel ports and pass without a device behind them. Numbers 3 and 4
// stand for COM1 and COM2 and need one. Empty text is accepted, so the field can be left blank.
TEST_F(PrintProgramTest, PrinterNumberCheck) {
  MachineMap m = machine_map_defaults();
  drive->put("ttyS0", "");
  m.com[1] = drive->host("ttyS0");
  // This host file is never created, so COM2 is mapped but absent and number 4 is refused.
  m.com[2] = drive->host("none");
  drive->install(m);
  const struct {
    const char* text;
    int result;
    const char* message;
  } cases[] = {{"", 1, nullptr},
               {"1", 1, nullptr},
               {"2", 1, nullptr},
               {"3", 1, nullptr},
               {"4", 0, "Error: Invalid Comm Port"},
               {"0", 0, "Invalid Device Number"},
               {"5", 0, "Invalid Device Number"},
               {".", 0, "Invalid Device Number"}};
  for (const auto& c : cases) {
    char text[8];
    // The check takes a writable buffer, so the literal is copied first.
    std::strcpy(text, c.text);
    fake->screens_at_read.clear();
    // Only a refusal waits for a key. The empty queue at the end shows that each refusal took its
    // Enter.
    if (c.message) keys({BIOS_ENTER});
    EXPECT_EQ(printer_number_check(nullptr, nullptr, text, KEY_ENTER, 11), c.result) << c.text;
    if (c.message) {
      EXPECT_TRUE(saw(c.message)) << c.text;
    }
  }
  EXPECT_TRUE(fake->keys.empty());
}
