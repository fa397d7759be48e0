// The values a new personality starts with: header, system slots, agency partition,
// preset calls, radio option defaults, key maps and menu.
#include "shared/personality/menus.h"
#include "shared/personality/upgrade.h"

namespace {

// One byte option and its default.
struct ByteDefault {
  // The byte, word and double tables need separate entry types because each field constant carries
  // the type of the value stored through it.
  U8Field field;
  uint8_t value;
};
struct WordDefault {
  U16Field field;
  uint16_t value;
};
struct DoubleDefault {
  F64Field field;
  double value;
};

// An option missing from these tables keeps the zero left by personality_clear unless another step
// sets it, so only options with a different start value need an entry.
constexpr ByteDefault BYTE_DEFAULTS[] = {
    {opt::OPTIONS_980, 8},
    {opt::SUPERVISORY_FLAGS, 0x40},
    {opt::ICALL_TIMEOUT, 10},
    {opt::MAX_ALERT_VOLUME, 31},
    {opt::BACKLIGHT_BRIGHTNESS, 5},
    {opt::WIDE_SCAN_CC_LOOP, 2},
    {opt::OPTIONS_981, 2},
    {opt::NORMAL_CONTRAST, 6},
    {opt::INVERTED_CONTRAST, 6},
    {opt::PRIORITY_SCAN_TIME, 1},
    {opt::K83_FLAGS, 3},
    {opt::KEY_SIZE, 8},
    {opt::SIREN_TIMEOUT, 8},
    {opt::BATTERY_ALARM_REPEAT, 30},
    {opt::EXT_ALARM_OUTPUT, 1},
    {opt::REGROUP_FLAGS, 1},
    {opt::MODE_HANG_TIME, 10},
    {opt::EXT_ALARM2_OUTPUT, 2},
    {opt::STATUS_SELECT_TIME, 2},
    {opt::POWER_UP_VOLUME, 5},
    {opt::MUTE_TIMEOUT, 60},
    {opt::XQP_SCAN_HANG_TIME, 20},
    {opt::RX_SELECT_TIME, 4},
    {opt::DATA_PORT_BAUD, 4},
};
constexpr WordDefault WORD_DEFAULTS[] = {
    {opt::DTMF_DIGIT_LENGTH, 70},
    {opt::DTMF_STAR_LENGTH, 200},
    {opt::DTMF_PAUSE_DELAY, 1000},
    {opt::DTMF_INTERDIGIT_DELAY, 100},
    {opt::DTMF_ATTACK_DELAY, 400},
    {opt::DTMF_HANG_DELAY, 2000},
    {opt::MAX_LID, 0x3FFF},
    {opt::QZSTAR_START_DELAY, 360},
    {opt::MIN_LID, 0},
};
constexpr DoubleDefault DOUBLE_DEFAULTS[] = {
    {opt::EMERGENCY_KEY_PRESS_DELAY, 1.0},
    {opt::CCT_TIMEOUT, 60.0},
    {opt::SCAN_HANG_TIME, 2.0},
    {opt::ICALL_ENTRY_TIMEOUT, 10.0},
    {opt::PHONE_ENTRY_TIMEOUT, 10.0},
};
// Set after the key maps and menu.
constexpr ByteDefault LATE_BYTE_DEFAULTS[] = {
    {opt::POWER_UP_SQUELCH_LEVEL, 9},
    {opt::VELTRANE_SAMPLE_TIME, 10},
    {opt::VELTRANE_OTHER_MIN, 18},
    {opt::VELTRANE_SWITCH_DELTA, 4},
    {opt::VELTRANE_PRIORITY_TRANSITION, 1},
    {opt::VELTRANE_SENSITIVITY, 1},
    {opt::BAND_PLAN_FLAG, 1},
    {opt::OPTIONS_5353, 1},
    {opt::OPTIONS_5352, 0},
    {opt::OPTIONS_5351, 0},
};

// Key-map slot defaults: nullptr leaves a slot unchanged, "" is the empty name.
constexpr const char* KEYMAP_AB[opt::KEY_MAP_SLOTS] = {
    "IND",   "DISP", "PHN",   "",     "SCAND", "MSG",   "STAT",  "PTT",   "SCANA",
    "",      "PVT",  "MNCLR", "SCAN", "GRP",   "SYS",   "OPT1",  "MENU",  "SYSDN",
    "SYSUP", "EMER", "GRP",   "VOLN", nullptr, nullptr, nullptr, nullptr, nullptr,
};
// Twelve of the 27 slots have a name here. In a new personality the others stay at the zeros from
// personality_clear; on a map already in use they keep what they hold.
constexpr const char* KEYMAP_C[opt::KEY_MAP_SLOTS] = {
    nullptr, nullptr, nullptr, nullptr, "SCAN",  "SCNAD", "OPT2",  "PTT",   nullptr,
    nullptr, nullptr, "MNCLR", "MENU",  "SYSDN", "SYSUP", "OPT1",  nullptr, nullptr,
    nullptr, "EMER",  "GRP",   "VOLN",  nullptr, nullptr, nullptr, nullptr, nullptr,
};

// Taking the table by reference to an array of KEY_MAP_SLOTS entries makes a table of another
// length fail to compile, so the loop cannot run past its end.
void keymap_fill(RadioOptionsBlock& o, ArrayField<TextField> map,
                 const char* const (&names)[opt::KEY_MAP_SLOTS]) {
  for (int k = 0; k < opt::KEY_MAP_SLOTS; ++k)
    if (names[k]) set(o, map.at(size_t(k)), names[k]);
}

// The band code, index, kind and limits are copied from the settings as they stand, without
// checking that they agree with each other.
void header_defaults(PersonalityHeader& h, const SettingsRecord& s) {
  namespace sf = settings_field;
  set(h, hdr::KIND, PERSONALITY_KIND);
  set(h, hdr::BAND_CODE, s.u8(sf::BAND_CODE));
  set(h, hdr::BAND_INDEX, s.u8(sf::BAND_INDEX));
  set(h, hdr::BAND_KIND, s.u8(sf::BAND_KIND));
  set(h, hdr::BAND_TX_LOW, s.f64(sf::BAND_TX_LOW));
  set(h, hdr::BAND_TX_HIGH, s.f64(sf::BAND_TX_HIGH));
  set(h, hdr::BAND_RX_LOW, s.f64(sf::BAND_RX_LOW));
  set(h, hdr::BAND_RX_HIGH, s.f64(sf::BAND_RX_HIGH));
  // The date is fetched once so that the created and written dates are equal even if midnight
  // passes in between.
  const std::string today = personality_date_today();
  set(h, hdr::CREATED, today);
  set(h, hdr::WRITTEN, today);
  set(h, hdr::NAME, "NEW");
}

void option_defaults(RadioOptionsBlock& o, const SettingsRecord& s) {
  namespace sf = settings_field;
  set(o, opt::AGENCY_COUNT, s.u16(sf::AGENCY_COUNT));
  // The settings offset counts bytes while j counts 16-bit words, hence the factor 2: word 3 lies
  // 6 bytes after the first.
  for (size_t j = 0; j < sf::AGENCY_WORD_COUNT; ++j)
    set(o, opt::AGENCY_FLEETS.at(j), s.u16(sf::AGENCY_WORDS + 2 * j));

  // Individual and phone calls are numbered from 1 in the same loop, so the phone call array must
  // have at least PROGRAMMABLE_CALL_COUNT entries. Names are not set, which leaves them blank
  // after the clear.
  for (int k = 0; k < opt::PROGRAMMABLE_CALL_COUNT; ++k) {
    auto c = bytes(o, opt::PROGRAMMABLE_CALLS.at(size_t(k)));
    set(c, call::NUMBER, uint8_t(k + 1));
    set(c, call::CALL_TYPE, "Ind Call");
    set(bytes(o, opt::PROGRAMMABLE_PHONE_CALLS.at(size_t(k))), pcall::NUMBER, uint8_t(k + 1));
  }

  for (const auto& d : BYTE_DEFAULTS) set(o, d.field, d.value);
  for (const auto& d : WORD_DEFAULTS) set(o, d.field, d.value);
  for (const auto& d : DOUBLE_DEFAULTS) set(o, d.field, d.value);
  // The bound comes from the field array itself, so the fill follows any change in its length.
  for (size_t k = 0; k < opt::CUE_DATA.count; ++k) set(o, opt::CUE_DATA.at(k), "AA");
}

}  // namespace

