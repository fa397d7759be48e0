/*
 * Runs the DOS file-name checks over tables of names and compares the outcome with the expected
 * message. Each check gets capture as its sink, so a message lands in the shared list shown
 * instead of a message box. A case must clear that list before its call and read it afterwards; a
 * null expected message means result 1 and nothing shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/personality/utils.h"

namespace {

struct Shown {
  int type;
  std::string line1, line2;
};
std::vector<Shown> shown;

// Copies both texts, because the views need not outlive the call. The checks drop a sink's result
// and return their own 0, so a case expecting 0 would fail if this odd value came through.
int capture(int type, std::string_view line1, std::string_view line2) {
  shown.push_back({type, std::string(line1), std::string(line2)});
  return 0x1C0D;
}

struct Case {
  const char* text;
  const char* message;  // nullptr: the name passes
};

// Extension length counts its period: ".QVRX" is 5, over the limit of 4. "A.B\C.D" fails at the
// backslash after a period, before its second period is reached. Plain "CON" passes because the
// device words include the period, and "CON\X.QVR" because just the base name is compared with
// them.
const Case NAME_CASES[] = {
    {"", "Must specify a file name"},
    {"X.QVR", nullptr},
    {"ABCDEFGH.QVR", nullptr},
    {"ABCDEFGHI.QVR", "File name invalid, too many chars."},
    {"A.QVRX", "Extension invalid, too many chars."},
    {"A.", nullptr},
    {".QVR", "Must specify a file name"},
    {"C:\\DIR\\", "Must specify a file name"},
    {"C:\\DIR\\X.QVR", nullptr},
    {"c:\\dir\\x.qvr", nullptr},
    {"C:X.QVR", nullptr},
    {"A-B_C9", nullptr},
    {"1:X", "Invalid drive specified."},
    {"CC:X", "Invalid drive specified."},
    {":X", "Invalid drive specified."},
    {"A.B.C", "Multiple periods not allowed"},
    {"C:\\D.E.F", "Multiple periods not allowed"},
    {"A.B\\C.D", "Invalid path specified."},
    {"A.B\\C", "Invalid path specified."},
    {"DIR\\\\X", "Invalid path specified."},
    {"\\DIR\\X", nullptr},
    {"A B", "Invalid characters in file name."},
    {"A/B", "Invalid characters in file name."},
    {"A*.QVR", "Invalid characters in file name."},
    {"\xC4X", "Invalid characters in file name."},
    {"CON.QVR", "Invalid file name."},
    {"C:\\DIR\\PRN.X", "Invalid file name."},
    {"COM1.A", "Invalid file name."},
    {"COM2.A", "Invalid file name."},
    {"LPT1.A", "Invalid file name."},
    {"LPT2.A", "Invalid file name."},
    {"AUX.QVR", "Invalid file name."},
    {"con.qvr", nullptr},
    {"FALCON.QVR", nullptr},
    {"CONX.QVR", nullptr},
    {"COM3.QVR", nullptr},
    {"CON", nullptr},
    {"CON\\X.QVR", nullptr},
};

TEST(FileNameCheckTest, EachCaseGivesItsMessage) {
  for (const Case& c : NAME_CASES) {
    shown.clear();
    const int ok = file_name_check_to(c.text, capture);
    if (!c.message) {
      EXPECT_EQ(ok, 1) << '"' << c.text << '"';
      // The streamed text is evaluated only when the expectation fails, so shown[0] is not read
      // from an empty list.
      EXPECT_TRUE(shown.empty()) << '"' << c.text << "\" showed " << shown[0].line1;
      continue;
    }
    EXPECT_EQ(ok, 0) << '"' << c.text << '"';
    // ASSERT leaves the test here, since the lines below read shown[0].
    ASSERT_EQ(shown.size(), 1u) << '"' << c.text << '"';
    EXPECT_EQ(shown[0].type, MSG_WAIT);
    EXPECT_EQ(shown[0].line1, c.message) << '"' << c.text << '"';
    EXPECT_EQ(shown[0].line2, "");
  }
}

// Full paths that pass the general check are refused here for their separators, while faults of
// the general check keep their own message: ".." still reports its periods.
TEST(FileNameCheckTest, BaseNameRefusesPaths) {
  const Case cases[] = {
      {"PERS1.QVR", nullptr},
      {"PERS1", nullptr},
      {"C:\\DIR\\X.QVR", "Invalid characters in file name."},
      {"\\X", "Invalid characters in file name."},
      {"C:X", "Invalid characters in file name."},
      {"..", "Multiple periods not allowed"},
      {"ABCDEFGHI", "File name invalid, too many chars."},
      {"CON.X", "Invalid file name."},
  };
  for (const Case& c : cases) {
    shown.clear();
    const int ok = file_base_name_check(c.text, capture);
    EXPECT_EQ(ok, c.message ? 0 : 1) << '"' << c.text << '"';
    if (c.message) {
      ASSERT_EQ(shown.size(), 1u) << '"' << c.text << '"';
      EXPECT_EQ(shown[0].line1, c.message) << '"' << c.text << '"';
    } else {
      EXPECT_TRUE(shown.empty()) << '"' << c.text << '"';
    }
  }
}

}  // namespace
