// The help viewer on the fake screen: finding files, reading them in text mode, paging,
// its messages, and F9 / Shift-F9 from a form.
#include "shared/forms/help.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "shared/forms/fieldutil.h"
#include "shared/forms/files_testutil.h"

namespace {

// Help files are written to a test directory and viewed with scripted keys, and a hook records the
// screen each time a key is about to be read. Shot 0 is therefore the first page, and shot i is
// what the first i keys led to; reads made by a message box count too. The scripts must end by
// leaving the viewer, or the keys run out. The later tests open the viewer through a form's help
// keys instead of calling it directly.
constexpr int PAGE_LINES = 13;
// These sizes follow from help_form: rows 5..20 give 15 - 2 = 13 lines, columns 0..79 give 79 - 3
// = 76 characters, and columns 20..60 give 40 - 3 = 37.
constexpr int WIDE_WIDTH = 76;     // characters a display line holds in the wide window
constexpr int NARROW_WIDTH = 37;   // and in the narrow one
// The window's top row 5, plus 1 for the frame.
constexpr int FIRST_TEXT_ROW = 6;  // screen row of the first display line
// The status is written at window row 15, which is screen row 5 + 15, on the frame's bottom edge.
constexpr int STATUS_ROW = 20;

// A shot recognises only the messages listed here; a box with any other text leaves Shot::message
// empty.
const char* const MESSAGES[] = {
    "Cannot cursor up",           "Cannot cursor down",     "Start of help reached.",
    "End of help reached.",       "Cannot page up",         "Cannot page down",
    "Sorry, Help not available.", "Could not display file."};

// What the screen showed when a key was read.
struct Shot {
  std::vector<std::string> rows;  // the display lines of the help window
  std::string status;
  std::string message;  // the message box's text, when one was shown
};

// Each line is 7 characters plus its end, so 8 once read. The last line has an end too, which
// matters because the viewer blanks the text's final character.
std::string numbered_lines(int count, const char* eol = "\n") {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "Line %02d", i);
    text += line;
    text += eol;
  }
  return text;
}

// A missing hint is seven blanks, as help_page_loop writes it, so the status has a fixed length of
// 18 + 7 + 7 = 32.
std::string status_of(bool pgup, bool pgdn) {
  return std::string("Active: [F10-Back]") + (pgup ? " [PgUp]" : "       ") +
         (pgdn ? " [PgDn]" : "       ");
}

class Help : public FilesScreenTest {
 protected:
  // The base class goes first, since watch needs the fake screen to exist.
  void SetUp() override {
    FilesScreenTest::SetUp();
    help_set_dir("C:\\PROG\\HELP");
    make_dir("prog/Help");  // the directory is found whatever its case
    watch(2, WIDE_WIDTH);
  }
  void TearDown() override {
    // The help directory is a global and would otherwise carry over into the next test.
    help_set_dir("");
    FilesScreenTest::TearDown();
  }

  // Takes a shot of the help window (text from screen column col) at every key read.
  void watch(int col, int width) {
    fake->before_read = [this, col, width](FakeScreen& f) {
      Shot s;
      for (int r = 0; r < PAGE_LINES; ++r) s.rows.push_back(f.text(FIRST_TEXT_ROW + r, col, width));
      // 32 is the full length of the status, hints included.
      s.status = f.text(STATUS_ROW, col, 32);
      for (const char* m : MESSAGES)
        if (f.shows(m)) s.message = m;
      shots.push_back(s);
    };
  }

  void put_help(const std::string& name, const std::string& text) {
    put_file("prog/Help/" + name, text);
  }

  // Views a help file in the wide window with the given keys; F10 is pressed last.
  void view(const char* name, std::initializer_list<int> words) {
    keys(words);
    keys({bios_f(10)});
    // Any code but KEY_F9 selects the wide window, which is what watch(2, WIDE_WIDTH) looks at.
    help_view(nullptr, name, KEY_SHIFT_F9);
    // Keys left over would mean that the viewer returned before F10.
    EXPECT_TRUE(fake->keys.empty());
  }

  // The viewer fills each display line with blanks to its full width, so expected rows need the
  // same.
  static std::string padded(const std::string& s, size_t width = WIDE_WIDTH) {
    std::string p = s;
    p.resize(width, ' ');
    return p;
  }

  // Grows over all views of a test; one that views several files clears it before each.
  std::vector<Shot> shots;
};

