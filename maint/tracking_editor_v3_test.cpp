// MAINT30's tracking record: the packed frequencies, and the read - edit - write round
// trip through TRACK.TMP against the simulated radio.
#include <sys/stat.h>

#include <numeric>
#include <span>
#include <tuple>

#include "maint/maint_screen_v3_testutil.h"
#include "maint/tracking_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint8_t sum_of(const Bytes& b, size_t from, size_t to) {
  return static_cast<uint8_t>(
      std::accumulate(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(to), 0u));
}

// An older-form record of n power rows that passes every field check, with its checksum:
// row r (0-based) has watts 5 (r + 1), TX levels r + 1, talk-around levels 100 + r.
Bytes tracking_record(uint8_t rows) {
  Bytes t = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x0D,
             0x04, 0x2A, rows, 0x0C, 0x04, static_cast<uint8_t>(12 * rows + 38)};
  for (uint32_t mhz : {806u, 824u, 851u, 869u}) {
    const uint32_t hz = mhz * 1000000u;
    for (int i = 0; i < 4; ++i) t.push_back(static_cast<uint8_t>(hz >> (24 - 8 * i)));
  }
  t.insert(t.end(), 5, 176);
  t.insert(t.end(), 5, 40);
  t.insert(t.end(), 5, 41);
  t.insert(t.end(), {0x00, 0x55, 'E', 0x00, 0x00});
  for (uint8_t r = 0; r < rows; ++r) {
    const uint16_t watts = static_cast<uint16_t>(5 * (r + 1));
    t.insert(t.end(), {static_cast<uint8_t>(watts >> 8), static_cast<uint8_t>(watts)});
    t.insert(t.end(), 5, static_cast<uint8_t>(r + 1));
    t.insert(t.end(), 5, static_cast<uint8_t>(100 + r));
  }
  t[47] = static_cast<uint8_t>(0x100 - sum_of(t, 10, t.size()));
  return t;
}

