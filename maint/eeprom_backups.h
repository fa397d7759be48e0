// QVRMAINT's EEPROM backups: every tracking or encryption write saves the radio's EEPROM
// in the work directory MAINT before it changes the radio and removes the file when it
// has succeeded; a failed write leaves it there and says so in a message box. At
// start-up each backup found is offered for writing back.
#pragma once
#include <string>

inline constexpr const char* MAINT_BACKUP_FOUND_TEXT =
    "EEPROM data of an interrupted write is kept in";
inline constexpr const char* MAINT_BACKUP_QUESTION =
    "Press 'Y' to write it back to the radio, 'N' to keep it.";
inline constexpr const char* MAINT_BACKUP_WRITTEN = "The radio's EEPROM data was written back from";
inline constexpr const char* MAINT_BACKUP_OTHER_RADIO =
    "Error: This EEPROM data is another radio's:";
inline constexpr const char* MAINT_BACKUP_DAMAGED = "Error: This EEPROM data file is damaged:";

// Backups go to work_dir (DOS form); a kept one is shown in the message box "The radio's
// EEPROM data is kept in" / its path.
void maint_backups_install(const std::string& work_dir);
// For each backup in the work directory: the question (N at the end of the input); on Y
// a radio session, the serial number checked, the data written back and read back, and
// the file removed. Another radio's data, a damaged file or a failed write keep the
// file (after their message). The number of backups written back.
int maint_backups_offer();
