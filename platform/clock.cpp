// The system clock, the clock in use, and BIOS tick arithmetic.
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr uint64_t NS_PER_S = 1000000000ull;

class SystemClock : public Clock {
 public:
  uint64_t monotonic_ns() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * NS_PER_S + static_cast<uint64_t>(ts.tv_nsec);
  }

  void sleep_until_ns(uint64_t t) override {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(t / NS_PER_S);
    ts.tv_nsec = static_cast<long>(t % NS_PER_S);
    // An absolute deadline: a signal that interrupts the sleep does not stretch it.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
  }

  LocalDateTime local_now() override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm parts{};
    time_t secs = ts.tv_sec;
    LocalDateTime d;
    if (localtime_r(&secs, &parts) == nullptr) return d;
    d.year = parts.tm_year + 1900;
    d.month = parts.tm_mon + 1;
    d.day = parts.tm_mday;
    d.hour = parts.tm_hour;
    d.minute = parts.tm_min;
    d.second = parts.tm_sec > 59 ? 59 : parts.tm_sec;  // a leap second shows as :59
    d.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
    return d;
  }
};

Clock* g_installed = nullptr;

}  // namespace

Clock& clock_system() {
  static SystemClock clock;
  return clock;
}

Clock& clock_current() {
  return g_installed ? *g_installed : clock_system();
}

void clock_install(Clock* c) {
  g_installed = c;
}

uint32_t clock_ticks() {
  Wide ns = clock_current().monotonic_ns();
  return static_cast<uint32_t>(ns * TICK_NS_DEN / TICK_NS_NUM);
}

uint64_t clock_ticks_to_ns(uint32_t n) {
  // Rounded up, so that waiting n ticks' worth of nanoseconds always sees n more ticks.
  Wide num = static_cast<Wide>(n) * TICK_NS_NUM + (TICK_NS_DEN - 1);
  return static_cast<uint64_t>(num / TICK_NS_DEN);
}

void clock_sleep_centiseconds(uint32_t n) {
  Clock& c = clock_current();
  c.sleep_until_ns(c.monotonic_ns() + static_cast<uint64_t>(n) * (NS_PER_S / 100));
}
