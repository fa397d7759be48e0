/*
 * Drives the encryption editor, its dialogs and the radio transfers with scripted keys against a
 * simulated radio. A test queues its keys first, because the call under test runs to its end
 * before it returns, and then checks the screens shown, the files on the host and the data in
 * memory. The fixture puts the simulator behind the link opener, and the g_opens counter shows
 * whether a session was started at all. Data, form and program settings are shared by the whole
 * process, so the fixture sets a known state before each test.
 */
#include "maint/encryption_editor.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "maint/encryption_file.h"
#include "maint/maint_session.h"
#include "maint/maint_sim_testutil.h"
#include "maint/maint_testutil.h"
#include "platform/serial_line.h"
#include "radio/link/link_open.h"
#include "tools/radiosim/radiosim.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class EncryptionEditorTest : public MaintTest {
 protected:
  void SetUp() override {
    MaintTest::SetUp();
    maint_program().encryption_dir = "T:\\PROG\\MAINT";
    maint_program().mode = MaintMode::ENCRYPTION;
    encryption_clear();
    // The current directory outlives a test, so it is kept here for TearDown to restore.
    ASSERT_TRUE(dosfs_current_dir(cwd_before));
    // ENCRYPT.TMP goes to the current directory.
    ASSERT_TRUE(dosfs_change_dir("T:\\PROG"));
    maint_link_opener_install(sim_opener);
    // Counting starts from 0 so that tests can expect an exact number of sessions.
    g_opens = 0;
  }
  // The opener and g_sim are withdrawn while sim still exists, since the fixture's members are
  // destroyed only after TearDown.
  void TearDown() override {
    maint_link_opener_install(nullptr);
    g_sim = nullptr;
    dosfs_change_dir(cwd_before);
    MaintTest::TearDown();
  }
  // g_sim is a plain pointer to the simulator that sim owns. A second call in one test destroys
  // the earlier radio, so the pointer is set again each time.
  void radio(const char* profile, const SimFaults& faults = {}) {
    SimProfile p;
    ASSERT_TRUE(sim_profile_named(profile, p));
    sim = std::make_unique<RadioSim>(p, faults);
    g_sim = sim.get();
  }
  // A file that cannot be opened gives an empty vector, the same result as an empty file.
  Bytes read(const std::string& host_path) const {
    std::ifstream in(host_path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  Bytes work(const std::string& name) const { return read(host + "/PROG/MAINT/" + name); }
  void work_bytes(const std::string& name, const Bytes& b) const {
    work_file(name, std::string(b.begin(), b.end()));
  }
  Bytes tmp() const { return read(host + "/PROG/ENCRYPT.TMP"); }
  // Bytes past count are left out, so a test that cares about them has to look at them directly.
  static Bytes data() {
    const EncryptionData& d = encryption_data();
    return Bytes(d.bytes, d.bytes + d.count);
  }
  // Data that carries its own length in byte 2 (byte 2 + 5 bytes), as the bare form needs.
  static Bytes self_sized(size_t n) {
    // n must be at least 5 for byte 2 to hold n - 5: 90 bytes carry 85 there, 20 bytes carry 15.
    // The other bytes count up from 0x30, so a shifted or lost byte shows in a comparison.
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(0x30 + i);
    b[2] = static_cast<uint8_t>(n - 5);
    return b;
  }
  std::string cwd_before;
  std::unique_ptr<RadioSim> sim;
};

TEST_F(EncryptionEditorTest, FieldsBecomeBytes) {
  struct Case {
    std::vector<const char*> fields;
    Bytes bytes;
  };
  // The rows cover a gap inside the data, a lone digit taken as the high half, zeros that still
  // count as entered, leading empty fields and no entry at all.
  const Case cases[] = {
      {{"12", "", "A"}, {0x12, 0x00, 0xA0}},
      {{"0", "00", "FF"}, {0x00, 0x00, 0xFF}},
      {{"", "", "", "7F"}, {0, 0, 0, 0x7F}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    encryption_clear();
    // A stale byte beyond the entries; the conversion has to wipe it even though count does not
    // reach it.
    encryption_data().bytes[50] = 9;
    for (size_t i = 0; i < c.fields.size(); ++i)
      std::snprintf(encryption_hex_fields()[i], ENCRYPTION_HEX_WIDTH + 1, "%s", c.fields[i]);
    encryption_fields_to_bytes();
    EXPECT_EQ(data(), c.bytes) << c.fields.size();
    EXPECT_EQ(encryption_data().bytes[50], 0);
  }
  // The last field counts too; bytes back to fields give two upper-case digits each.
  encryption_clear();
  std::snprintf(encryption_hex_fields()[89], 3, "5");
  encryption_fields_to_bytes();
  EXPECT_EQ(encryption_data().count, 90);
  EXPECT_EQ(encryption_data().bytes[89], 0x50);
  encryption_data().bytes[0] = 0xAB;
  encryption_data().bytes[1] = 0x05;
  encryption_data().count = 2;
  // Old text past the count of 2, which must be gone after the conversion back to fields.
  std::snprintf(encryption_hex_fields()[5], 3, "77");
  encryption_bytes_to_fields();
  EXPECT_STREQ(encryption_hex_fields()[0], "AB");
  EXPECT_STREQ(encryption_hex_fields()[1], "05");
  EXPECT_STREQ(encryption_hex_fields()[5], "");
}

TEST_F(EncryptionEditorTest, NewDataIsTypedAndSaved) {
  // Field 1 "12", field 2 left empty, field 3 "a" (upper-cased), a refused "G" on field 4.
  type("12");
  keys({BIOS_ENTER, BIOS_ENTER});
  type("a");
  keys({BIOS_ENTER});
  type("G");
  // The first Enter tries to leave the field and brings up the message, the second answers it; the
  // field is then emptied and F10 ends the form.
  keys({BIOS_ENTER, BIOS_ENTER, BIOS_CTRL_X, bios_f(10)});
  // Save File: the name typed, F1.
  keys({BIOS_CTRL_X});
  type("KEYS");
  keys({bios_f(1)});
  ASSERT_EQ(encryption_new(""), 1);
  EXPECT_TRUE(has_shown("Encryption Data"));
  EXPECT_TRUE(has_shown("Invalid hex characters entered."));
  // The refused fourth field was emptied, so the count stops at 3, while the empty second field is
  // stored as 00.
  EXPECT_EQ(work("KEYS.ENC"), Bytes({0x12, 0x00, 0xA0}));
  EXPECT_EQ(maint_program().encryption_name, "KEYS");

  // Edit loads it again: the fields show the bytes; all emptied, the file becomes empty.
  fake->screens_at_read.clear();
  keys({bios_f(1)});  // Change/Edit File: load KEYS
  // Emptying the three fields brings the count to 0; 'y' then agrees to replace the existing file.
  for (int i = 0; i < 3; ++i) keys({BIOS_CTRL_X, BIOS_ENTER});
  keys({bios_f(10), bios_f(1), 'y'});
  ASSERT_EQ(encryption_edit("KEYS"), 1);
  EXPECT_TRUE(has_shown("12  00  A0")) << seen();
  EXPECT_EQ(work("KEYS.ENC"), Bytes{});
}

TEST_F(EncryptionEditorTest, EditOfAMissingFileStaysInTheDialog) {
  keys({bios_f(1), BIOS_ENTER, bios_f(10)});
  ASSERT_EQ(encryption_edit("NONE"), 1);
  EXPECT_TRUE(has_shown(ENCRYPTION_MSG_OPEN));
  // The prompt of the byte fields was not shown, which proves that the editor did not open.
  EXPECT_FALSE(has_shown("Enter Encryption Data"));
}

TEST_F(EncryptionEditorTest, WriteAndReadBackThroughTheRadio) {
  struct Case {
    const char* profile;
    size_t tmp_length;  // record form: 10 more than the data
  };
  // One profile takes the record form, 10 + 90 = 100 bytes in ENCRYPT.TMP, the other the 90 bytes
  // alone.
  for (const Case c : {Case{"qvr2", 100}, Case{"rom6", 90}}) {
    SCOPED_TRACE(c.profile);
    radio(c.profile);
    work_bytes("FULL.ENC", self_sized(90));
    fake->screens_at_read.clear();
    keys({BIOS_ENTER});
    ASSERT_EQ(encryption_write_dialog_action("FULL"), 1) << seen();
    EXPECT_TRUE(has_shown("Encryption Data - T:\\PROG\\MAINT\\FULL.ENC")) << seen();
    EXPECT_TRUE(has_shown("successfully written to radio."));
    EXPECT_EQ(tmp().size(), c.tmp_length);
    // The work file holds key data, so no one but its owner may have access.
    EXPECT_EQ(fs::status(host + "/PROG/ENCRYPT.TMP").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // Read into a new file: the same bytes; the data in memory is left cleared.
    fake->screens_at_read.clear();
    keys({BIOS_ENTER});
    ASSERT_EQ(encryption_read_dialog_action("BACK"), 1) << seen();
    EXPECT_TRUE(has_shown("Reading Encryption Data successful. Encryption Data"));
    EXPECT_TRUE(has_shown("stored in file - T:\\PROG\\MAINT\\BACK.ENC."));
    EXPECT_EQ(work("BACK.ENC"), self_sized(90));
    EXPECT_EQ(encryption_data().count, 0);
    // Without this the next profile would meet an existing file and its read would stop at the
    // overwrite question.
    fs::remove(host + "/PROG/MAINT/BACK.ENC");
  }
  // Two profiles, each with one write and one read, make four sessions.
  EXPECT_EQ(g_opens, 4);
}

TEST_F(EncryptionEditorTest, ReadAsksBeforeReplacingAFile) {
  radio("qvr2");
  work_file("OLD.ENC", "old");
  keys({'n'});
  EXPECT_EQ(encryption_read_dialog_action("OLD"), 0);
  EXPECT_TRUE(has_shown("File exists. Press 'Y' to overwrite, 'N' to quit."));
  EXPECT_EQ(work("OLD.ENC"), Bytes({'o', 'l', 'd'}));
  // The question comes before the link is opened, so a refusal costs no session.
  EXPECT_EQ(g_opens, 0);
}

TEST_F(EncryptionEditorTest, FailuresAreReportedAsSuch) {
  // A missing file never opens a session.
  keys({BIOS_ENTER});
  EXPECT_EQ(encryption_write_dialog_action("NONE"), 0);
  EXPECT_TRUE(has_shown("Error - Encryption Data File does not exist."));
  EXPECT_EQ(g_opens, 0);

  // The radio refuses the EEPROM write.
  SimFaults f;
  // The simulator answers just this command with status 22, so the failure comes from the write
  // itself.
  f.forced_status[sim_command_key_parse("eeprom-write")] = 22;
  radio("qvr2", f);
  work_bytes("K.ENC", self_sized(20));
  fake->screens_at_read.clear();
  keys({BIOS_ENTER});
  EXPECT_EQ(encryption_write_dialog_action("K"), 0);
  EXPECT_TRUE(has_shown("Error - Writing Encryption Data to radio.")) << seen();
  EXPECT_TRUE(has_shown("File - T:\\PROG\\MAINT\\K.ENC."));
  EXPECT_FALSE(has_shown("successfully written to radio."));

  // A radio that stops answering while the data is read.
  SimFaults quiet;
  quiet.silent = true;
  radio("qvr2", quiet);
  fake->screens_at_read.clear();
  keys({BIOS_ENTER, BIOS_ENTER, BIOS_ENTER});
  EXPECT_EQ(encryption_read_dialog_action("NEW"), 0);
  EXPECT_TRUE(has_shown("Error - Reading Encryption Data from radio")) << seen();
  // A failed read must not leave a new data file behind.
  EXPECT_FALSE(fs::exists(host + "/PROG/MAINT/NEW.ENC"));
}

TEST_F(EncryptionEditorTest, DialogNamesThePortAndRestoresTheKeys) {
  // The index counts from 0, so 2 is shown as COMM3.
  maint_program().port_index = 2;
  keys({bios_f(10)});
  ASSERT_EQ(encryption_read_dialog("KEYS"), 1);
  EXPECT_TRUE(has_shown("Read Encryption Data"));
  EXPECT_TRUE(has_shown("Selected Filename: KEYS"));
  EXPECT_TRUE(has_shown("Enter a filename for the Encryption Data"));
  EXPECT_TRUE(has_shown("to COMM3 and that the radio is turned"));
  EXPECT_TRUE(has_shown("on before pressing F1 'Yes'."));
  // The dialog has to give F1 its ordinary key code back when it is left.
  EXPECT_EQ(FunctionKeyCodeRow[0], KEY_F1);
  EXPECT_EQ(g_opens, 0);
}

TEST_F(EncryptionEditorTest, MenuKeysOpenTheDialogs) {
  radio("qvr2");
  work_bytes("K.ENC", self_sized(20));
  maint_program().settings_name = "OVRLAY";
  // F5 on the selected K: the write dialog, F1 sends, F10 back; F10 ends the menu.
  keys({bios_f(7), bios_f(5), bios_f(1), BIOS_ENTER, bios_f(10), bios_f(10)});
  // Replaces the mode set by the fixture: the menu starts on tracking, and the leading F7 has to
  // bring it to the encryption data before F5 is pressed.
  maint_program().mode = MaintMode::TRACKING;
  ASSERT_EQ(maint_menu(), 1);
  EXPECT_TRUE(has_shown("Write Encryption Data")) << seen();
  EXPECT_TRUE(has_shown("Enter the filename of the Encryption Data"));
  EXPECT_TRUE(has_shown("to COMM1"));
  EXPECT_TRUE(has_shown("successfully written to radio."));
}

}  // namespace
