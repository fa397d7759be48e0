// The percentage display of a send: it follows what the radio acknowledges, so it moves
// frame by frame (not chunk by chunk), and off a terminal it prints a line at every 25 %.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "radio/io/code_testutil.h"
#include "radio/io/session.h"
#include "radio/link/radio_commands.h"

namespace {

constexpr const char* FLASH_WORDS = "Writing flash data.    Percent Transmitted:       ";

// What the display showed, and when (on the link's clock).
struct Shown {
  uint64_t at_ns;
  std::string cell;
};

struct Recorder {
  PercentProgress progress{FLASH_WORDS};
  FakeVideo* video = nullptr;
  std::vector<Shown> shown;
};

void recording_percent(Link& link, const char* text, void* context) {
  auto* r = static_cast<Recorder*>(context);
  progress_percent(link, text, &r->progress);
  const std::string cell = r->video->text(12, 63, 3);
  if (r->shown.empty() || r->shown.back().cell != cell)
    r->shown.push_back({clock_current().monotonic_ns(), cell});
}

// A 20000-byte flash image written at 9600 baud to the paced simulated radio: the link
// reads it in chunks of 5120 bytes, yet the percentage on the screen changes at least
// once a second from the first frame to the last, and ends at 100.
TEST(Progress, APacedWriteAt9600MovesThePercentageEverySecond) {
  CodeDrive drive;
  ASSERT_TRUE(drive.put("C:\\WORK.FL", Bytes(20000, 0x5A)));
  SimProfile profile;
  profile.max_rate_index = 4;  // the radio goes no higher than 9600
  CodeRadio radio(drive.run, profile);
  ASSERT_EQ(radio.open(), 1);
  ASSERT_EQ(drive.run.link.baud, 9600u);

  Recorder r;
  r.video = &drive.video;
  ASSERT_TRUE(
      link_status_ok(flash_data_write(drive.run.link, "C:\\WORK.FL", recording_percent, &r)));
  ASSERT_GE(r.shown.size(), 20u);
  EXPECT_EQ(r.shown.back().cell, "100");
  for (size_t i = 1; i < r.shown.size(); ++i) {
    EXPECT_LE(r.shown[i].at_ns - r.shown[i - 1].at_ns, 1'000'000'000u)
        << r.shown[i - 1].cell << " -> " << r.shown[i].cell;
    EXPECT_GT(std::stoi(r.shown[i].cell), std::stoi(r.shown[i - 1].cell));
  }
}

// Off a terminal: one line a quarter in the box's own words, only after acknowledged
// frames (a NAK or SYN moves nothing), none when the process shows no messages.
TEST(Progress, OffATerminalALineAtEveryQuarter) {
  struct Step {
    const char* reply;   // the text the sender passes: "%\b" / "\\\b" ACK, "*\b", "-\b"
    uint32_t remaining;  // bytes still waiting in the ring after that frame
  };
  // 1000 bytes read into the ring at once; frames of 200 bytes.
  const std::vector<Step> steps = {{"\\\b", 800}, {"*\b", 600},  {"%\b", 600},
                                   {"-\b", 200},  {"\\\b", 400}, {"%\b", 0}};
  struct Case {
    bool messages_shown;
    std::string expected;
  };
  const Case cases[] = {
      {true,
       "Writing flash data.    Percent Transmitted: 25\n"
       "Writing flash data.    Percent Transmitted: 50\n"
       "Writing flash data.    Percent Transmitted: 75\n"
       "Writing flash data.    Percent Transmitted: 100\n"},
      {false, ""},
  };
  for (const Case& c : cases) {
    FakeVideo page(false);
    video_install(&page);
    qvrio_run().cl.options.messages_shown = c.messages_shown;
    Link link;
    link.progress.expected_total = 1000;
    link.progress.transferred = 1000;
    PercentProgress progress{FLASH_WORDS};
    std::vector<std::string> after;
    testing::internal::CaptureStderr();
    for (const Step& s : steps) {
      link.sender.remaining = static_cast<uint16_t>(s.remaining);
      progress_percent(link, s.reply, &progress);
      after.push_back(std::to_string(progress.acknowledged));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    EXPECT_EQ(after, (std::vector<std::string>{"200", "200", "400", "400", "600", "1000"}));
    video_install(nullptr);
    qvrio_run() = QvrioRun{};
  }
}

}  // namespace
