// mksample, the tool the demonstration and the write benchmark start from, as a program.
#include <gtest/gtest.h>

#include <filesystem>

#include "radio/io/program_testutil.h"

namespace {

namespace fs = std::filesystem;

// Creates with a lower case name and then repeats it in upper case, so the second run meets the
// same DEMO.QVR and must refuse, even with --large.
TEST(Mksample, WritesTheNamedPersonalityAndPrintsItsPath) {
  ProgramDir dir("mksample");
  ProgramRun r = dir.run({"demo"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The name is created upper case, and the path printed is the file's as created.
  EXPECT_EQ(r.out, "C:\\WORK\\DEMO.QVR (" + dir.work_dir() + "/DEMO.QVR)\n");
  const std::string written = read_host_file(dir.work_dir() + "/DEMO.QVR");
  // A lower bound only: it catches an empty or stub file without fixing the sample's exact length.
  EXPECT_GT(written.size(), 200u);

  // An existing personality is never replaced.
  write_host_file(dir.work_dir() + "/DEMO.QVR", "operator's own");
  r = dir.run({"DEMO", "--large"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "mksample: C:\\WORK\\DEMO.QVR exists; it is not replaced.\n");
  EXPECT_EQ(read_host_file(dir.work_dir() + "/DEMO.QVR"), "operator's own");
}

TEST(Mksample, RefusesWhatIsNotAPersonalityName) {
  ProgramDir dir("mksample");
  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  // The expected texts also fix the order of the checks: "..\X" has both dots and a backslash, and
  // the dot message must win. "TOOLONGNAME" has 11 characters against the 8 of a DOS name, and
  // "com1" is a DOS device name, refused in lower case too.
  const Case cases[] = {
      {{"A.B"}, "mksample: Filename can not include '.' or extension.\n"},
      {{"TOOLONGNAME"}, "mksample: File name invalid, too many chars.\n"},
      {{"SUB/X"}, "mksample: Invalid characters in file name.\n"},
      {{"..\\X"}, "mksample: Filename can not include '.' or extension.\n"},
      {{"com1"}, "mksample: Invalid file name.\n"},
      {{}, "usage: mksample NAME [--large]\n"},
      {{"ONE", "TWO"}, "usage: mksample NAME [--large]\n"},
      {{"ONE", "--big"}, "usage: mksample NAME [--large]\n"},
  };
  for (const Case& c : cases) {
    ProgramRun r = dir.run(c.args);
    EXPECT_EQ(r.status, 1);
    // Compares only the beginning of the error output, so further lines may follow the expected
    // one.
    EXPECT_EQ(r.err.substr(0, std::string(c.err).size()), c.err) << r.err;
  }
  // Checked once after the loop, because all cases share the directory and a file left by any of
  // them would still be there.
  EXPECT_TRUE(fs::is_empty(dir.work_dir()));
}

// Help that was asked for goes to standard output with status 0, while the same usage line after
// wrong arguments goes to standard error with status 1.
TEST(Mksample, AnswersHelp) {
  ProgramDir dir("mksample");
  ProgramRun r = dir.run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("usage: mksample NAME [--large]\n", 0), 0u) << r.out;
  EXPECT_TRUE(r.err.empty());
  EXPECT_TRUE(fs::is_empty(dir.work_dir()));
}

}  // namespace