// Five lines take 40 characters and the eight lines beyond the text take 76 each, so the page ends
// at 648, past the size of 40, and no PgDn hint appears.
TEST_F(Help, OnePageSaysItCannotMoveAnywhere) {
  put_help("SHORT.HLP", numbered_lines(5));
  view("short.hlp", {BIOS_PGDN, BIOS_ENTER, BIOS_END, BIOS_ENTER, BIOS_HOME, BIOS_ENTER, BIOS_PGUP,
                     BIOS_ENTER, BIOS_UP, BIOS_ENTER, BIOS_DOWN, BIOS_ENTER, 'x'});
  // Six keys with an Enter for each box, then 'x' and the final F10, make 14 reads.
  ASSERT_EQ(shots.size(), 14u);
  EXPECT_EQ(shots[0].rows[0], padded("Line 01"));
  EXPECT_EQ(shots[0].rows[4], padded("Line 05"));
  EXPECT_EQ(shots[0].rows[5], padded(""));
  EXPECT_EQ(shots[0].status, status_of(false, false));
  const char* expected[] = {"Cannot page down", "End of help reached.", "Start of help reached.",
                            "Cannot page up",   "Cannot cursor up",     "Cannot cursor down"};
  // The odd shot is taken while the box waits for Enter, the even one after it has closed.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(shots[1 + 2 * i].message, expected[i]);
    EXPECT_EQ(shots[2 + 2 * i].message, "") << "the box closed again";
    EXPECT_EQ(shots[2 + 2 * i].rows[0], padded("Line 01"));
  }
  EXPECT_EQ(fake->beeps, 6 * 2 + 1) << "a beep before each box, the box's own, and one for 'x'";
}

// Thirteen lines are 104 characters, so the page ends exactly at the size. The hint is shown while
// end <= size, but PgDn and End refuse once end >= size; both hold here.
TEST_F(Help, TextEndingAtThePageEndHintsPgDnButCannotPageDown) {
  for (const char* eol : {"\n", "\r\n"}) {  // CR LF is read as one character
    shots.clear();
    put_help("EXACT.HLP", numbered_lines(PAGE_LINES, eol));
    view("exact.hlp", {BIOS_PGDN, BIOS_ENTER, BIOS_END, BIOS_ENTER});
    ASSERT_EQ(shots.size(), 5u);
    EXPECT_EQ(shots[0].rows[12], padded("Line 13"));
    EXPECT_EQ(shots[0].status, status_of(false, true));
    EXPECT_EQ(shots[1].message, "Cannot page down");
    EXPECT_EQ(shots[3].message, "End of help reached.");
  }
  // Two whole pages: End stops on the second, the page PgDn stops at, not on an empty
  // page after the text.
  shots.clear();
  // 26 lines are 208 characters. End moves to 104, where the page ends at 208 and the loop stops.
  put_help("EXACT.HLP", numbered_lines(2 * PAGE_LINES));
  view("exact.hlp", {BIOS_END, BIOS_PGDN, BIOS_ENTER});
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(shots[1].rows[0], padded("Line 14"));
  EXPECT_EQ(shots[1].status, status_of(true, true));
  EXPECT_EQ(shots[2].message, "Cannot page down");
}

TEST_F(Help, PagesThroughThreeAndAHalfPages) {
  put_help("long.hlp", numbered_lines(45));
  view("LONG.HLP", {BIOS_END, BIOS_PGUP, BIOS_HOME, BIOS_PGDN, BIOS_PGDN, BIOS_PGDN, BIOS_PGDN,
                    BIOS_ENTER, BIOS_END, BIOS_ENTER});
  ASSERT_EQ(shots.size(), 11u);
  struct Expect {
    const char* first_row;
    bool pgup, pgdn;
    const char* message;
  };
  const Expect expect[] = {
      {"Line 01", false, true, ""},  // the first page
      {"Line 40", true, false, ""},  // End: the last page
      {"Line 27", true, true, ""},   // PgUp after End: back one page
      {"Line 01", false, true, ""},  // Home
      {"Line 14", true, true, ""},  {"Line 27", true, true, ""},
      {"Line 40", true, false, ""}, {"Line 40", true, false, "Cannot page down"},
      {"Line 40", true, false, ""}, {"Line 40", true, false, "End of help reached."},
  };
  // Ten entries for eleven shots: the last one, taken at the closing F10, is not compared.
  for (size_t i = 0; i < std::size(expect); ++i) {
    EXPECT_EQ(shots[i].rows[0], padded(expect[i].first_row)) << i;
    EXPECT_EQ(shots[i].status, status_of(expect[i].pgup, expect[i].pgdn)) << i;
    EXPECT_EQ(shots[i].message, expect[i].message) << i;
  }
  EXPECT_EQ(shots[1].rows[5], padded("Line 45"));
  EXPECT_EQ(shots[1].rows[6], padded("")) << "beyond the text the page is blank";
}

