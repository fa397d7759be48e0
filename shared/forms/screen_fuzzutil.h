// The fake screen for fuzz targets of screens that read files: an 80x25 FakeScreen on a
// FakeClock, its keys scripted from input bytes (one byte a key, from the keys that move
// through a viewer and a few others). When the script runs dry the program sees its
// input end, so every loop ends.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>

#include "platform/clock.h"
#include "platform/keys.h"
#include "shared/forms/engine.h"
#include "shared/forms/screen.h"
#include "shared/forms/screen_fake.h"

class FuzzScreen {
 public:
  FuzzScreen() {
    key_table_reset();
    form_help_install(nullptr);
    clock_install(&clock_);
    auto screen = std::make_unique<FakeScreen>();
    fake = screen.get();
    if (!screen_start_on(std::move(screen), SCREEN_MODE_COLOUR) || !screen_windows_create())
      std::abort();
  }
  ~FuzzScreen() {
    screen_end();
    clock_install(nullptr);
  }
  FuzzScreen(const FuzzScreen&) = delete;
  FuzzScreen& operator=(const FuzzScreen&) = delete;

  // One key for each byte.
  void keys(std::span<const uint8_t> bytes) {
    static constexpr int KEYS[] = {
        BIOS_HOME, BIOS_END,   BIOS_PGUP, BIOS_PGDN,       BIOS_UP,
        BIOS_DOWN, BIOS_ENTER, BIOS_ESC,  BIOS_F1 + 0x800, 'x',
        BIOS_LEFT, BIOS_RIGHT, BIOS_TAB,  BIOS_F1 + 0x900, BIOS_SHIFT_F1 + 0x800};
    for (uint8_t b : bytes) fake->push(KEYS[b % std::size(KEYS)]);
  }

  FakeScreen* fake = nullptr;

 private:
  FakeClock clock_;
};
