// The 3.0 personality's defaults, band fix-up and wide-scan matrix normalisation.
#include "print/personality_v3.h"

#include <iterator>

#include "shared/personality/personality.h"

namespace {

// One radio options value of a new personality.
struct OptionDefault {
  // The kind selects how many bytes are written. The value is a double so that one table serves
  // all three kinds; the integers here, the largest being 16382, are exact in a double, so the
  // casts lose nothing.
  enum Kind { U8, U16, F64 } kind;
  size_t offset;
  double value;
};
// Offsets count bytes from the start of the options block. The lowest, 975, lies behind the agency
// words (2 to 67) and the preset blocks (284 to 973), so these defaults overwrite none of them.
const OptionDefault OPTION_DEFAULTS[] = {
    {OptionDefault::U8, 975, 31},     {OptionDefault::U8, 980, 8},
    {OptionDefault::U8, 981, 2},      {OptionDefault::U16, 984, 0},
    {OptionDefault::U16, 986, 16382}, {OptionDefault::U16, 1012, 1000},
    {OptionDefault::U16, 1014, 400},  {OptionDefault::U16, 1016, 100},
    {OptionDefault::F64, 1018, 1.0},  {OptionDefault::F64, 1042, 60.0},
    {OptionDefault::F64, 1050, 2.0},  {OptionDefault::U8, 1059, 10},
    {OptionDefault::U8, 1061, 2},     {OptionDefault::U8, 1081, 6},
    {OptionDefault::U8, 1082, 6},     {OptionDefault::U8, 1083, 5},
    {OptionDefault::F64, 1086, 10.0}, {OptionDefault::F64, 1094, 10.0},
    {OptionDefault::U16, 1146, 360},  {OptionDefault::U8, 1153, 1},
    {OptionDefault::U16, 2184, 50},   {OptionDefault::U16, 2186, 200},
    {OptionDefault::U16, 2188, 2000},
};

void option_default_apply(OptionsBlockV3& o, const OptionDefault& d) {
  switch (d.kind) {
    case OptionDefault::U8:
      set(o, U8Field{d.offset}, uint8_t(d.value));
      break;
    case OptionDefault::U16:
      set(o, U16Field{d.offset}, uint16_t(d.value));
      break;
    case OptionDefault::F64:
      set(o, F64Field{d.offset}, d.value);
      break;
  }
}

// Expects a zeroed block: bytes without a default here keep what they held.
void options_defaults(OptionsBlockV3& o, const SettingsRecordV3& settings) {
  set(o, opt_v3::AGENCY_COUNT, settings.u16(settings_field::AGENCY_COUNT));
  // The source steps two bytes for each word: the last, i = 32, is read 64 bytes behind the first
  // and lands at block offset 66.
  for (size_t i = 0; i < opt_v3::AGENCY_WORDS.count; ++i)
    set(o, opt_v3::AGENCY_WORDS.at(i), settings.u16(settings_field::AGENCY_WORDS + 2 * i));
  // Numbers are one-based, so the ten presets are 1 to 10.
  for (size_t i = 0; i < opt_v3::PRESET_CALLS.count; ++i) {
    std::span<uint8_t> call = bytes(o, opt_v3::PRESET_CALLS.at(i));
    set(call, call_v3::NUMBER, uint8_t(i + 1));
    set(call, call_v3::NAME, "Ind Call");
  }
  for (size_t i = 0; i < opt_v3::PRESET_PHONE_CALLS.count; ++i)
    set(bytes(o, opt_v3::PRESET_PHONE_CALLS.at(i)), pcall_v3::NUMBER, uint8_t(i + 1));
  for (const OptionDefault& d : OPTION_DEFAULTS) option_default_apply(o, d);
}

// Capacities in Section order.
constexpr int CAPACITIES[] = {
    SYSTEM_CAPACITY_V3,       GROUP_SET_CAPACITY_V3,  GROUP_CAPACITY_V3,
    CALL_SET_CAPACITY_V3,     CALL_CAPACITY_V3,       TRUNKED_SET_CAPACITY_V3,
    TRUNKED_FREQ_CAPACITY_V3, CONV_SET_CAPACITY_V3,   CONV_CHANNEL_CAPACITY_V3,
    PHONE_SET_CAPACITY_V3,    PHONE_CALL_CAPACITY_V3, ALT_TONELOCK_CAPACITY_V3};
// Stops the build when a section is added at the end without a capacity. It checks the length
// alone: a swapped pair would pass and give two sections the wrong limits.
static_assert(std::size(CAPACITIES) == size_t(Section::alt_tonelocks) + 1);

// Takes the limit from the array itself. For 48 sets, -1 gives 0 and 1000 gives 48, so a loop up
// to the result stays inside the array.
template <class Array>
int clamped(int count, const Array& a) {
  return count < 0 ? 0 : count > int(a.size()) ? int(a.size()) : count;
}

}  // namespace

