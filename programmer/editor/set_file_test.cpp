// Set files: written and read back unchanged, the reader's refusals, and adding a set to
// a personality (another band split, the limits, members moving with Insert and Remove).
#include "programmer/editor/set_file.h"

#include <functional>

#include "programmer/editor/editor_testutil.h"
#include "programmer/editor/personality_sets.h"
#include "tools/samples/samples.h"

namespace {

using ed::SetFile;
using ed::SetList;

class SetFiles : public EditorTest {
 protected:
  // The set directories are pointed at the work directory, where the tests look for the files by
  // their host names, and the sample is then built from the same settings.
  void SetUp() override {
    EditorTest::SetUp();
    set_dirs_to_work();
    sample = sample_personality(programmer.settings);
  }
  std::string path(SetList l, const std::string& name) const {
    return ed::set_file_path(programmer.settings, l, name);
  }
  std::unique_ptr<Personality> sample;
};

struct KindCase {
  SetKind kind;
  SetList list;
  const char* ext;
};
// The first two rows share a list and an extension, so the conventional round replaces the trunked
// ROUND.TFQ and the kind read back can come only from the file's kind byte.
constexpr KindCase KINDS[] = {{SetKind::trunked, SetList::frequency, "TFQ"},
                              {SetKind::conventional, SetList::frequency, "TFQ"},
                              {SetKind::group, SetList::group, "QGR"},
                              {SetKind::icall, SetList::icall, "QSX"},
                              {SetKind::phone, SetList::phone, "QPH"}};

TEST_F(SetFiles, EachKindWrittenAndReadBackIsTheSame) {
  for (const KindCase& c : KINDS) {
    SCOPED_TRACE(ed::set_kind_info(c.kind).title);
    SetFile s = ed::set_file_of(*sample, c.kind, 0);
    // An empty set would let the comparison of members below pass without proving anything.
    ASSERT_GT(s.member_count(), 0);
    const std::string p = path(c.list, "ROUND");
    ASSERT_EQ(ed::set_file_write(p, s, "ROUND", recording_message_sink), 1);
    EXPECT_TRUE(read_host_file(dir.work_dir() + "/ROUND." + c.ext).size() >
                PersonalityHeader::SIZE);

    SetFile back;
    ASSERT_EQ(ed::set_file_read(p, c.list, "ROUND", back, recording_message_sink), 1);
    EXPECT_EQ(back.kind, c.kind);
    EXPECT_EQ(back.record, s.record);
    EXPECT_EQ(back.members, s.members);
    EXPECT_EQ(back.name(), "ROUND");
    EXPECT_EQ(get(back.header, ed::sfile::KIND), ed::set_kind_info(c.kind).file_kind);
    // Written again, the file is the same byte for byte.
    const std::string first = read_host_file(dir.work_dir() + "/ROUND." + std::string(c.ext));
    // Writes back, not s, so the created date goes through the file as well and is kept while the
    // header is stamped again.
    ASSERT_EQ(ed::set_file_write(p, back, "ROUND", recording_message_sink), 1);
    EXPECT_EQ(read_host_file(dir.work_dir() + "/ROUND." + std::string(c.ext)), first);
  }
  EXPECT_TRUE(recorded_messages.empty());
}

TEST_F(SetFiles, TheReaderRefusesWhatItCannotTake) {
  SetFile s = ed::set_file_of(*sample, SetKind::trunked, 0);
  ASSERT_EQ(ed::set_file_write(path(SetList::frequency, "GOOD"), s, "GOOD", recording_message_sink),
            1);
  const std::string good = read_host_file(dir.work_dir() + "/GOOD.TFQ");
  // Builds an edit that puts v at header offset off and then makes the checksum right, so the
  // reader gets past the checksum to the check the case is about. The first case flips a bit by
  // hand instead and leaves the sum stale.
  auto header_edit = [](size_t off, uint8_t v) {
    return [off, v](std::string& b) {
      b[off] = char(v);
      PersonalityHeader h;
      std::copy_n(b.begin(), PersonalityHeader::SIZE, h.b.begin());
      personality_header_checksum_set(h);
      std::copy(h.b.begin(), h.b.end(), b.begin());
    };
  };
  struct Case {
    const char* what;
    std::function<void(std::string&)> edit;
    SetList list;
    const char* message;
  };
  // The header values lie just outside what is taken: kind 1 is not among the set kinds 2 to 6,
  // version 21 is one above the 20 written, and 26 in the low byte of the member count is one
  // above the trunked capacity of 25.
  const Case cases[] = {
      {"a bad checksum", [](std::string& b) { b[5] ^= 1; }, SetList::frequency,
       "This file is not a valid QVR Set file.|File header checksum error."},
      {"a personality", header_edit(0, 1), SetList::frequency,
       "This file is not a QVR Frequency Set file.|"},
      {"a frequency set read as a group set", [](std::string&) {}, SetList::group,
       "This file is not a QVR Group Set file.|"},
      {"a newer version", header_edit(32, 21), SetList::frequency,
       "This QVR set file was created by a newer |QVR Programmer.  This file is not supported."},
      {"26 trunked frequencies", header_edit(52, 26), SetList::frequency,
       "Error: This set file holds too many entries.|A Trunked Frequency Set holds at most 25."},
      {"members cut short", [](std::string& b) { b.resize(b.size() - 1); }, SetList::frequency,
       "Error reading trunked frequency data.|"},
      {"a short header", [](std::string& b) { b.resize(100); }, SetList::frequency,
       "Error: Reading File header|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.edit(bytes);
    write_host_file(dir.work_dir() + "/BAD.TFQ", bytes);
    recorded_messages.clear();
    SetFile out;
    // No case could yield a phone-call set, while the default kind is that of the good file, so
    // this start value is what shows that a refused read left out alone.
    out.kind = SetKind::phone;
    EXPECT_EQ(ed::set_file_read("C:\\WORK\\BAD.TFQ", c.list, "BAD", out, recording_message_sink),
              0);
    ASSERT_EQ(recorded_messages.size(), 1u);
    EXPECT_EQ(recorded_messages[0], c.message);
    EXPECT_EQ(out.kind, SetKind::phone);  // untouched
  }
}

TEST_F(SetFiles, AFrequencySetOfAnotherBandSplitIsNotAdded) {
  SetFile s = ed::set_file_of(*sample, SetKind::trunked, 0);
  // One more than the personality's band code is sure to differ, even if the cast wraps 255 to 0.
  s.record[tset::BAND_CODE.off] = uint8_t(get(sample->header, hdr::BAND_CODE) + 1);
  keys({BIOS_ENTER});
  EXPECT_EQ(ed::personality_set_add(*sample, s), -1);
  EXPECT_TRUE(seen("      Can not add frequency set to the personality      "));
  EXPECT_TRUE(seen("Frequency set is a different split than this personality"));
  EXPECT_EQ(section_count(*sample, Section::trunked_sets), 1);
}

TEST_F(SetFiles, MembersMoveWithTheirSets) {
  // GROUPS1 (3 groups) then GROUPS2 (2): a group inserted into GROUPS1 moves GROUPS2's.
  const std::string first_of_second = get(sample->groups[3], grp::NAME);
  // The new group goes in as GROUPS1's second, so the old second moves from index 1 to 2 and
  // GROUPS2's first from 3 to 4, with 3 + 2 + 1 = 6 groups in all.
  ASSERT_TRUE(ed::set_member_insert(*sample, SetKind::group, 0, 1));
  EXPECT_EQ(section_count(*sample, Section::groups), 6);
  EXPECT_EQ(get(sample->group_sets[0], gset::MEMBER_COUNT), 4);
  EXPECT_EQ(get(sample->groups[4], grp::NAME), first_of_second);
  EXPECT_EQ(get(sample->groups[2], grp::NUMBER), 3);  // renumbered within the set
  // A set file added goes last with its members; taking the first set out moves it up.
  SetFile copy = ed::set_file_of(*sample, SetKind::group, 1);
  set(std::span<uint8_t>(copy.record), setrec::NAME, "COPY");
  EXPECT_EQ(ed::personality_set_add(*sample, copy), 2);
  EXPECT_EQ(section_count(*sample, Section::groups), 8);
  // Takes GROUPS1's 4 groups along, 8 - 4 = 4, so GROUPS2's first lands at index 0 and COPY moves
  // from set 2 to set 1.
  ed::personality_set_remove(*sample, SetKind::group, 0);
  EXPECT_EQ(section_count(*sample, Section::group_sets), 2);
  EXPECT_EQ(section_count(*sample, Section::groups), 4);
  EXPECT_EQ(get(sample->groups[0], grp::NAME), first_of_second);
  EXPECT_EQ(get(sample->group_sets[1], gset::NAME), "COPY");
}

TEST_F(SetFiles, GroupsStopAt500APersonality) {
  // Only the counts are raised, no records are filled in: 3 in GROUPS1 and 497 in GROUPS2 keep the
  // sum of the sets equal to the section's 500.
  section_count_set(*sample, Section::groups, 500);
  set(sample->group_sets[1], gset::MEMBER_COUNT, int16_t(497));
  keys({BIOS_ENTER});
  EXPECT_FALSE(ed::set_member_insert(*sample, SetKind::group, 1, 0));
  EXPECT_TRUE(seen("Can not add Group Set to personality.  Maximum"));
  EXPECT_TRUE(seen("number of Groups per personality is 500"));
  EXPECT_EQ(section_count(*sample, Section::groups), 500);
}

}  // namespace
