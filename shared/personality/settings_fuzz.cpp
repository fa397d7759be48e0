// Any bytes as the settings file OVRLAY.OVR (or made the record's length): the record loads
// (defaults for a file too long), saved and loaded again it comes back as it was, and every
// directory, name and extension it holds builds a path of bounded length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/fuzz_scratch.h"
#include "shared/personality/settings.h"
#include "shared/personality/utils.h"

namespace f = settings_field;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_scratch_drive("settings_fuzz");
  // A first byte with its low bit set makes the rest a file of the record's length.
  if (size == 0) return 0;
  std::vector<uint8_t> file(data + 1, data + size);
  if (data[0] & 1) file.resize(SETTINGS_SIZE, 0);
  if (!fuzz_put_file("C:\\OVRLAY.OVR", file)) std::abort();
  SettingsRecord s, again;
  if (settings_load(s, "C:\\") != 1) std::abort();
  if (settings_save(s, "C:\\") != 1) std::abort();
  if (settings_load(again, "C:\\") != 1 || again.raw != s.raw) std::abort();
  const struct {
    size_t dir, name, name_width, ext;
  } paths[] = {
      {f::RADIO_CODE_DIR, f::RADIO_CODE_NAME, f::RADIO_CODE_NAME_WIDTH, f::RADIO_CODE_EXT},
      {f::ADI_CODE_DIR, f::ADI_CODE_NAME, f::ADI_CODE_NAME_WIDTH, f::ADI_CODE_EXT},
      {f::KEYPAD_DIR, f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH, f::KEYPAD_EXT},
      {f::PERSONALITY_DIR, f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH, f::PERSONALITY_EXT},
  };
  for (const auto& p : paths) {
    std::string path;
    path_build(path, s.text(p.dir, f::DIR_WIDTH), s.text(p.name, p.name_width),
               s.text(p.ext, f::EXT_WIDTH));
    if (path.size() > f::DIR_WIDTH + 1 + p.name_width + 1 + f::EXT_WIDTH) std::abort();
  }
  return 0;
}
