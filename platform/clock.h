// Time for the whole suite: a monotonic clock, the local date, and BIOS timer ticks.
// Everything that waits or stamps a date goes through the installed Clock, so tests can
// run on a FakeClock.
#pragma once
#include <cstdint>

struct LocalDateTime {
  int year = 1980;  // full year
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Nanoseconds on a monotonic time line.
  virtual uint64_t monotonic_ns() = 0;
  // Sleeps until the monotonic time reaches t (returns at once when it already has).
  virtual void sleep_until_ns(uint64_t t) = 0;
  // The local date and time of day.
  virtual LocalDateTime local_now() = 0;
};

// The real clock: CLOCK_MONOTONIC, clock_nanosleep(TIMER_ABSTIME), localtime_r.
Clock& clock_system();
// The clock in use (the system clock unless another is installed).
Clock& clock_current();
// Installs c as the clock in use; nullptr restores the system clock.
void clock_install(Clock* c);

// One BIOS timer tick is 65536/1193182 s, about 54.9 ms (about 18.2 a second).
constexpr uint64_t TICK_NS_NUM = 65536ull * 1000000000ull;
constexpr uint64_t TICK_NS_DEN = 1193182ull;
// Ticks elapsed on the current clock's monotonic time line (wraps at 32 bits).
uint32_t clock_ticks();
// The length of n ticks in nanoseconds.
uint64_t clock_ticks_to_ns(uint32_t n);
// Sleeps for n hundredths of a second on the current clock.
void clock_sleep_centiseconds(uint32_t n);

// A clock for tests: time moves only when told, or when something sleeps on it.
class FakeClock : public Clock {
 public:
  uint64_t monotonic_ns() override { return now_ns_; }
  void sleep_until_ns(uint64_t t) override {
    if (t > now_ns_) now_ns_ = t;
  }
  LocalDateTime local_now() override { return date_; }
  void advance_ns(uint64_t ns) { now_ns_ += ns; }
  void advance_ticks(uint32_t n) { now_ns_ += clock_ticks_to_ns(n); }
  void set_date(const LocalDateTime& d) { date_ = d; }

 private:
  uint64_t now_ns_ = 1000000000ull;
  LocalDateTime date_{};
};
