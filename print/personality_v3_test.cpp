// The 3.0 personality reader: whole files of versions 4 and 5, the header refusals, every
// section's message on truncation and on counts or sizes beyond capacity, the version-4
// fix-ups, the band fix-up, the matrix rebuild and the defaults.
#include "print/personality_v3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "print/personality_v3_testutil.h"
#include "print/print_testutil.h"
#include "shared/personality/personality.h"

namespace {

// Each test starts with a fresh sample personality and an output record with a marker name. The
// helpers turn the sample into file bytes, store them on the test drive and run the reader on
// them, while the recording sink collects its messages for the checks.
class ReadTestV3 : public ::testing::Test {
 protected:
  void SetUp() override {
    // The defaults stamp today's date, so the clock is fixed to make it predictable.
    clock_.set_date(LocalDateTime{2024, 3, 7, 10, 30, 0, 0});
    clock_install(&clock_);
    // The message list lives outside the fixture; without this, messages of an earlier test would
    // be counted here. Tests that read more than once clear it again between reads.
    recorded_v3().clear();
    sample = sample_v3();
    out = std::make_unique<PersonalityV3>();
    set(out->header, hdr::NAME, "UNTOUCHED");
  }
  // Uninstalls the clock while the fixture still exists, so no pointer to the destroyed member
  // stays behind.
  void TearDown() override { clock_install(nullptr); }

  // The name passed differs from both the stored "SAMPLE" and the marker "UNTOUCHED", so a check
  // on the header name tells which of the three won.
  int read_bytes(const std::vector<uint8_t>& bytes, const std::string& name = "P") {
    drive.put("P.QVR", std::string(bytes.begin(), bytes.end()));
    return personality_read_v3(*out, "C:\\P.QVR", name, test_settings_v3(), recording_sink_v3);
  }
  // The file is built at the time of the call, so changes a test makes to the sample before it are
  // in the file.
  int read(const FileLayoutV3& layout = {}) { return read_bytes(file_build_v3(*sample, layout)); }
  // The one message shown, or "" when none (or more than one) was.
  std::string message() const {
    // Any number of messages other than one gives a text such as "<0 messages>" or "<2 messages>".
    // It equals no expected message, and the failure output shows the number.
    return recorded_v3().size() == 1 ? recorded_v3()[0]
                                     : "<" + std::to_string(recorded_v3().size()) + " messages>";
  }
  // A successful read replaces the header name by the one passed or the one stored in the file, so
  // the marker survives only if the header was not replaced. The other sections are not compared.
  bool untouched() const { return get(out->header, hdr::NAME) == "UNTOUCHED"; }

