// Special configuration files: the grammar, every warning, the byte positions of each kind
// of table in both directions, and the file applied by the build and the read-back.
#include "radio/codec/image/sc_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/dosfs.h"
#include "radio/codec/image/codec_testutil.h"
#include "radio/codec/image/image_build.h"
#include "radio/codec/image/image_read.h"
#include "radio/codec/image/readback_testutil.h"

namespace {

// One byte that differs between two images: its store, its offset from the start of that store's
// buffer and its new value. The defaulted comparison lets whole lists be compared in one
// EXPECT_EQ.
struct Change {
  Store store;
  int at;
  int value;
  bool operator==(const Change&) const = default;
};
using Warning = std::pair<int, int>;  // line number, warning number

// GoogleTest prints a failed comparison through this operator; flash offset 12 set to 0x80 reads
// "FL+12=128", with both numbers in decimal.
std::ostream& operator<<(std::ostream& os, const Change& c) {
  return os << (c.store == Store::eeprom ? "EE+" : "FL+") << c.at << "=" << c.value;
}

// Recovers the number pairs from the text shown to the user, so the wording is tested along with
// the numbers. Messages of other kinds are skipped, and the order shown is kept.
std::vector<Warning> warnings_shown() {
  std::vector<Warning> out;
  for (const CodecMessage& m : codec_messages()) {
    int line = 0, number = 0;
    if (m.line1 == "Warning:  Invalid Special Configuration File command." &&
        std::sscanf(m.line2.c_str(), "Ignoring command line # %d, Error # %d.", &line, &number) ==
            2)
      out.push_back({line, number});
  }
  return out;
}

// Compares the whole buffers, not just the used lengths, so a stray write past the data is found
// too. The result lists EEPROM before flash with offsets ascending, and expected lists must follow
// that order.
std::vector<Change> changes_between(const ImageState& before, const ImageState& after) {
  std::vector<Change> out;
  for (Store s : {Store::eeprom, Store::flash}) {
    const auto a = image_bytes(before, s), b = image_bytes(after, s);
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) out.push_back({s, int(i), b[i]});
  }
  return out;
}

