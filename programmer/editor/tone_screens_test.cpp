// The tone encode and tone sequence screens: the delay rule, the checks before the
// sequence screen is left, the layouts of the three encoding types and their paging, and
// a sequence edited through the editor, saved, built and read back by the radio I/O
// program.
#include "programmer/editor/tone_screens.h"

#include <filesystem>
#include <iomanip>
#include <sstream>

#include "platform/spawn.h"
#include "programmer/editor/editor_testutil.h"
#include "programmer/editor/screen_registry.h"
#include "programmer/editor/session.h"
#include "tools/samples/samples.h"

namespace {

namespace fs = std::filesystem;

std::span<uint8_t> seq(Personality& p, char letter) {
  return bytes(p.options, letter == 'A' ? opt::TONE_SEQUENCE_A : opt::TONE_SEQUENCE_B);
}

// Tones of a K83 Encode or Generic sequence (0: an empty slot).
void tones(Personality& p, char letter, int type, std::vector<float> hz, int trigger = 0) {
  const auto s = seq(p, letter);
  set(s, tseq::ENCODING_TYPE, uint8_t(type));
  set(s, tseq::TRIGGER_CODE, uint8_t(trigger));
  for (size_t k = 0; k < hz.size(); ++k) {
    set(s, tseq::TONE_FREQUENCY.at(k), hz[k]);
    set(s, tseq::TONE_LENGTH.at(k), uint16_t(hz[k] != 0 ? 100 : 0));
  }
}

class ToneScreens : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ed::session_begin(sample_personality(programmer.settings), "DEMO");
  }
  // A window cell of the full-width tone screens (window rows 5.., columns 0..) at key read n.
  std::string cell(size_t read, int row, int col, int n) const {
    return row_at(read, 5 + row).substr(size_t(col), size_t(n));
  }
  // The key read at which the screen first showed text (0 when never).
  size_t read_showing(const std::string& text) const {
    for (size_t i = 0; i < fake->screens_at_read.size(); ++i)
      if (fake->screens_at_read[i].find(text) != std::string::npos) return i;
    return 0;
  }
};

TEST(ToneDelays, StepsOfFiveHundredthsUpTo255AreTakenAndNothingElse) {
  for (int n = 0; n <= 51; ++n) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << n * 0.05;
    EXPECT_TRUE(ed::tone_delay_valid(text.str())) << text.str();
  }
  for (const char* taken : {"", "0", ".05", "1.5", "2.5", "2.55"})
    EXPECT_TRUE(ed::tone_delay_valid(taken)) << taken;
  // .051 to .054 and .101 have a fraction of v x 20 below 0.1 but are no multiple of 0.05.
  for (const char* refused : {"0.07", ".054", ".051", ".101", "2.56", "2.6", "3", ".", "1.2.3"})
    EXPECT_FALSE(ed::tone_delay_valid(refused)) << refused;
}

