// MAINT30's tracking record: the packed frequencies, and the read - edit - write round
// trip through TRACK.TMP against the simulated radio.
#include <sys/stat.h>

#include "maint/maint30_screen_testutil.h"

namespace {

// The packed form is checked in both directions. Unpacking 08 F0 D1 80 as a big-endian count of
// hertz gives 0x08F0D180, which is 150000000; packing has to produce the same four bytes and drops
// the fraction.
TEST(Maint30Freq, PackedFrequencies) {
  const uint8_t f150[4] = {0x08, 0xF0, 0xD1, 0x80};
  EXPECT_EQ(packed_freq_to_double_v3(f150), 150000000.0);
  struct Case {
    double hz;
    std::array<uint8_t, 4> bytes;
  } cases[] = {{150000000.0, {0x08, 0xF0, 0xD1, 0x80}},
               {999000000.0, {0x3B, 0x8B, 0x87, 0xC0}},
               {150000000.9, {0x08, 0xF0, 0xD1, 0x80}},  // truncated
               {0.0, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    std::array<uint8_t, 4> out{};
    double_to_packed_freq_v3(c.hz, out.data());
    EXPECT_EQ(out, c.bytes) << c.hz;
  }
}

class Maint30Tracking : public Maint30Test {};

TEST_F(Maint30Tracking, ReadEditWriteRoundTrip) {
  SimProfile p;
  ASSERT_TRUE(sim_profile_named("qvr2", p));
  // With 'D' the status names the radio "QVR I"; the screen test below sets 'E' and gets "QVR II".
  p.radio_type = 'D';
  radio(p);
  // The 72-byte record starts behind the first two EEPROM bytes, so index i here is EEPROM address
  // i + 2.
  std::vector<uint8_t> before(sim->eeprom().begin() + 2, sim->eeprom().begin() + 74);
  ASSERT_EQ(tracking_read_radio_v3(TRACK_FILE_V3), 1);
  EXPECT_EQ(host_read("TRACK.TMP"), before);
  struct stat st {};
  ASSERT_EQ(stat((host + "/TRACK.TMP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  TrackingValuesV3& v = tracking_values_v3();
  EXPECT_STREQ(v.radio_type, "QVR I");  // from the radio's status, not the record
  EXPECT_EQ(v.version, before[10]);
  EXPECT_EQ(v.tx_start, packed_freq_to_double_v3(&before[12]));
  // Power rows are 12 bytes long from byte 48, so row 1 starts at 60. Its watts come first, high
  // byte first.
  EXPECT_EQ(power_rows_v3()[1].watts, before[60] << 8 | before[61]);

  v.squelch[2] = 200;
  v.tx_start = 150000000.0;
  power_rows_v3()[0].watts = 0x1234;
  power_rows_v3()[1].ta_tx_power[4] = 9;
  ASSERT_EQ(tracking_write_radio_v3(TRACK_FILE_V3), 1);
  // Only the edited bytes may differ from the record as read, which shows that the write keeps the
  // rest, byte 47 included. Byte 71 is the last of row 1: two bytes of watts at 60, five levels
  // from 62, then ta_tx_power from 67.
  std::vector<uint8_t> expect = before;
  expect[30] = 200;
  expect[12] = 0x08; expect[13] = 0xF0; expect[14] = 0xD1; expect[15] = 0x80;
  expect[48] = 0x12; expect[49] = 0x34;
  expect[71] = 9;
  const std::vector<uint8_t> after(sim->eeprom().begin() + 2, sim->eeprom().begin() + 74);
  EXPECT_EQ(after, expect);
  EXPECT_EQ(host_read("TRACK.TMP"), expect);

  // Read back: the same values come out.
  ASSERT_EQ(tracking_read_radio_v3(TRACK_FILE_V3), 1);
  EXPECT_EQ(tracking_values_v3().squelch[2], 200);
  EXPECT_EQ(power_rows_v3()[0].watts, 0x1234);
}

TEST_F(Maint30Tracking, PlantedLinkIsNotFollowed) {
  SimProfile p;
  ASSERT_TRUE(sim_profile_named("qvr2", p));
  radio(p);
  host_file("VICTIM", {1, 2, 3});
  ASSERT_EQ(symlink((host + "/VICTIM").c_str(), (host + "/TRACK.TMP").c_str()), 0);
  ASSERT_EQ(tracking_read_radio_v3(TRACK_FILE_V3), 1);
  // Had the link been followed, VICTIM would now hold the record. The 72 bytes found under
  // TRACK.TMP show that a file of its own took the link's place.
  EXPECT_EQ(host_read("VICTIM"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(host_read("TRACK.TMP").size(), 72u);
}

TEST_F(Maint30Tracking, ScreenShowsTheRecordAndAnswerNoWritesNothing) {
  SimProfile p;
  ASSERT_TRUE(sim_profile_named("qvr2", p));
  p.radio_type = 'E';
  radio(p);
  const std::vector<uint8_t> before = sim->eeprom();
  // F10 leaves the form and 'n' answers the overwrite question.
  keys({bios_f(10), 'n'});
  ASSERT_EQ(tracking_screen_v3(), 1);
  EXPECT_EQ(sim->eeprom(), before);
  ASSERT_FALSE(fake->screens_at_read.empty());
  const std::string form = fake->screens_at_read[0];
  EXPECT_NE(form.find("TQZ Tracking Data"), std::string::npos) << form;
  EXPECT_NE(form.find("QVR II"), std::string::npos) << form;
  EXPECT_NE(seen().find("Press 'Y' to overwrite Tracking Data, 'N' to quit."), std::string::npos);
}

}  // namespace
