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
constexpr size_t SYSTEM_SIZE_V3 = 64, GROUP_SET_SIZE_V3 = 50, GROUP_SIZE_V3 = 18,
                 CALL_SET_SIZE_V3 = 16, CALL_SIZE_V3 = 24, TRUNKED_SET_SIZE_V3 = 24,
                 TRUNKED_FREQ_SIZE_V3 = 20, CONV_SET_SIZE_V3 = 60, CONV_CHANNEL_SIZE_V3 = 42,
                 OPTIONS_SIZE_V3 = 2194, PHONE_SET_SIZE_V3 = 14, PHONE_CALL_SIZE_V3 = 45,
                 ALT_TONELOCK_SIZE_V3 = 23;
constexpr int SYSTEM_CAPACITY_V3 = 48, GROUP_SET_CAPACITY_V3 = 48, GROUP_CAPACITY_V3 = 500,
              CALL_SET_CAPACITY_V3 = 14, CALL_CAPACITY_V3 = 150, TRUNKED_SET_CAPACITY_V3 = 48,
              TRUNKED_FREQ_CAPACITY_V3 = 150, CONV_SET_CAPACITY_V3 = 48,
              CONV_CHANNEL_CAPACITY_V3 = 200, PHONE_SET_CAPACITY_V3 = 14,
              PHONE_CALL_CAPACITY_V3 = 150, ALT_TONELOCK_CAPACITY_V3 = 20;
constexpr int SCAN_N_V3 = 48;  // the wide-scan matrix is N x N, row stride N bytes

constexpr uint8_t PERSONALITY_VERSION_V3 = 5;      // the newest 3.0 version
constexpr uint8_t PERSONALITY_MIN_VERSION_V3 = 4;  // the oldest read

// One raw 3.0 record of N bytes.
struct EditionV3;
template <size_t N>
using RecordV3 = RawRecord<N, EditionV3>;
using SystemRecordV3 = RecordV3<SYSTEM_SIZE_V3>;
using GroupSetRecordV3 = RecordV3<GROUP_SET_SIZE_V3>;
using GroupRecordV3 = RecordV3<GROUP_SIZE_V3>;
using CallSetRecordV3 = RecordV3<CALL_SET_SIZE_V3>;
using CallRecordV3 = RecordV3<CALL_SIZE_V3>;
using TrunkedSetRecordV3 = RecordV3<TRUNKED_SET_SIZE_V3>;
using TrunkedFreqRecordV3 = RecordV3<TRUNKED_FREQ_SIZE_V3>;
using ConvSetRecordV3 = RecordV3<CONV_SET_SIZE_V3>;
using ConvChannelRecordV3 = RecordV3<CONV_CHANNEL_SIZE_V3>;
using OptionsBlockV3 = RecordV3<OPTIONS_SIZE_V3>;
using PhoneSetRecordV3 = RecordV3<PHONE_SET_SIZE_V3>;
using PhoneCallRecordV3 = RecordV3<PHONE_CALL_SIZE_V3>;
using AltTonelockRecordV3 = RecordV3<ALT_TONELOCK_SIZE_V3>;

// The wide-scan matrix: cell (i, j) at i * 48 + j.
struct WideScanV3 {
  std::array<uint8_t, size_t(SCAN_N_V3) * SCAN_N_V3> b{};
  uint8_t& at(int i, int j) { return b[size_t(i) * SCAN_N_V3 + size_t(j)]; }
  uint8_t at(int i, int j) const { return b[size_t(i) * SCAN_N_V3 + size_t(j)]; }
};

// The header is the current 200-byte header (same offsets, fields in hdr::, same
// checksum); its menu length is not used.
struct PersonalityV3 {
  PersonalityHeader header;
  std::array<SystemRecordV3, SYSTEM_CAPACITY_V3> systems;
  std::array<GroupSetRecordV3, GROUP_SET_CAPACITY_V3> group_sets;
  std::array<GroupRecordV3, GROUP_CAPACITY_V3> groups;
  std::array<CallSetRecordV3, CALL_SET_CAPACITY_V3> call_sets;
  std::array<CallRecordV3, CALL_CAPACITY_V3> calls;
  std::array<TrunkedSetRecordV3, TRUNKED_SET_CAPACITY_V3> trunked_sets;
  std::array<TrunkedFreqRecordV3, TRUNKED_FREQ_CAPACITY_V3> trunked_freqs;
  std::array<ConvSetRecordV3, CONV_SET_CAPACITY_V3> conv_sets;
  std::array<ConvChannelRecordV3, CONV_CHANNEL_CAPACITY_V3> conv_channels;
  OptionsBlockV3 options;
  WideScanV3 wide_scan;
  std::array<PhoneSetRecordV3, PHONE_SET_CAPACITY_V3> phone_sets;
  std::array<PhoneCallRecordV3, PHONE_CALL_CAPACITY_V3> phone_calls;
  std::array<AltTonelockRecordV3, ALT_TONELOCK_CAPACITY_V3> alt_tonelocks;
};

// ---- fields of the 3.0 records that the reader touches --------------------------------------
namespace sys_v3 {
constexpr U8Field NUMBER{0};
constexpr U8Field TYPE{50};             // sys::TYPE_TRUNKED, sys::TYPE_CONVENTIONAL or 0
constexpr U8Field PRIORITY_SYSTEM{52};  // cleared for conventional systems
constexpr TextField POWER_LEVEL{53, 4};
}  // namespace sys_v3
namespace tset_v3 {
constexpr U8Field BAND_CODE{9};
}
namespace tfrq_v3 {
constexpr U8Field OFFSET_CODE{18};
}
namespace vset_v3 {
constexpr U8Field BAND_CODE{9};
}
namespace vch_v3 {
constexpr U8Field BYTE_40{40};  // set to 2 in channels of version-4 files
}
// The preset calls inside the radio options block.
namespace call_v3 {
constexpr U8Field NUMBER{0};
constexpr TextField NAME{11, 9};  // "Ind Call" in a new personality
}  // namespace call_v3
namespace pcall_v3 {
constexpr U8Field NUMBER{0};
}
namespace opt_v3 {
constexpr U16Field AGENCY_COUNT{0};
constexpr ArrayField<U16Field> AGENCY_WORDS{{2}, 33, 2};
constexpr BlockArrayField PRESET_CALLS{284, CALL_SIZE_V3, 10};
constexpr BlockArrayField PRESET_PHONE_CALLS{524, PHONE_CALL_SIZE_V3, 10};
}  // namespace opt_v3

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
int personality_header_checksum_ok_v3(const PersonalityHeader& h,
                                      MessageSink sink = message_box_sink);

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