TEST_F(ToneScreens, LeavingChecksTheTonesOfBothSequencesAndTheirTriggers) {
  struct Case {
    const char* what;
    std::function<void(Personality&)> make;
    const char* line1;  // null: accepted
    const char* line2;
  };
  const Case cases[] = {
      {"tone 2 empty between 1 and 3",
       [](Personality& q) {
         tones(q, 'A', 1, {1000, 0, 1200}, 1);
       },
       "Empty tone set found within valid sets.", "Error found in Sequence A"},
      {"a length without a frequency",
       [](Personality& q) {
         tones(q, 'B', 0, {1000}, 1);
         set(seq(q, 'B'), tseq::TONE_DELAY.at(4), uint8_t(20));
       },
       "Tone data with no frequency present", "Error found in Sequence B"},
      {"the same trigger text on both, own trigger",
       [](Personality& q) {
         tones(q, 'A', 0, {1000}, 1);                        // K83 " ENCODE1 "
         set(seq(q, 'B'), tseq::ENCODING_TYPE, uint8_t(2));  // 5/1 " ENCODE1 ", no tones
       },
       "Identical triggers in Seq A and Seq B,", "Change trigger in Seq A or Seq B to continue."},
      {"the same trigger, system based",
       [](Personality& q) {
         tones(q, 'A', 1, {1000}, 2);
         tones(q, 'B', 1, {1100}, 2);
         set(q.options, opt::TONE_TRIGGER, uint8_t(3));
       },
       nullptr, nullptr},
      {"tones 1 and 2 of A, B on another trigger",
       [](Personality& q) {
         tones(q, 'A', 1, {1000, 1200});
         tones(q, 'B', 1, {900}, 5);
       },
       nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ed::session_begin(sample_personality(programmer.settings), "DEMO");
    c.make(p());
    const size_t before = fake->screens_at_read.size();
    if (c.line1) keys({BIOS_ENTER});
    EXPECT_EQ(ed::tone_sequence_validate(p()), c.line1 == nullptr);
    if (!c.line1) continue;
    ASSERT_GT(fake->screens_at_read.size(), before);
    const std::string& box = fake->screens_at_read.back();
    EXPECT_NE(box.find(c.line1), std::string::npos);
    EXPECT_NE(box.find(c.line2), std::string::npos);
  }
  // The accepted ones counted their tones; a 5/1 sequence keeps its count.
  EXPECT_EQ(get(seq(p(), 'A'), tseq::TONE_COUNT), 2);
  EXPECT_EQ(get(seq(p(), 'B'), tseq::TONE_COUNT), 1);
  set(seq(p(), 'B'), tseq::ENCODING_TYPE, uint8_t(2));
  set(seq(p(), 'B'), tseq::TONE_COUNT, uint8_t(5));
  EXPECT_TRUE(ed::tone_sequence_validate(p()));
  EXPECT_EQ(get(seq(p(), 'B'), tseq::TONE_COUNT), 5);
}

TEST_F(ToneScreens, FiveOneWith1050KeepsOneToneAndTheFifthDigitFollowsTheTrigger) {
  set(seq(p(), 'A'), tseq::ENCODING_TYPE, uint8_t(2));
  set(seq(p(), 'A'), tseq::TRIGGER_CODE, uint8_t(2));  // "  EMER   "
  // Type, trigger, polarity, then the first value.
  keys({BIOS_ENTER, BIOS_ENTER, BIOS_ENTER});
  type("3");
  keys({BIOS_ENTER});  // five tones: the fifth shows 9
  keys({BIOS_ENTER, BIOS_ENTER, BIOS_ENTER, BIOS_LEFT, BIOS_LEFT, BIOS_LEFT,
        BIOS_LEFT});  // back to value 1
  keys({BIOS_CTRL_X});
  type("1050");
  keys({BIOS_ENTER, bios_f(10)});
  ed::tone_sequence_dialog(p(), 'A');
  EXPECT_TRUE(fake->keys.empty());
  // Window row 7.. the rows; columns 43 (number) and 48 (value).
  const size_t five = 4;
  EXPECT_EQ(cell(five, 11, 43, 2), "5 ");
  EXPECT_EQ(cell(five, 11, 48, 6), "9     ");
  EXPECT_EQ(cell(five, 5, 49, 4), "5/1 ");
  EXPECT_EQ(cell(five, 6, 49, 4), "Tone");
  EXPECT_EQ(cell(five, 13, 21, 4), "2110");  // the repeat tone's default
  const size_t one = fake->screens_at_read.size() - 1;
  EXPECT_EQ(cell(one, 8, 43, 30), std::string(30, ' '));  // rows 2 to 5 hidden
  EXPECT_EQ(cell(one, 7, 48, 6), "1050  ");
  const auto a = seq(p(), 'A');
  EXPECT_EQ(get(a, tseq::TONE_COUNT), 1);
  EXPECT_EQ(get(a, tseq::TONE_NUMBER.at(0)), 1050);
  EXPECT_EQ(get(a, tseq::TONE_LENGTH.at(0)), 10);  // a length of 0 becomes 10
  for (size_t k = 1; k < 10; ++k) EXPECT_EQ(get(a, tseq::TONE_FREQUENCY.at(k)), 0.0f) << k;
}

TEST_F(ToneScreens, OnlyGenericPagesAndTheTypeBoundsTheTrigger) {
  tones(p(), 'A', 1, {1000, 1001, 1002, 1003, 1004, 1005}, 5);  // Generic on "  EMER   "
  set(seq(p(), 'B'), tseq::TRIGGER_CODE, uint8_t(1));
  keys({BIOS_PGDN,              // tones 6 to 10
        BIOS_PGDN, BIOS_ENTER,  // "Can not Page Down"
        BIOS_PGUP,              // tones 1 to 5
        BIOS_TAB, BIOS_TAB,     // 5/1, then K83 Encode
        BIOS_PGDN, BIOS_ENTER,  // refused with its message
        bios_f(10)});
  ed::tone_sequence_dialog(p(), 'A');
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_EQ(cell(0, 13, 43, 29), "Page down for more tone sets.");
  EXPECT_EQ(cell(1, 7, 43, 2), "6 ");
  EXPECT_EQ(cell(1, 7, 48, 6), "1005.0");
  EXPECT_TRUE(seen("Can not Page Down"));
  const size_t k83 = 6;
  EXPECT_EQ(cell(k83, 5, 27, 10), "K83 Encode");
  EXPECT_EQ(cell(k83, 6, 27, 9), "   PTT   ");
  EXPECT_EQ(cell(k83, 9, 43, 30), std::string(30, ' '));  // rows 3 to 5 hidden
  EXPECT_EQ(cell(k83, 13, 43, 29), std::string(29, ' '));
  EXPECT_TRUE(seen("Paging function valid for GENERIC Encoding Type only."));
  // K83 Encode keeps two tones.
  const auto a = seq(p(), 'A');
  EXPECT_EQ(get(a, tseq::ENCODING_TYPE), 0);
  EXPECT_EQ(get(a, tseq::TRIGGER_CODE), 0);
  EXPECT_EQ(get(a, tseq::TONE_COUNT), 2);
  EXPECT_EQ(get(a, tseq::TONE_FREQUENCY.at(2)), 0.0f);
}

TEST_F(ToneScreens, RefusedEntriesShowTheirMessages) {
  struct Entry {
    int enters;  // ENTERs from the type field to the field
    const char* text;
    const char* message;
    const char* fix;  // typed after the refusal
  };
  for (const Entry& x :
       {Entry{3, "1433.5", "Valid frequency range is 288.5 Hz to 1433.4 Hz.", "1433.4"},
        Entry{3, "288.4", "Valid frequency range is 288.5 Hz to 1433.4 Hz.", "288.5"},
        Entry{4, "9", "Valid tone length is 10 to 10000 msec ", "0"},
        Entry{5, "256", "Valid tone delay is 10 to 255 msec", "10"},
        Entry{13, "0.07", "Valid tone range is 0 to 2.55 in .05 sec. increments.", "0.1"}}) {
    SCOPED_TRACE(x.text);
    ed::session_begin(sample_personality(programmer.settings), "DEMO");
    tones(p(), 'A', 1, {1000}, 1);  // B (no tones) is on "   PTT   "
    for (int i = 0; i < x.enters; ++i) keys({BIOS_ENTER});
    keys({BIOS_CTRL_X});
    type(x.text);
    keys({BIOS_ENTER, BIOS_ENTER, BIOS_CTRL_X});  // refused; the box read away
    type(x.fix);
    keys({BIOS_ENTER, bios_f(10)});
    fake->screens_at_read.clear();
    ed::tone_sequence_dialog(p(), 'A');
    EXPECT_TRUE(fake->keys.empty());
    EXPECT_TRUE(seen(x.message));
  }
  const auto a = seq(p(), 'A');
  EXPECT_EQ(get(a, tseq::START_DELAY), 0.1f);
  EXPECT_EQ(get(a, tseq::TONE_COUNT), 1);
}

TEST_F(ToneScreens, TheEncodeScreenShowsTheSystemTriggerOnlyForASystemBasis) {
  set(seq(p(), 'A'), tseq::TRIGGER_FLAGS, uint8_t(0x01));  // Press; bit 0 is kept
  keys({BIOS_TAB,                    // "SYSTEM ": system trigger 1, "   PTT   "
        BIOS_ENTER, BIOS_SHIFT_TAB,  // "  EMER   "
        BIOS_ENTER, BIOS_TAB,        // Release
        bios_f(10)});
  ed::open_screen(ed::ScreenId::tone_encode, nullptr);
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_EQ(cell(0, 5, 44, 7), "TRIGGER");
  EXPECT_EQ(cell(0, 8, 21, 32), std::string(32, ' '));
  EXPECT_EQ(cell(1, 5, 44, 7), "SYSTEM ");
  EXPECT_EQ(cell(1, 8, 21, 21), "System based trigger:");
  EXPECT_EQ(cell(1, 8, 44, 9), "   PTT   ");
  EXPECT_EQ(cell(3, 8, 44, 9), "  EMER   ");
  EXPECT_EQ(get(p().options, opt::TONE_TRIGGER), 6);
  EXPECT_EQ(get(seq(p(), 'A'), tseq::TRIGGER_FLAGS), 0x41);
}

// Runs the built radio I/O program in the program directory with these words.
int run_qvrio(const std::vector<std::string>& words) {
  std::vector<std::string> argv{"QVRIO.EXE"};
  argv.insert(argv.end(), words.begin(), words.end());
  argv.insert(argv.end(), {"/U", programmer.options.settings_name});
  programmer_settings_save();
  int status = -1;
  EXPECT_EQ(spawn_wait("C:\\PROG\\QVRIO.EXE", argv, &status), SpawnOutcome::EXITED);
  return status;
}

TEST_F(ToneScreens, ASequenceEditedSavedBuiltAndReadBackKeepsItsTonesAndDelays) {
  if (!fs::exists(std::string(SUITE_BIN_DIR) + "/qvrio")) GTEST_SKIP() << "qvrio is not built";
  dir.copy_program("qvrio");
  systems_on_one_conventional_set(p());
  keys({bios_f(1),                   // SEQ A: the sequence screen
        BIOS_TAB,                    // K83 Encode -> Generic
        BIOS_ENTER, BIOS_SHIFT_TAB,  // trigger "  EMER   "
        BIOS_ENTER, BIOS_ENTER});    // polarity, then tone 1
  type("1000.5");
  keys({BIOS_ENTER});
  type("100");
  keys({BIOS_ENTER});
  type("20");
  keys({BIOS_ENTER, BIOS_ENTER});  // audible, then tone 2
  type("1433.4");
  keys({BIOS_ENTER, BIOS_ENTER});  // its length stays 0: it becomes 10
  type("255");
  keys({BIOS_ENTER, BIOS_ENTER, BIOS_ENTER, BIOS_ENTER});  // tone 3, then the start delay
  type(".05");
  keys({BIOS_ENTER, BIOS_ENTER, BIOS_ENTER, BIOS_ENTER});  // tone 4, then the end delay
  type("2.55");
  keys({BIOS_ENTER, bios_f(10), bios_f(10)});
  ed::open_screen(ed::ScreenId::tone_encode, nullptr);
  EXPECT_TRUE(fake->keys.empty());
  ASSERT_EQ(ed::session_write("TONES"), 1);

  EXPECT_EQ(run_qvrio({"/QVR2", "/WSC", "TONES", "/ND"}), 1);
  ASSERT_TRUE(fs::exists(dir.work_dir() + "/TONES.FL"));
  EXPECT_EQ(run_qvrio({"/QVR2", "/RHEX", "TONES", "BACK"}), 1);
  auto back = read_back("BACK");
  const auto a = seq(*back, 'A');
  EXPECT_EQ(get(a, tseq::ENCODING_TYPE), 1);
  EXPECT_EQ(get(a, tseq::TRIGGER_CODE), 5);
  EXPECT_EQ(get(a, tseq::TONE_COUNT), 2);
  EXPECT_EQ(get(a, tseq::TONE_FREQUENCY.at(0)), 1000.5f);
  EXPECT_EQ(get(a, tseq::TONE_LENGTH.at(0)), 100);
  EXPECT_EQ(get(a, tseq::TONE_DELAY.at(0)), 20);
  EXPECT_EQ(get(a, tseq::TONE_FREQUENCY.at(1)), 1433.4f);
  EXPECT_EQ(get(a, tseq::TONE_LENGTH.at(1)), 10);
  EXPECT_EQ(get(a, tseq::TONE_DELAY.at(1)), 255);
  EXPECT_EQ(get(a, tseq::START_DELAY), 0.05f);
  EXPECT_EQ(get(a, tseq::END_DELAY), 2.55f);
}

}  // namespace
