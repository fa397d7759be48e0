// The shared value encodings: half seconds, key selections, name and pool indexes.
#include "radio/codec/tables/table_encodings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "radio/codec/image/codec_testutil.h"
#include "radio/codec/pools/pool_ops.h"

namespace {

// 2.74 and 0.49 show that the value is cut and not rounded, 127.5 is the last time the byte holds
// exactly, and 300 and infinity are held at 255.
TEST(HalfSeconds, TruncatesAndClampsToTheByte) {
  struct Case {
    double seconds;
    uint8_t byte;
  } cases[] = {
      {2.5, 5},          {2.74, 5},
      {63.5, 127},       {0.0, 0},
      {0.49, 0},         {127.5, 255},
      {300.0, 255},      {-1.0, 0},
      {std::nan(""), 0}, {std::numeric_limits<double>::infinity(), 255},
  };
  for (const Case& c : cases) EXPECT_EQ(half_seconds_encode(c.seconds), c.byte) << c.seconds;
  // Plain equality is enough here, since multiples of one half are exact in a double.
  EXPECT_EQ(half_seconds_decode(5), 2.5);
  EXPECT_EQ(half_seconds_decode(127), 63.5);
  EXPECT_EQ(half_seconds_decode(255), 127.5);
}

TEST(KeySelection, EncodesOneToEightAndClampsTheRest) {
  // The place in the array is the selection, so one loop checks both directions.
  const uint8_t encoded[] = {0x00, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
  for (int k = 0; k <= 8; ++k) {
    EXPECT_EQ(key_select_encode(k), encoded[k]) << k;
    EXPECT_EQ(key_select_decode(encoded[k]), k) << k;
  }
  EXPECT_EQ(key_select_encode(9), 0x0F);
  EXPECT_EQ(key_select_encode(255), 0x0F);
  EXPECT_EQ(key_select_encode(-3), 0x00);
  // The high nibble belongs to other fields; low nibbles without the 0x08 still decode.
  EXPECT_EQ(key_select_decode(0x1A), 3);
  EXPECT_EQ(key_select_decode(0x20), 0);
  // The low three bits alone decide: 3 + 1 = 4.
  EXPECT_EQ(key_select_decode(0x03), 4);
}

TEST(NameIndex, FoundNamesAndNone) {
  NameList list;
  name_list_find_or_add(list, "ALPHA");
  name_list_find_or_add(list, "BETA");
  // Indexes count from 0 in the order of adding.
  EXPECT_EQ(name_index_encode(list, "BETA"), 1);
  EXPECT_EQ(name_index_encode(list, "GAMMA"), 0xFF);
  EXPECT_EQ(name_index_encode(list, ""), 0xFF);
  EXPECT_EQ(name_index_decode(list, 0), "ALPHA");  // trailing blanks cut
  // Two names were added, so index 2 is the first beyond the list.
  EXPECT_EQ(name_index_decode(list, 2), "");
  EXPECT_EQ(name_index_decode(list, 0xFF), "");
}

TEST(PoolIndex, FrequenciesThroughThePool) {
  auto image = codec_image();
  // With this step the two frequencies below lie 1 and 3 steps above the base (12,500 and 37,500
  // Hz), so both fall on the raster.
  image->plan.step = 12500;
  ASSERT_EQ(freq_pool_add(*image, freq_hz(806.0125), 806000000, 1, 0, 0), FREQ_POOL_ADDED);
  ASSERT_EQ(freq_pool_add(*image, freq_hz(806.0375), 806000000, 1, 0, 0), FREQ_POOL_ADDED);
  EXPECT_EQ(pool_index_encode(*image, 806.0375, 806000000, 1, 0, 0), 1);
  EXPECT_EQ(pool_index_encode(*image, 806.0375, 806000000, 2, 0, 0), 0xFF);  // other shift
  EXPECT_EQ(pool_index_encode(*image, 0.0, 806000000, 1, 0, 0), 0xFF);
  // Compared in whole hertz, because the decoded double may differ from the literal in its last
  // bits.
  EXPECT_EQ(freq_hz(pool_index_decode(*image, 1, 806000000)), freq_hz(806.0375));
  EXPECT_EQ(pool_index_decode(*image, 0xFF, 806000000), 0.0);
  // The first index beyond the two entries.
  EXPECT_EQ(pool_index_decode(*image, 2, 806000000), 0.0);
}

}  // namespace
