// The portable radio screens: the QVR options' texts and range, the knob table's rules
// and pages, and the key maps' slots, names, defaults and pop-up choice list.
#include <set>

#include "programmer/editor/further_option_screens.h"
#include "programmer/editor/screen.h"
#include "programmer/editor/screen_edit_testutil.h"
#include "programmer/editor/session.h"

namespace {

using ed::ScreenId;

// Drives the screens with scripted key strokes through edit(), then checks the options block of
// the personality and the screens the fake captured while keys were read. Some cases build a
// Screen directly to inspect its form and slots without any strokes. The captures and options
// outlive a single edit, so loops clear or reset them before each case.
class PortableScreens : public ScreenEditTest {};

TEST_F(PortableScreens, QvrOptionsShowTheirBitsAndTakeRepeatTimesOf1To60) {
  struct Shown {
    uint8_t scan_flags, data_flags;
    const char* gain;
    const char* alarm;
  };
  // Bit 6 of the scan flags (0x40) shows the high gain. Bit 5 of the data flags (0x20) works the
  // other way: set, it shows "Disable". The texts are padded to the field width, so the blanks
  // count in the comparison.
  for (const Shown& c :
       {Shown{0x40, 0x00, "High  ", "Enable "}, Shown{0x00, 0x20, "Normal", "Disable"}}) {
    set(p().options, opt::SCAN_FLAGS, c.scan_flags);
    set(p().options, opt::DATA_FLAGS, c.data_flags);
    // Drops earlier captures, so that index 0 below is the first screen of this edit.
    fake->screens_at_read.clear();
    edit(ScreenId::qvr_options, {BACK});
    // Screen position is window corner plus field position: 5 + 5 and 14 + 30 for the gain, 5 + 9
    // for the alarm row.
    EXPECT_EQ(text_at(0, 10, 44, 6), c.gain);
    EXPECT_EQ(text_at(0, 14, 44, 7), c.alarm);
  }
  struct Repeat {
    const char* text;
    bool refused;
    int stored;
  };
  // Takes both ends of the range and the values just outside it. A refused value ends as 30, which
  // is typed in its place.
  for (const Repeat& c : {Repeat{"1", false, 1}, Repeat{"60", false, 60}, Repeat{"0", true, 30},
                          Repeat{"61", true, 30}}) {
    SCOPED_TRACE(c.text);
    fake->screens_at_read.clear();
    set(p().options, opt::BATTERY_ALARM_REPEAT, uint8_t(30));
    // Three ENTERs step over gain, charger and alarm to the repeat time, the fourth field.
    std::vector<Stroke> s{ENTER, ENTER, ENTER, CLEAR, typed(c.text), ENTER};
    // The first ENTER dismisses the message; a valid value must then replace the refused one
    // before the screen is left.
    if (c.refused) s.insert(s.end(), {ENTER, CLEAR, typed("30"), ENTER});
    s.push_back(BACK);
    edit(ScreenId::qvr_options, s);
    // Compares both ways, so an accepted value must not raise the message either.
    EXPECT_EQ(seen("Valid Battery Repeat Time is 1 to 60 seconds."), c.refused);
    EXPECT_EQ(get(p().options, opt::BATTERY_ALARM_REPEAT), c.stored);
  }
}

TEST_F(PortableScreens, KnobEntriesNeedASystemThenItsGroupAndCallsOnlyForCallTypes) {
  struct Case {
    const char* name;
    std::vector<Stroke> strokes;
    const char* refusal;
    const char *system, *group, *type, *call;
    int kind;
  };
  // Dismisses the message, empties the field and enters the blank.
  const Stroke DISMISS_CLEAR[] = {ENTER, CLEAR, ENTER};
  auto refused = [&](std::vector<Stroke> s) {
    s.insert(s.end(), std::begin(DISMISS_CLEAR), std::end(DISMISS_CLEAR));
    s.push_back(BACK);
    return s;
  };
  // From a blank type, one TAB gives "Grp", two "Phn" and three "Ind", with kinds 0, 1 and 2. In
  // the refused cases the expected columns show what was stored before the refusal, such as METRO
  // without a group.
  const Case cases[] = {
      {"unknown system", refused({typed("NOSUCH"), ENTER}),
       "Invalid System selected for QVR-1 knob option.", "", "", "", "", 0},
      {"entry 2 before entry 1", refused({DOWN, typed("METRO"), ENTER}),
       "Error - QVR-1 Options.  Can not enter", "", "", "", "", 0},
      {"a group without a system", refused({ENTER, typed("FIRE"), ENTER}),
       "Error - Must enter a valid System       ", "", "", "", "", 0},
      {"a group of another system", refused({typed("METRO"), ENTER, typed("ROADS"), ENTER}),
       "Error - QVR-1 Options.  Group/Channel must be", "METRO", "", "", "", 0},
      {"a conventional system's channel",
       {typed("SIMPLEX"), ENTER, typed("TAC3"), ENTER, BACK},
       nullptr,
       "SIMPLEX",
       "TAC3",
       "",
       "",
       0},
      {"a call on a group entry",
       refused({typed("METRO"), ENTER, typed("FIRE"), ENTER, TAB, ENTER, typed("CHIEF"), ENTER}),
       "Error - QVR-1 Options.  Can not  ", "METRO", "FIRE", "Grp", "", 0},
      {"an individual call",
       {typed("METRO"), ENTER, typed("FIRE"), ENTER, TAB, TAB, TAB, ENTER, typed("CHIEF"), ENTER,
        BACK},
       nullptr,
       "METRO",
       "FIRE",
       "Ind",
       "CHIEF",
       2},
      {"a phone call",
       {typed("METRO"), ENTER, typed("FIRE"), ENTER, TAB, TAB, ENTER, typed("OFFICE"), ENTER, BACK},
       nullptr,
       "METRO",
       "FIRE",
       "Phn",
       "OFFICE",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake->screens_at_read.clear();
    // Starts each case from the same options; an entry left by the previous case would change what
    // the neighbour rules allow.
    p().options = first->options;
    edit(ScreenId::knob_options, c.strokes);
    // A null refusal marks a case that should be accepted; the stored values alone are checked
    // then.
    if (c.refusal) {
      EXPECT_TRUE(seen(c.refusal));
    }
    EXPECT_EQ(get(p().options, opt::KNOB_SYSTEM.at(0)), c.system);
    EXPECT_EQ(get(p().options, opt::KNOB_GROUP.at(0)), c.group);
    EXPECT_EQ(get(p().options, opt::KNOB_TYPE.at(0)), c.type);
    EXPECT_EQ(get(p().options, opt::KNOB_CALL.at(0)), c.call);
    EXPECT_EQ(get(p().options, opt::KNOB_CALL_KIND.at(0)), c.kind);
    // Entry 2 stays empty throughout, also where the strokes try to fill it before entry 1.
    EXPECT_EQ(get(p().options, opt::KNOB_SYSTEM.at(1)), "");
  }
}

TEST_F(PortableScreens, TheSecondKnobPageEndsWithEntry32AndClearEmptiesTheTable) {
  ed::Screen page2(ed::KNOB2_SCREEN, p());
  const FormDescriptor& f = page2.form();
  const int last = f.field_count - 1;
  EXPECT_EQ(f.fields[last].row, 12);
  EXPECT_EQ(f.fields[last].col, 69);  // the call column of the right half
  // The right half starts at slot 24, and its eighth row is 24 + 7.
  EXPECT_EQ(page2.slot_of(last), 31);

  set(p().options, opt::KNOB_SYSTEM.at(31), "COUNTY");
  set(p().options, opt::KNOB_CALL_KIND.at(5), uint8_t(2));
  // F1 turns to page 2, F2 with 'n' keeps the table, F2 with 'y' clears it, and F1 returns to page
  // 1.
  edit(ScreenId::knob_options,
       {{bios_f(1)}, {bios_f(2)}, {'n'}, {bios_f(2)}, {'y'}, {bios_f(1)}, BACK});
  EXPECT_TRUE(seen("25.") && seen("32."));  // the second page's numbers
  EXPECT_TRUE(seen("This will clear/delete all knob information entered"));
  EXPECT_EQ(get(p().options, opt::KNOB_SYSTEM.at(31)), "");
  // Entry 6 belongs to page 1, so clearing from page 2 has to reach both pages.
  EXPECT_EQ(get(p().options, opt::KNOB_CALL_KIND.at(5)), 0);
}

TEST_F(PortableScreens, EachKeyMapEditsItsOwnSlots) {
  struct Case {
    const ed::ScreenTable* screen;
    std::set<int> edited;
  };
  const Case cases[] = {
      {&ed::QVR1_KEY_MAP_SCREEN, {7, 11, 15, 19, 20}},
      {&ed::QVR2_KEY_MAP_SCREEN,
       {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {&ed::QVR_SCAN_KEY_MAP_SCREEN, {4, 5, 6, 7, 11, 12, 13, 14, 15, 19, 20}},
  };
  for (const Case& c : cases) {
    ed::Screen s(*c.screen, p());
    std::set<int> edited, shown;
    for (int i = 0; i < s.form().field_count; ++i) {
      const ed::FieldRow* r = s.row_of(i);
      // Passes over form fields that have no table row or are not bound to the options block.
      if (!r || r->bind.src != ed::Src::options) continue;
      (field_is_editable(s.form().fields[i]) ? edited : shown).insert(s.slot_of(i));
    }
    EXPECT_EQ(edited, c.edited) << c.screen->help;
    // Slot 21 is the only one each map shows without letting it be edited.
    EXPECT_EQ(shown, std::set<int>{21}) << c.screen->help;
  }
}

TEST_F(PortableScreens, KeyNamesComeFromTheRadiosListTypedOrChosen) {
  struct Case {
    ScreenId screen;
    const char* text;
    const char* refusal;
    ArrayField<TextField> map;
  };
  const Case cases[] = {
      {ScreenId::qvr1_key_map, "MENU", "Invalid QVR-I key entered.",
       opt::KEY_MAP_A},  // a QVR-2 name only
      {ScreenId::qvr2_key_map, "SPC", "Invalid QVR-II key entered.",
       opt::KEY_MAP_B},  // a QVR-1 name only
      {ScreenId::qvr_scan_key_map, "WAIL", "Invalid key name entered.", opt::KEY_MAP_C},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fake->screens_at_read.clear();
    // The cursor starts on slot 20. After the refusal one ENTER dismisses the message, and CLEAR
    // with ENTER stores a blank.
    edit(c.screen, {CLEAR, typed(c.text), ENTER, ENTER, CLEAR, ENTER, BACK});
    EXPECT_TRUE(seen(c.refusal));
    EXPECT_EQ(get(p().options, c.map.at(20)), "");  // cleared after the refusal
  }
  // EMER away from slot 19 warns and is taken; DefKey puts the defaults back.
  edit(ScreenId::qvr1_key_map, {CLEAR, typed("EMER"), ENTER, ENTER, BACK});
  EXPECT_TRUE(seen("Warning: The Emergency key will be remapped."));
  EXPECT_EQ(get(p().options, opt::KEY_MAP_A.at(20)), "EMER");
  edit(ScreenId::qvr1_key_map, {{bios_f(1)}, BACK});
  EXPECT_EQ(get(p().options, opt::KEY_MAP_A.at(20)), "GRP");
  // TAB opens the pop-up on the current name; Down and F10 take the next one.
  set(p().options, opt::KEY_MAP_B.at(20), "GRP");
  // The first BACK closes the pop-up with the highlighted name; the second leaves the screen.
  edit(ScreenId::qvr2_key_map, {TAB, DOWN, BACK, ENTER, BACK});
  EXPECT_EQ(get(p().options, opt::KEY_MAP_B.at(20)), "GRPDN");  // after "GRP"
  // The Kolib map is map B under its own title.
  edit(ScreenId::kolib_key_map, {BACK});
  EXPECT_TRUE(seen("Kolib Key Map"));
}

}  // namespace
