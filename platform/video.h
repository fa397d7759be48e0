// The 80x25 text page behind the direct-video routines (the message box, the screen
// writes of the programs that run without the form engine), and the key reader that
// goes with it.
//
// Keys are BIOS keyboard words: (scan code << 8) | ASCII, extended keys with ASCII 0
// (F1 = 0x3B00, Enter = 0x1C0D, Esc = 0x011B). -1 means end of input.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int VIDEO_ROWS = 25;
constexpr int VIDEO_COLS = 80;

class VideoBackend {
 public:
  virtual ~VideoBackend() = default;
  // True when a person can answer at this screen. When false, waits return at once and
  // message boxes are written as plain lines to standard error.
  virtual bool interactive() = 0;
  virtual bool monochrome() = 0;
  // One cell: a code page 437 character and a DOS attribute (background << 4 | foreground).
  virtual void put(int row, int col, uint8_t ch, uint8_t attr) = 0;
  virtual void clear() = 0;
  virtual void flush() = 0;
  // Waits for one key; -1 at end of input.
  virtual int read_key() = 0;
  virtual void set_cursor(int /*row*/, int /*col*/) {}
  virtual void cursor_shape(int /*shape*/) {}
};

// The backend in use. By default: a terminal page (ncurses) when standard input and
// output are terminals, else a plain one that draws nothing and reads no keys.
VideoBackend& video_backend();
// Installs a backend (the form engine's screen layer, a test's FakeVideo); nullptr
// restores the default.
void video_install(VideoBackend* b);

// Writes text into consecutive cells of one row, clipped at column 79.
void video_put_string(int row, int col, std::string_view text, uint8_t attr);

// A page for tests: the cells, a scripted key queue and a record of what went to it.
class FakeVideo : public VideoBackend {
 public:
  explicit FakeVideo(bool interactive = true, bool mono = false)
      : interactive_(interactive), mono_(mono) {
    clear();
  }
  bool interactive() override { return interactive_; }
  bool monochrome() override { return mono_; }
  void put(int row, int col, uint8_t ch, uint8_t attr) override {
    if (row < 0 || row >= VIDEO_ROWS || col < 0 || col >= VIDEO_COLS) return;
    ch_[row][col] = ch;
    attr_[row][col] = attr;
  }
  void clear() override {
    for (auto& r : ch_)
      for (auto& c : r) c = ' ';
    for (auto& r : attr_)
      for (auto& a : r) a = 0x07;
  }
  void flush() override { ++flushes; }
  // Returns the next scripted key; when the script has run dry, records it and returns -1.
  int read_key() override {
    if (next_ >= keys.size()) {
      ran_dry = true;
      return -1;
    }
    return keys[next_++];
  }
  uint8_t ch(int row, int col) const { return ch_[row][col]; }
  uint8_t attr(int row, int col) const { return attr_[row][col]; }
  // The characters of one row from col, n cells long.
  std::string text(int row, int col, int n) const {
    std::string s;
    for (int c = col; c < col + n && c < VIDEO_COLS; ++c)
      s.push_back(static_cast<char>(ch_[row][c]));
    return s;
  }

  std::vector<int> keys;
  bool ran_dry = false;
  int flushes = 0;

 private:
  bool interactive_;
  bool mono_;
  size_t next_ = 0;
  uint8_t ch_[VIDEO_ROWS][VIDEO_COLS];
  uint8_t attr_[VIDEO_ROWS][VIDEO_COLS];
};