  FakeClock clock_;
  PrintDrive drive;
  std::unique_ptr<PersonalityV3> sample, out;
};

// Compares whole records, byte for byte, in the first n slots; n must not exceed the capacity of
// either array. The slots behind n are ignored.
template <class A>
bool same_records(const A& a, const A& b, int n) {
  for (int i = 0; i < n; ++i)
    if (a[size_t(i)].b != b[size_t(i)].b) return false;
  return true;
}

// The baseline for the other tests: full-size version-5 records arrive unchanged, except where the
// matrix rebuild clears the priority system of a conventional system.
TEST_F(ReadTestV3, Version5FileLoadsEverySectionIntoItsSlots) {
  ASSERT_EQ(read(), 1);
  EXPECT_TRUE(recorded_v3().empty());
  const PersonalityV3& p = *out;
  // The name argument has replaced the stored "SAMPLE".
  EXPECT_EQ(get(p.header, hdr::NAME), "P");
  EXPECT_EQ(get(p.header, hdr::VERSION), 5);
  EXPECT_EQ(get(p.systems[0], sys_v3::POWER_LEVEL), "LOW");  // version 5 keeps its power text
  EXPECT_TRUE(same_records(p.group_sets, sample->group_sets, 2));
  EXPECT_TRUE(same_records(p.groups, sample->groups, 3));
  EXPECT_TRUE(same_records(p.call_sets, sample->call_sets, 1));
  EXPECT_TRUE(same_records(p.calls, sample->calls, 2));
  EXPECT_TRUE(same_records(p.trunked_sets, sample->trunked_sets, 1));
  EXPECT_TRUE(same_records(p.trunked_freqs, sample->trunked_freqs, 2));
  EXPECT_TRUE(same_records(p.conv_sets, sample->conv_sets, 2));
  EXPECT_TRUE(same_records(p.conv_channels, sample->conv_channels, 3));
  EXPECT_TRUE(same_records(p.phone_sets, sample->phone_sets, 1));
  EXPECT_TRUE(same_records(p.phone_calls, sample->phone_calls, 2));
  // 20 is the capacity, so this compares the whole array.
  EXPECT_TRUE(same_records(p.alt_tonelocks, sample->alt_tonelocks, 20));
  // Holds for the whole block because a version-5 file of full options size overwrites each
  // default.
  EXPECT_EQ(p.options.b, sample->options.b);
  // Trunked system 0 is the first; the conventional system loses its priority system.
  EXPECT_EQ(get(p.systems[0], TextField{1, 9}), "TRK1");
  // Sample system 0 is trunked and keeps its 7, which shows that the clearing on the next line
  // depends on the type and is not done to all systems.
  EXPECT_EQ(get(p.systems[0], sys_v3::PRIORITY_SYSTEM), 7);
  EXPECT_EQ(get(p.systems[1], sys_v3::PRIORITY_SYSTEM), 0);
  // Slots behind the count keep their defaults.
  EXPECT_EQ(get(p.systems[3], sys_v3::NUMBER), 4);
  // The sample has three systems, so index 3 is the first slot that the file does not fill.
  EXPECT_EQ(get(p.systems[3], sys_v3::POWER_LEVEL), "MAX");
  // The matrix as read, then normalised: trunked rows keep their 1s, the conventional row
  // and the unused rows are all 2, every diagonal cell is 2.
  EXPECT_EQ(p.wide_scan.at(0, 1), 1);
  EXPECT_EQ(p.wide_scan.at(0, 3), 0);
  // Row 1 belongs to the conventional system, so the rebuild sets it to 2 whatever the file held.
  EXPECT_EQ(p.wide_scan.at(1, 0), 2);
  // Slot 40 is behind the system count. Its default type is unused, which makes its row 2 as well.
  EXPECT_EQ(p.wide_scan.at(40, 0), 2);
  for (int i = 0; i < SCAN_N_V3; ++i) EXPECT_EQ(p.wide_scan.at(i, i), 2) << i;
}

// With this one name the reader leaves the header name from the file alone, so "SAMPLE" comes
// through instead of the argument.
TEST_F(ReadTestV3, TemporaryNameKeepsTheStoredName) {
  ASSERT_EQ(read_bytes(file_build_v3(*sample, {}), "PCTMP001"), 1);
  EXPECT_EQ(get(out->header, hdr::NAME), "SAMPLE");
}

// Checks that a version-4 file has its power texts, offset codes and channel bytes overwritten,
// and that six doubles in its options become 16-bit words elsewhere in the block. The same sample
// is then read as version 5 to show that none of this happens there.
TEST_F(ReadTestV3, Version4FileGetsTheOlderFixUps) {
  auto words = [&](std::initializer_list<std::pair<size_t, double>> v) {
    for (auto [at, value] : v) set(sample->options, F64Field{at}, value);
  };
  // The doubles at 988, 996 and 1004 end up as words at 2184, 2186 and 2188; those at 1102, 1110
  // and 1118 at 1012, 1014 and 1016. The values cover a fraction, a negative, one too large for 16
  // bits, a NaN, a whole number and one below 1.
  words({{988, 123.9},
         {996, -5.7},
         {1004, 1e9},
         {1102, std::numeric_limits<double>::quiet_NaN()},
         {1110, 7.0},
         {1118, 0.5}});
  FileLayoutV3 v4;
  v4.version = 4;
  ASSERT_EQ(read(v4), 1) << message();
  const PersonalityV3& p = *out;
  // System 0 of the sample holds "LOW", so "MAX" here proves that the text from the file was
  // replaced.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(get(p.systems[size_t(i)], sys_v3::POWER_LEVEL), "MAX");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(get(p.trunked_freqs[size_t(i)], tfrq_v3::OFFSET_CODE), 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(get(p.conv_channels[size_t(i)], vch_v3::BYTE_40), 2);
  // The fraction is dropped, not rounded: 123.9 gives 123.
  EXPECT_EQ(get(p.options, U16Field{2184}), 123);
  // -5.7 is cut towards zero to -5 and then wraps to 65531, whereas 1e9 on the next line is held
  // at 65535 and does not wrap.
  EXPECT_EQ(get(p.options, U16Field{2186}), uint16_t(-5));
  EXPECT_EQ(get(p.options, U16Field{2188}), 65535);
  // A NaN has no integer value; the expected result is 0.
  EXPECT_EQ(get(p.options, U16Field{1012}), 0);
  EXPECT_EQ(get(p.options, U16Field{1014}), 7);
  EXPECT_EQ(get(p.options, U16Field{1016}), 0);

  // The same file as version 5 keeps the words and the records as they are.
  recorded_v3().clear();
  // The sample still contains the six doubles. Getting 50 and 1000, the words stored in the
  // sample, shows that version 5 leaves the doubles unused and that nothing of the previous read
  // remains in the output.
  ASSERT_EQ(read(), 1);
  EXPECT_EQ(get(out->options, U16Field{2184}), 50);
  EXPECT_EQ(get(out->options, U16Field{1012}), 1000);
  EXPECT_EQ(out->trunked_freqs[0].b, sample->trunked_freqs[0].b);
  EXPECT_EQ(out->conv_channels[0].b, sample->conv_channels[0].b);
}

// Record sizes come from the header, so a file may have records shorter than the slots. The reader
// must step through the file by the shorter size, yet place each record at the start of a full
// slot and leave the default bytes behind it.
TEST_F(ReadTestV3, ShorterRecordsFillTheFrontOfEachSlot) {
  FileLayoutV3 v4;
  v4.version = 4;
  // 40 bytes end before the type at offset 50 and the power text at 53, so both must come from the
  // slot defaults.
  v4.size_of(SectionV3::systems) = 40;
  v4.size_of(SectionV3::groups) = 10;
  ASSERT_EQ(read(v4), 1) << message();
  // The expected record is built as the reader should build it: the defaults for slot 1 (number 2)
  // first, then the 40 file bytes on top. In the other order the defaults would wipe the copied
  // bytes.
  SystemRecordV3 expect;
  system_slot_default_v3(expect, 1);
  std::copy_n(sample->systems[1].b.data(), 40, expect.b.data());
  EXPECT_EQ(out->systems[1].b, expect.b);
  EXPECT_EQ(get(out->systems[1], sys_v3::POWER_LEVEL), "MAX");
  // Group 2 lies 20 bytes into the groups: the shorter size is what places it.
  EXPECT_TRUE(std::equal(out->groups[2].b.begin(), out->groups[2].b.begin() + 10,
                         sample->groups[2].b.begin()));
  // Byte 10 is the first one behind the shortened record; it stays 0 from the defaults instead of
  // taking the first byte of the next record.
  EXPECT_EQ(out->groups[2].b[10], 0);
  // A full-size section still matches, so the shorter sizes did not shift the reading position for
  // it.
  EXPECT_TRUE(same_records(out->phone_calls, sample->phone_calls, 2));
}

// Both a negative and a zero set count mean that the set section is absent, and its members with
// it, even though the member counts in the header are left unchanged.
TEST_F(ReadTestV3, AbsentSetSectionsReadNoMembers) {
  // No group sets: the 3 groups of the count are not in the file and are not read.
  set(sample->header, hdr::GROUP_SET_COUNT, int16_t(-1));
  set(sample->header, hdr::CALL_SET_COUNT, int16_t(0));
  ASSERT_EQ(read(), 1) << message();
  // The slots keep their zeroed state from the defaults.
  EXPECT_EQ(out->groups[0].b, GroupRecordV3{}.b);
  EXPECT_EQ(out->calls[0].b, CallRecordV3{}.b);
  // These sections would be shifted if the reader had tried to read the absent groups or calls.
  EXPECT_TRUE(same_records(out->trunked_freqs, sample->trunked_freqs, 2));
  EXPECT_TRUE(same_records(out->alt_tonelocks, sample->alt_tonelocks, 20));
}

// The accepting side of the limit: a count equal to the capacity loads, while
// CountsBeyondCapacityRefuseTheSection shows that one more is refused.
TEST_F(ReadTestV3, EverySectionAtCapacityLoads) {
  const std::pair<S16Field, int> full[] = {
      {hdr::SYSTEM_COUNT, SYSTEM_CAPACITY_V3},
      {hdr::GROUP_SET_COUNT, GROUP_SET_CAPACITY_V3},
      {hdr::GROUP_COUNT, GROUP_CAPACITY_V3},
      {hdr::CALL_SET_COUNT, CALL_SET_CAPACITY_V3},
      {hdr::CALL_COUNT, CALL_CAPACITY_V3},
      {hdr::TRUNKED_SET_COUNT, TRUNKED_SET_CAPACITY_V3},
      {hdr::TRUNKED_FREQ_COUNT, TRUNKED_FREQ_CAPACITY_V3},
      {hdr::CONV_SET_COUNT, CONV_SET_CAPACITY_V3},
      {hdr::CONV_CHANNEL_COUNT, CONV_CHANNEL_CAPACITY_V3},
      {hdr::PHONE_SET_COUNT, PHONE_SET_CAPACITY_V3},
      {hdr::PHONE_CALL_COUNT, PHONE_CALL_CAPACITY_V3},
      {hdr::ALT_TONELOCK_COUNT, ALT_TONELOCK_CAPACITY_V3},
  };
  for (auto [field, n] : full) set(sample->header, field, int16_t(n));
  // An unused slot would match by being zero in both records. The pattern makes the last slot
  // match only if its bytes were really read into it.
  sample->alt_tonelocks[19].b.fill(0xA5);
  ASSERT_EQ(read(), 1) << message();
  EXPECT_EQ(out->alt_tonelocks[19].b, sample->alt_tonelocks[19].b);
}

// The change is made to the finished file bytes, so a case can produce files the builder would
// not, such as a cut header. std::function lets one table hold lambdas of different types.
struct HeaderCase {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> mutate;
  const char* message;
};

// Several cases have two things wrong at once; the message that appears shows which check ran
// first.
TEST_F(ReadTestV3, HeaderRefusalsInTheirOrder) {
  const char* const NEWER =
      "This QVR personality was created by a newer |QVR Programmer.  This file is not supported.";
  const char* const OLDER =
      "Error:  This is an older file format   |This file format is no longer supported";
  // Returns a change that sets both bytes and then renews the checksum. Without the renewal the
  // checksum check would refuse the file before kind or version was looked at. The lambda captures
  // by value because it outlives this call.
  auto with = [](uint8_t version, uint8_t kind) {
    return [=](std::vector<uint8_t>& f) {
      f[hdr::VERSION.off] = version;
      f[hdr::KIND.off] = kind;
      PersonalityHeader h;
      std::copy_n(f.begin(), h.b.size(), h.b.begin());
      personality_header_checksum_set(h);
      std::copy(h.b.begin(), h.b.end(), f.begin());
    };
  };
  // 199 bytes is one less than the header needs. Flipping one bit of the stored checksum makes it
  // differ from the right one with the rest of the header intact. In "kind before version" both
  // version 9 and kind 0 are wrong, and the kind must be reported.
  const HeaderCase cases[] = {
      {"short header", [](auto& f) { f.resize(199); }, "Error: Reading file header"},
      {"checksum", [](auto& f) { f[hdr::CHECKSUM.off] ^= 1; },
       "This file is not a valid QVR Personality file.|File header checksum error."},
      // The checksum is checked before the kind and the version.
      {"checksum before kind", [](auto& f) { f[hdr::KIND.off] = 2; },
       "This file is not a valid QVR Personality file.|File header checksum error."},
      {"kind", with(5, 2), "This file is not an QVR Personality file."},
      {"kind before version", with(9, 0), "This file is not an QVR Personality file."},
      {"version 6", with(6, 1), NEWER},
      {"current version", with(20, 1), NEWER},
      {"version 3", with(3, 1), OLDER},
      {"version 0", with(0, 1), OLDER},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    recorded_v3().clear();
    // Built anew for each case, so that changes do not add up.
    std::vector<uint8_t> f = file_build_v3(*sample, {});
    c.mutate(f);
    EXPECT_EQ(read_bytes(f), 0);
    EXPECT_EQ(message(), c.message);
    EXPECT_TRUE(untouched());
  }
}

TEST_F(ReadTestV3, MissingFileIsReported) {
  // Calls the reader directly, since read_bytes would first create a file.
  EXPECT_EQ(
      personality_read_v3(*out, "C:\\NONE.QVR", "NONE", test_settings_v3(), recording_sink_v3), 0);
  EXPECT_EQ(message(), "Error: File does not exist");
  EXPECT_TRUE(untouched());
}

// The start is a pointer to member, so the table can be constant while the actual offset is looked
// up in the offsets computed for a particular file.
struct SectionCase {
  const char* message;
  size_t FileOffsetsV3::*start;
};
// Call sets and calls share one message, so for these two the text does not tell which section
// failed; the cut position in the trace does.
const SectionCase SECTIONS[] = {
    {"Error reading system data.", &FileOffsetsV3::systems},
    {"Error reading group set data.", &FileOffsetsV3::group_sets},
    {"Error reading group data.", &FileOffsetsV3::groups},
    {"Error reading special callset data.", &FileOffsetsV3::call_sets},
    {"Error reading special callset data.", &FileOffsetsV3::calls},
    {"Error reading trunked frequency set data.", &FileOffsetsV3::trunked_sets},
    {"Error reading trunked frequency data.", &FileOffsetsV3::trunked_freqs},
    {"Error reading conventional frequency set data.", &FileOffsetsV3::conv_sets},
    {"Error reading conventional frequency data.", &FileOffsetsV3::conv_channels},
    {"Error reading radio option data", &FileOffsetsV3::options},
    {"Error reading wide scan data", &FileOffsetsV3::wide_scan},
    {"Error reading phone call set data.", &FileOffsetsV3::phone_sets},
    {"Error reading phone call data.", &FileOffsetsV3::phone_calls},
    {"Error reading tonelock data.", &FileOffsetsV3::alt_tonelocks},
};

// Cuts the file inside each section in turn. Whatever was already read from earlier sections must
// not reach the caller's record.
TEST_F(ReadTestV3, TruncationInEverySectionShowsItsMessage) {
  const std::vector<uint8_t> whole = file_build_v3(*sample, {});
  const FileOffsetsV3 at = file_offsets_v3(*sample, {});
  // The offsets are computed apart from the file. If the two disagreed, the cuts would fall into
  // the wrong sections and the messages would mislead, so the test stops here.
  ASSERT_EQ(at.end, whole.size());
  for (const SectionCase& c : SECTIONS) {
    // Cut one byte into the section, and one byte before its end.
    const size_t start = at.*c.start;
    // The section ends at the smallest start greater than its own, or at the end of the file if
    // there is none. The table therefore need not be in file order.
    size_t next = at.end;
    for (const SectionCase& d : SECTIONS)
      if (at.*d.start > start) next = std::min(next, at.*d.start);
    // The first cut leaves a single byte of the section; the second lacks just its last byte,
    // which catches a reader that accepts an incomplete final record.
    for (size_t cut : {start + 1, next - 1}) {
      SCOPED_TRACE(std::string(c.message) + " cut at " + std::to_string(cut));
      recorded_v3().clear();
      EXPECT_EQ(read_bytes({whole.begin(), whole.begin() + long(cut)}), 0);
      EXPECT_EQ(message(), c.message);
      EXPECT_TRUE(untouched());
    }
  }
}

struct CapacityCase {
  S16Field count;
  int capacity;
  const char* message;
};

// Each case raises one count to its capacity plus one, such as 49 systems or 501 groups, and
// expects that section's message.
TEST_F(ReadTestV3, CountsBeyondCapacityRefuseTheSection) {
  const CapacityCase cases[] = {
      {hdr::SYSTEM_COUNT, SYSTEM_CAPACITY_V3, "Error reading system data."},
      {hdr::GROUP_SET_COUNT, GROUP_SET_CAPACITY_V3, "Error reading group set data."},
      {hdr::GROUP_COUNT, GROUP_CAPACITY_V3, "Error reading group data."},
      {hdr::CALL_SET_COUNT, CALL_SET_CAPACITY_V3, "Error reading special callset data."},
      {hdr::CALL_COUNT, CALL_CAPACITY_V3, "Error reading special callset data."},
      {hdr::TRUNKED_SET_COUNT, TRUNKED_SET_CAPACITY_V3,
       "Error reading trunked frequency set data."},
      {hdr::TRUNKED_FREQ_COUNT, TRUNKED_FREQ_CAPACITY_V3, "Error reading trunked frequency data."},
      {hdr::CONV_SET_COUNT, CONV_SET_CAPACITY_V3, "Error reading conventional frequency set data."},
      {hdr::CONV_CHANNEL_COUNT, CONV_CHANNEL_CAPACITY_V3,
       "Error reading conventional frequency data."},
      {hdr::PHONE_SET_COUNT, PHONE_SET_CAPACITY_V3, "Error reading phone call set data."},
      {hdr::PHONE_CALL_COUNT, PHONE_CALL_CAPACITY_V3, "Error reading phone call data."},
      {hdr::ALT_TONELOCK_COUNT, ALT_TONELOCK_CAPACITY_V3, "Error reading tonelock data."},
  };
  for (const CapacityCase& c : cases) {
    SCOPED_TRACE(c.message);
    // A separate sample for each case keeps one oversized count from causing the refusal in the
    // next.
    auto p = sample_v3();
    set(p->header, c.count, int16_t(c.capacity + 1));
    // The file holds every record the count claims, so only the capacity refuses it.
    recorded_v3().clear();
    EXPECT_EQ(read_bytes(file_build_v3(*p, {})), 0);
    EXPECT_EQ(message(), c.message);
    EXPECT_TRUE(untouched());
  }
  // No systems at all.
  set(sample->header, hdr::SYSTEM_COUNT, int16_t(0));
  // Zero is refused for systems, unlike the set sections, where it means absent.
  recorded_v3().clear();
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(message(), "Error reading system data.");
}

// A record larger than its slot would run into the next slot, so even one byte too many, 65 for a
// system, must be refused. A smaller size is allowed, as ShorterRecordsFillTheFrontOfEachSlot
// shows.
TEST_F(ReadTestV3, RecordSizesBeyondTheSlotRefuseTheSection) {
  const std::pair<SectionV3, const char*> cases[] = {
      {SectionV3::systems, "Error reading system data."},
      {SectionV3::group_sets, "Error reading group set data."},
      {SectionV3::groups, "Error reading group data."},
      {SectionV3::call_sets, "Error reading special callset data."},
      {SectionV3::calls, "Error reading special callset data."},
      {SectionV3::trunked_sets, "Error reading trunked frequency set data."},
      {SectionV3::trunked_freqs, "Error reading trunked frequency data."},
      {SectionV3::conv_sets, "Error reading conventional frequency set data."},
      {SectionV3::conv_channels, "Error reading conventional frequency data."},
      {SectionV3::phone_sets, "Error reading phone call set data."},
      {SectionV3::phone_calls, "Error reading phone call data."},
      {SectionV3::alt_tonelocks, "Error reading tonelock data."},
  };
  for (auto [section, msg] : cases) {
    SCOPED_TRACE(msg);
    FileLayoutV3 l;
    // The layout is new for each case, so one section at a time is too large.
    l.size_of(section) += 1;
    recorded_v3().clear();
    EXPECT_EQ(read(l), 0);
    EXPECT_EQ(message(), msg);
  }
  FileLayoutV3 l;
  // The options are a single block with a size of their own in the layout, hence the separate
  // case: 2195 against the 2194 that fit.
  l.options_size = int(OPTIONS_SIZE_V3) + 1;
  recorded_v3().clear();
  EXPECT_EQ(read(l), 0);
  EXPECT_EQ(message(), "Error reading radio option data");
}

// First checks the fix-up as part of a read, then calls it directly on the sample for the cases
// where the header or the counts limit what changes.
TEST_F(ReadTestV3, BandCodeSixBecomesTwentyOneInHeaderAndSets) {
  set(sample->header, hdr::BAND_CODE, uint8_t(6));
  for (auto& v : sample->conv_sets) set(v, vset_v3::BAND_CODE, uint8_t(6));
  set(sample->trunked_sets[0], tset_v3::BAND_CODE, uint8_t(6));
  // The sets are changed too, so the fix-up must run after the sections are loaded; run on the
  // header alone it would leave their 6.
  ASSERT_EQ(read(), 1);
  EXPECT_EQ(get(out->header, hdr::BAND_CODE), 21);
  EXPECT_EQ(get(out->conv_sets[0], vset_v3::BAND_CODE), 21);
  EXPECT_EQ(get(out->conv_sets[1], vset_v3::BAND_CODE), 21);
  EXPECT_EQ(get(out->trunked_sets[0], tset_v3::BAND_CODE), 21);

  // Other band codes stay, in the header and in the sets.
  PersonalityV3& p = *sample;
  set(p.header, hdr::BAND_CODE, uint8_t(20));
  // The header now holds 20 while the sets still hold 6: the header decides, and the sets stay.
  personality_band_fixup_v3(p);
  EXPECT_EQ(get(p.header, hdr::BAND_CODE), 20);
  EXPECT_EQ(get(p.conv_sets[0], vset_v3::BAND_CODE), 6);
  // Only the counted sets change, and a count beyond capacity is held at it.
  set(p.header, hdr::BAND_CODE, uint8_t(6));
  set(p.header, hdr::CONV_SET_COUNT, int16_t(1000));
  set(p.header, hdr::TRUNKED_SET_COUNT, int16_t(0));
  // The count of 1000 is held at 48, so the last set, index 47, changes. The trunked count of 0
  // leaves even set 0 with its 6.
  personality_band_fixup_v3(p);
  EXPECT_EQ(get(p.conv_sets[47], vset_v3::BAND_CODE), 21);
  EXPECT_EQ(get(p.trunked_sets[0], tset_v3::BAND_CODE), 6);
}

// Needs no file, so it runs on a zeroed personality without the fixture.
TEST(ScanMatrixV3, RowsFollowTheirSystemType) {
  auto p = std::make_unique<PersonalityV3>();
  // One row for each branch of the rebuild; 'X' stands for a type that matches none of them.
  const uint8_t types[] = {sys::TYPE_TRUNKED, sys::TYPE_CONVENTIONAL, 0, 'X'};
  for (int i = 0; i < 4; ++i) {
    set(p->systems[size_t(i)], sys_v3::TYPE, types[i]);
    set(p->systems[size_t(i)], sys_v3::PRIORITY_SYSTEM, uint8_t(9));
    // Fills the columns with 0, 1, 2, 0, 1, 2 and so on, so each row starts with all three values
    // and shows which are kept.
    for (int j = 0; j < SCAN_N_V3; ++j) p->wide_scan.at(i, j) = uint8_t(j % 3);
  }
  scan_matrix_rebuild_v3(*p);
  const WideScanV3& m = p->wide_scan;
  EXPECT_EQ(m.at(0, 2), 0);  // trunked: 2 becomes 0, others kept
  EXPECT_EQ(m.at(0, 1), 1);
  EXPECT_EQ(m.at(0, 3), 0);
  // This cell started as 0, so the 2 comes from the diagonal step.
  EXPECT_EQ(m.at(0, 0), 2);
  for (int j = 0; j < SCAN_N_V3; ++j) {
    EXPECT_EQ(m.at(1, j), 2);  // conventional and unused: all 2
    EXPECT_EQ(m.at(2, j), 2);
    // Cell (3, 3) starts as 3 % 3 = 0 and becomes 2. Cell (3, 5) keeps its 2, which a trunked row
    // would have turned into 0.
    EXPECT_EQ(m.at(3, j), j == 3 ? 2 : j % 3);  // another type: kept but the diagonal
  }
  EXPECT_EQ(get(p->systems[0], sys_v3::PRIORITY_SYSTEM), 9);
  EXPECT_EQ(get(p->systems[1], sys_v3::PRIORITY_SYSTEM), 0);
  // An unused system gets a row of 2s like a conventional one but keeps its priority system; the
  // rebuild clears that for the conventional type alone.
  EXPECT_EQ(get(p->systems[2], sys_v3::PRIORITY_SYSTEM), 9);
  EXPECT_EQ(get(p->systems[3], sys_v3::PRIORITY_SYSTEM), 9);
}

// Starts from a record with old content, since the routine must give the same result whatever the
// record held before.
TEST_F(ReadTestV3, NewPersonalityDefaults) {
  PersonalityV3& p = *out;
  set(p.groups[10], U8Field{3}, uint8_t(7));  // stale data is cleared
  SettingsRecordV3 s = test_settings_v3();
  // Set to a chosen value, so the header check below shows that the code comes from the settings.
  s.set_u8(settings_field::BAND_CODE, 11);
  personality_new_defaults_v3(p, s);
  EXPECT_EQ(get(p.header, hdr::KIND), 1);
  EXPECT_EQ(get(p.header, hdr::BAND_CODE), 11);
  EXPECT_EQ(get(p.header, hdr::NAME), "NEW");
  EXPECT_EQ(get(p.header, hdr::CREATED), "03/07/24");
  EXPECT_EQ(get(p.header, hdr::WRITTEN), "03/07/24");
  // The slots are filled but not counted: a new personality has no systems until a count is set.
  EXPECT_EQ(get(p.header, hdr::SYSTEM_COUNT), 0);
  EXPECT_EQ(p.groups[10].b[3], 0);
  // The last of the 48 slots, which shows that the loop reaches the end and that numbers are
  // one-based.
  EXPECT_EQ(get(p.systems[47], sys_v3::NUMBER), 48);
  EXPECT_EQ(get(p.systems[47], sys_v3::POWER_LEVEL), "MAX");
  EXPECT_EQ(get(p.systems[47], sys_v3::TYPE), 0);
  EXPECT_EQ(get(p.options, opt_v3::AGENCY_COUNT), 2);
  EXPECT_EQ(get(p.options, opt_v3::AGENCY_WORDS.at(0)), 0x1111);
  // Word 32 is the last of the 33; its source lies 32 * 2 = 64 bytes behind the first.
  EXPECT_EQ(get(p.options, opt_v3::AGENCY_WORDS.at(32)), s.u16(settings_field::AGENCY_WORDS + 64));
  // The words end at 2 + 33 * 2 = 68, so a loop running one too far would show here.
  EXPECT_EQ(get(p.options, U16Field{68}), 0);  // just behind the agency words
  // The last preset, at 284 + 9 * 24 = 500. It ends at 524, where the preset phone calls begin.
  auto call9 = bytes(p.options, opt_v3::PRESET_CALLS.at(9));
  EXPECT_EQ(get(call9, call_v3::NUMBER), 10);
  EXPECT_EQ(get(call9, call_v3::NAME), "Ind Call");
  EXPECT_EQ(get(bytes(p.options, opt_v3::PRESET_PHONE_CALLS.at(9)), pcall_v3::NUMBER), 10);
  EXPECT_EQ(get(p.options, U8Field{975}), 31);
  // 0x3FFE is the 16382 of the defaults table.
  EXPECT_EQ(get(p.options, U16Field{986}), 0x3FFE);
  EXPECT_EQ(get(p.options, F64Field{1042}), 60.0);
  EXPECT_EQ(get(p.options, F64Field{1094}), 10.0);
  EXPECT_EQ(get(p.options, U16Field{1146}), 360);
  EXPECT_EQ(get(p.options, U8Field{1153}), 1);
  EXPECT_EQ(get(p.options, U16Field{2188}), 2000);
  // The defaults leave the matrix zeroed, cell (0, 0) included: the 2s on the diagonal come from
  // the rebuild, which this routine does not call.
  for (int i = 0; i < SCAN_N_V3; ++i) EXPECT_EQ(p.wide_scan.at(i, 0), 0);
}

}  // namespace
