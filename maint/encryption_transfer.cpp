// Encryption data between files and the radio: Read Encryption Data stores the radio's
// encryption object in a file, Write Encryption Data sends a file through ENCRYPT.TMP in
// the form the radio's generation needs.
#include <cstdio>
#include <string>

#include "maint/encryption_editor.h"
#include "maint/encryption_file.h"
#include "maint/maint.h"
#include "maint/maint_session.h"
#include "maint/transfer_dialog.h"
#include "platform/dosfs.h"
#include "radio/link/eeprom_chain.h"
#include "radio/link/link_status.h"
#include "radio/link/radio_blocks.h"
#include "radio/link/tracking_records.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
constexpr uint8_t ROM_GENERATION_BARE = 6;

void box(const std::string& line1, const std::string& line2 = {}) {
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_WAIT, line2);
}
// format must hold exactly one %s. The buffer cuts the line at 127 characters, so a very long path
// loses its tail.
std::string with_path(const char* format, const std::string& path) {
  char line[128];
  std::snprintf(line, sizeof line, format, path.c_str());
  return line;
}

// The Please Stand By box of the read, with the count of bytes received so far.
void received_show(uint32_t count, bool known) {
  // Both forms have the same length for counts up to 999999: %-6u pads to the six columns that the
  // other form leaves blank.
  char line[64];
  if (known)
    std::snprintf(line, sizeof line, "Reading Encryption Data.     # Received: %-6u",
                  static_cast<unsigned>(count));
  else
    std::snprintf(line, sizeof line, "Reading Encryption Data.     # Received:       ");
  message_box_curses(MESSAGE_ATTR, line, MSGBOX_STAND_BY,
                     "Reading Encryption Data to store on disk");
}
// Has the shape of a link progress callback; the text and context arguments are not needed, as the
// count is taken from the link itself.
void received_progress(Link& link, const char*, void*) {
  received_show(link.progress.transferred, true);
}

// Generation 6 radios and Kolib radios take the bare bytes; the others a table object.
bool takes_bare_form(const RadioBlocks& radio) {
  // Either test is enough: type 0x60 takes the bare form whatever its generation, and generation 6
  // whatever its type.
  const uint8_t type = radio_type(radio);
  return radio_rom_generation(radio) == ROM_GENERATION_BARE || type == 0x60 || type == 0x61;
}

std::string encryption_path(const std::string& name) {
  std::string path;
  path_build(path, maint_program().encryption_dir, name, "ENC");
  return path;
}

const TransferDialogText READ_TEXT{"Read Encryption Data",
                                   "Enter a filename for the Encryption Data", "readtrk.hlp"};
const TransferDialogText WRITE_TEXT{"Write Encryption Data",
                                    "Enter the filename of the Encryption Data", "writeenc.hlp"};

}  // namespace

// The shared encryption data is cleared before the session opens, so what it held is gone even
// when the read fails, and this function does not load the new file into it.
int encryption_read_radio(const std::string& path) {
  encryption_clear();
  Link link;
  if (!maint_session_open(link)) return 0;
  received_show(0, false);
  const LinkStatus s = eeprom_feature_read(link, path, nullptr, received_progress, nullptr);
  // Closed ahead of the status check, so that both outcomes end the session and it is not held
  // open while the boxes wait for a key.
  maint_session_close(link);
  if (!link_status_ok(s)) {
    box(link_status_message(s));
    box("Error: Reading Radio Encryption");
    return 0;
  }
  return 1;
}

// The load has to come first: it fills the shared data from which encryption_tmp_build makes the
// work file, and a file that does not load ends here before the radio is contacted.
int encryption_write_radio(const std::string& path) {
  if (!encryption_file_load(path)) return 0;
  Link link;
  if (!maint_session_open(link)) return 0;
  message_box_curses(MESSAGE_ATTR, "Writing Encryption Data to radio...", MSGBOX_STAND_BY);
  const std::string tmp = encryption_tmp_path();
  LinkStatus s;
  // The form can be chosen only now, because link is a fresh object and says nothing about the
  // radio until the session has opened.
  if (takes_bare_form(link.radio)) {
    // The build's result is not looked at, since it returns 1 even when the file cannot be made;
    // the send then fails and its status decides the outcome.
    encryption_tmp_build(tmp, false);
    s = eeprom_feature_write_from_file(link, tmp);
  } else {
    encryption_tmp_build(tmp, true);
    s = eeprom_record_file_write(link, tmp, 1);
  }
  maint_session_close(link);
  return link_status_ok(s) ? 1 : 0;
}

int encryption_read_dialog_action(const std::string& name) {
  const std::string path = encryption_path(name);
  // Asked before the radio is contacted, so a refusal costs no transfer and leaves the old file
  // alone.
  if (dosfs_exists(path) && !transfer_overwrite_confirmed()) return 0;
  if (!encryption_read_radio(path)) {
    // Follows the more exact boxes of encryption_read_radio: a failed transfer shows the link
    // status, then the read error, then this one with the path.
    box("Error - Reading Encryption Data from radio", with_path("to file - %s.", path));
    return 0;
  }
  box("Reading Encryption Data successful. Encryption Data",
      with_path("stored in file - %s.", path));
  maint_menu_redraw();
  return 1;
}

int encryption_write_dialog_action(const std::string& name) {
  const std::string path = encryption_path(name);
  // A directory with the file's name is refused here too, before the shared data is cleared or a
  // session opened.
  if (!dosfs_is_file(path)) {
    box("Error - Encryption Data File does not exist.", path);
    return 0;
  }
  if (!encryption_write_radio(path)) {
    box("Error - Writing Encryption Data to radio.", with_path("File - %s.", path));
    return 0;
  }
  box(with_path("Encryption Data - %s", path), "successfully written to radio.");
  return 1;
}

// The dialog hands the action a bare name; the action adds directory and extension through
// encryption_path.
int encryption_read_dialog(std::string_view selected) {
  return transfer_dialog_run(READ_TEXT, selected, encryption_read_dialog_action);
}
int encryption_write_dialog(std::string_view selected) {
  return transfer_dialog_run(WRITE_TEXT, selected, encryption_write_dialog_action);
}
