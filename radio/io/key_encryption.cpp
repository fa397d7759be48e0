// Key encryption data: the file made from the personality's key settings, the check of
// those settings, and the radio's table 170 brought in line with them.
#include "radio/io/key_encryption.h"

#include <memory>

#include "platform/dosfs.h"
#include "radio/io/build_step.h"
#include "radio/io/keypad_road.h"
#include "radio/io/session.h"
#include "radio/link/eeprom_chain.h"
#include "radio/link/radio_commands.h"
#include "shared/personality/personality.h"
#include "shared/personality/utils.h"

namespace {

constexpr uint8_t SUB_HEADER_LENGTH = 4;
// The offset counts the 4-byte sub-header as well: 4 + 128 = 132 = 0x84.
constexpr uint8_t DATA_OFFSET_WITH_BANKS = 0x84;  // the 128-byte fixed part
constexpr uint32_t TRACKING_ROOM = 2 + 72;        // the end word and a tracking record
constexpr uint32_t EEPROM_UNIT = 1024;
constexpr uint32_t EEPROM_BYTES_TAVEN = 8192;
constexpr uint32_t EEPROM_BYTES_OTHER = 2048;

int io_sink(int type, std::string_view line1, std::string_view line2) {
  return radio_io_message(type, line1, line2);
}

int banks_of(const Personality& p) {
  return get(p.options, opt::MAX_KEY_BANK);
}
int key_size_of(const Personality& p) {
  return get(p.options, opt::KEY_SIZE);
}

// What the radio's EEPROM holds: as the radio reports it, or by its type without one.
uint32_t eeprom_bytes_of(const QvrioRun& run) {
  // A code other than 0 counts units of 1024 bytes, so code 2 means 2048. Code 0 falls back to the
  // radio type.
  const uint8_t code = radio_eeprom_size_code(run.link.radio);
  if (code != 0) return code * EEPROM_UNIT;
  return run.radio.radio_type == 'P' ? EEPROM_BYTES_TAVEN : EEPROM_BYTES_OTHER;
}

bool radio_without_tables(const QvrioRun& run) {
  return run.radio.rom_generation == 6 || run.radio.flash_size_code < 4;
}

void unsupported_warning() {
  radio_io_message(MSG_WAIT, "Warning: Radio code does not support",
                   "writing the Key Encryption data.");
}

}  // namespace

// With no banks this still returns the 128 of the fixed part, although such a file has no data;
// callers have to treat 0 banks apart, as those here do.
int key_encryption_data_length(int max_key_bank, int key_size) {
  return (key_size + 2) * max_key_bank * KEY_ENCRYPTION_RECORDS_PER_BANK +
         KEY_ENCRYPTION_FIXED_PART;
}

// The last header byte holds 7 x (key_size + 2): 70 for size 8 and 126 for size 16. From key size
// 35 the product passes 255 and no longer fits the byte, so settings should pass
// key_encryption_settings_valid before they get here.
std::vector<uint8_t> key_encryption_bytes(int max_key_bank, int key_size) {
  const bool banks = max_key_bank > 0;
  std::vector<uint8_t> b = {
      0x00,
      0x00,
      0xFF,
      0xFF,
      static_cast<uint8_t>(KEY_ENCRYPTION_TABLE_ID >> 8),
      static_cast<uint8_t>(KEY_ENCRYPTION_TABLE_ID),
      SUB_HEADER_LENGTH,
      banks ? DATA_OFFSET_WITH_BANKS : SUB_HEADER_LENGTH,
      static_cast<uint8_t>(max_key_bank),
      static_cast<uint8_t>(banks ? KEY_ENCRYPTION_RECORDS_PER_BANK * (key_size + 2) : 0)};
  // The length covers only the data after the ten header bytes, so it is added to the present
  // size: 10 + 268 = 278 for 2 banks of size 8.
  if (banks)
    b.resize(b.size() + static_cast<size_t>(key_encryption_data_length(max_key_bank, key_size)), 0);
  return b;
}

bool key_encryption_settings_valid(int max_key_bank, int key_size, uint32_t eeprom_bytes) {
  if (max_key_bank == 0) return true;
  if (key_size != 8 && key_size != 16) return false;
  // The ten header bytes count too. In 2048 bytes, 2048 - 74 = 1974 are free: 26 banks of size 8
  // need 10 + 1820 + 128 = 1958 and fit, 27 need 2028 and do not.
  const uint32_t object =
      10u + static_cast<uint32_t>(key_encryption_data_length(max_key_bank, key_size));
  // The first comparison keeps the unsigned subtraction from wrapping to a huge limit when the
  // EEPROM size is tiny.
  return eeprom_bytes > TRACKING_ROOM && object <= eeprom_bytes - TRACKING_ROOM;
}

int key_encryption_settings_check(QvrioRun& run) {
  if (!run.personality) return 1;
  const Personality& p = *run.personality;
  if (key_encryption_settings_valid(banks_of(p), key_size_of(p), eeprom_bytes_of(run))) return 1;
  radio_io_message(MSG_WAIT, "Error: Invalid Key Encryption settings in",
                   "       personality. Radio not programmed.");
  return 0;
}

