// The system screens over a held personality: what their fields show and store, the
// checks that refuse, paging, Insert and Remove, the key pages and the priority scan
// screen's bindings.
#include "programmer/editor/system_screens.h"

#include "programmer/editor/editor_testutil.h"
#include "programmer/editor/screen.h"
#include "programmer/editor/session.h"
#include "shared/personality/upgrade.h"
#include "tools/samples/samples.h"

namespace {

class SystemScreens : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ed::session_begin(sample_personality(programmer.settings), "DEMO");
  }
  // The text at a window cell of the full-width system screens (window rows 5.., cols 0..).
  std::string cell(size_t read, int row, int col, int n) const {
    return row_at(read, 5 + row).substr(size_t(col), size_t(n));
  }
};

TEST_F(SystemScreens, ARefusedValueStaysTypedAndLeavesTheRecordAsItWas) {
  set(p().systems[0], sys::KEY_BANK, uint8_t(3));
  set(p().options, opt::MAX_KEY_BANK, uint8_t(8));
  // Second detail page: Name, Freq Set, E/A, E/D, DTMF, Pwr, Lev, Lit, Ton, Mode, Key, Bank.
  keys({bios_f(2)});
  for (int i = 0; i < 11; ++i) keys({BIOS_ENTER});
  keys({BIOS_CTRL_X});
  type("9");
  keys({BIOS_ENTER,    // refused: the message ...
        BIOS_ENTER,    // ... is read away; the field keeps "9"
        bios_f(10)});  // Back is refused too, with the same message
  keys({BIOS_ENTER, BIOS_CTRL_X});
  type("5");
  keys({BIOS_ENTER, bios_f(10)});
  size_t message_read = 0;
  fake->before_read = [&](FakeScreen& s) {
    if (message_read == 0 && s.shows("Error: Maximum Key Bank is 8"))
      message_read = s.screens_at_read.size();
  };
  int bank_during_refusal = -1;
  fake->before_read = [&, inner = fake->before_read](FakeScreen& s) {
    inner(s);
    if (message_read && bank_during_refusal < 0)
      bank_during_refusal = get(p().systems[0], sys::KEY_BANK);
  };
  ed::system_list_run();
  EXPECT_TRUE(fake->keys.empty());
  ASSERT_GT(message_read, 0u);
  EXPECT_EQ(bank_during_refusal, 3);
  // After the box the typed text is still in the field (row 5, column 71).
  EXPECT_EQ(cell(message_read + 1, 5, 71, 1), "9");
  EXPECT_EQ(get(p().systems[0], sys::KEY_BANK), 5);
}

TEST_F(SystemScreens, AFrequencyLeftAsShownKeepsItsStoredValue) {
  // A screen of one 'D' field over an options double: shown cut to 8 characters.
  static constexpr ed::FieldRow FIELDS[] = {{.row = 3,
                                             .col = 10,
                                             .format = 'D',
                                             .width = 8,
                                             .bind = ed::options(opt::SCAN_HANG_TIME),
                                             .text = "x"}};
  static constexpr ed::KeyPage KEYS[] = {ed::keys_help_back()};
  static const ed::ScreenTable TABLE{
      .top = 5, .left = 0, .bottom = 20, .right = 79, .keys = KEYS, .fields = FIELDS};
  set(p().options, opt::SCAN_HANG_TIME, 150.00625);
  keys({BIOS_ENTER, bios_f(10)});
  ed::run_screen(TABLE, p());
  EXPECT_EQ(get(p().options, opt::SCAN_HANG_TIME), 150.00625);
  EXPECT_EQ(cell(0, 3, 10, 8), "150.0062");
  keys({BIOS_CTRL_X});
  type("150.1");
  keys({BIOS_ENTER, bios_f(10)});
  ed::run_screen(TABLE, p());
  EXPECT_EQ(get(p().options, opt::SCAN_HANG_TIME), 150.1);
}

TEST_F(SystemScreens, PagesInsertAndRemoveAtTheCursorRow) {
  keys({BIOS_PGDN, BIOS_PGUP, BIOS_PGUP, BIOS_ENTER});  // the last PgUp: "Can not Page Up"
  keys({BIOS_DOWN, bios_f(3)});                         // a blank system 2 ...
  keys({bios_f(4)});                                    // ... taken out again
  keys({BIOS_DOWN, bios_f(4)});                         // system 3 (SIMPLEX) removed
  keys({bios_f(10)});
  ed::system_list_run();
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_EQ(cell(1, 5, 3, 2), "9 ");  // the second page starts at system 9
  EXPECT_TRUE(seen("Can not Page Up"));
  EXPECT_EQ(get(p().systems[1], sys::NAME), "COUNTY");
  EXPECT_EQ(get(p().systems[2], sys::NAME), "");
  EXPECT_EQ(get(p().systems[2], sys::NUMBER), 3);
  EXPECT_EQ(section_count(p(), Section::systems), 2);
}

TEST_F(SystemScreens, InsertIsRefusedWhenAll64SystemsAreInUse) {
  section_count_set(p(), Section::systems, SYSTEM_CAPACITY);
  const SystemRecord last = p().systems[63];
  keys({bios_f(3), BIOS_ENTER, bios_f(10)});
  ed::system_list_run();
  EXPECT_TRUE(seen("Maximum number of Systems is 64"));
  EXPECT_EQ(get(p().systems[0], sys::NAME), "METRO");
  EXPECT_EQ(p().systems[63].b, last.b);
}

