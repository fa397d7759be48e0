// Printer output: LPT ports as a device or a spool command through the machine map, COM
// ports through the serial kit, the status check's messages and the port check.
#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "print/print_testutil.h"
#include "print/printer_output.h"

namespace {

// Runs the printer copy, the status check and the port check against real files, child processes
// and a pseudo terminal on the temporary drive. A test installs a machine map that names its
// ports, writes ALPHA.LST where a copy needs it, and queues one Enter for each message box it
// expects. It then compares the return value, the bytes that arrived and the screens shown. The
// map has to be installed before the call under test, because the ports are looked up through it.
class PrinterTest : public PrintScreenTest {
 protected:
  void SetUp() override {
    PrintScreenTest::SetUp();
    // The script copies its input to the file named by its first argument. With exec, cat takes
    // the shell's place, so cat's exit status is the command's own.
    drive->put("spool.sh", "#!/bin/sh\nexec /bin/cat > \"$1\"\n");
    chmod(drive->host("spool.sh").c_str(), 0755);
    drive->put("lp0", "");
  }
  // LPT1 and LPT2 as given, COM ports at their defaults.
  void map(const std::string& lpt1, const std::string& lpt2 = "") {
    MachineMap m = machine_map_defaults();
    m.lpt[1] = lpt1;
    m.lpt[2] = lpt2;
    drive->install(m);
  }
  // The leading bar marks a spool command instead of a device path. The two blanks between the
  // words must count as one separator, or the script would get an empty first argument.
  std::string spool_to(const std::string& out) const {
    return "|" + drive->host("spool.sh") + "  " + drive->host(out);
  }
  // A listing of n bytes with CR LF line ends and a form feed.
  std::string listing(size_t n) {
    std::string s = "\f\r\n";
    while (s.size() < n) s += "line " + std::to_string(s.size()) + "\r\n";
    s.resize(n);
    drive->put("ALPHA.LST", s);
    return s;
  }
};

}  // namespace

TEST_F(PrinterTest, DeviceReceivesTheListingUnchanged) {
  map(drive->host("lp0"));
  // The sizes exercise the 80-byte block loop: 160 is two full blocks and then an empty read that
  // ends it, 0 writes no block, 1 is a single short block, and 5000 is 62 full blocks and one of
  // 40.
  for (size_t n : {160, 0, 1, 5000}) {
    // Emptied on each pass, so that bytes of the pass before cannot be taken for this one's.
    drive->put("lp0", "");
    const std::string bytes = listing(n);
    EXPECT_EQ(printer_copy_listing("C:\\ALPHA.LST", PRINTER_LPT1), 1) << n;
    EXPECT_EQ(drive->read("lp0"), bytes) << n;
  }
  EXPECT_EQ(fake->beeps, 0);
}

TEST_F(PrinterTest, SpoolCommandGetsTheListingOnItsInput) {
  map(drive->host("lp0"), spool_to("printed.txt"));
  const std::string bytes = listing(200000);  // more than a pipe holds
  EXPECT_EQ(printer_copy_listing("C:\\ALPHA.LST", PRINTER_LPT2), 1);
  // Read as soon as the copy returns, so the copy must have waited until the command had written
  // everything.
  EXPECT_EQ(drive->read("printed.txt"), bytes);
  EXPECT_EQ(drive->read("lp0"), "");
}

TEST_F(PrinterTest, CommandWordsAndLookup) {
  EXPECT_EQ(printer_command_words("  lp -d\toffice  "),
            (std::vector<std::string>{"lp", "-d", "office"}));
  // Quotes are ordinary characters here: words end at blanks and tabs only, so a quoted argument
  // with a blank in it becomes two words.
  EXPECT_EQ(printer_command_words("/bin/cat 'a b'"),
            (std::vector<std::string>{"/bin/cat", "'a", "b'"}));
  EXPECT_TRUE(printer_command_words(" \t ").empty());
  std::string path;
  bool executable = false;
  ASSERT_TRUE(printer_command_resolve("sh", path, &executable));  // found on PATH
  EXPECT_TRUE(executable);
  // The directory differs between hosts, so only the end of the path is compared.
  EXPECT_EQ(path.substr(path.size() - 3), "/sh");
  EXPECT_FALSE(printer_command_resolve("no-such-spooler-xyz", path, &executable));
}

