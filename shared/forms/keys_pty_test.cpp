// Terminal keys as a terminal sends them, through the ncurses screen and the key table,
// to form key codes.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "shared/forms/form.h"
#include "shared/forms/forms_pty_testutil.h"
#include "shared/forms/screen.h"
#include "shared/forms/screen_backend.h"

namespace {

// Bytes are written to a pseudo-terminal as a terminal would send them, pass through an ncurses
// screen attached to its other end, and come back from read_key as form key codes. The terminal
// must exist before the screen starts and outlive it, so teardown ends the screen first. A
// sentinel letter sent behind each key marks where its codes end, which lets a test prove that a
// key produced nothing at all.
class TerminalKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    key_table_reset();
    pty = std::make_unique<TestPty>(25, 80);
    ASSERT_TRUE(pty->ok());
    std::string error;
    auto backend = screen_backend_curses(pty->slave(), pty->slave(), "xterm-256color", &error);
    ASSERT_NE(backend, nullptr) << error;
    // Set before the backend is moved into screen_start_on, after which this pointer is empty.
    screen_backend_curses_timeout(backend.get(), 2000);  // a missing key fails, never hangs
    ASSERT_TRUE(screen_start_on(std::move(backend)));
  }
  void TearDown() override {
    screen_end();
    pty.reset();
  }
  // The codes read up to the sentinel 'z' sent behind the key.
  std::vector<int> codes_of(const std::string& bytes) {
    pty->send(bytes + "z");
    std::vector<int> codes;
    // Eight reads are enough for the longest case, four codes and the sentinel, and bound the loop
    // if the sentinel is lost.
    for (int i = 0; i < 8; ++i) {
      const int k = read_key();
      if (k == 'z') return codes;
      if (screen_input_ended()) break;
      codes.push_back(k);
    }
    // No case expects this value, so the comparison fails.
    codes.push_back(-1000);  // the sentinel never came
    return codes;
  }
  std::unique_ptr<TestPty> pty;
};

TEST_F(TerminalKeys, BecomeFormKeyCodes) {
  struct Case {
    const char* name;
    std::string bytes;
    // {0} means that read_key returned 0 for the key; {} means that it returned nothing and went
    // on to the sentinel.
    std::vector<int> codes;
  };
  const std::vector<Case> cases = {
      {"Backspace as 127", "\x7f", {KEY_BACKSPACE}},
      {"Backspace as 8", "\x08", {KEY_BACKSPACE}},
      {"Enter as CR", "\r", {KEY_ENTER}},
      {"Enter as LF", "\n", {KEY_ENTER}},
      {"Tab", "\t", {KEY_TAB}},
      {"Shift-Tab", "\x1b[Z", {KEY_SHIFT_TAB}},
      {"F1", "\x1bOP", {KEY_F1}},
      {"F9", "\x1b[20~", {KEY_F9}},
      {"F10", "\x1b[21~", {KEY_F10}},
      {"Shift-F9", "\x1b[20;2~", {KEY_SHIFT_F9}},
      {"Shift-F1 has no code", "\x1b[1;2P", {0}},
      {"Ctrl-Left", "\x1b[1;5D", {KEY_CTRL_LEFT}},
      {"Ctrl-Right", "\x1b[1;5C", {KEY_CTRL_RIGHT}},
      {"arrows", "\x1bOA\x1bOB\x1bOD\x1bOC", {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}},
      {"Insert and Delete", "\x1b[2~\x1b[3~", {KEY_INS, KEY_DEL}},
      {"Home and End", "\x1bOH\x1bOF", {KEY_HOME, KEY_END}},
      {"PgUp and PgDn", "\x1b[5~\x1b[6~", {KEY_PGUP, KEY_PGDN}},
      {"Ctrl-X clears", "\x18", {KEY_CLEAR}},
      {"Ctrl-O", "\x0f", {KEY_SHIFT_TAB}},
      {"printable", "a%+-", {'a', '%', '+', '-'}},
      {"Alt-letters are ignored", "\x1bx", {}},
      {"F11 and F12 are ignored", "\x1b[23~\x1b[24~", {}},
      {"UTF-8 input bytes are ignored", "\xc3\xa9\xe2\x82\xac", {}},
      {"Ctrl-C is an ignored key", "\x03", {0}},
  };
  for (const Case& c : cases) EXPECT_EQ(codes_of(c.bytes), c.codes) << c.name;
}

TEST_F(TerminalKeys, ALoneEscIsEsc) {
  // Sent without the sentinel, since Esc directly followed by a letter reads as an Alt-letter and
  // is ignored.
  pty->send("\x1b");
  EXPECT_EQ(read_key(), KEY_F10);
  EXPECT_FALSE(screen_input_ended());
  // Nothing of the Esc may be left over in front of the next key.
  EXPECT_EQ(codes_of(""), std::vector<int>{});
}

TEST_F(TerminalKeys, AResizeIsIgnored) {
  pty->resize(30, 100);
  // Raises the signal in the test process itself, so the resize is noticed before the sentinel is
  // read.
  raise(SIGWINCH);
  EXPECT_EQ(codes_of(""), std::vector<int>{});
  EXPECT_TRUE(screen_active());
}

}  // namespace
