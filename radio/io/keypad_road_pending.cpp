// Keypad data, group data and key encryption until their modules are part of the build.
// A personality without them goes through; one that needs them is refused, so a radio is
// never written with part of its data missing.
#include "radio/io/keypad_road.h"
#include "shared/personality/personality.h"
#include "shared/personality/utils.h"

int keypad_data_make(QvrioRun&, const std::string&, const std::string&, const std::string&) {
  return 0;
}

int group_data_write_step(QvrioRun&, const std::string& group_data_path) {
  if (group_data_path.empty()) return 1;
  radio_io_message(MSG_WAIT, "Error: This process is not available yet:", "group data");
  return 0;
}

int key_encryption_status(QvrioRun& run) {
  if (!run.personality || get(run.personality->options, opt::MAX_KEY_BANK) == 0) return 1;
  radio_io_message(MSG_WAIT, "Error: This process is not available yet:", "key encryption data");
  return 0;
}

int key_encryption_file_create(QvrioRun&, const std::string&) { return 1; }
