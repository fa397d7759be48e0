/*
 * Checks message_box, message_yes_no and the screen primitives against a FakeVideo, which records
 * the screen cells and supplies keys from a list. Each test builds a fake, queues keys where it
 * needs them and installs it before calling the code under test, which takes no screen argument
 * and uses whichever one is installed. The fixture's two helpers share the work: one checks the
 * frame, the empty rows and the cells around the box, the other a single text row, its attribute
 * and the blanks beside it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/video.h"
#include "shared/personality/utils.h"

namespace {

constexpr int ENTER = 0x1C0D;

class MessageBoxTest : public ::testing::Test {
 protected:
  void use(FakeVideo& v) { video_install(&v); }
  // The fake is a local of the test body and is already destroyed here, so it must not stay
  // installed for the next test.
  void TearDown() override { video_install(nullptr); }

  // The frame and the blank inside, with the given frame attribute; text rows are
  // checked separately.
  static void expect_frame(const FakeVideo& v, uint8_t frame) {
    EXPECT_EQ(v.ch(10, 10), 0xDA);
    EXPECT_EQ(v.ch(10, 70), 0xBF);
    EXPECT_EQ(v.ch(17, 10), 0xC0);
    EXPECT_EQ(v.ch(17, 70), 0xD9);
    for (int c = 11; c < 70; ++c) {
      EXPECT_EQ(v.ch(10, c), 0xC4) << c;
      EXPECT_EQ(v.ch(17, c), 0xC4) << c;
    }
    for (int c = 10; c <= 70; ++c) {
      EXPECT_EQ(v.attr(10, c), frame) << c;
      EXPECT_EQ(v.attr(17, c), frame) << c;
    }
    // The left side is checked only on rows without text, because a clipped line starts at column
    // 10 and covers the side there.
    for (int r = 11; r <= 16; ++r) {
      EXPECT_EQ(v.ch(r, 70), 0xB3) << r;
      EXPECT_EQ(v.attr(r, 70), frame) << r;
    }
    for (int r : {11, 14, 16}) {  // rows without text
      EXPECT_EQ(v.ch(r, 10), 0xB3) << r;
      EXPECT_EQ(v.attr(r, 10), frame) << r;
      for (int c = 11; c < 70; ++c) {
        EXPECT_EQ(v.ch(r, c), ' ') << r << ',' << c;
        EXPECT_EQ(v.attr(r, c), 0x00) << r << ',' << c;
      }
    }
    // Nothing outside the box is touched.
    for (int r = 9; r <= 18; ++r)
      for (int c : {9, 71}) EXPECT_EQ(v.attr(r, c), 0x07) << r << ',' << c;
    for (int c = 9; c <= 71; ++c) {
      EXPECT_EQ(v.attr(9, c), 0x07) << c;
      EXPECT_EQ(v.attr(18, c), 0x07) << c;
    }
  }

  static void expect_text(const FakeVideo& v, int row, int col, const std::string& text,
                          uint8_t attr) {
    EXPECT_EQ(v.text(row, col, static_cast<int>(text.size())), text) << "row " << row;
    for (int i = 0; i < static_cast<int>(text.size()); ++i)
      EXPECT_EQ(v.attr(row, col + i), attr) << row << ',' << col + i;
    // Blank inside on either side of the text.
    const int end = col + static_cast<int>(text.size());
    // Columns 11 to 69 are the inside. Text reaching either end has the frame as its neighbour, so
    // the blank check is skipped there.
    if (col > 11) {
      EXPECT_EQ(v.ch(row, col - 1), ' ');
    }
    if (end < 70) {
      EXPECT_EQ(v.ch(row, end), ' ');
    }
  }
};

TEST_F(MessageBoxTest, WaitBoxDrawsAndReturnsTheKey) {
  FakeVideo v;
  v.keys = {0x3B00, 'x'};
  use(v);
  EXPECT_EQ(message_box(MSG_WAIT, "HELLO", "AB"), 0x3B00);  // an extended key, whole
  expect_frame(v, 0x4F);
  // Message lines are centred on 80 columns, rounding down: (80 - 5) / 2 = 37 here and (80 - 2) /
  // 2 = 39 below. Prompts have columns of their own: the 24 characters on row 15 start at 24, not
  // 28.
  expect_text(v, 12, 37, "HELLO", 0x0E);
  expect_text(v, 13, 39, "AB", 0x0E);
  expect_text(v, 15, 24, "Press Enter to Continue.", 0x0E);
  EXPECT_GE(v.flushes, 1);
  EXPECT_FALSE(v.ran_dry);
}

TEST_F(MessageBoxTest, WaitBoxAtEndOfInputReturnsEnter) {
  FakeVideo v;
  use(v);
  // With no key queued the box gives up waiting and answers as if Enter had been pressed.
  EXPECT_EQ(message_box(MSG_WAIT, "X"), ENTER);
  EXPECT_TRUE(v.ran_dry);
  for (int c = 11; c < 70; ++c) EXPECT_EQ(v.ch(13, c), ' ') << c;  // no second line
}

TEST_F(MessageBoxTest, ChoiceAndStandByReturnAtOnce) {
  struct Case {
    int type;
    int col;
    const char* prompt;
  };
  // The bare type 7 expects the same prompt and column as MSG_STANDBY, so a type without its own
  // case falls back to stand-by.
  const Case cases[] = {{MSG_CHOICE, 28, "Please Enter Choice."},
                        {MSG_STANDBY, 30, "Please Stand By."},
                        {7, 30, "Please Stand By."}};
  for (const Case& c : cases) {
    FakeVideo v;
    v.keys = {'y'};
    use(v);
    EXPECT_EQ(message_box(c.type, "Save changes?"), 0);
    expect_frame(v, 0x4F);
    expect_text(v, 12, 33, "Save changes?", 0x0E);
    expect_text(v, 15, c.col, c.prompt, 0x0E);
    EXPECT_GE(v.flushes, 1);
    EXPECT_EQ(message_yes_no(), 'Y');  // the key was left for the caller
  }
}

TEST_F(MessageBoxTest, MonochromeAttributes) {
  FakeVideo v(true, true);
  use(v);
  message_box(MSG_STANDBY, "ODD", "EVEN");
  expect_frame(v, 0x0F);
  expect_text(v, 12, 38, "ODD", 0x0F);
  expect_text(v, 13, 38, "EVEN", 0x0F);
  expect_text(v, 15, 30, "Please Stand By.", 0x0F);
}

TEST_F(MessageBoxTest, LongLinesAreClippedToTheBox) {
  std::string text;
  for (int i = 0; i < 80; ++i) text.push_back(static_cast<char>('A' + i % 26));
  // 61 is one more than the 60 characters that fit in columns 10 to 69; 80 is a full screen row.
  for (size_t len : {61u, 80u}) {
    FakeVideo v;
    use(v);
    message_box(MSG_STANDBY, text.substr(0, len), text.substr(0, len));
    for (int row : {12, 13}) {
      EXPECT_EQ(v.text(row, 10, 60), text.substr(0, 60)) << len;
      EXPECT_EQ(v.ch(row, 70), 0xB3) << len;  // the right side stays
      EXPECT_EQ(v.attr(row, 70), 0x4F) << len;
      for (int c = 71; c < VIDEO_COLS; ++c) EXPECT_EQ(v.ch(row, c), ' ') << len << ',' << c;
      for (int c = 0; c < 10; ++c) EXPECT_EQ(v.ch(row, c), ' ') << len << ',' << c;
    }
  }
}

TEST_F(MessageBoxTest, NotInteractiveWritesLinesToStandardError) {
  FakeVideo v(false);
  v.keys = {'Q'};
  use(v);
  testing::internal::CaptureStderr();
  EXPECT_EQ(message_box(MSG_WAIT, " Cannot access file C:\\X.QVR. ", "second"), ENTER);
  EXPECT_EQ(message_box(MSG_STANDBY, "only one"), 0);
  // An omitted second line adds no empty line to the output, and the blanks around the first text
  // are kept.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " Cannot access file C:\\X.QVR. \nsecond\nonly one\n");
  EXPECT_EQ(v.flushes, 0);
  for (int r = 0; r < VIDEO_ROWS; ++r)
    for (int c = 0; c < VIDEO_COLS; ++c) ASSERT_EQ(v.attr(r, c), 0x07) << r << ',' << c;
  EXPECT_EQ(message_yes_no(), 'N');
  EXPECT_FALSE(v.ran_dry);  // nothing was read
}

TEST_F(MessageBoxTest, YesNoReadsUntilAnAnswer) {
  struct Case {
    std::vector<int> keys;
    int answer;
  };
  // Other keys are skipped until an answer comes, and lower case is returned as upper case. An
  // empty list gives 'N', so the end of input counts as no.
  const Case cases[] = {{{'x', 0x3B00, 0x011B, 'y'}, 'Y'},
                        {{'Y'}, 'Y'},
                        {{'n'}, 'N'},
                        {{'1', 'N'}, 'N'},
                        {{'q'}, 'N'},
                        {{}, 'N'}};
  for (const Case& c : cases) {
    FakeVideo v;
    v.keys = c.keys;
    use(v);
    EXPECT_EQ(message_yes_no(), c.answer);
  }
}

TEST_F(MessageBoxTest, ScreenPrimitives) {
  FakeVideo v;
  use(v);
  screen_write_string("ABC", 0x1E, 3, 78);
  EXPECT_EQ(v.text(3, 78, 2), "AB");  // clipped at the last column
  EXPECT_EQ(v.attr(3, 79), 0x1E);
  // The cut-off C does not wrap to the start of the next row.
  EXPECT_EQ(v.ch(4, 0), ' ');
  screen_clear();
  EXPECT_EQ(v.ch(3, 78), ' ');
  EXPECT_EQ(v.attr(3, 78), 0x07);
}

}  // namespace
