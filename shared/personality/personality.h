// The in-memory personality and its file.
//
// A Personality is the 200-byte header plus one fixed array per section at capacity,
// each record its raw bytes at the current size (records.h, options.h). It is large
// (about 70 KB): always allocate it on the heap (std::make_unique<Personality>()).
//
// Counts live in the header (hdr::SYSTEM_COUNT and so on) and are kept there by whoever
// changes a section. They are never trusted as array bounds: section_count() gives a
// count clamped to 0..capacity, and set_members() gives the members a set owns, clamped
// to the member section; every walk over sets and members goes through them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/personality/options.h"
#include "shared/personality/records.h"
#include "shared/personality/settings.h"
#include "shared/personality/utils.h"

constexpr int SYSTEM_CAPACITY = 64;
constexpr int GROUP_SET_CAPACITY = 64;
constexpr int GROUP_CAPACITY = 800;
constexpr int CALL_SET_CAPACITY = 14;
constexpr int CALL_CAPACITY = 150;
constexpr int TRUNKED_SET_CAPACITY = 64;
constexpr int TRUNKED_FREQ_CAPACITY = 150;
constexpr int CONV_SET_CAPACITY = 64;
constexpr int CONV_CHANNEL_CAPACITY = 300;
constexpr int PHONE_SET_CAPACITY = 14;
constexpr int PHONE_CALL_CAPACITY = 150;
constexpr int ALT_TONELOCK_CAPACITY = 20;

struct Personality {
  PersonalityHeader header;
  std::array<SystemRecord, SYSTEM_CAPACITY> systems;
  std::array<GroupSetRecord, GROUP_SET_CAPACITY> group_sets;
  std::array<GroupRecord, GROUP_CAPACITY> groups;
  std::array<IndividualCallSetRecord, CALL_SET_CAPACITY> call_sets;
  std::array<IndividualCallRecord, CALL_CAPACITY> calls;
  std::array<TrunkedFrequencySetRecord, TRUNKED_SET_CAPACITY> trunked_sets;
  std::array<TrunkedFrequencyRecord, TRUNKED_FREQ_CAPACITY> trunked_freqs;
  std::array<ConventionalSetRecord, CONV_SET_CAPACITY> conv_sets;
  std::array<ConventionalChannelRecord, CONV_CHANNEL_CAPACITY> conv_channels;
  RadioOptionsBlock options;
  WideScanMatrix wide_scan;
  std::array<PhoneCallSetRecord, PHONE_SET_CAPACITY> phone_sets;
  std::array<PhoneCallRecord, PHONE_CALL_CAPACITY> phone_calls;
  std::array<AltTonelockRecord, ALT_TONELOCK_CAPACITY> alt_tonelocks;
  ProgrammableMenu menu;
};

// ---- counted sections -------------------------------------------------------------------
enum class Section {
  systems,
  group_sets,
  groups,
  call_sets,
  calls,
  trunked_sets,
  trunked_freqs,
  conv_sets,
  conv_channels,
  phone_sets,
  phone_calls,
  alt_tonelocks,
};
struct SectionInfo {
  S16Field count;      // the count in the header
  U16Field size;       // the record size in the header
  int capacity;        // slots in the Personality
  size_t record_size;  // current record size
};
const SectionInfo& section_info(Section s);
// The header count clamped to 0..capacity (a negative count is 0).
int section_count(const Personality& p, Section s);
void section_count_set(Personality& p, Section s, int n);
// The raw bytes of record i of a section; empty when i is outside the capacity.
std::span<uint8_t> section_record(Personality& p, Section s, int i);
std::span<const uint8_t> section_record(const Personality& p, Section s, int i);

// ---- sets and their members ---------------------------------------------------------------
// The five kinds of set; each set record has setrec::NAME and setrec::MEMBER_COUNT.
enum class SetKind { group, icall, trunked, conventional, phone };
Section set_section(SetKind k);     // group_sets, call_sets, trunked_sets, ...
Section member_section(SetKind k);  // groups, calls, trunked_freqs, conv_channels, phone_calls

// The members set k owns: indexes first .. first + count - 1 of the member array.
struct MemberRange {
  int first = 0;
  int count = 0;
  int end() const { return first + count; }
};
// The members of set `set` of a kind: the sets before it own the leading members, each as
// many as its member count says. Member counts are clamped: a negative count is 0, and
// no set reaches past the member section's count (clamped to its capacity). A set index
// outside 0 .. section_count(set section) - 1 owns nothing.
MemberRange set_members(const Personality& p, SetKind k, int set);
// The set owning member index m (within the clamped ranges), or -1.
int set_of_member(const Personality& p, SetKind k, int m);