TEST_F(PrinterTest, StatusMessages) {
  drive->put("plain.txt", "not a program");
  chmod(drive->host("plain.txt").c_str(), 0644);
  mkdir(drive->host("adir").c_str(), 0755);
  const struct {
    std::string lpt1;
    const char* message;  // null: ready
  } cases[] = {
      {drive->host("lp0"), nullptr},
      {spool_to("x.txt"), nullptr},
      {drive->host("nothing"), "Printer not on line."},
      {drive->host("adir"), "I/O error."},
      {"|" + drive->host("missing.sh"), "Printer not on line."},
      {"|no-such-spooler-xyz -d office", "Printer not on line."},
      {"|" + drive->host("plain.txt"), "I/O error."},
      {"", "Printer error - printer not on line."},
  };
  for (const auto& c : cases) {
    map(c.lpt1);
    // Several cases expect the same text, so a screen kept from an earlier case could satisfy a
    // later one.
    fake->screens_at_read.clear();
    // Only a failing case opens a box that waits for a key. The empty queue checked after the loop
    // shows that each of these keys was used.
    if (c.message) keys({BIOS_ENTER});
    EXPECT_EQ(printer_status_check(PRINTER_LPT1), c.message ? 0 : 1) << c.lpt1;
    if (c.message) {
      EXPECT_TRUE(saw(c.message)) << c.lpt1;
    }
  }
  EXPECT_TRUE(fake->keys.empty());
}

// The cases fail at successive stages: the printer number, then the status check or the opening of
// the listing, and last the transfer. /bin/false exists and can be run, so it passes the status
// check and fails only once the copy is under way.
TEST_F(PrinterTest, FailuresAreReportedNeverCopied) {
  listing(300);
  const struct {
    std::string lpt1;
    int printer;
    bool listing_there;
    const char* message;
  } cases[] = {
      {drive->host("lp0"), 5, true, "GENERAL ERROR"},
      {drive->host("lp0"), 0, true, "GENERAL ERROR"},
      {drive->host("lp0"), PRINTER_LPT1, false, "Could not open temporary file."},
      {drive->host("nothing"), PRINTER_LPT1, true, "Printer not on line."},
      {"|/bin/false", PRINTER_LPT1, true, "I/O error."},
  };
  for (const auto& c : cases) {
    map(c.lpt1);
    if (c.listing_there)
      listing(300);
    else
      unlink(drive->host("ALPHA.LST").c_str());
    fake->screens_at_read.clear();
    keys({BIOS_ENTER});
    EXPECT_EQ(printer_copy_listing("C:\\ALPHA.LST", c.printer), 0) << c.lpt1;
    EXPECT_TRUE(saw(c.message)) << c.message;
  }
  EXPECT_TRUE(fake->keys.empty());
}

// A spool command that stops reading: the write fails (no SIGPIPE ends this process) and
// the copy says so although the command itself exited with 0.
TEST_F(PrinterTest, CommandThatStopsReading) {
  map("|/bin/true");
  // More than a Linux pipe holds by default (65536 bytes), so the copy cannot hand everything over
  // before the command is gone. A short listing might fit in the pipe, and the write would then
  // not fail.
  listing(300000);
  keys({BIOS_ENTER});
  EXPECT_EQ(printer_copy_listing("C:\\ALPHA.LST", PRINTER_LPT1), 0);
  EXPECT_TRUE(saw("I/O error."));
  // And SIGPIPE is back as it was.
  struct sigaction now {};
  // With a null new action the call only reads the current one.
  sigaction(SIGPIPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(PrinterTest, ComPortCheck) {
  MachineMap m = machine_map_defaults();
  m.com[1] = drive->host("lp0");  // present
  m.com[2] = drive->host("gone");
  drive->install(m);
  EXPECT_EQ(com_port_check('0'), 1);
  EXPECT_EQ(com_port_check('1'), 1);
  // One Enter for '2' and one each for '9' and 'A'; '0' and '1' open no box.
  keys({BIOS_ENTER, BIOS_ENTER, BIOS_ENTER});
  EXPECT_EQ(com_port_check('2'), 0);
  EXPECT_TRUE(saw("Error: Invalid Comm Port"));
  for (char c : {'9', 'A'}) {
    fake->screens_at_read.clear();
    EXPECT_EQ(com_port_check(c), 0);
    EXPECT_TRUE(saw("Enter Comm Port number 1 to 8"));
    EXPECT_TRUE(saw("Enter 0 if no Comm Port is installed"));
  }
  EXPECT_TRUE(fake->keys.empty());
}

TEST_F(PrinterTest, ComPrinterOverAPseudoTerminal) {
  // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  MachineMap m = machine_map_defaults();
  m.com[2] = ptsname(master);
  drive->install(m);
  const std::string bytes = listing(500);
  // Printer 4 becomes COM port 4 - 3 + 1 = 2, the entry mapped above. Nothing reads the master
  // until the copy returns, so the listing is kept small enough for the terminal's buffer.
  EXPECT_EQ(printer_copy_listing("C:\\ALPHA.LST", PRINTER_COM2), 1);
  std::string got;
  char buf[1024];
  pollfd p{master, POLLIN, 0};
  // The bytes may come in pieces. Two seconds without data end the loop, so a short transfer fails
  // the comparison below and does not hang.
  while (got.size() < bytes.size() && poll(&p, 1, 2000) > 0) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  close(master);
  EXPECT_EQ(got, bytes);
}
