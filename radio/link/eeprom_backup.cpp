// The EEPROM backup of the record writes and chain moves, its files and its write-back.
#include "radio/link/eeprom_backup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dosfs.h"
#include "radio/link/radio_blocks.h"
#include "radio/link/radio_commands.h"

namespace {

// Saves the EEPROM from address 0 upward to a numbered file before an operation writes to the
// radio, and can write such a file back. EepromBackup ties the file to the operation: save()
// creates it, done() removes it, and a destructor that still finds saved_ set leaves it in place.
// The shared g_dir decides between a chosen directory and the private one in work_. Both the owner
// check and the restore take a file only through backup_read.
constexpr uint8_t MAGIC[4] = {'E', 'E', 'B', 'K'};
constexpr size_t SERIAL_AT = 4;
constexpr size_t ADDRESS_AT = 10;
constexpr size_t LENGTH_AT = 12;
constexpr uint16_t READ_BLOCK = 256;
constexpr int NUMBERED_MAX = 99;

std::string g_dir;

uint16_t be16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// EEPROM bytes [address, address + length) into out, in blocks the radio answers at once.
LinkStatus eeprom_range_read(Link& link, uint32_t address, uint32_t length,
                             std::vector<uint8_t>& out) {
  // A length of 600 is read as 256, 256 and 88 bytes. out has its full size from the start, so its
  // size says nothing about success; only LINK_OK does.
  out.assign(length, 0);
  for (uint32_t done = 0; done < length;) {
    const uint16_t n = static_cast<uint16_t>(std::min<uint32_t>(READ_BLOCK, length - done));
    LinkStatus s =
        eeprom_read_block(link, static_cast<uint16_t>(address + done), n, out.data() + done);
    if (s != LINK_OK) return s;
    done += n;
  }
  return LINK_OK;
}

std::string numbered_name(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "%s%02d.%s", EEPROM_BACKUP_STEM, n, EEPROM_BACKUP_EXT);
  return name;
}

std::string in_dir(std::string_view dir, std::string_view name) {
  std::string p(dir);
  if (!p.empty() && p.back() != '\\' && p.back() != ':') p += '\\';
  p += name;
  return p;
}

// Reads a whole backup file: its header checked, its data in data. False for anything
// that is not one.
bool backup_read(std::string_view path, std::vector<uint8_t>& head, std::vector<uint8_t>& data) {
  std::vector<uint8_t> all;
  if (!dosfs_read_file(path, all) || all.size() < EEPROM_BACKUP_HEAD) return false;
  if (!std::equal(std::begin(MAGIC), std::end(MAGIC), all.begin())) return false;
  // The size must match exactly, so a truncated or lengthened file is refused: length bytes 04 00
  // mean 1024 and call for a file of 1040 bytes. head and data stay untouched on refusal.
  const size_t length = be16(all.data() + LENGTH_AT);
  if (length == 0 || all.size() != EEPROM_BACKUP_HEAD + length) return false;
  head.assign(all.begin(), all.begin() + EEPROM_BACKUP_HEAD);
  data.assign(all.begin() + EEPROM_BACKUP_HEAD, all.end());
  return true;
}

}  // namespace

void eeprom_backup_dir_set(std::string_view dos_dir) {
  g_dir = dos_dir;
}
const std::string& eeprom_backup_dir() {
  return g_dir;
}

EepromBackup::~EepromBackup() {
  if (!saved_) return;
  // g_dir is consulted again here, so it must not change between save() and destruction. keep()
  // gets the bare file name: substr drops the directory and the backslash that in_dir put behind
  // it.
  if (g_dir.empty()) {
    work_.keep(path_.substr(work_.dir().size() + 1));
  } else {
    link_kept_notice(path_);
  }
}

LinkStatus EepromBackup::save_then_move(uint32_t extent, uint32_t limit,
                                        const EepromMovePlan* plan) {
  const LinkStatus s = save(std::min(extent, limit));
  // The move starts only once the backup is stored; a failed save ends the operation with the
  // radio unwritten.
  if (s != LINK_OK || plan == nullptr) return s;
  return eeprom_move_run(link_, *plan);
}

