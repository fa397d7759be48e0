// The personality's section records: each record is its raw file bytes at the current
// record size, with the fields as offset constants (see fields.h for get/set).
//
// Namespaces of fields (the names used in "sys+48" notation):
//   hdr   PersonalityHeader          sys   SystemRecord
//   tset  TrunkedFrequencySetRecord  tfrq  TrunkedFrequencyRecord
//   vset  ConventionalSetRecord      vch   ConventionalChannelRecord
//   gset  GroupSetRecord             grp   GroupRecord
//   cset  IndividualCallSetRecord    call  IndividualCallRecord
//   pset  PhoneCallSetRecord         pcall PhoneCallRecord
//   atl   AltTonelockRecord
// The radio options block is in options.h.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "shared/personality/fields.h"

// ---- one record ----------------------------------------------------------------------------
// A record of N raw bytes. Edition tells apart records of another edition that have the
// same length (the 3.0 records of print/personality_v3.h), so that they stay types of
// their own.
template <size_t N, class Edition = void>
struct RawRecord {
  static constexpr size_t SIZE = N;
  std::array<uint8_t, N> b{};
};

// ---- the header ---------------------------------------------------------------------------
// A class of its own (declared ahead where only a pointer is needed).
struct PersonalityHeader : RawRecord<200> {};

namespace hdr {
constexpr U8Field KIND{0};
constexpr TextField NAME{1, 11};
constexpr TextField CREATED{12, 10};  // "MM/DD/YY"
constexpr TextField WRITTEN{22, 10};
constexpr U8Field VERSION{32};
constexpr U8Field BAND_CODE{34};
constexpr TextField LAST_PROGRAMMED{35, 10};
constexpr S16Field SYSTEM_COUNT{48};
constexpr U16Field SYSTEM_SIZE{50};
constexpr S16Field GROUP_SET_COUNT{52};
constexpr U16Field GROUP_SET_SIZE{54};
constexpr S16Field GROUP_COUNT{56};
constexpr U16Field GROUP_SIZE{58};
constexpr S16Field CALL_SET_COUNT{60};
constexpr U16Field CALL_SET_SIZE{62};
constexpr S16Field CALL_COUNT{64};
constexpr U16Field CALL_SIZE{66};
constexpr S16Field TRUNKED_SET_COUNT{68};
constexpr U16Field TRUNKED_SET_SIZE{70};
constexpr S16Field TRUNKED_FREQ_COUNT{72};
constexpr U16Field TRUNKED_FREQ_SIZE{74};
constexpr S16Field CONV_SET_COUNT{76};
constexpr U16Field CONV_SET_SIZE{78};
constexpr S16Field CONV_CHANNEL_COUNT{80};
constexpr U16Field CONV_CHANNEL_SIZE{82};
constexpr U16Field OPTIONS_SIZE{84};
constexpr S16Field PHONE_SET_COUNT{86};
constexpr U16Field PHONE_SET_SIZE{88};
constexpr S16Field PHONE_CALL_COUNT{90};
constexpr U16Field PHONE_CALL_SIZE{92};
constexpr S16Field ALT_TONELOCK_COUNT{94};
constexpr U16Field ALT_TONELOCK_SIZE{96};
constexpr U8Field MENU_LENGTH{98};
constexpr U8Field BAND_INDEX{99};
constexpr F64Field BAND_TX_LOW{100};
constexpr F64Field BAND_TX_HIGH{108};
constexpr F64Field BAND_RX_LOW{116};
constexpr F64Field BAND_RX_HIGH{124};
constexpr U8Field BAND_KIND{132};
constexpr U16Field CHECKSUM{198};
constexpr size_t CHECKSUM_SPAN = 198;  // the sum covers bytes 0..197
}  // namespace hdr

constexpr uint8_t PERSONALITY_KIND = 1;
constexpr uint8_t PERSONALITY_VERSION = 20;     // written
constexpr uint8_t PERSONALITY_MIN_VERSION = 4;  // oldest read

// ---- systems --------------------------------------------------------------------------------
using SystemRecord = RawRecord<88>;

