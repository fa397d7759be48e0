// MACHINE.CFG parsing, loading and installing.
#include "platform/machine.h"

#include "platform/platform_testutil.h"

namespace {

TEST(MachineMapTest, Defaults) {
  MachineMap m = machine_map_defaults();
  EXPECT_EQ(m.drives, (std::map<char, std::string>{{'C', "/"}}));
  EXPECT_EQ(m.com[1], "/dev/ttyS0");
  EXPECT_EQ(m.com[8], "/dev/ttyS7");
  EXPECT_EQ(m.lpt[1], "/dev/lp0");
  EXPECT_EQ(m.lpt[2], "/dev/lp1");
  EXPECT_FALSE(m.pc_xt);
}

TEST(MachineMapTest, ParsesGoodLinesOverTheDefaults) {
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
    m.pc_xt = true;  // a failed parse leaves the map alone
    std::string error;
    EXPECT_FALSE(machine_map_parse(c.text, m, &error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(m.pc_xt);
  }
}

class MachineLoadTest : public DriveFixture {
 protected:
  void TearDown() override {
    machine_map_install(machine_map_defaults());
    DriveFixture::TearDown();
  }
};

TEST_F(MachineLoadTest, LoadsTheFileInAnyCaseOrGivesDefaults) {
  MachineMap m;
  std::string error;
  ASSERT_TRUE(machine_map_load(root, m, &error)) << error;
  EXPECT_EQ(m.drives, machine_map_defaults().drives);

  put_host_file("machine.cfg", "D=" + root + "/\nPC=XT\n");
  ASSERT_TRUE(machine_map_load(root, m, &error)) << error;
  EXPECT_EQ(m.drives['D'], root);
  EXPECT_TRUE(m.pc_xt);

  put_host_file("machine.cfg", "\nQ\n");
  EXPECT_FALSE(machine_map_load(root, m, &error));
  EXPECT_EQ(error, "MACHINE.CFG line 2: '=' missing");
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
  ASSERT_TRUE(dosfs_from_host(root + "/Sets", dos));
  EXPECT_EQ(dos, "D:\\SETS");
  std::string h;
  ASSERT_TRUE(dosfs_to_host("C:\\TMP", h));
  EXPECT_EQ(h, "/tmp");  // C: = / again; the fixture's own C: mapping is gone

  machine_map_install(machine_map_defaults());
  EXPECT_FALSE(dosfs_drive_mapped('D'));
}

}  // namespace
