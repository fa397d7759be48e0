// Lookups by name, the knob call checks, the P1 scan check, the set rules and the key-user
// marks, over the sample personality (systems SYS1 T, CONV2 C, SYS3 T).
#include "shared/personality/lookups.h"

#include <gtest/gtest.h>

#include "shared/personality/menus.h"
#include "shared/personality/personality_testutil.h"

namespace {

// Runs the name lookups, the call, scan and set checks, the key marking and the menu rule against
// sample data with known contents. A TEST_F test gets a new fixture, so its edits to p end with
// it; the plain TEST cases build their own sample or menu. Checks that report text are handed
// recording_sink, and the test then compares recorded_texts() with the exact messages expected.
// That record is shared between checks, so it has to be cleared before each check whose messages
// are compared.
class Lookups : public ::testing::Test {
 protected:
  void SetUp() override { recorded_messages().clear(); }
  std::unique_ptr<Personality> p = personality_test_sample();
};

// The value for "not found" depends on the lookup: system names, group sets and conventional sets
// use 255, while call sets and phone sets use 15. System 99 lies outside the sample and gives the
// same 15 as a system that has no phone set. Names match by case, so "conv2" does not find CONV2.
TEST_F(Lookups, SystemsAndTheirSets) {
  EXPECT_EQ(system_index_by_name(*p, "CONV2"), 1);
  EXPECT_EQ(system_index_by_name(*p, "conv2"), 255);
  EXPECT_EQ(system_index_by_name(*p, "SYS9"), 255);
  EXPECT_EQ(system_is_conventional(*p, "CONV2"), 1);
  EXPECT_EQ(system_is_conventional(*p, "SYS1"), 0);
  EXPECT_EQ(personality_count_trunked_systems(*p), 2);
  EXPECT_EQ(personality_count_conventional_systems(*p), 1);
  EXPECT_EQ(system_group_set_index(*p, 2), 1);
  EXPECT_EQ(system_group_set_index(*p, 1), 255);
  EXPECT_EQ(system_conv_set_index(*p, 1), 1);
  EXPECT_EQ(system_icall_set_index(*p, 0), 0);
  EXPECT_EQ(system_icall_set_index(*p, 1), 15);
  EXPECT_EQ(system_phone_set_index(*p, 1), 15);
  EXPECT_EQ(system_phone_set_index(*p, 99), 15);

  // A 9-byte name with no NUL: the lookup ends it within its field.
  for (int i = 0; i < 9; ++i) p->systems[2].b[size_t(1 + i)] = 'Q';
  EXPECT_EQ(system_index_by_name(*p, "QQQQQQQQ"), 2);
  // The lookup writes into the personality it searches. The loop put Q in b[1] to b[9]; the lookup
  // turned b[9] into 0, which leaves eight letters that match the name asked for.
  EXPECT_EQ(p->systems[2].b[9], 0);
}

TEST_F(Lookups, MembersByNameAndPosition) {
  // Sets 0 and 1 own 4 and 3 channels: the first channel of set 1 is channel 4.
  EXPECT_EQ(conv_channel_index(*p, 1, "CH4", 0), 4);
  // The last argument picks the kind of position. With 0 the result counts over all channels, so
  // CH4 is 4; with 1 it counts from the start of the set, so CH4 is 4 - 4 = 0. A miss follows the
  // same split: -1 for the overall position, 255 for the position in the set. CH0 exists, but it
  // belongs to set 0, so a search in set 1 misses it.
  EXPECT_EQ(conv_channel_index(*p, 1, "CH4", 1), 0);
  EXPECT_EQ(conv_channel_index(*p, 1, "CH0", 0), -1);
  EXPECT_EQ(conv_channel_index(*p, 1, "CH0", 1), 255);
  EXPECT_EQ(conv_channel_index(*p, 1, "", 1), 255);
  // Groups follow the channel rule: set 1 starts at group 3, so GRP4 is 4 overall and 1 within its
  // set. A set index with no set behind it, here 7, gives -1 instead of reading past the sets.
  EXPECT_EQ(group_index(*p, 1, "GRP4", 0), 4);
  EXPECT_EQ(group_index(*p, 1, "GRP4", 1), 1);
  EXPECT_EQ(group_index(*p, 7, "GRP4", 0), -1);

  // These numbers are 1-based within the set of the named system, which frees 0 to mean "not
  // found". CH6 is overall index 6 in a set that starts at 4, so its number is 6 - 4 + 1 = 3. An
  // unknown system, a member of another set and an empty name all give 0.
  EXPECT_EQ(system_channel_number(*p, "CONV2", "CH6"), 3);
  EXPECT_EQ(system_channel_number(*p, "CONV2", "CH0"), 0);
  EXPECT_EQ(system_channel_number(*p, "NOPE", "CH6"), 0);
  EXPECT_EQ(system_group_number(*p, "SYS3", "GRP3"), 1);
  EXPECT_EQ(system_group_number(*p, "SYS1", "GRP3"), 0);
  EXPECT_EQ(system_group_number(*p, "SYS1", ""), 0);
}

// With 300 members in set 0, set 1 starts at overall index 300. Its first group must come back as
// 300, a value that a byte would cut to 44, while its position within the set is still 0.
TEST_F(Lookups, GroupIndexBeyond255IsAnInt) {
  set(p->group_sets[0], gset::MEMBER_COUNT, int16_t(300));
  set(p->group_sets[1], gset::MEMBER_COUNT, int16_t(2));
  set(p->header, hdr::GROUP_COUNT, int16_t(302));
  set(p->groups[300], grp::NAME, "FAR");
  EXPECT_EQ(group_index(*p, 1, "FAR", 0), 300);
  EXPECT_EQ(group_index(*p, 1, "FAR", 1), 0);
}

// The return value tells whether the set or system was found, not whether a name was. Position 2
// or -1 in GSETB still returns 1 and empties the output, so a caller has to test the text as well.
// Position 1 is overall group 3 + 1 = 4, hence GRP4.
TEST_F(Lookups, NamesAtPositionsAreClampedToTheSet) {
  std::string out = "junk";
  EXPECT_EQ(group_name_at(*p, 1, "GSETB", out), 1);
  EXPECT_EQ(out, "GRP4");
  EXPECT_EQ(group_name_at(*p, 2, "GSETB", out), 1);  // beyond the set
  EXPECT_EQ(out, "");
  EXPECT_EQ(group_name_at(*p, -1, "GSETB", out), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(group_name_at(*p, 0, "NOSET", out), 0);
  EXPECT_EQ(conv_channel_name_at(*p, 2, "VSETB", out), 1);
  EXPECT_EQ(out, "CH6");
  EXPECT_EQ(conv_channel_name_at(*p, 3, "VSETB", out), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(system_channel_name_at(*p, 0, "CONV2", out), 1);
  EXPECT_EQ(out, "CH4");
  EXPECT_EQ(system_channel_name_at(*p, 0, "", out), 0);
  // The system exists, so the result is 1, but a trunked system has no conventional channels to
  // name and the output is emptied. Only an unknown system name gives 0.
  EXPECT_EQ(system_channel_name_at(*p, 0, "SYS1", out), 1);  // its set is not conventional
  EXPECT_EQ(out, "");
}

// The result encodes where the call was found: 1 and up for a programmable call, 11 and up for a
// call in the system's set. PCALL3 sits at index 2 and gives 3; ICALL1 is second in its set and
// gives 12. Programmable calls are matched whatever the system field holds, which is why PCALL3
// passes with an empty or unknown system. A result of 0 does not imply a message: an empty call
// name and a system without a call set both give 0 in silence.
TEST_F(Lookups, IndividualCallCheck) {
  set(bytes(p->options, opt::PROGRAMMABLE_CALLS.at(2)), call::NAME, "PCALL3");
  set(bytes(p->options, opt::PROGRAMMABLE_CALLS.at(4)), call::NAME, "PCALL5");
  struct Case {
    const char* system;
    const char* call;
    int result;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"", "PCALL3", 3, {}},
      {"NOPE", "PCALL3", 3, {}},
      {"SYS1", "", 0, {}},
      {"SYS1", "ICALL1", 12, {}},
      {"SYS1", "ICALL0", 11, {}},
      // The list of programmable calls ends at its first empty name.
      {"SYS1",
       "PCALL5",
       0,
       {"Error - QVR-1 Options.  I-Call must be|a valid I-Call in the selected System "}},
      {"",
       "ICALL1",
       0,
       {"Error - Must enter a valid System before|       entering a Individual Call name "}},
      {"NOPE",
       "ICALL1",
       0,
       {"Error QVR-1 Options - Must enter a valid|     system before selecting an I-Call "}},
      {"CONV2", "ICALL1", 0, {}},  // no call set: no message
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.system) + "/" + c.call);
    // Messages pile up in the shared record, so without this clear a case would also be compared
    // against the texts of the cases before it.
    recorded_messages().clear();
    EXPECT_EQ(icall_name_check(*p, c.system, c.call, recording_sink), c.result);
    EXPECT_EQ(recorded_texts(), c.messages);
  }
}

