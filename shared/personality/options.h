// The radio options block: 5356 raw bytes with the radio-wide settings, read and written
// through the field constants below (opt+N is byte N of the block). Bytes not named here
// are reserved and carried unchanged.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "shared/personality/fields.h"
#include "shared/personality/records.h"

using RadioOptionsBlock = RawRecord<5356>;
static_assert(sizeof(RadioOptionsBlock) == 5356);

namespace opt {
// ---- agency partition and texts ----
constexpr U16Field AGENCY_COUNT{0};
constexpr ArrayField<U16Field> AGENCY_FLEETS{{2}, 33, 2};
constexpr ArrayField<TextField> RADIO_TEXT{{68, 36}, 6, 36};
// Ten IndividualCallRecords (call:: fields) and ten PhoneCallRecords (pcall:: fields);
// each list ends at its first empty name.
constexpr BlockArrayField PROGRAMMABLE_CALLS{284, IndividualCallRecord::SIZE, 10};
constexpr BlockArrayField PROGRAMMABLE_PHONE_CALLS{524, PhoneCallRecord::SIZE, 10};
constexpr int PROGRAMMABLE_CALL_COUNT = 10;

// ---- radio-wide options ----
constexpr U8Field MIN_ALERT_VOLUME{974};
constexpr U8Field MAX_ALERT_VOLUME{975};
constexpr U8Field PA_OUTPUT{978};
constexpr U8Field OPTIONS_979{979};
constexpr U8Field OPTIONS_980{980};
constexpr U8Field OPTIONS_981{981};
constexpr U8Field POWER_UP_FLAGS{982};
constexpr U16Field MIN_LID{984};
constexpr U16Field MAX_LID{986};
constexpr U8Field POWER_UP_VOLUME{988};
constexpr U8Field MUTE_TIMEOUT{989};
constexpr U8Field RX_SELECT_TIME{990};
constexpr U8Field NETWORK_FLAGS{991};
constexpr U8Field OPTIONS_992{992};
constexpr U8Field DUAL_CONTROL_SPEAKER_OUTPUT{993};
constexpr U8Field NETWORK_TERMINATION{994};
constexpr U8Field XQP_SCAN_HANG_TIME{995};
constexpr U8Field DATA_PORT_PARITY{1000};
constexpr U8Field DATA_PORT_BAUD{1001};
constexpr U8Field AUX1_CONTROL_UNIT{1002};
constexpr U8Field AUX2_CONTROL_UNIT{1003};
constexpr U16Field DTMF_PAUSE_DELAY{1012};
constexpr U16Field DTMF_ATTACK_DELAY{1014};
constexpr U16Field DTMF_INTERDIGIT_DELAY{1016};
constexpr F64Field EMERGENCY_KEY_PRESS_DELAY{1018};
constexpr F64Field EMERGENCY_AUTO_CYCLE_TIMEOUT{1026};
constexpr F64Field EMERGENCY_AUTOKEY_TIMEOUT{1034};
constexpr F64Field CCT_TIMEOUT{1042};
constexpr F64Field SCAN_HANG_TIME{1050};
constexpr U8Field SUPERVISORY_FLAGS{1058};
constexpr int SUPERVISORY_SYSTEM_UPDOWN_KEYS = 6;  // bit of SUPERVISORY_FLAGS
constexpr U8Field ICALL_TIMEOUT{1059};
constexpr U8Field MIN_VOLUME{1060};
constexpr U8Field WIDE_SCAN_CC_LOOP{1061};
constexpr TextField POWER_UP_SYSTEM{1062, 9};
constexpr TextField POWER_UP_GROUP{1071, 9};
constexpr U8Field SECUVOX_FLAGS{1080};
constexpr U8Field INVERTED_CONTRAST{1081};
constexpr U8Field NORMAL_CONTRAST{1082};
constexpr U8Field BACKLIGHT_BRIGHTNESS{1083};
constexpr U8Field SCAN_FLAGS{1084};
constexpr F64Field ICALL_ENTRY_TIMEOUT{1086};
constexpr F64Field PHONE_ENTRY_TIMEOUT{1094};
constexpr U8Field QZSTAR_MODE{1126};
constexpr U8Field QZSTAR_EMERGENCY{1127};
constexpr TextField QZSTAR_EMERGENCY_SYSTEM{1128, 9};
constexpr TextField QZSTAR_EMERGENCY_CHANNEL{1137, 9};
constexpr U16Field QZSTAR_START_DELAY{1146};
constexpr U32Field QZSTAR_ID{1148};
constexpr U8Field ICALL_MIN_RING_VOLUME{1152};
constexpr U8Field PRIORITY_SCAN_TIME{1153};
constexpr U8Field SCAN_LIST{1154};
constexpr U8Field P1_PROGRAMMING{1155};

// The timing values of version-4 files (binary64), converted on load into the words
// DTMF_HANG_DELAY, DTMF_PAUSE_DELAY, DTMF_ATTACK_DELAY and DTMF_INTERDIGIT_DELAY.
constexpr F64Field OLD_HANG_DELAY{1004};
constexpr F64Field OLD_PAUSE_DELAY{1102};
constexpr F64Field OLD_ATTACK_DELAY{1110};
constexpr F64Field OLD_INTERDIGIT_DELAY{1118};

// ---- QVR-1 knob table: 32 entries, entry e in use while its system name is not empty ----
constexpr int KNOB_ENTRIES = 32;
constexpr ArrayField<TextField> KNOB_SYSTEM{{1156, 9}, 32, 9};
constexpr ArrayField<TextField> KNOB_GROUP{{1444, 9}, 32, 9};
constexpr ArrayField<TextField> KNOB_CALL{{1732, 9}, 32, 9};
constexpr ArrayField<TextField> KNOB_TYPE{{2020, 4}, 32, 4};
constexpr ArrayField<U8Field> KNOB_CALL_KIND{{2148}, 32, 1};  // 1 phone, 2 individual

// ---- further options ----
constexpr U8Field OLD_OPT1_CODE{2180};
constexpr U8Field KNOB_MODE{2181};
constexpr U8Field EXT_ALARM_MODE{2182};
constexpr U16Field DTMF_DIGIT_LENGTH{2184};
constexpr U16Field DTMF_STAR_LENGTH{2186};
constexpr U16Field DTMF_HANG_DELAY{2188};
constexpr U8Field MAX_KEY_BANK{2190};
constexpr U8Field KEY_SIZE{2191};
constexpr ArrayField<TextField> CUE_DATA{{2192, 3}, 8, 3};
constexpr U32Field TX_ATTACK_DELAY{2216};
constexpr U8Field QUEUED_TIMEOUT{2220};
constexpr F64Field TX_DATA_LOCKOUT{2222};
constexpr F64Field RX_DATA_LOCKOUT{2230};
// Group 1 tones A..D at elements 0..3, group 2 at 4..7.
constexpr ArrayField<F64Field> VORN83_TONES{{2238}, 8, 8};
constexpr U8Field K83_FLAGS{2302};
constexpr U8Field DATA_FLAGS{2303};
constexpr U8Field TAVEN_OUTPUT_FLAGS{2304};
constexpr U8Field OLD_AUX1_CODE{2305};
constexpr U8Field OLD_AUX2_CODE{2306};
constexpr ArrayField<TextField> SG_KEY_SYSTEM{{2307, 9}, 5, 9};
constexpr ArrayField<TextField> SG_KEY_GROUP{{2352, 9}, 5, 9};
// Rows WAIL, YELP, SL1..SL8: siren code, mode code, flags 1, flags 2.
constexpr BlockArrayField SIREN_LIGHTS{2397, 4, 10};
constexpr U8Field SIREN_TIMEOUT{2437};
constexpr U8Field VEHICULAR_CHARGER{2438};
constexpr U8Field BATTERY_ALARM_REPEAT{2439};
constexpr U8Field EXT_ALARM_OUTPUT{2440};
constexpr U8Field EXT_SPEAKER_OUTPUT{2441};
constexpr U8Field EXT_ALARM2_OUTPUT{2442};
constexpr U8Field EXT_ALARM2_MODE{2443};
constexpr U8Field REGROUP_FLAGS{2444};
constexpr U8Field MODE_HANG_TIME{2445};
constexpr U8Field STATUS_SELECT_TIME{2446};
constexpr U8Field STATUS_FLAGS{2447};
constexpr U8Field POWER_UP_SQUELCH_LEVEL{2448};
constexpr ArrayField<TextField> STATUS_ALIAS{{2449, 9}, 10, 9};
constexpr ArrayField<TextField> MESSAGE_ALIAS{{2539, 9}, 10, 9};
constexpr ArrayField<U8Field> STATUS_ID{{2629}, 10, 1};
constexpr ArrayField<U8Field> MESSAGE_ID{{2639}, 10, 1};

// ---- key maps: 27 slots of a key-function name of up to 5 characters ----
constexpr int KEY_MAP_SLOTS = 27;
constexpr ArrayField<TextField> KEY_MAP_A{{2649, 6}, 27, 6};  // QVR-1
constexpr ArrayField<TextField> KEY_MAP_B{{2811, 6}, 27, 6};  // QVR-2 (and Kolib)
constexpr ArrayField<TextField> KEY_MAP_C{{2973, 6}, 27, 6};  // QVR-Scan

// ---- macros ----
// Macro m (0..9) occupies 201 bytes from 3136 + 201 m; its mode byte is the byte before
// them (so the mode of macro m + 1 is the last byte of macro m, and the last byte of
// macro 9 is the first byte of AUX1_FUNCTION). Macros are therefore only ever written
// field by field through these fields, never as whole 201-byte runs.
constexpr int MACRO_COUNT = 10;
constexpr int MACRO_STEPS = 20;
constexpr size_t MACRO_BASE = 3136;
constexpr size_t MACRO_STRIDE = 201;
constexpr size_t MACRO_STEP_WIDTH = 7;
constexpr U8Field macro_mode(int m) {
  return U8Field{m >= 0 && m < MACRO_COUNT ? MACRO_BASE - 1 + MACRO_STRIDE * size_t(m)
                                           : FIELD_NOWHERE};
}
constexpr bool macro_step_ok(int m, int s) {
  return m >= 0 && m < MACRO_COUNT && s >= 0 && s < MACRO_STEPS;
}
// Keystroke s of macro m: a keyword of up to 6 characters; the macro ends at the first
// empty keystroke (a macro is defined while keystroke 0 is not empty).
constexpr TextField macro_step(int m, int s) {
  return TextField{macro_step_ok(m, s)
                       ? MACRO_BASE + MACRO_STRIDE * size_t(m) + MACRO_STEP_WIDTH * size_t(s)
                       : FIELD_NOWHERE,
                   MACRO_STEP_WIDTH};
}
// Position of keystroke s in the keystroke keyword table (set by the image reader).
constexpr U8Field macro_keyword(int m, int s) {
  return U8Field{macro_step_ok(m, s) ? MACRO_BASE + MACRO_STRIDE * size_t(m) + 140 + size_t(s)
                                     : FIELD_NOWHERE};
}
// Activation code of keystroke s (0, 1, 2; other values allowed).
constexpr U8Field macro_activation(int m, int s) {
  return U8Field{macro_step_ok(m, s) ? MACRO_BASE + MACRO_STRIDE * size_t(m) + 160 + size_t(s)
                                     : FIELD_NOWHERE};
}

// ---- Taven, tone and system-scan options ----
constexpr TextField AUX1_FUNCTION{5145, 9};
constexpr TextField AUX2_FUNCTION{5154, 9};
constexpr U8Field TONE_TRIGGER{5163};
constexpr BytesField TONE_SEQUENCE_A{5164, 88};  // tseq:: fields
constexpr BytesField TONE_SEQUENCE_B{5252, 88};
constexpr U8Field VELTRANE_PRIORITY_MIN{5340};
constexpr U8Field VELTRANE_PRIORITY_TRANSITION{5341};
constexpr U8Field VELTRANE_OTHER_MIN{5342};
constexpr U8Field VELTRANE_OTHER_TRANSITION{5343};
constexpr U8Field VELTRANE_SWITCH_DELTA{5344};
constexpr U8Field VELTRANE_SENSITIVITY{5345};
constexpr U8Field VELTRANE_SAMPLE_TIME{5346};
constexpr U8Field SCAN_TYPE_FLAGS{5347};
constexpr U8Field BAND_PLAN_FLAG{5348};
constexpr U8Field KOLIB_FLAGS{5350};
constexpr U8Field OPTIONS_5351{5351};
constexpr U8Field OPTIONS_5352{5352};
constexpr U8Field OPTIONS_5353{5353};
constexpr U8Field DIAGNOSTICS_SERIAL{5354};
constexpr U8Field EXTERNAL_MUTE{5355};
}  // namespace opt

