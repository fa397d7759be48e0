/*
 * Fills a 3.0 personality with predictable bytes and turns it into file bytes under a layout the
 * caller chooses. sample_v3 starts from defaults made with test_settings_v3, lays patterns over
 * the records, then sets named fields and header counts; those counts decide how many records
 * Builder writes. The file bytes and the offsets come from the same Builder pass, so they agree
 * when both functions get equal arguments. The message recorder stands apart and keeps its lines
 * in one vector shared by the whole process.
 */
#include "print/personality_v3_testutil.h"

#include <algorithm>
#include <span>
#include <utility>

#include "shared/personality/personality.h"

namespace {

// Nothing here empties this list. A test that wants only its own messages clears it through the
// reference from recorded_v3().
std::vector<std::string> recorded;

// A recognisable record: byte k of record `rec` of section `sec` is sec * 16 + rec + k,
// with its first bytes kept for names and counts.
template <class R>
void pattern(R& r, int sec, int rec) {
  // The cast keeps the low eight bits, so a sum past 255 wraps. Section 2, record 1, byte 3 is 2 *
  // 16 + 1 + 3 = 36.
  for (size_t k = 0; k < r.b.size(); ++k) r.b[k] = uint8_t(sec * 16 + rec + int(k));
}

// Has to run after pattern(), which writes the whole record and would wipe out the name and the
// member count.
template <class R>
void set_record(R& r, const char* name, int members) {
  set(r, TextField{0, 9}, name);
  set(r, S16Field{10}, int16_t(members));
}

}  // namespace

// The type is dropped, so messages that differ only in type record the same line. The result is
// the same for every message.
int recording_sink_v3(int, std::string_view line1, std::string_view line2) {
  std::string t(line1);
  if (!line2.empty()) t += "|" + std::string(line2);
  recorded.push_back(t);
  return 13;
}
std::vector<std::string>& recorded_v3() {
  return recorded;
}

SettingsRecordV3 test_settings_v3() {
  SettingsRecordV3 s;
  s.set_u8(settings_field::BAND_CODE, 20);
  s.set_u16(settings_field::AGENCY_COUNT, 2);
  // Words are two bytes apart. The factor runs from 1 to 15 and starts again, because 15 gives
  // 0xFFFF and 16 would no longer fit in 16 bits: word 14 is 0xFFFF, word 15 is 0x1111.
  for (size_t i = 0; i < settings_field::AGENCY_WORD_COUNT; ++i)
    s.set_u16(settings_field::AGENCY_WORDS + 2 * i, uint16_t(0x1111 * (i % 15 + 1)));
  return s;
}