namespace sys {
constexpr U8Field NUMBER{0};
constexpr TextField NAME{1, 9};
constexpr U8Field SYSTEM_FLAGS{10};
constexpr TextField FREQ_SET_NAME{11, 9};
constexpr TextField GROUP_SET_NAME{20, 9};
constexpr TextField CALL_SET_NAME{29, 9};
constexpr TextField PHONE_SET_NAME{38, 9};
constexpr U8Field SITE_ID{47};
constexpr U16Field UNIT_ID{48};
constexpr U8Field TYPE{50};
constexpr U8Field FAILSOFT_CHANNEL{51};
constexpr U8Field PRIORITY_SYSTEM{52};
constexpr TextField POWER_LEVEL{53, 4};
constexpr U8Field VOICE_MODE{57};
constexpr U8Field WJ_KEY{58};
constexpr U8Field KEY_BANK{59};
constexpr U8Field VORN83_FLAGS{60};
constexpr U8Field OPT1_QVR1{61};
constexpr U8Field OPT1_QVR2{62};
constexpr U8Field OPT1_TAVEN{63};
constexpr TextField P1_SYSTEM_NAME{64, 9};
constexpr TextField P1_CHANNEL_NAME{73, 9};
constexpr U8Field OPT2_QVR2{82};
constexpr U8Field OPT2_TAVEN{83};
constexpr U8Field TONE_SEQ_FLAGS{84};
constexpr U8Field SYSTEM_SCAN_FLAGS{85};
constexpr U8Field TX_POWER{86};

// Values of TYPE.
constexpr uint8_t TYPE_UNUSED = 0;
constexpr uint8_t TYPE_TRUNKED = 'T';
constexpr uint8_t TYPE_CONVENTIONAL = 'C';
// Bits of SYSTEM_FLAGS.
constexpr int FLAG_EMERGENCY_AUDIO_OFF = 0;
constexpr int FLAG_EMERGENCY_DISPLAY_OFF = 1;
constexpr int FLAG_BACKLIGHT_OFF = 2;
constexpr int FLAG_ALERT_TONES_OFF = 3;
constexpr int FLAG_K83 = 4;
constexpr int FLAG_OLD_LOW_POWER = 5;  // files before version 19
constexpr int FLAG_DTMF = 6;
constexpr int FLAG_PRIORITY_TX_CURRENT = 7;
// Values of TX_POWER.
constexpr uint8_t TX_POWER_LOW = 0, TX_POWER_HIGH = 1, TX_POWER_AUTO = 2;
// VORN83_FLAGS of a new slot and of files before version 6.
constexpr uint8_t VORN83_DEFAULT = 20;
}  // namespace sys

// ---- the fields every set record shares -------------------------------------------------------
namespace setrec {
constexpr TextField NAME{0, 9};
constexpr S16Field MEMBER_COUNT{10};
}  // namespace setrec

// ---- trunked frequency sets and frequencies ----------------------------------------------------
using TrunkedFrequencySetRecord = RawRecord<26>;
namespace tset {
constexpr TextField NAME = setrec::NAME;
constexpr U8Field BAND_CODE{9};
constexpr S16Field MEMBER_COUNT = setrec::MEMBER_COUNT;
constexpr U8Field DEFAULT_SITE_ID{12};
constexpr U8Field CC_LIMIT{13};
constexpr U8Field TRUNKED_SET_FLAGS{14};  // bit 0 preamplifier on
constexpr U8Field BANDWIDTH_FLAGS{24};    // bit 0 12.5 kHz
}  // namespace tset

using TrunkedFrequencyRecord = RawRecord<20>;
namespace tfrq {
constexpr F64Field TX_FREQ{2};
constexpr F64Field RX_FREQ{10};
constexpr U8Field OSC_SHIFT{18};
}  // namespace tfrq

// ---- conventional sets and channels ------------------------------------------------------------
using ConventionalSetRecord = RawRecord<60>;
namespace vset {
constexpr TextField NAME = setrec::NAME;
constexpr U8Field BAND_CODE{9};
constexpr S16Field MEMBER_COUNT = setrec::MEMBER_COUNT;
constexpr TextField PRIORITY1_CHANNEL{22, 9};
constexpr TextField PRIORITY2_CHANNEL{31, 9};
}  // namespace vset

using ConventionalChannelRecord = RawRecord<56>;
namespace vch {
constexpr U8Field NUMBER{0};
constexpr TextField NAME{1, 9};
constexpr F64Field TX_FREQ{10};
constexpr F64Field RX_FREQ{18};
constexpr TextField TX_TONELOCK{26, 6};
constexpr TextField RX_TONELOCK{32, 6};
constexpr U8Field CHANNEL_FLAGS_A{38};
constexpr U8Field CHANNEL_FLAGS_B{39};
constexpr U8Field OSC_SHIFT{40};
constexpr U8Field KEY_SELECT{41};
constexpr TextField TX_OUTSIDE_ADDRESS{42, 3};
constexpr TextField RX_OUTSIDE_ADDRESS{45, 3};
constexpr U8Field QSTAR_CHOICE{48};
constexpr U8Field TONE_ENCODE{49};
constexpr U8Field CHANNEL_BANDWIDTH{50};
constexpr TextField BANDWIDTH_TEXT{51, 5};
}  // namespace vch

// ---- group sets and groups ---------------------------------------------------------------------
using GroupSetRecord = RawRecord<50>;
namespace gset {
constexpr TextField NAME = setrec::NAME;
constexpr S16Field MEMBER_COUNT = setrec::MEMBER_COUNT;
constexpr TextField EMERGENCY_GROUP{12, 9};
constexpr TextField PRIORITY1_GROUP{21, 9};
constexpr TextField PRIORITY2_GROUP{30, 9};
}  // namespace gset

using GroupRecord = RawRecord<18>;
namespace grp {
constexpr U8Field NUMBER{0};
constexpr TextField NAME{1, 9};
constexpr TextField GROUP_ID{10, 5};
constexpr U8Field GROUP_FLAGS{15};
constexpr U8Field GROUP_SCAN_FLAGS{16};
constexpr U8Field KEY_SELECT{17};
}  // namespace grp

