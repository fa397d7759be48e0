// QZ-STAR, Vorn 83 and radio diagnostics: the ranges the image tables can hold, the names
// that must exist, the per-system Vorn 83 columns, and where the diagnostics choices live.
#include "programmer/editor/screen_edit_testutil.h"
#include "programmer/editor/session.h"

namespace {

using ed::ScreenId;

class SignallingScreens : public ScreenEditTest {
 protected:
  // Types `text` into the field reached by `enters` Enter presses; after a refusal the
  // message is read away and the field cleared.
  void type_into(ScreenId id, int enters, const char* text, bool refused,
                 const char* restore = "") {
    fake->screens_at_read.clear();
    std::vector<Stroke> s(size_t(enters), ENTER);
    s.insert(s.end(), {CLEAR, typed(text), ENTER});
    if (refused) s.insert(s.end(), {ENTER, CLEAR, typed(restore), ENTER});
    s.push_back(BACK);
    edit(id, s);
  }
};

TEST_F(SignallingScreens, QzstarIdTakesAllFourteenBitsAndTheStartDelayTensOfMs) {
  struct Case {
    int enters;
    const char* text;
    const char* refusal;
    int64_t stored;
  };
  const Case ids[] = {
      {1, "0", nullptr, 0},
      {1, "1", nullptr, 1},
      {1, "16383", nullptr, 16383},
      {1, "16384", "Invalid qzstar ID, valid range is 1 - 16383", 0},
  };
  for (const Case& c : ids) {
    SCOPED_TRACE(c.text);
    set(p().options, opt::QZSTAR_ID, uint32_t(0));
    type_into(ScreenId::qzstar, c.enters, c.text, c.refusal);
    if (c.refusal) {
      EXPECT_TRUE(seen(c.refusal));
    }
    EXPECT_EQ(get(p().options, opt::QZSTAR_ID), c.stored);
  }
  const Case delays[] = {
      {5, "2550", nullptr, 2550},
      {5, "0", nullptr, 0},
      {5, "2555", "Valid range for QZ-STAR start delay is", 0},
      {5, "2560", "0 to 2550 msecs in 10 msec increments.", 0},
  };
  for (const Case& c : delays) {
    SCOPED_TRACE(c.text);
    set(p().options, opt::QZSTAR_START_DELAY, uint16_t(0));
    type_into(ScreenId::qzstar, c.enters, c.text, c.refusal);
    if (c.refusal) {
      EXPECT_TRUE(seen(c.refusal));
    }
    EXPECT_EQ(get(p().options, opt::QZSTAR_START_DELAY), c.stored);
  }
}

TEST_F(SignallingScreens, TheQzstarEmergencySystemIsConventionalAndTheChannelIsItsOwn) {
  type_into(ScreenId::qzstar, 3, "METRO", true);
  EXPECT_TRUE(seen("Invalid QZ-STAR System.  Must be a valid"));
  EXPECT_EQ(get(p().options, opt::QZSTAR_EMERGENCY_SYSTEM), "");
  type_into(ScreenId::qzstar, 4, "TAC2", true);  // no system yet
  EXPECT_TRUE(seen("Invalid QZ-STAR Channel.  Must be a"));
  edit(ScreenId::qzstar,
       {ENTER, ENTER, ENTER, typed("SIMPLEX"), ENTER, typed("TAC2"), ENTER, BACK});
  EXPECT_EQ(get(p().options, opt::QZSTAR_EMERGENCY_SYSTEM), "SIMPLEX");
  EXPECT_EQ(get(p().options, opt::QZSTAR_EMERGENCY_CHANNEL), "TAC2");
}

TEST_F(SignallingScreens, Vorn83TonesAndTheConventionalSystemsColumns) {
  struct Case {
    const char* text;
    bool refused;
    double stored;
  };
  const Case cases[] = {
      {"288.5", false, 288.5}, {"1433.4", false, 1433.4}, {"288.4", true, 0},
      {"1433.5", true, 0},     {"300.05", true, 0},       {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    set(p().options, opt::VORN83_TONES.at(1), 500.0);
    type_into(ScreenId::vorn83, 2, c.text, c.refused, "500");  // group 1, tone B
    if (c.refused) {
      EXPECT_TRUE(seen("Valid tone range is 288.5 to 1433.4."));
    }
    EXPECT_EQ(get(p().options, opt::VORN83_TONES.at(1)), c.refused ? 500.0 : c.stored);
  }
  // SIMPLEX, the only conventional system, with the new-slot flags 20: group 1, T and G.
  // The group type "QZ" follows k83_flags bit 0 (set in a new personality) and bit 1.
  set(p().options, opt::K83_FLAGS, uint8_t(0x01));
  fake->screens_at_read.clear();
  edit(ScreenId::vorn83, {BACK});
  EXPECT_EQ(text_at(0, 13, 26, 27), "SIMPLEX   1  Y  N  N  Y  N ");
  EXPECT_EQ(text_at(0, 9, 12, 3), "QZ ");
  EXPECT_EQ(text_at(0, 10, 12, 3), "   ");
  EXPECT_EQ(text_at(0, 14, 26, 27),
            std::string(27, ' '));  // no second conventional system: the row is empty
}

TEST_F(SignallingScreens, DiagnosticsLiveInOptions5351To5354) {
  // The function is +5352 itself: the radio parameter table sends 0 and 1 as 4, 2 as 6, 3 as 5.
  struct Function {
    uint8_t stored;
    const char* shown;
  };
  for (const Function& f :
       {Function{0, "  Test Unit   "}, Function{1, "Stand Alone TU"}, Function{2, " RSM Receiver "},
        Function{3, "Voter Monitor "}, Function{4, "              "}}) {
    set(p().options, opt::OPTIONS_5352, f.stored);
    fake->screens_at_read.clear();
    edit(ScreenId::diagnostics, {BACK});
    EXPECT_EQ(text_at(0, 11, 29, 14), f.shown) << int(f.stored);
  }
  // Parity (bits 4-5) and baud rate (bits 0-2) beside the stop bits (3) and 7-bit (6) of +5354.
  struct Serial {
    uint8_t byte;
    const char* parity;
    const char* baud;
    const char* stop;
    const char* bits;
  };
  const Serial serial[] = {
      {0x00, "None", "600  ", "1", "8"},
      {0x14, "Even", "9600 ", "1", "8"},
      {0x6A, "Odd ", "2400 ", "2", "7"},
      {0x37, "    ", "     ", "1", "8"},  // parity 3 and baud 7: beyond the lists
  };
  for (const Serial& s : serial) {
    SCOPED_TRACE(int(s.byte));
    set(p().options, opt::DIAGNOSTICS_SERIAL, s.byte);
    fake->screens_at_read.clear();
    edit(ScreenId::diagnostics, {BACK});
    EXPECT_EQ(text_at(0, 12, 69, 4), s.parity);
    EXPECT_EQ(text_at(0, 13, 69, 5), s.baud);
    EXPECT_EQ(text_at(0, 10, 69, 1), s.stop);
    EXPECT_EQ(text_at(0, 11, 69, 1), s.bits);
  }
  // TAB steps parity and baud rate in their own bits only.
  set(p().options, opt::DIAGNOSTICS_SERIAL, uint8_t(0x48));
  edit(ScreenId::diagnostics,
       {ENTER, ENTER, ENTER, ENTER, TAB, TAB, ENTER, TAB, TAB, TAB, TAB, ENTER, BACK});
  EXPECT_EQ(get(p().options, opt::DIAGNOSTICS_SERIAL), 0x48 | 0x20 | 0x04);  // Odd, 9600
}

TEST_F(SignallingScreens, TurningDiagnosticsOnAsksWhenMobileDataIsOn) {
  struct Case {
    uint8_t data_flags;
    int answer;  // the key that answers the question (0: no question)
    uint8_t stored_5351, stored_data;
  };
  const Case cases[] = {
      {0x10, 'y', 0x01, 0x00},
      {0x10, 'n', 0x00, 0x10},
      {0x02, 0, 0x01, 0x02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.answer));
    fake->screens_at_read.clear();
    set(p().options, opt::OPTIONS_5351, uint8_t(0));
    set(p().options, opt::DATA_FLAGS, c.data_flags);
    std::vector<Stroke> s{TAB, ENTER};
    if (c.answer) s.push_back({c.answer});
    s.push_back(BACK);
    edit(ScreenId::diagnostics, s);
    EXPECT_EQ(seen("Enabling diagnostis will disable mobile data."), c.answer != 0);
    EXPECT_EQ(get(p().options, opt::OPTIONS_5351), c.stored_5351);
    EXPECT_EQ(get(p().options, opt::DATA_FLAGS), c.stored_data);
  }
  // The key labels as this screen has them, "Help  " and "Back  ".
  EXPECT_NE(row_at(0, 23).find("Help    Back"), std::string::npos) << row_at(0, 23);
}

}  // namespace
