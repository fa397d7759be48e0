// The listing file: DOS text line ends, written whole or not at all.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>

#include "print/print_testutil.h"
#include "print/printout.h"

namespace {

// Generates printouts into a scratch drive and checks the bytes and files left behind. The
// successful runs compare the file with the same listing written to a string and check that an old
// file is replaced. The failing runs use a missing directory or a lowered file-size limit, and
// feed the Enter key that each message box waits for.
class ListingFileTest : public PrintScreenTest {};

// A file-size limit for the process while it lives: writes past it fail with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process; ignored, it lets the write return an error instead.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = saved_;
    // Only the soft limit is lowered, so the destructor may raise it again without privileges.
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~FileSizeLimit() {
    // The limit goes back first, so that no write can meet the low limit with the default signal
    // action restored.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

std::unique_ptr<Personality> big_personality() {
  auto p = print_fixture_personality();
  // Slots 0 and 1 alternate through the rest of the array, which makes the listing long without
  // new fixture data.
  for (int i = 2; i < SYSTEM_CAPACITY; ++i) p->systems[i] = p->systems[i % 2];
  section_count_set(*p, Section::systems, SYSTEM_CAPACITY);
  return p;
}

}  // namespace

TEST_F(ListingFileTest, WrittenWithCrLfLineEnds) {
  auto p = print_fixture_personality();
  ASSERT_EQ(printout_generate("C:\\ALPHA.LST", *p, PRINT_FORMAT_BRIEF), 1);
  const std::string bytes = drive->read("ALPHA.LST");
  // Form feed, CR and LF make 3 bytes, the blanks 67, and "Page 1" with two CR LF pairs 10.
  EXPECT_EQ(bytes.substr(0, 3 + 67 + 10), "\f\r\n" + std::string(67, ' ') + "Page 1\r\n\r\n");

  ListingString s;
  Listing out(s);
  printout_write(out, *p, PRINT_FORMAT_BRIEF);
  std::string dos;
  for (char c : s.text()) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(bytes, dos);
  EXPECT_EQ(drive->temp_files(), 0);
  EXPECT_TRUE(fake->beeps == 0) << "no waiting message on success";
}

TEST_F(ListingFileTest, ReplacesAnOldListing) {
  drive->put("ALPHA.LST", "old listing");
  auto p = print_fixture_personality();
  ASSERT_EQ(printout_generate("C:\\ALPHA.LST", *p, PRINT_FORMAT_FULL), 1);
  EXPECT_EQ(drive->read("ALPHA.LST").substr(0, 1), "\f");
}

TEST_F(ListingFileTest, OpenFailureSaysSo) {
  auto p = print_fixture_personality();
  keys({BIOS_ENTER});
  EXPECT_EQ(printout_generate("C:\\NODIR\\ALPHA.LST", *p, PRINT_FORMAT_BRIEF), 0);
  EXPECT_TRUE(saw("Cannot open temporary file for write."));
}

TEST_F(ListingFileTest, FailurePartWayKeepsTheOldFile) {
  drive->put("ALPHA.LST", "old listing");
  auto p = big_personality();
  keys({BIOS_ENTER, BIOS_ENTER});
  int result;
  {
    // The limit lies above the writer's 4096-byte buffer, so a first block can go out before a
    // later one fails. The inner scope lifts the limit before the checks run.
    FileSizeLimit limit(6000);  // the full listing of 64 systems is far longer
    result = printout_generate("C:\\ALPHA.LST", *p, PRINT_FORMAT_FULL);
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(drive->read("ALPHA.LST"), "old listing");
  EXPECT_EQ(drive->temp_files(), 0);
  EXPECT_TRUE(saw("Cannot open temporary file for write."));

  // Nothing there before: nothing there after.
  {
    FileSizeLimit limit(6000);
    result = printout_generate("C:\\NEW.LST", *p, PRINT_FORMAT_FULL);
  }
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(drive->exists("NEW.LST"));
  EXPECT_EQ(drive->temp_files(), 0);
  EXPECT_TRUE(fake->keys.empty());
}