TEST(MaintFreqV3, PackedFrequencies) {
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

class MaintTrackingV3 : public MaintTestV3 {};

TEST_F(MaintTrackingV3, ReadEditWriteRoundTrip) {
  SimProfile p;
  ASSERT_TRUE(sim_profile_named("qvr2", p));
  p.radio_type = 'D';
  radio(p);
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
  EXPECT_EQ(power_rows_v3()[1].watts, before[60] << 8 | before[61]);

  v.squelch[2] = 200;
  v.tx_start = 150000000.0;
  power_rows_v3()[0].watts = 0x1234;
  power_rows_v3()[1].ta_tx_power[4] = 9;
  ASSERT_EQ(tracking_write_radio_v3(TRACK_FILE_V3), 1);
  std::vector<uint8_t> expect = before;
  expect[30] = 200;
  expect[12] = 0x08;
  expect[13] = 0xF0;
  expect[14] = 0xD1;
  expect[15] = 0x80;
  expect[48] = 0x12;
  expect[49] = 0x34;
  expect[71] = 9;
  // The checksum follows the edits: the record sums to zero, so QVRMAINT takes it.
  expect[47] = 0;
  expect[47] = static_cast<uint8_t>(0x100 - sum_of(expect, 10, 72));
  EXPECT_NE(expect[47], before[47]);
  const std::vector<uint8_t> after(sim->eeprom().begin() + 2, sim->eeprom().begin() + 74);
  EXPECT_EQ(after, expect);
  EXPECT_EQ(sum_of(after, 10, 72), 0);
  EXPECT_TRUE(tracking_checksum_ok(after));
  EXPECT_EQ(host_read("TRACK.TMP"), expect);

  // Read back: the same record and values come out.
  ASSERT_EQ(tracking_read_radio_v3(TRACK_FILE_V3), 1);
  EXPECT_EQ(host_read("TRACK.TMP"), expect);
  EXPECT_EQ(tracking_values_v3().squelch[2], 200);
  EXPECT_EQ(power_rows_v3()[0].watts, 0x1234);
}

TEST_F(MaintTrackingV3, PlantedLinkIsNotFollowed) {
  SimProfile p;
  ASSERT_TRUE(sim_profile_named("qvr2", p));
  radio(p);
  host_file("VICTIM", {1, 2, 3});
  ASSERT_EQ(symlink((host + "/VICTIM").c_str(), (host + "/TRACK.TMP").c_str()), 0);
  ASSERT_EQ(tracking_read_radio_v3(TRACK_FILE_V3), 1);
  EXPECT_EQ(host_read("VICTIM"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(host_read("TRACK.TMP").size(), 72u);
}

TEST_F(MaintTrackingV3, ScreenShowsTheRecordAndAnswerNoWritesNothing) {
  SimProfile p;
  ASSERT_TRUE(sim_profile_named("qvr2", p));
  p.radio_type = 'E';
  radio(p);
  const std::vector<uint8_t> before = sim->eeprom();
  keys({bios_f(10), 'n'});
  ASSERT_EQ(tracking_screen_v3(), 1);
  EXPECT_EQ(sim->eeprom(), before);
  ASSERT_FALSE(fake->screens_at_read.empty());
  const std::string form = fake->screens_at_read[0];
  EXPECT_NE(form.find("TQZ Tracking Data"), std::string::npos) << form;
  EXPECT_NE(form.find("QVR II"), std::string::npos) << form;
  EXPECT_NE(seen().find("Press 'Y' to overwrite Tracking Data, 'N' to quit."), std::string::npos);
}

// ---- the screen and its Power Level pages -------------------------------------------------

class MaintTrackingScreenV3 : public MaintTestV3 {
 protected:
  // A QVR-2 radio holding rec as its tracking record.
  void radio_with(const Bytes& rec) {
    SimProfile p;
    ASSERT_TRUE(sim_profile_named("qvr2", p));
    radio(p);
    const size_t end = 2 + rec.size();
    sim->eeprom_store(0, {static_cast<uint8_t>(end >> 8), static_cast<uint8_t>(end)});
    sim->eeprom_store(2, rec);
  }
  Bytes radio_record(size_t n) const {
    return Bytes(sim->eeprom().begin() + 2, sim->eeprom().begin() + 2 + static_cast<long>(n));
  }
  // The title window's line of a screen seen at a key read.
  static std::string title(const std::string& screen) {
    size_t at = 0;
    for (int line = 0; line < 2; ++line) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
  }
  static bool titled(const std::string& screen, const char* left, const char* code) {
    const std::string t = title(screen);
    return t.find(left) != std::string::npos && t.find(code) != std::string::npos;
  }
  // Where the cursor was and what colour the third page row's number had, at each read.
  void watch() {
    fake->before_read = [this](FakeScreen& f) {
      cursor.emplace_back(f.cursor_row, f.cursor_col);
      row3_attr.push_back(f.attr(11, 7));
    };
  }
  std::vector<std::pair<int, int>> cursor;
  std::vector<uint8_t> row3_attr;
};

TEST_F(MaintTrackingScreenV3, RadioTypeIsShownAndTheCursorGoesAcrossEachRow) {
  radio_with(tracking_record(2));
  watch();
  std::vector<int> k(23, BIOS_ENTER);
  k.push_back(bios_f(1));  // page 1: across row 1 into row 2
  k.insert(k.end(), 12, BIOS_ENTER);
  k.insert(k.end(), {bios_f(10), bios_f(10), 'n'});
  for (int key : k) fake->push(key);
  ASSERT_EQ(tracking_screen_v3(), 1);
  // The form's window starts at screen row 5: field rows are 5 further down.
  std::vector<std::pair<int, int>> expect = {{10, 29}, {11, 29}, {12, 29}, {13, 29}};
  for (int row : {15, 16, 17})
    for (int col : {29, 34, 39, 44, 49}) expect.emplace_back(row, col);
  for (int row : {10, 11, 12, 13}) expect.emplace_back(row, 61);
  expect.emplace_back(10, 29);  // round again: the radio type never takes the cursor
  for (int col : {10, 22, 26, 30, 34, 38, 45, 49, 53, 57, 61}) expect.emplace_back(9, col);
  expect.emplace_back(10, 10);
  expect.emplace_back(10, 22);
  ASSERT_GE(cursor.size(), expect.size());
  cursor.resize(expect.size());
  EXPECT_EQ(cursor, expect);
  EXPECT_NE(fake->screens_at_read[0].find("Radio Type............: QVR II"), std::string::npos);
}

TEST_F(MaintTrackingScreenV3, PagesOpenTheRowsTheRecordDeclares) {
  struct Case {
    uint8_t rows;
    std::vector<int> keys;
    // Per key read: the title's left text and code, and a text the screen shows.
    std::vector<std::tuple<const char*, const char*, const char*>> screens;
    std::vector<uint8_t> row3_attr;  // 0 hidden, 2 shown; 0xFF not looked at
  };
  const uint8_t X = 0xFF;
  const Case cases[] = {
      {0,
       {bios_f(1), BIOS_ENTER, bios_f(10), 'n'},
       {{"Tracking Data", "A-2", "TQZ Tracking Data"},
        {"Power Level", "A-3", "Error - No Power Level Data in Tracking Data"},
        {"Tracking Data", "A-2", "TQZ Tracking Data"},
        {"Tracking Data", "A-2", "Press 'Y' to overwrite Tracking Data"}},
       {}},
      {2,
       {bios_f(1), bios_f(1), BIOS_ENTER, bios_f(10), bios_f(10), 'n'},
       {{"Tracking Data", "A-2", "TQZ Tracking Data"},
        {"Power Level", "A-3", "2. 10          2   2   2   2   2      101 101"},
        {"Power Level", "A-4", "No More Power Level Data"},
        {"Power Level", "A-3", "TA TX Power Levels"},
        {"Tracking Data", "A-2", "TQZ Tracking Data"},
        {"Tracking Data", "A-2", "Press 'Y' to overwrite Tracking Data"}},
       {X, 0, X, 0}},
      {12,
       {bios_f(1), bios_f(1), bios_f(10), bios_f(10), bios_f(10), 'n'},
       {{"Tracking Data", "A-2", "TQZ Tracking Data"},
        {"Power Level", "A-3", "10. 50          10  10  10  10  10     109"},
        {"Power Level", "A-4", "12. 60          12  12  12  12  12     111"},
        {"Power Level", "A-3", "TA TX Power Levels"},
        {"Tracking Data", "A-2", "TQZ Tracking Data"},
        {"Tracking Data", "A-2", "Press 'Y' to overwrite Tracking Data"}},
       {X, 2, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rows));
    fake->screens_at_read.clear();
    row3_attr.clear();
    radio_with(tracking_record(c.rows));
    watch();
    const Bytes before = sim->eeprom();
    for (int key : c.keys) fake->push(key);
    ASSERT_EQ(tracking_screen_v3(), 1);
    const auto& s = fake->screens_at_read;
    ASSERT_EQ(s.size(), c.screens.size()) << seen();
    for (size_t i = 0; i < s.size(); ++i) {
      const auto& [left, code, text] = c.screens[i];
      EXPECT_TRUE(titled(s[i], left, code)) << i << "\n" << s[i];
      EXPECT_NE(s[i].find(text), std::string::npos) << i << "\n" << s[i];
    }
    for (size_t i = 0; i < c.row3_attr.size(); ++i)
      if (c.row3_attr[i] != X) {
        EXPECT_EQ(row3_attr[i], c.row3_attr[i]) << i;
      }
    EXPECT_TRUE(titled(fake->screen_text(), "Maintenance", "A-1"));
    EXPECT_EQ(sim->eeprom(), before);  // answered N
  }
}

// Levels are checked 0 to 255; rows behind the two the record carries are shown but
// cannot be changed; the written record sums to zero over every row it declares.
TEST_F(MaintTrackingScreenV3, EditedRowsAreWrittenWithAZeroSum) {
  const Bytes rec = tracking_record(3);
  radio_with(rec);
  keys({bios_f(1), BIOS_ENTER, BIOS_CTRL_X});
  type("256");
  keys({BIOS_ENTER, BIOS_ENTER, BIOS_CTRL_X});
  type("200");
  keys({BIOS_ENTER, BIOS_DOWN, BIOS_DOWN, BIOS_CTRL_X});  // row 3: typing does nothing
  type("9");
  keys({BIOS_ENTER, bios_f(10), bios_f(10), 'y'});
  ASSERT_EQ(tracking_screen_v3(), 1);
  EXPECT_NE(seen().find("Valid range is 0 to 255"), std::string::npos);
  EXPECT_NE(seen().find(" 3. 15          3   3   3   3   3      102 102"), std::string::npos);
  EXPECT_EQ(power_rows_v3()[2].tx_power[1], 3);  // shown as the radio holds it, unchanged
  const Bytes after = radio_record(rec.size());
  Bytes expect = rec;
  expect[48 + 2] = 200;
  expect[47] = 0;
  expect[47] = static_cast<uint8_t>(0x100 - sum_of(expect, 10, expect.size()));
  EXPECT_EQ(after, expect);
  EXPECT_EQ(sum_of(after, 10, after.size()), 0);
  EXPECT_TRUE(tracking_checksum_ok(after));
  EXPECT_EQ(host_read("TRACK.TMP"), Bytes(expect.begin(), expect.begin() + 72));
}

}  // namespace
