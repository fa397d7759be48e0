// The call screens: a call of a set edited through the editor and saved, Insert, Remove
// and the typing row over the calls of several sets, the paging rule, the programmable
// calls, and the checks of a page of calls.
#include "programmer/editor/call_screens.h"

#include "programmer/editor/screen_edit_testutil.h"
#include "programmer/editor/session.h"
#include "shared/personality/lookups.h"

namespace {

class CallScreens : public ScreenEditTest {
 protected:
  std::string call_name(const Personality& p, int i) const {
    return get(p.calls[size_t(i)], call::NAME);
  }
};

TEST_F(CallScreens, ACallOfTheSetIsEditedThroughDetailSavedAndBuilt) {
  write_sample("DEMO");
  keys({bios_f(1)});                               // Change/Edit File: yes
  for (int i = 0; i < 6; ++i) keys({BIOS_ENTER});  // system 1's "Ind Set"
  keys({bios_f(1),                                 // Detail: the set CALLS
        BIOS_ENTER, BIOS_ENTER, BIOS_CTRL_X});     // CHIEF's LID
  type("4321");
  keys({BIOS_ENTER, bios_f(10), bios_f(10), bios_f(1)});  // Back, Back, Save: yes
  EXPECT_EQ(ed::editor_change("DEMO"), 0);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("Individual Call Set  CALLS"));
  auto p = read_back("DEMO");
  EXPECT_EQ(get(p->calls[0], call::LID), 4321);
  EXPECT_EQ(get(p->calls[0], call::NUMBER), 1);
  EXPECT_EQ(get(p->calls[1], call::LID), 3001);
  EXPECT_TRUE(builds("DEMO"));
}

TEST_F(CallScreens, InsertRemoveAndTheTypingRowMoveTheCallsOfTheLaterSetsToo) {
  // A second set of one call after CALLS.
  set(p().call_sets[1], setrec::NAME, "OTHER");
  set(p().call_sets[1], setrec::MEMBER_COUNT, int16_t(1));
  section_count_set(p(), Section::call_sets, 2);
  set(p().calls[2], call::NAME, "LAST");
  set(p().calls[2], call::LID, int16_t(9));
  section_count_set(p(), Section::calls, 3);

  keys({bios_f(3)});  // a blank call before CHIEF ...
  type("FIRST");
  keys({BIOS_ENTER, BIOS_ENTER});
  type("55");
  keys({BIOS_ENTER, BIOS_DOWN, BIOS_DOWN, BIOS_DOWN,  // ... and one in the typing row
        BIOS_LEFT, BIOS_LEFT, BIOS_LEFT});
  type("NEW");
  keys({BIOS_ENTER, BIOS_TAB, BIOS_ENTER});  // "All Call": no LID needed
  keys({BIOS_UP, bios_f(4)});                // DEPUTY taken out
  keys({BIOS_PGUP, BIOS_ENTER});             // the first page of a set
  keys({bios_f(10)});
  ed::call_screen_run(p(), SetKind::icall, 0);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("The first 10 are Programmable I-Calls"));
  EXPECT_TRUE(seen("Can not Page Up - See Shift-F9 Help"));

  ASSERT_EQ(section_count(p(), Section::calls), 4);
  EXPECT_EQ(set_members(p(), SetKind::icall, 0).count, 3);
  EXPECT_EQ(call_name(p(), 0), "FIRST");
  EXPECT_EQ(get(p().calls[0], call::LID), 55);
  EXPECT_EQ(call_name(p(), 1), "CHIEF");
  EXPECT_EQ(call_name(p(), 2), "NEW");
  EXPECT_EQ(get(p().calls[2], call::CALL_TYPE), "All Call");
  EXPECT_EQ(p().calls[2].b[10], 1);      // the type byte the image build reads
  EXPECT_EQ(call_name(p(), 3), "LAST");  // the later set's call moved along
  for (int i = 0; i < 3; ++i) EXPECT_EQ(get(p().calls[size_t(i)], call::NUMBER), 1 + i);
  EXPECT_EQ(get(p().calls[3], call::NUMBER), 0);  // the later set's call keeps its own
  EXPECT_EQ(ed::calls_check(p(), SetKind::icall, 0), 1);
}

TEST_F(CallScreens, AtThePersonalitysLimitInsertAndTheTypingRowAreRefusedOnce) {
  // CALLS keeps its two calls; a second set holds the other 148 of the 150.
  set(p().call_sets[1], setrec::NAME, "OTHER");
  set(p().call_sets[1], setrec::MEMBER_COUNT, int16_t(CALL_CAPACITY - 2));
  section_count_set(p(), Section::call_sets, 2);
  for (int i = 2; i < CALL_CAPACITY; ++i)
    set(p().calls[size_t(i)], call::NAME, "C" + std::to_string(i));
  section_count_set(p(), Section::calls, CALL_CAPACITY);
  keys({bios_f(3), BIOS_ENTER,   // Insert refused
        BIOS_DOWN, BIOS_DOWN});  // the typing row
  type("EXTRA");
  keys({BIOS_ENTER, BIOS_ENTER,  // refused, the box read away
        BIOS_ENTER,              // on to LID: not refused again
        bios_f(10)});
  ed::call_screen_run(p(), SetKind::icall, 0);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("Can not add Individual Call Set to system.  Maximum"));
  EXPECT_TRUE(seen("number of Individual Calls per system is 150"));
  EXPECT_EQ(section_count(p(), Section::calls), CALL_CAPACITY);
  EXPECT_EQ(set_members(p(), SetKind::icall, 0).count, 2);
  EXPECT_EQ(call_name(p(), 2), "C2");
}

