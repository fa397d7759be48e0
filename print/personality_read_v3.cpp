// Reading a 3.0 personality file: the header checks, then each section in file order
// with the file's record sizes into the 3.0 slots, the version-4 fix-ups, the wide-scan
// matrix rebuild and the band fix-up.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/dosfs.h"
#include "print/personality_v3.h"
#include "shared/forms/messages.h"
#include "shared/personality/personality.h"

namespace {

// The six binary64 values of a version-4 options block that later versions keep as
// 16-bit words: {from, to}.
struct WordConversion {
  size_t from, to;
};
constexpr WordConversion VERSION4_WORDS[] = {
    {988, 2184}, {996, 2186}, {1004, 2188}, {1102, 1012}, {1110, 1014}, {1118, 1016},
};

// Truncation toward zero into a 16-bit word; NaN gives 0 and values beyond the range of
// a signed or unsigned word are held at its ends (a plain conversion would be undefined).
uint16_t word_from_double(double v) {
  if (std::isnan(v)) return 0;
  v = std::trunc(v);
  if (v < -32768.0) v = -32768.0;
  if (v > 65535.0) v = 65535.0;
  return uint16_t(int32_t(v));
}

// Shows a catalogue message of the 3.0 editions through the sink.
void catalogue(MessageSink sink, int code, int detail = 0) {
  sink(MSG_WAIT, editor_message_line1(code, MessageEdition::V3),
       editor_message_line2(detail, MessageEdition::V3));
}

class SectionReaderV3 {
 public:
  SectionReaderV3(DosFile& f, PersonalityV3& p, MessageSink sink)
      : f_(f), p_(p), sink_(sink), version_(get(p.header, hdr::VERSION)) {}

  bool fail(std::string_view msg) {
    sink_(MSG_WAIT, msg, {});
    return false;
  }

  bool read_exact(uint8_t* buf, size_t n) { return n == 0 || f_.read(buf, n) == long(n); }

  // Reads the header's count of records of the header's size into slots 0.. of the
  // array, then applies fixup to each. A count beyond capacity, a size beyond the slot
  // or a short read refuses the section with msg; a count of 0 or less reads nothing.
  template <class Array, class Fixup>
  bool records(Array& slots, S16Field count_field, U16Field size_field, std::string_view msg,
               Fixup fixup) {
    using Record = typename Array::value_type;
    const int count = get(p_.header, count_field);
    const size_t size = get(p_.header, size_field);
    if (count > int(slots.size()) || size > Record::SIZE) return fail(msg);
    if (count <= 0) return true;
    buf_.resize(size_t(count) * size);
    if (!read_exact(buf_.data(), buf_.size())) return fail(msg);
    for (int i = 0; i < count; ++i) {
      Record& r = slots[size_t(i)];
      std::copy_n(buf_.data() + size_t(i) * size, size, r.b.data());
      fixup(r);
    }
    return true;
  }
  template <class Array>
  bool records(Array& slots, S16Field count_field, U16Field size_field, std::string_view msg) {
    return records(slots, count_field, size_field, msg, [](auto&) {});
  }

  // A set section, then its members; absent (members included) when the set count is 0
  // or less, and the members are not read when the sets failed.
  template <class Sets, class Members, class Fixup>
  bool set_section(Sets& sets, S16Field set_count, U16Field set_size, std::string_view set_msg,
                   Members& members, S16Field count, U16Field size, std::string_view msg,
                   Fixup fixup) {
    if (get(p_.header, set_count) <= 0) return true;
    return records(sets, set_count, set_size, set_msg) && records(members, count, size, msg, fixup);
  }
  template <class Sets, class Members>
  bool set_section(Sets& sets, S16Field set_count, U16Field set_size, std::string_view set_msg,
                   Members& members, S16Field count, U16Field size, std::string_view msg) {
    return set_section(sets, set_count, set_size, set_msg, members, count, size, msg, [](auto&) {});
  }

  bool systems() {
    constexpr std::string_view msg = "Error reading system data.";
    if (get(p_.header, hdr::SYSTEM_COUNT) < 1) return fail(msg);
    const bool old = version_ < 5;
    return records(p_.systems, hdr::SYSTEM_COUNT, hdr::SYSTEM_SIZE, msg, [old](SystemRecordV3& r) {
      if (old) set(r, sys_v3::POWER_LEVEL, "MAX");
    });
  }

  bool groups() {
    return set_section(p_.group_sets, hdr::GROUP_SET_COUNT, hdr::GROUP_SET_SIZE,
                       "Error reading group set data.", p_.groups, hdr::GROUP_COUNT,
                       hdr::GROUP_SIZE, "Error reading group data.");
  }

  bool calls() {
    constexpr std::string_view msg = "Error reading special callset data.";
    return set_section(p_.call_sets, hdr::CALL_SET_COUNT, hdr::CALL_SET_SIZE, msg, p_.calls,
                       hdr::CALL_COUNT, hdr::CALL_SIZE, msg);
  }

