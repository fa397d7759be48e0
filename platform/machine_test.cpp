// MACHINE.CFG parsing, loading and installing.
#include "platform/machine.h"

#include <sys/stat.h>

#include <optional>

#include "platform/platform_testutil.h"
#include "platform/progdir.h"

namespace {

// Sets or unsets $HOME for the life of the object.
class HomeVariable {
 public:
  // A null value unsets HOME, while "" sets it to an empty string; the defaults must cope with
  // both.
  explicit HomeVariable(const char* value) {
    // The old value is copied before HOME changes, because setenv and unsetenv may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv("HOME")) old_ = old;
    if (value)
      setenv("HOME", value, 1);
    else
      unsetenv("HOME");
  }
  ~HomeVariable() {
    if (old_)
      setenv("HOME", old_->c_str(), 1);
    else
      unsetenv("HOME");
  }

 private:
  // Empty when HOME was unset at the start, which the destructor must tell apart from a HOME set
  // to "".
  std::optional<std::string> old_;
};

TEST(MachineMapTest, Defaults) {
  MachineMap m;
  {
    // The trailing slash is there to be stripped: drive C: must come out as "/home/ann".
    HomeVariable home("/home/ann/");
    m = machine_map_defaults();
  }
  // C: is the home directory and Z: the host root, so nothing lands at the root by default.
  EXPECT_EQ(m.drives, (std::map<char, std::string>{{'C', "/home/ann"}, {'Z', "/"}}));
  EXPECT_EQ(m.com[1], "/dev/ttyS0");
  // COMn defaults to ttyS(n-1), so the last port, COM8, is ttyS7.
  EXPECT_EQ(m.com[8], "/dev/ttyS7");
  EXPECT_EQ(m.lpt[1], "/dev/lp0");
  EXPECT_EQ(m.lpt[2], "/dev/lp1");
  EXPECT_FALSE(m.pc_xt);

  // home_dir accepts only a value that starts with '/', so each of these falls back to the program
  // directory. The cast gives the null the same type as the two strings, which the braced list
  // needs.
  for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    HomeVariable home(unusable);
    EXPECT_EQ(machine_map_defaults().drives.at('C'), program_host_dir())
        << (unusable ? unusable : "unset");
  }
}

TEST(MachineMapTest, CDriveLineReplacesTheHomeAndZStays) {
  // Must outlive both parses, since each one reads HOME again for its defaults.
  HomeVariable home("/home/ann");
  MachineMap m;
  std::string error;
  ASSERT_TRUE(machine_map_parse("C=/srv/radios\n", m, &error)) << error;
  EXPECT_EQ(m.drives, (std::map<char, std::string>{{'C', "/srv/radios"}, {'Z', "/"}}));
  // The same map is passed again, yet C: returns to the home directory: a successful parse
  // replaces the whole map and keeps nothing from the one before.
  ASSERT_TRUE(machine_map_parse("Z=/mnt/z\n", m, &error)) << error;
  EXPECT_EQ(m.drives, (std::map<char, std::string>{{'C', "/home/ann"}, {'Z', "/mnt/z"}}));
}

TEST(MachineMapTest, CommentsStartAtTheLineOrAfterWhiteSpace) {
  // The last line is meant to fail: its '#' follows 'T' rather than a blank, so the value is
  // "XT#not a comment", which is neither AT nor XT.
  const std::string text =
      "C=/home/ann/radios       # drive C:\n"
      "D=/srv/a#b\t# a '#' inside a word belongs to it\n"
      "COM1=/dev/ttyUSB0\t#\n"
      "LPT1=|lp -d office # the office printer\n"
      "   # only a comment\n"
      "PC=XT#not a comment\n";
  MachineMap m;
  std::string error;
  EXPECT_FALSE(machine_map_parse(text, m, &error));
  EXPECT_EQ(error, "MACHINE.CFG line 6: PC must be AT or XT");
  // Cuts the text at its last "PC=" and adds a line whose '#' follows blanks, so the five lines
  // before it are now checked for their values.
  ASSERT_TRUE(machine_map_parse(text.substr(0, text.rfind("PC=")) + "PC=XT  # slow\n", m, &error))
      << error;
  EXPECT_EQ(m.drives['C'], "/home/ann/radios");
  EXPECT_EQ(m.drives['D'], "/srv/a#b");
  EXPECT_EQ(m.com[1], "/dev/ttyUSB0");
  EXPECT_EQ(m.lpt[1], "|lp -d office");
  EXPECT_TRUE(m.pc_xt);
}

