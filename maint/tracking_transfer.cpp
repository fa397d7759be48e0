// Tracking data between files and the radio: Read Tracking Data stores the radio's
// tracking object in a file, Write Tracking Data checks a file and sends it.
#include <cstdio>
#include <string>
#include <vector>

#include "maint/maint.h"
#include "maint/maint_session.h"
#include "maint/tracking_editor.h"
#include "maint/transfer_dialog.h"
#include "platform/dosfs.h"
#include "radio/link/eeprom_chain.h"
#include "radio/link/link_status.h"
#include "radio/link/radio_blocks.h"
#include "radio/link/tracking_records.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

// Shared by both helpers below.
constexpr int MESSAGE_ATTR = 14;
constexpr uint8_t ROM_GENERATION_CHECKED = 6;
constexpr size_t IDENTITY_FAMILY = 5;
constexpr size_t OLD_ID_AT = 4;  // a table id in the older byte order: 0D 00
constexpr uint8_t TRACKING_ID = 0x0D;

void box(const std::string& line1, const std::string& line2 = {}) {
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_WAIT, line2);
}
void notice(const std::string& line1, const std::string& line2 = {}) {
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_STAND_BY, line2);
}
// The format comes in at run time, so it must hold exactly one %s. Text beyond 127 characters is
// cut; an 80-byte DOS path in the longest format used here, which adds 18 characters, needs 98.
std::string with_path(const char* format, const std::string& path) {
  char line[128];
  std::snprintf(line, sizeof line, format, path.c_str());
  return line;
}

// Needs an open session and closes it itself before the message when it refuses, so a caller that
// gets true must return without closing again.
bool kolib_refused(Link& link) {
  const uint8_t type = radio_type(link.radio);
  if (type != 0x60 && type != 0x61) return false;
  maint_session_close(link);
  box("Kolib radios are not supported", "in maintenance functions");
  return true;
}

// These are the types family_matches knows; a type added only here would still be refused for
// families 1 and 2.
bool valid_radio_type(uint8_t type) {
  return type == 68 || type == 69 || type == 70 || type == 80;
}

// Board family 1 carries the QVR types, family 2 the Taven; others are not checked.
bool family_matches(uint8_t family, uint8_t type) {
  if (family == 1) return type == 68 || type == 69 || type == 70;
  if (family == 2) return type == 80;
  return true;
}

// The tracking check of the radio (it repairs a reversed table id there); its result
// does not decide anything.
void radio_tracking_check(Link& link) {
  notice("Checking Radio Tracking Data");
  TrackingCheck check;
  tracking_check(link, check);
}

// Both dialog actions build their path here, so a name stored by the read is found again by the
// write.
std::string tracking_path(const std::string& name) {
  std::string path;
  path_build(path, maint_program().tracking_dir, name, "TRK");
  return path;
}

const TransferDialogText READ_TEXT{"Read Tracking Data", "Enter a filename for the Tracking Data",
                                   "readtrk.hlp"};
const TransferDialogText WRITE_TEXT{"Write Tracking Data",
                                    "Enter the filename of the Tracking Data", "writetrk.hlp"};

}  // namespace

int tracking_read_radio(const std::string& path) {
  // Both clears come before the session opens, so they take effect even if the read then fails.
  tracking_clear();
  tracking_form_clear();
  Link link;
  if (!maint_session_open(link)) return 0;
  if (kolib_refused(link)) return 0;
  radio_tracking_check(link);
  notice("Reading Tracking Data from Radio");
  // The status is kept so that the session is closed before the error box is shown.
  const LinkStatus s = tracking_region_read(link, path, nullptr);
  maint_session_close(link);
  if (s != LINK_OK) {
    // The status says what failed: the radio, or the file (51: it cannot be created).
    box("Error reading Tracking Data from Radio.", link_status_message(s));
    return 0;
  }
  return 1;
}

