// The speaker beep and the time delay.
#include "platform/beep.h"
#include "platform/clock.h"
#include "shared/personality/utils.h"

void speaker_beep() {
  platform_beep();
}

uint32_t delay_centiseconds(uint32_t n) {
  constexpr uint64_t NS_PER_CS = 10'000'000ull;
  if (n < 12) n = 12;
  Clock& clock = clock_current();
  const uint64_t start = clock.monotonic_ns();
  const uint64_t deadline = start + n * NS_PER_CS;
  // A sleep can end early (a signal); sleep again to the same deadline.
  uint64_t now = start;
  while ((now = clock.monotonic_ns()) < deadline) clock.sleep_until_ns(deadline);
  return static_cast<uint32_t>((now - start) / NS_PER_CS);
}
