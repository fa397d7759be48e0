// The keypad file: writing with the date stamp, reading with its checks, the old-name
// conversion, toggle mending, and the default maps.
#include "radio/codec/keypad/keypad_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/clock.h"
#include "platform/dosfs.h"
#include "radio/codec/image/codec_testutil.h"
#include "radio/codec/keypad/key_functions.h"
#include "radio/codec/keypad/keymap_defaults.h"

using namespace std::string_literals;

namespace {

class KeypadFile : public testing::Test {
 protected:
  void SetUp() override {
    // Month and day differ and both need a leading zero, so the expected 03/07/24 checks their
    // order and the padding.
    clock.set_date(LocalDateTime{2024, 3, 7});
    clock_install(&clock);
  }
  void TearDown() override { clock_install(nullptr); }
  // Writes raw bytes as C:\name.
  void put(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(dosfs_write_file("C:\\" + name, bytes));
  }
  static std::vector<uint8_t> file_bytes(const KeypadFileRecord& r) {
    return {r.b.begin(), r.b.end()};
  }

  CodecTempDrive drive;
  FakeClock clock;
};

TEST_F(KeypadFile, WriteStampsTheRecordAndReadGivesItBackUnderTheCallersName) {
  KeypadFileRecord r;
  // A pattern over all bytes makes a byte recognizable that the write has to leave alone: byte 734
  // is 5138 mod 256 = 18.
  for (size_t i = 0; i < r.b.size(); ++i) r.b[i] = uint8_t(i * 7);
  r.b[3] = 12;  // an older version: the write stamps 20
  // The pattern puts values above 2 into toggle indexes, such as 68 for System slot 16, and
  // reading would mend them. With 1 there, the bytes read back can equal those written.
  for (KeypadMap m : {KeypadMap::system, KeypadMap::scan})
    for (const KeypadToggleSlot& t : KEYPAD_TOGGLE_SLOTS) keypad_slot_index_set(r, m, t.slot, 1);
  set(r.b, kpf::SELECTED, uint8_t(0));
  keymap_system_defaults(r);
  keymap_scan_defaults(r);
  ASSERT_TRUE(keypad_file_write("C:\\", "CUK", "K1", r, codec_recording_sink));
  const std::vector<uint8_t> b = drive.read("K1.CUK");
  ASSERT_EQ(b.size(), 735u);
  EXPECT_EQ(b[0], 8);
  EXPECT_EQ(b[1], 1);
  EXPECT_EQ(b[2], 0);
  EXPECT_EQ(b[3], 20);
  // The s literal counts its NUL, so the comparison covers the terminator too.
  EXPECT_EQ(std::string(b.begin() + 4, b.begin() + 7), "K1\0"s);
  EXPECT_EQ(std::string(b.begin() + 15, b.begin() + 24), "03/07/24\0"s);
  EXPECT_EQ(b, file_bytes(r));  // the caller's record carries the stamp too
  EXPECT_EQ(b[24], r.b[24]);    // bytes the routines do not use travel unchanged
  EXPECT_EQ(b[734], uint8_t(734 * 7));

  KeypadFileRecord back;
  ASSERT_TRUE(keypad_file_read("C:\\K1.CUK", back, "OTHER", codec_recording_sink));
  EXPECT_EQ(get(back.b, kpf::NAME), "OTHER");
  EXPECT_EQ(keypad_slot_name(back, KeypadMap::system, 8), "DIS");  // version 20: no conversion
  set(back.b, kpf::NAME, "K1");
  // The name is the one field the read replaced; with K1 set again the record equals the file byte
  // for byte.
  EXPECT_EQ(file_bytes(back), b);
  EXPECT_TRUE(codec_messages().empty());
}

TEST_F(KeypadFile, ReadFailuresNameThePathAndLeaveTheRecord) {
  KeypadFileRecord good;
  set(good.b, kpf::KIND, uint8_t(8));
  std::vector<uint8_t> bytes = file_bytes(good);
  // 734 bytes, one fewer than a record. The file after it has 736, and its extra byte is ignored.
  put("SHORT.CUK", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0xEE);
  put("LONG.CUK", longer);
  std::vector<uint8_t> personality = bytes;
  // The size is right here, so the kind byte alone causes the refusal.
  personality[0] = 1;
  put("PERS.CUK", personality);
  struct Case {
    const char* name;
    int result;
    const char* message;
  };
  for (const Case& c : {Case{"SHORT", 0, "Error reading Keypad file."}, Case{"LONG", 1, nullptr},
                        Case{"PERS", 0, "Error: File is not Keypad File Type."},
                        Case{"NONE", 0, "Unable to open specified file."}}) {
    codec_messages().clear();
    KeypadFileRecord r;
    // A mark in the caller's record: it has to survive each failure, while the successful read
    // replaces the whole record.
    r.b[100] = 0x5A;
    const std::string path = std::string("C:\\") + c.name + ".CUK";
    EXPECT_EQ(keypad_file_read(path, r, c.name, codec_recording_sink), c.result) << c.name;
    if (c.message) {
      EXPECT_EQ(codec_message_texts(),
                std::vector<std::string>{std::string(c.message) + "|" + path});
      EXPECT_EQ(r.b[100], 0x5A) << c.name;
    } else {
      EXPECT_TRUE(codec_messages().empty());
    }
  }
}

TEST_F(KeypadFile, VersionTwelveConvertsEachMapOnItsOwn) {
  KeypadFileRecord r;
  set(r.b, kpf::KIND, uint8_t(8));
  // Names are compared in full and with their case, so "opt" and "OPT " stay. XQPS stands in slot
  // 5 of both maps to show that each is converted, and slot 24 is the last one the conversion has
  // to reach.
  const struct {
    KeypadMap map;
    int slot;
    const char* before;
    const char* after;
  } slots[] = {
      {KeypadMap::system, 3, "OPT", "OPT1"},   {KeypadMap::scan, 5, "XQPS", "XQP1S"},
      {KeypadMap::system, 5, "XQPS", "XQP1S"}, {KeypadMap::scan, 3, "EMER", "EMER"},
      {KeypadMap::system, 8, "DIS", "NOFNC"},  {KeypadMap::scan, 8, "YLP", "YELP"},
      {KeypadMap::system, 9, "SPK", "SPKR"},   {KeypadMap::scan, 9, "PSCN", "XQP1S"},
      {KeypadMap::system, 10, "opt", "opt"},   {KeypadMap::scan, 10, "OPT ", "OPT "},
      {KeypadMap::system, 24, "YLP", "YELP"},
  };
  for (const auto& s : slots) keypad_slot_name_set(r, s.map, s.slot, s.before);
  // 12 and 13 lie on the two sides of the version limit. r itself is never converted, so both
  // rounds start from the old names.
  for (int version : {12, 13}) {
    set(r.b, kpf::VERSION, uint8_t(version));
    put("OLD.CUK", file_bytes(r));
    KeypadFileRecord back;
    ASSERT_TRUE(keypad_file_read("C:\\OLD.CUK", back, "OLD", codec_recording_sink));
    for (const auto& s : slots)
      EXPECT_EQ(keypad_slot_name(back, s.map, s.slot), version == 12 ? s.after : s.before)
          << version << " slot " << s.slot;
    // Reading does not raise the version byte; that happens when keypad_file_write stamps 20.
    // Until then a converted record still shows its old number.
    EXPECT_EQ(get(back.b, kpf::VERSION), version);
  }
}

TEST_F(KeypadFile, TextsAreBoundedAndToggleIndexesOutsideTheirListsAreMended) {
  KeypadFileRecord r;
  set(r.b, kpf::KIND, uint8_t(8));
  set(r.b, kpf::VERSION, uint8_t(20));
  // Copies all six bytes of the name field, because keypad_slot_name_set would cut the text to 5
  // characters and end it with a NUL.
  auto raw = [&](KeypadMap m, int slot, const char* six) {
    std::memcpy(r.b.data() + keypad_slot_name_field(m, slot).off, six, 6);
  };
  raw(KeypadMap::system, 16, "SCAN X");  // no NUL in the name field
  raw(KeypadMap::system, 23, " PRI  ");
  // 7 and 0xFE both lie outside the list, so both slots are mended, and their two texts together
  // lead to entry 1.
  keypad_slot_index_set(r, KeypadMap::system, 16, 7);
  keypad_slot_index_set(r, KeypadMap::system, 23, 0xFE);
  keypad_slot_name_set(r, KeypadMap::system, 21, "GRP  ");
  keypad_slot_index_set(r, KeypadMap::system, 21, 3);
  // This text stands in no entry, so there is nothing to derive an index from and the mended value
  // is 0.
  keypad_slot_name_set(r, KeypadMap::system, 20, "XXXXX");
  keypad_slot_index_set(r, KeypadMap::system, 20, 200);
  keypad_slot_name_set(r, KeypadMap::scan, 19, "     ");
  keypad_slot_index_set(r, KeypadMap::scan, 19, 2);  // inside the list: kept
  // The index 9 is outside the list, and the blank text leads to entry 2.
  keypad_slot_name_set(r, KeypadMap::scan, 16, "     ");
  keypad_slot_index_set(r, KeypadMap::scan, 16, 9);
  // Fills the name field to its last byte, without a NUL; the read replaces it by the caller's
  // name.
  std::memset(r.b.data() + kpf::NAME.off, 'N', kpf::NAME.width);
  put("TOG.CUK", file_bytes(r));
  KeypadFileRecord back;
  ASSERT_TRUE(keypad_file_read("C:\\TOG.CUK", back, "TOG", codec_recording_sink));
  EXPECT_EQ(keypad_slot_name(back, KeypadMap::system, 16), "SCAN ");
  EXPECT_EQ(keypad_slot_index(back, KeypadMap::system, 16), 1);  // with " PRI " beside it
  EXPECT_EQ(keypad_slot_index(back, KeypadMap::system, 23), 1);
  EXPECT_EQ(keypad_slot_index(back, KeypadMap::system, 21), 1);
  EXPECT_EQ(keypad_slot_index(back, KeypadMap::system, 20), 0);
  EXPECT_EQ(keypad_slot_index(back, KeypadMap::scan, 19), 2);
  EXPECT_EQ(keypad_slot_index(back, KeypadMap::scan, 16), 2);
  EXPECT_EQ(get(back.b, kpf::NAME), "TOG");
}

TEST_F(KeypadFile, AFailedWriteReportsAndLeavesTheTargetAsItWas) {
  KeypadFileRecord r;
  codec_messages().clear();
  // The directory does not exist, so the open already fails and nothing is written.
  EXPECT_FALSE(keypad_file_write("C:\\NOWHERE", "CUK", "K1", r, codec_recording_sink));
  EXPECT_EQ(
      codec_message_texts(),
      std::vector<std::string>{"Error: Unable to open keypad file for write.|C:\\NOWHERE\\K1.CUK"});

  // A target that cannot be replaced (a directory of that name): the write fails, the
  // target stays and no temporary file is left beside it.
  ASSERT_TRUE(dosfs_make_dir("C:\\K2.CUK"));
  codec_messages().clear();
  EXPECT_FALSE(keypad_file_write("C:\\", "CUK", "K2", r, codec_recording_sink));
  // Only the count and the path are checked, because the text depends on the step that fails: the
  // open has one message, the write and commit another.
  ASSERT_EQ(codec_messages().size(), 1u);
  EXPECT_EQ(codec_messages()[0].line2, "C:\\K2.CUK");
  EXPECT_TRUE(dosfs_is_dir("C:\\K2.CUK"));
  std::string host;
  ASSERT_TRUE(dosfs_to_host("C:\\", host));
  for (const auto& e : std::filesystem::directory_iterator(host))
    EXPECT_FALSE(e.path().filename().string().starts_with(".~")) << e.path();

  codec_messages().clear();
  // A name with a path in it is stopped by the name check, which sends its own message, before a
  // file is opened.
  EXPECT_FALSE(keypad_file_write("C:\\", "CUK", "..\\X", r, codec_recording_sink));
  EXPECT_EQ(codec_messages().size(), 1u);
}

TEST_F(KeypadFile, AReplacedFileIsWholeAndNewOrOld) {
  KeypadFileRecord r;
  keypad_slot_name_set(r, KeypadMap::system, 0, "EMER");
  // The record starts out all zero; the write stamps the kind byte, without which the read below
  // would refuse the file.
  ASSERT_TRUE(keypad_file_write("C:\\", "CUK", "K3", r, codec_recording_sink));
  // CLR is shorter than EMER; the rest of the field is filled with NUL, so nothing of the longer
  // name remains.
  keypad_slot_name_set(r, KeypadMap::system, 0, "CLR");
  ASSERT_TRUE(keypad_file_write("C:\\", "CUK", "K3", r, codec_recording_sink));
  KeypadFileRecord back;
  ASSERT_TRUE(keypad_file_read("C:\\K3.CUK", back, "K3", codec_recording_sink));
  EXPECT_EQ(keypad_slot_name(back, KeypadMap::system, 0), "CLR");
  // A single name in the listing means that the second write replaced the file and left nothing
  // beside it.
  EXPECT_EQ(drive.files(), std::vector<std::string>{"K3.CUK"});
}

TEST(KeymapDefaults, SystemAndScanMapsAsTheEditorShowsThem) {
  KeypadFileRecord r;
  // These values are set before the defaults run, to show what the defaults leave alone: the index
  // of slot 20, a Scan slot, and the text of slot 23.
  keypad_slot_index_set(r, KeypadMap::system, 20, 2);
  keypad_slot_name_set(r, KeypadMap::scan, 5, "KEEP");
  keypad_slot_name_set(r, KeypadMap::system, 23, " PRI ");
  keymap_system_defaults(r);
  const char* system[] = {"EMER",  "CLR",   "MENU",  "OPT1",  "IND",   "",      "",      "",
                          "DIS",   "MSG",   "",      "GRP",   "PHN",   "STAT",  "",      "SYS",
                          "SCAN ", "SCNDL", "SCNAD", "SYSDN", "SYSUP", "GRP  ", " VOL ", " PRI "};
  for (int k = 0; k < 24; ++k) EXPECT_EQ(keypad_slot_name(r, KeypadMap::system, k), system[k]) << k;
  // The index was 0 before, so the defaults store it along with the text: "GRP  " is entry 1 of
  // this slot's list.
  EXPECT_EQ(keypad_slot_index(r, KeypadMap::system, 21), 1);
  EXPECT_EQ(keypad_slot_index(r, KeypadMap::system, 20), 2);  // index bytes of 16, 19, 20 kept
  // This has to be checked before the Scan defaults are applied, as they fill that map.
  EXPECT_EQ(keypad_slot_name(r, KeypadMap::scan, 0), "");  // the System defaults leave Scan alone
  keymap_scan_defaults(r);
  EXPECT_EQ(keypad_slot_name(r, KeypadMap::scan, 3), "OPT1");
  EXPECT_EQ(keypad_slot_name(r, KeypadMap::scan, 5), "KEEP");  // slots 4..15 not set
  EXPECT_EQ(keypad_slot_name(r, KeypadMap::scan, 21), "GRP  ");
  EXPECT_EQ(keypad_slot_name(r, KeypadMap::scan, 22), " VOL ");
  // Every default name is a key function or a toggle text of its slot.
  for (auto d : {KEYMAP_SYSTEM_DEFAULTS, KEYMAP_SCAN_DEFAULTS})
    for (const KeymapDefault& e : d) {
      // Null for a slot that has no toggle list, which is why t is tested before its list is used.
      const KeypadToggleSlot* t = keypad_toggle_slot(e.slot);
      if (e.slot < 16) {
        // A code of 0 means that the name is no key function; only an empty slot may have that.
        EXPECT_TRUE(std::string(e.text).empty() || key_code_by_name(e.text) != 0) << e.text;
      } else if (t) {
        // A default text has to be one of the first two entries; a text found only at index 2
        // would fail here.
        EXPECT_TRUE(std::string((*t->list)[0]) == e.text || std::string((*t->list)[1]) == e.text)
            << e.text;
      }
    }
}

}  // namespace