// Member by member: a whole Personality is too large for a temporary on the stack.
void personality_clear(Personality& p) {
  // Each section is listed by hand, so a member added to Personality must be added here too, or a
  // new personality would keep its old content.
  p.header = PersonalityHeader{};
  p.systems.fill(SystemRecord{});
  p.group_sets.fill(GroupSetRecord{});
  p.groups.fill(GroupRecord{});
  p.call_sets.fill(IndividualCallSetRecord{});
  p.calls.fill(IndividualCallRecord{});
  p.trunked_sets.fill(TrunkedFrequencySetRecord{});
  p.trunked_freqs.fill(TrunkedFrequencyRecord{});
  p.conv_sets.fill(ConventionalSetRecord{});
  p.conv_channels.fill(ConventionalChannelRecord{});
  // The options, wide scan and menu blocks are cleared through their raw bytes, which also zeroes
  // any bytes that no field constant covers.
  p.options.b.fill(0);
  p.wide_scan.b.fill(0);
  p.phone_sets.fill(PhoneCallSetRecord{});
  p.phone_calls.fill(PhoneCallRecord{});
  p.alt_tonelocks.fill(AltTonelockRecord{});
  p.menu.b.fill(0);
}

// The record is emptied first, so the function also works on a slot already in use and leaves
// nothing of the former system behind. The number is stored in one byte and must not exceed 255.
void system_slot_default(SystemRecord& r, int number) {
  r = SystemRecord{};
  set(r, sys::NUMBER, uint8_t(number));
  set(r, sys::TYPE, sys::TYPE_UNUSED);
  set(r, sys::POWER_LEVEL, "MAX");
  set(r, sys::VORN83_FLAGS, sys::VORN83_DEFAULT);
  set(r, sys::TX_POWER, sys::TX_POWER_HIGH);
}

