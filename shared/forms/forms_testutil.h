// Test fixture for the screen layer and the form engine: a FakeScreen of 80x25 started as
// the screen, the title and key-bar windows made, a FakeClock, the key table and the
// help hook at their defaults. A test whose scripted keys run out fails.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string_view>

#include "platform/clock.h"
#include "platform/keys.h"
#include "shared/forms/engine.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"
#include "shared/forms/screen_fake.h"

class FakeScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    key_table_reset();
    form_help_install(nullptr);
    clock_install(&clock);
    auto screen = std::make_unique<FakeScreen>();
    fake = screen.get();
    fake->on_dry = [] { ADD_FAILURE() << "the scripted keys ran out"; };
    ASSERT_TRUE(screen_start_on(std::move(screen), mode()));
    ASSERT_TRUE(screen_windows_create());
  }
  void TearDown() override {
    screen_end();
    clock_install(nullptr);
    key_table_reset();
    form_help_install(nullptr);
  }
  virtual int mode() const { return SCREEN_MODE_COLOUR; }

  // BIOS key words and typed text, in order.
  void keys(std::initializer_list<int> words) {
    for (int w : words) fake->push(w);
  }
  void type(std::string_view text) { fake->push_text(text); }

  FakeScreen* fake = nullptr;
  FakeClock clock;
};

// BIOS words of keys the tests press (platform/keys.h has the others).
constexpr int bios_f(int n) {
  return BIOS_F1 + (n - 1) * 0x100;
}
constexpr int bios_shift_f(int n) {
  return BIOS_SHIFT_F1 + (n - 1) * 0x100;
}
constexpr int BIOS_CTRL_X = 24;