// The example MACHINE.CFG of the README, copied as it stands, is a valid file.
TEST(MachineMapTest, ReadmeExampleIsAccepted) {
  std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(in) << "README.md not found";
  std::string line, block;
  bool inside = false, found = false;
  // Lines starting with a code fence switch inside on and off. A closing fence ends the search if
  // the block holds "COM1="; otherwise the block is emptied for the next one. Text outside the
  // fences is never collected.
  while (!found && std::getline(in, line)) {
    if (line.rfind("```", 0) == 0) {
      if (inside && block.find("COM1=") != std::string::npos)
        found = true;
      else
        block.clear();
      inside = !inside;
    } else if (inside) {
      block += line + "\n";
    }
  }
  ASSERT_TRUE(found) << "no MACHINE.CFG example in README.md";
  MachineMap m;
  std::string error;
  ASSERT_TRUE(machine_map_parse(block, m, &error)) << error << "\n" << block;
  // Its comments are comments, not parts of the values.
  std::vector<std::string> values{m.com + 1, m.com + 9};
  // Index 0 of both port arrays is unused, so the ranges start at 1 and end one past the last
  // port: 1 to 8 for com, 1 to 3 for lpt.
  values.insert(values.end(), m.lpt + 1, m.lpt + 4);
  for (const auto& [letter, dir] : m.drives) values.push_back(dir);
  for (const std::string& v : values) EXPECT_EQ(v.find('#'), std::string::npos) << v;
}

TEST(MachineMapTest, ParsesGoodLinesOverTheDefaults) {
  // Mixes CRLF and LF ends, blanks around '=' and lower-case keys, and ends without a newline. The
  // '\r' goes because trim counts it as a blank; the space inside "radio data" stays. "z=/" keeps
  // its slash, as drive_dir never shortens a single character.
  const std::string text =
      "# machine map\r\n"
      "\r\n"
      "   \n"
      "  # indented comment\n"
      "c=/home/ann/dos/\r\n"
      " D = /srv/radio data \t\n"
      "z=/\n"
      "com1=/dev/ttyUSB0\n"
      "COM8 = /dev/pts/7\n"
      "Lpt1=|lp -d office\n"
      "LPT3=/dev/usb/lp0\n"
      "pc=xt";
  MachineMap m;
  std::string error;
  ASSERT_TRUE(machine_map_parse(text, m, &error)) << error;
  EXPECT_EQ(m.drives, (std::map<char, std::string>{
                          {'C', "/home/ann/dos"}, {'D', "/srv/radio data"}, {'Z', "/"}}));
  EXPECT_EQ(m.com[1], "/dev/ttyUSB0");
  // Ports the text doesn't name keep their defaults, here COM2 and below LPT2.
  EXPECT_EQ(m.com[2], "/dev/ttyS1");
  EXPECT_EQ(m.com[8], "/dev/pts/7");
  EXPECT_EQ(m.lpt[1], "|lp -d office");
  EXPECT_EQ(m.lpt[2], "/dev/lp1");
  EXPECT_EQ(m.lpt[3], "/dev/usb/lp0");
  EXPECT_TRUE(m.pc_xt);

  ASSERT_TRUE(machine_map_parse("PC=At\n", m, &error));
  EXPECT_FALSE(m.pc_xt);
  EXPECT_EQ(m.com[1], "/dev/ttyS0");  // each parse starts from the defaults
}

