// The macro screen: keystrokes without gaps from the keystroke list, activations stored as
// their list index, the macro choice, the mode texts, Insert and Remove.
#include "programmer/editor/screen_edit_testutil.h"
#include "programmer/editor/session.h"

namespace {

using ed::ScreenId;

class MacroScreen : public ScreenEditTest {
 protected:
  void steps(int m, std::initializer_list<const char*> names) {
    int s = 0;
    for (const char* n : names) set(p().options, opt::macro_step(m, s++), n);
  }
  std::string step(int m, int s) { return get(p().options, opt::macro_step(m, s)); }
};

TEST_F(MacroScreen, KeystrokesComeFromTheListWithoutGaps) {
  struct Case {
    const char* name;
    std::vector<Stroke> strokes;
    const char* refusal;
  };
  const Case cases[] = {
      {"a name the list lacks",
       {ENTER, ENTER, typed("FOO"), ENTER, ENTER, CLEAR, ENTER, BACK},
       "Error:  Macro keystroke # 1 is invalid."},
      {"step 2 before step 1",
       {ENTER, ENTER, ENTER, ENTER, typed("PTT"), ENTER, ENTER, CLEAR, ENTER, BACK},
       "Can not insert blank Keystrokes in Macro."},
      {"an activation the list lacks",
       {ENTER, ENTER, ENTER, CLEAR, typed("Hold"), ENTER, ENTER, CLEAR, typed("Press & Release"),
        ENTER, BACK},
       "Error: Invalid Key option."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake->screens_at_read.clear();
    edit(ScreenId::macros, c.strokes);
    EXPECT_TRUE(seen(c.refusal));
    EXPECT_EQ(step(0, 0), "");
    EXPECT_EQ(step(0, 1), "");
  }
  // Emptying a step that others follow is refused too.
  steps(0, {"PTT", "1"});
  edit(ScreenId::macros, {ENTER, ENTER, CLEAR, ENTER, ENTER, typed("PTT"), ENTER, BACK});
  EXPECT_TRUE(seen("Can not insert blank Keystrokes in Macro."));
  EXPECT_EQ(step(0, 0), "PTT");
}

TEST_F(MacroScreen, AnActivationIsStoredAsItsIndexInTheActivationList) {
  // The macro table codec writes 0..3 as C0, 80, 40 and 00.
  for (int tabs = 0; tabs <= 4; ++tabs) {
    SCOPED_TRACE(tabs);
    set(p().options, opt::macro_activation(0, 0), uint8_t(0));
    steps(0, {"PTT"});
    std::vector<Stroke> s{ENTER, ENTER, ENTER};
    s.insert(s.end(), size_t(tabs), TAB);
    s.insert(s.end(), {ENTER, BACK});
    edit(ScreenId::macros, s);
    EXPECT_EQ(get(p().options, opt::macro_activation(0, 0)), tabs % 4);
  }
  set(p().options, opt::macro_activation(0, 0), uint8_t(3));
  set(p().options, opt::macro_activation(0, 1), uint8_t(9));  // beyond the list: no text
  steps(0, {"PTT", "SCAN"});
  fake->screens_at_read.clear();
  edit(ScreenId::macros, {BACK});
  EXPECT_EQ(text_at(0, 9, 20, 16), "Follow          ");
  EXPECT_EQ(text_at(0, 10, 20, 16), std::string(16, ' '));
  EXPECT_EQ(text_at(0, 11, 20, 16), std::string(16, ' '));  // no keystroke, no activation
}

TEST_F(MacroScreen, TheMacroChoiceAndTheModeOfEachMacro) {
  set(p().options, opt::macro_mode(1), uint8_t(2));
  steps(1, {"SCAN"});
  // TAB on the macro choice shows macro 2: its mode, then its first keystroke replaced.
  edit(ScreenId::macros, {TAB, ENTER, ENTER, CLEAR, typed("PTT"), ENTER, BACK});
  EXPECT_TRUE(shown_at(6, 26, "Macro 2 "));
  EXPECT_TRUE(shown_at(6, 44, "Press & Release "));
  EXPECT_EQ(step(1, 0), "PTT");
  EXPECT_EQ(step(0, 0), "");
  // Each mode's text, and TAB through them.
  struct Mode {
    uint8_t stored;
    const char* shown;
  };
  for (const Mode& m :
       {Mode{0, "Press          "}, Mode{1, "Release        "}, Mode{2, "Press & Release"}}) {
    set(p().options, opt::macro_mode(0), m.stored);
    fake->screens_at_read.clear();
    edit(ScreenId::macros, {ENTER, TAB, ENTER, BACK});
    EXPECT_EQ(text_at(0, 6, 44, 15), m.shown);
    EXPECT_EQ(get(p().options, opt::macro_mode(0)), (m.stored + 1) % 3);
  }
}

TEST_F(MacroScreen, InsertAndRemoveWorkAtTheCursorsStep) {
  steps(0, {"PTT", "SCAN", "1"});
  set(p().options, opt::macro_activation(0, 1), uint8_t(2));
  // Step 2: Insert opens a blank step there, filled with "MENU"; then step 1 is removed.
  edit(ScreenId::macros, {ENTER, ENTER, DOWN, {bios_f(3)}, typed("MENU"), ENTER, BACK});
  EXPECT_EQ(step(0, 0), "PTT");
  EXPECT_EQ(step(0, 1), "MENU");
  EXPECT_EQ(step(0, 2), "SCAN");
  EXPECT_EQ(get(p().options, opt::macro_activation(0, 2)), 2);  // moved with its step
  EXPECT_EQ(step(0, 3), "1");
  edit(ScreenId::macros, {ENTER, ENTER, {bios_f(4)}, BACK});
  EXPECT_EQ(step(0, 0), "MENU");
  EXPECT_EQ(step(0, 2), "1");
  EXPECT_EQ(step(0, 3), "");
}

}  // namespace