// ---- individual calls ------------------------------------------------------------------------
using IndividualCallSetRecord = RawRecord<16>;
namespace cset {
constexpr TextField NAME = setrec::NAME;
constexpr S16Field MEMBER_COUNT = setrec::MEMBER_COUNT;
}  // namespace cset

using IndividualCallRecord = RawRecord<24>;
namespace call {
constexpr U8Field NUMBER{0};
constexpr TextField NAME{1, 9};
constexpr TextField CALL_TYPE{11, 9};
constexpr S16Field LID{20};
constexpr U8Field CALL_FLAGS{22};
}  // namespace call

// ---- phone calls -------------------------------------------------------------------------------
using PhoneCallSetRecord = RawRecord<14>;
namespace pset {
constexpr TextField NAME = setrec::NAME;
constexpr S16Field MEMBER_COUNT = setrec::MEMBER_COUNT;
}  // namespace pset

using PhoneCallRecord = RawRecord<45>;
namespace pcall {
constexpr U8Field NUMBER{0};
constexpr TextField NAME{1, 9};
constexpr U8Field CALL_FLAGS{10};
constexpr TextField PHONE_NUMBER{11, 32};
}  // namespace pcall

// ---- alternate Tonelock ------------------------------------------------------------------------
using AltTonelockRecord = RawRecord<23>;
namespace atl {
constexpr TextField NAME{0, 9};
constexpr TextField TX_CODE{9, 6};
constexpr TextField RX_CODE{15, 6};
constexpr U8Field ALT_TONELOCK_FLAGS{21};  // bit 0 STE, set = No
}  // namespace atl

// ---- programmable menu and wide-scan matrix ----------------------------------------------------
// Menu 1 in bytes 0..19, menu 2 in bytes 20..39; each byte an item code, 0 = no item.
// Codes beyond their item table end the menu like a 0 (menus.h).
struct ProgrammableMenu : RawRecord<40> {
  static constexpr size_t MENU_ITEMS = 20;
};

// 64 rows of 64 cells: cell [i][j] is 1 when system j is scanned while system i is
// selected, 0 when not, 2 where it does not apply.
struct WideScanMatrix : RawRecord<size_t(64) * 64> {
  static constexpr int N = 64;
  static constexpr uint8_t OFF = 0, ON = 1, NOT_APPLICABLE = 2;
  // Indexes outside 0..63 are a caller's fault; they are kept inside the matrix.
  uint8_t& at(int i, int j) { return b[size_t(i & 63) * N + size_t(j & 63)]; }
  uint8_t at(int i, int j) const { return b[size_t(i & 63) * N + size_t(j & 63)]; }
};

static_assert(sizeof(PersonalityHeader) == 200);
static_assert(sizeof(SystemRecord) == 88);
static_assert(sizeof(TrunkedFrequencySetRecord) == 26);
static_assert(sizeof(TrunkedFrequencyRecord) == 20);
static_assert(sizeof(ConventionalSetRecord) == 60);
static_assert(sizeof(ConventionalChannelRecord) == 56);
static_assert(sizeof(GroupSetRecord) == 50);
static_assert(sizeof(GroupRecord) == 18);
static_assert(sizeof(IndividualCallSetRecord) == 16);
static_assert(sizeof(IndividualCallRecord) == 24);
static_assert(sizeof(PhoneCallSetRecord) == 14);
static_assert(sizeof(PhoneCallRecord) == 45);
static_assert(sizeof(AltTonelockRecord) == 23);
static_assert(sizeof(ProgrammableMenu) == 40);
static_assert(sizeof(WideScanMatrix) == 4096);

// Every field lies inside its record.
static_assert(field_inside(PersonalityHeader::SIZE, hdr::CHECKSUM) &&
              field_inside(PersonalityHeader::SIZE, hdr::BAND_KIND));
static_assert(field_inside(SystemRecord::SIZE, sys::TX_POWER) &&
              field_inside(SystemRecord::SIZE, sys::P1_CHANNEL_NAME));
static_assert(field_inside(TrunkedFrequencySetRecord::SIZE, tset::BANDWIDTH_FLAGS));
static_assert(field_inside(TrunkedFrequencyRecord::SIZE, tfrq::OSC_SHIFT));
static_assert(field_inside(ConventionalSetRecord::SIZE, vset::PRIORITY2_CHANNEL));
static_assert(field_inside(ConventionalChannelRecord::SIZE, vch::BANDWIDTH_TEXT));
static_assert(field_inside(GroupSetRecord::SIZE, gset::PRIORITY2_GROUP));
static_assert(field_inside(GroupRecord::SIZE, grp::KEY_SELECT));
static_assert(field_inside(IndividualCallSetRecord::SIZE, cset::MEMBER_COUNT));
static_assert(field_inside(IndividualCallRecord::SIZE, call::CALL_FLAGS));
static_assert(field_inside(PhoneCallSetRecord::SIZE, pset::MEMBER_COUNT));
static_assert(field_inside(PhoneCallRecord::SIZE, pcall::PHONE_NUMBER));
static_assert(field_inside(AltTonelockRecord::SIZE, atl::ALT_TONELOCK_FLAGS));