std::unique_ptr<PersonalityV3> sample_v3() {
  auto p = std::make_unique<PersonalityV3>();
  // Defaults go in first; the steps below replace only chosen records and fields and keep the
  // rest.
  personality_new_defaults_v3(*p, test_settings_v3());
  PersonalityHeader& h = p->header;
  set(h, hdr::NAME, "SAMPLE");
  const char* names[] = {"TRK1", "CNV2", "TRK3"};
  const uint8_t types[] = {sys::TYPE_TRUNKED, sys::TYPE_CONVENTIONAL, sys::TYPE_TRUNKED};
  for (int i = 0; i < 3; ++i) {
    SystemRecordV3& s = p->systems[size_t(i)];
    pattern(s, 1, i);
    set(s, sys_v3::NUMBER, uint8_t(i + 1));
    set(s, TextField{1, 9}, names[i]);
    set(s, sys_v3::TYPE, types[i]);
    set(s, sys_v3::PRIORITY_SYSTEM, uint8_t(7));
    set(s, sys_v3::POWER_LEVEL, "LOW");
  }
  // The section number passed here is the SectionV3 value plus one and serves only as the
  // pattern's seed.
  auto fill = [](auto& arr, int sec, int n) {
    for (int i = 0; i < n; ++i) pattern(arr[size_t(i)], sec, i);
  };
  fill(p->group_sets, 2, 2);
  // Member counts of the sets must add up to the member records filled: 2 + 1 here for the 3
  // groups.
  set_record(p->group_sets[0], "GS1", 2);
  set_record(p->group_sets[1], "GS2", 1);
  fill(p->groups, 3, 3);
  fill(p->call_sets, 4, 1);
  set_record(p->call_sets[0], "CS1", 2);
  fill(p->calls, 5, 2);
  fill(p->trunked_sets, 6, 1);
  set_record(p->trunked_sets[0], "TS1", 2);
  set(p->trunked_sets[0], tset_v3::BAND_CODE, uint8_t(20));
  fill(p->trunked_freqs, 7, 2);
  fill(p->conv_sets, 8, 2);
  set_record(p->conv_sets[0], "VS1", 2);
  set_record(p->conv_sets[1], "VS2", 1);
  for (auto& v : p->conv_sets) set(v, vset_v3::BAND_CODE, uint8_t(20));
  fill(p->conv_channels, 9, 3);
  fill(p->phone_sets, 10, 1);
  set_record(p->phone_sets[0], "PS1", 2);
  fill(p->phone_calls, 11, 2);
  fill(p->alt_tonelocks, 12, 20);
  // The printout shows Y only for 1, so the 2 on the diagonal gives each system a dash against
  // itself.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) p->wide_scan.at(i, j) = uint8_t(i == j ? 2 : 1);
  // These must agree with the fill() calls above, since the builder goes by the header and not by
  // what was filled.
  const std::pair<S16Field, int16_t> counts[] = {
      {hdr::SYSTEM_COUNT, 3},       {hdr::GROUP_SET_COUNT, 2},  {hdr::GROUP_COUNT, 3},
      {hdr::CALL_SET_COUNT, 1},     {hdr::CALL_COUNT, 2},       {hdr::TRUNKED_SET_COUNT, 1},
      {hdr::TRUNKED_FREQ_COUNT, 2}, {hdr::CONV_SET_COUNT, 2},   {hdr::CONV_CHANNEL_COUNT, 3},
      {hdr::PHONE_SET_COUNT, 1},    {hdr::PHONE_CALL_COUNT, 2}, {hdr::ALT_TONELOCK_COUNT, 20},
  };
  for (const auto& [field, n] : counts) set(h, field, n);
  return p;
}

namespace {

struct SectionFields {
  S16Field count;
  U16Field size;
};
// Indexed by SectionV3 and in step with record_size, so the rows must keep the enum's order.
const SectionFields FIELDS[] = {
    {hdr::SYSTEM_COUNT, hdr::SYSTEM_SIZE},
    {hdr::GROUP_SET_COUNT, hdr::GROUP_SET_SIZE},
    {hdr::GROUP_COUNT, hdr::GROUP_SIZE},
    {hdr::CALL_SET_COUNT, hdr::CALL_SET_SIZE},
    {hdr::CALL_COUNT, hdr::CALL_SIZE},
    {hdr::TRUNKED_SET_COUNT, hdr::TRUNKED_SET_SIZE},
    {hdr::TRUNKED_FREQ_COUNT, hdr::TRUNKED_FREQ_SIZE},
    {hdr::CONV_SET_COUNT, hdr::CONV_SET_SIZE},
    {hdr::CONV_CHANNEL_COUNT, hdr::CONV_CHANNEL_SIZE},
    {hdr::PHONE_SET_COUNT, hdr::PHONE_SET_SIZE},
    {hdr::PHONE_CALL_COUNT, hdr::PHONE_CALL_SIZE},
    {hdr::ALT_TONELOCK_COUNT, hdr::ALT_TONELOCK_SIZE},
};

class Builder {
 public:
  // Both arguments are held by reference and must outlive the Builder.
  Builder(const PersonalityV3& p, const FileLayoutV3& l) : p_(p), l_(l) {}

