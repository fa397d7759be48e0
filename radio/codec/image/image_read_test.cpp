// Reading images back: the image files and their limits, the descriptor checks, the read
// order over the descriptor's slots, the reader openings, the count settling and the road
// from image files to a personality file.
#include "radio/codec/image/image_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/dosfs.h"
#include "radio/codec/image/codec_testutil.h"
#include "radio/codec/image/image_build.h"
#include "radio/codec/image/image_errors.h"
#include "radio/codec/image/readback_testutil.h"

namespace {

const std::string CRC_ERROR = "Error reading personality from   |radio. Descriptor CRC is invalid.";
// The blanks and bars are part of the text: messages are compared as whole strings.
const std::string BETA_ERROR =
    "Error:  This beta version of the radio personality|"
    "        is not supported by the read function.    ";
const std::string READ_WARNING =
    "Warning: Could not read radio personality|         Read from radio aborted         ";

// Matches a complete message text, not a part of one.
bool has_message(const std::string& text) {
  const auto all = codec_message_texts();
  return std::find(all.begin(), all.end(), text) != all.end();
}

// A drive, a context and a set of codecs for one build and read. ctx.codecs points at the member
// `codecs`, so a test may assign new readers to `codecs` after construction, but a copied ReadBack
// would still point into the first one.
struct ReadBack {
  CodecTempDrive drive;
  CodecContext ctx = codec_test_context();
  TableCodecs codecs = recording_codecs();
  ReadBack() {
    ctx.codecs = &codecs;
    ctx.program_dir = "C:\\";
    // The log of tables read lives outside the fixture, so entries from an earlier ReadBack would
    // otherwise still be in it.
    tables_read().clear();
  }
  // C:\NAME.QVR from the new-personality defaults, built into NAME.EE and NAME.FL.
  void build_files(const std::string& name, int level = 4) {
    auto p = codec_personality(20);
    add_system_on_sets(*p, "SYS1", 'T');  // a personality file holds at least one system
    ASSERT_TRUE(personality_write(*p, "C:\\" + name + ".QVR", name, codec_recording_sink));
    // The level stays in ctx after the build, so a later read through this fixture runs with it
    // too.
    ctx.level = level;
    ASSERT_TRUE(personality_to_image_files(ctx, drive.settings(), "C:\\" + name + ".QVR", name));
    // Drops the messages of the build, so that tests can compare the complete list a read leaves.
    codec_messages().clear();
  }
  // Returns nothing because the ASSERT macros leave a function with a bare return.
  void put(const std::string& file, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(dosfs_write_file("C:\\" + file, bytes));
  }
  // Reads NAME.EE and NAME.FL into C:\OUT.QVR.
  int read(const std::string& name) {
    // Each read starts a new log, so tables_read() tells of the latest read alone.
    tables_read().clear();
    return personality_from_images(ctx, drive.settings(), "C:\\OUT.QVR", "OUT",
                                   "C:\\" + name + ".EE", "C:\\" + name + ".FL");
  }
};

// The table whose descriptor slot is `slot`.
int table_in_slot(int slot) {
  for (int t = 1; t <= TABLE_COUNT; ++t)
    if (TABLE_CATALOGUE[size_t(t - 1)].slot == slot) return t;
  // Table numbers start at 1, so 0 stands for a slot that no table has.
  return 0;
}

// A descriptor of n slots, every entry absent, with its CRC (or without).
std::vector<uint8_t> descriptor_file(int n, int format = 6, int entry_size = 3, bool crc = true,
                                     size_t size = 0) {
  // 20 header bytes and 3 bytes per slot: 69 slots give 227, and the default file adds 2 trailer
  // bytes for 229.
  const size_t covered = size_t(3 * n + 20);
  // At least 20 bytes are kept whatever `size` says, so that the header bytes and the CRC at 8 and
  // 9 can be stored.
  std::vector<uint8_t> b(std::max(size ? size : covered + 2, size_t(20)), 0);
  const uint8_t head[] = {4, 20, uint8_t(n), uint8_t(entry_size), 0x80, 0, uint8_t(format), 12};
  std::copy(std::begin(head), std::end(head), b.begin());
  // Each entry becomes 00 FF FF, whose address bytes read 0xFFFF. The second bound stops the fill
  // in files cut short of their slots.
  for (size_t i = 20; i < covered && i < b.size(); ++i) b[i] = (i - 20) % 3 == 0 ? 0 : 0xFF;
  // The CRC starts at byte 26, so fewer than 2 slots would make the length below wrap around. With
  // 2 slots it covers no bytes at all. A file cut short of its slots gets no CRC.
  if (crc && covered >= 26 && covered <= b.size()) {
    const uint16_t c = reference_crc(std::span<const uint8_t>(b.data() + 26, covered - 26));
    // High byte first, at bytes 8 and 9, which lie before the covered range, so storing the CRC
    // does not change it.
    b[8] = uint8_t(c >> 8);
    b[9] = uint8_t(c);
  }
  return b;
}

// ---- levels and the descriptor -----------------------------------------------------------------

TEST(ReadBack, EachLevelReadsItsSlotsAndNothingBeyondN) {
  const int reads_per_level[] = {49, 51, 53, 63};  // positions 1..N less those never read
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE(level);
    ReadBack f;
    f.build_files("ABCDE", level);
    const int n = image_level_slots(level);
    const std::vector<uint8_t> ee = f.drive.read("ABCDE.EE");
    // 20 header bytes, 3 per slot and a 2-byte trailer. The eeprom_length checked below is 2 less,
    // as it leaves the trailer out.
    ASSERT_EQ(int(ee.size()), 3 * n + 22);
    EXPECT_EQ(ee[2], n);

    auto image = codec_image();
    auto p = std::make_unique<Personality>();
    // Both files are loaded before the conversion, because the openings check table addresses
    // against the loaded byte counts.
    ASSERT_TRUE(image_ee_file_read(f.ctx, *image, "C:\\ABCDE.EE"));
    ASSERT_TRUE(image_fl_file_read(f.ctx, *image, "C:\\ABCDE.FL"));
    ASSERT_TRUE(image_to_personality(f.ctx, *image, *p, f.drive.settings()));
    EXPECT_EQ(image->descriptor_slots, n);
    EXPECT_EQ(image->eeprom_length, 3 * n + 20);
    EXPECT_EQ(get(p->header, hdr::NAME), "ABCDE   ");

    const std::vector<TableRead>& seen = tables_read();
    ASSERT_EQ(int(seen.size()), reads_per_level[level - 1]);
    // Table 17 is read ahead of the others, whatever its slot.
    EXPECT_EQ(seen[0].table, 17);
    for (const TableRead& r : seen) {
      EXPECT_LT(TABLE_CATALOGUE[size_t(r.table - 1)].slot, n) << r.table;
      EXPECT_FALSE(r.present) << r.table;  // no writers yet: every table absent
    }
    if (n < TABLE_COUNT) {
      // The bytes where slot N's entry would be hold the trailer: not an entry.
      const int beyond = table_in_slot(n);
      // The plain look-up takes its address from the second trailer byte and the byte after it,
      // and so finds something. The bounded look-up compares the slot with N first and reports the
      // table absent.
      EXPECT_NE(descriptor_entry_get(*image, beyond), TABLE_ABSENT);
      EXPECT_EQ(descriptor_entry_find(*image, beyond), TABLE_ABSENT);
    }

    // The CRC covers bytes 26 .. 3N + 19 and nothing else.
    struct Flip {
      int offset;
      bool reads;
    };
    // Offset 12 is in the name and 24 in the entry of slot 1, both before the covered range. The
    // entry of slot 2 starts at 20 + 3 * 2 = 26, the first covered byte; 3N + 19 is the last one,
    // and 3N + 20 starts the trailer.
    for (const Flip& c : {Flip{12, true}, Flip{24, true}, Flip{26, false}, Flip{3 * n + 19, false},
                          Flip{3 * n + 20, true}}) {
      // A new copy for each case, so that one flipped bit is the sole difference from a good file.
      std::vector<uint8_t> bad = ee;
      bad[size_t(c.offset)] ^= 0x01;
      f.put("FLIP.EE", bad);
      f.put("FLIP.FL", f.drive.read("ABCDE.FL"));
      EXPECT_EQ(f.read("FLIP"), c.reads ? 1 : 0) << "offset " << c.offset;
    }
  }
}

