// Status texts, exactly as the operator sees them.
#include <gtest/gtest.h>

#include "radio/link/link_status.h"

namespace {

TEST(LinkStatus, Texts) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {
      {0, "Successful"},
      {5, "Protocol- Canceled by receiver "},
      {7, "Protocol- Terminate transmission "},
      {8, "Protocol- Transmit error "},
      {9, "Protocol initialization error "},
      {10, "Radio- Programmed successfully "},
      {18, "Radio- Trasnmit error"},
      {23, "Radio- Baud rate has changed"},
      {60, "PC- Timeout, radio not responding"},
      {62, "PC- Abort, message cancelled"},
      {67, "PC- Radio flash sw group number is newer than file's group"},
      {80, "Radio- KXTR radio returned an unreconized responce"},
      {82, "PC- radio FLASH problem OR RAM loader not found"},
      {1, "Unknown error code"},
      {24, "Unknown error code"},
      {49, "Unknown error code"},
      {72, "PC- Radio EEPROM table chain is damaged"},
      {73, "Unknown error code"},
      {79, "Unknown error code"},
      {83, "Unknown error code"},
      {-1, "Unknown error code"},
      {65535, "Unknown error code"},
  };
  for (const Case& c : cases) EXPECT_STREQ(link_status_text(c.code), c.text) << c.code;
}

TEST(LinkStatus, MessageForm) {
  EXPECT_EQ(link_status_message(5), "Protocol- Canceled by receiver  (5)");
  EXPECT_EQ(link_status_message(60), "PC- Timeout, radio not responding (60)");
  EXPECT_EQ(link_status_message(99), "Unknown error code (99)");
  EXPECT_TRUE(link_status_ok(0));
  EXPECT_TRUE(link_status_ok(10));
  EXPECT_FALSE(link_status_ok(23));
}

}  // namespace
