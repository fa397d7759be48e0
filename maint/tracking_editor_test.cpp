/*
 * Exercises the tracking data editor from single field checks up to whole menu runs, against a
 * fake keyboard and screen and a simulated radio. Keys are queued before the call that reads them,
 * and the screen is captured at each key read, so a test can look back at what stood there before
 * a given key. The form values, the record and the remembered radio type outlive a test, so the
 * fixture resets them first. Transfer tests compare the file on disk with the simulator's EEPROM
 * and count how often the link was opened.
 */
#include "maint/tracking_editor.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "maint/maint_session.h"
#include "maint/maint_sim_testutil.h"
#include "maint/maint_testutil.h"
#include "platform/serial_line.h"
#include "radio/link/link_open.h"
#include "shared/forms/form.h"
#include "tools/radiosim/radiosim.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Reads four bytes, highest first, the order of the record's frequencies. The casts precede the
// shifts because a byte promotes to int, where 0x80 << 24 would not fit.
uint32_t be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

class TrackingEditorTest : public MaintTest {
 protected:
  void SetUp() override {
    MaintTest::SetUp();
    // This DOS directory is the one work() reads on the host as PROG/MAINT; the two have to agree.
    maint_program().tracking_dir = "T:\\PROG\\MAINT";
    tracking_clear();
    tracking_form_clear();
    // With 0 remembered, the first nonzero type entered counts as a change and brings up the
    // warning, which costs one extra key.
    tracking_remembered_radio_type() = 0;
    maint_link_opener_install(sim_opener);
    g_opens = 0;
  }
  void TearDown() override {
    // The opener and the raw pointer are dropped first: g_sim points into an object this fixture
    // owns, which is destroyed only after TearDown.
    maint_link_opener_install(nullptr);
    g_sim = nullptr;
    MaintTest::TearDown();
  }
  // Replaces the simulator of an earlier call and points g_sim at the new one, so a loop can go
  // through several profiles. A failed ASSERT leaves only this helper, not the calling test.
  void radio(const char* profile) {
    SimProfile p;
    ASSERT_TRUE(sim_profile_named(profile, p));
    sim = std::make_unique<RadioSim>(p);
    g_sim = sim.get();
  }
  // A missing file gives an empty vector, just as an empty file does.
  Bytes work(const std::string& name) const {
    std::ifstream in(host + "/PROG/MAINT/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void work_bytes(const std::string& name, const Bytes& b) const {
    work_file(name, std::string(b.begin(), b.end()));
  }
  std::unique_ptr<RadioSim> sim;
};

// Each check is called directly, without a window or cell. The limits are tried on both sides,
// along with values that would wrap into range if narrowed too early: 4294967296 is 0 in 32 bits
// and 70000 is 4464 in 16 bits.
TEST_F(TrackingEditorTest, ChecksAcceptTheirRangesAndNameTheFault) {
  struct Case {
    FieldCheck check;
    const char* text;
    bool accepted;
    const char* line1;
    const char* line2;
  };
  const Case cases[] = {
      {tracking_check_1_255, "1", true, "", ""},
      {tracking_check_1_255, "255", true, "", ""},
      {tracking_check_1_255, "", false, "Valid range is 1 to 255", "0 or blank is not valid"},
      {tracking_check_1_255, "0", false, "Valid range is 1 to 255", ""},
      {tracking_check_1_255, "256", false, "Valid range is 1 to 255", ""},
      {tracking_check_version, "", true, "", ""},
      {tracking_check_version, "255", true, "", ""},
      {tracking_check_version, "256", false, "Valid range is 0 to 255", ""},
      {tracking_check_version, "7x", false, "Valid range is 0 to 255", ""},
      {tracking_check_0_63, "63", true, "", ""},
      {tracking_check_0_63, "64", false, "Valid range is 0 to 63", ""},
      {tracking_check_freq, "999000000", true, "", ""},
      {tracking_check_freq, "851012500.7", true, "", ""},
      {tracking_check_freq, "999000001", false, "Valid range is 0 to 999000000", ""},
      {tracking_check_freq, "4294967296", false, "Valid range is 0 to 999000000", ""},
      {tracking_check_watts, "65535", true, "", ""},
      {tracking_check_watts, "70000", false, "Valid range is 0 to 65535", ""},
      {tracking_check_radio_type, "71", false, "Error: Invalid Radio Type. Valid entries are:",
       "68 = QVR-1, 69 = QVR-II, 70 = QVR-Scan, 80 = TAVEN"},
      {tracking_check_radio_type, "", false, "Error: Invalid Radio Type. Valid entries are:", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fake->screens_at_read.clear();
    char text[16];
    std::snprintf(text, sizeof text, "%s", c.text);
    // Only a refusal waits for a key, to dismiss its message; an accepted text must read none,
    // hence the counts 0 and 1 below.
    if (!c.accepted) keys({BIOS_ENTER});
    EXPECT_EQ(c.check(nullptr, nullptr, text, KEY_ENTER, 0) != 0, c.accepted);
    EXPECT_EQ(fake->screens_at_read.size(), c.accepted ? 0u : 1u);
    if (c.line1[0]) {
      EXPECT_TRUE(has_shown(c.line1)) << seen();
    }
    // Tested both ways: the hint has to appear for the blank text and stay away for "0", "256" and
    // the other refusals.
    if (!c.accepted) {
      EXPECT_EQ(has_shown("0 or blank is not valid"),
                c.line2 == std::string("0 or blank is not valid"));
    }
  }
}

// An accepted type becomes the new one to compare with. From 68, entering 69 warns, 69 again does
// not, and going back to 68 warns once more; the check returns 1 each time.
TEST_F(TrackingEditorTest, ChangingTheRadioTypeWarnsEachTime) {
  tracking_remembered_radio_type() = 68;
  const char* steps[] = {"69", "69", "68"};
  const bool warns[] = {true, false, true};
  for (int i = 0; i < 3; ++i) {
    fake->screens_at_read.clear();
    if (warns[i]) keys({BIOS_ENTER});
    char text[4];
    std::snprintf(text, sizeof text, "%s", steps[i]);
    EXPECT_EQ(tracking_check_radio_type(nullptr, nullptr, text, KEY_ENTER, 0), 1);
    EXPECT_EQ(has_shown("Warning: Changing the Radio Type byte"), warns[i]) << i;
  }
  EXPECT_EQ(tracking_remembered_radio_type(), 68);
}

// The count is the position of the last row with watts, not the number of such rows. Watts in row
// 1 alone give 1; adding watts to row 3 gives 3, although row 2 still has none.
TEST_F(TrackingEditorTest, FormToRecordCountsRowsToTheLastWithWatts) {
  TrackingFormValues& v = tracking_form_values();
  v.radio_type = 80;
  v.version = 7;
  v.tx_start_hz = 851012500.7;
  v.rx_end_hz = 999000000;
  v.squelch_narrow[4] = 9;
  v.watts[0] = 40;
  v.tx_power[0][0] = 200;
  v.ta_tx_power[1][4] = 7;  // a row without watts beyond the last in use is not kept
  tracking_form_to_record();
  const uint8_t* r = tracking_record().bytes;
  EXPECT_EQ(r[TRK_ROW_COUNT], 1);
  EXPECT_EQ(be32(&r[TRK_TX_START]), 851012500u);
  EXPECT_EQ(be32(&r[TRK_RX_END]), 999000000u);
  EXPECT_EQ(r[TRK_SQUELCH_NARROW + 4], 9);
  EXPECT_EQ(r[TRK_RADIO_TYPE], 80);
  // Watts are two bytes, high byte first, so 40 sits in the second.
  EXPECT_EQ(r[TRK_HEAD_SIZE + TRK_ROW_WATTS + 1], 40);
  EXPECT_EQ(r[TRK_HEAD_SIZE + TRK_ROW_TX_POWER], 200);
  EXPECT_EQ(r[TRK_HEAD_SIZE + TRK_POWER_ROW_SIZE + TRK_ROW_TA_TX_POWER + 4], 0);

  // A row inside the count keeps its levels even without watts; none with watts: 0 rows.
  v.watts[2] = 0xFFFF;
  // The form values were not altered by the first conversion, so the 7 in row 2 is still there to
  // be stored once the row falls inside the count.
  tracking_form_to_record();
  EXPECT_EQ(r[TRK_ROW_COUNT], 3);
  EXPECT_EQ(r[TRK_HEAD_SIZE + TRK_POWER_ROW_SIZE + TRK_ROW_TA_TX_POWER + 4], 7);
  tracking_record_to_form();
  EXPECT_EQ(tracking_form_values().watts[2], 0xFFFF);
  // The fraction .7 was lost on the way into the record and does not come back.
  EXPECT_EQ(tracking_form_values().tx_start_hz, 851012500.0);
  EXPECT_EQ(tracking_remembered_radio_type(), 80);
  // With a count of 0 the file is the head alone, with no power rows after it.
  for (uint16_t& w : tracking_form_values().watts) w = 0;
  tracking_form_to_record();
  EXPECT_EQ(r[TRK_ROW_COUNT], 0);
  EXPECT_EQ(tracking_file_bytes(tracking_record()).size(), TRK_HEAD_SIZE);
}

TEST_F(TrackingEditorTest, VersionBelow7HidesTheNarrowFieldsAtOnce) {
  uint8_t* r = tracking_record().bytes;
  r[TRK_RADIO_TYPE] = 68;
  r[TRK_VERSION] = 7;
  r[TRK_SQUELCH_NARROW] = 123;
  // Radio type left as it is; version 6; back to the version; 7; F10; Save File: F2.
  keys({BIOS_ENTER, BIOS_CTRL_X, '6', BIOS_ENTER, BIOS_LEFT, BIOS_CTRL_X, '7', BIOS_ENTER,
        bios_f(10), bios_f(2)});
  // Ten keys give ten captured screens, at[i] being what stood there before key i. So at[4]
  // follows the Enter that accepts version 6, and at[8] the Enter that accepts 7.
  ASSERT_EQ(tracking_editor(), 1);
  const auto& at = fake->screens_at_read;
  ASSERT_EQ(at.size(), 10u);
  EXPECT_NE(at[0].find("TQZ Tracking Data"), std::string::npos) << at[0];
  EXPECT_NE(at[0].find("Narrow Bandwidth"), std::string::npos);
  EXPECT_NE(at[0].find("123"), std::string::npos);
  EXPECT_EQ(at[4].find("Narrow Bandwidth"), std::string::npos) << at[4];
  EXPECT_EQ(at[4].find("Wide Bandwidth"), std::string::npos);
  EXPECT_EQ(at[4].find("123"), std::string::npos);
  EXPECT_NE(at[8].find("Narrow Bandwidth"), std::string::npos) << at[8];
  // Hiding the fields does not clear them: 123 returns with version 7 and is still in the record
  // at the end.
  EXPECT_NE(at[8].find("123"), std::string::npos);
  EXPECT_EQ(r[TRK_VERSION], 7);
  EXPECT_EQ(r[TRK_SQUELCH_NARROW], 123);
}

// Runs a new record from empty form to disk. The three F10 keys step from page 2 to page 1, to the
// editor and on to Save File, where Ctrl-X clears the offered name before NEWTRK is typed.
TEST_F(TrackingEditorTest, NewRecordWithAPowerRowIsSaved) {
  maint_program().tracking_name = "OLDNAME";
  type("68");
  keys({BIOS_ENTER, BIOS_ENTER});  // the type changes from the cleared 0: warned
  type("7");
  keys({BIOS_ENTER, bios_f(1)});  // Power Level page 1
  type("25");
  keys({BIOS_ENTER, bios_f(1), bios_f(10), bios_f(10), bios_f(10)});  // page 2 and back
  keys({BIOS_CTRL_X});
  type("NEWTRK");
  keys({bios_f(1)});
  ASSERT_EQ(tracking_new(""), 1);
  EXPECT_TRUE(has_shown("Warning: Changing the Radio Type byte"));
  EXPECT_TRUE(has_shown("TA TX Power Levels"));
  EXPECT_TRUE(has_shown("OLDNAME"));  // Save File offers the name last chosen
  EXPECT_NE(seen().find("20."), std::string::npos);
  ASSERT_EQ(work("NEWTRK.TRK").size(), TRK_HEAD_SIZE + TRK_POWER_ROW_SIZE);
  // Reloading replaces the record in memory, so the checks below see what was stored on disk.
  ASSERT_EQ(tracking_file_read("T:\\PROG\\MAINT\\NEWTRK.TRK"), 1);
  const uint8_t* r = tracking_record().bytes;
  EXPECT_EQ(r[TRK_RADIO_TYPE], 68);
  EXPECT_EQ(r[TRK_VERSION], 7);
  EXPECT_EQ(r[TRK_ROW_COUNT], 1);
  EXPECT_EQ(r[TRK_HEAD_SIZE + TRK_ROW_WATTS + 1], 25);
}

// Generation 6 radios take the file through the checked tracking write, others as a
// table object.
TEST_F(TrackingEditorTest, ReadFromTheRadioAndWriteBack) {
  for (const char* profile : {"rom6", "qvr2"}) {
    SCOPED_TRACE(profile);
    radio(profile);
    g_opens = 0;
    // A file left by the previous profile would bring up the replace question and use up the
    // queued Enter.
    fs::remove(host + "/PROG/MAINT/RADIO.TRK");
    fake->screens_at_read.clear();
    keys({BIOS_ENTER});
    ASSERT_EQ(tracking_read_dialog_action("RADIO"), 1) << seen();
    EXPECT_TRUE(has_shown("stored in file - T:\\PROG\\MAINT\\RADIO.TRK."));
    Bytes file = work("RADIO.TRK");
    ASSERT_GT(file.size(), TRK_RADIO_TYPE);
    // The record starts at EEPROM offset 2, and the file is a plain copy from there.
    EXPECT_EQ(file, Bytes(sim->eeprom().begin() + 2,
                          sim->eeprom().begin() + 2 + static_cast<long>(file.size())));

    // Back with a new squelch level, the table id in the older byte order (repaired).
    file[TRK_SQUELCH_WIDE] = 0x77;
    file[TRK_RADIO_TYPE] = 69;
    // Bytes 4 and 5 are swapped from 00 0D to 0D 00. The write has to put them right both in the
    // file and in the radio.
    file[4] = 0x0D;
    file[5] = 0x00;
    work_bytes("RADIO.TRK", file);
    fake->screens_at_read.clear();
    keys({BIOS_ENTER, BIOS_ENTER});
    ASSERT_EQ(tracking_write_dialog_action("RADIO"), 1) << seen();
    EXPECT_TRUE(has_shown("successfully written to radio."));
    EXPECT_TRUE(has_shown("the feature enc. file and personality to the radio."));
    const Bytes fixed = work("RADIO.TRK");
    EXPECT_EQ(fixed[4], 0);
    EXPECT_EQ(fixed[5], 0x0D);
    EXPECT_EQ(sim->eeprom()[2 + TRK_SQUELCH_WIDE], 0x77);
    EXPECT_EQ(sim->eeprom()[2 + 5], 0x0D);
    // One open for the read and one for the write. Answering N below must leave it at 2, as the
    // question comes before the link is opened.
    EXPECT_EQ(g_opens, 2);

    // An existing file is replaced only after Y.
    fake->screens_at_read.clear();
    keys({'N'});
    EXPECT_EQ(tracking_read_dialog_action("RADIO"), 0);
    EXPECT_EQ(g_opens, 2);
  }
}

// The opens column shows how far each write gets. A bad type or length is found in the file alone,
// with 0 opens; a mismatch with the connected radio needs the link, so 1.
TEST_F(TrackingEditorTest, WritesRefused) {
  struct Case {
    const char* profile;
    uint8_t radio_type;
    size_t length;
    const char* message;
    int opens;
  };
  const Case cases[] = {
      {"qvr2", 71, 76, "Invalid Radio Type defined in Tracking Data File", 0},
      {"qvr2", 68, 305, "Error - Tracking Data file is damaged", 0},
      {"qvr2", 80, 76, "Error: Tracking Data is not the correct radio", 1},
      {"taven", 69, 76, "Error: Tracking Data is not the correct radio", 1},
      {"kolib", 68, 76, "Kolib radios are not supported", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    radio(c.profile);
    Bytes file(c.length, 0);
    // Puts the table id in its normal order, so that the type or length under test decides the
    // outcome.
    file[5] = 0x0D;
    file[TRK_RADIO_TYPE] = c.radio_type;
    work_bytes("BAD.TRK", file);
    g_opens = 0;
    fake->screens_at_read.clear();
    // Two messages to dismiss: the specific cause, then the general write error.
    keys({BIOS_ENTER, BIOS_ENTER});
    EXPECT_EQ(tracking_write_dialog_action("BAD"), 0);
    EXPECT_TRUE(has_shown(c.message)) << seen();
    EXPECT_TRUE(has_shown("Error - Writing Tracking Data to radio."));
    EXPECT_EQ(g_opens, c.opens);
  }
  keys({BIOS_ENTER});
  EXPECT_EQ(tracking_write_dialog_action("NONE"), 0);
  EXPECT_TRUE(has_shown("Error - Tracking Data File does not exist."));
}

// Follows the whole path from the menu key to the file. The last F10 is what lets maint_menu
// return, so the earlier screens are checked through the captures.
TEST_F(TrackingEditorTest, MenuReadDialog) {
  radio("qvr2");
  // F4: the read dialog with the selected name; the name typed; F1 reads; F10 back.
  keys({bios_f(4), BIOS_CTRL_X});
  type("FROMRAD");
  keys({bios_f(1), BIOS_ENTER, bios_f(10), bios_f(10)});
  ASSERT_EQ(maint_menu(), 1);
  EXPECT_TRUE(has_shown("Read Tracking Data"));
  EXPECT_TRUE(has_shown("to COMM1"));  // the default settings' port
  EXPECT_TRUE(has_shown("Reading Tracking Data successful. Tracking Data")) << seen();
  EXPECT_FALSE(work("FROMRAD.TRK").empty());
}

}  // namespace
