// The write road of /WSC and /WNC: build the image files for the radio, refuse what the
// radio cannot take, send them, and remove the files unless they are kept.
#include "radio/io/write_road.h"

#include <memory>

#include "platform/dosfs.h"
#include "radio/io/build_step.h"
#include "radio/io/key_encryption.h"
#include "radio/io/processes.h"
#include "radio/io/qvrio.h"
#include "shared/personality/personality.h"
#include "shared/personality/utils.h"

int radio_write_flow(const std::string& name, int write_mode) {
  QvrioRun& run = qvrio_run();
  const RunOptions& o = run.cl.options;
  const RoadPaths paths = road_paths(run, name);
  const bool file_only = o.file_only_radio != FILE_ONLY_NONE;

  int level = 4;
  if (!file_only) {
    if (!write_road_radio_open(run, write_mode, level)) return 0;
  }
  control_unit_default(run);
  CodecContext ctx = codec_context_for_run(run, level);
  int result = personality_to_image_files(ctx, run.settings, paths.personality, name);
  run.cl.options.group_data_needed = ctx.options.group_data_needed;

  if (result && !file_only) {
    // The checks that need the personality's records read it once more (the build works
    // on its own copy).
    auto p = std::make_shared<Personality>();
    if (personality_read(*p, paths.personality, name, run.settings, message_box_sink))
      run.personality = p;
    if (!write_road_switchable_ok(run, paths)) {
      radio_io_message(MSG_WAIT, "Error:  This is a switchable personality and cannot",
                       "be programmed into this radio.");
      write_road_radio_close(run);
      return 0;
    }
    // Key encryption settings the radio cannot hold stop the write before anything is
    // sent; the message says the radio was not programmed.
    if (!key_encryption_settings_check(run)) {
      write_road_radio_close(run);
      if (!o.keep_image_files) {
        dosfs_remove(paths.flash);
        dosfs_remove(paths.eeprom);
      }
      return 0;
    }
    radio_io_message(MSG_STANDBY, "Writing personality to radio.");
    result = write_road_send(run, write_mode, paths);
  }
  if (!file_only) {
    write_road_radio_close(run);
  } else {
    write_road_file_only_extras(run, name);
  }
  if (!o.keep_image_files) {
    dosfs_remove(paths.flash);
    dosfs_remove(paths.eeprom);
  }
  if (!result) {
    radio_io_message(MSG_WAIT, "Error writing radio. ", "Radio not programmed.");
    return 0;
  }
  if (o.end_messages && !file_only) radio_io_message(MSG_WAIT, "Programming of radio complete.");
  return 1;
}