std::string key_encryption_path(const QvrioRun& run, const Personality& p) {
  namespace f = settings_field;
  // The file is named after the personality's header, not after the name by which the personality
  // file was found.
  const std::string name = get(p.header, hdr::NAME);
  if (!file_base_name_check(name, io_sink)) return {};
  std::string path;
  path_build(path, run.settings.text(f::PERSONALITY_DIR, f::DIR_WIDTH), name, "KEY");
  return path;
}

int key_encryption_file_write(const Personality& p, const std::string& path) {
  radio_io_message(MSG_STANDBY, "Creating Key Encryption Data.");
  const std::vector<uint8_t> bytes = key_encryption_bytes(banks_of(p), key_size_of(p));
  // The file replaces any old one whole; it holds key encryption data, so only its owner
  // may read it.
  if (path.empty() || !dosfs_write_file(path, bytes, 0600)) {
    radio_io_message(MSG_WAIT, "Error: Can not create Key Encryption Data.");
    return 0;
  }
  return 1;
}

// A personality read here stays local: run.personality is left empty, so later steps still see a
// run without records.
int key_encryption_file_create(QvrioRun& run, const std::string& name) {
  std::shared_ptr<Personality> p = run.personality;
  if (!p) {
    // The file-only road has not read the personality's records: read them here.
    p = std::make_shared<Personality>();
    if (!personality_read(*p, road_paths(run, name).personality, name, run.settings, io_sink))
      return 0;
  }
  if (!key_encryption_settings_valid(banks_of(*p), key_size_of(*p), eeprom_bytes_of(run))) {
    radio_io_message(MSG_WAIT, "Error: Can not create Key Encryption Data.");
    return 0;
  }
  const std::string path = key_encryption_path(run, *p);
  if (path.empty()) return 0;
  return key_encryption_file_write(*p, path);
}

// Callers that test only for zero treat result 2, the radio code not taking the table, as success.
// key_encryption_status does so, and the rest of the write goes on.
int key_encryption_write(QvrioRun& run, const std::string& path, bool keep) {
  radio_io_message(MSG_STANDBY, "Writing Key Encryption Data to radio");
  const LinkStatus s = eeprom_record_file_write(run.link, path, 1);
  // The file goes before the status is looked at, so a failed write leaves no key file behind
  // either, unless keep is set.
  if (!keep) dosfs_remove(path);
  if (link_status_ok(s)) return 1;
  if (s == 21) {
    unsupported_warning();
    return 2;
  }
  radio_io_message(MSG_WAIT, "Error: Writing Key Encryption Data to radio.");
  link_status_show(s);
  return 0;
}

int key_encryption_erase(QvrioRun& run) {
  const LinkStatus s = eeprom_tables_move(run.link, KEY_ENCRYPTION_TABLE_ID);
  if (link_status_ok(s)) return 1;
  radio_io_message(MSG_WAIT, "Error: Erasing Key Encryption Data from radio.");
  return 0;
}

// Decides between leaving, erasing and writing the table. Settings are checked before the first
// exchange with the radio, so invalid ones return 0 with nothing sent.
int key_encryption_status(QvrioRun& run) {
  if (radio_without_tables(run)) return 1;
  // Without the personality's records nothing is known of its keys: the radio's table is
  // left as it is.
  if (!run.personality) return 1;
  const Personality& p = *run.personality;
  const int banks = banks_of(p), key_size = key_size_of(p);
  if (!key_encryption_settings_check(run)) return 0;

  uint16_t address = 0, length = 0;
  const LinkStatus s =
      eeprom_table_descriptor_read(run.link, KEY_ENCRYPTION_TABLE_ID, address, length);
  // No table in the radio and none wanted: already in line.
  if (s == LINK_NO_DATA && banks == 0) return 1;
  // Status 21 means the radio code does not support the table. That is no failure; the warning
  // appears only when the personality has key banks that will now be missing.
  if (s == 21) {
    if (banks > 0) unsupported_warning();
    return 1;
  }
  if (!link_status_ok(s) && s != LINK_NO_DATA) {
    radio_io_message(MSG_WAIT, "Error: Reading Key Encryption Data status from radio.");
    return 0;
  }
  // The radio does have a table here, since the case without one returned above.
  if (banks == 0) return key_encryption_erase(run);
  // Only the length is compared, not the contents: a table of the right size keeps the data it
  // holds. For 2 banks of size 8 the expected length is 268, so a table of 198 is replaced by a
  // new one filled with zeros.
  if (s == LINK_NO_DATA || length != key_encryption_data_length(banks, key_size)) {
    const std::string path = key_encryption_path(run, p);
    if (path.empty() || !key_encryption_file_write(p, path)) return 0;
    if (!key_encryption_write(run, path, run.cl.options.keep_image_files != 0)) return 0;
  }
  return 1;
}
