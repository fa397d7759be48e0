// The read road of /R: the personality out of a connected radio into NAME.QVR, through
// the image files NAME.FL and NAME.EE; and /RHEX, which converts image files already on
// disk.
#include "radio/io/read_road.h"

#include <cstdint>

#include "platform/dosfs.h"
#include "platform/keys.h"
#include "radio/codec/image/image_read.h"
#include "radio/io/build_step.h"
#include "radio/io/processes.h"
#include "radio/io/qvrio.h"
#include "radio/io/session.h"
#include "radio/link/radio_blocks.h"
#include "radio/link/radio_commands.h"
#include "shared/personality/utils.h"

namespace {

constexpr int BAND_UNKNOWN = 255;

// Personality band codes by the radio's band split code 0..15: QVR and Taven radios, and
// the Kolib line. 255: a band split this suite does not know.
constexpr uint8_t BAND_MAP_QVR[16] = {1, 2, 17, 21, 21, 7, 7, 35, 8, 23, 23, 22, 22, 17, 20, 32};
constexpr uint8_t BAND_MAP_KOLIB[16] = {255, 255, 255, 255, 255, 255, 255, 20,
                                        255, 255, 255, 11,  255, 13,  14,  15};

int flash_data_read_step(QvrioRun& run, const std::string& path) {
  radio_io_message(MSG_STANDBY, "Reading Flash data.    Packets received:       ");
  uint32_t packets = 0;
  const LinkStatus s = personality_read_cmd(run.link, path, progress_console_start, &packets);
  if (link_status_ok(s)) return 1;
  link_status_show(s);
  radio_io_message(MSG_WAIT, "Error: Reading Flash Personality", "\t\t Aborting Read Personality");
  return 0;
}

int eeprom_data_read_step(QvrioRun& run, const std::string& path) {
  radio_io_message(MSG_STANDBY, "Reading Eprom data.  Packets received:       ");
  uint32_t packets = 0;
  const LinkStatus s = radio_read_12(run.link, path, progress_console_start, &packets);
  if (link_status_ok(s)) return 1;
  link_status_show(s);
  radio_io_message(MSG_WAIT, "Error: Reading Eprom Personality",
                   "       Aborting Read Personality");
  return 0;
}

// The two image files of a read as they arrive: temporary files beside NAME.EE and
// NAME.FL, put in place only when both parts were read whole, so that a failed read never
// replaces a good image file with a partial one. What is not put in place goes.
class ImageTemporaries {
 public:
  ~ImageTemporaries() {
    for (const std::string& t : {eeprom, flash})
      if (!t.empty()) dosfs_remove(t);
  }
  // False after the message naming the image file that cannot be written.
  bool create(const std::string& eeprom_path, const std::string& flash_path) {
    return make(eeprom_path, eeprom) && make(flash_path, flash);
  }
  // The EEPROM image is private, as a built one is; the flash image an ordinary file.
  bool install(const std::string& eeprom_path, const std::string& flash_path) {
    for (const std::string* path : {&eeprom_path, &flash_path})
      if (!dosfs_replaceable(*path)) return unable_to_open(*path);
    if (!dosfs_temp_install(eeprom, eeprom_path, DOSFS_MODE_PRIVATE))
      return unable_to_open(eeprom_path);
    eeprom.clear();
    if (!dosfs_temp_install(flash, flash_path)) return unable_to_open(flash_path);
    flash.clear();
    return true;
  }
  std::string eeprom, flash;

 private:
  static bool unable_to_open(const std::string& path) {
    radio_io_message(MSG_WAIT, "Error: Unable to open file", path);
    return false;
  }
  static bool make(const std::string& path, std::string& temp) {
    return (dosfs_replaceable(path) && dosfs_temp_create(path, temp)) || unable_to_open(path);
  }
};

// Waits for Y or N at the overwrite question; N at end of input.
bool overwrite_confirmed() {
  radio_io_message(MSG_CHOICE, "File exists. Press 'Y' to overwrite, 'N' to quit.");
  return message_yes_no() == 'Y';
}

}  // namespace

int radio_band_to_personality_band(int radio_type, int band_split_code) {
  const bool kolib = radio_type == 0x60 || radio_type == 0x61;
  int band = BAND_UNKNOWN;
  if (band_split_code >= 0 && band_split_code < 16)
    band = (kolib ? BAND_MAP_KOLIB : BAND_MAP_QVR)[band_split_code];
  if (band == BAND_UNKNOWN)
    radio_io_message(MSG_WAIT, "Error:  Radio's band split is unknown.  ",
                     "        This band split is not supported");
  return band;
}

int radio_personality_read(QvrioRun& run, const std::string& eeprom_path,
                           const std::string& flash_path) {
  ImageTemporaries temps;
  if (!temps.create(eeprom_path, flash_path)) return 0;
  if (!radio_session_open(run)) return 0;
  if (radio_band_to_personality_band(run.radio.radio_type, run.radio.band_split_code) ==
      BAND_UNKNOWN) {
    radio_session_close(run);
    return 0;
  }
  radio_io_message(MSG_STANDBY, "Reading personality from radio.");
  if (flash_data_read_step(run, temps.flash) && eeprom_data_read_step(run, temps.eeprom)) {
    radio_run_code(run);
    radio_session_close(run);
    return temps.install(eeprom_path, flash_path) ? 1 : 0;
  }
  radio_session_close(run);
  return 0;
}

int radio_read_flow(const std::string& name) {
  QvrioRun& run = qvrio_run();
  if (!file_name_check(name)) return 0;
  const RoadPaths paths = road_paths(run, name);
  // A personality that cannot be replaced (read-only, or a directory of that name) is
  // refused before the radio is read, with or without the overwrite question.
  if (!dosfs_replaceable(paths.personality)) {
    radio_io_message(MSG_WAIT, "Error: Unable to open file", paths.personality);
    return 0;
  }
  if (run.cl.options.end_messages && dosfs_exists(paths.personality) && !overwrite_confirmed())
    return 0;
  if (!radio_personality_read(run, paths.eeprom, paths.flash)) return 0;
  radio_io_message(MSG_STANDBY, "Converting personality");
  CodecContext ctx = codec_context_for_run(run, 4);
  const int r = personality_from_images(ctx, run.settings, paths.personality, name, paths.eeprom,
                                        paths.flash);
  // A read that could not be turned into a personality keeps its images, so nothing read
  // from the radio is lost.
  if (r && !run.cl.options.keep_image_files) {
    dosfs_remove(paths.eeprom);
    dosfs_remove(paths.flash);
  }
  if (!r) return 0;
  if (run.cl.options.end_messages) radio_io_message(MSG_WAIT, "Reading radio complete.");
  return 1;
}

int image_files_to_personality(const std::string& image_name, const std::string& name) {
  QvrioRun& run = qvrio_run();
  CodecContext ctx = codec_context_for_run(run, 4);
  return image_files_to_personality_codec(ctx, run.settings, image_name, name);
}