TEST_F(Help, EndOnAFortyKilobyteFileShowsItsLastPage) {
  // 540 lines that fill a display line each: 41.5 pages, 41,040 bytes.
  std::string text;
  for (int i = 1; i <= 540; ++i) {
    char line[8];
    std::snprintf(line, sizeof line, "%04d", i);
    // 4 digits, 71 dots and the newline are 76 characters. The newline is the last one that fits,
    // so it does not spill into an extra blank display line.
    text += line + std::string(71, '.') + "\n";
  }
  put_help("big.hlp", text);
  view("big.hlp", {BIOS_END, BIOS_PGUP, BIOS_END});
  ASSERT_EQ(shots.size(), 4u);
  // 41 whole pages hold 41 * 13 = 533 lines, so the last page starts at 534, and the one before it
  // at 521.
  EXPECT_EQ(shots[1].rows[0].substr(0, 4), "0534");
  EXPECT_EQ(shots[1].rows[6].substr(0, 4), "0540");
  EXPECT_EQ(shots[1].rows[7], padded(""));
  EXPECT_EQ(shots[2].rows[0].substr(0, 4), "0521");
  EXPECT_EQ(shots[3].rows[0].substr(0, 4), "0534");
}

TEST_F(Help, ALongLineWrapsWithoutLoss) {
  std::string line;
  for (int i = 0; i < 10000; ++i) line.push_back(static_cast<char>('a' + i % 26));
  // The newline keeps the final letter from being the text's last character, which would show as a
  // blank.
  put_help("wide.hlp", line + "\n");
  // 10,001 characters: ten pages of 13 x 76 and a part page.
  std::initializer_list<int> pgdns = {BIOS_PGDN, BIOS_PGDN, BIOS_PGDN, BIOS_PGDN, BIOS_PGDN,
                                      BIOS_PGDN, BIOS_PGDN, BIOS_PGDN, BIOS_PGDN, BIOS_PGDN};
  view("wide.hlp", pgdns);
  // Ten pages take 9,880 characters; the eleventh shows the remaining 120 letters in rows of 76
  // and 44.
  ASSERT_EQ(shots.size(), 11u);
  std::string shown;
  for (const Shot& s : shots)
    for (const std::string& r : s.rows) shown += r;
  // Joining the rows of all pages must give the line back, so a character lost or repeated at a
  // wrap or page break shows up.
  EXPECT_EQ(shown.substr(0, line.size()), line);
  EXPECT_EQ(shown.find_first_not_of(' ', line.size()), std::string::npos);
}

