// The string writer over the installed page, and the terminal page's translations.
#include "platform/video.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "platform/video_term.h"

namespace {

// Runs the string writer against a fake page, then compares the terminal page's colour, attribute
// and glyph translations with tables of expected values. The translations are called directly,
// without starting a curses screen. Only the first test touches the installed backend, and it
// installs null again before its checks.
TEST(VideoTest, PutStringClipsAtTheRowEnd) {
  FakeVideo v;
  video_install(&v);
  EXPECT_EQ(&video_backend(), &v);
  video_put_string(3, 76, "ABCDEF", 0x1F);
  video_put_string(4, -2, "xyZ", 0x70);
  // The page is a local object, so the backend must stop pointing to it before the test returns;
  // the checks read v directly.
  video_install(nullptr);
  // A to D take columns 76 to 79; E and F would need 80 and 81 and must not wrap into row 4.
  EXPECT_EQ(v.text(3, 75, 5), " ABCD");
  EXPECT_EQ(v.attr(3, 79), 0x1F);
  EXPECT_EQ(v.attr(3, 75), 0x07);
  EXPECT_EQ(v.text(4, 0, 2), "Z ");
  EXPECT_EQ(v.attr(4, 0), 0x70);
  EXPECT_EQ(v.text(5, 0, 80), std::string(80, ' '));
}

TEST(VideoTest, DosColoursBecomeCursesColours) {
  const int expected[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                           COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  for (int dos = 0; dos < 8; ++dos) EXPECT_EQ(video_curses_colour(dos), expected[dos]) << dos;
  EXPECT_EQ(video_curses_colour(12), COLOR_RED);  // bright red is red in bold

  struct Case {
    uint8_t attr;
    bool mono;
    unsigned long curses;
  };
  // Colours leave no trace in the result: 0x4F and 0x9F both give plain bold, from bit 3 of the
  // foreground.
  const Case cases[] = {
      {0x07, false, A_NORMAL}, {0x0E, false, A_BOLD},     {0x4F, false, A_BOLD},
      {0x9F, false, A_BOLD},   {0x07, true, A_NORMAL},    {0x0F, true, A_BOLD},
      {0x70, true, A_REVERSE}, {0x01, true, A_UNDERLINE}, {0x30, true, A_REVERSE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(video_curses_attrs(c.attr, c.mono), c.curses) << int(c.attr) << " mono " << c.mono;
}

TEST(VideoTest, CodePage437Glyphs) {
  struct Case {
    uint8_t ch;
    wchar_t glyph;
  };
  const Case cases[] = {
      {'A', L'A'},       {' ', L' '},       {0x00, L' '},      {0xDA, L'\u250C'}, {0xC4, L'\u2500'},
      {0xBF, L'\u2510'}, {0xB3, L'\u2502'}, {0xC0, L'\u2514'}, {0xD9, L'\u2518'}, {0xC9, L'\u2554'},
      {0xCD, L'\u2550'}, {0xBB, L'\u2557'}, {0xBA, L'\u2551'}, {0xC8, L'\u255A'}, {0xBC, L'\u255D'},
      {0xB0, L'\u2591'}, {0xB1, L'\u2592'}, {0xB2, L'\u2593'}, {0xDB, L'\u2588'}, {0xDC, L'\u2584'},
      {0xDF, L'\u2580'}, {0x10, L'\u25BA'}, {0x11, L'\u25C4'}, {0x18, L'\u2191'}, {0x19, L'\u2193'},
      {0xFE, L'\u25A0'}, {0x7F, L'\u2302'}, {0x82, L'\u00E9'},
  };
  for (const Case& c : cases) EXPECT_EQ(video_cp437_glyph(c.ch), c.glyph) << int(c.ch);
}

}  // namespace
