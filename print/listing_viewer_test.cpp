// The listing viewer on the fake screen: how rows are laid out, and where PgUp, PgDn, Up
// and Down take the view and when they refuse.
#include "print/listing_viewer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "print/print_testutil.h"

namespace {

// Drives the viewer with queued keys and inspects both its state and the screens captured by the
// fake. A screen is captured at each key read, so capture 0 shows the viewer before any key and
// capture i the result of the first i keys. Each test writes its file to the scratch drive, queues
// the keys, including an Enter for every message box expected, and then runs the viewer until it
// returns.
constexpr int FIRST_ROW = 6;  // screen row of viewer row 0
constexpr int HINT_ROW = 20;

class ViewerTest : public PrintScreenTest {
 protected:
  // n lines "L00".."Ln-1", each ended by CR LF as the listing file holds them.
  void lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
      char line[16];
      std::snprintf(line, sizeof line, "L%02d\r\n", i);
      s += line;
    }
    drive->put("V.LST", s);
  }
  static std::string screen_row(const std::string& screen, int row) {
    std::istringstream in(screen);
    std::string line;
    // The empty body is intended: each getline replaces the line, so the wanted row is left in it.
    for (int r = 0; r <= row && std::getline(in, line); ++r) {
    }
    return line;
  }
  // The first viewer row (its text, frame and blanks cut) at each key read.
  std::vector<std::string> first_rows() const {
    std::vector<std::string> out;
    for (const auto& s : fake->screens_at_read) {
      std::string row = screen_row(s, FIRST_ROW);
      // Column 0 is the frame. The CR of each line is shown as a blank, so cutting the trailing
      // blanks turns the row into plain "L00".
      row = row.size() > 1 ? row.substr(1, VIEWER_COLS) : "";
      while (!row.empty() && row.back() == ' ') row.pop_back();
      out.push_back(row);
    }
    return out;
  }
  std::string hint_at(size_t read) const {
    return screen_row(fake->screens_at_read.at(read), HINT_ROW).substr(1, VIEWER_HINT_MAX);
  }
};

}  // namespace

TEST_F(ViewerTest, RowsOfALongLineAndControlBytes) {
  // Three line feeds but five filled rows: the long line wraps into 78 and 22 characters, and
  // "end" has no line feed of its own.
  drive->put("V.LST", std::string(100, 'x') + "\r\n\f\r\n\tTAB\r\nend");
  keys({bios_f(10)});
  ASSERT_EQ(listing_viewer("C:\\V.LST"), 1);
  const ListingViewerState& v = listing_viewer_state();
  EXPECT_EQ(v.line_count, 3);
  EXPECT_EQ(std::string(v.rows[0]), std::string(78, 'x'));
  EXPECT_EQ(std::string(v.rows[1]), std::string(22, 'x') + "\r");
  EXPECT_EQ(std::string(v.rows[2]), "\f\r");
  EXPECT_EQ(std::string(v.rows[3]), "\tTAB\r");
  EXPECT_EQ(std::string(v.rows[4]), "end");
  EXPECT_EQ(std::string(v.rows[5]), "");
  // On screen the carriage returns, form feed and tab are blanks.
  const std::string& s = fake->screens_at_read.at(0);
  EXPECT_EQ(screen_row(s, FIRST_ROW + 1).substr(1, 23), std::string(22, 'x') + " ");
  EXPECT_EQ(screen_row(s, FIRST_ROW + 3).substr(1, 5), " TAB ");
}

