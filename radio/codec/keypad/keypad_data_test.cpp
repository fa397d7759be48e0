// The keypad data record: its bytes from the System and Scan maps, the .SK patches, and
// the KTB file the builder leaves (or does not leave) behind.
#include "radio/codec/keypad/keypad_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/clock.h"
#include "platform/dosfs.h"
#include "radio/codec/image/codec_testutil.h"
#include "radio/codec/keypad/keymap_defaults.h"
#include "radio/codec/keypad/sk_file.h"

namespace {

// Entry e of a record as "8C 8E 00".
std::string entry(const KeypadDataRecord& r, int e) {
  // Eight characters and the NUL need 9 of the 16 bytes, as each value is a single byte and prints
  // as exactly two digits.
  char t[16];
  const uint8_t* p = r.b.data() + KEYPAD_DATA_KEYS + 3 * e;
  std::snprintf(t, sizeof t, "%02X %02X %02X", p[0], p[1], p[2]);
  return t;
}

// Both maps are filled, so a test can switch to the Scan map through the selected-keypad byte
// alone; left at 0 it means the System map.
KeypadFileRecord default_keypad() {
  KeypadFileRecord k;
  set(k.b, kpf::KIND, uint8_t(8));
  keymap_system_defaults(k);
  keymap_scan_defaults(k);
  return k;
}

// The System map defaults with slot 23 empty, as the radio takes them.
const std::vector<uint8_t> DEFAULT_SYSTEM_KEYS = {
    0x98, '1',  0, 0x00, '4',  0, 0xA1, '7',  0, 0x96, '*',  0, 0x99, '2',  0, 0x00, '5',  0,
    0xA2, '8',  0, 0xA5, '0',  0, 0x00, '3',  0, 0x00, '6',  0, 0x00, '9',  0, 0x95, '#',  0,
    0xB6, 0x7F, 0, 0x93, 0x91, 0, 0x90, 0x94, 0, 0x8C, 0x8E, 0, 0x92, 0x00, 0, 0xB0, 0x00, 0,
    0xAC, 0x94, 0, 0xBE, 0x00, 0, 0xD6, 0xD4, 0, 0xD7, 0xD5, 0, 0x9B, 0x00, 0, 0x9C, 0x00, 0,
    0xCD, 0x00, 0, 0x81, 0x00, 0, 0x8A, 0x00, 0, 0xFF, 0x00, 0, 0x83, 0x82, 0, 0x00};

// Builds the expected 99-byte file: 9 leading bytes, the CRC at 9 and 10, the key bytes from
// offset 11. The CRC covers the key bytes only, so a patch of bytes 0 to 8 does not change it.
std::vector<uint8_t> ktb_of(const std::vector<uint8_t>& keys) {
  std::vector<uint8_t> out = {0x43, 0x54, 0x52, 0x55, 0x50, 0x03, 0x03, 0x00, 0x5A};
  const uint16_t crc = reference_crc(keys);
  // The high byte goes first: a CRC of 0x1234 is stored as 12 34.
  out.push_back(uint8_t(crc >> 8));
  out.push_back(uint8_t(crc));
  out.insert(out.end(), keys.begin(), keys.end());
  return out;
}

class KeypadData : public testing::Test {
 protected:
  // keypad_file_write stamps the date from the installed clock, so one has to be in place before
  // write_keypad runs.
  void SetUp() override { clock_install(&clock); }
  // The clock is a member of the fixture and dies with it, so the installed pointer is withdrawn
  // first.
  void TearDown() override { clock_install(nullptr); }
  void write_keypad(const KeypadFileRecord& k, const char* name = "K1") {
    // The write stamps kind, version, date and name into the record it gets; the copy keeps that
    // out of the caller's const record.
    KeypadFileRecord copy = k;
    ASSERT_TRUE(keypad_file_write("C:\\", "CUK", name, copy, codec_recording_sink));
  }
  void write_sk(const std::string& text, const char* name = "C:\\PATCH.SK") {
    ASSERT_TRUE(dosfs_write_file(name, std::vector<uint8_t>(text.begin(), text.end())));
  }
  int build(std::string_view sk = {}) {
    // Messages of the setup are dropped, so a test compares only those of this build.
    codec_messages().clear();
    return keypad_data_build("C:\\K1.CUK", "C:\\K1.KTB", "K1", codec_recording_sink, sk);
  }
  CodecTempDrive drive;
  FakeClock clock;
};

TEST_F(KeypadData, TheDefaultSystemMapGivesItsGoldenFile) {
  write_keypad(default_keypad());
  ASSERT_TRUE(build());
  const std::vector<uint8_t> ktb = drive.read("K1.KTB");
  // 9 leading bytes, 2 CRC bytes and 88 key bytes (29 entries of 3 and one byte more).
  ASSERT_EQ(ktb.size(), 99u);
  EXPECT_EQ(ktb, ktb_of(DEFAULT_SYSTEM_KEYS));
  EXPECT_EQ(codec_message_texts(), std::vector<std::string>{"Creating Programmable Keypad Data."});
  EXPECT_EQ(codec_messages()[0].type, MSG_STANDBY);
}

// A case changes some System slots of the default keypad and checks one 3-byte entry. Slot and
// entry numbers differ: slot 15 shows in entry 0, and slot 0 in entry 15.
struct EntryCase {
  const char* what;
  std::vector<std::pair<int, const char*>> slots;  // System map slots
  int entry;
  const char* bytes;
};

class KeypadEntries : public testing::TestWithParam<EntryCase> {};

TEST_P(KeypadEntries, FollowTheSlotNames) {
  const EntryCase& c = GetParam();
  KeypadFileRecord k = default_keypad();
  // The names go in over the defaults, so the slots a case does not list still supply the other
  // bytes: SYSUP or GRPUP in slot 20 changes the first byte of entry 20 while its D4 stays.
  for (auto [slot, name] : c.slots) keypad_slot_name_set(k, KeypadMap::system, slot, name);
  KeypadDataRecord r;
  keypad_data_fill(k, r);
  EXPECT_EQ(entry(r, c.entry), c.bytes) << c.what;
}

// Entry 16 takes its first byte from slot 16 and its second from slot 23, yet with slot 16 blank
// both are 0 even when slot 23 holds " PRI ". Key names, SYSUP and GRPUP must match in case; the
// scan, priority and selector texts match in either case. A name that matches nothing clears only
// its own byte: NOFNC in slot 15 turns 98 31 00 into 00 31 00.
INSTANTIATE_TEST_SUITE_P(
    Slots, KeypadEntries,
    testing::Values(EntryCase{"EMER on slot 0", {{0, "EMER"}}, 15, "8C 8E 00"},
                    EntryCase{"CLR on slot 0", {{0, "CLR"}}, 15, "90 8E 00"},
                    EntryCase{"EMER on slot 15 replaces '1'", {{15, "EMER"}}, 0, "8C 8E 00"},
                    EntryCase{"NOFNC is not a key function", {{15, "NOFNC"}}, 0, "00 31 00"},
                    EntryCase{"blanks", {{15, "     "}}, 0, "00 31 00"},
                    EntryCase{"lower case", {{15, "emer"}}, 0, "00 31 00"},
                    EntryCase{"scan and priority in lower case",
                              {{16, "scan "}, {23, " pri "}},
                              16,
                              "92 B4 00"},
                    EntryCase{"scan blank", {{16, "     "}, {23, " PRI "}}, 16, "00 00 00"},
                    EntryCase{"scan too short", {{16, "SCA"}}, 16, "00 00 00"},
                    EntryCase{"SYSUP", {{20, "SYSUP"}}, 20, "D6 D4 00"},
                    EntryCase{"GRPUP", {{20, "GRPUP"}}, 20, "D8 D4 00"},
                    EntryCase{"sysup is compared exactly", {{20, "sysup"}}, 20, "00 D4 00"},
                    EntryCase{"GRPDN", {{19, "GRPDN"}}, 21, "D9 D5 00"},
                    EntryCase{"selector GRP", {{21, "GRP  "}}, 28, "83 82 00"},
                    EntryCase{"selector sys", {{21, "sys  "}}, 28, "83 83 00"},
                    EntryCase{"selector blank", {{21, "     "}}, 28, "83 00 00"}));

// The selected-keypad byte is set to 2 and not 1, since any value but 0 chooses the Scan map.
TEST_F(KeypadData, TheScanMapIgnoresTheSystemMap) {
  KeypadFileRecord k = default_keypad();
  set(k.b, kpf::SELECTED, uint8_t(2));
  // If the System map were read, EMER in slot 15 would put 8C into entry 0, which must stay 98
  // here.
  for (int s = 0; s < 16; ++s) keypad_slot_name_set(k, KeypadMap::system, s, "EMER");
  keypad_slot_name_set(k, KeypadMap::scan, 3, "TALK");
  keypad_slot_name_set(k, KeypadMap::scan, 21, "SYS  ");
  KeypadDataRecord r;
  keypad_data_fill(k, r);
  const char* fixed[] = {"98 31 00", "F9 34 00", "A1 37 00", "96 2A 00", "99 32 00", "F0 35 00",
                         "A2 38 00", "A5 30 00", "F8 33 00", "F7 36 00", "F6 39 00", "95 23 00"};
  // With the Scan map, entries 1, 5, 8, 9 and 10 have a first byte of their own (F9, F0, F8, F7,
  // F6) where the System defaults give 0.
  for (int e = 0; e < 12; ++e) EXPECT_EQ(entry(r, e), fixed[e]) << e;
  // TALK in Scan slot 3 shows as BC; the System defaults have B6 in this entry.
  EXPECT_EQ(entry(r, 12), "BC 7F 00");
  EXPECT_EQ(entry(r, 15), "8C 8E 00");
  EXPECT_EQ(entry(r, 28), "83 83 00");
}

// ---- the .SK file ----
struct SkCase {
  const char* what;
  std::string lines;
  std::vector<std::pair<int, int>> changed;  // (offset, value) besides the CRC
  std::vector<std::string> messages;         // after "Creating ..."
};

class SpecialKeypadLines : public testing::TestWithParam<SkCase> {};

TEST_P(SpecialKeypadLines, PatchTheRecordOrStopWithTheirMessage) {
  const SkCase& c = GetParam();
  CodecTempDrive drive;
  KeypadFileRecord k = default_keypad();
  ASSERT_TRUE(keypad_file_write("C:\\", "CUK", "K1", k, codec_recording_sink));
  ASSERT_TRUE(
      dosfs_write_file("C:\\PATCH.SK", std::vector<uint8_t>(c.lines.begin(), c.lines.end())));
  codec_messages().clear();
  // The result is 1 even when a line is refused: that line ends the reading of the .SK file, but
  // the patches before it stay and the data file is written.
  ASSERT_EQ(
      keypad_data_build("C:\\K1.CUK", "C:\\K1.KTB", "K1", codec_recording_sink, "C:\\PATCH.SK"), 1);
  std::vector<uint8_t> want = ktb_of(DEFAULT_SYSTEM_KEYS);
  // The patches go in before the CRC is computed, because they may change key bytes or hit bytes 9
  // and 10 themselves. "/t1 /w5 /f0a" sets byte 10 to 5, and the CRC then replaces it.
  for (auto [at, v] : c.changed) want[size_t(at)] = uint8_t(v);
  const uint16_t crc = reference_crc(std::vector<uint8_t>(want.begin() + 11, want.end()));
  want[9] = uint8_t(crc >> 8);
  want[10] = uint8_t(crc);
  EXPECT_EQ(drive.read("K1.KTB"), want) << c.what;
  std::vector<std::string> messages = codec_message_texts();
  // The first message is the "Creating ..." notice; a case lists only what follows it.
  messages.erase(messages.begin());
  EXPECT_EQ(messages, c.messages) << c.what;
}

std::vector<std::pair<int, int>> every(int from, int value) {
  std::vector<std::pair<int, int>> out;
  // From 12 this gives 12, 15 and so on to 96, from 14 it ends at 98: 29 offsets either way.
  for (int at = from; at <= 98; at += 3) out.push_back({at, value});
  return out;
}
// First bytes of the entries the default System map leaves 0, and byte 98.
std::vector<std::pair<int, int>> zero_first_bytes(int value) {
  std::vector<std::pair<int, int>> out;
  // The table starts at file offset 11, hence the subtraction. The offsets holding 0 are 14, 26,
  // 35, 38, 41 and 98, so "/R0 /M00" has to patch these six and no others.
  for (int at = 11; at <= 98; at += 3)
    if (DEFAULT_SYSTEM_KEYS[size_t(at - 11)] == 0) out.push_back({at, value});
  return out;
}

// The '|' stands between the two lines of a message, as codec_message_texts joins them.
const char* const BAD_TABLE = "Error: Invalid table specified in|Special Keypad Configuration file";
const char* const BAD_WRITE =
    "Error: Invalid write byte specified|in Special Keypad Configuration file";
const char* const BAD_FIXED =
    "Error: Invalid fixed byte specified|in Special Keypad Configuration file";
const char* const BAD_REPEATED =
    "Error: Invalid repeated byte specified|in Special Keypad Configuration file";

// Numbers in the lines are hexadecimal: /F62 is byte 98, the last one, and /F63 is 99 and refused.
// /R counts from offset 11 in steps of 3, so /R3 starts at 14. A match that fails skips the write
// without a message: byte 0 holds 43, so /M44 does nothing. A comment mark drops the whole line,
// even the options before it. A blank line names no table and stops the reading. In the last case
// 252 blanks and "/T" fill the 254 characters, so the 1 falls into the next piece and the table is
// invalid.
INSTANTIATE_TEST_SUITE_P(
    Lines, SpecialKeypadLines,
    testing::Values(
        SkCase{"fixed byte outside the CRC", "/T1 /F5 /W41\n", {{5, 0x41}}, {}},
        SkCase{"CR LF lines", "/T1 /F5 /W41\r\n/T1 /F6 /W42\r\n", {{5, 0x41}, {6, 0x42}}, {}},
        SkCase{"a patch of the CRC is overwritten", "/T1 /F9 /W12\n", {}, {}},
        SkCase{"repeated with match", "/T1 /R0 /M00 /W8C\n", zero_first_bytes(0x8C), {}},
        SkCase{"repeated second bytes", "/T1 /R1 /W77\n", every(12, 0x77), {}},
        SkCase{"repeated offset 3", "/T1 /R3 /WEE\n", every(14, 0xEE), {}},
        SkCase{"offset 98 accepted", "/T1 /F62 /W1\n", {{98, 1}}, {}},
        SkCase{"offset 99 refused", "/T1 /F63 /W1\n/T1 /F5 /W41\n", {}, {BAD_FIXED}},
        SkCase{"letters in either case", "/t1 /w5 /f0a\n", {{10, 5}}, {}},
        SkCase{"fixed wins, the last offset counts", "/T1 /F5 /R2 /W41\n", {{2, 0x41}}, {}},
        SkCase{"a match that fails", "/T1 /F0 /M44 /W41\n", {}, {}},
        SkCase{"comment, then a blank line stops",
               "/T1 /W5 // a note\n\n/T1 /F5 /W41\n",
               {},
               {BAD_TABLE}},
        SkCase{"a lone slash is a comment", "/T1 /F5 /W41 / /F6 /W42\n", {}, {}},
        SkCase{"earlier patches stay",
               "/T1 /F0 /W43\n/T2 /F0 /W1\n/T1 /F1 /W44\n",
               {{0, 0x43}},
               {BAD_TABLE}},
        SkCase{"a write without digits", "/T1 /F5 /W\n", {}, {BAD_WRITE}},
        SkCase{"a fixed offset without digits", "/T1 /F /W41\n", {}, {BAD_FIXED}},
        SkCase{"no write value", "/T1 /F5\n", {}, {BAD_WRITE}},
        SkCase{"repeated offset 4", "/T1 /R4 /W1\n", {}, {BAD_REPEATED}},
        SkCase{"another letter ends the line", "/T1 /F5 /X /W41\n", {}, {BAD_WRITE}},
        SkCase{
            "words without a slash are ignored", "set /T1 byte /F5 to /W41 now\n", {{5, 0x41}}, {}},
        SkCase{"a last line without a newline", "/T1 /F5 /W41", {{5, 0x41}}, {}},
        SkCase{"an empty file", "", {}, {}},
        SkCase{"a line longer than 254 characters goes on as the next",
               std::string(252, ' ') + "/T1 /F5 /W41\n",
               {},
               {BAD_TABLE}}));

TEST(SpecialKeypadParse, GathersFlagsAndValues) {
  const SpecialKeypadCommand c = special_keypad_parse_line("/T1 /f1234A /r3 /m0012 /W8c");
  EXPECT_EQ(c.table, 1);
  // Both /f and /r leave their flag, but they share one offset, and the later one sets it.
  EXPECT_EQ(c.offset, 3);
  EXPECT_EQ(c.flags, SK_FIXED | SK_REPEATED | SK_MATCH | SK_WRITE);
  EXPECT_EQ(c.match_value, 0x12);
  EXPECT_EQ(c.write_value, 0x8C);
  EXPECT_EQ(c.missing_value, 0);
  // Only the low 16 bits are kept: 0x10001 becomes 1 and 0xFFFF1 becomes 0xFFF1.
  const SpecialKeypadCommand big = special_keypad_parse_line("/T10001 /WFFFF1");
  EXPECT_EQ(big.table, 1);  // 16-bit values
  EXPECT_EQ(big.write_value, 0xFFF1);
  EXPECT_EQ(special_keypad_parse_line("/M").missing_value, 'M');
  EXPECT_EQ(special_keypad_parse_line("// /T1").flags, SK_COMMENT);
  // The length is given because a plain literal would end at the NUL. The parser stops there as
  // well, so /F5 sets no flag.
  EXPECT_EQ(special_keypad_parse_line(std::string_view("/T1\0/F5", 7)).flags, 0);
}

TEST_F(KeypadData, AMissingSkFileReturnsZeroAndLeavesNoKtb) {
  write_keypad(default_keypad());
  // An older data file is already there, so the test shows that a failed build removes it and does
  // not merely write none.
  ASSERT_TRUE(dosfs_write_file("C:\\K1.KTB", std::vector<uint8_t>(99, 0x11)));
  EXPECT_EQ(build("C:\\NONE.SK"), 0);
  EXPECT_FALSE(drive.exists("K1.KTB"));
  EXPECT_EQ(
      codec_message_texts(),
      (std::vector<std::string>{"Creating Programmable Keypad Data.",
                                "Error: Opening Special Keypad Configuration File|C:\\NONE.SK",
                                "Warning: Aborting Special Keypad modifications"}));
  EXPECT_EQ(drive.files(), std::vector<std::string>{"K1.CUK"});
  std::string host;
  ASSERT_TRUE(dosfs_to_host("C:\\", host));
  for (const auto& e : std::filesystem::directory_iterator(host))  // no temporary file left
    EXPECT_FALSE(e.path().filename().string().starts_with(".~")) << e.path();
}

TEST_F(KeypadData, AnUnreadableKeypadFileOrAnUncreatableDataFileLeavesNoKtb) {
  // There is no K1.CUK yet, so the build fails on its input, with the keypad file reader's own
  // message.
  ASSERT_TRUE(dosfs_write_file("C:\\K1.KTB", std::vector<uint8_t>(99, 0x11)));
  EXPECT_EQ(build(), 0);
  EXPECT_FALSE(drive.exists("K1.KTB"));
  EXPECT_EQ(codec_message_texts(),
            (std::vector<std::string>{"Creating Programmable Keypad Data.",
                                      "Unable to open specified file.|C:\\K1.CUK"}));
  // Now the input is good and the output directory does not exist, so the failure comes from
  // creating the data file.
  write_keypad(default_keypad());
  codec_messages().clear();
  EXPECT_EQ(keypad_data_build("C:\\K1.CUK", "C:\\NODIR\\K1.KTB", "K1", codec_recording_sink), 0);
  EXPECT_EQ(codec_message_texts().back(), "Error creating Taven Keypad data file");
}

TEST_F(KeypadData, TheRunsSpecialKeypadOptionNamesAFileOfTheProgramDirectory) {
  write_keypad(default_keypad());
  ASSERT_TRUE(dosfs_make_dir("C:\\PROG"));
  write_sk("/T1 /F5 /W41\n", "C:\\PROG\\PATCH.SK");
  CodecContext ctx = codec_test_context();
  ctx.program_dir = "C:\\PROG";
  ctx.options.special_keypad_config = 1;
  // The option holds a bare name; the build adds the program directory and the extension, which
  // gives C:\PROG\PATCH.SK.
  ctx.options.special_keypad_config_name = "PATCH";
  ASSERT_EQ(keypad_data_build(ctx, "C:\\K1.CUK", "C:\\K1.KTB", "K1"), 1);
  EXPECT_EQ(drive.read("K1.KTB")[5], 0x41);
  // A name with a path, an extension or a drive is refused, and so is an empty one. The first
  // round also shows that the data file of the good build above is removed.
  for (const char* bad : {"..\\PATCH", "PATCH.X", "C:PATCH", ""}) {
    ctx.options.special_keypad_config_name = bad;
    EXPECT_EQ(keypad_data_build(ctx, "C:\\K1.CUK", "C:\\K1.KTB", "K1"), 0) << bad;
    EXPECT_FALSE(drive.exists("K1.KTB")) << bad;
  }
  // With the option off the name does not matter: the last refused one is still set, and the build
  // gives the unpatched file.
  ctx.options.special_keypad_config = 0;
  EXPECT_EQ(keypad_data_build(ctx, "C:\\K1.CUK", "C:\\K1.KTB", "K1"), 1);
  EXPECT_EQ(drive.read("K1.KTB"), ktb_of(DEFAULT_SYSTEM_KEYS));
}

}  // namespace
