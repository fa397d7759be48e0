// BIOS ticks, the installed clock and sleeping on it.
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

class FakeClockTest : public ::testing::Test {
 protected:
  void SetUp() override { clock_install(&fake); }
  void TearDown() override { clock_install(nullptr); }
  FakeClock fake;
};

TEST(TickTest, TickLengths) {
  EXPECT_EQ(clock_ticks_to_ns(0), 0u);
  EXPECT_EQ(clock_ticks_to_ns(1), 54925402u);  // 54925401.15..., rounded up
  EXPECT_NEAR(clock_ticks_to_ns(18) / 1e9, 0.9887, 0.00005);
  // 2^32 - 1 ticks (about 7.5 years) does not overflow.
  EXPECT_NEAR(clock_ticks_to_ns(0xFFFFFFFFu) / 1e9, 4294967295.0 * 65536 / 1193182, 1.0);
}

TEST_F(FakeClockTest, TicksFollowTheInstalledClock) {
  EXPECT_EQ(&clock_current(), &fake);
  EXPECT_EQ(clock_ticks(), 18u);  // 1 s since the fake clock's origin
  fake.advance_ns(1000000000ull);
  EXPECT_EQ(clock_ticks(), 36u);
  // Advancing n ticks always moves the count by exactly n, wherever it starts.
  for (uint64_t offset : {0ull, 1ull, 7777ull, 54925400ull, 123456789ull}) {
    for (uint32_t n : {1u, 18u, 1000u}) {
      FakeClock c;
      c.advance_ns(offset);
      clock_install(&c);
      uint32_t before = clock_ticks();
      c.advance_ticks(n);
      EXPECT_EQ(clock_ticks() - before, n) << "offset " << offset << " n " << n;
    }
  }
}

TEST_F(FakeClockTest, TicksWrapAt32BitsLateInTime) {
  fake.advance_ns(1ull << 62);  // far beyond 2^32 ticks; the product needs 128 bits
  uint32_t before = clock_ticks();
  fake.advance_ticks(5);
  EXPECT_EQ(static_cast<uint32_t>(clock_ticks() - before), 5u);
}

TEST_F(FakeClockTest, SleepingAdvancesTheFakeClock) {
  uint64_t t0 = fake.monotonic_ns();
  clock_sleep_centiseconds(150);
  EXPECT_EQ(fake.monotonic_ns() - t0, 1500000000ull);
  clock_sleep_centiseconds(0);
  EXPECT_EQ(fake.monotonic_ns() - t0, 1500000000ull);
  fake.sleep_until_ns(t0);  // a deadline in the past returns at once
  EXPECT_EQ(fake.monotonic_ns() - t0, 1500000000ull);
}

TEST(SystemClockTest, InstallNullRestoresTheSystemClock) {
  FakeClock f;
  clock_install(&f);
  clock_install(nullptr);
  EXPECT_EQ(&clock_current(), &clock_system());
}

TEST(SystemClockTest, SleepsToAnAbsoluteTimeAndReadsTheDate) {
  Clock& c = clock_system();
  uint64_t t0 = c.monotonic_ns();
  c.sleep_until_ns(t0 + 2000000);
  EXPECT_GE(c.monotonic_ns(), t0 + 2000000);
  clock_sleep_centiseconds(1);
  EXPECT_GE(c.monotonic_ns(), t0 + 12000000);
  LocalDateTime d = c.local_now();
  EXPECT_GE(d.year, 2020);
  EXPECT_TRUE(d.month >= 1 && d.month <= 12);
  EXPECT_TRUE(d.day >= 1 && d.day <= 31);
  EXPECT_TRUE(d.hour >= 0 && d.hour <= 23 && d.minute >= 0 && d.minute <= 59);
  EXPECT_TRUE(d.second >= 0 && d.second <= 59 && d.hundredths >= 0 && d.hundredths <= 99);
}

}  // namespace
