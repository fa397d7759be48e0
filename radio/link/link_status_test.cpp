// Status texts, exactly as the operator sees them.
#include "radio/link/link_status.h"

#include <gtest/gtest.h>

namespace {

// Every code the link defines has its text; every other code, negative and beyond 16
// bits included, is "Unknown error code".
TEST(LinkStatus, EveryCodeHasItsText) {
  struct Case {
    int code;
    const char* text;
  };
  // The texts are compared character by character, so trailing spaces and spellings count as they
  // stand: changing one in the link code means changing it here too. The order of the rows is
  // free, since they are only walked from end to end; 72 stands last without effect.
  const Case defined[] = {
      {0, "Successful"},
      {5, "Protocol- Canceled by receiver "},
      {6, "Protocol- Canceled by sender"},
      {7, "Protocol- Terminate transmission "},
      {8, "Protocol- Transmit error "},
      {9, "Protocol initialization error "},
      {10, "Radio- Programmed successfully "},
      {11, "Radio- Comport configuration failed "},
      {12, "Radio- Flash error (erase or 12v)"},
      {13, "Radio- Flash write failed"},
      {14, "Radio- Flash code CRC did not match"},
      {15, "Radio- Canceled by receiver"},
      {16, "Radio- Canceled by sender"},
      {17, "Radio- End of transmission received"},
      {18, "Radio- Trasnmit error"},
      {19, "Radio- Invalid command"},
      {20, "Radio- No application code"},
      {21, "Radio- Application code error"},
      {22, "Radio- EEPROM programming error"},
      {23, "Radio- Baud rate has changed"},
      {50, "PC- Cannot allocate memory"},
      {51, "PC- Cannot open data file"},
      {52, "PC- Cannot read data file"},
      {53, "PC- Cannot write to file"},
      {54, "PC- File not found"},
      {55, "PC- File is larger than radio memory"},
      {56, "PC- Incorrect file type or data is not valid"},
      {57, "PC- Incorrect Tracking data RF band split"},
      {58, "PC- Incorrect Tracking data version"},
      {59, "PC- Tracking data check sum error"},
      {60, "PC- Timeout, radio not responding"},
      {61, "PC- Comport configuration error"},
      {62, "PC- Abort, message cancelled"},
      {63, "PC- Requested personality data does not exist"},
      {64, "PC- EEPROM test failed"},
      {65, "PC- Radio flash sw and file are the same"},
      {66, "PC- Radio type in flash does not match type in file"},
      {67, "PC- Radio flash sw group number is newer than file's group"},
      {68, "PC- Radio flash sw version is newer than file's version"},
      {69, "PC- Radio flash sw revision is newer than file's revision"},
      {70, "PC- Radio flash sw version is older than file's version"},
      {71, "PC- Radio flash sw revision is older than file's revision"},
      {80, "Radio- KXTR radio returned an unreconized responce"},
      {81, "Radio- KXTR radio file contained a bad checksum"},
      {82, "PC- radio FLASH problem OR RAM loader not found"},
      {72, "PC- Radio EEPROM table chain is damaged"},
  };
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, and the streamed code tells
  // which row failed.
  for (const Case& c : defined) EXPECT_STREQ(link_status_text(c.code), c.text) << c.code;
  // Looks a code up in the same table, so a row added above also leaves the sweep for unknown
  // codes below.
  auto is_defined = [&defined](int code) {
    for (const Case& c : defined)
      if (c.code == code) return true;
    return false;
  };
  // Covers the gaps 1 to 4, 24 to 49, 73 to 79 and everything from 83 up to 300. Going past 255
  // also catches a code cut to one byte: 266 would turn into 10 and read as a success.
  for (int code = -2; code <= 300; ++code) {
    if (is_defined(code)) continue;
    EXPECT_STREQ(link_status_text(code), "Unknown error code") << code;
  }
  // These catch a code cut to 16 bits: 65546 would become 10 and -65536 would become 0, both of
  // them success codes.
  for (int code : {65535, 65536 + 10, -65536})
    EXPECT_STREQ(link_status_text(code), "Unknown error code") << code;
}

TEST(LinkStatus, MessageForm) {
  // Two spaces before the bracket: one ends the text of code 5, the other comes from the message
  // format. Code 60 has no trailing space and shows one.
  EXPECT_EQ(link_status_message(5), "Protocol- Canceled by receiver  (5)");
  EXPECT_EQ(link_status_message(60), "PC- Timeout, radio not responding (60)");
  EXPECT_EQ(link_status_message(99), "Unknown error code (99)");
  EXPECT_TRUE(link_status_ok(0));
  EXPECT_TRUE(link_status_ok(10));
  // A changed baud rate is not counted as success, so a caller expecting 23 has to compare for it.
  EXPECT_FALSE(link_status_ok(23));
}

}  // namespace
