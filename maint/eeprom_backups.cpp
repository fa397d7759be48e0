// The radio's EEPROM data that QVRMAINT's tracking and encryption writes save before they
// change the radio: kept in the work directory while a write has not ended well, shown
// in a message box when one is kept, and offered for writing back at start-up.
#include "maint/eeprom_backups.h"

#include "maint/maint.h"
#include "maint/maint_session.h"
#include "platform/dosfs.h"
#include "radio/link/eeprom_backup.h"
#include "radio/link/link_status.h"
#include "radio/link/link_workdir.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"

namespace {

constexpr int MESSAGE_ATTR = 14;

void kept_box(const std::string& path) {
  message_box_curses(MESSAGE_ATTR, LINK_KEPT_TEXT, MSGBOX_WAIT, path);
}

// Y or y: true; N or n, or the end of the input: false.
bool write_back_wanted(const std::string& path) {
  message_box_question(MESSAGE_ATTR, MAINT_BACKUP_FOUND_TEXT, path, MAINT_BACKUP_QUESTION);
  for (;;) {
    const int k = read_key();
    if (k == 'Y' || k == 'y') return true;
    if (k == 'N' || k == 'n' || screen_input_ended()) return false;
  }
}

// Writes one backup back into the radio; the file goes once the radio holds its bytes.
int write_back(const std::string& path) {
  Link link;
  if (!maint_session_open(link)) return 0;
  const EepromBackupOwner owner = eeprom_backup_owner(link, path);
  if (owner != EepromBackupOwner::THIS_RADIO) {
    maint_session_close(link);
    message_box_curses(
        MESSAGE_ATTR,
        owner == EepromBackupOwner::OTHER_RADIO ? MAINT_BACKUP_OTHER_RADIO : MAINT_BACKUP_DAMAGED,
        MSGBOX_WAIT, path);
    return 0;
  }
  message_box_curses(MESSAGE_ATTR, "Writing EEPROM data to radio...", MSGBOX_STAND_BY, path);
  const LinkStatus s = eeprom_backup_restore(link, path);
  maint_session_close(link);
  if (!link_status_ok(s)) {
    message_box_curses(MESSAGE_ATTR, link_status_message(s), MSGBOX_WAIT);
    kept_box(path);
    return 0;
  }
  dosfs_remove(path);
  message_box_curses(MESSAGE_ATTR, MAINT_BACKUP_WRITTEN, MSGBOX_WAIT, path);
  return 1;
}

}  // namespace

void maint_backups_install(const std::string& work_dir) {
  eeprom_backup_dir_set(work_dir);
  link_kept_notice_install(kept_box);
}

int maint_backups_offer() {
  int written = 0;
  for (const std::string& path : eeprom_backup_files(maint_program().tracking_dir)) {
    if (write_back_wanted(path)) written += write_back(path);
  }
  return written;
}