TEST(MachineMapTest, BadLinesNameTheirLineNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"C=/x\nFOO=1\n", "MACHINE.CFG line 2: unknown setting FOO"},
      {"\n# note\nC /x\n", "MACHINE.CFG line 3: '=' missing"},
      {"1=/x", "MACHINE.CFG line 1: drive letter 1 is not A to Z"},
      {"#\n=/x", "MACHINE.CFG line 2: setting name missing before '='"},
      {"COM0=/dev/ttyS0", "MACHINE.CFG line 1: serial port COM0 is not COM1 to COM8"},
      {"COM9=/dev/ttyS8", "MACHINE.CFG line 1: serial port COM9 is not COM1 to COM8"},
      {"COM10=/dev/ttyS9", "MACHINE.CFG line 1: serial port COM10 is not COM1 to COM8"},
      {"COMX=/dev/ttyS0", "MACHINE.CFG line 1: unknown setting COMX"},
      {"LPT4=/dev/lp3", "MACHINE.CFG line 1: printer port LPT4 is not LPT1 to LPT3"},
      {"LPT1=|  ", "MACHINE.CFG line 1: no spool command after '|' for LPT1"},
      {"PC=386", "MACHINE.CFG line 1: PC must be AT or XT"},
      {"C=/\r\nD=  \r\n", "MACHINE.CFG line 2: no value for D"},
      {"D=relative/dir", "MACHINE.CFG line 1: drive D: directory must be an absolute path"},
  };
  for (const Case& c : cases) {
    MachineMap m = machine_map_defaults();
    // The default is false, so a parse that wrote to the map before failing would show up here.
    m.pc_xt = true;  // a failed parse leaves the map alone
    std::string error;
    EXPECT_FALSE(machine_map_parse(c.text, m, &error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(m.pc_xt);
  }
}

class MachineLoadTest : public DriveFixture {
 protected:
  // The installed map is global and outlasts a test, so the defaults are put back before the base
  // fixture is torn down.
  void TearDown() override {
    machine_map_install(machine_map_defaults());
    DriveFixture::TearDown();
  }
};

TEST_F(MachineLoadTest, LoadsTheFileInAnyCaseOrGivesDefaults) {
  MachineMap m;
  std::string error;
  // No configuration file has been written at this point, which counts as success and not as an
  // error.
  ASSERT_TRUE(machine_map_load(root, m, &error)) << error;
  EXPECT_EQ(m.drives, machine_map_defaults().drives);

  put_host_file("machine.cfg", "D=" + root + "/\nPC=XT\n");
  ASSERT_TRUE(machine_map_load(root, m, &error)) << error;
  // The slash added after root in the file is stripped again.
  EXPECT_EQ(m.drives['D'], root);
  EXPECT_TRUE(m.pc_xt);

  put_host_file("machine.cfg", "\nQ\n");
  EXPECT_FALSE(machine_map_load(root, m, &error));
  EXPECT_EQ(error, "MACHINE.CFG line 2: '=' missing");
}

// Only a regular file is read: a FIFO (which would block a plain open until a writer
// came), a directory or a device of that name is refused at once, naming the file.
TEST_F(MachineLoadTest, OnlyARegularFileIsRead) {
  MachineMap m;
  std::string error;
  // The non-blocking open of a FIFO for reading succeeds without a writer; it is the file type
  // check after it that refuses it.
  ASSERT_EQ(mkfifo(host("MACHINE.CFG").c_str(), 0600), 0);
  EXPECT_FALSE(machine_map_load(root, m, &error));
  EXPECT_EQ(error, "Cannot read " + root + "/MACHINE.CFG");
  // Each kind is removed before the next is made, because an exact "MACHINE.CFG" would be chosen
  // over any other spelling.
  ASSERT_EQ(unlink(host("MACHINE.CFG").c_str()), 0);

  ASSERT_EQ(mkdir(host("Machine.cfg").c_str(), 0700), 0);
  EXPECT_FALSE(machine_map_load(root, m, &error));
  // The message carries the name as spelled on disk, not the upper-case form.
  EXPECT_EQ(error, "Cannot read " + root + "/Machine.cfg");
  ASSERT_EQ(rmdir(host("Machine.cfg").c_str()), 0);

  // The open follows the link, so the type check sees the device behind it.
  ASSERT_EQ(symlink("/dev/null", host("MACHINE.CFG").c_str()), 0);
  EXPECT_FALSE(machine_map_load(root, m, &error));
  EXPECT_EQ(error, "Cannot read " + root + "/MACHINE.CFG");
}

TEST_F(MachineLoadTest, InstallMapsTheDrives) {
  MachineMap m = machine_map_defaults();
  m.drives['D'] = root;
  m.com[2] = "/dev/pts/3";
  machine_map_install(m);
  EXPECT_EQ(machine_map().com[2], "/dev/pts/3");
  EXPECT_TRUE(dosfs_drive_mapped('D'));
  EXPECT_FALSE(dosfs_drive_mapped('E'));
  std::string dos;
  // The path lies under both Z: (the host root) and D: (root itself); the D: form is the one
  // expected, in upper case.
  ASSERT_TRUE(dosfs_from_host(root + "/Sets", dos));
  EXPECT_EQ(dos, "D:\\SETS");
  std::string h;
  ASSERT_TRUE(dosfs_to_host("Z:\\TMP", h));
  EXPECT_EQ(h, "/tmp");  // Z: = /; the fixture's own C: mapping is gone
  ASSERT_TRUE(dosfs_drive_dir('C', h));
  EXPECT_EQ(h, m.drives['C']);

  machine_map_install(machine_map_defaults());
  // Installing clears the earlier drives before mapping the new ones, so D:, absent from the
  // defaults, must be gone.
  EXPECT_FALSE(dosfs_drive_mapped('D'));
}

}  // namespace
