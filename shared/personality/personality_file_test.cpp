// Reading and writing personality files: round trips, the header checks, refused counts
// and sizes, truncation, and failed writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>

#include "shared/personality/personality.h"
#include "shared/personality/personality_testutil.h"

namespace {

// The TempDrive maps drive C: to its own directory, so this path and drive.write_host("TEST.QVR")
// reach the same file.
const std::string FILE_DOS = "C:\\TEST.QVR";

// GoogleTest builds a new fixture for each test, so each one starts with a fresh drive, the fixed
// clock and an empty message list. Inside a test nothing is reset: files and recorded messages
// pile up unless the test clears them.
class PersonalityFile : public ::testing::Test {
 protected:
  TempDrive drive;
  SettingsRecord settings = test_settings();

  int read(Personality& p, const std::string& name = "TEST") {
    return personality_read(p, FILE_DOS, name, settings, recording_sink);
  }
  // Writes bytes as TEST.QVR, reads them into a fresh personality.
  int read_bytes(const std::vector<uint8_t>& bytes, Personality& p) {
    // The old TEST.QVR is replaced and the message list emptied, so a loop can call this
    // repeatedly and compare recorded_texts() with the messages of the latest read alone.
    drive.write_host("TEST.QVR", bytes);
    recorded_messages().clear();
    return read(p);
  }
};

// Compares whole files first, then spot-checks fields of the personality that was read back. The
// byte comparison proves that reading loses nothing the writer stores; the field checks catch a
// value that both directions might mangle in the same way.
TEST_F(PersonalityFile, WriteReadWriteGivesIdenticalFiles) {
  auto p = personality_test_sample();
  ASSERT_EQ(personality_write(*p, FILE_DOS, "TEST", recording_sink), 1);
  const auto first = drive.read_host("TEST.QVR");

  auto q = std::make_unique<Personality>();
  ASSERT_EQ(read(*q), 1) << ::testing::PrintToString(recorded_texts());
  ASSERT_EQ(personality_write(*q, "C:\\AGAIN.QVR", "TEST", recording_sink), 1);
  // Both writes pass the name TEST and run under the fixture's fixed clock, so neither the name
  // nor the stamped date can make the files differ.
  EXPECT_EQ(drive.read_host("AGAIN.QVR"), first);
  EXPECT_TRUE(recorded_messages().empty());

  // The file is the header, the sections in order, and nothing else.
  FileLayout layout;
  // The expected size comes from FileBuilder, which lays out the sections without calling
  // personality_write, so an extra or missing section in the writer shows up here.
  EXPECT_EQ(first.size(), personality_file_offsets(*q, layout).end);
  EXPECT_EQ(get(q->header, hdr::VERSION), 20);
  // The writer stamps this from the fixture clock, set to 7 March 2024. LAST_PROGRAMMED below must
  // keep the sample's own date instead.
  EXPECT_EQ(get(q->header, hdr::WRITTEN), "03/07/24");
  EXPECT_EQ(get(q->header, hdr::LAST_PROGRAMMED), "01/02/23");
  EXPECT_EQ(q->header.b[33], 0x5A);
  EXPECT_EQ(get(q->systems[1], sys::NAME), "CONV2");
  // Exact equality works because the sample computes channel 6 with the same expression, giving
  // 151.075 and the same double.
  EXPECT_EQ(get(q->conv_channels[6], vch::TX_FREQ), 151.0 + 6 * 0.0125);
  EXPECT_EQ(get(q->options, opt::macro_step(0, 1)), "PTT");
  EXPECT_EQ(q->options.b[5349], 0x77);
}

TEST_F(PersonalityFile, HeaderChecksumIsTheByteSumAtOffset198) {
  auto p = personality_test_sample();
  ASSERT_EQ(personality_write(*p, FILE_DOS, "TEST", recording_sink), 1);
  const auto bytes = drive.read_host("TEST.QVR");
  ASSERT_GE(bytes.size(), 200u);
  // The sum wraps at 16 bits and covers bytes 0 to 197 only, so the checksum's own two bytes,
  // stored low byte first, don't count towards it.
  uint16_t sum = 0;
  for (int i = 0; i < 198; ++i) sum = uint16_t(sum + bytes[size_t(i)]);
  EXPECT_EQ(bytes[198] | (bytes[199] << 8), sum);
  // The stamped header: kind, version, current sizes, 20 tonelocks, 40-byte menu.
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[32], 20);
  // Two-byte header fields are little-endian: 5356 is 0x14EC, so byte 84 holds 0xEC and byte 85
  // holds 0x14.
  EXPECT_EQ(bytes[50] | (bytes[51] << 8), 88);
  EXPECT_EQ(bytes[84] | (bytes[85] << 8), 5356);
  EXPECT_EQ(bytes[94] | (bytes[95] << 8), 20);
  EXPECT_EQ(bytes[96] | (bytes[97] << 8), 23);
  EXPECT_EQ(bytes[98], 40);
  EXPECT_EQ(fixed_text(&bytes[1], 11), "TEST");
}

