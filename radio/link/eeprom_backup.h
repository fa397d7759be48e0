// The backup of the radio's EEPROM that every record write and chain move makes before it
// changes anything: the EEPROM from address 0 up to the end of everything the operation
// can touch (the end word, the tables, the EEPROM personality behind them, before and
// after the move) is saved to a backup file first, and the file is removed only when the
// whole operation has succeeded. Whatever interrupts the operation (a silent radio, a
// hang-up, a refused write), the radio's data is then as it was, as intended, or in the
// backup file, which writes it back byte for byte.
//
// A backup file: "EEBK", the radio's 6 serial number bytes (status bytes 20 to 25), the
// big-endian start address (0) and length, two zero bytes, then the EEPROM bytes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "radio/link/eeprom_chain.h"
#include "radio/link/link.h"
#include "radio/link/link_workdir.h"

constexpr size_t EEPROM_BACKUP_HEAD = 16;
constexpr const char* EEPROM_BACKUP_EXT = "EE";
constexpr const char* EEPROM_BACKUP_STEM = "EEBACK";  // EEBACK01.EE ... EEBACK99.EE

// Where the backups go: a DOS directory of the program's choosing (QVRMAINT's work
// directory), or, when none is set, the private work directory that the operation makes
// in the current directory.
void eeprom_backup_dir_set(std::string_view dos_dir);
const std::string& eeprom_backup_dir();

// One operation's backup.
class EepromBackup {
 public:
  explicit EepromBackup(Link& link) : link_(link) {}
  // An operation that saved its backup and did not call done() failed: the file stays
  // and the operator is told where (link_kept_notice).
  ~EepromBackup();
  EepromBackup(const EepromBackup&) = delete;
  EepromBackup& operator=(const EepromBackup&) = delete;

  // Saves EEPROM bytes 0 .. length - 1 into a new backup file (created exclusively,
  // 0600; an existing backup is never replaced). The read's failure, or 51 / 53 when the
  // file cannot be made; nothing has been written to the radio then, and no file stays.
  LinkStatus save(uint32_t length);
  // The first writes of an operation: saves bytes 0 .. min(extent, limit) - 1 as save()
  // does, then runs the planned move of what follows, when there is one.
  LinkStatus save_then_move(uint32_t extent, uint32_t limit, const EepromMovePlan* plan);
  // The operation succeeded: the backup file goes.
  void done();
  const std::string& path() const { return path_; }

 private:
  Link& link_;
  LinkWorkDir work_;
  std::string path_;
  bool saved_ = false;
};

// The backup files in a DOS directory, in name order (DOS paths).
std::vector<std::string> eeprom_backup_files(std::string_view dos_dir);
// Whose data a backup file holds: the radio's on the link (its serial number), another
// radio's, or the file is no whole backup.
enum class EepromBackupOwner { THIS_RADIO, OTHER_RADIO, NOT_A_BACKUP };
EepromBackupOwner eeprom_backup_owner(const Link& link, std::string_view path);
// Writes a backup file back into the radio at its address (EEPROM write, 36-tick status
// wait) and reads it back to compare. 56 for a file that is not a whole backup; the
// write's failure; 22 when the radio holds other bytes afterwards; else 10.
LinkStatus eeprom_backup_restore(Link& link, std::string_view path);
