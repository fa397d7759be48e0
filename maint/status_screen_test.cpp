/*
 * Runs the radio status screen against a simulated radio and scripted keys, then compares the
 * captured screens with the expected texts. The fixture routes the session's link opener to the
 * simulator, and each test chooses a radio profile, queues its keys and calls the screen or the
 * menu. A screen is captured at each key read, so the number of captures also tells how many times
 * input was awaited. The last two tests need no simulator: they feed bytes straight to the
 * conversion functions.
 */
#include "maint/status_screen.h"

#include <memory>

#include "maint/maint_session.h"
#include "maint/maint_sim_testutil.h"
#include "maint/maint_testutil.h"
#include "platform/serial_line.h"
#include "radio/link/link_open.h"
#include "tools/radiosim/radiosim.h"

namespace {

class StatusScreenTest : public MaintTest {
 protected:
  // The base fixture is set up first and torn down last, so the simulator's opener is installed
  // only while the base environment exists.
  void SetUp() override {
    MaintTest::SetUp();
    maint_link_opener_install(sim_opener);
  }
  // The opener and the global pointer are withdrawn before the fixture's sim is destroyed, so
  // neither outlives the simulator.
  void TearDown() override {
    maint_link_opener_install(nullptr);
    g_sim = nullptr;
    MaintTest::TearDown();
  }
  // The fixture owns the simulator and g_sim only borrows it. A second call replaces the first
  // radio, and g_sim must then be set again, as it is here.
  void radio(const SimProfile& profile, const SimFaults& faults = {}) {
    sim = std::make_unique<RadioSim>(profile, faults);
    g_sim = sim.get();
  }
  std::unique_ptr<RadioSim> sim;
};

// The single F10 closes the screen at its first read. Port index 2 has to arrive as COM 3, because
// the index counts from zero.
TEST_F(StatusScreenTest, ShowsWhatTheRadioReports) {
  SimProfile p;
  ASSERT_TRUE(sim_profile_named("qvr2", p));
  radio(p);
  maint_program().port_index = 2;
  maint_program().dtr = true;
  keys({bios_f(10)});
  ASSERT_EQ(radio_status_show(), 1);
  EXPECT_EQ(g_com, 3);
  EXPECT_TRUE(g_dtr);
  ASSERT_EQ(fake->screens_at_read.size(), 1u);
  const std::string s = fake->screens_at_read[0];
  struct Expect {
    int row, col;
    std::string text;
  };
  // Each text spans a label and its value, so the blanks between them are checked too: the ICP
  // values start at column 69, two blanks after their labels.
  const Expect expected[] = {
      {1, 27, "Radio Status Information"},
      {4, 5, "Radio Type..: QVR II"},
      {4, 41, "Serial Number: 0123456789AB"},
      {6, 5, "Flash ID....: b4"},
      {6, 30, "Rom Group...: 3"},
      {6, 54, "ICP Group...:  1"},
      {7, 5, "Flash Size..: 256K"},
      {7, 30, "Rom Version.: 4"},
      {7, 54, "ICP Version.:  2"},
      {8, 5, "Ram Size....: 32K"},
      {8, 30, "Rom Revision: 8"},
      {8, 54, "ICP Revision:  3"},
      {10, 5, "Flash Software Group...:  13"},
      {10, 41, "HW Board....: QVR"},
      {11, 5, "Flash Software Version.:  3"},
      {11, 41, "HW RF Board.: 800 Mhz"},
      {12, 5, "Flash Software Revision:  50"},
      {12, 41, "Ctrl Board..: 1"},
  };
  for (const Expect& e : expected) EXPECT_EQ(at(s, e.row, e.col, e.text.size()), e.text) << s;
  // The title window names the screen while it is shown, and the menu's name afterwards.
  EXPECT_NE(s.find("Radio Status"), std::string::npos);
  // This reads the screen after the return, whereas s was captured while the form was waiting.
  EXPECT_NE(fake->screen_text().find("Maintenance"), std::string::npos);
}

// The three cases differ: 'F' is a listed type, band split 7 lies inside its table but its entry
// is UNKNOWN itself, and flash code 3 matches no entry.
TEST_F(StatusScreenTest, ValuesOutsideTheTablesShowUnknown) {
  SimProfile p;
  ASSERT_TRUE(sim_profile_named("qvr2", p));
  p.radio_type = 'F';
  p.band_split = 7;
  p.flash_size_code = 3;
  radio(p);
  keys({bios_f(10)});
  ASSERT_EQ(radio_status_show(), 1);
  const std::string s = fake->screens_at_read.at(0);
  EXPECT_EQ(at(s, 4, 19, 8), "QVR Scan");
  EXPECT_EQ(at(s, 11, 55, 8), "UNKNOWN ");
  EXPECT_EQ(at(s, 7, 19, 8), "UNKNOWN ");
}

// Enter answers the refusal box. One capture means that no form waited for input afterwards.
TEST_F(StatusScreenTest, KolibRadioIsRefused) {
  SimProfile p;
  ASSERT_TRUE(sim_profile_named("kolib", p));
  radio(p);
  keys({BIOS_ENTER});
  EXPECT_EQ(radio_status_show(), 0);
  ASSERT_EQ(fake->screens_at_read.size(), 1u);
  EXPECT_NE(seen().find("Kolib radios are not supported"), std::string::npos) << seen();
  EXPECT_NE(seen().find("in maintenance functions"), std::string::npos);
  EXPECT_EQ(seen().find("Radio Status Information"), std::string::npos);
}

// Both Enter keys go to message boxes of the session; the screen's own code returns as soon as the
// session fails to open.
TEST_F(StatusScreenTest, SilentRadioShowsTheSessionsMessagesOnly) {
  SimProfile p;
  SimFaults f;
  f.silent = true;
  radio(p, f);
  keys({BIOS_ENTER, BIOS_ENTER});
  EXPECT_EQ(radio_status_show(), 0);
  EXPECT_NE(seen().find("(60)"), std::string::npos) << seen();
  EXPECT_NE(seen().find("Error: Initializing Radio Communication"), std::string::npos) << seen();
  EXPECT_EQ(seen().find("Radio Status Information"), std::string::npos);
}

// F1 opens the screen, the first F10 leaves it and the second leaves the menu. The captures are
// therefore menu, status screen, menu.
TEST_F(StatusScreenTest, MenuF1ShowsTheScreenAndComesBackToTheMenu) {
  SimProfile p;
  ASSERT_TRUE(sim_profile_named("qvr2", p));
  radio(p);
  keys({bios_f(1), bios_f(10), bios_f(10)});
  ASSERT_EQ(maint_menu(), 1);
  const auto& at = fake->screens_at_read;
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NE(at[1].find("Radio Status Information"), std::string::npos) << at[1];
  EXPECT_EQ(at[2], at[0]);  // the menu as it was, title window included
  EXPECT_EQ(g_com, 1);      // the default settings' COM1
}

// The bytes sit at the edges of signed and unsigned reading: identity byte 0 is 0xFF and gives -1,
// while byte 4 is 255 and stays 255. The serial number is left unset and shows as twelve zeros.
TEST(StatusTexts, ConvertTheBlocksBytes) {
  RadioBlocks b;
  b.info.word0 = 0x0ABC;
  b.info.word1 = 65535;
  b.info.identity = {0xFF, 6, 0x80, 0x7F, 255, 2, 16, 0, 8, 42, 0, 0, 0, 0};
  b.status.bytes[RADIO_ST_RADIO_TYPE] = 'P';
  b.status.bytes[RADIO_ST_CODE_VERSION] = 0x1F;
  b.status.bytes[RADIO_ST_CODE_GROUP] = 5;
  b.status.bytes[RADIO_ST_CODE_REVISION] = 200;
  const RadioStatusTexts t = radio_status_texts(b);
  EXPECT_EQ(t.radio_type, "TAVEN");
  EXPECT_EQ(t.serial_number, "000000000000");
  EXPECT_EQ(t.flash_id, "abc");
  EXPECT_EQ(t.rom_group, "65535");
  EXPECT_EQ(t.rom_version, "-1");
  EXPECT_EQ(t.rom_revision, "6");
  EXPECT_EQ(t.icp_group, "-128");
  EXPECT_EQ(t.icp_version, "127");
  EXPECT_EQ(t.icp_revision, "255");
  EXPECT_EQ(t.board, "TAVEN");
  EXPECT_EQ(t.rf_board, "UNKNOWN");
  EXPECT_EQ(t.ram_size, "8K");
  EXPECT_EQ(t.flash_size, "512K");
  EXPECT_EQ(t.control_board, "42");
  EXPECT_EQ(t.code_group, "5");
  EXPECT_EQ(t.code_version, "1f");
  EXPECT_EQ(t.code_revision, "200");
}

// Code 16 is the first one past the sixteen band splits, so it checks the bound next to the last
// valid code, 15.
TEST(StatusTexts, Tables) {
  EXPECT_STREQ(radio_type_text('D'), "QVR I");
  EXPECT_STREQ(radio_type_text(0x60), "UNKNOWN");
  EXPECT_STREQ(flash_size_text(2), "128K");
  EXPECT_STREQ(flash_size_text(0), "UNKNOWN");
  EXPECT_STREQ(ram_size_text(2), "UNKNOWN");
  EXPECT_STREQ(board_text(3), "UNKNOWN");
  EXPECT_STREQ(band_split_text(0), "29-42 Mhz");
  EXPECT_STREQ(band_split_text(15), "900 Mhz");
  EXPECT_STREQ(band_split_text(16), "UNKNOWN");
}

}  // namespace