LinkStatus EepromBackup::save(uint32_t length) {
  // The status block names the radio the data belongs to.
  LinkStatus s = radio_status_read(link_);
  if (!link_status_ok(s)) return s;
  std::vector<uint8_t> bytes;
  s = eeprom_range_read(link_, 0, length, bytes);
  if (s != LINK_OK) return s;
  std::string dir = g_dir;
  if (dir.empty()) {
    s = work_.open();
    if (s != LINK_OK) return s;
    dir = work_.dir();
  }
  std::vector<uint8_t> file(EEPROM_BACKUP_HEAD, 0);
  std::copy(std::begin(MAGIC), std::end(MAGIC), file.begin());
  const uint8_t* serial = radio_serial_bytes(link_.radio);
  std::copy(serial, serial + RADIO_ST_IDENTITY_SIZE, file.begin() + SERIAL_AT);
  file[ADDRESS_AT] = 0;
  file[ADDRESS_AT + 1] = 0;
  file[LENGTH_AT] = static_cast<uint8_t>(length >> 8);
  file[LENGTH_AT + 1] = static_cast<uint8_t>(length);
  file.insert(file.end(), bytes.begin(), bytes.end());

  // A name that exists or cannot be created leads to the next number, so an earlier backup is
  // never replaced. When all 99 fail, the result is LINK_OPEN_FAILED.
  for (int n = 1; n <= NUMBERED_MAX; ++n) {
    const std::string path = in_dir(dir, numbered_name(n));
    if (dosfs_exists(path)) continue;
    DosFile f;
    if (!f.create_work(path)) continue;  // taken meanwhile: the next name
    if (!f.write(file)) {
      // saved_ is still false here, so the destructor does not announce the partial file that is
      // being removed.
      f.abandon();
      dosfs_remove(path);
      return LINK_WRITE_FAILED;
    }
    f.commit();
    path_ = path;
    saved_ = true;
    return LINK_OK;
  }
  return LINK_OPEN_FAILED;
}

void EepromBackup::done() {
  if (!saved_) return;
  dosfs_remove(path_);
  saved_ = false;
}

std::vector<std::string> eeprom_backup_files(std::string_view dos_dir) {
  std::vector<std::string> names, out;
  dosfs_list(dos_dir, EEPROM_BACKUP_EXT, names);
  const size_t stem = std::strlen(EEPROM_BACKUP_STEM);
  // Only the name's beginning is compared; whether the content is a whole backup is for
  // eeprom_backup_owner to find out.
  for (const std::string& name : names)
    if (name.compare(0, stem, EEPROM_BACKUP_STEM) == 0) out.push_back(in_dir(dos_dir, name));
  return out;
}

EepromBackupOwner eeprom_backup_owner(const Link& link, std::string_view path) {
  std::vector<uint8_t> head, data;
  if (!backup_read(path, head, data)) return EepromBackupOwner::NOT_A_BACKUP;
  // The serial number comes from what link.radio already holds. No status is read here, so the
  // caller must have done that before.
  const uint8_t* serial = radio_serial_bytes(link.radio);
  return std::equal(serial, serial + RADIO_ST_IDENTITY_SIZE, head.begin() + SERIAL_AT)
             ? EepromBackupOwner::THIS_RADIO
             : EepromBackupOwner::OTHER_RADIO;
}

LinkStatus eeprom_backup_restore(Link& link, std::string_view path) {
  std::vector<uint8_t> head, data;
  if (!backup_read(path, head, data)) return LINK_BAD_FILE;
  const uint16_t address = be16(head.data() + ADDRESS_AT);
  LinkStatus s = eeprom_write_block(link, data.data(), static_cast<uint16_t>(data.size()), address);
  // A completed write is not reported as LINK_OK but as a status of its own, hence link_status_ok
  // here and the plain comparison after the read.
  if (!link_status_ok(s)) return s;
  std::vector<uint8_t> back;
  s = eeprom_range_read(link, address, static_cast<uint32_t>(data.size()), back);
  if (s != LINK_OK) return s;
  return back == data ? LINK_RADIO_PROGRAMMED : LINK_RADIO_EEPROM_ERROR;
}