TEST_F(SystemScreens, OptionButtonsShowTheirListsAndTabStepsThem) {
  set(p().systems[0], sys::OPT1_QVR1, uint8_t(10));   // "Home" on QVR-1
  set(p().systems[0], sys::OPT1_TAVEN, uint8_t(15));  // "XQP1Scan" on Taven
  set(p().systems[1], sys::OPT1_QVR1, uint8_t(40));   // beyond the list: no text
  keys({bios_f(2), bios_f(2),                         // the option-button page
        BIOS_DOWN, BIOS_TAB, BIOS_UP,  // system 2's QVR-1 button steps to the first item
        bios_f(10)});
  ed::system_list_run();
  EXPECT_TRUE(fake->keys.empty());
  const size_t page = 2;
  EXPECT_EQ(cell(page, 5, 7, 13), "Home         ");
  EXPECT_EQ(cell(page, 5, 35, 13), "XQP1Scan     ");
  EXPECT_EQ(cell(page, 6, 7, 13), "             ");
  EXPECT_EQ(get(p().systems[1], sys::OPT1_QVR1), 0);
  EXPECT_EQ(get(p().systems[0], sys::OPT1_QVR1), 10);  // untouched
  EXPECT_TRUE(seen("DEMO"));                           // the display line under the title
}

TEST_F(SystemScreens, DetailOpensTheSetAndTheSetKeysTheSetLists) {
  keys({bios_f(1), BIOS_ENTER,              // Detail on the name: not a set
        BIOS_ENTER, bios_f(1), bios_f(10),  // Detail on the frequency set: TRUNK1's screen
        bios_f(7), bios_f(10),              // Option: Radio Options, and back
        bios_f(8),                          // the second key page
        bios_f(3), bios_f(10),              // the frequency set list ...
        bios_f(6), bios_f(10),              // ... and the phone call set list
        bios_f(10)});
  ed::system_list_run();
  EXPECT_TRUE(fake->keys.empty());
  EXPECT_TRUE(seen("Can not detail this field"));
  EXPECT_TRUE(seen("Trunked Frequency Set"));
  EXPECT_TRUE(seen("Minimum Volume:"));  // the Radio Options screen
  EXPECT_TRUE(seen(" Freq "));
  EXPECT_TRUE(seen("Currently Defined Frequency Sets"));
  EXPECT_TRUE(seen("Currently Defined Phone Call Sets"));
}

TEST_F(SystemScreens, TheFrequencySetDecidesTheType) {
  keys({BIOS_DOWN, BIOS_DOWN, BIOS_DOWN, BIOS_ENTER});  // system 4's frequency set
  type("TRUNK1");
  keys({BIOS_ENTER, bios_f(10)});
  ed::system_list_run();
  EXPECT_EQ(get(p().systems[3], sys::TYPE), 'T');
  EXPECT_EQ(section_count(p(), Section::systems), 4);
}

TEST_F(SystemScreens, ThePriorityScanTransmitChoiceAndHangTime) {
  // SIMPLEX (system 3) is the only conventional system: row 6 of the screen.
  set(p().systems[2], sys::SYSTEM_FLAGS, uint8_t(0x80));   // the current system
  set(p().options, opt::XQP_SCAN_HANG_TIME, uint8_t(41));  // 20.5 s shows 20
  for (const char* refused : {"128", "0.2"}) {             // the field holds 3 characters
    keys({BIOS_CTRL_X});
    type(refused);
    keys({BIOS_ENTER, BIOS_ENTER});
  }
  keys({BIOS_CTRL_X});
  type("127");
  keys({BIOS_ENTER});  // P1 System of SIMPLEX
  type("COUNTY");
  keys({BIOS_ENTER, BIOS_ENTER,  // not conventional: refused
        BIOS_CTRL_X});
  type("SIMPLEX");
  keys({BIOS_ENTER});
  type("TAC2");
  keys({BIOS_ENTER, BIOS_TAB, bios_f(10)});
  ed::run_screen(ed::P1_SCAN_SCREEN, p());
  EXPECT_TRUE(fake->keys.empty());
  // Window rows 5.., columns 15..: the hang time at row 3, column 31; TX at row 6, column 37.
  EXPECT_EQ(row_at(0, 8).substr(46, 3), "20 ");
  EXPECT_EQ(row_at(0, 11).substr(52, 7), "Cur Sys");
  EXPECT_EQ(row_at(0, 12).substr(17, 40), std::string(40, ' '));  // no system on the rows below
  EXPECT_TRUE(seen("Valid range is 0 to 127 seconds, or INF (Infinite)"));
  EXPECT_TRUE(seen("Invalid conventional system name. Must be"));
  EXPECT_EQ(get(p().options, opt::XQP_SCAN_HANG_TIME), 254);
  EXPECT_EQ(get(p().systems[2], sys::P1_SYSTEM_NAME), "SIMPLEX");
  EXPECT_EQ(get(p().systems[2], sys::P1_CHANNEL_NAME), "TAC2");
  EXPECT_EQ(get(p().systems[2], sys::SYSTEM_FLAGS), 0);  // "P1  Sys" clears bit 7
}

}  // namespace
