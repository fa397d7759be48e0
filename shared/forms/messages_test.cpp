// The editor's message catalogue in both editions, and the box it shows.
#include "shared/forms/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/forms/forms_testutil.h"

namespace {

// Checks the catalogue's texts in both editions, then the box built from them. The two lookup
// tests walk tables of codes with the expected text for each edition, including codes that must
// give an empty string. The box test runs the show functions on the fake screen, captures the
// screen text while the box waits for its key, and compares single rows of it.
constexpr const char* SAME = "=";  // the 3.0 text is the current one

TEST(EditorMessages, FirstLinesOfBothEditions) {
  struct Case {
    int code;
    const char* current;
    const char* v3;
  };
  // An empty string means that the edition lacks the code, as with 75 and 199. Among the codes at
  // the end, 9, 112, 220 and 255 are known as detail codes, so they also prove that the first-line
  // lookup does not reach into the other table.
  const Case cases[] = {
      {1, "Error: File does not exist", SAME},
      {2, "Error: Reading file header", SAME},
      {3, "Error: Wrong file type", SAME},
      {4, "Error: Reading file", SAME},
      {5, "Error: File header checksum error", SAME},
      {6, "Error: Writing file header", SAME},
      {7, "Error: Writing file data", SAME},
      {8, "Error:  This is an older file format   ", SAME},
      {10, "Error: Unable to open file", SAME},
      {75, "", "Error: Invalid Comm Port"},
      {100, "Can not Page Up", SAME},
      {101, "Can not Page Down", SAME},
      {110, "Error: Must contain at least 1 entry to be valid", SAME},
      {111, "Must be a valid entry in the set", SAME},
      {199, "Valid Hang Time range is 0 to 30, or INF", ""},
      {200, "Frequency out of range", SAME},
      {201, "Home Channel is invalid", SAME},
      {202, "Emergency Channel is invalid", SAME},
      {203, "Priority Channel is invalid", SAME},
      {204, "Priority 1 Channel is invalid", SAME},
      {205, "Priority 2 Channel is invalid", SAME},
      {206, "Invalid Site ID", SAME},
      {207, "Invalid Tonelock entered", SAME},
      {208, "Invalid Remote System", SAME},
      {209, "Invalid Home System", SAME},
      {210, "Invalid Emergency System", SAME},
      {211, "Invalid Mobile Test Unit", SAME},
      {212, "Invalid number of agencies", SAME},
      {213, "Invalid number of fleets", SAME},
      {214, "Invalid characers in name", SAME},
      {215, "Valid range is 1 to 199, or MAX", SAME},
      {216, "Valid range for Group ID is 1 to 2048", SAME},
      {217, "Valid range is 0 to 31, or OFF", SAME},
      {218, "Invalid Priority Group", SAME},
      {219, "Invalid Emergency Group", SAME},
      {250, "Valid Range is 0 to 7", SAME},
      {251, "Valid Range is 0 to 15", SAME},
      {252, "Valid Range is 0 to 31", SAME},
      {253, "Valid Range is 0 to 128", SAME},
      {254, "Valid Range is 0 to 16383", "Valid Range is 0 to 16382"},
      {256, "Valid Range is 1 to 8", SAME},
      {257, "Valid Range is 0 to 16382", ""},
      // Codes that give an empty first line.
      {0, "", SAME},
      {9, "", SAME},
      {11, "", SAME},
      {112, "", SAME},
      {220, "", SAME},
      {255, "", SAME},
      {258, "", SAME},
      {-1, "", SAME},
  };
  for (const Case& c : cases) {
    // This compares pointers, not characters, so a row must use the SAME constant itself to stand
    // for the current text.
    const char* v3 = c.v3 == SAME ? c.current : c.v3;
    EXPECT_STREQ(editor_message_line1(c.code, MessageEdition::CURRENT), c.current) << c.code;
    EXPECT_STREQ(editor_message_line1(c.code, MessageEdition::V3), v3) << c.code;
  }
}

TEST(EditorMessages, SecondLinesOfBothEditions) {
  struct Case {
    int detail;
    const char* current;
    const char* v3;
  };
  // Codes 1, 8, 110 and 254 have first lines only and must give nothing here. Details 220 and 221
  // belong to the current edition alone.
  const Case cases[] = {
      {9, "This file format is no longer supported", SAME},
      {111, "Must be a valid entry in the set", SAME},
      {112, "Must be a valid system name in the personality", SAME},
      {113, "Must be a valid group in the group set", SAME},
      {220, "This is a MS DOS reserved name", ""},
      {221, "This name can not contain spaces", ""},
      {255, "Valid Range is 1 to 31", SAME},
      {0, "", SAME},
      {1, "", SAME},
      {8, "", SAME},
      {110, "", SAME},
      {254, "", SAME},
  };
  for (const Case& c : cases) {
    const char* v3 = c.v3 == SAME ? c.current : c.v3;
    EXPECT_STREQ(editor_message_line2(c.detail, MessageEdition::CURRENT), c.current) << c.detail;
    EXPECT_STREQ(editor_message_line2(c.detail, MessageEdition::V3), v3) << c.detail;
  }
}

class EditorMessageBox : public FakeScreenTest {};

TEST_F(EditorMessageBox, ShowsBothLinesAndWaitsForAKey) {
  struct Case {
    int code, detail;
    bool v3;
    // The box starts at screen row 10 and puts its first line on its own row 2, hence 12. The
    // texts are searched for within the row, so the spaces at the end of code 8 are left out.
    const char* line1;  // screen row 12
    const char* line2;  // screen row 13; null: no second line
  };
  // Code 75 exists only in the 3.0 catalogue, so its case fails if the v3 function looks in the
  // current one. Code 9 with detail 255 gives the opposite mix: an empty first line above a real
  // second one.
  const Case cases[] = {
      {8, 9, false, "Error:  This is an older file format",
       "This file format is no longer supported"},
      {8, 9, true, "Error:  This is an older file format",
       "This file format is no longer supported"},
      {1, 0, true, "Error: File does not exist", nullptr},
      {9, 255, false, "", "Valid Range is 1 to 31"},
      {75, 0, true, "Error: Invalid Comm Port", nullptr},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The hook runs at the key read, when the box is complete and its prompt is showing. It writes
    // to this pass's string, so each pass installs a new one.
    fake->before_read = [&](FakeScreen& f) { shown = f.screen_text(); };
    keys({BIOS_ENTER});
    // The fake's count runs on over the passes, so the test compares the difference.
    const int beeps = fake->beeps;
    EXPECT_EQ(
        c.v3 ? editor_message_show_v3(c.code, c.detail) : editor_message_show(c.code, c.detail), 1);
    EXPECT_EQ(fake->beeps, beeps + 1);
    EXPECT_TRUE(fake->keys.empty());
    // Steps past r newlines to reach the row: row(12) begins just after the twelfth.
    auto row = [&](int r) {
      size_t at = 0;
      for (int i = 0; i < r; ++i) at = shown.find('\n', at) + 1;
      return shown.substr(at, shown.find('\n', at) - at);
    };
    EXPECT_NE(row(12).find(c.line1), std::string::npos) << c.code;
    // Searching for an empty string succeeds in any row, so this case needs a check of its own.
    // The box covers columns 10 to 70 with the frame at both ends; from column 11 the first
    // character that is not a space must be the right side at 70.
    if (c.line1[0] == '\0') {
      EXPECT_EQ(row(12).find_first_not_of(' ', 11), 70u) << "an empty first line";
    }
    if (c.line2) {
      EXPECT_NE(row(13).find(c.line2), std::string::npos) << c.detail;
      EXPECT_NE(row(15).find("Press enter to continue."), std::string::npos);
    } else {
      // Without a second line the prompt moves up from box row 5 to 4, which is screen row 14.
      EXPECT_NE(row(14).find("Press enter to continue."), std::string::npos) << "one line only";
    }
  }
}

}  // namespace