// The numbering is that of the individual calls: PPHONE1 gives 1, PHONE1 in the set of SYS1 gives
// 12. The two ways of lacking a phone set differ, though. CONV2 gets the "Invalid Phone Call"
// message, while SYS3, whose phone set name is changed here to one that matches no set, gives 0
// without a message.
TEST_F(Lookups, PhoneCallCheck) {
  set(p->systems[2], sys::PHONE_SET_NAME, "GONE");
  struct Case {
    const char* system;
    const char* call;
    int result;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"", "PPHONE1", 1, {}},
      {"SYS1", "PHONE1", 12, {}},
      {"",
       "PHONE1",
       0,
       {"Error - Must enter a valid System before|       entering a Phone Call name      "}},
      {"NOPE",
       "PHONE1",
       0,
       {"Error QVR-1 Options - Must enter a valid  |     system before selecting a Phone Call"}},
      {"CONV2", "PHONE1", 0, {"Error QVR-1 Options.       |Invalid Phone Call entered."}},
      {"SYS3", "PHONE1", 0, {}},
      {"SYS1",
       "PHONE7",
       0,
       {"Error - QVR-1 Options.  Phone Call must be|a valid Phone Call in the selected System "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.system) + "/" + c.call);
    recorded_messages().clear();
    EXPECT_EQ(phone_call_name_check(*p, c.system, c.call, recording_sink), c.result);
    EXPECT_EQ(recorded_texts(), c.messages);
  }
}

