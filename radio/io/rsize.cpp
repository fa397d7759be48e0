// /RSIZE: builds the image files of a personality without a radio, stores their sizes in
// the settings file and removes them.
#include "platform/dosfs.h"
#include "radio/io/build_step.h"
#include "radio/io/qvrio.h"

int rsize_report(const std::string& name) {
  QvrioRun& run = qvrio_run();
  namespace f = settings_field;
  const RoadPaths paths = road_paths(run, name);
  run.settings.set_u32(f::FLASH_IMAGE_SIZE, 0);
  run.settings.set_u32(f::EEPROM_IMAGE_SIZE, 0);
  control_unit_default(run);

  CodecContext ctx = codec_context_for_run(run, 4);
  ctx.image_files_kept = false;  // measured, then removed: no need to wait for the disk
  ImageFiles files;
  if (!personality_to_image_files(ctx, run.settings, paths.personality, name, &files)) return 0;
  const int64_t ee = dosfs_file_length(paths.eeprom);
  const int64_t fl = dosfs_file_length(paths.flash);
  if (ee >= 0) run.settings.set_u32(f::EEPROM_IMAGE_SIZE, static_cast<uint32_t>(ee));
  if (fl >= 0) run.settings.set_u32(f::FLASH_IMAGE_SIZE, static_cast<uint32_t>(fl));
  const int saved = settings_save(run.settings, run.program_dir, run.cl.options.settings_name);
  dosfs_remove(paths.flash);
  dosfs_remove(paths.eeprom);
  return saved;
}