TEST(ReadBack, ADescriptorCrcMismatchIsShownOnceAndWritesNothing) {
  ReadBack f;
  f.build_files("ABCDE");
  std::vector<uint8_t> ee = f.drive.read("ABCDE.EE");
  // Byte 40 is 20 + 3 * 6 + 2, the low address byte of slot 6, well inside the covered range.
  ee[40] ^= 0x80;
  f.put("ABCDE.EE", ee);
  EXPECT_EQ(f.read("ABCDE"), 0);
  // Comparing the complete list also proves that the CRC error appears once and that no other
  // message comes between.
  EXPECT_EQ(codec_message_texts(),
            (std::vector<std::string>{"Converting Radio data to Personality file.", CRC_ERROR,
                                      READ_WARNING}));
  // The descriptor is refused before a single table reader runs.
  EXPECT_TRUE(tables_read().empty());
  EXPECT_FALSE(f.drive.exists("OUT.QVR"));

  // Byte 12 (the name) lies outside the CRC.
  ee[40] ^= 0x80;
  // The second XOR has put byte 40 back, so the name is now the one change and the stored CRC
  // still fits.
  ee[12] = 'Z';
  f.put("ABCDE.EE", ee);
  codec_messages().clear();
  EXPECT_EQ(f.read("ABCDE"), 1);
  EXPECT_TRUE(f.drive.exists("OUT.QVR"));
  EXPECT_FALSE(has_message(CRC_ERROR));
}