// Each case writes a P1 system and channel into one system, given by its 0-based index; the
// messages count from 1, so index 2 is reported as System 3. The P1 system must be a conventional
// one. Its channel may be left empty, but a channel without a system is refused, and with the
// message about the system name. CH0 is refused because it lies outside the set of CONV2.
TEST_F(Lookups, P1ScanCheck) {
  struct Case {
    const char* what;
    int system;
    const char* p1_system;
    const char* p1_channel;
    int result;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"valid", 2, "CONV2", "CH5", 1, {}},
      {"system only", 0, "CONV2", "", 1, {}},
      {"trunked P1 system",
       2,
       "SYS1",
       "",
       0,
       {"System 3 contains an invalid P1 system name.|See Conventional P1 Scan options."}},
      {"channel not in the set",
       1,
       "CONV2",
       "CH0",
       0,
       {"System 2 contains an invalid P1 Channel|name. See Conventional P1 Scan options."}},
      {"channel without a system",
       0,
       "",
       "CH5",
       0,
       {"System 1 contains an invalid P1 system name.|See Conventional P1 Scan options."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case edits a new sample, so the fields written for one case cannot make the next one
    // pass or fail.
    auto q = personality_test_sample();
    set(q->systems[size_t(c.system)], sys::P1_SYSTEM_NAME, c.p1_system);
    set(q->systems[size_t(c.system)], sys::P1_CHANNEL_NAME, c.p1_channel);
    recorded_messages().clear();
    EXPECT_EQ(personality_check_p1_scan(*q, recording_sink), c.result);
    EXPECT_EQ(recorded_texts(), c.messages);
  }
}

// The set rules: each case breaks the sample one way; the message names the system by its
// 1-based number, or the kind and the name of the duplicated sets.
TEST(SetRules, MissingSetsAndDuplicateNames) {
  // An edit is a plain function pointer, so the lambdas in the table cannot capture anything;
  // whatever a case needs has to be written in its own body.
  struct Case {
    const char* what;
    void (*edit)(Personality&);
    const char* references;  // the message of the reference check; nullptr: it passes
    const char* names;       // the message of the name check; nullptr: it passes
  };
  // A set counts only if it is of the right kind, lies within the section count and, for groups,
  // has members. That is why a count of 1 or a MEMBER_COUNT of 0 makes GSETB as good as absent for
  // SYS3. One edit can break both checks: renaming VSETB to VSETA makes a duplicate and also
  // leaves CONV2 without its set. In the case of the unnamed sets, CONV2 is turned into a trunked
  // system so that the reference check still passes. Trailing blanks do not tell two names apart:
  // "GSETA  " is reported as GSETA.
  const Case cases[] = {
      {"the sample", [](Personality&) {}, nullptr, nullptr},
      {"conventional system on a missing set",
       [](Personality& p) { set(p.systems[1], sys::FREQ_SET_NAME, "NOSET"); },
       "System # 2 must contain a valid frequency set", nullptr},
      {"conventional system on a trunked set",
       [](Personality& p) { set(p.systems[1], sys::FREQ_SET_NAME, "TSET"); },
       "System # 2 must contain a valid frequency set", nullptr},
      {"trunked system on a conventional set",
       [](Personality& p) { set(p.systems[2], sys::FREQ_SET_NAME, "VSETA"); },
       "System # 3 must contain a valid frequency set", nullptr},
      {"system without a frequency set",
       [](Personality& p) { set(p.systems[0], sys::FREQ_SET_NAME, ""); },
       "System # 1 must contain a valid frequency set", nullptr},
      {"trunked system on a missing group set",
       [](Personality& p) { set(p.systems[2], sys::GROUP_SET_NAME, "GSETC"); },
       "Trunk system # 3 must contain a valid group set", nullptr},
      {"trunked system without a group set",
       [](Personality& p) { set(p.systems[0], sys::GROUP_SET_NAME, ""); },
       "Trunk system # 1 must contain a valid group set", nullptr},
      {"a set beyond the set count names no set",
       [](Personality& p) { section_count_set(p, Section::group_sets, 1); },
       "Trunk system # 3 must contain a valid group set", nullptr},
      {"a group set without members is left out of the images",
       [](Personality& p) { set(p.group_sets[1], gset::MEMBER_COUNT, int16_t(0)); },
       "Trunk system # 3 must contain a valid group set", nullptr},
      {"a conventional system needs no group set",
       [](Personality& p) { set(p.systems[1], sys::GROUP_SET_NAME, "GSETC"); }, nullptr, nullptr},
      {"two conventional sets of one name",
       [](Personality& p) { set(p.conv_sets[1], vset::NAME, "VSETA"); },
       "System # 2 must contain a valid frequency set",  // CONV2 named VSETB
       "Error: More than one Conventional Set is named VSETA.|"
       "       Each set needs a name of its own."},
      {"names compare as the name lists hold them",
       [](Personality& p) { set(p.group_sets[1], gset::NAME, "GSETA  "); },
       "Trunk system # 3 must contain a valid group set",
       "Error: More than one Group Set is named GSETA.|       Each set needs a name of its own."},
      {"a group set without members is not compared",
       [](Personality& p) {
         set(p.group_sets[1], gset::NAME, "GSETA");
         set(p.group_sets[1], gset::MEMBER_COUNT, int16_t(0));
         set(p.systems[2], sys::GROUP_SET_NAME, "GSETA");
       },
       nullptr, nullptr},
      {"unnamed sets are not compared",
       [](Personality& p) {
         set(p.conv_sets[0], vset::NAME, "");
         set(p.conv_sets[1], vset::NAME, "");
         set(p.systems[1], sys::FREQ_SET_NAME, "TSET");
         set(p.systems[1], sys::TYPE, uint8_t('T'));
         set(p.systems[1], sys::GROUP_SET_NAME, "GSETA");
       },
       nullptr, nullptr},
      {"sets of different kinds may share a name",
       [](Personality& p) { set(p.call_sets[0], setrec::NAME, "GSETA"); }, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = personality_test_sample();
    c.edit(*p);
    // Both checks run on the same edited sample, so every case also states what the other check
    // must make of its edit.
    const std::pair<int (*)(const Personality&, MessageSink), const char*> checks[] = {
        {personality_check_set_references, c.references},
        {personality_check_duplicate_set_names, c.names}};
    for (const auto& [check, message] : checks) {
      recorded_messages().clear();
      // These checks return 1 for a pass and 0 for a fault, the reverse of set_reference_fault and
      // duplicate_set_name_fault, which return 1 when they find one.
      EXPECT_EQ(check(*p, recording_sink), message ? 0 : 1);
      EXPECT_EQ(recorded_texts(),
                message ? std::vector<std::string>{message} : std::vector<std::string>{});
    }
  }
}

TEST(SetRules, FaultsNameTheirSubject) {
  auto p = personality_test_sample();
  set(p->systems[2], sys::GROUP_SET_NAME, "GSETC");
  SetRuleFault f;
  // The test stops here if no fault is found, because the fields of f describe a fault only after
  // a result of 1.
  ASSERT_EQ(set_reference_fault(*p, f), 1);
  EXPECT_EQ(f.rule, SetRule::group_set_missing);
  EXPECT_EQ(f.system_number, 3);
  EXPECT_EQ(f.kind, SetKind::group);
  EXPECT_EQ(f.name, "GSETC");
  set(p->phone_sets[0], setrec::NAME, "PH");
  set(p->phone_sets[1], setrec::NAME, "PH");
  // Only sets within the section count are looked at, so the count is set to take in both phone
  // sets that now share a name.
  section_count_set(*p, Section::phone_sets, 2);
  ASSERT_EQ(duplicate_set_name_fault(*p, f), 1);
  EXPECT_EQ(f.rule, SetRule::duplicate_name);
  EXPECT_EQ(f.kind, SetKind::phone);
  EXPECT_EQ(f.name, "PH");
  set(p->phone_sets[1], setrec::NAME, "PH2");
  // The same f is passed again after a fault. A run that finds nothing returns 0 and also resets
  // the rule to none, so the old fault does not linger.
  EXPECT_EQ(duplicate_set_name_fault(*p, f), 0);
  EXPECT_EQ(f.rule, SetRule::none);
  // The strings fill the %s places in order and the number fills %u. There are three %s places but
  // two strings, and the place left over becomes empty text.
  EXPECT_EQ(message_fill("%s # %u of %s%s", 12, {"A", "B"}), "A # 12 of B");
}

// Key selections 2 and 3 mark the systems that use the group or channel. Group 3 leads to SYS3
// through GSETB, and channel 5 leads to CONV2 through VSETB. SYS1 also names VSETB here, but a
// trunked system is reached through its group set, so its bank stays 0.
TEST_F(Lookups, KeyUsersAreMarked) {
  set(p->groups[3], grp::KEY_SELECT, 2);            // a group of GSETB (SYS3)
  set(p->conv_channels[5], vch::KEY_SELECT, 3);     // a channel of VSETB (CONV2)
  set(p->systems[0], sys::FREQ_SET_NAME, "VSETB");  // trunked: not marked by channels
  set(p->systems[2], sys::KEY_BANK, 0);
  personality_mark_key_users(*p);
  EXPECT_EQ(get(p->options, opt::MAX_KEY_BANK), 1);
  EXPECT_EQ(get(p->systems[2], sys::KEY_BANK), 1);
  EXPECT_EQ(get(p->systems[1], sys::KEY_BANK), 1);
  EXPECT_EQ(get(p->systems[0], sys::KEY_BANK), 0);

  // Selection 1 does not mark a system, so the bank of SYS3 stays 0. The 4 set as highest bank
  // also shows that marking does not lower or reset a value already there.
  auto q = personality_test_sample();
  set(q->groups[3], grp::KEY_SELECT, 1);  // digital only
  set(q->options, opt::MAX_KEY_BANK, 4);
  personality_mark_key_users(*q);
  EXPECT_EQ(get(q->options, opt::MAX_KEY_BANK), 4);
  EXPECT_EQ(get(q->systems[2], sys::KEY_BANK), 0);
}

// A programmable call behind a gap is not counted. The individual call check follows the same rule
// when it refuses PCALL5 at index 4 because index 3 is empty.
TEST_F(Lookups, CountsOfTonelocksAndProgrammableCalls) {
  EXPECT_EQ(alt_tonelock_count(*p), 2);
  EXPECT_EQ(programmable_call_count(*p), 2);
  set(bytes(p->options, opt::PROGRAMMABLE_CALLS.at(3)), call::NAME, "FOURTH");
  EXPECT_EQ(programmable_call_count(*p), 2);  // the empty third name ends the list
  EXPECT_EQ(programmable_phone_call_count(*p), 1);
}

// The second argument picks the table, 1 for trunked and 0 for conventional, and one name can have
// a different index in each. SCAN is 20 in the first and 18 in the second; CHN SEL occurs only in
// the second, so the first gives 255.
TEST(KeyNames, TablesAndLookup) {
  EXPECT_EQ(key_name_index("SCAN", 1), 20);
  EXPECT_EQ(key_name_index("SCAN", 0), 18);
  EXPECT_EQ(key_name_index("CHN SEL", 1), 255);
  EXPECT_EQ(key_name_index("CHN SEL", 0), 2);
  EXPECT_EQ(key_name_index("GRP  SEL", 1), 9);
  EXPECT_EQ(key_name_index("SCAN    EXTRA", 1), 20);  // only 8 characters count
  EXPECT_EQ(key_name_index("", 1), 48);
  EXPECT_EQ(key_name_index("", 0), 37);
  EXPECT_EQ(MENU_ITEMS_1[34].code, 0x7A);
  EXPECT_EQ(MENU_ITEMS_1[47].text(), "MUTE 2  ");
  EXPECT_EQ(MENU_ITEMS_2[36].code, 0xD3);
  EXPECT_EQ(MENU_ITEMS_1[48].code, 0xFF);
  EXPECT_EQ(MENU_ITEMS_1[48].name[0], 0);
  EXPECT_EQ(MENU_ITEMS_2[0].text(), "        ");
}

// Code 48 is a real position in the first table, but it is the closing entry and not an item, so
// the count is 3 and the 5 behind it is ignored. In menu 2, which starts at byte 20, the same
// happens at 37.
TEST(MenuRule, ACodeBeyondTheTableEndsTheMenu) {
  ProgrammableMenu m;
  const uint8_t menu1[] = {11, 16, 47, 48, 5};
  std::copy(std::begin(menu1), std::end(menu1), m.b.begin());
  const uint8_t menu2[] = {36, 1, 37, 2};
  std::copy(std::begin(menu2), std::end(menu2), m.b.begin() + 20);
  EXPECT_EQ(menu_item_count(m, 1), 3);
  EXPECT_EQ(menu_item_count(m, 2), 2);
  EXPECT_TRUE(menu_item_valid(1, 47));
  EXPECT_FALSE(menu_item_valid(1, 48));
  EXPECT_FALSE(menu_item_valid(2, 37));
  // The closing entry at 37 is not handed out for this code; the caller gets the blank entry 0,
  // which can be printed as it is.
  EXPECT_EQ(menu_item_entry(2, 37).text(), "        ");
  EXPECT_EQ(menu_item_entry(1, 11).code, 0x95);
  m.b.fill(0);
  m.b[0] = 3;
  m.b[2] = 4;
  EXPECT_EQ(menu_item_count(m, 1), 1);  // a 0 ends it too
  m.b.fill(1);
  // All 40 bytes now hold a valid code, so only the limit of 20 keeps the count of menu 1 from
  // running on into menu 2.
  EXPECT_EQ(menu_item_count(m, 1), 20);
}

}  // namespace