  bool trunked() {
    const bool old = version_ < 5;
    return set_section(p_.trunked_sets, hdr::TRUNKED_SET_COUNT, hdr::TRUNKED_SET_SIZE,
                       "Error reading trunked frequency set data.", p_.trunked_freqs,
                       hdr::TRUNKED_FREQ_COUNT, hdr::TRUNKED_FREQ_SIZE,
                       "Error reading trunked frequency data.", [old](TrunkedFreqRecordV3& r) {
                         if (old) set(r, tfrq_v3::OFFSET_CODE, uint8_t(2));
                       });
  }

  bool conventional() {
    const bool old = version_ < 5;
    return set_section(p_.conv_sets, hdr::CONV_SET_COUNT, hdr::CONV_SET_SIZE,
                       "Error reading conventional frequency set data.", p_.conv_channels,
                       hdr::CONV_CHANNEL_COUNT, hdr::CONV_CHANNEL_SIZE,
                       "Error reading conventional frequency data.", [old](ConvChannelRecordV3& r) {
                         if (old) set(r, vch_v3::BYTE_40, uint8_t(2));
                       });
  }

  bool radio_options() {
    const size_t size = get(p_.header, hdr::OPTIONS_SIZE);
    if (size > OptionsBlockV3::SIZE || !read_exact(p_.options.b.data(), size))
      return fail("Error reading radio option data");
    if (version_ < 5)
      for (const WordConversion& c : VERSION4_WORDS)
        set(p_.options, U16Field{c.to}, word_from_double(get(p_.options, F64Field{c.from})));
    return true;
  }

  bool wide_scan() {
    // The system count was checked against the capacity (48, the matrix size) with the
    // systems.
    const int n = get(p_.header, hdr::SYSTEM_COUNT);
    for (int i = 0; i < n; ++i)
      if (!read_exact(&p_.wide_scan.at(i, 0), size_t(n)))
        return fail("Error reading wide scan data");
    return scan_matrix_rebuild_v3(p_) == 1;
  }

  bool phone_calls() {
    return set_section(p_.phone_sets, hdr::PHONE_SET_COUNT, hdr::PHONE_SET_SIZE,
                       "Error reading phone call set data.", p_.phone_calls, hdr::PHONE_CALL_COUNT,
                       hdr::PHONE_CALL_SIZE, "Error reading phone call data.");
  }

  bool tonelocks() {
    return records(p_.alt_tonelocks, hdr::ALT_TONELOCK_COUNT, hdr::ALT_TONELOCK_SIZE,
                   "Error reading tonelock data.");
  }

 private:
  DosFile& f_;
  PersonalityV3& p_;
  MessageSink sink_;
  int version_;
  std::vector<uint8_t> buf_;
};

static_assert(SYSTEM_CAPACITY_V3 <= SCAN_N_V3, "every system has a matrix row");

// Reads the header and checks checksum, kind and version, in that order.
bool personality_header_read_v3(DosFile& f, PersonalityHeader& h, MessageSink sink) {
  if (f.read(h.b.data(), h.b.size()) != long(h.b.size())) {
    catalogue(sink, 2);
    return false;
  }
  if (!personality_header_checksum_ok_v3(h, sink)) return false;
  if (get(h, hdr::KIND) != PERSONALITY_KIND) {
    sink(MSG_WAIT, "This file is not an QVR Personality file.", {});
    return false;
  }
  const int v = get(h, hdr::VERSION);
  if (v > PERSONALITY_VERSION_V3) {
    sink(MSG_WAIT, "This QVR personality was created by a newer ",
         "QVR Programmer.  This file is not supported.");
    return false;
  }
  if (v < PERSONALITY_MIN_VERSION_V3) {
    catalogue(sink, 8, 9);
    return false;
  }
  return true;
}

}  // namespace

int personality_read_v3(PersonalityV3& p, std::string_view path, std::string_view name,
                        const SettingsRecordV3& settings, MessageSink sink) {
  auto scratch = std::make_unique<PersonalityV3>();
  personality_new_defaults_v3(*scratch, settings);

  DosFile f;
  if (!f.open_read(path)) {
    catalogue(sink, 1);
    return 0;
  }
  if (!personality_header_read_v3(f, scratch->header, sink)) return 0;
  if (name != PERSONALITY_TEMP_NAME) set(scratch->header, hdr::NAME, name);
  SectionReaderV3 r(f, *scratch, sink);
  if (!(r.systems() && r.groups() && r.calls() && r.trunked() && r.conventional() &&
        r.radio_options() && r.wide_scan() && r.phone_calls() && r.tonelocks()))
    return 0;
  f.abandon();
  personality_band_fixup_v3(*scratch);
  p = *scratch;
  return 1;
}