// ---- the same walk over any edition's personality ---------------------------------------
// A personality type with the section arrays named as in Personality and its own
// section_count(p, Section) (the 3.0 personality of the print utility is one).

// The raw bytes of record i of a section; empty when i is outside the array.
template <class P>
auto section_slot(P& p, Section s, int i) {
  auto slot = [i](auto& a) {
    using Bytes = decltype(record_bytes(a[0]));
    if (i < 0 || i >= static_cast<int>(a.size())) return Bytes{};
    return record_bytes(a[size_t(i)]);
  };
  switch (s) {
    case Section::systems:
      return slot(p.systems);
    case Section::group_sets:
      return slot(p.group_sets);
    case Section::groups:
      return slot(p.groups);
    case Section::call_sets:
      return slot(p.call_sets);
    case Section::calls:
      return slot(p.calls);
    case Section::trunked_sets:
      return slot(p.trunked_sets);
    case Section::trunked_freqs:
      return slot(p.trunked_freqs);
    case Section::conv_sets:
      return slot(p.conv_sets);
    case Section::conv_channels:
      return slot(p.conv_channels);
    case Section::phone_sets:
      return slot(p.phone_sets);
    case Section::phone_calls:
      return slot(p.phone_calls);
    case Section::alt_tonelocks:
      return slot(p.alt_tonelocks);
  }
  return decltype(slot(p.systems)){};
}

// set_members over any edition: the same clamping, with that edition's counts.
template <class P>
MemberRange set_members_of(const P& p, SetKind k, int set) {
  const Section sets = set_section(k);
  const int set_total = section_count(p, sets);
  const int member_total = section_count(p, member_section(k));
  MemberRange r;
  if (set < 0 || set >= set_total) return r;
  int first = 0;
  for (int i = 0; i <= set; ++i) {
    int n = get(section_slot(p, sets, i), setrec::MEMBER_COUNT);
    if (n < 0) n = 0;
    if (n > member_total - first) n = member_total - first;
    if (i == set) {
      r.first = first;
      r.count = n;
    }
    first += n;
  }
  return r;
}

// ---- the wide-scan matrix -------------------------------------------------------------------
// Normalises the matrix over all 64 slots: rows of unused and conventional systems all 2,
// 2 turned into 0 in trunked rows, the diagonal 2, and conventional systems' priority
// system 0. Run after the matrix is read and before it is written.
void scan_matrix_rebuild(Personality& p);

// ---- the file ------------------------------------------------------------------------------
// Today's date as "MM/DD/YY" from the installed clock.
std::string personality_date_today();
// The 16-bit sum of header bytes 0..197.
uint16_t personality_header_checksum(const PersonalityHeader& h);
void personality_header_checksum_set(PersonalityHeader& h);
// 1 when the stored checksum matches, else the checksum message and 0.
int personality_header_checksum_ok(const PersonalityHeader& h, MessageSink sink = message_box_sink);

// Reads the personality file at path into p. Starts from the new-personality defaults
// (from settings), reads the header (checksum, kind, version checks in that order) and
// every section, then runs personality_upgrade. The header's name becomes `name` unless
// name is "PCTMP001". The file is read into a scratch personality: p is replaced only when
// the whole read succeeded, and a failed read leaves p as it was. 1 loaded; 0 after one
// message through sink (all of type MSG_WAIT).
int personality_read(Personality& p, std::string_view path, std::string_view name,
                     const SettingsRecord& settings, MessageSink sink = message_box_sink);

// Writes p to path under `name`: stamps the header (kind, version 20, current record
// sizes, options size, 20 tonelock records, 40-byte menu, today's written date, checksum),
// normalises the wide-scan matrix, and writes the sections. The file is written to a
// temporary file renamed over the target when complete; after a failure the section's
// message and "Removing File." are shown, the temporary file is removed and an existing
// file at path is left as it was. 1 written, 0 failed.
int personality_write(Personality& p, std::string_view path, std::string_view name,
                      MessageSink sink = message_box_sink);

// Stamps the header as personality_write does (without writing anything).
void personality_header_stamp(PersonalityHeader& h, std::string_view name);

// The first byte of a file (its kind, 1 for a personality); -1 after "Error: Could not
// open file" (with the path as second line) when it cannot be opened, and 0 for an empty
// file.
int file_kind_byte(std::string_view path, MessageSink sink = message_box_sink);

// The temporary personality name that keeps the name stored in the file.
constexpr std::string_view PERSONALITY_TEMP_NAME = "PCTMP001";
