// The screen layer on the fake screen: windows, clipping, frames, the title window, the
// key bar, the message box, the monochrome rule and the direct-video page.
#include <gtest/gtest.h>

#include <string>

#include "shared/forms/forms_testutil.h"
#include "shared/personality/utils.h"

namespace {

using ScreenLayer = FakeScreenTest;

TEST_F(ScreenLayer, WritesAreClippedToTheirWindowAndNeverWrap) {
  Window* w = window_from_corners(2, 4, 10, 19);  // 3 rows, 10 columns
  ASSERT_NE(w, nullptr);
  // Five columns remain from column 5, so only HELLO is kept. The result is still 1, because it
  // tells whether the start lies in the window, not whether the text fitted.
  EXPECT_EQ(window_write_at(w, 7, 1, 5, "HELLO WORLD"), 1);
  EXPECT_EQ(window_write_at(w, 7, 3, 0, "below"), 0);
  EXPECT_EQ(window_write_at(w, 7, 0, 10, "right"), 0);
  EXPECT_EQ(window_write_at(w, 7, 0, -1, "left"), 0);
  window_refresh(w);
  // Window row 1, column 5 is screen row 3, column 15. The sixth cell read is column 20, just
  // right of the window, and must be blank.
  EXPECT_EQ(fake->text(3, 15, 6), "HELLO ");
  EXPECT_EQ(fake->row_text(3), std::string(15, ' ') + "HELLO");
  EXPECT_EQ(fake->row_text(4), "") << "nothing wrapped onto the next row";
  EXPECT_EQ(fake->row_text(5), "");
  EXPECT_EQ(fake->attr(3, 15), 7);
  window_delete(w);
}

// The first text is 10 bytes long, so 10 blanks follow up to column 20. The "50%s" argument must
// come out as it is, which shows that the formatted result is not taken as a format again.
TEST_F(ScreenLayer, TextIsWrittenLiterally) {
  Window* w = window_from_corners(0, 0, 0, 79);
  window_write_at(w, 7, 0, 0, "100% %d %s");
  window_printf_at(w, 7, 0, 20, "%d%% of %s", 50, "50%s");
  window_refresh(w);
  EXPECT_EQ(fake->row_text(0), "100% %d %s          50% of 50%s");
  window_delete(w);
}

// Both corners are inclusive: columns 0 to 80 make 81. A bottom above its top is refused as well.
TEST_F(ScreenLayer, WindowsMustFitTheScreen) {
  EXPECT_EQ(window_from_corners(0, 4, 0, 80), nullptr) << "81 columns";
  EXPECT_EQ(window_from_corners(20, 25, 0, 10), nullptr) << "row 25";
  EXPECT_EQ(window_from_corners(5, 4, 0, 10), nullptr);
  // The fixed windows are null until screen_windows_create has run, so this relies on the fixture
  // having called it.
  ASSERT_NE(title_window(), nullptr);
  EXPECT_EQ(window_cols(title_window()), 80);
  EXPECT_EQ(window_rows(title_window()), 5);
  EXPECT_EQ(window_top(key_bar_window()), 22);
}

TEST_F(ScreenLayer, FramesUseTheBoxCharacters) {
  Window* w = window_from_corners(1, 5, 0, 9);
  // Frame rows count from the window's top, so bottom row 4 appears on screen row 5.
  draw_frame(w, 2, FRAME_SINGLE, 0, 4, 0, 9);
  window_refresh(w);
  EXPECT_EQ(fake->ch(1, 0), 0xDA);
  EXPECT_EQ(fake->ch(1, 1), 0xC4);
  EXPECT_EQ(fake->ch(1, 9), 0xBF);
  EXPECT_EQ(fake->ch(2, 0), 0xB3);
  EXPECT_EQ(fake->ch(2, 9), 0xB3);
  EXPECT_EQ(fake->ch(5, 0), 0xC0);
  EXPECT_EQ(fake->ch(5, 9), 0xD9);
  EXPECT_EQ(fake->attr(1, 0), 2);
  // Drawn over the single frame at the same place, so each cell checked below must have been
  // replaced, its attribute included.
  draw_frame(w, 11, FRAME_DOUBLE, 0, 4, 0, 9);
  window_refresh(w);
  EXPECT_EQ(fake->ch(1, 0), 0xC9);
  EXPECT_EQ(fake->ch(1, 5), 0xCD);
  EXPECT_EQ(fake->ch(1, 9), 0xBB);
  EXPECT_EQ(fake->ch(3, 0), 0xBA);
  EXPECT_EQ(fake->ch(5, 0), 0xC8);
  EXPECT_EQ(fake->ch(5, 9), 0xBC);
  EXPECT_EQ(fake->attr(3, 9), 11);
  window_delete(w);
}

TEST_F(ScreenLayer, AFrameWithoutARightColumnHasNoRightSide) {
  // 0 is below the least right column of 1; 80 and 81 lie outside the 80-column window.
  for (int right : {0, 80, 81}) {
    Window* w = window_from_corners(0, 5, 0, 79);
    draw_frame(w, 2, FRAME_SINGLE, 0, 5, 0, right);
    // Rows 0 and 5 are left out because they hold the horizontal edges.
    for (int r = 1; r < 5; ++r) {
      EXPECT_EQ(window_char_at(w, r, 0), 0xB3) << right;
      for (int c = 1; c < 80; ++c)
        EXPECT_EQ(window_char_at(w, r, c), ' ') << right << " at " << r << "," << c;
    }
    window_delete(w);
  }
}

TEST_F(ScreenLayer, DividerPutsTeesAtTheirColumns) {
  Window* w = window_from_corners(0, 0, 0, 20);
  const int tees[] = {3, 6};
  // The left end goes to column 0, the fill to columns 1 to 8 with tees at 3 and 6, and the right
  // end to column 9, one past the right argument. Column 10 must stay blank.
  frame_divider(w, 2, 0xC4, 0xC3, 0xB4, 0xC2, 0, 0, 8, tees);
  const uint8_t want[] = {0xC3, 0xC4, 0xC4, 0xC2, 0xC4, 0xC4, 0xC2, 0xC4, 0xC4, 0xB4, ' '};
  for (int c = 0; c < 11; ++c) EXPECT_EQ(window_char_at(w, 0, c), want[c]) << c;
  window_delete(w);
}

TEST_F(ScreenLayer, TitleWindowPlacesItsTexts) {
  title_window_draw(title_window(), "MAKER", "THE TITLE", "Personalities", "KM-5182");
  // title_window_draw only copies the window onto the standard screen; the fake sees nothing
  // before this update.
  screen_update();
  EXPECT_EQ(fake->ch(0, 0), 0xDA);
  EXPECT_EQ(fake->ch(0, 79), 0xBF);
  EXPECT_EQ(fake->text(0, 2, 5), "MAKER");
  EXPECT_EQ(fake->ch(1, 1), 0xDA);
  EXPECT_EQ(fake->attr(1, 1), 0x30);
  EXPECT_EQ(fake->ch(1, 78), 0xBF);
  EXPECT_EQ(fake->text(2, 36, 9), "THE TITLE");  // 40 - 9/2
  EXPECT_EQ(fake->text(2, 5, 13), "Personalities");
  // Seven characters ending at column 74 start at 74 - 7 + 1 = 68.
  EXPECT_EQ(fake->text(2, 68, 7), "KM-5182");  // ends at column 74
  EXPECT_EQ(fake->attr(2, 36), 15);
  EXPECT_EQ(fake->ch(4, 0), 0xC0);
}

// The cells are 8 columns apart: F1 starts at column 1, F2 at 9, F3 at 17 and F10 at 1 + 9 * 8 =
// 73. F2 has a null label and F3 an empty one, and both must give blanks in attribute 0.
TEST_F(ScreenLayer, KeyBarShowsTheLabelsAndTheHint) {
  static const char* const labels[10] = {" Help ", nullptr, "",      nullptr, nullptr,
                                         nullptr,  nullptr, nullptr, nullptr, " Back "};
  FormDescriptor form{.key_labels = labels};
  key_bar_draw(key_bar_window(), &form);
  screen_update();
  EXPECT_EQ(fake->text(22, 1, 6), "  F1  ");
  EXPECT_EQ(fake->attr(22, 1), 0x30);
  EXPECT_EQ(fake->text(23, 1, 6), " Help ");
  EXPECT_EQ(fake->attr(23, 1), 0x30);
  EXPECT_EQ(fake->text(22, 9, 6), "  F2  ");
  EXPECT_EQ(fake->text(23, 9, 6), "      ");
  EXPECT_EQ(fake->attr(23, 9), 0) << "an empty label is 6 blanks in attribute 0";
  EXPECT_EQ(fake->attr(23, 17), 0);
  EXPECT_EQ(fake->text(22, 73, 6), "  F10 ");
  EXPECT_EQ(fake->text(23, 73, 6), " Back ");
  EXPECT_EQ(fake->text(24, 15, 49), "Press F9 for field help, Shift F9 for window help");
  EXPECT_EQ(fake->attr(24, 15), 7);
}

TEST_F(ScreenLayer, WaitingMessageBoxBeepsWaitsAndRestoresTheScreen) {
  // Covers the screen area of the box. Its row 2 is screen row 12, the very row where the box
  // writes its first line, so the text returns only if the box saved and restored it.
  Window* w = window_from_corners(10, 17, 10, 70);
  window_write_at(w, 7, 2, 0, "UNDERNEATH");
  window_refresh(w);
  keys({BIOS_ENTER});
  std::string while_waiting;
  // Runs while the box waits, before its key is taken from the script.
  fake->before_read = [&](FakeScreen& s) { while_waiting = s.screen_text(); };
  EXPECT_EQ(message_box_curses(14, "Cannot open file.", MSGBOX_WAIT), 1);
  EXPECT_EQ(fake->beeps, 1);
  EXPECT_NE(while_waiting.find("Cannot open file."), std::string::npos);
  EXPECT_NE(while_waiting.find("Press enter to continue."), std::string::npos);
  EXPECT_TRUE(fake->keys.empty());
  // While it waited: the frame in 0x4F, the line centred on column 30 of the box.
  EXPECT_EQ(fake->ch(10, 10), 0xDA);
  // The box has closed, but the fake still holds it: closing put the old cells back on the
  // standard screen only, and they are not shown before the screen_update further down.
  EXPECT_EQ(fake->attr(10, 10), 0x4F);
  EXPECT_EQ(fake->ch(16, 70), 0xD9);
  // The line has 17 characters, so it starts at box column 30 - 8 = 22, which is screen column 32.
  EXPECT_EQ(fake->text(12, 10 + 30 - 17 / 2, 17), "Cannot open file.");
  EXPECT_EQ(fake->attr(12, 32), 14);
  EXPECT_EQ(fake->text(14, 27, 24), "Press enter to continue.");
  // Afterwards the standard screen holds what was under the box again.
  std::string restored;
  // Read from the standard screen itself, to check the restore before anything is shown.
  for (int c = 10; c < 20; ++c)
    restored.push_back(static_cast<char>(window_char_at(standard_screen(), 12, c)));
  EXPECT_EQ(restored, "UNDERNEATH");
  screen_update();
  EXPECT_EQ(fake->text(12, 10, 10), "UNDERNEATH");
  window_delete(w);
}

TEST_F(ScreenLayer, MessageBoxTypesAndTheirPrompts) {
  struct Case {
    int type;
    bool beep;
    int col;
    const char* prompt;
  };
  // 7 has no constant of its own and stands for any other type, which is treated as
  // MSGBOX_STAND_BY.
  const Case cases[] = {
      {MSGBOX_CHOICE, true, 22, "Please enter choice."},
      {MSGBOX_YES_NO, true, 12, "Press 'Y' to continue, 'N' to return."},
      {MSGBOX_STAND_BY, false, 22, "Please Stand By."},
      {7, false, 22, "Please Stand By."},
  };
  for (const Case& c : cases) {
    // The fake lives through all the cases and its count keeps growing, so each case looks at the
    // difference.
    const int beeps = fake->beeps;
    EXPECT_EQ(message_box_curses(14, "First", c.type, "Second line"), 1);
    EXPECT_EQ(fake->beeps - beeps, c.beep ? 1 : 0) << c.prompt;
    // No keys were queued, so a box that read one would show up as a dry read.
    EXPECT_EQ(fake->dry_reads, 0) << "only a waiting box reads a key";
    // Two lines: rows 10..17, the prompt on box row 5.
    EXPECT_EQ(fake->text(15, 10 + c.col, static_cast<int>(std::string(c.prompt).size())), c.prompt);
    // The second line has 11 characters and starts at box column 30 - 11 / 2 = 25, screen column
    // 35.
    EXPECT_EQ(fake->text(13, 10 + 30 - 5, 11), "Second line");
    EXPECT_EQ(fake->ch(17, 10), 0xC0);
  }
}

TEST_F(ScreenLayer, LongMessageLines) {
  // The box spans columns 10 to 70, which is 61 cells. A line of 61 starts at 30 - 61 / 2 = 0 and
  // so covers the frame on both sides.
  const std::string line61(61, 'x');
  message_box_curses(14, line61, MSGBOX_STAND_BY);
  EXPECT_EQ(fake->text(12, 10, 61), line61) << "starts at column 0 of the box";
  EXPECT_EQ(fake->ch(12, 71), ' ') << "and is cut at the box edge";

  // 30 - 80 / 2 = -10 lies outside the box. A write that starts outside its window is dropped
  // whole, not clipped on the left, so the frame at column 10 stays intact.
  const std::string line80(80, 'y');
  message_box_curses(14, line80, MSGBOX_STAND_BY);
  EXPECT_EQ(fake->row_text(12).find('y'), std::string::npos)
      << "a line starting left of the box is left out";
  EXPECT_EQ(fake->ch(12, 10), 0xB3);
}

// The counterpart of the monochrome test below: in colour mode the attributes must reach the
// back-end unchanged, backgrounds included.
TEST_F(ScreenLayer, ColourAttributesAreKept) {
  Window* w = window_from_corners(0, 0, 0, 20);
  window_write_at(w, 0x30, 0, 0, "K");
  window_write_at(w, 4, 0, 1, "P");
  window_write_at(w, 0x4F, 0, 2, "M");
  window_refresh(w);
  EXPECT_FALSE(screen_is_monochrome());
  EXPECT_EQ(fake->attr(0, 0), 0x30);
  EXPECT_EQ(fake->attr(0, 1), 4);
  EXPECT_EQ(fake->attr(0, 2), 0x4F);
  window_delete(w);
}

// The mode is fixed when the screen starts, so it needs a fixture of its own. That the override is
// private does not hinder a virtual call from the base class.
class MonochromeScreen : public FakeScreenTest {
  int mode() const override { return SCREEN_MODE_MONO; }
};

// The test is attr & 0x70. 0xCF gives 0x40, so the whole attribute becomes 0x70 and loses its
// foreground and top bit; 4 and 0x0F give 0 and are kept.
TEST_F(MonochromeScreen, AnyBackgroundBecomesReverse) {
  Window* w = window_from_corners(0, 0, 0, 20);
  window_write_at(w, 0x30, 0, 0, "K");
  window_write_at(w, 4, 0, 1, "P");
  window_write_at(w, 0xCF, 0, 2, "M");
  window_write_at(w, 0x0F, 0, 3, "B");
  window_refresh(w);
  EXPECT_TRUE(screen_is_monochrome());
  // The back-end must be told as well, since it chooses how the attributes are drawn.
  EXPECT_TRUE(fake->monochrome);
  EXPECT_EQ(fake->attr(0, 0), 0x70);
  EXPECT_EQ(fake->attr(0, 1), 4);
  EXPECT_EQ(fake->attr(0, 2), 0x70);
  EXPECT_EQ(fake->attr(0, 3), 0x0F);
  window_delete(w);
}

TEST(ScreenStart, ATerminalWithoutColoursIsMonochrome) {
  // Colour mode is the default argument here, so only the missing colours of the fake can bring
  // about the monochrome rule.
  ASSERT_TRUE(screen_start_on(std::make_unique<FakeScreen>(25, 80, false)));
  EXPECT_TRUE(screen_is_monochrome());
  // There is no fixture to clean up, and a screen left active would break later tests that need
  // none.
  screen_end();
}

TEST(ScreenStart, RefusesAScreenSmallerThan80By25) {
  // Each pair is one short in a single dimension, so both halves of the size check are tried.
  for (auto [rows, cols] : {std::pair{24, 80}, std::pair{25, 79}}) {
    EXPECT_EQ(screen_start_on(std::make_unique<FakeScreen>(rows, cols)), 0);
    EXPECT_FALSE(screen_active());
    EXPECT_NE(screen_last_error().find("at least 80 columns by 25 rows"), std::string::npos)
        << screen_last_error();
  }
  // 25 by 80 is a minimum, not an exact size, so a larger screen must start.
  ASSERT_TRUE(screen_start_on(std::make_unique<FakeScreen>(30, 100)));
  screen_end();
}

TEST(ScreenStart, MessagesGoToStandardErrorWithoutAScreen) {
  ASSERT_FALSE(screen_active());
  testing::internal::CaptureStderr();
  // Even the waiting type returns 1 at once without a screen, and its prompt is not printed: only
  // the two lines are expected.
  EXPECT_EQ(message_box_curses(14, "Line one", MSGBOX_WAIT, "Line two"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Line one\nLine two\n");
}

TEST_F(ScreenLayer, ResumeDrawsTheWholeScreenAgain) {
  Window* w = window_from_corners(3, 3, 0, 10);
  window_write_at(w, 7, 0, 0, "kept");
  window_refresh(w);
  screen_suspend();
  EXPECT_TRUE(fake->suspended);
  // Writes to the fake behind the layer's back, so the standard screen still holds the old row. A
  // resume that sent only changed cells would leave the 76 marks after "kept".
  for (int c = 0; c < 80; ++c) fake->put(3, c, '#', 0);  // what the child program left
  screen_resume();
  EXPECT_FALSE(fake->suspended);
  EXPECT_EQ(fake->row_text(3), "kept");
  window_delete(w);
}

TEST_F(ScreenLayer, DirectVideoBoxDrawsIntoTheScreen) {
  keys({BIOS_ENTER});
  EXPECT_EQ(message_box(MSG_WAIT, "From the other layer"), BIOS_ENTER);
  // The last recorded screen is the one at the key read, so the text was visible while the box
  // waited.
  EXPECT_TRUE(fake->screens_at_read.back().find("From the other layer") != std::string::npos);
  // Looks at the fake after the call has returned, so the prompt is expected to be still on show
  // then.
  EXPECT_TRUE(fake->shows("Press Enter to Continue."));
}

}  // namespace
