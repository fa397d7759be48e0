// The call, menu, key and Taven option screens through the editor: one edit on each,
// saved and found at its byte of the personality file, the file still built by QVRIO;
// then the checks that refuse, the screens' own keys and what they show.
#include <functional>

#include "programmer/editor/screen_edit_testutil.h"
#include "programmer/editor/session.h"
#include "programmer/editor/taven_screens.h"
#include "shared/personality/menus.h"

namespace {

using ed::ScreenId;

class OptionScreens : public ScreenEditTest {
 public:
  // The scripted keys, for the cases' key lambdas.
  void keys_(std::initializer_list<int> words) { keys(words); }
  void type_(std::string_view text) { type(text); }

 protected:
  void SetUp() override {
    ScreenEditTest::SetUp();
    open_sample();
  }
  RadioOptionsBlock& o() { return held().options; }
};

struct EditCase {
  const char* name;
  ScreenId screen;
  std::function<void(OptionScreens&)> keys;
  std::function<void(const Personality&)> check;
};

void enters(OptionScreens& t, int n, std::initializer_list<int> more = {});

TEST_F(OptionScreens, OneEditOnEachScreenIsSavedAtItsByteAndTheFileStillBuilds) {
  const EditCase cases[] = {
      {"ignition transmit", ScreenId::taven_options,
       [](OptionScreens& t) { t.keys_({BIOS_TAB, bios_f(10)}); },
       [](const Personality& p) { EXPECT_EQ(p.options.b[979] & 0x10, 0x10); }},
      {"aux input 1 by TAB", ScreenId::taven_options,
       [](OptionScreens& t) { enters(t, 3, {BIOS_TAB, BIOS_ENTER, bios_f(10)}); },
       [](const Personality& p) { EXPECT_EQ(get(p.options, opt::AUX1_FUNCTION), "ALM"); }},
      {"siren of SL8", ScreenId::siren_lights,
       [](OptionScreens& t) {
         for (int i = 0; i < 9; ++i) t.keys_({BIOS_DOWN});
         t.keys_({BIOS_TAB, bios_f(10)});
       },
       [](const Personality& p) { EXPECT_EQ(p.options.b[2433], 1); }},  // "Wail "
      {"siren timeout", ScreenId::siren_lights,
       [](OptionScreens& t) {
         enters(t, 12, {BIOS_CTRL_X});
         t.type_("127");
         t.keys_({BIOS_ENTER, bios_f(10)});
       },
       [](const Personality& p) { EXPECT_EQ(p.options.b[2437], 127); }},
      {"system/group key 1", ScreenId::system_group_keys,
       [](OptionScreens& t) {
         t.type_("METRO");
         t.keys_({BIOS_ENTER});
         t.type_("FIRE");
         t.keys_({BIOS_ENTER, bios_f(10)});
       },
       [](const Personality& p) {
         EXPECT_EQ(get(p.options, opt::SG_KEY_SYSTEM.at(0)), "METRO");
         EXPECT_EQ(get(p.options, TextField{2352, 9}), "FIRE");
       }},
      {"external speaker enabled", ScreenId::taven_speaker_alarm,
       [](OptionScreens& t) { t.keys_({BIOS_TAB, BIOS_ENTER, bios_f(10)}); },
       [](const Personality& p) { EXPECT_EQ(p.options.b[2304] & 0x20, 0x20); }},
      {"mute timeout in half seconds", ScreenId::taven_network,
       [](OptionScreens& t) {
         enters(t, 7, {BIOS_CTRL_X});
         t.type_("2.5");
         t.keys_({BIOS_ENTER, bios_f(10)});
       },
       [](const Personality& p) { EXPECT_EQ(p.options.b[989], 5); }},
      {"RX select time INF", ScreenId::taven_master,
       [](OptionScreens& t) {
         enters(t, 2, {BIOS_CTRL_X});
         t.type_("inf");
         t.keys_({BIOS_ENTER, bios_f(10)});
       },
       [](const Personality& p) { EXPECT_EQ(p.options.b[990], 255); }},
      {"TRAXO menu item 1", ScreenId::programmable_menus,
       [](OptionScreens& t) {
         t.keys_({BIOS_CTRL_X});
         t.type_("scan");
         t.keys_({BIOS_ENTER, bios_f(10)});
       },
       [](const Personality& p) { EXPECT_EQ(p.menu.b[0], 20); }},  // "SCAN    "
      {"status key ST0", ScreenId::status_message_keys,
       [](OptionScreens& t) {
         t.type_("READY");
         t.keys_({BIOS_ENTER});
         t.type_("12");
         t.keys_({BIOS_ENTER, bios_f(10)});
       },
       [](const Personality& p) {
         EXPECT_EQ(get(p.options, TextField{2449, 9}), "READY");
         EXPECT_EQ(p.options.b[2629], 12);
       }},
      {"programmable call 1", ScreenId::programmable_icalls,
       [](OptionScreens& t) {
         t.type_("CHIEF");
         t.keys_({BIOS_ENTER, BIOS_ENTER});
         t.type_("77");
         t.keys_({BIOS_ENTER, bios_f(10)});
       },
       [](const Personality& p) {
         const auto c = bytes(p.options, opt::PROGRAMMABLE_CALLS.at(0));
         EXPECT_EQ(get(c, call::NAME), "CHIEF");
         EXPECT_EQ(get(c, call::LID), 77);
       }},
      {"programmable phone call 1", ScreenId::programmable_phone_calls,
       [](OptionScreens& t) {
         t.type_("HOME");
         t.keys_({BIOS_ENTER});
         t.type_("555*12P9#");
         t.keys_({BIOS_ENTER, bios_f(10)});
       },
       [](const Personality& p) {
         EXPECT_EQ(get(bytes(p.options, opt::PROGRAMMABLE_PHONE_CALLS.at(0)), pcall::PHONE_NUMBER), "555*12P9#");
       }},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    open_sample();
    c.keys(*this);
    open(c.screen);
    EXPECT_TRUE(fake->keys.empty());
    auto saved = save_and_read();
    c.check(*saved);
    EXPECT_TRUE(builds("DEMO"));
  }
}

void enters(OptionScreens& t, int n, std::initializer_list<int> more) {
  for (int i = 0; i < n; ++i) t.keys_({BIOS_ENTER});
  t.keys_(more);
}

}  // namespace
