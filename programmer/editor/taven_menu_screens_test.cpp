// The call, menu, key and Taven option screens through the editor: one edit on each,
// saved and found at its byte of the personality file, the file still built by QVRIO;
// then the checks that refuse, the screens' own keys and what they show.
#include <functional>

#include "programmer/editor/screen_edit_testutil.h"
#include "programmer/editor/session.h"
#include "programmer/editor/taven_screens.h"
#include "shared/personality/menus.h"
#include "shared/personality/utils.h"

namespace {

using ed::ScreenId;

// The case tables' lambdas and the free function enters get the fixture as a plain OptionScreens&,
// so they can use its public members only; keys_ and type_ hand their arguments on to keys and
// type for them.
class OptionScreens : public ScreenEditTest {
 public:
  // The scripted keys, for the cases' key lambdas.
  void keys_(std::initializer_list<int> words) { keys(words); }
  void type_(std::string_view text) { type(text); }

 protected:
  RadioOptionsBlock& o() { return p().options; }
};

// keys runs before the screen opens and only queues input; check runs after the save, on the
// personality read back from the file rather than the one in the session.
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
       [](OptionScreens& t) {
         // The cursor starts on the first field, Transmit, which is bit 4 of its flag byte: one
         // Tab sets it, hence the mask 0x10 below.
         t.keys_({BIOS_TAB, bios_f(10)});
       },
       [](const Personality& p) { EXPECT_EQ(p.options.b[979] & 0x10, 0x10); }},
      {"aux input 1 by TAB", ScreenId::taven_options,
       [](OptionScreens& t) {
         // Three Enters pass Transmit, Hookswitch Option and External Alarm, in the order of the
         // field table, to reach Aux Input 1. A field added in front of it would change the count.
         enters(t, 3, {BIOS_TAB, BIOS_ENTER, bios_f(10)});
       },
       [](const Personality& p) { EXPECT_EQ(get(p.options, opt::AUX1_FUNCTION), "ALM"); }},
      {"siren of SL8", ScreenId::siren_lights,
       [](OptionScreens& t) {
         // The cursor starts in the WAIL row; nine Downs pass YLP and SL1 to SL7 and stop in SL8,
         // the tenth row.
         for (int i = 0; i < 9; ++i) t.keys_({BIOS_DOWN});
         t.keys_({BIOS_TAB, bios_f(10)});
       },
       [](const Personality& p) { EXPECT_EQ(p.options.b[2433], 1); }},  // "Wail "
      {"siren timeout", ScreenId::siren_lights,
       [](OptionScreens& t) {
         // Enter goes along the first table row: Siren, nine lights, Cancel and Mode make 1 + 9 +
         // 1 + 1 = 12 fields before Timeout.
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
       [](OptionScreens& t) {
         t.keys_({BIOS_TAB, BIOS_ENTER, bios_f(10)});
       },
       [](const Personality& p) { EXPECT_EQ(p.options.b[2304] & 0x20, 0x20); }},
      {"mute timeout in half seconds", ScreenId::taven_network,
       [](OptionScreens& t) {
         // Seven fields come before Mute Timeout. The byte counts half seconds, so 2.5 is stored
         // as 2.5 * 2 = 5.
         enters(t, 7, {BIOS_CTRL_X});
         t.type_("2.5");
         t.keys_({BIOS_ENTER, bios_f(10)});
       },
       [](const Personality& p) { EXPECT_EQ(p.options.b[989], 5); }},
      {"RX select time INF", ScreenId::taven_master,
       [](OptionScreens& t) {
         // Lower case is taken as INF too, which is stored as 255; the longest time, 127 seconds,
         // makes 254, so the two cannot be confused.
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
         EXPECT_EQ(get(bytes(p.options, opt::PROGRAMMABLE_PHONE_CALLS.at(0)), pcall::PHONE_NUMBER),
                   "555*12P9#");
       }},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The sample is opened anew for each case, and the keys are queued before open, because open
    // runs the screen until the script leaves it.
    open_sample();
    c.keys(*this);
    open(c.screen);
    // A key left over would mean that the screen closed earlier than the script expected.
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

// Each case types one refused value (the box read away), types the value's own text back
// and leaves: the value stored stays as it was.
TEST_F(OptionScreens, TheChecksRefuseWithTheirMessages) {
  struct Case {
    const char* name;
    ScreenId screen;
    int enters;         // to the field
    const char* text;   // typed after Ctrl-X
    const char* shown;  // the value's text, typed back before leaving
    const char* message;
    size_t at;  // the options byte that keeps its value (menus: the menu byte)
    // For a menu case, at counts from the start of the menu block: 0 is the first TRAXO item and
    // 20 the first conventional one.
    bool menu;
  };
  // Several values lie just past a limit: 248 after 247, 31 after 30, 0 before 0.5. An alarm
  // output refuses 7 though the speaker output takes it, and 1.25 lies between two half-second
  // steps.
  const Case cases[] = {
      {"status ID 248", ScreenId::status_message_keys, 1, "248", "", "A valid ID is 0 to 247", 2629,
       false},
      {"select time 31", ScreenId::status_message_keys, 19, "31", "2",
       "Valid Select Time range is 0 to 30", 2446, false},
      {"hang time 31", ScreenId::status_message_keys, 10, "31", "10",
       "Valid Hang Time range is 0 to 30, or INF", 2445, false},
      {"siren timeout 0", ScreenId::siren_lights, 12, "0", "8",
       "Error: Valid range is 0 to 127 seconds.", 2437, false},
      {"speaker output 3", ScreenId::taven_speaker_alarm, 3, "3", "",
       "Valid Ouput entry is 1, 2 or 7", 2441, false},
      {"alarm output 7", ScreenId::taven_speaker_alarm, 5, "7", "1",
       "Valid External Alarm Ouput is 1 or 2", 2440, false},
      {"power up volume 32", ScreenId::taven_network, 6, "32", "5",
       "Valid Power Up Volume is 0 to 31", 988, false},
      {"mute timeout 0", ScreenId::taven_network, 7, "0", "30.0",
       "Valid range is 0.5 to 127.0 seconds in half (.5)", 989, false},
      {"RX select 1.25", ScreenId::taven_master, 2, "1.25", "2.0",
       "Valid range is INF or 0 to 127 sec.", 990, false},
      {"aux input 1 not a key", ScreenId::taven_options, 3, "BOGUS", "",
       "Invalid Taven AUX1 selection entered.", 5145, false},
      {"system of no system", ScreenId::system_group_keys, 0, "NOWHERE", "",
       "Error System & Group Keys:  Invalid System Name.", 2307, false},
      {"group before a system", ScreenId::system_group_keys, 1, "FIRE", "",
       "Error - Must enter a valid System Name", 2352, false},
      {"not a menu item", ScreenId::programmable_menus, 0, "BOGUS", "KEY LOCK",
       "Invalid TRAXO Menu selection entered.", 0, true},
      {"a TRAXO name in the conventional menu", ScreenId::programmable_menus, 2, "GRP  SEL",
       "KEY LOCK", "Invalid Conventional Menu selection entered.", 20, true},
      {"a blank between items", ScreenId::programmable_menus, 0, "", "KEY LOCK",
       "Can not insert blank selections in the Menu", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open_sample();
    const uint8_t before = c.menu ? p().menu.b[c.at] : o().b[c.at];
    for (int i = 0; i < c.enters; ++i) keys({BIOS_ENTER});
    keys({BIOS_CTRL_X});
    type(c.text);
    // The first Enter offers the text and gets the message box, the second reads the box away. The
    // refused text is still in the field, so Ctrl-X clears it and the value's own text goes in;
    // otherwise leaving would be refused as well.
    keys({BIOS_ENTER, BIOS_ENTER, BIOS_CTRL_X});
    type(c.shown);
    keys({BIOS_ESC});
    open(c.screen);
    EXPECT_TRUE(fake->keys.empty());
    EXPECT_TRUE(seen(c.message));
    EXPECT_EQ(c.menu ? p().menu.b[c.at] : o().b[c.at], before);
  }
}

TEST_F(OptionScreens, BackChecksTheWholeScreen) {
  // A status name without its ID, then the ID typed.
  type("READY");
  // Enter takes the name and moves on to the ID. F10 is refused because the ID is blank, Enter
  // reads the box away, and the cursor is then on the ID for the 3 typed next.
  keys({BIOS_ENTER, bios_f(10), BIOS_ENTER});
  type("3");
  keys({BIOS_ENTER, bios_f(10)});
  open(ScreenId::status_message_keys);
  EXPECT_TRUE(seen("Status ST0  is invalid."));
  EXPECT_TRUE(seen("Must enter a valid Status ID"));
  EXPECT_EQ(o().b[2629], 3);
  // A message ID without its name: MSG 1.
  keys({BIOS_DOWN, BIOS_RIGHT, BIOS_RIGHT, BIOS_RIGHT});
  // No Enter follows the 9: F10 has to take the typed text itself before it checks the screen, and
  // only then finds an ID with no name. Left goes from the ID back to the name.
  type("9");
  keys({bios_f(10), BIOS_ENTER, BIOS_LEFT});
  type("NEWS");
  keys({BIOS_ENTER, bios_f(10)});
  open(ScreenId::status_message_keys);
  EXPECT_TRUE(seen("Message  MS1  is invalid."));
  EXPECT_TRUE(seen("Must enter a valid Message name"));
  EXPECT_TRUE(fake->keys.empty());
}

TEST_F(OptionScreens, MenuKeysInsertRemoveAndRestoreTheDefaults) {
  ProgrammableMenu defaults;
  menu_defaults(defaults);
  p().menu = defaults;
  // The first F4 undoes what F3 did, so byte 0 ends as it began. The second F4 acts on item 2,
  // after which byte 1 holds what was item 3, defaults.b[2], and eleven of the twelve items
  // remain.
  keys({bios_f(3),               // a blank item 1, the twelve items one on ...
        bios_f(10), BIOS_ENTER,  // ... Back refused: a gap
        bios_f(4),               // taken out again
        BIOS_DOWN, bios_f(4),    // item 2 taken out
        bios_f(10)});
  open(ScreenId::programmable_menus);
  EXPECT_TRUE(seen("Error: TRAXO Menu is invalid"));
  EXPECT_EQ(p().menu.b[0], defaults.b[0]);
  EXPECT_EQ(p().menu.b[1], defaults.b[2]);
  EXPECT_EQ(menu_item_count(p().menu, 1), 11);
  EXPECT_EQ(p().menu.b[20], defaults.b[20]);  // the other menu as it was
  keys({bios_f(1), bios_f(10)});              // Deflt
  open(ScreenId::programmable_menus);
  EXPECT_EQ(p().menu.b, defaults.b);
  EXPECT_TRUE(fake->keys.empty());
}

TEST_F(OptionScreens, TheOutputsTogether) {
  struct Case {
    const char* name;
    // Changes only what the case needs in a newly opened sample, where both alarms are in use, the
    // first on output 1 and the second on output 2.
    void (*make)(RadioOptionsBlock&);
    const char* message;  // null: the rules hold
  };
  const Case cases[] = {
      {"the defaults", [](RadioOptionsBlock&) {}, nullptr},
      {"speaker on the alarm's output",
       [](RadioOptionsBlock& o) {
         o.b[2304] |= 0x20;
         o.b[2441] = 1;
       },
       "External Alarm Output cannot be defined the same"},
      {"public address on alarm 2's output",
       [](RadioOptionsBlock& o) {
         o.b[2304] |= 0x04;
         o.b[978] = 2;
       },
       "External Alarm2 Output cannot be defined the same"},
      {"a disabled speaker's output is free", [](RadioOptionsBlock& o) { o.b[2441] = 1; }, nullptr},
      {"a disabled alarm's output is free",
       [](RadioOptionsBlock& o) {
         o.b[2304] |= 0x20;
         o.b[2441] = 1;
         // Mode 3 takes the first alarm out of the comparison, so the speaker may have output 1.
         o.b[2182] = 3;
       },
       nullptr},
      {"dual control on another output 1 or 2",
       [](RadioOptionsBlock& o) {
         o.b[2303] |= 0x80;
         // The alarm is on 1 and dual control on 2: different outputs of the pair 1 and 2, which
         // the last rule refuses.
         o.b[993] = 2;
       },
       "If External Alarm and Dual Control use Ouput 1 or 2,"},
      {"dual control on output 7",
       [](RadioOptionsBlock& o) {
         o.b[2303] |= 0x80;
         o.b[993] = 7;
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open_sample();
    c.make(o());
    // The box waits for a key, so an Enter is queued only where a box is expected; a leftover one
    // could go into a later case.
    if (c.message) keys({BIOS_ENTER});
    EXPECT_EQ(ed::taven_outputs_check(o()), c.message ? 0 : 1);
    if (c.message) {
      EXPECT_TRUE(seen(c.message));
    }
  }
}

TEST_F(OptionScreens, TheScreensShowWhatIsStored) {
  // Bit 0 gives Master and bit 4 gives CU B; bit 7 is clear, which is why Dual Control shows
  // Disable below.
  o().b[991] = 0x11;  // radio type Master, controller ID on control unit B
  set(p().header, hdr::BAND_CODE, uint8_t(BAND_LIST[3]));
  keys({bios_f(10)});
  open(ScreenId::taven_network);
  // Window rows 5.., columns 0..: Radio Type at row 6, column 65; Controller ID 10, 31.
  EXPECT_EQ(row_at(0, 5 + 6).substr(65, 6), "Master");
  EXPECT_EQ(row_at(0, 5 + 10).substr(31, 4), "CU B");
  EXPECT_EQ(row_at(0, 5 + 3).substr(24, 7), "Disable");  // dual control
  keys({bios_f(10)});
  open(ScreenId::band_split_info);
  EXPECT_TRUE(seen("150 - 174"));
  keys({BIOS_TAB, bios_f(10)});  // Dual Control enabled: the warning
  // The warning comes when F10 has the field checked, so this Enter, queued after F10, reads it
  // away. The rule only warns: the bit is stored all the same.
  keys({BIOS_ENTER});
  open(ScreenId::taven_network);
  EXPECT_TRUE(seen("Warning: Before Enabling Dual Control, please refer to"));
  EXPECT_EQ(o().b[991] & 0x80, 0x80);
  EXPECT_TRUE(fake->keys.empty());
}

}  // namespace
