// The whole-personality checks over the sample personality with one fault each: the
// message shown, and whether a save and a program may go on.
#include "programmer/editor/whole_checks.h"

#include "programmer/editor/editor_testutil.h"
#include "tools/samples/samples.h"

namespace {

// Adds nothing to EditorTest; it gives the tests below their own name and the fixture's
// programmer, fake screen and key helpers.
class WholeChecks : public EditorTest {};

// Runs each case twice, once as a save and once as a program. The two cases that name a set the
// personality lacks pass the save and fail the program; the other faults stop both.
TEST_F(WholeChecks, EachFaultShowsItsMessageAndStopsTheSaveOrTheProgram) {
  struct Case {
    const char* what;
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    void (*fault)(Personality&);
    const char* message;  // "" when both pass
    // Matters only when message is not empty; the program check is then expected to fail whatever
    // this says.
    bool save_passes;
  };
  // Indexes into the personality start at 0 and the numbers in the messages at 1, so a fault in
  // p.systems[1] is reported as System # 2.
  const Case cases[] = {
      {"the sample as it is", [](Personality&) {}, "", true},
      {"a system without a name", [](Personality& p) { set(p.systems[1], sys::NAME, ""); },
       "System # 2 must contain a valid name", false},
      {"a system without a frequency set",
       [](Personality& p) { set(p.systems[2], sys::FREQ_SET_NAME, ""); },
       "System # 3 must contain a valid frequency set", false},
      {"a frequency set the personality lacks",
       [](Personality& p) { set(p.systems[0], sys::FREQ_SET_NAME, "NOSET"); },
       "System # 1 must contain a valid frequency set", true},
      {"a group set the personality lacks",
       [](Personality& p) { set(p.systems[1], sys::GROUP_SET_NAME, "NOGRP"); },
       "Trunk system # 2 must contain a valid group set", true},
      {"a key without a bank", [](Personality& p) { set(p.systems[0], sys::WJ_KEY, uint8_t(3)); },
       "If a WJ Key is entered you must also enter a Key Bank", false},
      {"a key value beyond the list",
       [](Personality& p) { set(p.systems[0], sys::WJ_KEY, uint8_t(9)); },
       "System # 1 contains an invalid Secuvox Key value", false},
      {"a bank above the Secuvox maximum",
       [](Personality& p) {
         set(p.systems[0], sys::KEY_BANK, uint8_t(3));
         set(p.options, opt::MAX_KEY_BANK, uint8_t(2));
       },
       "System # 1 contains an invalid Key Bank value", false},
      {"a trunked unit ID of 0",
       [](Personality& p) { set(p.systems[0], sys::UNIT_ID, uint16_t(0)); },
       "Trunk system # 1 must contain a valid Unit", false},
      {"a failsoft channel beyond the set",
       [](Personality& p) { set(p.systems[0], sys::FAILSOFT_CHANNEL, uint8_t(5)); },
       "There are only 4 trunked channels(s) in system 1", false},
      {"2nd Bank without knob options",
       [](Personality& p) { set(p.systems[0], sys::OPT1_QVR1, uint8_t(2)); },
       "Error:  If QVR-1 System Option key is defined as", false},
      {"alert tones the wrong way round",
       [](Personality& p) { set(p.options, opt::MIN_ALERT_VOLUME, uint8_t(31)); },
       "Invalid Alert Tone values.  Minimum Alert Tone", false},
      {"LIDs the wrong way round",
       [](Personality& p) { set(p.options, opt::MIN_LID, uint16_t(0x3FFF)); },
       "Invalid LID values.  Minimum LID must", false},
      {"a P1 system that is trunked",
       [](Personality& p) { set(p.systems[2], sys::P1_SYSTEM_NAME, "METRO"); },
       "System 3 contains an invalid P1 system name.", false},
      {"two conventional sets of one name",
       [](Personality& p) {
         // The count is raised first, so that conv_sets[1] belongs to the personality when it gets
         // its name.
         section_count_set(p, Section::conv_sets, 2);
         set(p.conv_sets[1], vset::NAME, "CONV1");
       },
       "Error: More than one Conventional Set is named CONV1.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (ed::WholeCheck when : {ed::WholeCheck::save, ed::WholeCheck::program}) {
      // A fault changes the personality in place, so every run starts from a new sample.
      auto p = sample_personality(programmer.settings);
      c.fault(*p);
      // Screens of the run before are dropped, so that an old message cannot satisfy the search
      // below.
      fake->screens_at_read.clear();
      const bool passes = *c.message == '\0' || (when == ed::WholeCheck::save && c.save_passes);
      // One Enter answers the one message expected. A passing run gets no key, and the check for
      // an empty key list at the end shows that the Enter was used.
      if (!passes) keys({BIOS_ENTER});
      EXPECT_EQ(ed::whole_personality_check(*p, programmer.settings, when), passes ? 1 : 0);
      if (!passes) {
        EXPECT_TRUE(seen(c.message))
            << (fake->screens_at_read.empty() ? "" : fake->screens_at_read.back());
      }
      EXPECT_TRUE(fake->keys.empty());
    }
  }
}

TEST_F(WholeChecks, AnAgencyPartitionOtherThanTheSettingsOnlyWarns) {
  auto p = sample_personality(programmer.settings);
  set(p->options, opt::AGENCY_COUNT, uint16_t(4));
  // The warning waits for a key as a fault does, yet the result is still 1.
  keys({BIOS_ENTER});
  EXPECT_EQ(ed::whole_personality_check(*p, programmer.settings, ed::WholeCheck::save), 1);
  EXPECT_TRUE(seen("Warning !!   The number of Agencies defined in the Setup"));
}

}  // namespace
