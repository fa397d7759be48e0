// The image build, the image files and the road from a personality file to them.
#include <gtest/gtest.h>

#include "platform/dosfs.h"
#include "radio/codec/image/codec_testutil.h"
#include "radio/codec/image/image_build.h"
#include "radio/codec/image/image_errors.h"
#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/table_codecs.h"

namespace {

// Follows the specific message in the failure cases below, except for the band split, which is
// refused with one message.
constexpr const char* WARNING = "Warning: Radio not programmed  |         Write to radio aborted";

// A registry with no codecs but those a test puts in.
TableCodecs empty_codecs() {
  // Table numbers start at 1 and the array at 0, so table t sits at index t - 1. The null pointers
  // stand for a table without a reader or writer.
  TableCodecs codecs{};
  for (int t = 1; t <= TABLE_COUNT; ++t)
    codecs[size_t(t - 1)] = TableCodec{uint8_t(t), nullptr, nullptr};
  return codecs;
}

// Table 1 with one sub-block of two records, and a change to the personality it writes from.
int write_table1(CodecRun& run) {
  // Stores 12 + 2 * 12 = 36 bytes after the two headers. It then renames the personality and drops
  // its systems, so that a caller can tell whether the writer was given the original or a copy.
  ImageState& im = run.image;
  if (!table_begin(im, 1) || !subblock_begin(im, 1, 2)) return 0;
  for (int i = 0; i < 12 + 2 * 12; ++i) image_put_u8(im, Store::flash, uint8_t(i));
  set(run.personality.header, hdr::NAME, "CHANGED");
  section_count_set(run.personality, Section::systems, 0);
  return 1;
}

// A writer that goes on storing past the flash limit.
int write_too_much_flash(CodecRun& run) {
  // Ignores the refused stores and still reports success, so the build has to notice the overflow
  // by itself. The table header already takes some room, hence FLASH_LIMIT further bytes cannot
  // fit.
  table_begin(run.image, 1);
  for (int i = 0; i < FLASH_LIMIT; ++i) image_put_u8(run.image, Store::flash, 0x5A);
  return 1;
}

// A writer that stops at the first refused EEPROM store.
int write_too_much_eeprom(CodecRun& run) {
  // The counterpart of the flash writer: it reports the refusal by returning 0, and the build must
  // show the size message for that as well.
  if (!table_begin(run.image, 15)) return 0;
  for (int i = 0; i < EEPROM_LIMIT; ++i)
    if (!image_put_u8(run.image, Store::eeprom, 0xA5)) return 0;
  return 1;
}

// Starts at -1, which no count can be, so a writer that was not called is not mistaken for one
// that saw no sets.
int group_sets_seen = -1;
int count_group_sets(CodecRun& run) {
  group_sets_seen = section_count(run.personality, Section::group_sets);
  // This writer stores nothing, so it marks the entry of table 2 as absent before it reports
  // success.
  descriptor_entry_set_absent(run.image, 2);
  return 1;
}

// The context points at the fixture's own registry, which must therefore stay in place while a
// build runs. A test that wants the real codecs sets ctx.codecs to null.
struct BuildFixture {
  CodecContext ctx = codec_test_context();
  std::unique_ptr<ImageState> image = codec_image();
  std::unique_ptr<Personality> p = codec_personality(20);
  TableCodecs codecs = empty_codecs();
  BuildFixture() {
    set(p->header, hdr::NAME, "ABCDE");
    ctx.codecs = &codecs;
  }
  int build() { return image_build(ctx, *image, *p); }
};

TEST(ImageBuild, WithoutWritersEveryTableIsAbsentAtEachLevel) {
  for (int level = 1; level <= 4; ++level) {
    BuildFixture f;  // a registry with no writers
    f.ctx.level = level;
    ASSERT_TRUE(f.build()) << level;
    const int n = image_level_slots(level);
    // The descriptor is 20 bytes followed by 3 for each slot; with 69 slots that makes 227 bytes,
    // the last at index 226.
    EXPECT_EQ(f.image->eeprom_length, 3 * n + 20);
    EXPECT_EQ(f.image->flash_length, 0);
    EXPECT_EQ(f.image->eeprom[2], n);
    // The name field has nine characters, filled up with spaces.
    EXPECT_EQ(std::string(f.image->eeprom.begin() + 10, f.image->eeprom.begin() + 19), "ABCDE    ");
    for (int slot = 0; slot < n; ++slot) {
      // The entry of a slot starts at 20 + 3 * slot. Its second and third bytes are both 0xFF when
      // the table is absent.
      EXPECT_EQ(f.image->eeprom[size_t(21 + 3 * slot)], 0xFF) << slot;
      EXPECT_EQ(f.image->eeprom[size_t(22 + 3 * slot)], 0xFF) << slot;
    }
    EXPECT_EQ(f.image->eeprom[size_t(3 * n + 20)], 0);  // no entry beyond N
    // The CRC starts at byte 26, behind the first two entries, and runs to the end of the
    // descriptor: for 69 slots that is 201 bytes, 26 to 226. It is stored high byte first in bytes
    // 8 and 9.
    const uint16_t crc =
        reference_crc(std::span<const uint8_t>(f.image->eeprom.data() + 26, size_t(3 * n - 6)));
    EXPECT_EQ(f.image->eeprom[8] << 8 | f.image->eeprom[9], crc);
    EXPECT_TRUE(codec_messages().empty());
  }
}

TEST(ImageBuild, UnknownLevelBuildsNothing) {
  BuildFixture f;
  f.ctx.level = 5;
  EXPECT_FALSE(f.build());
  EXPECT_EQ(codec_message_texts(),
            std::vector<std::string>{"Error:  Can not create personality for this radio code|"
                                     "        Please update to newer version of radio code."});
  // The first byte is still zero, so the level was refused before a header was written.
  EXPECT_EQ(f.image->eeprom[0], 0);
}

TEST(ImageBuild, WritersWorkOnACopyAndTheirTablesAreInTheDescriptor) {
  BuildFixture f;
  f.codecs[0].writer = write_table1;
  add_system_on_sets(*f.p, "SYS1", 'T');
  ASSERT_TRUE(f.build());
  // 6 bytes of table header, 4 of sub-block header and 36 of data.
  EXPECT_EQ(f.image->flash_length, 6 + 4 + 36);
  // Table 1 is the first to store into flash, so its offset is 0.
  EXPECT_EQ(descriptor_entry_get(*f.image, 1), 0);
  EXPECT_EQ(std::vector<uint8_t>(f.image->flash.begin() + 6, f.image->flash.begin() + 10),
            (std::vector<uint8_t>{4, 16, 2, 12}));
  // The personality built from is unchanged, so a second build gives the same images.
  EXPECT_EQ(get(f.p->header, hdr::NAME), "ABCDE");
  EXPECT_EQ(section_count(*f.p, Section::systems), 1);
  const auto eeprom = f.image->eeprom;
  const auto flash = f.image->flash;
  // A fresh image state is used, so equal bytes cannot be left over from the first build.
  auto again = codec_image();
  ASSERT_TRUE(image_build(f.ctx, *again, *f.p));
  EXPECT_EQ(again->eeprom, eeprom);
  EXPECT_EQ(again->flash, flash);
}

TEST(ImageBuild, AnElevenCharacterNameKeepsByte19AndTheEntries) {
  BuildFixture f;
  // Stores the characters directly, starting at byte 1 of the header, so all eleven get in. The
  // image takes A to I; J and K must not spill into byte 19 or the first entry at byte 20.
  for (int i = 0; i < 11; ++i) f.p->header.b[size_t(1 + i)] = uint8_t('A' + i);
  ASSERT_TRUE(f.build());
  EXPECT_EQ(std::string(f.image->eeprom.begin() + 10, f.image->eeprom.begin() + 19), "ABCDEFGHI");
  EXPECT_EQ(f.image->eeprom[19], 0);
  EXPECT_EQ(f.image->eeprom[20], 0x80);  // table 13's entry: EEPROM, absent
  EXPECT_EQ(f.image->eeprom[21], 0xFF);
}

TEST(ImageBuild, StoresPastALimitStopTheBuildWithTheSizeError) {
  struct Case {
    int table;
    TableWriter writer;
    const char* message;
  };
  const Case cases[] = {
      {1, write_too_much_flash,
       "Error: Personality size too large.|       Flash size exceeds 10K.   "},
      {15, write_too_much_eeprom,
       "Error: Personality size too large.|       Eprom size exceeds 2K.    "},
  };
  for (const Case& c : cases) {
    BuildFixture f;
    f.codecs[size_t(c.table - 1)].writer = c.writer;
    EXPECT_FALSE(f.build());
    EXPECT_EQ(codec_message_texts(), std::vector<std::string>{c.message});
    // Stores past the limit are refused, not just reported, so the lengths stay within bounds even
    // after a failed build.
    EXPECT_LE(f.image->flash_length, FLASH_LIMIT);
    EXPECT_LE(f.image->eeprom_length, EEPROM_LIMIT);
  }
}

TEST(ImageBuild, FailuresOfPoolsAndPrepassesAreShownOnce) {
  {  // a frequency below its base
    BuildFixture f;
    add_conv_channel(*f.p, "LOW", 100.0);
    EXPECT_FALSE(f.build());
    EXPECT_EQ(codec_message_texts(),
              std::vector<std::string>{"Error: Building Frequency Pooled table.|"
                                       "       Frequency outside the radio's band plan."});
  }
  {  // 255 different frequencies
    BuildFixture f;
    // The steps of 0.0125 keep the values distinct, from 806.0 up to 806.0 + 0.0125 * 254 =
    // 809.175.
    for (int i = 0; i < 255; ++i) add_conv_channel(*f.p, "C", 806.0 + 0.0125 * i);
    EXPECT_FALSE(f.build());
    EXPECT_EQ(f.image->error, IMAGE_ERROR_FREQ_POOL_FULL);
    EXPECT_EQ(codec_messages().size(), 1u);
  }
  {  // out of memory in the second pre-pass of position 4: its release still runs
    BuildFixture f;
    add_system_on_sets(*f.p, "SYS1", 'T');
    set(f.p->call_sets[0], cset::NAME, "CALLS");
    section_count_set(*f.p, Section::call_sets, 1);
    // With no nodes left to hand out, the first name added to this list fails as if memory had run
    // out. The call set above is there so that a name has to be added.
    f.image->lists[NameListId::icall_sets].node_budget = 0;
    EXPECT_FALSE(f.build());
    EXPECT_EQ(codec_message_texts(),
              std::vector<std::string>{"Error: Could not allocate memory. Program|"
                                       "requires more memory to run correctly.   "});
    // The list of system names must be empty again although the build failed, or its nodes would
    // be left behind.
    EXPECT_EQ(name_list_count(f.image->lists[NameListId::systems]), 0);
  }
  {  // the phone-number pool is full
    BuildFixture f;
    // Fills the pool directly with 254 distinct numbers, "90" to "9253", so the number of HOME is
    // the one too many.
    for (int i = 0; i < 254; ++i) text_pool_add(*f.image, "9" + std::to_string(i));
    add_phone_call(*f.p, "HOME", "5551234");
    EXPECT_FALSE(f.build());
    EXPECT_EQ(codec_message_texts(),
              std::vector<std::string>{"Error: Building Phone Number table. Number of|"
                                       "       different phone numbers exceeds 254.  "});
  }
}

TEST(ImageBuild, ManySystemsAndNamesBuild) {
  BuildFixture f;
  f.ctx.codecs = nullptr;
  // Alternates the two system types: even indexes get 0, odd ones 'T'.
  for (int i = 0; i < SYSTEM_CAPACITY; ++i)
    add_system_on_sets(*f.p, "S" + std::to_string(i), i % 2 ? 'T' : 0);
  // 240 group names and the default regroup names stay within the 254 names of table 11.
  for (int i = 0; i < 240; ++i) set(f.p->groups[size_t(i)], grp::NAME, "G" + std::to_string(i));
  section_count_set(*f.p, Section::groups, 240);
  EXPECT_TRUE(f.build());
}

TEST(WriteDispatch, PositionsOutsideTheOrderFail) {
  BuildFixture f;
  // The run is put together by hand to call the dispatchers without a whole build. They work on a
  // descriptor, so its header is written first, here with 69 slots.
  CodecRun run{f.ctx, *f.image, *f.p};
  descriptor_header_write(*f.image, 69, "X");
  EXPECT_FALSE(table_write_dispatch(run, 0));
  EXPECT_FALSE(table_write_dispatch(run, 70));
  EXPECT_EQ(codec_message_texts().size(), 2u);
  EXPECT_EQ(codec_message_texts()[0],
            "ERROR: There is no table to write|       for the descriptor number.");
  // A valid position whose table has no writer succeeds; only a position outside 1 to 69 is an
  // error.
  EXPECT_TRUE(table_write_dispatch(run, 46));
  EXPECT_FALSE(table_read_dispatch(run, 70));
  EXPECT_EQ(f.image->error, IMAGE_ERROR_READ_POSITION);
}

int reads = 0;
int count_read(CodecRun&) {
  ++reads;
  return 1;
}

TEST(ReadDispatch, ConditionsOfTheDescriptorAndReleasesAfterTheReader) {
  BuildFixture f;
  // All readers become the same counter, so the number of calls shows whether the dispatcher let
  // the table through.
  for (TableCodec& c : f.codecs) c.reader = count_read;
  CodecRun run{f.ctx, *f.image, *f.p};
  struct Case {
    // The last value is how often the reader should run. A table that is skipped gives 0, but the
    // dispatch still succeeds.
    int position, format, revision, runs;
  };
  const Case cases[] = {
      {45, 2, 12, 0}, {45, 3, 12, 1},  // table 48 needs format 3
      {51, 6, 3, 0},  {51, 6, 4, 1},   // table 51 needs revision 4
      {53, 6, 4, 0},  {53, 6, 5, 1},   // table 53 needs revision 5
      {48, 6, 12, 0}, {60, 6, 12, 0},  // tables 46 and 60 are never read
      {13, 6, 12, 1},
  };
  for (const Case& c : cases) {
    reads = 0;
    f.image->descriptor_format = c.format;
    f.image->descriptor_revision = c.revision;
    // The name is put in again for each case, so the last case starts with something to release.
    // Position 13 has to stay last, because the check after the loop looks at its effect.
    name_list_find_or_add(f.image->lists[NameListId::systems], "SYS1");
    EXPECT_TRUE(table_read_dispatch(run, c.position));
    EXPECT_EQ(reads, c.runs) << c.position;
  }
  // Position 13 (table 1) releases the system names after reading.
  EXPECT_EQ(name_list_count(f.image->lists[NameListId::systems]), 0);
}

TEST(GroupSets, EmptySetsAreRemovedInOrder) {
  auto p = codec_personality(20);
  add_group_set(*p, "A", 0);
  // The neighbours C and D are both empty: when C is removed D moves into its place, so a loop
  // that stepped on at once would miss it. The count of -3 for F is treated like an empty set.
  add_group_set(*p, "B", 2);
  add_group_set(*p, "C", 0);
  add_group_set(*p, "D", 0);
  add_group_set(*p, "E", 1);
  add_group_set(*p, "F", -3);
  personality_list_compact(*p);
  ASSERT_EQ(section_count(*p, Section::group_sets), 2);
  EXPECT_EQ(get(p->group_sets[0], gset::NAME), "B");
  EXPECT_EQ(get(p->group_sets[1], gset::NAME), "E");
  // The slots freed at the end are cleared, not left with copies of the sets that moved down.
  EXPECT_EQ(get(p->group_sets[2], gset::NAME), "");
  EXPECT_EQ(p->group_sets[GROUP_SET_CAPACITY - 1].b, GroupSetRecord{}.b);
  // Two sets remain, so index 2 is the first one out of range and is refused.
  EXPECT_FALSE(personality_list_remove_at(*p, 2));
}

// ---- files
// ---------------------------------------------------------------------------------------

struct FileFixture {
  // Puts a personality file on a temporary drive and turns it into image files. A test changes p
  // or the context first, then calls write_personality and run; a later change to p would not
  // reach the file that run reads.
  CodecTempDrive drive;
  CodecContext ctx = codec_test_context();
  TableCodecs codecs = empty_codecs();
  std::unique_ptr<Personality> p = codec_personality(20);
  FileFixture() {
    ctx.codecs = &codecs;
    add_system_on_sets(*p, "SYS1", 'T');  // a personality file holds at least one system
  }
  void write_personality() {
    ASSERT_TRUE(personality_write(*p, "C:\\TEST.QVR", "TEST", codec_recording_sink));
    // Messages from writing the personality are dropped, so that tests see only those of the
    // conversion.
    codec_messages().clear();
  }
  int run(ImageFiles* out = nullptr) {
    return personality_to_image_files(ctx, drive.settings(), "C:\\TEST.QVR", "TEST", out);
  }
};

TEST(ImageFiles, BothFilesEndWithTheFlashCrc) {
  FileFixture f;
  f.codecs[0].writer = write_table1;
  f.write_personality();
  ImageFiles out;
  ASSERT_TRUE(f.run(&out));
  EXPECT_EQ(out.eeprom_path, "C:\\TEST.EE");
  EXPECT_EQ(out.flash_path, "C:\\TEST.FL");
  const std::vector<uint8_t> ee = f.drive.read("TEST.EE");
  const std::vector<uint8_t> fl = f.drive.read("TEST.FL");
  // The 3 * 69 + 20 = 227 bytes of the descriptor and 2 of CRC.
  ASSERT_EQ(ee.size(), size_t(3 * 69 + 20 + 2));
  ASSERT_EQ(fl.size(), size_t(46 + 2));
  EXPECT_EQ(out.eeprom_size, int64_t(ee.size()));
  EXPECT_EQ(out.flash_size, int64_t(fl.size()));
  // The CRC covers the flash file without its own last two bytes. The EEPROM file ends with the
  // same value, which ties the two files together.
  const uint16_t crc = reference_crc(std::span<const uint8_t>(fl.data(), fl.size() - 2));
  EXPECT_EQ(fl[fl.size() - 2] << 8 | fl[fl.size() - 1], crc);
  EXPECT_EQ(ee[ee.size() - 2] << 8 | ee[ee.size() - 1], crc);
  EXPECT_EQ(std::string(ee.begin() + 10, ee.begin() + 19), "TEST     ");
  // Table 1 has the third entry, at 20 + 3 * 2 = 26. The zeros also differ from the 0xFF bytes of
  // an absent table.
  EXPECT_EQ(ee[26], 0x00);  // table 1 at flash offset 0
  EXPECT_EQ(ee[27], 0x00);
  EXPECT_EQ(ee[28], 0x00);
  EXPECT_EQ(codec_message_texts(),
            (std::vector<std::string>{"Creating Eprom data file", "Creating Flash data file"}));
}

TEST(ImageFiles, EmptyGroupSetsLeaveTheImageButNotTheFile) {
  FileFixture f;
  // The writer of table 2 serves as a probe here: it notes how many group sets are left by the
  // time the writers run.
  f.codecs[2 - 1].writer = count_group_sets;
  add_group_set(*f.p, "EMPTY", 0);
  add_group_set(*f.p, "FULL", 1);
  set(f.p->groups[1], grp::NAME, "G1");
  section_count_set(*f.p, Section::groups, 2);
  f.write_personality();
  ASSERT_TRUE(f.run());
  EXPECT_EQ(group_sets_seen, 2);  // GSET (of the system) and FULL
  std::vector<uint8_t> file = f.drive.read("TEST.QVR");
  ASSERT_GT(file.size(), 60u);
  // All three sets are counted: GSET, EMPTY and FULL. The empty one was removed from the working
  // copy only.
  EXPECT_EQ(file[52], 3);  // the file still counts every set
}

TEST(ImageFiles, AFailedBuildWritesNoFiles) {
  struct Case {
    const char* what;
    int radio_type, split;
    void (*edit)(Personality&);
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"band split",
       'E',
       15,
       [](Personality&) {},
       {"Error:  Radio's band split is 900 MHz      |        Personality is incorrect band split"}},
      {"image error",
       'E',
       14,
       [](Personality& p) {
         add_conv_set(p, "VSET", 1);
         // 100.0 lies below the base frequency, the same failure as in the pool test, but reached
         // here through a file.
         add_conv_channel(p, "LOW", 100.0);
       },
       {"Error: Building Frequency Pooled table.|       Frequency outside the radio's band plan.",
        WARNING}},
      // The set rules: the radio would get another set's frequencies or groups.
      {"conventional system on a missing set",
       'E',
       14,
       [](Personality& p) {
         // The added system has index 1 and appears as number 2 in the message, as the messages
         // count from 1.
         add_system_on_sets(p, "CONV", sys::TYPE_CONVENTIONAL);
         set(p.systems[1], sys::FREQ_SET_NAME, "NOSET");
       },
       {"System # 2 must contain a valid frequency set", WARNING}},
      {"trunked system on a missing trunked set",
       'E',
       14,
       [](Personality& p) { set(p.systems[0], sys::FREQ_SET_NAME, "NOSET"); },
       {"System # 1 must contain a valid frequency set", WARNING}},
      {"trunked system on a missing group set",
       'E',
       14,
       [](Personality& p) {
         add_system_on_sets(p, "SYS2", sys::TYPE_TRUNKED);
         set(p.systems[1], sys::GROUP_SET_NAME, "NOSET");
       },
       {"Trunk system # 2 must contain a valid group set", WARNING}},
      {"trunked system on a group set without groups",
       'E',
       14,
       [](Personality& p) { set(p.group_sets[0], gset::MEMBER_COUNT, int16_t(0)); },
       {"Trunk system # 1 must contain a valid group set", WARNING}},
      {"two conventional sets of one name",
       'E',
       14,
       [](Personality& p) {
         // The system comes with a conventional set named VSET, so the one added below makes the
         // name ambiguous.
         add_system_on_sets(p, "CONV", sys::TYPE_CONVENTIONAL);
         add_conv_channel(p, "CH2", 806.5);
         add_conv_set(p, "VSET", 1);
       },
       {"Error: More than one Conventional Set is named VSET.|"
        "       Each set needs a name of its own.",
        WARNING}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileFixture f;
    f.ctx.codecs = nullptr;  // the real writers: nothing is refused but by the rules
    f.ctx.radio_type = c.radio_type;
    f.ctx.band_split_code = c.split;
    c.edit(*f.p);
    f.write_personality();
    ImageFiles out;
    // A marker in the result shows that a failed run leaves the caller's structure alone.
    out.eeprom_path = "unchanged";
    EXPECT_FALSE(f.run(&out));
    EXPECT_EQ(codec_message_texts(), c.messages);
    // Only the personality file is there: a failure must leave neither of the two image files
    // behind.
    EXPECT_EQ(f.drive.files(), std::vector<std::string>{"TEST.QVR"});
    EXPECT_EQ(out.eeprom_path, "unchanged");
  }
  {  // the same personality with its sets in order builds its files
    FileFixture f;
    f.ctx.codecs = nullptr;
    add_system_on_sets(*f.p, "CONV", sys::TYPE_CONVENTIONAL);
    f.write_personality();
    EXPECT_TRUE(f.run());
    EXPECT_EQ(f.drive.files(), (std::vector<std::string>{"TEST.EE", "TEST.FL", "TEST.QVR"}));
  }
}

TEST(ImageFiles, MissingPersonalityFile) {
  FileFixture f;
  // The file was not written beforehand, so the run stops at reading it.
  EXPECT_FALSE(f.run());
  EXPECT_EQ(codec_message_texts(),
            std::vector<std::string>{"Error: Could not find file.|C:\\TEST.QVR"});
}

TEST(ImageFiles, AFileThatCannotBeWrittenIsAFailure) {
  {  // no such directory
    FileFixture f;
    auto image = codec_image();
    // A bare descriptor header is enough of an image here, since only the writing of the files is
    // tested.
    descriptor_header_write(*image, 50, "X");
    EXPECT_FALSE(image_files_write(f.ctx, *image, "C:\\NODIR", "TEST"));
    EXPECT_EQ(codec_message_texts(),
              (std::vector<std::string>{"Creating Eprom data file",
                                        "Error: Writing Eprom File to disk"}));
    EXPECT_TRUE(f.drive.files().empty());
  }
  {  // the flash file's name is taken by a directory: the EEPROM file goes too
    FileFixture f;
    // A directory of that name keeps the flash file from being created, at a point where the
    // EEPROM file has already been written. That file must be removed again, so that no half of a
    // pair remains.
    ASSERT_TRUE(dosfs_make_dir("C:\\TEST.FL"));
    auto image = codec_image();
    descriptor_header_write(*image, 50, "X");
    EXPECT_FALSE(image_files_write(f.ctx, *image, "C:\\", "TEST"));
    EXPECT_EQ(codec_message_texts().back(), "Error: Writing Flash File to disk");
    EXPECT_FALSE(f.drive.exists("TEST.EE"));
  }
}

}  // namespace