// One header variation and its outcome. checksum_delta is added to the correct checksum, so 0
// means a valid one, and messages use the "line1|line2" form of recorded_texts().
struct HeaderCase {
  const char* what;
  int version;
  int kind;
  int checksum_delta;
  int result;
  std::vector<std::string> messages;
};

// Each case changes only header values of an otherwise good file. Cases with two faults expect the
// single message of the earlier check, which pins the order checksum, kind, version. Versions 4
// and 20 are accepted, while 3 and 21 are refused.
TEST_F(PersonalityFile, HeaderChecksInOrder) {
  const std::string checksum_msg =
      "This file is not a valid QVR Personality file.|File header checksum error.";
  const HeaderCase cases[] = {
      {"checksum off by one", 20, 1, 1, 0, {checksum_msg}},
      // A bad checksum is reported before a wrong kind or version is looked at.
      {"checksum before kind", 20, 2, -1, 0, {checksum_msg}},
      {"checksum before version", 21, 1, 1, 0, {checksum_msg}},
      {"kind 2", 20, 2, 0, 0, {"This file is not an QVR Personality file."}},
      {"version 21",
       21,
       1,
       0,
       0,
       {"This QVR personality was created by a newer |QVR Programmer.  This file is not "
        "supported."}},
      {"version 3",
       3,
       1,
       0,
       0,
       {"Error:  This is an older file format   |This file format is no longer supported"}},
      {"version 4", 4, 1, 0, 1, {}},
      {"version 20", 20, 1, 0, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = personality_test_sample();
    set(p->header, hdr::KIND, uint8_t(c.kind));
    FileLayout layout;
    layout.version = c.version;
    // The builder computes the checksum after the kind and version are in place, so a case with
    // delta 0 reaches the later checks instead of stopping at the checksum.
    auto bytes = personality_file_build(*p, layout);
    // The delta is applied modulo 65536, so -1 on a sum of 0 would give 0xFFFF, still a mismatch.
    const uint16_t sum = uint16_t((bytes[198] | (bytes[199] << 8)) + c.checksum_delta);
    bytes[198] = uint8_t(sum);
    bytes[199] = uint8_t(sum >> 8);
    auto q = std::make_unique<Personality>();
    EXPECT_EQ(read_bytes(bytes, *q), c.result);
    EXPECT_EQ(recorded_texts(), c.messages);
    for (const auto& m : recorded_messages()) EXPECT_EQ(m.type, MSG_WAIT);
  }
}

// Three stages of too little data: no file, a file with no bytes, and a header with nothing after
// it. Each stops at a different point of personality_read and gives one message.
TEST_F(PersonalityFile, MissingAndShortFiles) {
  auto p = std::make_unique<Personality>();
  EXPECT_EQ(read(*p), 0);
  EXPECT_EQ(recorded_texts(), std::vector<std::string>{"Error: File does not exist"});

  EXPECT_EQ(read_bytes({}, *p), 0);
  EXPECT_EQ(recorded_texts(), std::vector<std::string>{"Error: Reading File header"});

  auto sample = personality_test_sample();
  auto bytes = personality_file_build(*sample, FileLayout{});
  // 200 bytes are exactly the header. It passes its checks, and the first missing byte belongs to
  // the systems.
  bytes.resize(200);
  EXPECT_EQ(read_bytes(bytes, *p), 0);
  EXPECT_EQ(recorded_texts(), std::vector<std::string>{"Error reading system data."});
}

// Cutting the file anywhere inside a section fails with that section's read message.
TEST_F(PersonalityFile, TruncationInsideEverySection) {
  auto sample = personality_test_sample();
  FileLayout layout;
  const auto full = personality_file_build(*sample, layout);
  const FileOffsets at = personality_file_offsets(*sample, layout);
  // A file length, and the message expected when the file ends there.
  struct Cut {
    size_t at;
    const char* message;
  };
  // Sections before the cut are complete, so the reader gets as far as the damaged one. Several
  // cuts leave out just the last byte: 56 * 7 - 1 for seven channels of 56 bytes, 459 of the 20 *
  // 23 tonelock bytes, 39 of the 40 menu bytes. The trunked set cut removes the section entirely,
  // and wide_scan + 4 ends inside the second row of the 3 by 3 matrix.
  const Cut cuts[] = {
      {at.systems + 1, "Error reading system data."},
      {at.group_sets + 10, "Error reading group set data."},
      {at.groups + 19, "Error reading group data."},
      {at.call_sets + 3, "Error reading special callset data."},
      {at.calls + 30, "Error reading special callset data."},
      {at.trunked_sets, "Error reading trunked frequency set data."},
      {at.trunked_freqs + 39, "Error reading trunked frequency data."},
      {at.conv_sets + 100, "Error reading conventional frequency set data."},
      {at.conv_channels + 56 * 7 - 1, "Error reading conventional frequency data."},
      {at.options + 5355, "Error reading radio option data"},
      {at.wide_scan + 4, "Error reading wide scan data"},
      {at.phone_sets + 13, "Error reading phone call set data."},
      {at.phone_calls + 45, "Error reading phone call data."},
      {at.alt_tonelocks + 459, "Error reading tonelock data."},
      {at.menu + 39, "Error reading programable menu data."},
  };
  for (const auto& c : cuts) {
    SCOPED_TRACE(c.message);
    auto bytes = full;
    bytes.resize(c.at);
    // The target starts with no systems and gets a name that differs from both the file's SAMPLE
    // and the caller's TEST, so any partial copy into it would show.
    auto p = personality_test_new();
    set(p->header, hdr::NAME, "KEEP");
    EXPECT_EQ(read_bytes(bytes, *p), 0);
    EXPECT_EQ(recorded_texts(), std::vector<std::string>{c.message});
    // A failed read leaves the caller's personality as it was.
    EXPECT_EQ(get(p->header, hdr::NAME), "KEEP");
    EXPECT_EQ(get(p->header, hdr::SYSTEM_COUNT), 0);
  }
  auto p = std::make_unique<Personality>();
  // The uncut file must load, which shows that the failures above come from the cut alone.
  EXPECT_EQ(read_bytes(full, *p), 1);
}

// Counts and sizes beyond what the personality can hold refuse the file with the
// section's read message; they never write past a section.
TEST_F(PersonalityFile, CountsAndSizesBeyondCapacityAreRefused) {
  // A signed 16-bit header count to overwrite, the value to put there, and the message of the
  // section that must refuse it.
  struct Case {
    const char* what;
    S16Field count;
    int value;
    const char* message;
  };
  // Systems are the one section here where 0 and -1 are refused as well, since a personality needs
  // at least one. Elsewhere a count of 0 or less means an empty section.
  const Case counts[] = {
      {"system_count 0", hdr::SYSTEM_COUNT, 0, "Error reading system data."},
      {"system_count -1", hdr::SYSTEM_COUNT, -1, "Error reading system data."},
      {"system_count 65", hdr::SYSTEM_COUNT, 65, "Error reading system data."},
      {"group_set_count 65", hdr::GROUP_SET_COUNT, 65, "Error reading group set data."},
      {"group_count 801", hdr::GROUP_COUNT, 801, "Error reading group data."},
      {"call_set_count 15", hdr::CALL_SET_COUNT, 15, "Error reading special callset data."},
      {"call_count 151", hdr::CALL_COUNT, 151, "Error reading special callset data."},
      {"trunked_freq_count 151", hdr::TRUNKED_FREQ_COUNT, 151,
       "Error reading trunked frequency data."},
      {"conv_channel_count 301", hdr::CONV_CHANNEL_COUNT, 301,
       "Error reading conventional frequency data."},
      {"phone_set_count 15", hdr::PHONE_SET_COUNT, 15, "Error reading phone call set data."},
      {"phone_call_count 151", hdr::PHONE_CALL_COUNT, 151, "Error reading phone call data."},
  };
  for (const auto& c : counts) {
    SCOPED_TRACE(c.what);
    auto sample = personality_test_sample();
    set(sample->header, c.count, int16_t(c.value));
    // The count is changed before the build, so the checksum covers it and the file gets past the
    // header checks to the section under test.
    auto bytes = personality_file_build(*sample, FileLayout{});
    auto p = std::make_unique<Personality>();
    EXPECT_EQ(read_bytes(bytes, *p), 0);
    EXPECT_EQ(recorded_texts(), std::vector<std::string>{c.message});
  }

  // Like Case, but the change goes to the layout: record sizes, block lengths and the tonelock
  // count. The lambdas capture nothing, so they convert to plain function pointers.
  struct LayoutCase {
    const char* what;
    void (*change)(FileLayout&);
    const char* message;
  };
  // Each value is larger than the current format's, such as 200 against 88 bytes for a system, 21
  // against 20 tonelocks, or 41 against 40 menu bytes. 255 is the most the one-byte menu length
  // can hold.
  const LayoutCase layouts[] = {
      {"system_size 200", [](FileLayout& l) { l.size_of(Section::systems) = 200; },
       "Error reading system data."},
      {"group_size 19", [](FileLayout& l) { l.size_of(Section::groups) = 19; },
       "Error reading group data."},
      {"options_size 6000", [](FileLayout& l) { l.options_size = 6000; },
       "Error reading radio option data"},
      {"alt_tonelock_count 21", [](FileLayout& l) { l.alt_tonelock_count = 21; },
       "Error reading tonelock data."},
      {"alt_tonelock_size 24", [](FileLayout& l) { l.size_of(Section::alt_tonelocks) = 24; },
       "Error reading tonelock data."},
      {"menu_length 41", [](FileLayout& l) { l.menu_length = 41; },
       "Error reading programable menu data."},
      {"menu_length 255", [](FileLayout& l) { l.menu_length = 255; },
       "Error reading programable menu data."},
  };
  for (const auto& c : layouts) {
    SCOPED_TRACE(c.what);
    auto sample = personality_test_sample();
    FileLayout layout;
    c.change(layout);
    auto p = std::make_unique<Personality>();
    EXPECT_EQ(read_bytes(personality_file_build(*sample, layout), *p), 0);
    EXPECT_EQ(recorded_texts(), std::vector<std::string>{c.message});
  }
}

// The counterpart of the refusals: headers that look wrong but can't make the reader overrun
// anything must load without a message.
TEST_F(PersonalityFile, OddButHarmlessHeadersLoad) {
  struct Case {
    const char* what;
    void (*change)(Personality&, FileLayout&);
  };
  // In the phone case both the builder and the reader skip the calls when there are no sets, so
  // the sections after them still line up although the header counts two calls. A negative group
  // count likewise means no group records in the file.
  const Case cases[] = {
      // Zero-sized systems read nothing: the slots keep their defaults.
      {"system_size 0", [](Personality&, FileLayout& l) { l.size_of(Section::systems) = 0; }},
      // Members beyond what the sets own, and negative member counts.
      {"member counts past the section",
       [](Personality& p, FileLayout&) { set(p.group_sets[1], gset::MEMBER_COUNT, 400); }},
      {"negative member count",
       [](Personality& p, FileLayout&) { set(p.group_sets[0], gset::MEMBER_COUNT, -7); }},
      {"negative group count",
       [](Personality& p, FileLayout&) { set(p.header, hdr::GROUP_COUNT, -3); }},
      {"no phone sets, phone calls counted",
       [](Personality& p, FileLayout&) { set(p.header, hdr::PHONE_SET_COUNT, 0); }},
      {"9-byte names without NUL",
       [](Personality& p, FileLayout&) {
         // Both loops fill a name field to its last byte, so no NUL ends the text. The header's
         // name is then replaced by the caller's TEST during the read, while the system's name is
         // loaded as it stands.
         for (int i = 0; i < 9; ++i) p.systems[0].b[size_t(1 + i)] = 'A';
         for (int i = 0; i < 11; ++i) p.header.b[size_t(1 + i)] = 'B';
       }},
      {"short menu", [](Personality&, FileLayout& l) { l.menu_length = 3; }},
      {"no tonelocks", [](Personality&, FileLayout& l) { l.alt_tonelock_count = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto sample = personality_test_sample();
    FileLayout layout;
    c.change(*sample, layout);
    auto p = std::make_unique<Personality>();
    EXPECT_EQ(read_bytes(personality_file_build(*sample, layout), *p), 1);
    EXPECT_TRUE(recorded_messages().empty()) << ::testing::PrintToString(recorded_texts());
  }
}

// The file was built directly from the sample, so its header says SAMPLE. An ordinary name passed
// by the caller replaces that; PCTMP001 leaves it alone, and the second read must not keep OTHER
// from the first.
TEST_F(PersonalityFile, NameComesFromTheCallerUnlessTemporary) {
  auto sample = personality_test_sample();
  const auto bytes = personality_file_build(*sample, FileLayout{});
  drive.write_host("TEST.QVR", bytes);
  auto p = std::make_unique<Personality>();
  ASSERT_EQ(read(*p, "OTHER"), 1);
  EXPECT_EQ(get(p->header, hdr::NAME), "OTHER");
  ASSERT_EQ(read(*p, "PCTMP001"), 1);
  EXPECT_EQ(get(p->header, hdr::NAME), "SAMPLE");
}

// Writes a good file first, then tries to replace it with a personality that has no systems. The
// failed attempt must leave the earlier bytes and the directory listing as they were, even though
// the messages include "Removing File."
TEST_F(PersonalityFile, ZeroSystemsCannotBeWrittenAndTheOldFileSurvives) {
  auto good = personality_test_sample();
  ASSERT_EQ(personality_write(*good, FILE_DOS, "TEST", recording_sink), 1);
  const auto before = drive.read_host("TEST.QVR");
  const auto files_before = drive.files();

  auto p = personality_test_new();
  recorded_messages().clear();
  EXPECT_EQ(personality_write(*p, FILE_DOS, "TEST", recording_sink), 0);
  EXPECT_EQ(recorded_texts(),
            (std::vector<std::string>{"Personality contains no systems", "Removing File."}));
  EXPECT_EQ(drive.read_host("TEST.QVR"), before);
  EXPECT_EQ(drive.files(), files_before);  // no temporary file left behind

  // A new file that fails leaves nothing.
  recorded_messages().clear();
  EXPECT_EQ(personality_write(*p, "C:\\NEWONE.QVR", "NEWONE", recording_sink), 0);
  EXPECT_FALSE(drive.exists("NEWONE.QVR"));
  EXPECT_EQ(drive.files(), files_before);
}

// Sets the member count of a section to 0 while its sets still exist. Groups, trunked frequencies
// and conventional channels may be empty, and such a file must survive a second round trip byte
// for byte; individual and phone calls may not.
TEST_F(PersonalityFile, SetsWithoutMembers) {
  struct Case {
    const char* what;
    S16Field members;
    const char* message;  // nullptr: written and read back
  };
  const Case cases[] = {
      {"groups", hdr::GROUP_COUNT, nullptr},
      {"trunked frequencies", hdr::TRUNKED_FREQ_COUNT, nullptr},
      {"conventional channels", hdr::CONV_CHANNEL_COUNT, nullptr},
      {"individual calls", hdr::CALL_COUNT, "Individual Call set contains no Individual Calls."},
      {"phone calls", hdr::PHONE_CALL_COUNT, "Phone Call set contains no phone calls."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = personality_test_sample();
    set(p->header, c.members, int16_t(0));
    recorded_messages().clear();
    const int ok = personality_write(*p, FILE_DOS, "TEST", recording_sink);
    if (c.message) {
      EXPECT_EQ(ok, 0);
      EXPECT_EQ(recorded_texts(), (std::vector<std::string>{c.message, "Removing File."}));
      continue;
    }
    ASSERT_EQ(ok, 1);
    auto q = std::make_unique<Personality>();
    ASSERT_EQ(read(*q), 1);
    ASSERT_EQ(personality_write(*q, "C:\\AGAIN.QVR", "TEST", recording_sink), 1);
    EXPECT_EQ(drive.read_host("AGAIN.QVR"), drive.read_host("TEST.QVR"));
  }
}

// The writer checks counts against capacity too. The drive held no TEST.QVR before, so its absence
// afterwards shows that no partial file was left.
TEST_F(PersonalityFile, CountsBeyondCapacityAreNotWritten) {
  auto p = personality_test_sample();
  set(p->header, hdr::GROUP_COUNT, int16_t(801));
  EXPECT_EQ(personality_write(*p, FILE_DOS, "TEST", recording_sink), 0);
  EXPECT_EQ(recorded_texts(),
            (std::vector<std::string>{"Error writing group data.", "Removing File."}));
  EXPECT_FALSE(drive.exists("TEST.QVR"));
}

// The targets are a path in a directory that doesn't exist, a path that is itself a directory, and
// a read-only file. Each gives only the open error naming the DOS path, with no "Removing File."
// after it.
TEST_F(PersonalityFile, UnwritableTargetIsReportedAndKept) {
  auto p = personality_test_sample();
  drive.write_host("RO.QVR", {1, 2, 3});
  ASSERT_EQ(chmod((drive.host_dir() + "/RO.QVR").c_str(), 0444), 0);
  ASSERT_EQ(mkdir((drive.host_dir() + "/DIR.QVR").c_str(), 0755), 0);
  for (const char* path : {"C:\\NODIR\\TEST.QVR", "C:\\DIR.QVR", "C:\\RO.QVR"}) {
    recorded_messages().clear();
    EXPECT_EQ(personality_write(*p, path, "TEST", recording_sink), 0) << path;
    EXPECT_EQ(recorded_texts(),
              std::vector<std::string>{std::string("Error: Unable to open file|") + path});
  }
  EXPECT_EQ(drive.read_host("RO.QVR"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(PersonalityFile, ModeFollowsTheUmaskAndIsKeptOnRewrite) {
  auto p = personality_test_sample();
  // Keeps only the permission bits. A failed stat gives 07777, which matches neither expected
  // mode, so a missing file fails the comparison.
  const auto mode_of = [this](const char* name) {
    struct stat st {};
    return stat((drive.host_dir() + "/" + name).c_str(), &st) == 0 ? st.st_mode & 07777 : 07777u;
  };
  // The umask belongs to the whole process and has to be put back before the test ends. The writes
  // use EXPECT rather than ASSERT, so a failing one can't return early and skip that.
  const mode_t saved = umask(077);
  EXPECT_EQ(personality_write(*p, "C:\\A.QVR", "A", recording_sink), 1);
  umask(022);
  EXPECT_EQ(personality_write(*p, "C:\\B.QVR", "B", recording_sink), 1);
  EXPECT_EQ(personality_write(*p, "C:\\A.QVR", "A", recording_sink), 1);  // a rewrite
  umask(saved);
  // A was created under umask 077, giving 0600. Its rewrite under 022 would give 0644 if the mode
  // were worked out afresh.
  EXPECT_EQ(mode_of("A.QVR"), 0600u);
  EXPECT_EQ(mode_of("B.QVR"), 0644u);
}

// The first byte is returned whatever its value, so a file of another kind gives 7 here without a
// message. Only a file that can't be opened gives -1.
TEST_F(PersonalityFile, KindByte) {
  drive.write_host("K.QVR", {7, 1, 2});
  EXPECT_EQ(file_kind_byte("C:\\K.QVR", recording_sink), 7);
  EXPECT_EQ(file_kind_byte("C:\\NONE.QVR", recording_sink), -1);
  EXPECT_EQ(recorded_texts(), std::vector<std::string>{"Error: Could not open file|C:\\NONE.QVR"});
}

}  // namespace
