// QVRIO as a program: start-up, process choice, usage screen and exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// A FIFO named MACHINE.CFG would block a plain open until a writer came: the program
// ends at once with the message naming the file.
TEST(Qvrio, AMachineMapThatIsNotARegularFileStopsTheProgramAtOnce) {
  ProgramDir dir("qvrio");
  const std::string cfg = dir.prog_dir() + "/MACHINE.CFG";
  fs::remove(cfg);
  ASSERT_EQ(mkfifo(cfg.c_str(), 0600), 0);
  ProgramRun r = dir.run({"/QVR2", "/WSC", "X"}, 10);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Cannot read " + cfg + "\n");
}

// A working directory without a DOS form is an error naming it and MACHINE.CFG, never
// taken for the root of a drive.
TEST(Qvrio, AWorkingDirectoryWithoutADosFormStopsTheProgram) {
  ProgramDir dir("qvrio");
  const std::string cfg = dir.prog_dir() + "/MACHINE.CFG";
  const std::string outside = dir.root() + "/OUTSIDE";
  const std::string deep = dir.drive_c() + "/" + std::string(40, 'A') + "/" + std::string(40, 'B');
  fs::create_directories(outside);
  fs::create_directories(deep);
  fs::create_directories(dir.root() + "/ZDRIVE");
  dir.machine_line("Z=" + dir.root() + "/ZDRIVE");
  struct Case {
    std::string cwd, why;
    char free_letter;
  };
  const Case cases[] = {
      {outside, "Path " + outside + " is outside every drive in MACHINE.CFG", 'D'},
      {deep, "Path " + deep + " is longer than 80 characters as a DOS path (see MACHINE.CFG)", 'D'},
  };
  for (const Case& c : cases) {
    dir.set_run_dir(c.cwd);
    ProgramRun r = dir.run({"/QVR2", "/WSC", "X"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.why + "\nMap a drive onto it with a line such as " + c.free_letter + "=" +
                         c.cwd + " in " + cfg + "\n");
    EXPECT_TRUE(fs::is_empty(c.cwd));
    EXPECT_FALSE(fs::exists(dir.prog_dir() + "/OVRLAY.OVR"));
    EXPECT_FALSE(fs::exists(dir.drive_c() + "/QZ"));
  }
}

// Without MACHINE.CFG, C: is the home directory and Z: the host root: a first run from a
// directory under the home directory or from anywhere else creates its pool directory
// in the home directory, and nothing outside it.
TEST(Qvrio, TheDefaultMapCreatesNothingOutsideTheHomeDirectory) {
  ProgramDir dir("qvrio");
  fs::remove(dir.prog_dir() + "/MACHINE.CFG");
  const std::string home = dir.drive_c();  // holds the program directory, as a clone would
  const std::string elsewhere = dir.root() + "/ELSEWHERE";
  fs::create_directories(home + "/Radios");
  fs::create_directories(elsewhere);
  dir.set_env("HOME=" + home);
  const bool root_pool_before = fs::exists("/QZ");
  for (const std::string& cwd : {home + "/Radios", elsewhere}) {
    dir.set_run_dir(cwd);
    ProgramRun r = dir.run({"/QVR2", "/WSC", "X"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(fs::is_directory(home + "/QZ/POOL")) << cwd;
    EXPECT_TRUE(fs::is_empty(cwd)) << cwd;
    for (const auto& e : fs::directory_iterator(dir.root()))
      EXPECT_TRUE(e.path() == home || e.path() == elsewhere || !e.is_directory()) << e.path();
  }
  EXPECT_EQ(fs::exists("/QZ"), root_pool_before);
}

}  // namespace
