// Group data: the radio's table 172, sent from GDATA.DAT in the program directory when
// the personality needs it and the radio has none. Its failures warn and never stop the
// write.
#include "platform/dosfs.h"
#include "radio/io/key_encryption.h"
#include "radio/io/keypad_road.h"
#include "radio/io/session.h"
#include "radio/link/eeprom_chain.h"
#include "radio/link/radio_commands.h"
#include "shared/personality/utils.h"

namespace {
constexpr size_t GROUP_DATA_FIXED_PART = 32;
}  // namespace

std::vector<uint8_t> group_data_default_bytes() {
  std::vector<uint8_t> b = {0x00,
                            0x00,
                            0xFF,
                            0xFF,
                            static_cast<uint8_t>(GROUP_DATA_TABLE_ID >> 8),
                            static_cast<uint8_t>(GROUP_DATA_TABLE_ID),
                            0x04,
                            static_cast<uint8_t>(GROUP_DATA_FIXED_PART + 4),
                            0x00,
                            0x00};
  b.resize(b.size() + GROUP_DATA_FIXED_PART, 0);
  return b;
}

int group_data_write_step(QvrioRun& run, const std::string& path) {
  if (run.radio.rom_generation == 6 || run.radio.flash_size_code < 4) return 1;
  uint16_t address = 0, length = 0;
  LinkStatus s = eeprom_table_descriptor_read(run.link, GROUP_DATA_TABLE_ID, address, length);
  if (!link_status_ok(s) && s != 21 && s != LINK_NO_DATA) {
    radio_io_message(MSG_WAIT, "Error: Reading Group Data status from radio.");
    return 0;
  }
  if (s == 21) {
    if (!path.empty())
      radio_io_message(MSG_WAIT, "Warning: Radio code does not support", "writing the Group Data.");
    return 1;
  }
  if (length != 0 || path.empty()) return 1;  // the radio keeps the group data it has
  // The group data is key material: its file is private.
  if (!dosfs_exists(path)) dosfs_write_file(path, group_data_default_bytes(), DOSFS_MODE_PRIVATE);
  s = eeprom_record_file_write(run.link, path, 1);
  if (link_status_ok(s)) return 1;
  link_status_show(s);
  radio_io_message(MSG_WAIT, "Warning: Error writing Group Data to radio.",
                   "Aborting writing of the Group Data.");
  return 1;
}
