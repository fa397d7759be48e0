// The settings record and its file: read raw, repaired where fields are empty, and
// written back whole.
#include "shared/personality/settings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dosfs.h"
#include "shared/personality/utils.h"

namespace f = settings_field;

bool settings_refresh_personality_dir = false;

// ---- defaults, fix-up, file ------------------------------------------------------------------
namespace {

struct TextField {
  size_t offset, width;
};
const TextField EXTENSIONS[] = {{f::PHONE_CALL_EXT, f::EXT_WIDTH},
                                {f::PERSONALITY_EXT, f::EXT_WIDTH},
                                {f::FREQ_SET_EXT, f::EXT_WIDTH},
                                {f::GROUP_SET_EXT, f::EXT_WIDTH},
                                {f::ICALL_EXT, f::EXT_WIDTH}};
const char* const DEFAULT_EXTENSIONS[] = {"QPH", "QVR", "TFQ", "QGR", "QSX"};

bool field_empty(const SettingsRecord& s, size_t offset) {
  return s.raw[offset] == 0;
}

// dir + "\BIN" (without doubling the backslash of a root).
std::string bin_dir(const std::string& dir) {
  return dir.back() == '\\' ? dir + "BIN" : dir + "\\BIN";
}

void set_band_data(SettingsRecord& s, const BandLimits& b) {
  s.set_u8(f::BAND_KIND, static_cast<uint8_t>(b.kind));
  s.set_u8(f::BAND_INDEX, static_cast<uint8_t>(b.index));
  s.set_f64(f::BAND_TX_LOW, b.tx_low);
  s.set_f64(f::BAND_TX_HIGH, b.tx_high);
  s.set_f64(f::BAND_RX_LOW, b.rx_low);
  s.set_f64(f::BAND_RX_HIGH, b.rx_high);
}

}  // namespace

const PartitionEntry SETTINGS_DEFAULT_PARTITIONS[settings_field::PARTITION_COUNT] = {
    {2, 1, 0, 0},   {2, 1, 0, 8},   {2, 1, 0, 16},  {2, 1, 0, 24},  {2, 1, 0, 32},
    {6, 1, 0, 56},  {2, 1, 0, 64},  {3, 1, 0, 76},  {2, 1, 0, 84},  {11, 1, 0, 128},
    {2, 1, 0, 136}, {2, 1, 0, 144}, {1, 0, 0, 148}, {2, 1, 0, 156}, {2, 1, 0, 164},
};

// The current directory in DOS form; the root of the current drive when it cannot be
// expressed.
std::string settings_current_dir() {
  std::string dir;
  if (!dosfs_current_dir(dir) || dir.size() < 2)
    dir = std::string(1, dosfs_current_drive()) + ":\\";
  return dir;
}

namespace {

// The drive whose "\QZ\POOL" the defaults use: the drive of dir, except that a drive
// whose directory is the host root (Z: = / of the default map) would put the pool at the
// root of the host, so C: takes it then (unless C: is the host root too).
char pool_drive(const std::string& dir) {
  std::string host;
  if (dir[0] == 'C' || !dosfs_drive_dir(dir[0], host) || host != "/") return dir[0];
  if (!dosfs_drive_dir('C', host) || host == "/") return dir[0];
  return 'C';
}

}  // namespace

std::string settings_pool_dir(const std::string& dir) {
  const std::string qz = std::string(1, pool_drive(dir)) + ":\\QZ";
  const std::string pool = qz + "\\POOL";
  if (!dosfs_is_dir(pool)) {
    dosfs_make_dir(qz);
    dosfs_make_dir(pool);
  }
  return pool;
}

int settings_defaults(SettingsRecord& s) {
  const std::string cur = settings_current_dir();
  const std::string pool = settings_pool_dir(cur);
  const std::string bin = bin_dir(cur);
  s.raw.fill(0);
  s.set_u8(f::VALID, 1);
  settings_default_dirs(s, cur, pool);
  for (size_t i = 0; i < std::size(EXTENSIONS); ++i)
    s.set_text(EXTENSIONS[i].offset, EXTENSIONS[i].width, DEFAULT_EXTENSIONS[i]);
  s.set_text(f::RADIO_CODE_DIR, f::DIR_WIDTH, bin);
  s.set_text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH, "SAME");
  s.set_text(f::RADIO_CODE_EXT, f::EXT_WIDTH, "BIN");
  s.set_text(f::ADI_CODE_DIR, f::DIR_WIDTH, bin);
  s.set_text(f::ADI_CODE_NAME, f::ADI_CODE_NAME_WIDTH, "SAME");
  s.set_text(f::ADI_CODE_EXT, f::EXT_WIDTH, "ADI");
  s.set_text(f::KEYPAD_DIR, f::DIR_WIDTH, cur);
  s.set_text(f::KEYPAD_EXT, f::EXT_WIDTH, "CUK");
  s.set_text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH, "NONE");
  s.set_u8(f::COM_PORT, '1');
  s.set_u8(f::BAND_CODE, 20);
  BandLimits band;
  band_limits(20, band);
  set_band_data(s, band);
  settings_default_partitions(s);
  return 1;
}

