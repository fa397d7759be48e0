// The settings record: one 1174-byte record in the settings file (the settings name,
// default "OVRLAY", with ".OVR", in the program directory).
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "shared/personality/utils.h"

constexpr size_t SETTINGS_SIZE = 1174;

struct PartitionEntry {
  uint8_t units = 0, enabled = 0, reserved = 0, offset = 0;
};

// The bytes of a settings record of N bytes. The raw bytes are kept so that reserved
// areas survive a save unchanged; the named fields are read from and written to them by
// offset. A field reaching past the record reads as empty or 0 and is not written.
// The current record and the 3.0 one (print/settings_v3.h) are both of this kind.
template <size_t N>
struct SettingsBytes {
  static constexpr size_t SIZE = N;
  std::array<uint8_t, N> raw{};

  // Text fields (bounded by their widths and by the record).
  std::string text(size_t offset, size_t width) const {
    if (offset >= N) return std::string();
    return fixed_text(raw.data() + offset, width < N - offset ? width : N - offset);
  }
  void set_text(size_t offset, size_t width, std::string_view value) {
    if (offset >= N) return;
    fixed_text_set(raw.data() + offset, width < N - offset ? width : N - offset, value);
  }
  uint8_t u8(size_t offset) const { return offset < N ? raw[offset] : 0; }
  void set_u8(size_t offset, uint8_t v) {
    if (offset < N) raw[offset] = v;
  }
  uint16_t u16(size_t offset) const { return static_cast<uint16_t>(le(offset, 2)); }
  void set_u16(size_t offset, uint16_t v) { set_le(offset, 2, v); }
  uint32_t u32(size_t offset) const { return static_cast<uint32_t>(le(offset, 4)); }
  void set_u32(size_t offset, uint32_t v) { set_le(offset, 4, v); }
  double f64(size_t offset) const {
    const uint64_t bits = le(offset, 8);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  void set_f64(size_t offset, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    set_le(offset, 8, bits);
  }

 private:
  // Little-endian values of n bytes.
  uint64_t le(size_t offset, size_t n) const {
    if (offset > N || n > N - offset) return 0;
    uint64_t v = 0;
    for (size_t i = n; i-- > 0;) v = (v << 8) | raw[offset + i];
    return v;
  }
  void set_le(size_t offset, size_t n, uint64_t v) {
    if (offset > N || n > N - offset) return;
    for (size_t i = 0; i < n; ++i) raw[offset + i] = static_cast<uint8_t>(v >> (8 * i));
  }
};

// The current record (a class of its own, so that it can be declared ahead).
struct SettingsRecord : SettingsBytes<SETTINGS_SIZE> {};

// Field offsets and widths.
namespace settings_field {
constexpr size_t VALID = 0;
constexpr size_t FREQ_SET_DIR = 2, GROUP_SET_DIR = 82, PERSONALITY_DIR = 162, ICALL_DIR = 242,
                 PHONE_CALL_DIR = 322, DIR_WIDTH = 80;
constexpr size_t PHONE_CALL_EXT = 402, PERSONALITY_EXT = 406, FREQ_SET_EXT = 410,
                 GROUP_SET_EXT = 414, ICALL_EXT = 418, EXT_WIDTH = 4;
constexpr size_t COM_PORT = 422, BAND_CODE = 423, BAND_KIND = 424;
constexpr size_t AGENCY_COUNT = 426, AGENCY_WORDS = 428, AGENCY_WORD_COUNT = 33;
constexpr size_t BAND_INDEX = 605, BAND_TX_LOW = 606, BAND_TX_HIGH = 614, BAND_RX_LOW = 622,
                 BAND_RX_HIGH = 630;
constexpr size_t RADIO_MODEL = 638, RADIO_HARDWARE = 639, FLASH_IMAGE_SIZE = 640,
                 EEPROM_IMAGE_SIZE = 644, RADIO_ANSWERED = 648;
constexpr size_t CONTROL_UNIT_CHOICE = 813, PARTITION_TABLE = 814, PARTITION_COUNT = 15;
constexpr size_t RADIO_CODE_DIR = 894, RADIO_CODE_NAME = 974, RADIO_CODE_NAME_WIDTH = 9,
                 RADIO_CODE_EXT = 983;
constexpr size_t ADI_CODE_DIR = 987, ADI_CODE_NAME = 1067, ADI_CODE_NAME_WIDTH = 9,
                 ADI_CODE_EXT = 1076;
constexpr size_t KEYPAD_DIR = 1080, KEYPAD_EXT = 1160, KEYPAD_NAME = 1164, KEYPAD_NAME_WIDTH = 10;
}  // namespace settings_field

// Set by TRAXO3's /D: settings_fixup then takes the current directory as the
// personality directory.
extern bool settings_refresh_personality_dir;

// The default partition table (shared with the 3.0 settings record).
extern const PartitionEntry SETTINGS_DEFAULT_PARTITIONS[settings_field::PARTITION_COUNT];
// The current directory in DOS form; the root of the current drive when it cannot be
// expressed.
std::string settings_current_dir();
// "<d>:\QZ\POOL" on the drive of dir (on C: when that drive is the host root and C: is
// not), made (both levels) when missing; failures ignored.
std::string settings_pool_dir(const std::string& dir);

// ---- what both editions' records share ------------------------------------------------
// The directories of the defaults: the pool for the four set and call directories, the
// current directory for the personalities.
template <size_t N>
void settings_default_dirs(SettingsBytes<N>& s, const std::string& current,
                           const std::string& pool) {
  namespace f = settings_field;
  for (size_t dir : {f::FREQ_SET_DIR, f::GROUP_SET_DIR, f::ICALL_DIR, f::PHONE_CALL_DIR})
    s.set_text(dir, f::DIR_WIDTH, pool);
  s.set_text(f::PERSONALITY_DIR, f::DIR_WIDTH, current);
}
// The default partition table into the record.
template <size_t N>
void settings_default_partitions(SettingsBytes<N>& s) {
  namespace f = settings_field;
  for (size_t i = 0; i < f::PARTITION_COUNT; ++i) {
    const PartitionEntry& e = SETTINGS_DEFAULT_PARTITIONS[i];
    const size_t at = f::PARTITION_TABLE + 4 * i;
    s.set_u8(at, e.units);
    s.set_u8(at + 1, e.enabled);
    s.set_u8(at + 2, e.reserved);
    s.set_u8(at + 3, e.offset);
  }
}
// Reads the settings file at path (a DOS path) into raw: a file no longer than the record
// fills its front (with exact_length, only a file of exactly the record's length is
// taken). False, raw untouched, when the file is missing, unreadable or of another length.
bool settings_file_read(std::string_view path, std::span<uint8_t> raw, bool exact_length);
// Replaces the settings file at path atomically with bytes. False when it could not be
// written.
bool settings_file_write(std::string_view path, std::span<const uint8_t> bytes);

int settings_defaults(SettingsRecord& s);
int settings_fixup(SettingsRecord& s);
// Reads <program_dir>\<name>.OVR, or makes the defaults; then the fix-up. Returns 1.
int settings_load(SettingsRecord& s, std::string_view program_dir,
                  std::string_view name = "OVRLAY");
// Sets valid to 1 and replaces the file atomically. 1 when written, 0 when it could not be
// written (no message is shown).
int settings_save(SettingsRecord& s, std::string_view program_dir,
                  std::string_view name = "OVRLAY");
// The DOS path of the settings file.
std::string settings_path(std::string_view program_dir, std::string_view name);
