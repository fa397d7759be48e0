// The personality's counted sections, its sets and their members, the header checksum
// and date, and the wide-scan matrix normalisation.
#include "shared/personality/personality.h"

#include <cstdio>

#include "platform/clock.h"

namespace {

// Indexed by the Section value with no bounds check, so the rows must keep the order of the enum,
// and a new Section needs its row at the same position.
constexpr SectionInfo SECTIONS[] = {
    {hdr::SYSTEM_COUNT, hdr::SYSTEM_SIZE, SYSTEM_CAPACITY, SystemRecord::SIZE},
    {hdr::GROUP_SET_COUNT, hdr::GROUP_SET_SIZE, GROUP_SET_CAPACITY, GroupSetRecord::SIZE},
    {hdr::GROUP_COUNT, hdr::GROUP_SIZE, GROUP_CAPACITY, GroupRecord::SIZE},
    {hdr::CALL_SET_COUNT, hdr::CALL_SET_SIZE, CALL_SET_CAPACITY, IndividualCallSetRecord::SIZE},
    {hdr::CALL_COUNT, hdr::CALL_SIZE, CALL_CAPACITY, IndividualCallRecord::SIZE},
    {hdr::TRUNKED_SET_COUNT, hdr::TRUNKED_SET_SIZE, TRUNKED_SET_CAPACITY,
     TrunkedFrequencySetRecord::SIZE},
    {hdr::TRUNKED_FREQ_COUNT, hdr::TRUNKED_FREQ_SIZE, TRUNKED_FREQ_CAPACITY,
     TrunkedFrequencyRecord::SIZE},
    {hdr::CONV_SET_COUNT, hdr::CONV_SET_SIZE, CONV_SET_CAPACITY, ConventionalSetRecord::SIZE},
    {hdr::CONV_CHANNEL_COUNT, hdr::CONV_CHANNEL_SIZE, CONV_CHANNEL_CAPACITY,
     ConventionalChannelRecord::SIZE},
    {hdr::PHONE_SET_COUNT, hdr::PHONE_SET_SIZE, PHONE_SET_CAPACITY, PhoneCallSetRecord::SIZE},
    {hdr::PHONE_CALL_COUNT, hdr::PHONE_CALL_SIZE, PHONE_CALL_CAPACITY, PhoneCallRecord::SIZE},
    {hdr::ALT_TONELOCK_COUNT, hdr::ALT_TONELOCK_SIZE, ALT_TONELOCK_CAPACITY,
     AltTonelockRecord::SIZE},
};

struct SetKindInfo {
  Section sets;
  Section members;
};
// Indexed by SetKind, so the order must match that enum. The pairing matters too: set_members_of
// limits a set's members by the count of the section named second.
constexpr SetKindInfo SET_KINDS[] = {
    {Section::group_sets, Section::groups},          {Section::call_sets, Section::calls},
    {Section::trunked_sets, Section::trunked_freqs}, {Section::conv_sets, Section::conv_channels},
    {Section::phone_sets, Section::phone_calls},
};

}  // namespace

const SectionInfo& section_info(Section s) {
  return SECTIONS[static_cast<int>(s)];
}

// Only the returned value is clamped; the header keeps what it holds. With a capacity of 64, a
// stored 70 gives 64 and a stored -3 gives 0.
int section_count(const Personality& p, Section s) {
  const SectionInfo& info = section_info(s);
  int n = get(p.header, info.count);
  if (n < 0) return 0;
  return n > info.capacity ? info.capacity : n;
}

// Stores n as given, cut to 16 bits; the limit is applied when section_count reads it back. The
// header checksum is not updated here.
void section_count_set(Personality& p, Section s, int n) {
  set(p.header, section_info(s).count, static_cast<int16_t>(n));
}

std::span<uint8_t> section_record(Personality& p, Section s, int i) {
  return section_slot(p, s, i);
}

std::span<const uint8_t> section_record(const Personality& p, Section s, int i) {
  return section_slot(p, s, i);
}

Section set_section(SetKind k) {
  return SET_KINDS[static_cast<int>(k)].sets;
}
Section member_section(SetKind k) {
  return SET_KINDS[static_cast<int>(k)].members;
}

MemberRange set_members(const Personality& p, SetKind k, int set) {
  return set_members_of(p, k, set);
}

