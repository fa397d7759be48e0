// The settings record: one 1174-byte record in the settings file (the settings name,
// default "OVRLAY", with ".OVR", in the program directory).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t SETTINGS_SIZE = 1174;

struct PartitionEntry {
  uint8_t units = 0, enabled = 0, reserved = 0, offset = 0;
};

// The in-memory record. The raw bytes are kept so that reserved areas survive a save
// unchanged; the named fields are read from and written to them by offset.
struct SettingsRecord {
  std::array<uint8_t, SETTINGS_SIZE> raw{};

  // Text fields (bounded by their widths).
  std::string text(size_t offset, size_t width) const;
  void set_text(size_t offset, size_t width, std::string_view value);
  uint8_t u8(size_t offset) const { return raw[offset]; }
  void set_u8(size_t offset, uint8_t v) { raw[offset] = v; }
  uint16_t u16(size_t offset) const;
  void set_u16(size_t offset, uint16_t v);
  uint32_t u32(size_t offset) const;
  void set_u32(size_t offset, uint32_t v);
  double f64(size_t offset) const;
  void set_f64(size_t offset, double v);
};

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
constexpr size_t KEYPAD_DIR = 1080, KEYPAD_EXT = 1160, KEYPAD_NAME = 1164,
                 KEYPAD_NAME_WIDTH = 10;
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
