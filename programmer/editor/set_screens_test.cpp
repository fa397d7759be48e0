// The set lists and the frequency and group set screens driven by keys: sets made from
// the sets menu and stored, then used by a system of a personality that is saved and
// built; one edit on each set screen saved at its byte; the set lists' New, Delete and the
// title window's words; a set file of another band split refused.
#include <filesystem>
#include <functional>

#include "programmer/editor/editor_testutil.h"
#include "programmer/editor/screen_registry.h"
#include "programmer/editor/session.h"
#include "programmer/editor/set_file.h"
#include "programmer/editor/system_screens.h"
#include "programmer/title_context.h"
#include "shared/personality/lookups.h"
#include "tools/samples/samples.h"

namespace {

namespace fs = std::filesystem;

class SetScreens : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    set_dirs_to_work();
  }
  // Clears the field with the cursor and types text, then Enter.
  void enter(const std::string& text) {
    keys({BIOS_CTRL_X});
    type(text);
    keys({BIOS_ENTER});
  }
  // QVRIO builds the images of a personality of the work directory (/QVR2 /WSC /ND).
  void expect_builds(const std::string& name) {
    std::string why;
    EXPECT_TRUE(builds(name, &why)) << why;
  }
  // The sample DEMO given a fourth system through the system list, its fields from the
  // name on typed as given, then saved; the personality read back.
  std::unique_ptr<Personality> save_demo_with_system(std::initializer_list<const char*> fields) {
    write_sample("DEMO");
    keys({bios_f(1), BIOS_DOWN, BIOS_DOWN, BIOS_DOWN});
    for (const char* f : fields) enter(f);
    keys({bios_f(10), bios_f(1)});  // Back: Save  File, yes
    ed::editor_change("DEMO");
    EXPECT_TRUE(fake->keys.empty());
    return read_back("DEMO");
  }
};

TEST_F(SetScreens, AConventionalSetMadeFromTheSetsMenuServesANewSystem) {
  // The sets menu's frequency list: NewCnv, two channels, Store.
  keys({bios_f(4)});
  type("CONVA");
  keys({bios_f(1)});
  enter("CH1");
  enter("821.5");
  enter("866.5");
  keys({BIOS_LEFT, BIOS_LEFT, BIOS_LEFT, BIOS_DOWN});  // channel 2's name
  enter("CH2");
  enter("822.5");
  enter("867.5");
  keys({bios_f(5), bios_f(1),  // Store, "Store File" yes
        bios_f(10), bios_f(10)});
  ed::open_set_list(0);
  EXPECT_TRUE(fake->keys.empty());
  ASSERT_TRUE(fs::exists(dir.work_dir() + "/CONVA.TFQ"));
  // A system of DEMO named to use it: the set file is added; saved, read back and built.
  auto p = save_demo_with_system({"NEWSYS", "CONVA"});
  const int set = set_index_by_name(*p, SetKind::conventional, "CONVA");
  ASSERT_EQ(set, 1);
  EXPECT_EQ(get(p->systems[3], sys::TYPE), 'C');
  const MemberRange r = set_members(*p, SetKind::conventional, set);
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(get(p->conv_channels[size_t(r.first + 1)], vch::NAME), "CH2");
  EXPECT_EQ(get(p->conv_channels[size_t(r.first + 1)], vch::RX_FREQ), 867.5);
  EXPECT_EQ(get(p->conv_channels[size_t(r.first + 1)], vch::NUMBER), 2);
  EXPECT_EQ(get(p->conv_channels[size_t(r.first)], vch::TX_OUTSIDE_ADDRESS), "55");
  expect_builds("DEMO");
}

TEST_F(SetScreens, AGroupSetMadeFromTheSetsMenuServesATrunkedSystem) {
  const char* word = nullptr;
  fake->before_read = [&](FakeScreen& s) {
    if (!word && s.shows("Currently Defined Group Sets")) word = title_context().first;
  };
  keys({bios_f(4)});
  type("GRPA");
  keys({bios_f(1)});
  enter("NORTHG");
  enter("100");
  keys({bios_f(5), bios_f(1), bios_f(10), bios_f(10)});
  ed::open_set_list(1);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_STREQ(word, "Groups");
  ASSERT_TRUE(fs::exists(dir.work_dir() + "/GRPA.QGR"));

  auto p = save_demo_with_system({"TRK4", "TRUNK1", "5", "1400", "GRPA"});  // site 5, unit 1400
  const int set = set_index_by_name(*p, SetKind::group, "GRPA");
  ASSERT_EQ(set, 2);
  const MemberRange r = set_members(*p, SetKind::group, set);
  ASSERT_EQ(r.count, 1);
  EXPECT_EQ(get(p->groups[size_t(r.first)], grp::NAME), "NORTHG");
  EXPECT_EQ(get(p->groups[size_t(r.first)], grp::GROUP_ID), "100");
  EXPECT_EQ(get(p->systems[3], sys::TYPE), 'T');
  expect_builds("DEMO");
}