int tracking_write_radio(const std::string& path) {
  // The length is asked for separately because the read below stops at TRK_RECORD_SIZE: a 305-byte
  // file would give 304 bytes and look complete.
  const int64_t length = dosfs_file_length(path);
  std::vector<uint8_t> file;
  if (length < 0 || !dosfs_read_file(path, file, TRK_RECORD_SIZE)) {
    box("Error opening Tracking Data file.", path);
    return 0;
  }
  // No tracking record is longer than 304 bytes: a longer file is not sent cut short.
  if (length > static_cast<int64_t>(TRK_RECORD_SIZE)) {
    box(TRACKING_MSG_DAMAGED, path);
    return 0;
  }
  // Bytes 0D 00 at offsets 4 and 5 become 00 0D; a file already in that order has 0 at offset 4
  // and is left alone. This must stay after the length test, or a shortened buffer would replace a
  // longer file.
  if (file.size() > OLD_ID_AT + 1 && file[OLD_ID_AT] == TRACKING_ID) {
    file[OLD_ID_AT] = 0;
    file[OLD_ID_AT + 1] = TRACKING_ID;
    // The corrected bytes go back to disk because the sends below take the path, not this buffer.
    // The replaced file ends up with mode 0600 even if it was wider.
    if (!dosfs_write_file(path, file, 0600)) {
      box("Error opening Tracking Data file.", path);
      return 0;
    }
  }
  // A file too short to hold the type byte, even an empty one, gets type 0, which the next test
  // refuses.
  const uint8_t type = file.size() > TRK_RADIO_TYPE ? file[TRK_RADIO_TYPE] : 0;
  if (!valid_radio_type(type)) {
    box("Invalid Radio Type defined in Tracking Data File",
        "Fix Tracking Data file by editing the radio type. ");
    return 0;
  }
  // The file's own checks are finished by now, so a bad file never causes a session to be opened.
  Link link;
  if (!maint_session_open(link)) return 0;
  if (kolib_refused(link)) return 0;
  if (!family_matches(link.radio.info.identity[IDENTITY_FAMILY], type)) {
    box("Error: Tracking Data is not the correct radio",
        "type. Check the Tracking Data's radio type.");
    maint_session_close(link);
    return 0;
  }
  radio_tracking_check(link);
  notice("Writing Tracking Data to radio...", path);
  // ROM generation 6 takes the checked write, every other value the plain record write. Both
  // branches leave the session open for the single close below.
  const LinkStatus s = radio_rom_generation(link.radio) == ROM_GENERATION_CHECKED
                           ? tracking_file_write_checked(link, path, true)
                           : eeprom_record_file_write(link, path, 1);
  maint_session_close(link);
  if (!link_status_ok(s)) {
    char line[32];
    std::snprintf(line, sizeof line, " Error = %d ", s);
    box("Error writing Tracking Data to Radio.", line);
    return 0;
  }
  return 1;
}

int tracking_read_dialog_action(const std::string& name) {
  const std::string path = tracking_path(name);
  // The question appears only when the name exists; answering no returns 0 without a message and
  // without touching the radio.
  if (dosfs_exists(path) && !transfer_overwrite_confirmed()) return 0;
  // After a link error the user sees two boxes: the specific one from tracking_read_radio, then
  // this one naming the file.
  if (!tracking_read_radio(path)) {
    box("Error - Reading Tracking Data from radio", with_path("to file - %s.", path));
    return 0;
  }
  box("Reading Tracking Data successful. Tracking Data", with_path("stored in file - %s.", path));
  maint_menu_redraw();
  return 1;
}

int tracking_write_dialog_action(const std::string& name) {
  const std::string path = tracking_path(name);
  // A directory of that name also fails here, since only a regular file counts.
  if (!dosfs_is_file(path)) {
    box("Error - Tracking Data File does not exist.", path);
    return 0;
  }
  if (!tracking_write_radio(path)) {
    box("Error - Writing Tracking Data to radio.", with_path("File - %s.", path));
    return 0;
  }
  box(with_path("Tracking Data - %s", path), "successfully written to radio.");
  box("If the size of the tracking data file has changed, rewrite",
      "the feature enc. file and personality to the radio.");
  return 1;
}

// The result is the dialog's constant 1 and does not tell whether a transfer succeeded.
int tracking_read_dialog(std::string_view selected) {
  return transfer_dialog_run(READ_TEXT, selected, tracking_read_dialog_action);
}
int tracking_write_dialog(std::string_view selected) {
  return transfer_dialog_run(WRITE_TEXT, selected, tracking_write_dialog_action);
}