TEST_F(CallScreens, TheProgrammableCallsAreOnePageOfTen) {
  for (int k = 0; k < 10; ++k) {
    auto c = bytes(p().options, opt::PROGRAMMABLE_PHONE_CALLS.at(size_t(k)));
    set(c, pcall::NAME, "P" + std::to_string(k + 1));
    set(c, pcall::PHONE_NUMBER, "911");
  }
  keys({bios_f(3), BIOS_ENTER,  // all ten in use: Insert refused
        BIOS_PGUP, BIOS_ENTER,  // "Can not Page Up"
        bios_f(4),              // P1 taken out, a blank call 10 at the end
        bios_f(10)});
  open(ed::ScreenId::programmable_phone_calls);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("Programmable Phone Calls"));
  EXPECT_TRUE(seen("Maximum number of Programmable Phone Calls is 10"));
  EXPECT_TRUE(seen("Can not Page Up"));
  EXPECT_FALSE(seen("The first 10"));
  const auto call = [&](int k) {
    return bytes(p().options, opt::PROGRAMMABLE_PHONE_CALLS.at(size_t(k)));
  };
  EXPECT_EQ(get(call(0), pcall::NAME), "P2");
  EXPECT_EQ(get(call(0), pcall::NUMBER), 1);
  EXPECT_EQ(get(call(9), pcall::NAME), "");
  EXPECT_EQ(get(call(9), pcall::NUMBER), 10);
}

TEST_F(CallScreens, APhoneNumberTakesOnlyDialCharacters) {
  keys({BIOS_ENTER, BIOS_CTRL_X});
  type("555-0100");
  keys({BIOS_ENTER, BIOS_ENTER,  // refused, the box read away
        BIOS_CTRL_X});
  type("5550100#");
  keys({BIOS_ENTER, bios_f(10)});
  ed::call_screen_run(p(), SetKind::phone, 0);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("Valid entries are 0-9, #, * and P"));
  EXPECT_EQ(get(p().phone_calls[0], pcall::PHONE_NUMBER), "5550100#");
}

TEST_F(CallScreens, ThePageChecksNameEachFault) {
  struct Case {
    const char* name;
    SetKind kind;
    void (*make)(Personality&);
    const char* message;  // null: passes
  };
  const Case cases[] = {
      {"the sample's calls", SetKind::icall, [](Personality&) {}, nullptr},
      {"a blank call before a call", SetKind::icall,
       [](Personality& p) { set(p.calls[0], call::NAME, ""); },
       "Error: Individual Call Set contains"},
      {"an individual call without its LID", SetKind::icall,
       [](Personality& p) { set(p.calls[1], call::LID, int16_t(0)); },
       "Individual # 2 must contain a valid LID"},
      {"an All Call needs no LID", SetKind::icall,
       [](Personality& p) {
         set(p.calls[1], call::LID, int16_t(0));
         p.calls[1].b[10] = 1;
       },
       nullptr},
      {"a LID beyond 16383", SetKind::icall,
       [](Personality& p) { set(p.calls[0], call::LID, int16_t(16384)); },
       "must contain a valid LID"},
      {"a phone call without its number", SetKind::phone,
       [](Personality& p) { set(p.phone_calls[0], pcall::PHONE_NUMBER, ""); },
       "Invalid Phone Call number"},
      {"a phone number with a letter", SetKind::phone,
       [](Personality& p) { set(p.phone_calls[0], pcall::PHONE_NUMBER, "555X"); },
       "Invalid Phone Call number"},
      {"a blank phone call", SetKind::phone,
       [](Personality& p) {
         set(p.phone_sets[0], setrec::MEMBER_COUNT, int16_t(2));
         section_count_set(p, Section::phone_calls, 2);
         set(p.phone_calls[1], pcall::PHONE_NUMBER, "911");
       },
       "Phone Call Set can not contain Blank calls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open_sample();
    c.make(p());
    if (c.message) keys({BIOS_ENTER});
    const size_t before = fake->screens_at_read.size();
    EXPECT_EQ(ed::calls_check(p(), c.kind, 0), c.message ? 0 : 1);
    if (c.message) {
      ASSERT_GT(fake->screens_at_read.size(), before);
      EXPECT_NE(fake->screens_at_read.back().find(c.message), std::string::npos);
    }
  }
}

TEST_F(CallScreens, BackWithABlankCallKeepsTheScreenOpen) {
  keys({BIOS_CTRL_X, BIOS_ENTER,  // CHIEF's name blanked ...
        bios_f(10), BIOS_ENTER,   // ... Back refused, the cursor where it was
        BIOS_LEFT, BIOS_CTRL_X});
  type("CHIEF2");
  keys({BIOS_ENTER, bios_f(10)});
  ed::call_screen_run(p(), SetKind::icall, 0);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("blank Individual Calls"));
  EXPECT_EQ(call_name(p(), 0), "CHIEF2");
}

}  // namespace