TEST_F(SetScreens, AnIndividualCallSetMadeFromTheSetsMenuServesATrunkedSystem) {
  // The sets menu's I-Call list: New opens the calls of INDCALL0; two calls, Store.
  keys({bios_f(4)});
  enter("NORTH");
  keys({BIOS_ENTER});  // Type: "Ind Call"
  enter("101");
  keys({BIOS_DOWN, BIOS_LEFT, BIOS_LEFT, BIOS_LEFT});  // call 2's name
  enter("SOUTH");
  keys({BIOS_ENTER});
  enter("202");
  keys({bios_f(5), bios_f(1),  // Store, "Store File" yes
        bios_f(10), bios_f(10)});
  ed::open_set_list(2);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("Individual Call Set  INDCALL0"));
  ed::SetFile stored;
  ASSERT_EQ(ed::set_file_read("C:\\WORK\\INDCALL0.QSX", ed::SetList::icall, "INDCALL0", stored,
                              recording_message_sink),
            1);
  EXPECT_EQ(stored.member_count(), 2);

  // A trunked system of DEMO naming it: the set file is added; saved, read back and built.
  // Site 5, unit 1400, the sample's group set, no phone call set.
  auto p = save_demo_with_system({"TRK4", "TRUNK1", "5", "1400", "GROUPS1", "", "INDCALL0"});
  EXPECT_EQ(get(p->systems[3], sys::CALL_SET_NAME), "INDCALL0");
  const int set = set_index_by_name(*p, SetKind::icall, "INDCALL0");
  ASSERT_EQ(set, 1);
  const MemberRange r = set_members(*p, SetKind::icall, set);
  ASSERT_EQ(r.count, 2);
  const struct {
    const char* name;
    int lid;
  } want[] = {{"NORTH", 101}, {"SOUTH", 202}};
  for (int i = 0; i < 2; ++i) {
    const IndividualCallRecord& c = p->calls[size_t(r.first + i)];
    EXPECT_EQ(get(c, call::NAME), want[i].name);
    EXPECT_EQ(get(c, call::LID), want[i].lid);
    EXPECT_EQ(get(c, call::NUMBER), i + 1);
    EXPECT_EQ(get(c, call::CALL_TYPE), "Ind Call");
  }
  expect_builds("DEMO");
}

// One edit on a set screen of DEMO, reached by Detail on system `row`'s set field, saved.
struct ScreenEdit {
  const char* screen;
  int system_row;           // 0-based row of the system list
  int set_field_enters;     // Enter presses from the name to the set field
  std::vector<int> before;  // keys on the set screen before the text
  const char* text;         // typed into the field reached (null: none)
  std::vector<int> after;   // keys after it, down to the set screen
  std::function<void(const Personality&)> check;
};

TEST_F(SetScreens, EachSetScreenSavesItsEditAtItsByte) {
  const ScreenEdit cases[] = {
      {"Trunked Frequency Set",
       0,
       1,
       {BIOS_ENTER, BIOS_ENTER},
       "3",
       {},
       [](const Personality& p) { EXPECT_EQ(get(p.trunked_freqs[0], tfrq::OSC_SHIFT), 3); }},
      {"Trunked Set Options",
       0,
       1,
       {bios_f(7)},
       "7",
       {bios_f(10)},
       [](const Personality& p) { EXPECT_EQ(get(p.trunked_sets[0], tset::DEFAULT_SITE_ID), 7); }},
      {"Trunked Set Options (bandwidth)",
       0,
       1,
       {bios_f(7), BIOS_ENTER, BIOS_ENTER, BIOS_ENTER, BIOS_TAB},
       nullptr,
       {BIOS_ENTER, bios_f(10)},
       [](const Personality& p) {
         EXPECT_EQ(get(p.trunked_sets[0], tset::BANDWIDTH_FLAGS) & 1, 1);
       }},
      {"Conventional Frequency Set",
       2,
       1,
       {BIOS_ENTER, BIOS_ENTER, BIOS_ENTER},
       "100.0",
       {},
       [](const Personality& p) { EXPECT_EQ(get(p.conv_channels[0], vch::TX_TONELOCK), "100.0"); }},
      {"Conventional Frequency Set, second page",
       2,
       1,
       {bios_f(1), BIOS_ENTER, BIOS_ENTER, BIOS_ENTER, BIOS_ENTER, BIOS_ENTER, BIOS_DOWN},
       "4",
       {},
       [](const Personality& p) { EXPECT_EQ(get(p.conv_channels[1], vch::OSC_SHIFT), 4); }},
      {"Conventional Set Options",
       2,
       1,
       {bios_f(7)},
       "TAC2",
       {bios_f(10)},
       [](const Personality& p) {
         EXPECT_EQ(get(p.conv_sets[0], vset::PRIORITY1_CHANNEL), "TAC2");
       }},
      {"Group Set Summary",
       0,
       4,
       {BIOS_ENTER, BIOS_ENTER, BIOS_ENTER, BIOS_TAB},
       nullptr,
       {BIOS_ENTER},
       [](const Personality& p) { EXPECT_EQ(get(p.groups[0], grp::GROUP_FLAGS) & 1, 1); }},
      {"Group Set Options",
       0,
       4,
       {bios_f(7)},
       "G-TWO",
       {bios_f(10)},
       [](const Personality& p) {
         EXPECT_EQ(get(p.group_sets[0], gset::EMERGENCY_GROUP), "G-TWO");
       }},
  };
  for (const ScreenEdit& c : cases) {
    SCOPED_TRACE(c.screen);
    write_sample("DEMO");
    auto sample = read_back("DEMO");
    if (std::string(c.screen).rfind("Group Set", 0) == 0)
      set(sample->groups[1], grp::NAME, "G-TWO");
    ASSERT_TRUE(personality_write(*sample, "C:\\WORK\\DEMO.QVR", "DEMO", recording_message_sink));
    keys({bios_f(1)});
    for (int i = 0; i < c.system_row; ++i) keys({BIOS_DOWN});
    for (int i = 0; i < c.set_field_enters; ++i) keys({BIOS_ENTER});
    keys({bios_f(1)});  // Detail
    for (int k : c.before) keys({k});
    if (c.text) enter(c.text);
    for (int k : c.after) keys({k});
    keys({bios_f(10),               // the set screen
          bios_f(10), bios_f(1)});  // the system list: Save  File
    ed::editor_change("DEMO");
    EXPECT_TRUE(fake->keys.empty());
    EXPECT_TRUE(seen(std::string(c.screen).substr(0, 17)));
    c.check(*read_back("DEMO"));
  }
  expect_builds("DEMO");
}

