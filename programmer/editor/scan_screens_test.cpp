// The system scan screens: the scan type across its two bytes, the priority system's
// rules and TAB, the matrix cells that do not apply and the columns that scroll, and the
// Vel-Trane ranges.
#include "programmer/editor/screen_edit_testutil.h"
#include "programmer/editor/session.h"

namespace {

using ed::ScreenId;

class ScanScreens : public ScreenEditTest {};

TEST_F(ScanScreens, TheScanTypeIsSystemScanOffOrVeltraneOrWideArea) {
  struct Case {
    uint8_t options_980, scan_type_flags;
    const char* shown;
    int tabs;
    uint8_t stored_980, stored_flags;
  };
  // Each case gives the two bytes, the text they show, the number of TABs and the bytes expected
  // afterwards. One TAB from "Disable" wraps to Veltrane, setting bit 5 (0x08 to 0x28); two reach
  // wide area, which clears only bit 0 of the flags.
  const Case cases[] = {
      {0x28, 0x01, "Veltrane ", 1, 0x28, 0x00},
      {0x28, 0x00, "Wide Area", 1, 0x08, 0x00},
      {0x08, 0x01, "Disable  ", 1, 0x28, 0x01},
      {0x08, 0x02, "Disable  ", 2, 0x28, 0x02},  // the BREN bit stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // Screens pile up over the cases; clearing them makes screen 0 the first one of this case.
    fake->screens_at_read.clear();
    set(p().options, opt::OPTIONS_980, c.options_980);
    set(p().options, opt::SCAN_TYPE_FLAGS, c.scan_type_flags);
    std::vector<Stroke> s(size_t(c.tabs), TAB);
    // TAB only changes the text, so ENTER is needed to store the choice before BACK.
    s.insert(s.end(), {ENTER, BACK});
    edit(ScreenId::system_scan, s);
    // The window's top is 5 and the field's row 2, which gives screen row 7.
    EXPECT_EQ(text_at(0, 7, 18, 9), c.shown);
    EXPECT_EQ(get(p().options, opt::OPTIONS_980), c.stored_980);
    EXPECT_EQ(get(p().options, opt::SCAN_TYPE_FLAGS), c.stored_flags);
  }
}

TEST_F(ScanScreens, ThePrioritySystemIsAnotherTrunkedSystem) {
  struct Case {
    int row;  // METRO, COUNTY, SIMPLEX
    const char* text;
    const char* refusal;
    int stored;
  };
  // The stored value is the position counted from 1, so COUNTY gives 2. A refused name must leave
  // the 0 set before the case.
  const Case cases[] = {
      {0, "COUNTY", nullptr, 2},
      {1, "METRO", nullptr, 1},
      {0, "METRO", "Invalid Priority System. Can not select", 0},
      {0, "SIMPLEX", "Must be a Trunked System", 0},
      {0, "NOSUCH", "Must be a valid Trunked System", 0},
      {2, "METRO", "Invalid Priority System", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " on row " + std::to_string(c.row));
    fake->screens_at_read.clear();
    for (int i = 0; i < 3; ++i) set(p().systems[size_t(i)], sys::PRIORITY_SYSTEM, uint8_t(0));
    // Three ENTERs pass Scan Type, Tone Suppress and Priority Scan and stop on VelT of the first
    // system. DOWN then picks the row and one more ENTER reaches Priority.
    std::vector<Stroke> s{ENTER, ENTER, ENTER};
    s.insert(s.end(), size_t(c.row), DOWN);
    s.insert(s.end(), {ENTER, typed(c.text), ENTER});
    // After a refusal the cursor is still in the field: ENTER answers the message, and the emptied
    // field is accepted, so that BACK can leave.
    if (c.refusal) s.insert(s.end(), {ENTER, CLEAR, ENTER});
    s.push_back(BACK);
    edit(ScreenId::system_scan, s);
    if (c.refusal) {
      EXPECT_TRUE(seen(c.refusal));
    }
    EXPECT_EQ(get(p().systems[size_t(c.row)], sys::PRIORITY_SYSTEM), c.stored);
  }
  // What is stored shows as the system's name.
  set(p().systems[1], sys::PRIORITY_SYSTEM, uint8_t(1));
  // COUNTY is the second row: top 5, first row 6, plus 1, makes screen row 12.
  edit(ScreenId::system_scan, {BACK});
  EXPECT_TRUE(shown_at(12, 20, "METRO   "));
}

TEST_F(ScanScreens, TabStepsThePrioritySystemThroughTheOtherTrunkedSystems) {
  // The turn for METRO is none, COUNTY and round again, so three TABs end on COUNTY and Shift-TAB
  // steps back to none. Screen n is the one seen after n keys: 5 follows four ENTERs and the first
  // TAB.
  edit(ScreenId::system_scan,
       {ENTER, ENTER, ENTER, ENTER, TAB, TAB, TAB, {BIOS_SHIFT_TAB}, ENTER, BACK});
  EXPECT_EQ(text_at(5, 11, 20, 8), "COUNTY  ");             // after the first TAB
  EXPECT_EQ(text_at(6, 11, 20, 8), "        ");             // then none (SIMPLEX is not trunked)
  EXPECT_EQ(get(p().systems[0], sys::PRIORITY_SYSTEM), 0);  // Shift-TAB went back to none
}

TEST_F(ScanScreens, CellsThatDoNotApplyAreBlankAndColumnsScrollPastTheFifth) {
  // Seven systems: METRO, COUNTY, SIMPLEX and four more trunked ones.
  for (int i = 3; i < 7; ++i) {
    // Copied from COUNTY to be trunked. Number and name are then set apart, the number as position
    // plus one, which the screen's rules rely on.
    p().systems[size_t(i)] = p().systems[1];
    set(p().systems[size_t(i)], sys::NUMBER, uint8_t(i + 1));
    set(p().systems[size_t(i)], sys::NAME, "SYS" + std::to_string(i + 1));
  }
  section_count_set(p(), Section::systems, 7);
  scan_matrix_rebuild(p());
  // METRO's row: its own cell takes no TAB; Right on the fifth column brings SYS6 in.
  edit(ScreenId::system_scan, {ENTER,
                               ENTER,
                               ENTER,
                               ENTER,
                               ENTER,
                               TAB,
                               ENTER,
                               ENTER,
                               ENTER,
                               ENTER,
                               {BIOS_RIGHT},
                               TAB,
                               ENTER,
                               BACK});
  EXPECT_EQ(text_at(0, 10, 30, 48), "METRO     COUNTY    SIMPLEX   SYS4      SYS5    ");
  EXPECT_EQ(text_at(0, 11, 31, 6), "      ");  // METRO x METRO
  EXPECT_EQ(text_at(0, 11, 41, 6), "Off   ");
  // Five cells, 10 columns apart and 6 wide, span 4 * 10 + 6 = 46 columns.
  EXPECT_EQ(text_at(0, 13, 31, 46), std::string(46, ' '));  // SIMPLEX is not trunked
  EXPECT_TRUE(shown_at(10, 30, "COUNTY    SIMPLEX   SYS4      SYS5      SYS6    "));
  EXPECT_EQ(p().wide_scan.at(0, 0), WideScanMatrix::NOT_APPLICABLE);
  // The second TAB fell on the fifth column after it had scrolled to SYS6. The cell of SYS5, which
  // stood there before, has to stay off.
  EXPECT_EQ(p().wide_scan.at(0, 5), WideScanMatrix::ON);
  EXPECT_EQ(p().wide_scan.at(0, 4), WideScanMatrix::OFF);
}

TEST_F(ScanScreens, VelTraneRangesAndTheSampleTimeIn25MsUnits) {
  struct Case {
    int field;  // Enter presses to reach it
    const char* text;
    const char* refusal;
    U8Field cell;
    int stored;
    const char* restore;  // typed back after a refusal
  };
  // 150 and 6350 are the ends, 6 and 254 units. 6375 is a whole number of steps but too high, 140
  // is too low, and 160 is in range but between steps. Typing 250 after a refusal stores 250 / 25
  // = 10.
  const Case cases[] = {
      {5, "150", nullptr, opt::VELTRANE_SAMPLE_TIME, 6, ""},
      {5, "6350", nullptr, opt::VELTRANE_SAMPLE_TIME, 254, ""},
      {5, "6375", "Valid range is 150 to 6350 msec", opt::VELTRANE_SAMPLE_TIME, 10, "250"},
      {5, "140", "Valid range is 150 to 6350 msec", opt::VELTRANE_SAMPLE_TIME, 10, "250"},
      {5, "160", "Valid range is 150 to 6350 msec", opt::VELTRANE_SAMPLE_TIME, 10, "250"},
      {0, "31", nullptr, opt::VELTRANE_PRIORITY_MIN, 31, ""},
      {0, "32", "Valid range is 0 to 31", opt::VELTRANE_PRIORITY_MIN, 0, ""},
      {4, "15", nullptr, opt::VELTRANE_SWITCH_DELTA, 15, ""},
      {6, "16", "Valid range is 0 to 15", opt::VELTRANE_SENSITIVITY, 1, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fake->screens_at_read.clear();
    // Starts each case from the same options, so a value stored by one case can't satisfy the
    // next.
    p().options = first->options;
    std::vector<Stroke> s(size_t(c.field), ENTER);
    s.insert(s.end(), {CLEAR, typed(c.text), ENTER});
    // The first ENTER answers the message; a value the field accepts must then be typed, or BACK
    // could not leave it.
    if (c.refusal) s.insert(s.end(), {ENTER, CLEAR, typed(c.restore), ENTER});
    s.push_back(BACK);
    edit(ScreenId::veltrane, s);
    if (c.refusal) {
      EXPECT_TRUE(seen(c.refusal));
    }
    EXPECT_EQ(get(p().options, c.cell), c.stored);
  }
  // 254 units show as 6350 ms.
  set(p().options, opt::VELTRANE_SAMPLE_TIME, uint8_t(254));
  // Window top 5 and left 10 plus the field's row 10 and column 31 give 15 and 41.
  edit(ScreenId::veltrane, {BACK});
  EXPECT_TRUE(shown_at(15, 41, "6350"));
}

}  // namespace