TEST_F(Help, ReadsInTextModeAndShowsOnlyPrintableBytes) {
  struct Case {
    const char* what;
    // A std::string with an explicit length keeps the embedded NUL, where a plain literal would
    // end at it.
    std::string bytes;
    // The leading rows only; the row after them must be blank.
    std::vector<std::string> rows;
    bool pgdn_hint;
  };
  // Two rules meet in the Ctrl-Z case: the text ends after "still", and its last character is
  // blanked, which leaves "stil".
  const Case cases[] = {
      {"NUL and control bytes blank, CP437 kept",
       std::string("A\0B\x01"
                   "C\xB3\xDB"
                   "D\x7F"
                   "E\n",
                   11),
       {"A B C\xB3\xDB"
        "D E"},
       false},
      {"Ctrl-Z ends the text",
       "before\nstill\x1A"
       "after\n",
       {"before", "stil"},
       false},
      {"a lone CR is a blank, CR LF a newline",
       "one\rtwo\r\nthree\r\n",
       {"one two", "three"},
       false},
      {"the last character shows blank", "AB", {"A"}, false},
      {"an empty file", "", {""}, false},
  };
  for (const Case& c : cases) {
    shots.clear();
    put_help("odd.hlp", c.bytes);
    view("odd.hlp", {});
    // Only F10 is pressed, so there is a single shot.
    ASSERT_EQ(shots.size(), 1u) << c.what;
    for (size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(shots[0].rows[i], padded(c.rows[i])) << c.what;
    EXPECT_EQ(shots[0].rows[c.rows.size()], padded("")) << c.what;
    EXPECT_EQ(shots[0].status, status_of(false, c.pgdn_hint)) << c.what;
  }
}

TEST_F(Help, MissingFilesSayWhy) {
  // This file exists, so the cases that ask for it elsewhere fail because of their directory and
  // not their name.
  put_help("there.hlp", "here\n");
  struct Case {
    const char* dir;
    const char* name;
    const char* message;
  };
  // A named string, because the cases keep a pointer into it.
  const std::string long_dir = "C:\\" + std::string(80, 'D');
  const Case cases[] = {
      {"C:\\PROG\\HELP", "", "Sorry, Help not available."},
      {"C:\\PROG\\HELP", "missing.hlp", "Sorry, Help not available."},
      {"C:\\PROG\\HELP", "missing.txt", "Could not display file."},
      {"C:\\PROG\\HELP", "missing.HLP", "Could not display file."},  // "hlp" is compared exactly
      {"C:\\NOHELP", "there.hlp", "Sorry, Help not available."},
      {long_dir.c_str(), "there.hlp", "Sorry, Help not available."},
  };
  for (const Case& c : cases) {
    shots.clear();
    help_set_dir(c.dir);
    keys({BIOS_ENTER});
    help_view(nullptr, c.name, KEY_F9);
    // One read, the Enter that closes the box, shows that no help window opened behind it.
    ASSERT_EQ(shots.size(), 1u) << c.name;
    EXPECT_EQ(shots[0].message, c.message) << c.dir << " " << c.name;
  }
}

// The separator is added only where it is needed: a root directory already ends in one, and an
// empty directory leaves the name as it is.
TEST(HelpPath, JoinsTheDirectoryAndTheName) {
  EXPECT_EQ(help_path("C:\\PROG\\HELP", "a.hlp"), "C:\\PROG\\HELP\\a.hlp");
  EXPECT_EQ(help_path("C:\\", "a.hlp"), "C:\\a.hlp");
  EXPECT_EQ(help_path("", "a.hlp"), "a.hlp");
}

// From a form: F9 the field's help in the narrow window, or the window help in the wide
// one when the field has none; Shift-F9 always the window help.
class HelpFromForm : public Help {
 protected:
  void SetUp() override {
    Help::SetUp();
    // Sets the same directory as the base fixture, C:\PROG\HELP, and also installs help_view as
    // the hook through which a form's help keys reach it.
    help_install("C:\\PROG");
    put_help("FIELD.HLP", "Field help\n");
    put_help("WINDOW.HLP", "Window help\n");
  }
  void TearDown() override {
    form_help_install(nullptr);
    Help::TearDown();
  }

  FieldDescriptor fields[2] = {
      {.row = 2,
       .col = 10,
       .width = 6,
       .format = 'C',
       .attr1 = 6,
       .attr2 = 8,
       .help_file = "field.hlp"},
      {.row = 3, .col = 10, .width = 6, .format = 'C', .attr1 = 6, .attr2 = 8},
  };
  // The form ends at row 19 but the help window reaches row 20, so restoring the screen has to
  // cover more than the form's own area.
  FormDescriptor form{.top = 2,
                      .left = 0,
                      .bottom = 19,
                      .right = 79,
                      .fields = fields,
                      .field_count = 2,
                      .help_file = "window.hlp"};
};

TEST_F(HelpFromForm, ChoosesTheFileAndTheWindowAndPutsTheScreenBack) {
  std::vector<std::string> screens;
  // Replaces the hook set by watch, as whole screens are compared here.
  fake->before_read = [&](FakeScreen& f) { screens.push_back(f.screen_text()); };
  // Each F10 after a help key leaves only the viewer. Enter moves to the second field, which has
  // no help file, and Esc ends the form with KEY_F10.
  keys({bios_f(9), bios_f(10), bios_shift_f(9), bios_f(10), BIOS_ENTER, bios_f(9), bios_f(10),
        BIOS_ESC});
  ASSERT_TRUE(form_open(&form));
  form_show(&form);
  EXPECT_EQ(form_get(&form, 0), KEY_F10);
  form_close(&form);
  ASSERT_EQ(screens.size(), 8u);
  auto row = [&](size_t shot, int r) {
    size_t at = 0;
    // Rows are separated by newlines, so skipping r of them finds the start of row r.
    for (int i = 0; i < r; ++i) at = screens[shot].find('\n', at) + 1;
    return screens[shot].substr(at, screens[shot].find('\n', at) - at);
  };
  // Column 20 holds the frame's side, and the text starts two columns in, after a blank.
  EXPECT_EQ(row(1, FIRST_TEXT_ROW).substr(20, 14), "\xBA Field help  ") << "narrow: columns 20..60";
  // The cell of F10 starts at column 1 + 8 * 9 = 73.
  EXPECT_EQ(row(1, 23).find(" Back"), 73u) << "the help form's key bar";
  EXPECT_EQ(row(3, FIRST_TEXT_ROW).substr(0, 15), "\xBA Window help  ") << "wide: columns 0..79";
  EXPECT_EQ(row(6, FIRST_TEXT_ROW).substr(0, 15), "\xBA Window help  ")
      << "no field help: the window's";
  EXPECT_EQ(screens[2], screens[0]) << "the screen is back as it was";
  EXPECT_EQ(fake->beeps, 0);
}

}  // namespace