TEST_F(ViewerTest, PagingAndScrolling) {
  lines(30);
  keys({BIOS_PGDN, BIOS_DOWN, BIOS_DOWN, BIOS_DOWN, BIOS_DOWN, BIOS_DOWN, BIOS_DOWN,
        BIOS_DOWN,                        // 13 -> 20
        BIOS_PGUP,                        // 7
        BIOS_DOWN, BIOS_DOWN, BIOS_DOWN,  // 10
        BIOS_PGUP,                        // 0
        BIOS_PGDN, BIOS_PGDN, BIOS_PGDN,  // 13, 26, 30
        bios_f(10)});
  ASSERT_EQ(listing_viewer("C:\\V.LST"), 1);
  // One entry for each of the 17 keys, the F10 included. The last is empty because skipping all 30
  // line feeds leaves nothing to read.
  const std::vector<std::string> expected = {"L00", "L13", "L14", "L15", "L16", "L17",
                                             "L18", "L19", "L20", "L07", "L08", "L09",
                                             "L10", "L00", "L13", "L26", ""};
  EXPECT_EQ(first_rows(), expected);
  EXPECT_EQ(listing_viewer_state().top_line, 30);
  // Reads 0, 1 and 16 catch the start, a middle position and the end. The padding fills the hint
  // field to its 60 columns: 38 characters and 22 blanks.
  EXPECT_EQ(hint_at(0), "Active: [F10-Exit] [PG-DN] [SCROLL-DN]" + std::string(22, ' '));
  EXPECT_EQ(hint_at(1),
            "Active: [F10-Exit] [PG-UP] [PG-DN] [SCROLL-UP] [SCROLL-DN]" + std::string(2, ' '));
  EXPECT_EQ(hint_at(16), "Active: [F10-Exit] [PG-UP] [SCROLL-UP]" + std::string(22, ' '));
  EXPECT_EQ(fake->beeps, 0);
}

TEST_F(ViewerTest, RefusalsAtTheEnds) {
  // An empty listing is at its end from the start, so the downward keys refuse at once; five lines
  // are enough to show that the upward keys refuse at the top.
  const struct {
    int lines;
    int key;
    const char* message;
  } cases[] = {
      {0, BIOS_PGDN, "Can not Page Down."},
      {0, BIOS_DOWN, "Can not scroll Down."},
      {5, BIOS_PGUP, "Can not Page Up."},
      {5, BIOS_UP, "Can not scroll Up."},
  };
  for (const auto& c : cases) {
    lines(c.lines);
    // Captures of the previous case are dropped, so they cannot be mixed up with those of this
    // one.
    fake->screens_at_read.clear();
    // Enter closes the refusal's message box, and F10 then leaves the viewer.
    keys({c.key, BIOS_ENTER, bios_f(10)});
    ASSERT_EQ(listing_viewer("C:\\V.LST"), 1);
    EXPECT_TRUE(saw(c.message)) << c.message;
    EXPECT_EQ(listing_viewer_state().top_line, 0);
    EXPECT_EQ(listing_viewer_state().line_count, c.lines);
  }
  // At the end: PgDn from 0 goes to line_count (every row empty), then it refuses.
  lines(5);
  fake->screens_at_read.clear();
  // The first PgDn is cut from 13 to 5. The second and the Down are refused there, each followed
  // by the Enter for its message.
  keys({BIOS_PGDN, BIOS_PGDN, BIOS_ENTER, BIOS_DOWN, BIOS_ENTER, bios_f(10)});
  ASSERT_EQ(listing_viewer("C:\\V.LST"), 1);
  EXPECT_EQ(listing_viewer_state().top_line, 5);
  for (const auto& row : listing_viewer_state().rows) EXPECT_EQ(row[0], '\0');
  EXPECT_TRUE(saw("Can not Page Down."));
  EXPECT_TRUE(saw("Can not scroll Down."));
  // An empty queue proves that each message box appeared and took its key.
  EXPECT_TRUE(fake->keys.empty());
}

TEST_F(ViewerTest, ListingThatCannotBeOpened) {
  // No F10 is queued, since the viewer returns before its form opens.
  keys({BIOS_ENTER});
  EXPECT_EQ(listing_viewer("C:\\NONE.LST"), 0);
  EXPECT_TRUE(saw("Could not open file."));
  EXPECT_TRUE(fake->keys.empty());
}

TEST_F(ViewerTest, ListingThatDisappearsKeepsItsRows) {
  lines(20);
  keys({BIOS_DOWN, BIOS_ENTER, bios_f(10)});
  // The hook acts at a key read, after the first redraw has used the intact file, so it is the
  // redraw for Down that finds nothing to open. Later calls have no file left to remove.
  fake->before_read = [this](FakeScreen&) { unlink(drive->host("V.LST").c_str()); };
  ASSERT_EQ(listing_viewer("C:\\V.LST"), 1);
  EXPECT_TRUE(saw("Could not open file."));
  // The state keeps the CR that the screen shows as a blank, hence the two different expectations
  // for the same row.
  EXPECT_EQ(std::string(listing_viewer_state().rows[0]), "L00\r");
  EXPECT_EQ(first_rows().back(), "L00");
}
