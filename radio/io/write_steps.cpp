/*
 * Measures whether a planned write fits the radio's flash and carries out the sends of the flash
 * image, the EEPROM image and the keypad data. The fit check looks only at file sizes and the
 * facts read from the radio and sends nothing, so a driver can ask about one way of writing and
 * then another. The send steps put up a standby message, run the transfer with a percent callback,
 * and turn the link status into 1 or 0, showing it on failure. They do not undo earlier steps, so
 * the caller has to keep the order and stop at the first 0.
 */
#include "radio/io/write_steps.h"

#include "platform/dosfs.h"
#include "radio/io/keypad_road.h"
#include "radio/io/session.h"
#include "radio/link/radio_blocks.h"
#include "radio/link/radio_commands.h"
#include "shared/personality/utils.h"

namespace {

constexpr uint32_t KEYPAD_DATA_SIZE = 99;  // the keypad data record

// SAME counts as given, so callers must replace it with a real path or an empty one first.
bool given(const std::string& path) {
  return !path.empty() && path != PATH_NONE;
}

// The flash a block of size bytes takes (none for an absent block).
uint64_t flash_block_room(uint32_t size) {
  return size == 0 ? 0 : flash_write_length(size);
}

// The size of a file the fit check needs; false after its message.
bool size_of(const std::string& path, const char* what, uint32_t& size) {
  const int64_t n = dosfs_file_length(path);
  if (n < 0) {
    radio_io_message(MSG_WAIT, what, path);
    return false;
  }
  size = static_cast<uint32_t>(n);
  return true;
}

}  // namespace

int flash_size_check(QvrioRun& run, int mode, const std::string& code_path,
                     const std::string& flash_path, const std::string& adi_path,
                     const std::string& keypad_path) {
  const int type = run.radio.radio_type;
  // The keypad data file is made only when it is sent, so a fixed size is counted. The condition
  // matches the one in keypad_data_write_step.
  const uint32_t k = (type == 'P' && given(keypad_path)) ? KEYPAD_DATA_SIZE : 0;
  uint32_t f = 0, a = 0, r = 0;
  if (given(flash_path) && !size_of(flash_path, "Error - Could not open Flash File", f)) return 0;
  if (given(adi_path) && !size_of(adi_path, "Error - Could not open ADI Code File", a)) return 0;
  // The size code counts units of 65536 bytes: a code of 4 gives 262144, the same figure assumed
  // below when the code is 0.
  uint32_t capacity = static_cast<uint32_t>(run.radio.flash_size_code) * 65536u;
  if (run.radio.flash_size_code == 0) {
    radio_io_message(MSG_WAIT, "Warning: The radio indicates an invalid    ",
                     "flash size. Unable to determine actual size");
    capacity = 262144;
  }
  const uint32_t free_flash = radio_free_flash(run.link.radio);
  if (mode == FIT_BESIDE_CODE && (type == 0x60 || type == 0x61)) return a < free_flash ? 1 : 0;
  // Each block counts as its flash write sends it: its length word and the data, padded
  // to even. Without keypad data and ADI/DSP code that is F + 2 for an even image.
  uint64_t need = flash_block_room(k) + flash_block_room(f) + flash_block_room(a);
  // No message is shown for a 0 here, because the drivers then try the rewrite mode. Only the
  // comparison with the full capacity below reports that the data is too big.
  if (mode == FIT_BESIDE_CODE) return need <= free_flash ? 1 : 0;
  if (mode == FIT_NEW_CODE) {
    if (given(code_path) && !size_of(code_path, "Error - Could not open Radio Code File", r))
      return 0;
    need += r;
  }
  if (need <= capacity) return 1;
  radio_io_message(MSG_WAIT, "Error: The Radio/ADI Code File, Keypad Data and",
                   "flash personality exceed the radio's flash size");
  return 0;
}

int flash_data_write_step(QvrioRun& run, const std::string& path) {
  PercentProgress progress{"Writing flash data.    Percent Transmitted:       "};
  radio_io_message(MSG_STANDBY, progress.words);
  const LinkStatus s = flash_data_write(run.link, path, progress_percent, &progress);
  if (link_status_ok(s)) return 1;
  link_status_show(s);
  return 0;
}

int eeprom_data_write_step(QvrioRun& run, const std::string& path,
                           const std::string& group_data_path) {
  // Group data and the key encryption step come first; if either fails, the EEPROM image is not
  // sent.
  if (!group_data_write_step(run, group_data_path)) return 0;
  if (!key_encryption_status(run)) return 0;
  PercentProgress progress{"Writing Eprom data.    Percent Transmitted:       "};
  radio_io_message(MSG_STANDBY, progress.words);
  const LinkStatus s = eeprom_data_write(run.link, path, progress_percent, &progress);
  if (link_status_ok(s)) return 1;
  link_status_show(s);
  return 0;
}

int keypad_data_write_step(QvrioRun& run, const std::string& keypad_path,
                           const std::string& keypad_data_path) {
  // Nothing to send counts as success, so that the drivers carry on for other radio types and for
  // a keypad setting of NONE.
  if (run.radio.radio_type != 'P' || !given(keypad_path)) return 1;
  namespace f = settings_field;
  const std::string keypad_name = run.settings.text(f::KEYPAD_NAME, f::KEYPAD_NAME_WIDTH);
  if (!keypad_data_make(run, keypad_path, keypad_data_path, keypad_name)) {
    radio_io_message(MSG_WAIT, "Error: Unable to write Keypad Data to radio.");
    return 0;
  }
  PercentProgress progress{"Writing Keypad data.\tPercent Transmitted:       "};
  radio_io_message(MSG_STANDBY, progress.words);
  const LinkStatus s = flash_data_write(run.link, keypad_data_path, progress_percent, &progress);
  // The file goes before the status is looked at, so a failed transfer does not leave it behind
  // unless image files are kept.
  if (!run.cl.options.keep_image_files) dosfs_remove(keypad_data_path);
  if (link_status_ok(s)) return 1;
  link_status_show(s);
  return 0;
}