// Tone sequence record (88 bytes, opt::TONE_SEQUENCE_A / _B): use on
// bytes(p.options, opt::TONE_SEQUENCE_A).
namespace tseq {
constexpr size_t SIZE = 88;
constexpr F32Field START_DELAY{0};
constexpr F32Field END_DELAY{4};
constexpr U8Field ENCODING_TYPE{9};  // 0 K83, 1 generic, 2 5/1 encode
constexpr U8Field AUDIBLE_FLAGS{10};
constexpr U8Field TONE_COUNT{11};
constexpr ArrayField<F32Field> TONE_FREQUENCY{{12}, 10, 4};  // types 0 and 1
constexpr ArrayField<U16Field> TONE_NUMBER{{12}, 10, 4};     // type 2
constexpr ArrayField<U16Field> TONE_LENGTH{{52}, 10, 2};
constexpr ArrayField<U8Field> TONE_DELAY{{72}, 10, 1};
constexpr U8Field TRIGGER_CODE{82};
constexpr U8Field TRIGGER_FLAGS{83};  // bit 6 polarity, set = Release
constexpr U16Field REPEAT_TONE{86};   // type 2: the repeat tone in Hz
}  // namespace tseq

// Macro 9's used bytes (0..179) end before AUX1_FUNCTION.
static_assert(opt::macro_activation(9, 19).off < opt::AUX1_FUNCTION.off);
static_assert(opt::macro_mode(9).off + opt::MACRO_STRIDE == opt::AUX1_FUNCTION.off);
static_assert(field_inside(RadioOptionsBlock::SIZE, opt::EXTERNAL_MUTE));
static_assert(opt::PROGRAMMABLE_PHONE_CALLS.end_offset() == 974);
static_assert(opt::KNOB_CALL_KIND.end_offset() == 2180);
static_assert(opt::MESSAGE_ID.end_offset() == 2649);
static_assert(opt::KEY_MAP_C.end_offset() == 3135);
static_assert(opt::TONE_SEQUENCE_B.off + tseq::SIZE == 5340);