// Walks the sets in order and returns the first whose range holds m. An empty set has first equal
// to end() and so never matches: with member counts 3, 0 and 2, member 3 belongs to set 2, not set
// 1. A negative m, or one past the last owned member, gives -1.
int set_of_member(const Personality& p, SetKind k, int m) {
  const int set_total = section_count(p, set_section(k));
  for (int i = 0; i < set_total; ++i) {
    MemberRange r = set_members(p, k, i);
    if (m >= r.first && m < r.end()) return i;
  }
  return -1;
}

std::string personality_date_today() {
  LocalDateTime t = clock_current().local_now();
  char buf[16];
  // Adding 100 between the two remainders keeps each part in 0 to 99 even for a negative value, so
  // the text is always eight characters and fits buf. A year of 2005 prints as 05.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", (t.month % 100 + 100) % 100,
                (t.day % 100 + 100) % 100, (t.year % 100 + 100) % 100);
  return buf;
}

uint16_t personality_header_checksum(const PersonalityHeader& h) {
  uint16_t sum = 0;
  for (size_t i = 0; i < hdr::CHECKSUM_SPAN; ++i) sum = uint16_t(sum + h.b[i]);
  return sum;
}

// Call this after the last change to the summed header bytes; a later change leaves the stored sum
// out of date and personality_header_checksum_ok then fails.
void personality_header_checksum_set(PersonalityHeader& h) {
  set(h, hdr::CHECKSUM, personality_header_checksum(h));
}

int personality_header_checksum_ok(const PersonalityHeader& h, MessageSink sink) {
  if (get(h, hdr::CHECKSUM) == personality_header_checksum(h)) return 1;
  sink(MSG_WAIT, "This file is not a valid QVR Personality file.", "File header checksum error.");
  return 0;
}

// Row i belongs to system slot i, whether or not the slot lies within the system count. Only the
// row's own type decides, so a trunked row keeps its settings towards unused and conventional
// columns. Running it again changes nothing more.
void scan_matrix_rebuild(Personality& p) {
  WideScanMatrix& m = p.wide_scan;
  for (int i = 0; i < WideScanMatrix::N; ++i) {
    SystemRecord& s = p.systems[size_t(i)];
    const uint8_t type = get(s, sys::TYPE);
    for (int j = 0; j < WideScanMatrix::N; ++j) {
      if (type == sys::TYPE_UNUSED || type == sys::TYPE_CONVENTIONAL)
        m.at(i, j) = WideScanMatrix::NOT_APPLICABLE;
      else if (type == sys::TYPE_TRUNKED && m.at(i, j) == WideScanMatrix::NOT_APPLICABLE)
        m.at(i, j) = WideScanMatrix::OFF;
    }
    // Must follow the inner loop, which turns a 2 on the diagonal of a trunked row into 0. For
    // trunked system 1, a row starting 2, 2, 1 becomes 0, 0, 1 in the loop and 0, 2, 1 here.
    m.at(i, i) = WideScanMatrix::NOT_APPLICABLE;
    if (type == sys::TYPE_CONVENTIONAL) set(s, sys::PRIORITY_SYSTEM, 0);
  }
}

// personality_clear resets the members one by one: a member added to Personality must be
// added there too.
static_assert(sizeof(Personality) ==
              PersonalityHeader::SIZE + SYSTEM_CAPACITY * SystemRecord::SIZE +
                  GROUP_SET_CAPACITY * GroupSetRecord::SIZE + GROUP_CAPACITY * GroupRecord::SIZE +
                  CALL_SET_CAPACITY * IndividualCallSetRecord::SIZE +
                  CALL_CAPACITY * IndividualCallRecord::SIZE +
                  TRUNKED_SET_CAPACITY * TrunkedFrequencySetRecord::SIZE +
                  TRUNKED_FREQ_CAPACITY * TrunkedFrequencyRecord::SIZE +
                  CONV_SET_CAPACITY * ConventionalSetRecord::SIZE +
                  CONV_CHANNEL_CAPACITY * ConventionalChannelRecord::SIZE +
                  RadioOptionsBlock::SIZE + WideScanMatrix::SIZE +
                  PHONE_SET_CAPACITY * PhoneCallSetRecord::SIZE +
                  PHONE_CALL_CAPACITY * PhoneCallRecord::SIZE +
                  ALT_TONELOCK_CAPACITY * AltTonelockRecord::SIZE + ProgrammableMenu::SIZE);
