// MAINT30's radio session and status screen against the simulated radio, and the
// operator's consent before the special radio code is written.
#include <sys/stat.h>

#include "maint/maint_screen_v3_testutil.h"

namespace {

class MaintSessionV3 : public MaintTestV3 {};

TEST_F(MaintSessionV3, StatusScreenShowsWhatTheRadioReports) {
  SimProfile p;
  ASSERT_TRUE(sim_profile_named("qvr2", p));
  p.radio_type = 'P';
  p.band_split = 12;
  radio(p);
  // F10 is the only key supplied and leaves the screen, so exactly one snapshot is expected below.
  keys({bios_f(10)});
  ASSERT_EQ(radio_status_show_v3(), 1);
  ASSERT_EQ(fake->screens_at_read.size(), 1u);
  const std::string s = fake->screens_at_read[0];
  for (const char* text :
       {"Radio Status Information", "TAVEN", "440-470 Mhz", "b4", "Yes", "256K", "32K"})
    EXPECT_NE(s.find(text), std::string::npos) << text << "\n" << s;
  // The title window names the screen while it runs, and the menu after it.
  const size_t line2 = s.find('\n', s.find('\n') + 1) + 1;
  // Skipping two line ends gives the third line, row 2 counted from 0. It is the same row that the
  // live screen is checked on after the return.
  const std::string title = s.substr(line2, s.find('\n', line2) - line2);
  EXPECT_EQ(title.substr(5, 12), "Radio Status") << title;
  EXPECT_EQ(title.substr(72, 3), "A-1") << title;
  EXPECT_EQ(fake->text(2, 5, 11), "Maintenance");
  EXPECT_EQ(fake->text(2, 72, 3), "A-1");
}

// Needs neither screen nor radio, since the texts are made from the two blocks alone.
TEST(MaintStatusTextsV3, CodesOutsideTheTablesAreUnknown) {
  RadioInfoBlock info;
  RadioStatusBlockV3 st;
  st.bytes[RADIO_ST_RADIO_TYPE_V3] = 'F';
  info.identity[8] = 8;
  info.identity[6] = 8;
  info.identity[5] = 3;
  info.identity[7] = 2;
  // 0xFF is expected as -1: the byte is shown as a signed number.
  info.identity[2] = 0xFF;
  // The flash id has no unknown text here; the word is shown in lower-case hex.
  info.word0 = 0xB4;
  RadioStatusTextsV3 t = radio_status_texts_v3(info, st);
  EXPECT_EQ(t.radio_type, "UNKNOWN");
  EXPECT_EQ(t.flash_size, "UNKNOWN");
  EXPECT_EQ(t.rf_board, "UNKNOWN");
  EXPECT_EQ(t.board, "UNKNOWN");
  EXPECT_EQ(t.ram_size, "UNKNOWN");
  EXPECT_EQ(t.icp_group, "-1");
  EXPECT_EQ(t.flash_id, "b4");
  EXPECT_EQ(t.encrypted, "No");
  // Values at both ends of the range: 0, 16, and 0x80, which would turn negative if taken as a
  // signed byte.
  for (uint8_t band : {0, 16, 0x80}) {
    info.identity[6] = band;
    EXPECT_EQ(radio_status_texts_v3(info, st).rf_board, "UNKNOWN") << int(band);
  }
}

TEST(MaintSpecialCodeV3, FileFollowsTheBoardCode) {
  maint_program_reset_v3();
  maint_program_v3().program_dir = "C:\\M";
  EXPECT_EQ(special_code_path_v3(1), "C:\\M\\QVR.ROM");
  EXPECT_EQ(special_code_path_v3(0), "C:\\M\\TAVEN.ROM");
  // A code that is neither 0 nor 1 still yields a file name.
  EXPECT_EQ(special_code_path_v3(2), "C:\\M\\TAVEN.ROM");
}

// A radio without application code cannot report its status: the session offers the
// special radio code.
class MaintConsentV3 : public MaintTestV3 {
 protected:
  // The base set-up comes first because it makes the scratch directory that host_file writes into.
  void SetUp() override {
    MaintTestV3::SetUp();
    SimProfile p;
    ASSERT_TRUE(sim_profile_named("qvr2", p));
    p.mode = SimMode::LOADER;
    radio(p);
    code.assign(5000, 0x5A);
    code[4] = 'E';
    // Seen through drive T: this is T:\PROG\QVR.ROM. No TAVEN.ROM is made, so the write can
    // succeed only if board code 1 is read from the radio.
    host_file("PROG/QVR.ROM", code);
  }
  std::vector<uint8_t> code;
};

TEST_F(MaintConsentV3, NoSendsNothing) {
  // 0x1C0D is Enter with its scan code and dismisses the box about recycling power; the n then
  // answers the consent question.
  keys({0x1C0D, 'n'});
  LinkV3 l;
  EXPECT_EQ(radio_session_open_v3(l, 0, 256, 0), 0);
  // A session that failed to open leaves its link to the caller, so the test closes it.
  link_close_v3(l);
  EXPECT_TRUE(sim->code().empty());
  EXPECT_NE(seen().find("Recycle radio power"), std::string::npos);
}

TEST_F(MaintConsentV3, EndOfInputSendsNothing) {
  fake->on_dry = nullptr;
  // Enter is the last key, so the consent question meets the end of input and has to count that as
  // a refusal.
  keys({0x1C0D});
  LinkV3 l;
  EXPECT_EQ(radio_session_open_v3(l, 0, 256, 0), 0);
  link_close_v3(l);
  EXPECT_TRUE(sim->code().empty());
}

TEST_F(MaintConsentV3, YesWritesTheSpecialCode) {
  keys({0x1C0D, 'y'});
  LinkV3 l;
  // A result of 1 also shows that the second status read, after the write, succeeded.
  EXPECT_EQ(radio_session_open_v3(l, 0, 256, 0), 1);
  link_close_v3(l);
  // The simulated radio must hold all 5000 bytes exactly as the file gave them.
  EXPECT_EQ(sim->code(), code);
  EXPECT_NE(seen().find("Special Radio Code"), std::string::npos);
}

}  // namespace
