// The direct-video message box and the screen primitives of the programs that run
// without the form engine. Everything is drawn on the video page of platform/video.h.
#include <cstdio>

#include "platform/video.h"
#include "shared/personality/utils.h"

namespace {

// Shows messages of up to two lines in a framed box on the video page and reads the answers to
// them. message_box draws the frame and blanks the inside, writes the text, and flushes; only
// MSG_WAIT then waits for a key. message_yes_no draws nothing, so the question has to be on the
// screen before it is called. Where the backend is not interactive, the text goes to stderr and
// fixed answers are returned, so nothing waits for a key.
constexpr int BOX_TOP = 10, BOX_BOTTOM = 17, BOX_LEFT = 10, BOX_RIGHT = 70;
constexpr size_t LINE_MAX = 60;
constexpr int KEY_ENTER_WORD = 0x1C0D;

constexpr uint8_t CH_TOP_LEFT = 0xDA, CH_HORIZONTAL = 0xC4, CH_TOP_RIGHT = 0xBF, CH_VERTICAL = 0xB3,
                  CH_BOTTOM_LEFT = 0xC0, CH_BOTTOM_RIGHT = 0xD9;

void box_edge(VideoBackend& v, int row, uint8_t left, uint8_t right, uint8_t attr) {
  v.put(row, BOX_LEFT, left, attr);
  for (int c = BOX_LEFT + 1; c < BOX_RIGHT; ++c) v.put(row, c, CH_HORIZONTAL, attr);
  v.put(row, BOX_RIGHT, right, attr);
}

void put_text(VideoBackend& v, int row, int col, std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i)
    v.put(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), attr);
}

// A line centred over the 60 columns from column 10; longer lines are cut to 60.
void put_centred(VideoBackend& v, int row, std::string_view line, uint8_t attr) {
  // The cut must come first: the sizes are unsigned, so a longer line would make the subtraction
  // below wrap. A line of 20 characters starts at column 10 + 40 / 2 = 30.
  if (line.size() > LINE_MAX) line = line.substr(0, LINE_MAX);
  put_text(v, row, BOX_LEFT + static_cast<int>(LINE_MAX - line.size()) / 2, line, attr);
}

void write_plain(std::string_view line1, std::string_view line2) {
  // A string_view need not end in a NUL, so the length is passed along with the pointer.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line1.size()), line1.data());
  if (!line2.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(line2.size()), line2.data());
  std::fflush(stderr);
}

}  // namespace

int message_box(int type, std::string_view line1, std::string_view line2) {
  VideoBackend& v = video_backend();
  if (!v.interactive()) {
    write_plain(line1, line2);
    return type == MSG_WAIT ? KEY_ENTER_WORD : 0;
  }
  const bool mono = v.monochrome();
  const uint8_t frame = mono ? 0x0F : 0x4F;
  const uint8_t text = mono ? 0x0F : 0x0E;

  box_edge(v, BOX_TOP, CH_TOP_LEFT, CH_TOP_RIGHT, frame);
  for (int r = BOX_TOP + 1; r < BOX_BOTTOM; ++r) {
    v.put(r, BOX_LEFT, CH_VERTICAL, frame);
    // Blanking the inside removes what an earlier message or the page left there, which shorter
    // lines would not cover.
    for (int c = BOX_LEFT + 1; c < BOX_RIGHT; ++c) v.put(r, c, ' ', 0x00);
    v.put(r, BOX_RIGHT, CH_VERTICAL, frame);
  }
  box_edge(v, BOX_BOTTOM, CH_BOTTOM_LEFT, CH_BOTTOM_RIGHT, frame);

  put_centred(v, 12, line1, text);
  if (!line2.empty()) put_centred(v, 13, line2, text);

  if (type == MSG_WAIT) {
    put_text(v, 15, 24, "Press Enter to Continue.", text);
    // The box must be on the screen before read_key waits, or the user would not see what to
    // confirm.
    v.flush();
    const int key = v.read_key();
    // A negative key means that none was read; it counts as Enter, so the caller carries on.
    return key < 0 ? KEY_ENTER_WORD : key;
  }
  if (type == MSG_CHOICE)
    put_text(v, 15, 28, "Please Enter Choice.", text);
  else
    put_text(v, 15, 30, "Please Stand By.", text);
  v.flush();
  return 0;
}

int message_box_sink(int type, std::string_view line1, std::string_view line2) {
  return message_box(type, line1, line2);
}

int message_yes_no() {
  VideoBackend& v = video_backend();
  if (!v.interactive()) return 'N';
  for (;;) {
    const int key = v.read_key();
    if (key < 0) return 'N';
    // The low byte of the key word holds the character. Other keys are ignored and the loop reads
    // again.
    const int c = key & 0xFF;
    if (c == 'Y' || c == 'y') return 'Y';
    if (c == 'N' || c == 'n') return 'N';
  }
}

// The page is always the one video_backend() gives; there is no segment to find.
void screen_segment_detect() {}

void screen_write_string(std::string_view text, uint8_t attr, int row, int col) {
  video_put_string(row, col, text, attr);
  video_backend().flush();
}

void screen_clear() {
  VideoBackend& v = video_backend();
  v.clear();
  v.set_cursor(0, 0);
  v.flush();
}

void cursor_shape_set(int shape) {
  // Any shape other than 1 is passed on as 0.
  video_backend().cursor_shape(shape == 1 ? 1 : 0);
}