// Builds a current image, then changes its format and revision bytes and looks at which tables the
// read visits.
TEST(ReadBack, FormatAndRevisionBytesSkipTheTablesOfOlderImages) {
  struct Case {
    int format, revision;
    std::vector<int> skipped, read;
  };
  // The cases lie on both sides of each boundary. At format 6, revision 4 loses tables 53 and 54,
  // and revision 3 loses 51 as well. Format 2 loses 48, 49, 50 and 52 even at revision 12, while
  // format 3 with revision 5 loses none of those listed.
  const Case cases[] = {
      {2, 12, {48, 49, 50, 52}, {47, 51, 53, 54, 36, 35}},
      {6, 4, {53, 54}, {48, 49, 50, 51, 52}},
      {6, 3, {51, 53, 54}, {48, 52}},
      {3, 5, {}, {48, 49, 50, 51, 52, 53, 54}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << "/" << c.revision);
    ReadBack f;
    f.build_files("OLD");
    std::vector<uint8_t> ee = f.drive.read("OLD.EE");
    ee[6] = uint8_t(c.format);  // bytes 6 and 7 lie outside the CRC
    ee[7] = uint8_t(c.revision);
    f.put("OLD.EE", ee);
    ASSERT_EQ(f.read("OLD"), 1);
    const std::vector<int> ids = tables_read_ids();
    auto was_read = [&](int t) { return std::find(ids.begin(), ids.end(), t) != ids.end(); };
    for (int t : c.skipped) EXPECT_FALSE(was_read(t)) << t;
    for (int t : c.read) EXPECT_TRUE(was_read(t)) << t;
    for (int t : {46, 60, 61, 67, 68, 69}) EXPECT_FALSE(was_read(t)) << t;  // never read
  }
}

// ---- the image files -------------------------------------------------------------------------

