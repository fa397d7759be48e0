// The 3.0 personality: the format of personality file versions 4 and 5, with smaller
// records and capacities than the current format, no programmable menu and a 48 x 48
// wide-scan matrix. The suite only reads it (for the 3.0 print utility); the records are
// kept and printed in their 3.0 layout, never converted.
//
// Every record is its raw little-endian file bytes; fields are offset constants read and
// written with get()/set() of shared/personality/fields.h. A PersonalityV3 is about 40 KB:
// allocate it on the heap.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "print/settings_v3.h"
#include "shared/personality/fields.h"
#include "shared/personality/personality.h"
#include "shared/personality/records.h"
#include "shared/personality/utils.h"

// ---- record sizes (as version 5 writes them) and capacities --------------------------------
constexpr size_t V3_SYSTEM_SIZE = 64, V3_GROUP_SET_SIZE = 50, V3_GROUP_SIZE = 18,
                 V3_CALL_SET_SIZE = 16, V3_CALL_SIZE = 24, V3_TRUNKED_SET_SIZE = 24,
                 V3_TRUNKED_FREQ_SIZE = 20, V3_CONV_SET_SIZE = 60, V3_CONV_CHANNEL_SIZE = 42,
                 V3_OPTIONS_SIZE = 2194, V3_PHONE_SET_SIZE = 14, V3_PHONE_CALL_SIZE = 45,
                 V3_ALT_TONELOCK_SIZE = 23;
constexpr int V3_SYSTEM_CAPACITY = 48, V3_GROUP_SET_CAPACITY = 48, V3_GROUP_CAPACITY = 500,
              V3_CALL_SET_CAPACITY = 14, V3_CALL_CAPACITY = 150, V3_TRUNKED_SET_CAPACITY = 48,
              V3_TRUNKED_FREQ_CAPACITY = 150, V3_CONV_SET_CAPACITY = 48,
              V3_CONV_CHANNEL_CAPACITY = 200, V3_PHONE_SET_CAPACITY = 14,
              V3_PHONE_CALL_CAPACITY = 150, V3_ALT_TONELOCK_CAPACITY = 20;
constexpr int V3_SCAN_N = 48;  // the wide-scan matrix is N x N, row stride N bytes

constexpr uint8_t PERSONALITY_V3_VERSION = 5;      // the newest 3.0 version
constexpr uint8_t PERSONALITY_V3_MIN_VERSION = 4;  // the oldest read

// One raw 3.0 record of N bytes.
struct EditionV3;
template <size_t N>
using RecordV3 = RawRecord<N, EditionV3>;
using SystemRecordV3 = RecordV3<V3_SYSTEM_SIZE>;
using GroupSetRecordV3 = RecordV3<V3_GROUP_SET_SIZE>;
using GroupRecordV3 = RecordV3<V3_GROUP_SIZE>;
using CallSetRecordV3 = RecordV3<V3_CALL_SET_SIZE>;
using CallRecordV3 = RecordV3<V3_CALL_SIZE>;
using TrunkedSetRecordV3 = RecordV3<V3_TRUNKED_SET_SIZE>;
using TrunkedFreqRecordV3 = RecordV3<V3_TRUNKED_FREQ_SIZE>;
using ConvSetRecordV3 = RecordV3<V3_CONV_SET_SIZE>;
using ConvChannelRecordV3 = RecordV3<V3_CONV_CHANNEL_SIZE>;
using OptionsBlockV3 = RecordV3<V3_OPTIONS_SIZE>;
using PhoneSetRecordV3 = RecordV3<V3_PHONE_SET_SIZE>;
using PhoneCallRecordV3 = RecordV3<V3_PHONE_CALL_SIZE>;
using AltTonelockRecordV3 = RecordV3<V3_ALT_TONELOCK_SIZE>;

// The wide-scan matrix: cell (i, j) at i * 48 + j.
struct WideScanV3 {
  std::array<uint8_t, size_t(V3_SCAN_N) * V3_SCAN_N> b{};
  uint8_t& at(int i, int j) { return b[size_t(i) * V3_SCAN_N + size_t(j)]; }
  uint8_t at(int i, int j) const { return b[size_t(i) * V3_SCAN_N + size_t(j)]; }
};