// Maps A and B start from the same table but are filled separately, so either can be reset without
// touching the other.
void keymap_a_defaults(RadioOptionsBlock& o) {
  keymap_fill(o, opt::KEY_MAP_A, KEYMAP_AB);
}
void keymap_b_defaults(RadioOptionsBlock& o) {
  keymap_fill(o, opt::KEY_MAP_B, KEYMAP_AB);
}
// Unlike a reset of an unused map, this leaves existing names in the slots that the table marks
// with nullptr.
void keymap_c_defaults(RadioOptionsBlock& o) {
  keymap_fill(o, opt::KEY_MAP_C, KEYMAP_C);
}

// The clear has to come first because it zeroes everything the later steps fill in. Nothing of the
// previous personality survives, the settings are only read, and the result is 1 in every case.
int personality_new_defaults(Personality& p, const SettingsRecord& settings) {
  personality_clear(p);
  header_defaults(p.header, settings);
  // Every slot gets its number and the unused type, not just those a user will fill; slot 0 holds
  // system number 1.
  for (int i = 0; i < SYSTEM_CAPACITY; ++i) system_slot_default(p.systems[size_t(i)], i + 1);
  option_defaults(p.options, settings);
  keymap_a_defaults(p.options);
  keymap_b_defaults(p.options);
  keymap_c_defaults(p.options);
  menu_defaults(p.menu);
  // Running last, these values win over anything an earlier step put in the same fields. The
  // explicit zeros therefore hold whatever the steps before them wrote.
  for (const auto& d : LATE_BYTE_DEFAULTS) set(p.options, d.field, d.value);
  return 1;
}