TEST(ImageFileLoad, LimitsTakeEveryImageTheBuildCanMake) {
  CodecTempDrive drive;
  CodecContext ctx = codec_test_context();
  struct Case {
    bool eeprom;
    size_t size;
    const char* refusal;  // nullptr: loads
  };
  // Each store is tried at its largest accepted size and one byte above it: 2050 and 2051 for
  // EEPROM, 14338 and 14339 for flash. An empty file loads too.
  const Case cases[] = {
      {true, 0, nullptr},
      {true, 1, nullptr},
      {true, 2049, nullptr},
      {true, 2050, nullptr},
      {true, 2051, "Error: Eprom file is too large."},
      {false, 10241, nullptr},
      {false, 12000, nullptr},
      {false, 14338, nullptr},
      {false, 14339, "Error: Flash file is too large."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<uint8_t> bytes(c.size);
    // The step of 7 is odd, so the values 1, 8, 15 and so on repeat only after 256 bytes; a
    // shifted or dropped byte would show in the comparison.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + 1);
    ASSERT_TRUE(dosfs_write_file("C:\\SIZE.BIN", bytes));
    auto image = codec_image();
    codec_messages().clear();
    const int ok = c.eeprom ? image_ee_file_read(ctx, *image, "C:\\SIZE.BIN")
                            : image_fl_file_read(ctx, *image, "C:\\SIZE.BIN");
    const int loaded = c.eeprom ? image->eeprom_loaded : image->flash_loaded;
    const auto buffer = image_bytes(*image, c.eeprom ? Store::eeprom : Store::flash);
    if (c.refusal) {
      EXPECT_EQ(ok, 0);
      EXPECT_EQ(codec_message_texts(), std::vector<std::string>{c.refusal});
      // A refused file must leave no loaded bytes, as the loaded count is what later look-ups
      // trust as their limit.
      EXPECT_EQ(loaded, 0);
    } else {
      EXPECT_EQ(ok, 1);
      EXPECT_EQ(loaded, int(c.size));
      // The buffer is larger than most of these files, so only the length of the file is compared.
      EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), buffer.begin()));
      EXPECT_TRUE(codec_messages().empty());
    }
  }

  auto image = codec_image();
  codec_messages().clear();
  // A missing file is an error of its own for either store, unlike an empty one; only the EEPROM
  // message names the path.
  EXPECT_EQ(image_ee_file_read(ctx, *image, "C:\\NONE.EE"), 0);
  EXPECT_EQ(image_fl_file_read(ctx, *image, "C:\\NONE.FL"), 0);
  EXPECT_EQ(codec_message_texts(),
            (std::vector<std::string>{"Error: Eprom file does not exist.|C:\\NONE.EE",
                                      "Error: Flash file does not exist."}));
}

TEST(ImageFileLoad, ATwelveThousandByteFlashFileReadsForEveryRadioType) {
  // The element type is spelled out because a braced list mixing int and char gives no single type
  // to deduce.
  for (int type : std::initializer_list<int>{0, 'D', 'E', 'F', 'P', 0x60, 0x61}) {
    SCOPED_TRACE(type);
    ReadBack f;
    f.build_files("BIG");
    // What the bytes hold does not matter, since the built descriptor has every table absent; the
    // test is about the file's size.
    f.put("BIG.FL", std::vector<uint8_t>(12000, 0x5A));
    // Set after the build, so the type affects the read alone.
    f.ctx.radio_type = type;
    EXPECT_EQ(f.read("BIG"), 1);
    EXPECT_TRUE(f.drive.exists("OUT.QVR"));
  }
}

