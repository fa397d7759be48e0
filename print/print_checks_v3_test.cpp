// PRINT30's command line and its own checks: directory names, serial port words and the
// printer status byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/print_options_v3.h"
#include "print/print_testutil.h"

namespace {

// Runs PRINT30's checks over tables of inputs, each row giving the result and the message it must
// produce. Checks that may stop at a message box go through run(), which queues the key that ends
// the wait and then looks for the expected texts on the fake screen. The command-line and
// status-byte tests call their functions directly. The last test installs a machine map before it
// reads ports, because the port answers depend on it.
class PrintCheckTestV3 : public PrintScreenTest {
 protected:
  // Runs a check that may show one waiting message; returns its result and the message
  // it showed ("" for none).
  template <class F>
  std::pair<int, std::string> run(F check, const std::vector<std::string>& expected_texts) {
    // Screens kept from an earlier case would let its message count for this one.
    fake->screens_at_read.clear();
    keys({BIOS_ENTER});
    const int r = check();
    std::string shown;
    for (const auto& t : expected_texts)
      if (saw(t)) shown = t;
    // A check that shows nothing leaves the ENTER unread; dropped here, it cannot answer a box in
    // the next case.
    fake->keys.clear();
    return {r, shown};
  }
};

// run() can report only the texts listed here; a refusal worded otherwise comes back as "" and
// fails the message comparison.
const std::vector<std::string> DIR_MESSAGES = {
    "Must specify a directory",     "Directory name invalid, too many chars.",
    "Multiple periods not allowed", "Invalid drive specified.",
    "Invalid path specified.",      "Invalid characters in file name.",
};

}  // namespace

TEST(PrintCommandLineV3, FirstArgumentIsTheName) {
  const struct {
    std::vector<std::string> args;
    std::string name;
  } cases[] = {
      {{"print30", "ALPHA"}, "ALPHA"},
      {{"print30"}, ""},
      {{"print30", "ABCDEFGHIJ", "X"}, "ABCDEFGH"},
      {{"print30", "/PERS", "ALPHA"}, "/PERS"},  // no option is recognised
  };
  for (const auto& c : cases)
    EXPECT_EQ(print_command_line_name_v3(c.args), c.name) << c.args.size();
}

TEST_F(PrintCheckTestV3, DirectoryNames) {
  const struct {
    const char* text;
    int result;
    const char* message;
  } cases[] = {
      {"", 0, "Must specify a directory"},
      {"C:\\PERS.OLD", 0, "Multiple periods not allowed"},
      {"C:\\ABCDEFGHI.J", 0, "Directory name invalid, too many chars."},  // length first
      {"C:\\DATA\\PERS", 1, ""},
      {"C:", 1, ""},
      {"C:\\", 1, ""},
      {"data_1\\x-y", 1, ""},
      {"1:\\DATA", 0, "Invalid drive specified."},
      {"C\\D:", 0, "Invalid drive specified."},
      {"C:\\\\DATA", 0, "Invalid path specified."},
      {"C:\\DA TA", 0, "Invalid characters in file name."},
      {"C:\\..", 0, "Multiple periods not allowed"},
  };
  for (const auto& c : cases) {
    const auto [r, shown] = run([&] { return dir_name_check_v3(c.text); }, DIR_MESSAGES);
    EXPECT_EQ(r, c.result) << c.text;
    EXPECT_EQ(shown, c.message) << c.text;
  }
}

// The base word decides, not its position: port '2' passes with 0x2F8 in either word, while port
// '1' fails when 0x2F8 is the only word. Ports '0' and '3' are refused even with both words
// present.
TEST_F(PrintCheckTestV3, ComPortWords) {
  const struct {
    char port;
    uint16_t com1, com2;
    int result;
  } cases[] = {
      {'1', 0x3F8, 0, 1}, {'1', 0x2F8, 0, 0},     {'2', 0, 0x2F8, 1},
      {'2', 0x2F8, 0, 1},  // COM2 listed as the first port
      {'2', 0x3F8, 0, 0}, {'3', 0x3F8, 0x2F8, 0}, {'0', 0x3F8, 0x2F8, 0},
  };
  for (const auto& c : cases) {
    const auto [r, shown] = run([&] { return com_port_words_check_v3(c.port, c.com1, c.com2); },
                                {"  Invalid port entered"});
    EXPECT_EQ(r, c.result) << c.port << " " << c.com1 << " " << c.com2;
    EXPECT_EQ(shown.empty(), c.result == 1) << c.port;
  }
}

// Several bits can be set at once, so the order of the tests picks the message: 0x28 and 0x21 both
// contain 0x20 and report paper, although 0x08 and 0x01 alone have messages of their own. 0x90 and
// 0xD0 differ only in 0x40, which does not change the ready answer.
TEST(PrintPrinterStatusV3, StatusTestsInOrder) {
  const struct {
    uint8_t status;
    const char* message;  // null: ready
  } cases[] = {
      {0x90, nullptr},
      {0xD0, nullptr},
      {0x30, "Printer not on line."},  // before the paper test
      {0x28, "Out of paper."},
      {0x21, "Out of paper."},
      {0x01, "Printer timed out."},
      {0x18, "Printer busy."},
      {0x02, "Device not present."},
      {0x08, "Printer off line."},
      {0x80, "Printer error - printer not on line."},
      {0x00, "Printer error - printer not on line."},
  };
  for (const auto& c : cases) {
    const char* m = printer_status_message_v3(c.status);
    if (c.message == nullptr)
      EXPECT_EQ(m, nullptr) << int(c.status);
    else
      EXPECT_STREQ(m, c.message) << int(c.status);
  }
}

TEST_F(PrintCheckTestV3, PortsFromTheMachineMap) {
  drive->put("ttyS1", "");
  drive->put("lp0", "");
  MachineMap m = machine_map_defaults();
  m.com[1] = drive->host("none");
  m.com[2] = drive->host("ttyS1");
  m.lpt[1] = drive->host("lp0");
  m.lpt[2] = drive->host("missing");
  // Only ttyS1 and lp0 were created, so COM2 and LPT1 are found, while COM1 ("none") and LPT2
  // ("missing") name files that do not exist.
  drive->install(m);
  EXPECT_EQ(com1_base_read_v3(), 0);
  EXPECT_EQ(com2_base_read_v3(), 0x2F8);
  EXPECT_EQ(run([] { return com_port_present_v3('2'); }, {"  Invalid port entered"}).first, 1);
  EXPECT_EQ(run([] { return com_port_present_v3('1'); }, {"  Invalid port entered"}).first, 0);
  EXPECT_EQ(printer_ready_v3(1), 1);
  const auto [r, shown] = run([] { return printer_ready_v3(2); }, {"Device not present."});
  EXPECT_EQ(r, 0);
  EXPECT_EQ(shown, "Device not present.");
}
