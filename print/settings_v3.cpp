// The 3.0 settings record and its file: loaded only at its exact length, defaults
// otherwise, applied to the working variables and written back whole.
#include "print/settings_v3.h"

#include "platform/dosfs.h"
#include "shared/personality/utils.h"

namespace f = settings_field;

static_assert(f::RADIO_CODE_EXT + f::EXT_WIDTH <= SETTINGS_SIZE_V3,
              "the 3.0 record holds the fields up to the radio code extension");
static_assert(f::PARTITION_TABLE + 4 * f::PARTITION_COUNT <= SETTINGS_SIZE_V3);

namespace {

// The fields that have a working variable.
struct WorkingField {
  size_t offset, width;
  std::string SettingsWorkingV3::*member;
};
const WorkingField WORKING_FIELDS[] = {
    {f::FREQ_SET_DIR, f::DIR_WIDTH, &SettingsWorkingV3::freq_set_dir},
    {f::GROUP_SET_DIR, f::DIR_WIDTH, &SettingsWorkingV3::group_set_dir},
    {f::PERSONALITY_DIR, f::DIR_WIDTH, &SettingsWorkingV3::personality_dir},
    {f::ICALL_DIR, f::DIR_WIDTH, &SettingsWorkingV3::icall_dir},
    {f::PHONE_CALL_DIR, f::DIR_WIDTH, &SettingsWorkingV3::phone_call_dir},
    {f::PHONE_CALL_EXT, f::EXT_WIDTH, &SettingsWorkingV3::phone_call_ext},
    {f::PERSONALITY_EXT, f::EXT_WIDTH, &SettingsWorkingV3::personality_ext},
    {f::FREQ_SET_EXT, f::EXT_WIDTH, &SettingsWorkingV3::freq_set_ext},
    {f::GROUP_SET_EXT, f::EXT_WIDTH, &SettingsWorkingV3::group_set_ext},
    {f::ICALL_EXT, f::EXT_WIDTH, &SettingsWorkingV3::icall_ext},
    {f::RADIO_CODE_DIR, f::DIR_WIDTH, &SettingsWorkingV3::radio_code_dir},
    {f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH, &SettingsWorkingV3::radio_code_name},
    {f::RADIO_CODE_EXT, f::EXT_WIDTH, &SettingsWorkingV3::radio_code_ext},
};

struct DefaultText {
  size_t offset, width;
  const char* text;
};
const DefaultText DEFAULT_TEXTS[] = {
    {f::PHONE_CALL_EXT, f::EXT_WIDTH, "QPN"},
    {f::PERSONALITY_EXT, f::EXT_WIDTH, "QVR"},
    {f::FREQ_SET_EXT, f::EXT_WIDTH, "QFQ"},
    {f::GROUP_SET_EXT, f::EXT_WIDTH, "QGR"},
    {f::ICALL_EXT, f::EXT_WIDTH, "QSX"},
    {f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH, "SAME"},
    {f::RADIO_CODE_EXT, f::EXT_WIDTH, "BIN"},
};

}  // namespace

std::string settings_path_v3(std::string_view program_dir) {
  return settings_path(program_dir, SETTINGS_NAME_V3);
}

int settings_defaults_v3(SettingsV3& s) {
  SettingsRecordV3& r = s.record;
  const std::string cur = settings_current_dir();
  const std::string pool = settings_pool_dir(cur);
  settings_default_dirs(r, cur, pool);
  for (const DefaultText& t : DEFAULT_TEXTS) r.set_text(t.offset, t.width, t.text);
  r.set_text(f::RADIO_CODE_DIR, f::DIR_WIDTH, s.program_dir);
  r.set_u8(f::COM_PORT, '1');
  r.set_u8(f::BAND_CODE, 20);
  r.set_u8(f::BAND_KIND, 2);
  settings_default_partitions(r);
  return 1;
}

int settings_apply_v3(SettingsV3& s) {
  for (const WorkingField& w : WORKING_FIELDS)
    s.working.*w.member = s.record.text(w.offset, w.width);
  if (s.working.radio_code_dir.empty()) {
    s.working.radio_code_ext = "BIN";
    s.working.radio_code_dir = s.program_dir;
  }
  return 1;
}

namespace {

// The settings file is absent, or is a 3.0 record: the only files a save may write.
bool settings_file_ours(const std::string& path) {
  return !dosfs_exists(path) || dosfs_file_length(path) == static_cast<int64_t>(SETTINGS_SIZE_V3);
}

}  // namespace

int settings_load_v3(SettingsV3& s) {
  const std::string path = settings_path_v3(s.program_dir);
  // Only a file of exactly the record's length is read: a shorter or longer one (a
  // current-edition record among them) gives the defaults, and is never written.
  if (!settings_file_read(path, s.record.raw, true)) {
    s.file_writable = path.empty() || !dosfs_exists(path);
    settings_defaults_v3(s);
  } else {
    s.file_writable = true;
  }
  return settings_apply_v3(s);
}

int settings_save_v3(SettingsV3& s) {
  for (const WorkingField& w : WORKING_FIELDS)
    s.record.set_text(w.offset, w.width, s.working.*w.member);
  s.record.set_u8(f::VALID, 0);
  const std::string path = settings_path_v3(s.program_dir);
  // Checked again at the save: a settings file that appeared since the load is kept too.
  if (path.empty() || !s.file_writable || !settings_file_ours(path)) return 0;
  return settings_file_write(path, s.record.raw) ? 1 : 0;
}