TEST(ReadBack, TruncatedAndGarbageEepromFilesFailCleanly) {
  std::vector<uint8_t> garbage(200);
  uint32_t x = 12345;
  // A fixed seed and wrapping 32-bit arithmetic give the same bytes on each run.
  for (uint8_t& b : garbage) b = uint8_t((x = x * 1103515245u + 12345u) >> 16);
  // A format byte of 0 or 1 would bring the beta message, so it is set to 6 and the CRC error is
  // the one to expect.
  garbage[6] = 6;
  struct Case {
    const char* what;
    std::vector<uint8_t> ee;
    std::string error;  // empty: reads
  };
  // Two slots are the fewest that read, since the covered range then ends exactly at byte 26; 0
  // and 1 are refused, as are 70 and 255. The 25-byte file stops one byte short of its 2 slots.
  // Formats 0 and 1 carry a good CRC, so their own message appears.
  const Case cases[] = {
      {"0 bytes", {}, CRC_ERROR},
      {"1 byte", {4}, CRC_ERROR},
      {"19 bytes", descriptor_file(69, 6, 3, true, 19), CRC_ERROR},
      {"25 bytes, N 2", descriptor_file(2, 6, 3, true, 25), CRC_ERROR},
      {"N 0", descriptor_file(0, 6, 3, true, 2050), CRC_ERROR},
      {"N 1", descriptor_file(1, 6, 3, true, 2050), CRC_ERROR},
      {"N 70", descriptor_file(70, 6, 3, true, 2050), CRC_ERROR},
      {"N 255", descriptor_file(255, 6, 3, true, 2050), CRC_ERROR},
      {"entry size 200", descriptor_file(69, 6, 200), CRC_ERROR},
      {"format 0", descriptor_file(69, 0), BETA_ERROR},
      {"format 1", descriptor_file(69, 1), BETA_ERROR},
      {"garbage", garbage, CRC_ERROR},
      {"N 2", descriptor_file(2), ""},
      {"N 18", descriptor_file(18), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadBack f;
    f.put("BAD.EE", c.ee);
    // A tiny but present flash file, so that the EEPROM bytes alone decide the result.
    f.put("BAD.FL", {0, 0});
    codec_messages().clear();
    const int ok = f.read("BAD");
    if (c.error.empty()) {
      EXPECT_EQ(ok, 1);
      EXPECT_TRUE(f.drive.exists("OUT.QVR"));
    } else {
      EXPECT_EQ(ok, 0);
      EXPECT_TRUE(has_message(c.error));
      // Whatever the cause, the read ends with the same warning and leaves no personality file.
      EXPECT_EQ(codec_message_texts().back(), READ_WARNING);
      EXPECT_FALSE(f.drive.exists("OUT.QVR"));
    }
  }
}

// ---- reader openings ------------------------------------------------------------------------

TEST(TableReaders, OpeningsCheckEntryHeaderAndSubBlocksAgainstTheLoadedBytes) {
  // One opening to try. `sub` is the expected result of the first sub-block, or -1 where the test
  // does not ask for one; `error` is the code left in the image.
  struct Case {
    const char* what;
    int slots, table;
    TableNeed need;
    std::function<void(ImageFixture&)> mutate;
    int open, at_present, sub;  // results: open, whether `at` >= 0, first sub-block
    int error;
  };
  // The values are captured by copy because the change runs later, once the fixture exists and the
  // table's start is known.
  auto header_byte = [](int table, int i, uint8_t v) {
    return [=](ImageFixture& fx) { fx.image->flash[size_t(fx.start(table) + i)] = v; };
  };
  // Overwrites the two address bytes of the table's entry, high byte first, and leaves the entry's
  // first byte alone.
  auto entry_address = [](int table, uint16_t a) {
    return [=](ImageFixture& fx) {
      const size_t at = size_t(20 + 3 * TABLE_CATALOGUE[size_t(table - 1)].slot);
      fx.image->eeprom[at + 1] = uint8_t(a >> 8);
      fx.image->eeprom[at + 2] = uint8_t(a);
    };
  };
  const auto none = [](ImageFixture&) {};
  // Error 36 stands for a failed table read and 37 for a header with another table's identifier,
  // which sits in byte 5. An absent table is an error only when required. The last case has 50
  // slots, so table 51 counts as absent.
  const Case cases[] = {
      {"present", 69, 1, TableNeed::required, none, 1, 1, 1, 0},
      {"absent optional", 69, 3, TableNeed::optional, none, 1, 0, -1, 0},
      {"absent required", 69, 3, TableNeed::required, none, 0, 0, -1, 36},
      {"another id", 69, 1, TableNeed::optional, header_byte(1, 5, 9), 0, 0, -1, 37},
      {"entry beyond the file", 69, 1, TableNeed::optional, entry_address(1, 0x3000), 0, 0, -1, 36},
      {"entry ending past the file", 69, 1, TableNeed::optional, entry_address(1, 0xFFFE), 0, 0, -1,
       36},
      {"255 records of 255", 69, 1, TableNeed::optional,
       [&](ImageFixture& fx) {
         // Bytes 8 and 9 are the count and record size of the first sub-block, whose header
         // follows the 6-byte object header. 255 * 255 is 65025 bytes, so the table opens but its
         // sub-block does not.
         header_byte(1, 8, 255)(fx);
         header_byte(1, 9, 255)(fx);
       },
       1, 1, 0, 36},
      {"data offset 0", 69, 1, TableNeed::optional, header_byte(1, 7, 0), 1, 1, 0, 36},
      {"data offset 3", 69, 1, TableNeed::optional, header_byte(1, 7, 3), 1, 1, 0, 36},
      {"slot beyond N", 50, 51, TableNeed::optional, none, 1, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageFixture fx(c.slots);
    fx.as_loaded();
    c.mutate(fx);
    CodecContext ctx = codec_test_context();
    auto p = codec_personality();
    CodecRun run{ctx, *fx.image, *p};
    // Clears what building the fixture may have left, so the code checked below comes from the
    // openings.
    fx.image->error = 0;
    int at = -2;
    EXPECT_EQ(table_read_open(run, c.table, c.need, at), c.open);
    EXPECT_EQ(at >= 0, c.at_present == 1);
    EXPECT_EQ(fx.image->current_table, c.table);
    // Without an address there is no sub-block to ask for.
    if (c.sub >= 0) {
      SubBlockView sb;
      EXPECT_EQ(table_subblock_first(run, c.table, at, sb), c.sub);
    }
    EXPECT_EQ(fx.image->error, c.error);
  }

  // A multi table's sub-blocks, one after the other.
  ImageFixture fx;
  fx.as_loaded();
  CodecContext ctx = codec_test_context();
  auto p = codec_personality();
  CodecRun run{ctx, *fx.image, *p};
  int at = -1;
  ASSERT_TRUE(table_read_open(run, 6, TableNeed::required, at));
  SubBlockView sb;
  ASSERT_TRUE(table_subblock_first(run, 6, at, sb));
  // 6 bytes of object header and 4 of sub-block header come before the fixed part.
  EXPECT_EQ(sb.fixed, at + 10);
  EXPECT_EQ(sb.fixed_size, 2);
  EXPECT_EQ(sb.count, 2);
  EXPECT_EQ(sb.record_size, 4);
  // The same view is passed as previous and next. That works because the next header's place is
  // worked out before `out` is written: here the end is at + 10 + 2 + 2 * 4 = at + 20, rounded up
  // to even.
  ASSERT_TRUE(table_subblock_next(run, 6, sb, sb));
  EXPECT_EQ(fx.image->flash[size_t(sb.fixed)], 2);
  EXPECT_EQ(fx.image->flash[size_t(sb.records)], 0xA4);
}

// Fails through the opening, which records an error in the image, when table 17 is absent.
int table17_required(CodecRun& run) {
  int at;
  return table_read_open(run, 17, TableNeed::required, at);
}
// Fails without recording an error, so the message must come from the caller of the reader.
int fails_silently(CodecRun&) {
  return 0;
}

TEST(ReadBack, ReaderFailuresNameTheirTable) {
  struct Case {
    int table;
    TableReader reader;
    std::string error;
  };
  const Case cases[] = {
      {17, table17_required,
       "Error:  Reading Data from personality.|        Table ID: 17               "},
      {17, fails_silently,
       "Error:  Reading Data from personality.|        Table ID: 17               "},
      {21, fails_silently,
       "Error:  Reading Data from personality.|        Table ID: 21               "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    ReadBack f;
    // Assigned in place, so ctx.codecs, which points here, sees the new registry.
    f.codecs = empty_registry();
    f.codecs[size_t(c.table - 1)].reader = c.reader;
    f.build_files("REQ");
    EXPECT_EQ(f.read("REQ"), 0);
    // One message per failure, whether or not the reader had recorded an error itself.
    EXPECT_EQ(codec_message_texts(),
              (std::vector<std::string>{"Converting Radio data to Personality file.", c.error,
                                        READ_WARNING}));
    EXPECT_FALSE(f.drive.exists("OUT.QVR"));
  }
}

// ---- after the tables ------------------------------------------------------------------------

TEST(ReadBack, CountsAreSettledWithinCapacitiesAndMemberSums) {
  auto p = codec_personality();
  set(p->header, hdr::SYSTEM_COUNT, int16_t(-1));  // 65535 in the image
  set(p->header, hdr::GROUP_SET_COUNT, int16_t(3));
  set(p->header, hdr::GROUP_COUNT, int16_t(-1));
  set(p->group_sets[0], gset::MEMBER_COUNT, int16_t(3));
  set(p->group_sets[1], gset::MEMBER_COUNT, int16_t(-5));
  set(p->group_sets[2], gset::MEMBER_COUNT, int16_t(900));
  set(p->header, hdr::TRUNKED_SET_COUNT, int16_t(200));
  set(p->header, hdr::TRUNKED_FREQ_COUNT, int16_t(7));
  // Every set gets 2 members, including those that the header's count of 200 takes beyond the
  // capacity.
  for (auto& s : p->trunked_sets) set(s, tset::MEMBER_COUNT, int16_t(2));
  set(p->header, hdr::CONV_CHANNEL_COUNT, int16_t(12));  // no conventional sets own them
  set(p->header, hdr::ALT_TONELOCK_COUNT, int16_t(1000));

  personality_counts_settle(*p);
  EXPECT_EQ(get(p->header, hdr::SYSTEM_COUNT), 0);
  // The total is rebuilt from the sets, not taken from the -1 in the header: 3 + 0 +
  // (GROUP_CAPACITY - 3).
  EXPECT_EQ(get(p->header, hdr::GROUP_COUNT), GROUP_CAPACITY);
  EXPECT_EQ(get(p->group_sets[1], gset::MEMBER_COUNT), 0);
  // 900 is cut to the room that the first two sets leave, 3 and 0 members being taken.
  EXPECT_EQ(get(p->group_sets[2], gset::MEMBER_COUNT), GROUP_CAPACITY - 3);
  EXPECT_EQ(get(p->header, hdr::TRUNKED_SET_COUNT), TRUNKED_SET_CAPACITY);
  // The set count is cut to its capacity first, and the sum then replaces the 7 in the header.
  EXPECT_EQ(get(p->header, hdr::TRUNKED_FREQ_COUNT), 2 * TRUNKED_SET_CAPACITY);
  // With no sets to own them, the 12 channels are dropped.
  EXPECT_EQ(get(p->header, hdr::CONV_CHANNEL_COUNT), 0);
  EXPECT_EQ(get(p->header, hdr::ALT_TONELOCK_COUNT), ALT_TONELOCK_CAPACITY);
}

TEST(ReadBack, ReadFlagsFollowTheRadioAndTheBand) {
  struct Case {
    int type, split, band_index, tx, rx;
  };
  // Type 'E' appears with three different results, so split and band matter as well as type; 'P'
  // and 'E' differ at the same split 14 and band 5. Types 0x60 and 0x61 give 1 and 0 in both
  // cases.
  const Case cases[] = {
      {'D', 3, 0, 0, 1},  {'E', 3, 0, 1, 1}, {'F', 14, 0, 0, 1}, {'P', 14, 5, 1, 1},
      {'E', 14, 5, 0, 0}, {'E', 2, 1, 1, 0}, {0x60, 7, 0, 1, 0}, {0x61, 7, 3, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.split << " " << c.band_index);
    CodecContext ctx = codec_test_context();
    ctx.radio_type = c.type;
    ctx.band_split_code = c.split;
    auto p = codec_personality();
    set(p->header, hdr::BAND_INDEX, uint8_t(c.band_index));
    set(p->options, opt::BAND_PLAN_FLAG, uint8_t(1));
    read_flags_compute(ctx, *p);
    EXPECT_EQ(ctx.tx_code_direct, c.tx);
    EXPECT_EQ(ctx.rx_code_partner, c.rx);
    // The flag starts at 1, so the types from 0x60 up must actively clear it and the others must
    // leave it.
    EXPECT_EQ(get(p->options, opt::BAND_PLAN_FLAG), c.type >= 0x60 ? 0 : 1);
  }
}

// ---- image files to a personality file ----------------------------------------------------------

TEST(ImageFilesToPersonality, ConvertsKeptFilesIntoAPersonalityThatBuildsTheSameImages) {
  ReadBack f;
  f.ctx.codecs = nullptr;  // every table
  f.build_files("ABC");
  const std::vector<uint8_t> ee = f.drive.read("ABC.EE"), fl = f.drive.read("ABC.FL");
  // Removed so that the file found after the conversion can only be the one it wrote.
  ASSERT_TRUE(dosfs_remove("C:\\ABC.QVR"));

  EXPECT_EQ(image_files_to_personality_codec(f.ctx, f.drive.settings(), "ABC", "ABC"), 1);
  EXPECT_EQ(codec_message_texts().front(), "Converting personality");
  ASSERT_TRUE(f.drive.exists("ABC.QVR"));
  // The old images go too, so the comparison below reads rebuilt files and not the kept ones.
  ASSERT_TRUE(dosfs_remove("C:\\ABC.EE"));
  ASSERT_TRUE(dosfs_remove("C:\\ABC.FL"));
  ASSERT_TRUE(personality_to_image_files(f.ctx, f.drive.settings(), "C:\\ABC.QVR", "ABC"));
  EXPECT_EQ(f.drive.read("ABC.EE"), ee);
  EXPECT_EQ(f.drive.read("ABC.FL"), fl);
}

TEST(ImageFilesToPersonality, RefusesNamesAndNeverReportsAnUnwrittenPersonality) {
  ReadBack f;
  f.build_files("ABC");
  // The listing is compared after each refusal, to show that no file was added or removed.
  const std::vector<std::string> before = f.drive.files();
  // A parent directory, a drive, a leading backslash and an empty name: each is refused with a
  // single message.
  for (const auto& [image, pers] : std::vector<std::pair<std::string, std::string>>{
           {"ABC", "..\\OUT"}, {"ABC", "D:OUT"}, {"\\ABC", "OUT"}, {"ABC", ""}}) {
    SCOPED_TRACE(image + " " + pers);
    codec_messages().clear();
    EXPECT_EQ(image_files_to_personality_codec(f.ctx, f.drive.settings(), image, pers), 0);
    EXPECT_EQ(codec_messages().size(), 1u);
    EXPECT_EQ(f.drive.files(), before);
  }

  codec_messages().clear();
  // The name itself is acceptable, so the failure comes from the missing file. The EEPROM file is
  // tried first, and its error ends the read before the flash file is reported.
  EXPECT_EQ(image_files_to_personality_codec(f.ctx, f.drive.settings(), "NONE", "OUT"), 0);
  EXPECT_EQ(
      codec_message_texts(),
      (std::vector<std::string>{"Converting personality",
                                "Error: Eprom file does not exist.|C:\\NONE.EE", READ_WARNING}));

  // The images read but the personality cannot be written: no success.
  EXPECT_EQ(personality_from_images(f.ctx, f.drive.settings(), "C:\\NODIR\\OUT.QVR", "OUT",
                                    "C:\\ABC.EE", "C:\\ABC.FL"),
            0);
  // Nor may the personality turn up in the root directory instead.
  EXPECT_FALSE(f.drive.exists("OUT.QVR"));
}

}  // namespace