int settings_fixup(SettingsRecord& s) {
  if (settings_refresh_personality_dir)
    s.set_text(f::PERSONALITY_DIR, f::DIR_WIDTH, settings_current_dir());

  // A record without its personality directory or an extension of the five file kinds
  // takes them from a new default record.
  bool missing = field_empty(s, f::PERSONALITY_DIR);
  for (const TextField& e : EXTENSIONS) missing = missing || field_empty(s, e.offset);
  if (missing) {
    SettingsRecord d;
    settings_defaults(d);
    if (field_empty(s, f::PERSONALITY_DIR))
      s.set_text(f::PERSONALITY_DIR, f::DIR_WIDTH, d.text(f::PERSONALITY_DIR, f::DIR_WIDTH));
    for (const TextField& e : EXTENSIONS)
      if (field_empty(s, e.offset)) s.set_text(e.offset, e.width, d.text(e.offset, e.width));
  }

  if (field_empty(s, f::RADIO_CODE_DIR)) {
    s.set_text(f::RADIO_CODE_EXT, f::EXT_WIDTH, "BIN");
    s.set_text(f::RADIO_CODE_DIR, f::DIR_WIDTH, settings_current_dir());
  }
  if (field_empty(s, f::RADIO_CODE_NAME))
    s.set_text(f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH, "SAME");
  if (field_empty(s, f::ADI_CODE_DIR)) {
    s.set_text(f::ADI_CODE_EXT, f::EXT_WIDTH, "ADI");
    s.set_text(f::ADI_CODE_DIR, f::DIR_WIDTH, s.text(f::RADIO_CODE_DIR, f::DIR_WIDTH));
  }
  if (field_empty(s, f::ADI_CODE_NAME))
    s.set_text(f::ADI_CODE_NAME, f::ADI_CODE_NAME_WIDTH, "NONE");
  if (field_empty(s, f::KEYPAD_DIR)) {
    s.set_text(f::KEYPAD_EXT, f::EXT_WIDTH, "CUK");
    s.set_text(f::KEYPAD_DIR, f::DIR_WIDTH, s.text(f::PERSONALITY_DIR, f::DIR_WIDTH));
  }
  if (field_empty(s, f::KEYPAD_NAME)) s.set_text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH, "NONE");

  if (s.u8(f::VALID) == 0) {
    BandLimits band;
    if (band_limits(s.u8(f::BAND_CODE), band)) set_band_data(s, band);
  }
  return 1;
}

std::string settings_path(std::string_view program_dir, std::string_view name) {
  std::string path;
  path_build(path, program_dir, name, "OVR");
  return path;
}

bool settings_file_read(std::string_view path, std::span<uint8_t> raw, bool exact_length) {
  if (path.empty()) return false;
  const int64_t size = static_cast<int64_t>(raw.size());
  const int64_t length = dosfs_file_length(path);
  if (length < 0 || length > size || (exact_length && length != size)) return false;
  std::vector<uint8_t> bytes;
  if (!dosfs_read_file(path, bytes, raw.size() + 1) || bytes.size() > raw.size()) return false;
  if (exact_length && bytes.size() != raw.size()) return false;
  std::copy(bytes.begin(), bytes.end(), raw.begin());
  return true;
}

bool settings_file_write(std::string_view path, std::span<const uint8_t> bytes) {
  return !path.empty() && dosfs_write_file(path, bytes);
}

int settings_load(SettingsRecord& s, std::string_view program_dir, std::string_view name) {
  // A missing, unreadable or over-long file gives the defaults; a shorter one fills only
  // the front of the record.
  if (!settings_file_read(settings_path(program_dir, name), s.raw, false)) settings_defaults(s);
  return settings_fixup(s);
}

int settings_save(SettingsRecord& s, std::string_view program_dir, std::string_view name) {
  std::array<uint8_t, SETTINGS_SIZE> out = s.raw;
  out[f::VALID] = 1;
  if (!settings_file_write(settings_path(program_dir, name), out)) return 0;
  s.set_u8(f::VALID, 1);
  return 1;
}