// A failed ASSERT_TRUE leaves only this helper; the calling test is marked as failed but runs on.
void write_text(const std::string& dos, const std::string& text) {
  ASSERT_TRUE(dosfs_write_file(
      dos, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
}

// Applies `text` as C:\CASE.SC to the fixture; the warnings shown and the bytes changed.
struct Applied {
  int result;
  std::vector<Warning> warnings;
  std::vector<Change> changes;
};
// The copy must be made before the run, because the file is applied to the fixture's image in
// place. Each call has its own temporary drive, so no CASE.SC is carried over from an earlier
// case.
Applied apply_text(ImageFixture& fx, const std::string& text, int direction) {
  CodecTempDrive drive;
  write_text("C:\\CASE.SC", text);
  CodecContext ctx = codec_test_context();
  ctx.program_dir = "C:\\";
  auto p = codec_personality();
  auto before = std::make_unique<ImageState>(*fx.image);
  CodecRun run{ctx, *fx.image, *p};
  Applied out;
  out.result = special_config_apply(run, "CASE", direction);
  out.warnings = warnings_shown();
  out.changes = changes_between(*before, *fx.image);
  return out;
}

constexpr int W = SC_DIRECTION_WRITE;
constexpr int R = SC_DIRECTION_READ;
constexpr Store FL = Store::flash;

using Changes = std::function<std::vector<Change>(const ImageFixture&)>;
// For cases where no byte may change, whether the line is refused or merely finds nothing to
// match.
const Changes NONE = [](const ImageFixture&) { return std::vector<Change>{}; };

// A changed byte of table t: fixed-part byte `off` (1-based) of sub-block k.
Change fixed_byte(const ImageFixture& fx, int t, int off, int v, int k = 0) {
  return {table_store(*fx.image, t), fx.sub(t, k).fixed + off - 1, v};
}
// Record i is counted from 0 but the offset from 1, as in the /R field: in table 6, record 1 with
// offset 4 lies at records + 1 * 4 + 3, the eighth record byte.
Change record_byte(const ImageFixture& fx, int t, int i, int off, int v, int k = 0) {
  const SubBlockView sb = fx.sub(t, k);
  return {table_store(*fx.image, t), sb.records + i * sb.record_size + off - 1, v};
}

// One file text with the warnings and byte changes it must give. The changes are a function
// because their positions are known only once the fixture is built; mutate, when set, damages the
// image beforehand.
struct LineCase {
  const char* what;
  std::string text;
  int direction;
  std::vector<Warning> warnings;
  Changes changes;
  int slots = TABLE_COUNT;
  std::function<void(ImageFixture&)> mutate = {};
};

TEST(SpecialConfig, EveryLineEdgeCase) {
  const LineCase cases[] = {
      // Grammar.
      {"fixed byte set whatever it held",
       "/T1 /F3 /W80\n",
       W,
       {},
       [](auto& fx) { return std::vector<Change>{fixed_byte(fx, 1, 3, 0x80)}; }},
      {"match holds",
       "/T1 /F3 /W80 /M12\n",
       W,
       {},
       [](auto& fx) { return std::vector<Change>{fixed_byte(fx, 1, 3, 0x80)}; }},
      {"match differs", "/T1 /F3 /W80 /M00\n", W, {}, NONE},
      {"lower case, record mode",
       "/t0E /r2 /w1\n",
       W,
       {},
       [](auto& fx) {
         // 0E is table 14, whose three records have 10 bytes each, so offset 2 falls on record
         // bytes 1, 11 and 21 counted from 0. They all held 0 before.
         return std::vector<Change>{record_byte(fx, 14, 0, 2, 1), record_byte(fx, 14, 1, 2, 1),
                                    record_byte(fx, 14, 2, 2, 1)};
       }},
      {"other words ignored, tabs and CRLF",
       "set\t/T1 byte /F3\tto /W80\r\n/T1 /F4 /W81\r\n",
       W,
       {},
       [](auto& fx) {
         // Words without a slash are passed over wherever they stand, so each line still yields
         // its table, offset and value.
         return std::vector<Change>{fixed_byte(fx, 1, 3, 0x80), fixed_byte(fx, 1, 4, 0x81)};
       }},
      {"/R after /F sets record mode",
       "/T1 /F3 /W80 /R2\n",
       W,
       {},
       [](auto& fx) {
         // /F and /R share one offset and one mode, so the later word replaces both: offset 3 is
         // forgotten and byte 2 of each record is set.
         return std::vector<Change>{record_byte(fx, 1, 0, 2, 0x80), record_byte(fx, 1, 1, 2, 0x80)};
       }},
      {"0x prefix and low byte",
       "/T1 /F3 /W0x7F\n/T1 /F4 /W1FF\n",
       W,
       {},
       [](auto& fx) {
         // 0x1FF fits in the 16 bits of the command, and only its low byte 0xFF reaches the image.
         return std::vector<Change>{fixed_byte(fx, 1, 3, 0x7F), fixed_byte(fx, 1, 4, 0xFF)};
       }},
      {"/X ends the line",
       "/T1 /F3 /W80 /X /W81\n/T1 /F3 /X /W80\n",
       W,
       {{2, 10}},
       [](auto& fx) { return std::vector<Change>{fixed_byte(fx, 1, 3, 0x80)}; }},
      // Invalid lines (warning 10).
      {"table 70", "/T46 /F1 /W1\n", W, {{1, 10}}, NONE},
      {"table 0", "/T0 /F1 /W1\n", W, {{1, 10}}, NONE},
      {"table FFFF", "/TFFFF /F1 /W1\n", W, {{1, 10}}, NONE},
      {"offset 0", "/T1 /F0 /W1\n", W, {{1, 10}}, NONE},
      {"no mode", "/T1 /W1\n", W, {{1, 10}}, NONE},
      {"no write value", "/T1 /F3\n", W, {{1, 10}}, NONE},
      {"/W without digits", "/T1 /F3 /W\n/T1 /F3 /Wzz\n", W, {{1, 10}, {2, 10}}, NONE},
      {"write value FFFF", "/T1 /F3 /WFFFF\n", W, {{1, 10}}, NONE},
      {"comment and empty lines", "; patch\n\n\r\n", W, {{1, 10}, {2, 10}, {3, 10}}, NONE},
      {"empty file", "", W, {}, NONE},
      {"300 characters are two lines",
       std::string(300, 'x') + "\n/T1 /F3 /W80\n",
       W,
       {{1, 10}, {2, 10}},
       [](auto& fx) { return std::vector<Change>{fixed_byte(fx, 1, 3, 0x80)}; }},
      {"254 characters and a newline are two reads",
       std::string(254, 'x') + "\n/T3 /F1 /W1\n",
       W,
       {{1, 10}, {2, 10}, {3, 7}},
       NONE},
      // Kinds and their warnings.
      {"single, last fixed byte",
       "/T1 /FC /W1\n",
       W,
       {},
       [](auto& fx) { return std::vector<Change>{fixed_byte(fx, 1, 12, 1)}; }},
      {"single, beyond the fixed part", "/T1 /FD /W1\n", W, {{1, 5}}, NONE},
      {"single, last record byte",
       "/T1 /RC /W1\n",
       W,
       {},
       [](auto& fx) {
         // 0C is 12, exactly the record size, so the last byte of both records is still accepted;
         // the next case goes one further and gets warning 6.
         return std::vector<Change>{record_byte(fx, 1, 0, 12, 1), record_byte(fx, 1, 1, 12, 1)};
       }},
      {"single, beyond the record", "/T1 /RD /W1\n", W, {{1, 6}}, NONE},
      {"multi, fixed byte of every sub-block",
       "/T6 /F2 /W9\n",
       W,
       {},
       [](auto& fx) {
         // Byte 2 holds 5 in both sub-blocks. Without a match value the walk sets it in each of
         // them, not just in the first.
         return std::vector<Change>{fixed_byte(fx, 6, 2, 9, 0), fixed_byte(fx, 6, 2, 9, 1)};
       }},
      {"multi, matching sub-block only",
       "/T6 /F1 /W9 /M2\n",
       W,
       {},
       [](auto& fx) { return std::vector<Change>{fixed_byte(fx, 6, 1, 9, 1)}; }},
      {"multi, beyond the fixed part", "/T6 /F3 /W9\n", W, {{1, 1}}, NONE},
      {"multi, every record",
       "/T6 /R4 /W9\n",
       W,
       {},
       [](auto& fx) {
         // Record bytes run from A0 to A7 in sub-block 0 and from A4 to AB in sub-block 1, so
         // offset 4 replaces A3, A7, A7 and AB. The list follows ascending offsets, as
         // changes_between returns them.
         return std::vector<Change>{record_byte(fx, 6, 0, 4, 9, 0), record_byte(fx, 6, 1, 4, 9, 0),
                                    record_byte(fx, 6, 0, 4, 9, 1), record_byte(fx, 6, 1, 4, 9, 1)};
       }},
      {"multi, beyond the record", "/T6 /R5 /W9\n", W, {{1, 2}}, NONE},
      {"plain, first byte is the object header",
       "/T22 /F1 /W1\n",
       W,
       {},
       [](auto& fx) {
         // 22 is table 34. A plain table has no sub-blocks, so its offsets count from the start of
         // the object header.
         return std::vector<Change>{{FL, fx.start(34), 1}};
       }},
      {"plain, last of 10 bytes",
       "/T22 /FA /W9\n",
       W,
       {},
       [](auto& fx) {
         // Header 6 plus 4 data bytes make 10, and table 10 starts right behind. table_end_offset
         // stops there, so 0A is the last valid offset and 0B in the next case gets warning 4.
         return std::vector<Change>{{FL, fx.start(34) + 9, 9}};
       }},
      {"plain, 11 of 10 bytes", "/T22 /FB /W9\n", W, {{1, 4}}, NONE},
      {"plain, record mode", "/T22 /R1 /W9\n", W, {{1, 3}}, NONE},
      {"absent table", "/T3 /F1 /W1\n", W, {{1, 7}}, NONE},
      {"table of another kind", "/T2 /F1 /W1\n", W, {{1, 9}}, NONE},
      {"line numbers count every line",
       "/T1 /F3 /W80\n\n/T3 /F1 /W1\n",
       W,
       {{2, 10}, {3, 7}},
       [](auto& fx) { return std::vector<Change>{fixed_byte(fx, 1, 3, 0x80)}; }},
      {"EEPROM table",
       "/T0F /R1 /W3\n",
       W,
       {},
       [](auto& fx) { return std::vector<Change>{record_byte(fx, 15, 0, 1, 3)}; }},
      {"a slot beyond N is no entry", "/T33 /F1 /W1\n", W, {{1, 7}}, NONE, 50},
      // Read direction: the match value goes back where the write value stands.
      {"read puts the match value back",
       "/T1 /F3 /W12 /M00\n",
       R,
       {},
       [](auto& fx) { return std::vector<Change>{fixed_byte(fx, 1, 3, 0)}; }},
      {"read, byte is not the write value", "/T1 /F3 /W80 /M00\n", R, {}, NONE},
      {"read without a match value", "/T1 /F3 /W12\n", R, {}, NONE},
      {"read, single records",
       "/T1 /R1 /W40 /M1\n/T1 /R2 /W41 /M1 /D7\n",
       R,
       {},
       [](auto& fx) { return std::vector<Change>{record_byte(fx, 1, 0, 1, 1)}; }},
      {"read, multi fixed part",
       "/T6 /F2 /W5 /M3\n/T6 /F1 /W1 /M3 /D7\n",
       R,
       {},
       [](auto& fx) {
         // The first line finds its write value 5 in both sub-blocks and puts 3 back. The second
         // finds 1 in sub-block 0 but changes nothing, since in a fixed part a given /D value
         // blocks the putting back.
         return std::vector<Change>{fixed_byte(fx, 6, 2, 3, 0), fixed_byte(fx, 6, 2, 3, 1)};
       }},
      {"read, multi records store the read value",
       "/T6 /R1 /W5 /D7\n",
       R,
       {},
       [](auto& fx) {
         // The record bytes hold A0, A4, A4 and A8, none equal to the write value 5: in records of
         // a multi table a given /D value is stored without any comparison.
         return std::vector<Change>{record_byte(fx, 6, 0, 1, 7, 0), record_byte(fx, 6, 1, 1, 7, 0),
                                    record_byte(fx, 6, 0, 1, 7, 1), record_byte(fx, 6, 1, 1, 7, 1)};
       }},
      {"read, plain",
       "/T22 /FA /W34 /M0\n",
       R,
       {},
       [](auto& fx) {
         // The last data byte is 0x34, the write value, so the match value 0 goes back. In this
         // direction the table's end is worked out from the loaded bytes less the trailer.
         return std::vector<Change>{{FL, fx.start(34) + 9, 0}};
       }},
      // Malformed sub-blocks: walks stop, bytes outside the table stay.
      {"sub-block 1 with data offset 0",
       "/T6 /F1 /W9\n",
       W,
       {},
       [](auto& fx) {
         // Offset 10 is object header 6 plus sub-block header 4, the first fixed byte of sub-block
         // 0. The walk patches it, cannot open sub-block 1 and stops without a warning.
         return std::vector<Change>{{FL, fx.start(6) + 10, 9}};
       },
       TABLE_COUNT,
       [](ImageFixture& fx) { fx.image->flash[size_t(fx.sub(6, 1).header + 1)] = 0; }},
      {"sub-block 0 with data offset 3",
       "/T6 /F1 /W9\n/T1 /F1 /W9\n",
       W,
       {},
       [](auto& fx) {
         // A data offset of 3 would point into the 4-byte sub-block header, so table 6 is left
         // alone without a warning. The second line shows that the rest of the file still runs.
         return std::vector<Change>{{FL, fx.start(1) + 10, 9}};
       },
       TABLE_COUNT,
       [](ImageFixture& fx) { fx.image->flash[size_t(fx.start(6) + 7)] = 3; }},
      {"255 records of 255 bytes",
       "/T1 /R1 /W9\n",
       W,
       {},
       [](auto& fx) {
         // Records start at 6 + 4 + 12 = 22. The second would start at 22 + 255 = 277, far beyond
         // this 46-byte table, so the end check drops it and every later one.
         return std::vector<Change>{{FL, fx.start(1) + 22, 9}};
       },
       TABLE_COUNT,
       [](ImageFixture& fx) {
         // These two bytes of the sub-block header hold the record count and the record size; both
         // become 255, the most a byte can claim.
         fx.image->flash[size_t(fx.start(1) + 8)] = 255;
         fx.image->flash[size_t(fx.start(1) + 9)] = 255;
       }},
  };
  // The order matters: damage first, then the trailer and loaded counts for a read, then the
  // expected positions, and only then the file, which patches the same image.
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    ImageFixture fx(c.slots);
    if (c.mutate) c.mutate(fx);
    if (c.direction == R) fx.as_loaded();
    const std::vector<Change> expected = c.changes(fx);
    const Applied got = apply_text(fx, c.text, c.direction);
    // Refused lines do not make the file fail; the result is 1 whenever it could be opened.
    EXPECT_EQ(got.result, 1);
    EXPECT_EQ(got.warnings, c.warnings);
    EXPECT_EQ(got.changes, expected);
  }
}

TEST(SpecialConfig, LinesParseIntoTheCommandRecord) {
  SpecialConfigCommand cmd;
  cmd.line = 7;
  // The digits 10080 are shifted through 16 bits, so the leading 1 drops out. The unknown letter x
  // ends the line, which keeps /W5 from replacing the write value.
  special_config_parse_line(cmd, "/T0E /r2 /W10080 /m3 /D /x /W5");
  EXPECT_EQ(cmd.line, 7);
  EXPECT_EQ(cmd.table, 14);
  EXPECT_EQ(cmd.mode, ScMode::record);
  EXPECT_EQ(cmd.offset, 2);
  EXPECT_EQ(cmd.write_value, 0x0080);  // held in 16 bits
  EXPECT_EQ(cmd.match_value, 3);
  EXPECT_EQ(cmd.read_value, SC_ABSENT);  // no digits
  EXPECT_TRUE(special_config_command_valid(cmd));
  special_config_parse_line(cmd, "/W1");
  EXPECT_EQ(cmd.table, SC_ABSENT);  // every field but the line number cleared
  EXPECT_FALSE(special_config_command_valid(cmd));
}

TEST(SpecialConfig, FileProblemsAreReportedAndNothingIsApplied) {
  CodecTempDrive drive;
  CodecContext ctx = codec_test_context();
  ctx.program_dir = "C:\\";
  ImageFixture fx;
  auto p = codec_personality();
  CodecRun run{ctx, *fx.image, *p};
  // NOPE passes the name check and fails only on opening, so the message carries the full path.
  EXPECT_EQ(special_config_apply(run, "NOPE", W), 0);
  EXPECT_EQ(codec_message_texts(),
            std::vector<std::string>{"Error: Opening Special Configuration File|C:\\NOPE.SC"});

  // X.SC exists in the root and in SUB, so the path-like names below are refused for their form
  // and not because a file is missing.
  write_text("C:\\X.SC", "/T1 /F3 /W80\n");
  ASSERT_TRUE(dosfs_make_dir("C:\\SUB"));
  write_text("C:\\SUB\\X.SC", "/T1 /F3 /W80\n");
  const auto before = std::make_unique<ImageState>(*fx.image);
  for (const char* name : {"SUB\\X", "..\\X", "C:X", ""}) {
    SCOPED_TRACE(name);
    codec_messages().clear();
    EXPECT_EQ(special_config_apply(run, name, W), 0);
    EXPECT_EQ(codec_messages().size(), 1u);
    EXPECT_TRUE(changes_between(*before, *fx.image).empty());
  }
}

// ---- through the build and the read-back
// ----------------------------------------------------------

// Table 1 with a zero fixed part and two records.
int write_table1_zeros(CodecRun& run) {
  // With the table all zero, a 0x80 found in it later can only come from the special configuration
  // file.
  ImageState& im = run.image;
  if (!table_begin(im, 1) || !subblock_begin(im, 1, 2)) return 0;
  for (int i = 0; i < 12 + 24; ++i) image_put_u8(im, Store::flash, 0);
  return 1;
}

// Starts at -1, which no byte can equal, so a reader that never ran cannot pass for one that read
// 0.
int table1_byte3_read = -1;
int read_table1_byte3(CodecRun& run) {
  int at;
  SubBlockView sb;
  if (!table_read_open(run, 1, TableNeed::required, at) || !table_subblock_first(run, 1, at, sb))
    return 0;
  // sb.fixed is the first fixed byte, so adding 2 gives the one that /F3 names.
  table1_byte3_read = image_get_u8(run.image, Store::flash, sb.fixed + 2);
  return 1;
}

// A complete build and read-back around a registry where only table 1 is written. ctx points at
// the codecs member, so a Road must stay where it was built and not be copied. The drive comes
// first because the constructor already writes P.QVR to it.
struct Road {
  CodecTempDrive drive;
  CodecContext ctx = codec_test_context();
  TableCodecs codecs = empty_registry();
  Road() {
    ctx.codecs = &codecs;
    ctx.program_dir = "C:\\";
    codecs[1 - 1] = {1, write_table1_zeros, read_table1_byte3};
    // Without this reader the personality read back would hold no system and could not be written
    // to Q.QVR.
    codecs[17 - 1].reader = table17_stand_in;
    auto p = codec_personality(20);
    add_system_on_sets(*p, "SYS1", 'T');
    EXPECT_TRUE(personality_write(*p, "C:\\P.QVR", "P", codec_recording_sink));
  }
  void use_file(const std::string& text) {
    write_text("C:\\PATCH.SC", text);
    ctx.options.special_config = 1;
    // The name has neither path nor extension; the program directory and SC are added when the
    // file is opened.
    ctx.options.special_config_name = "PATCH";
  }
  int build() {
    // Clearing first makes warnings_shown report this build alone, even when a test builds twice.
    codec_messages().clear();
    return personality_to_image_files(ctx, drive.settings(), "C:\\P.QVR", "P");
  }
};

TEST(SpecialConfig, AByteWrittenByTheBuildIsPutBackByTheReadBack) {
  Road road;
  // One line serves both directions: the build finds 00 and writes 80, the read-back finds 80 and
  // puts 00 back.
  road.use_file("/T1 /F3 /W80 /M00\n");
  ASSERT_TRUE(road.build());
  EXPECT_TRUE(warnings_shown().empty());
  const std::vector<uint8_t> fl = road.drive.read("P.FL");
  ASSERT_GE(fl.size(), 13u);
  EXPECT_EQ(fl[12], 0x80);  // header 6, sub-block header 4, fixed byte 3

  table1_byte3_read = -1;
  ASSERT_TRUE(personality_from_images(road.ctx, road.drive.settings(), "C:\\Q.QVR", "Q", "C:\\P.EE",
                                      "C:\\P.FL"));
  // The reader sees 0 although P.FL holds 0x80, so the patch was made in memory before the tables
  // were read.
  EXPECT_EQ(table1_byte3_read, 0);

  road.ctx.options.special_config = 0;  // without the file the radio's byte stands
  ASSERT_TRUE(personality_from_images(road.ctx, road.drive.settings(), "C:\\Q.QVR", "Q", "C:\\P.EE",
                                      "C:\\P.FL"));
  // The same P.FL is read again and still gives 0x80: the first read-back did not alter the image
  // file.
  EXPECT_EQ(table1_byte3_read, 0x80);
}

TEST(SpecialConfig, ATableAboveNAtLevelOneIsAbsent) {
  Road road;
  road.ctx.level = 1;
  ASSERT_TRUE(road.build());
  // The EEPROM file of a build without the special configuration is kept as the reference for the
  // second build.
  const std::vector<uint8_t> plain = road.drive.read("P.EE");
  // 33 is table 51. It is tried in both modes because the absent entry has to be noticed before
  // the mode is looked at; each line gets warning 7 and the EEPROM file stays identical.
  road.use_file("/T33 /F1 /W1\n/T33 /R1 /W1\n");
  ASSERT_TRUE(road.build());
  EXPECT_EQ(warnings_shown(), (std::vector<Warning>{{1, 7}, {2, 7}}));
  EXPECT_EQ(road.drive.read("P.EE"), plain);
}

}  // namespace