// The header is the current 200-byte header (same offsets, fields in hdr::, same
// checksum); its menu length is not used.
struct PersonalityV3 {
  PersonalityHeader header;
  std::array<SystemRecordV3, V3_SYSTEM_CAPACITY> systems;
  std::array<GroupSetRecordV3, V3_GROUP_SET_CAPACITY> group_sets;
  std::array<GroupRecordV3, V3_GROUP_CAPACITY> groups;
  std::array<CallSetRecordV3, V3_CALL_SET_CAPACITY> call_sets;
  std::array<CallRecordV3, V3_CALL_CAPACITY> calls;
  std::array<TrunkedSetRecordV3, V3_TRUNKED_SET_CAPACITY> trunked_sets;
  std::array<TrunkedFreqRecordV3, V3_TRUNKED_FREQ_CAPACITY> trunked_freqs;
  std::array<ConvSetRecordV3, V3_CONV_SET_CAPACITY> conv_sets;
  std::array<ConvChannelRecordV3, V3_CONV_CHANNEL_CAPACITY> conv_channels;
  OptionsBlockV3 options;
  WideScanV3 wide_scan;
  std::array<PhoneSetRecordV3, V3_PHONE_SET_CAPACITY> phone_sets;
  std::array<PhoneCallRecordV3, V3_PHONE_CALL_CAPACITY> phone_calls;
  std::array<AltTonelockRecordV3, V3_ALT_TONELOCK_CAPACITY> alt_tonelocks;
};

// ---- fields of the 3.0 records that the reader touches --------------------------------------
namespace sys3 {
constexpr U8Field NUMBER{0};
constexpr U8Field TYPE{50};             // sys::TYPE_TRUNKED, sys::TYPE_CONVENTIONAL or 0
constexpr U8Field PRIORITY_SYSTEM{52};  // cleared for conventional systems
constexpr TextField POWER_LEVEL{53, 4};
}  // namespace sys3
namespace tset3 {
constexpr U8Field BAND_CODE{9};
}
namespace tfrq3 {
constexpr U8Field OFFSET_CODE{18};
}
namespace vset3 {
constexpr U8Field BAND_CODE{9};
}
namespace vch3 {
constexpr U8Field BYTE_40{40};  // set to 2 in channels of version-4 files
}
// The preset calls inside the radio options block.
namespace call3 {
constexpr U8Field NUMBER{0};
constexpr TextField NAME{11, 9};  // "Ind Call" in a new personality
}
namespace pcall3 {
constexpr U8Field NUMBER{0};
}
namespace opt3 {
constexpr U16Field AGENCY_COUNT{0};
constexpr ArrayField<U16Field> AGENCY_WORDS{{2}, 33, 2};
constexpr BlockArrayField PRESET_CALLS{284, V3_CALL_SIZE, 10};
constexpr BlockArrayField PRESET_PHONE_CALLS{524, V3_PHONE_CALL_SIZE, 10};
}  // namespace opt3

// ---- the sections as the shared walks see them ------------------------------------------------
// The header count of a section clamped to 0..its 3.0 capacity.
int section_count(const PersonalityV3& p, Section s);
// The members a set owns, clamped as set_members of the current edition clamps them.
MemberRange set_members(const PersonalityV3& p, SetKind k, int set);

// ---- routines --------------------------------------------------------------------------------
// Zeroes every section.
void personality_clear_v3(PersonalityV3& p);
// Zeroes system slot `slot` and gives it number slot + 1, type 0 and power text "MAX".
void system_slot_default_v3(SystemRecordV3& r, int slot);
// The starting state of every read: everything zeroed, then kind 1, the settings' band
// code, today's date as created and written, name "NEW", the 48 default system slots and
// the radio options defaults (agency data from the settings).
int personality_new_defaults_v3(PersonalityV3& p, const SettingsRecordV3& settings);

// Band code 6 becomes 21 in the header and in every trunked and conventional set.
int personality_band_fixup_v3(PersonalityV3& p);
// Normalises all 48 rows: unused and conventional systems' rows all 2 (and their priority
// system 0), 2 turned into 0 in trunked rows, other types left, then the diagonal 2.
int scan_matrix_rebuild_v3(PersonalityV3& p);

// 1 when the header's stored checksum matches, else the checksum message and 0.
int personality_header_checksum_ok_v3(const PersonalityHeader& h, MessageSink sink = message_box_sink);

// Reads the 3.0 personality file at path (a DOS path) into p: the defaults, the header
// checks (checksum, kind, version 4..5, in that order), the sections in file order with
// the header's record sizes, the version-4 fix-ups, the matrix rebuild and the band
// fix-up. The header's name becomes `name` unless it is "PCTMP001". A count beyond a
// section's capacity, a record size beyond its slot or an options size beyond 2194
// refuses the file with that section's message. The file is read into a scratch record:
// p is replaced only when the whole read succeeded. 1 loaded; 0 after one waiting message
// through sink.
int personality_read_v3(PersonalityV3& p, std::string_view path, std::string_view name,
                        const SettingsRecordV3& settings, MessageSink sink = message_box_sink);