// A header count is signed and may be negative or too large; callers can index the section up to
// this result.
int section_count(const PersonalityV3& p, Section s) {
  const int n = get(p.header, section_info(s).count);
  const int capacity = CAPACITIES[size_t(s)];
  return n < 0 ? 0 : n > capacity ? capacity : n;
}

MemberRange set_members(const PersonalityV3& p, SetKind k, int set) {
  return set_members_of(p, k, set);
}

void personality_clear_v3(PersonalityV3& p) {
  p = PersonalityV3{};
}

void system_slot_default_v3(SystemRecordV3& r, int slot) {
  r.b.fill(0);
  set(r, sys_v3::NUMBER, uint8_t(slot + 1));
  set(r, sys_v3::TYPE, sys::TYPE_UNUSED);
  set(r, sys_v3::POWER_LEVEL, "MAX");
}

// Clearing comes first because the later steps write single fields and rely on zeroes around them.
// The header's section counts stay 0 although 48 system slots are filled. The result is 1 on every
// path.
int personality_new_defaults_v3(PersonalityV3& p, const SettingsRecordV3& settings) {
  personality_clear_v3(p);
  PersonalityHeader& h = p.header;
  set(h, hdr::KIND, PERSONALITY_KIND);
  set(h, hdr::BAND_CODE, settings.u8(settings_field::BAND_CODE));
  // Fetched once, so both dates agree even if midnight passes in between.
  const std::string today = personality_date_today();
  set(h, hdr::CREATED, today);
  set(h, hdr::WRITTEN, today);
  set(h, hdr::NAME, "NEW");
  for (int i = 0; i < SYSTEM_CAPACITY_V3; ++i) system_slot_default_v3(p.systems[size_t(i)], i);
  options_defaults(p.options, settings);
  return 1;
}

// The header alone decides. With another code there, sets holding 6 stay as they are; with 6
// there, the counted sets become 21 whatever they held. A second call changes nothing, since the
// header then holds 21.
int personality_band_fixup_v3(PersonalityV3& p) {
  constexpr uint8_t OLD_CODE = 6, NEW_CODE = 21;
  if (get(p.header, hdr::BAND_CODE) != OLD_CODE) return 1;
  set(p.header, hdr::BAND_CODE, NEW_CODE);
  const int conv = clamped(get(p.header, hdr::CONV_SET_COUNT), p.conv_sets);
  for (int i = 0; i < conv; ++i) set(p.conv_sets[size_t(i)], vset_v3::BAND_CODE, NEW_CODE);
  const int trunked = clamped(get(p.header, hdr::TRUNKED_SET_COUNT), p.trunked_sets);
  for (int i = 0; i < trunked; ++i) set(p.trunked_sets[size_t(i)], tset_v3::BAND_CODE, NEW_CODE);
  return 1;
}

// Goes over all 48 slots, not the header's count, so slots behind the count need a valid type
// first; the defaults make them unused. The types must be loaded before this runs.
int scan_matrix_rebuild_v3(PersonalityV3& p) {
  WideScanV3& m = p.wide_scan;
  for (int i = 0; i < SCAN_N_V3; ++i) {
    SystemRecordV3& s = p.systems[size_t(i)];
    const uint8_t type = get(s, sys_v3::TYPE);
    if (type == sys::TYPE_UNUSED || type == sys::TYPE_CONVENTIONAL) {
      for (int j = 0; j < SCAN_N_V3; ++j) m.at(i, j) = 2;
    } else if (type == sys::TYPE_TRUNKED) {
      for (int j = 0; j < SCAN_N_V3; ++j)
        if (m.at(i, j) == 2) m.at(i, j) = 0;
    }
    // Must follow the row passes: the trunked pass would turn a diagonal 2 into 0.
    m.at(i, i) = 2;
    if (type == sys::TYPE_CONVENTIONAL) set(s, sys_v3::PRIORITY_SYSTEM, uint8_t(0));
  }
  return 1;
}

int personality_header_checksum_ok_v3(const PersonalityHeader& h, MessageSink sink) {
  return personality_header_checksum_ok(h, sink);
}
