// Any bytes as the 3.0 settings file: only a file of the record's exact length is taken
// (defaults otherwise, and a save leaves such a file as it is); the working values are the
// record's fields, and saved and loaded again the record comes back as it was but for its
// first byte, which a save clears.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/dosfs.h"
#include "platform/fuzz_scratch.h"
#include "print/settings_v3.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_scratch_drive("settings_v3_fuzz");
  // A first byte with its low bit set makes the rest a file of the record's length.
  if (size == 0) return 0;
  std::vector<uint8_t> file(data + 1, data + size);
  if (data[0] & 1) file.resize(SETTINGS_SIZE_V3, 0);
  if (!fuzz_put_file("C:\\OVRLAY.OVR", file)) std::abort();
  SettingsV3 s;
  s.program_dir = "C:";
  if (settings_load_v3(s) != 1) std::abort();
  if (file.size() == SETTINGS_SIZE_V3 &&
      !std::equal(s.record.raw.begin(), s.record.raw.end(), file.begin()))
    std::abort();
  if (s.working.personality_dir !=
      s.record.text(settings_field::PERSONALITY_DIR, settings_field::DIR_WIDTH))
    std::abort();
  if (file.size() != SETTINGS_SIZE_V3) {
    // Not a 3.0 record: the 3.0 programs never write it, and it stays as it was.
    std::vector<uint8_t> after;
    if (settings_save_v3(s) != 0 || !dosfs_read_file("C:\\OVRLAY.OVR", after) || after != file)
      std::abort();
    return 0;
  }
  if (settings_save_v3(s) != 1) std::abort();
  SettingsV3 again;
  again.program_dir = "C:";
  if (settings_load_v3(again) != 1) std::abort();
  if (again.record.raw != s.record.raw) std::abort();
  // Text of a full-width field without its NUL is cut by one byte at the save; what the
  // second load reads back is stable from then on.
  SettingsRecordV3 stable = again.record;
  if (settings_save_v3(again) != 1 || settings_load_v3(again) != 1 ||
      again.record.raw != stable.raw)
    std::abort();
  return 0;
}
