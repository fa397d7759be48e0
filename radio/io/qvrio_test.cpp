// QVRIO as a program: start-up, process choice, usage screen and exit status.
#include <gtest/gtest.h>

#include <filesystem>

#include "radio/io/program_testutil.h"

namespace {

namespace fs = std::filesystem;

TEST(Qvrio, NoProcessWordIsAnErrorWithStatusZero) {
  ProgramDir dir("qvrio");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"/RSIZE"}, {"/ND", "/WSC"}, {"/RHEX", "ONE"}}) {
    ProgramRun r = dir.run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("Error:  Invalid I.O. Process Specified"), std::string::npos) << r.err;
  }
}

TEST(Qvrio, UsageScreenShowsBothPagesWithoutWaiting) {
  ProgramDir dir("qvrio");
  ProgramRun r = dir.run({"/ND", "/?", "/WSC", "X"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("QVRIO.EXE"), std::string::npos);
  EXPECT_NE(r.out.find("rx-link library Version 2.37"), std::string::npos);
  EXPECT_NE(r.out.find(" ....... More ....... press any key !"), std::string::npos);
  EXPECT_NE(r.out.find("    Example:  QVRIO /QVR2  /WSC FILENAME   -or-   QVRIO /R FILENAME"),
            std::string::npos);
  // The usage screen reads no settings, so none are created.
  EXPECT_FALSE(fs::exists(dir.prog_dir() + "/OVRLAY.OVR"));
}

TEST(Qvrio, NamesThatWouldLeaveTheirDirectoryAreRefused) {
  ProgramDir dir("qvrio");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"/WSC", "..\\X"}, "Multiple periods not allowed"},
      {{"/R", "A/B"}, "Invalid characters in file name."},
      {{"/WSC", "C:X"}, "Invalid characters in file name."},
      {{"/U", "SUB\\SET", "/WSC", "X"}, "Invalid characters in file name."},
      {{"/SC", "../../ETC", "/WSC", "X"}, "Multiple periods not allowed"},
      {{"/SK", "/ETC", "/WSC", "X"}, "Invalid characters in file name."},
      {{"/WSC", "TOOLONGNAME"}, "File name invalid, too many chars."},
      {{"/RHEX", "A.B.C", "P"}, "Multiple periods not allowed"},
  };
  for (const Case& c : cases) {
    ProgramRun r = dir.run(c.args);
    EXPECT_EQ(r.status, 1) << c.args[1];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args[1] << ": " << r.err;
  }
  EXPECT_FALSE(fs::exists(dir.prog_dir() + "/OVRLAY.OVR"));
}

TEST(Qvrio, ABadMachineMapStopsTheProgram) {
  ProgramDir dir("qvrio");
  dir.machine_line("COM9=/dev/null");
  ProgramRun r = dir.run({"/WSC", "X"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("MACHINE.CFG"), std::string::npos) << r.err;
}

}  // namespace