TEST_F(SetScreens, NewCallSetsAreNamedAfterTheFreeNumbers) {
  auto p = sample_personality(programmer.settings);
  for (int i = 0; i < 9; ++i) {
    auto rec = section_record(*p, Section::call_sets, i + 1);
    set(rec, setrec::NAME, "INDCALL" + std::to_string(i));
  }
  section_count_set(*p, Section::call_sets, 10);
  ed::session_begin(std::move(p), "DEMO");
  // From the system list's second key page: the I-Call list, New twice; each New opens
  // the call screen of the new set, left with Back.
  keys(
      {bios_f(8), bios_f(5), bios_f(4), bios_f(10), bios_f(4), bios_f(10), bios_f(10), bios_f(10)});
  ed::system_list_run();
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("Individual Call Set  INDCALL9"));
  EXPECT_TRUE(seen("Individual Call Set  INDCAL10"));
  EXPECT_FALSE(seen("is not available yet"));
  const Personality& q = *ed::session()->p;
  EXPECT_EQ(set_index_by_name(q, SetKind::icall, "INDCALL9"), 10);
  EXPECT_EQ(set_index_by_name(q, SetKind::icall, "INDCAL10"), 11);
}

TEST_F(SetScreens, DeleteRemovesTheSetFileUnderTheCursor) {
  auto p = sample_personality(programmer.settings);
  ed::SetFile s = ed::set_file_of(*p, SetKind::phone, 0);
  ASSERT_EQ(ed::set_file_write("C:\\WORK\\AAA.QPH", s, "AAA", recording_message_sink), 1);
  ASSERT_EQ(ed::set_file_write("C:\\WORK\\BBB.QPH", s, "BBB", recording_message_sink), 1);
  keys({BIOS_RIGHT, bios_f(5), bios_f(1), 'Y', bios_f(10)});
  ed::open_set_list(3);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(fs::exists(dir.work_dir() + "/AAA.QPH"));
  EXPECT_FALSE(fs::exists(dir.work_dir() + "/BBB.QPH"));
  EXPECT_TRUE(seen("Currently Defined Phone Call Sets"));
}

TEST_F(SetScreens, ASetFileOfAnotherSplitOrNoneIsNotAdded) {
  write_sample("DEMO");
  auto p = sample_personality(programmer.settings);
  ed::SetFile other = ed::set_file_of(*p, SetKind::trunked, 0);
  other.record[tset::BAND_CODE.off] = uint8_t(get(p->header, hdr::BAND_CODE) + 1);
  ASSERT_EQ(ed::set_file_write("C:\\WORK\\OTHER.TFQ", other, "OTHER", recording_message_sink), 1);
  keys({bios_f(1), BIOS_DOWN, BIOS_DOWN, BIOS_DOWN, BIOS_ENTER});
  type("OTHER");
  keys({BIOS_ENTER, BIOS_ENTER});  // refused: the field keeps the name
  enter("NOFILE");
  keys({BIOS_ENTER,               // "File not added", the name is kept
        bios_f(10), bios_f(2)});  // Back, leave without saving
  ed::editor_change("DEMO");
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("      Can not add frequency set to the personality      "));
  EXPECT_TRUE(seen("Frequency set is a different split than this personality"));
  EXPECT_TRUE(seen("Could not find file on disk"));
  EXPECT_EQ(section_count(*read_back("DEMO"), Section::trunked_sets), 1);
}

}  // namespace
