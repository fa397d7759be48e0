// The terminal beneath the screen layer. The layer keeps every window and the standard
// screen as cell grids (so clipping, overlapping and the message box's save and restore
// are done once, in screen.cpp); a back-end only shows cells and reads keys. Two exist:
// the ncurses terminal and FakeScreen (screen_fake.h) for tests.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  virtual int rows() const = 0;
  virtual int cols() const = 0;
  // False when the terminal cannot show colours (the monochrome rule then applies).
  virtual bool has_colour() const = 0;
  // Draw attributes the monochrome way (reverse, underline, bold) instead of in colour.
  virtual void set_monochrome(bool mono) = 0;
  // One cell: a code page 437 character and a DOS attribute (background << 4 | foreground).
  virtual void put(int row, int col, uint8_t ch, uint8_t attr) = 0;
  // Shows what was put, with the cursor at (row, col).
  virtual void refresh(int cursor_row, int cursor_col) = 0;
  // 1 the block cursor (insert mode), any other value the normal one.
  virtual void cursor_shape(int shape) = 0;
  // Waits for one key and returns its BIOS keyboard word (platform/keys.h); keys that
  // have none are skipped. -1 when the input has ended.
  virtual int read_key() = 0;
  virtual void beep() = 0;
  // Gives the terminal back (a child program is about to run) and takes it again; the
  // layer redraws every cell after resume.
  virtual void suspend() {}
  virtual void resume() {}
};

// The ncurses terminal on the given streams (standard input and output for a program,
// a pseudo-terminal in tests); term names the terminal type, nullptr for $TERM.
// Null with a message in *error when the terminal cannot be started.
std::unique_ptr<ScreenBackend> screen_backend_curses(FILE* out, FILE* in, const char* term,
                                                     std::string* error);
// For tests: key reads of a curses back-end give -1 after this many milliseconds without
// a key (negative: wait for ever, the default).
void screen_backend_curses_timeout(ScreenBackend* backend, int milliseconds);