  // The header value is not clamped; it may be negative or larger than the array.
  int count(SectionV3 s) const { return get(p_.header, FIELDS[size_t(s)].count); }

  template <class Array>
  void section(const Array& arr, SectionV3 s) {
    // The size must not be negative, as the conversion would turn it into a huge allocation.
    const size_t size = size_t(l_.record_size[size_t(s)]);
    // A zero or negative count writes nothing. Past the array's end the zeroed buffer goes out
    // untouched, so arr is never read out of bounds.
    for (int i = 0; i < count(s); ++i) {
      std::vector<uint8_t> rec(size, 0);
      if (i < int(arr.size()))
        std::copy_n(arr[size_t(i)].b.data(), std::min(size, arr[size_t(i)].b.size()), rec.data());
      out.insert(out.end(), rec.begin(), rec.end());
    }
  }
  // The set count governs both sections: with 0 sets and 3 groups in the header, neither is
  // written and both offsets are equal. The + 1 relies on the enum placing each member section
  // right after its sets.
  template <class Sets, class Members>
  void set_section(const Sets& sets, SectionV3 s, const Members& members, size_t& at_sets,
                   size_t& at_members) {
    at_sets = out.size();
    if (count(s) > 0) section(sets, s);
    at_members = out.size();
    if (count(s) > 0) section(members, SectionV3(int(s) + 1));
  }

  FileOffsetsV3 build() {
    // Edits go to a copy, so p keeps its own version, sizes and checksum.
    PersonalityHeader h = p_.header;
    set(h, hdr::VERSION, uint8_t(l_.version));
    for (size_t i = 0; i < std::size(FIELDS); ++i)
      set(h, FIELDS[i].size, uint16_t(l_.record_size[i]));
    set(h, hdr::OPTIONS_SIZE, uint16_t(l_.options_size));
    // Comes after the last header edit, or the checksum would miss the version and sizes.
    if (l_.fix_checksum) personality_header_checksum_set(h);
    out.assign(h.b.begin(), h.b.end());
    FileOffsetsV3 o{};
    o.systems = out.size();
    section(p_.systems, SectionV3::systems);
    set_section(p_.group_sets, SectionV3::group_sets, p_.groups, o.group_sets, o.groups);
    set_section(p_.call_sets, SectionV3::call_sets, p_.calls, o.call_sets, o.calls);
    set_section(p_.trunked_sets, SectionV3::trunked_sets, p_.trunked_freqs, o.trunked_sets,
                o.trunked_freqs);
    set_section(p_.conv_sets, SectionV3::conv_sets, p_.conv_channels, o.conv_sets, o.conv_channels);
    o.options = out.size();
    std::vector<uint8_t> opt(size_t(l_.options_size), 0);
    std::copy_n(p_.options.b.data(), std::min(opt.size(), p_.options.b.size()), opt.data());
    out.insert(out.end(), opt.begin(), opt.end());
    o.wide_scan = out.size();
    // The matrix has no count of its own: 3 systems give 3 * 3 = 9 bytes, row by row. Clamping
    // keeps a bad count from indexing outside it.
    const int n = std::clamp(count(SectionV3::systems), 0, SCAN_N_V3);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) out.push_back(p_.wide_scan.at(i, j));
    set_section(p_.phone_sets, SectionV3::phone_sets, p_.phone_calls, o.phone_sets, o.phone_calls);
    o.alt_tonelocks = out.size();
    section(p_.alt_tonelocks, SectionV3::alt_tonelocks);
    o.end = out.size();
    return o;
  }

  std::vector<uint8_t> out;

 private:
  const PersonalityV3& p_;
  const FileLayoutV3& l_;
};

}  // namespace

std::vector<uint8_t> file_build_v3(const PersonalityV3& p, const FileLayoutV3& layout) {
  Builder b(p, layout);
  b.build();
  return b.out;
}

FileOffsetsV3 file_offsets_v3(const PersonalityV3& p, const FileLayoutV3& layout) {
  Builder b(p, layout);
  return b.build();
}
