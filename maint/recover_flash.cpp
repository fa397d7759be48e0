// F1 "Recovr" of the Recover Radio screen: the radio code rewrite (when a code file was
// chosen), then the EEPROM's end-of-data word reset, each in its own radio session.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "maint/maint_session.h"
#include "maint/recover.h"
#include "platform/dosfs.h"
#include "radio/link/eeprom_chain.h"
#include "radio/link/link_status.h"
#include "radio/link/radio_blocks.h"
#include "radio/link/radio_commands.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
constexpr uint16_t EEPROM_END_RECOVERED = 2;
constexpr const char* TYPE_MISMATCH_LINE2 = "Must match the Radio Type you specified";
constexpr int LAST_CHECKED_ENTRY = 3;  // the Kolib entries are not checked against the file
// The resume record of an interrupted download, as QVRIO reads it back: the radio's 6
// identity bytes, then the code file's path in an 80-byte buffer.
constexpr const char* PENDING_NAME = "TMPFILE";
constexpr const char* PENDING_EXT = "ROM";
constexpr size_t PENDING_PATH_SIZE = 80;
// The percentage is shown once more than this many packets went out.
constexpr uint32_t PACKETS_BEFORE_PERCENT = 4;
constexpr const char* PERCENT_LINE = "Writing Radio Code.    Percent Transmitted:       ";
constexpr size_t PERCENT_AT = 44;  // where the number goes in the line's blanks

void wait_box(std::string_view line1, std::string_view line2 = {}) {
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_WAIT, line2);
}

struct CodeProgress {
  int shown = -1;  // the percentage on the screen, -1 before the first
};

void code_percent(Link& link, const char*, void* context) {
  if (link.progress.packets <= PACKETS_BEFORE_PERCENT) return;
  auto* progress = static_cast<CodeProgress*>(context);
  const LinkProgress& p = link.progress;
  const int percent =
      p.expected_total == 0
          ? 0
          : static_cast<int>(static_cast<uint64_t>(p.transferred) * 100u / p.expected_total);
  if (percent == progress->shown) return;
  progress->shown = percent;
  std::string line = PERCENT_LINE;
  char number[8];
  std::snprintf(number, sizeof number, "%-3d", percent);
  line.replace(PERCENT_AT, std::char_traits<char>::length(number), number);
  message_box_curses(MESSAGE_ATTR, line, MSGBOX_STAND_BY);
}

// A record that cannot be written is passed over: the download goes ahead without it.
void pending_flash_record(const Link& link, const std::string& path) {
  std::string record;
  path_build(record, recover_code_dir(), PENDING_NAME, PENDING_EXT);
  if (record.empty()) return;
  if (path.size() >= PENDING_PATH_SIZE) {
    dosfs_remove(record);  // a record of an earlier download must not outlive this one
    return;
  }
  std::vector<uint8_t> bytes(RADIO_ST_IDENTITY_SIZE + PENDING_PATH_SIZE, 0);
  const uint8_t* serial = radio_serial_bytes(link.radio);
  std::copy(serial, serial + RADIO_ST_IDENTITY_SIZE, bytes.begin());
  std::copy(path.begin(), path.end(), bytes.begin() + RADIO_ST_IDENTITY_SIZE);
  if (!dosfs_write_file(record, bytes)) dosfs_remove(record);
}

// Writes the code file into the radio: 0 or 10 (or 65, the same code), or the link's
// failure.
LinkStatus radio_code_flash(Link& link, const std::string& path) {
  pending_flash_record(link, path);
  message_box_curses(MESSAGE_ATTR, "Erasing Flash to prepare for Radio Code.", MSGBOX_STAND_BY);
  CodeProgress progress;
  const LinkStatus s = radio_code_write(link, path, code_percent, &progress);
  return s == RADIO_CODE_SAME ? LINK_OK : s;
}

// The radio's board family decides which code files it takes: 1, or 0 with the notice.
int family_check(const Link& link, uint8_t file_type, RecoverNotice& refusal) {
  const bool qvr_board = link.radio.info.identity[RADIO_ID_MODE] == RADIO_MODE_FAMILY_1;
  const bool qvr_file = file_type == 'D' || file_type == 'E' || file_type == 'F';
  if (qvr_board && !qvr_file) {
    refusal = {"Error: The radio is an QVR radio type", TYPE_MISMATCH_LINE2};
    return 0;
  }
  if (!qvr_board && file_type != 'P') {
    refusal = {"Error: The radio is an TAVEN radio type", TYPE_MISMATCH_LINE2};
    return 0;
  }
  return 1;
}

}  // namespace

int recover_radio_code() {
  const RecoverState& st = recover_state();
  if (st.code_name.empty()) return 1;
  const std::string path = recover_code_path(st.code_name, st.code_ext);
  if (!dosfs_is_file(path)) {
    wait_box("Error: Radio Code file does not exist.", path);
    return 0;
  }
  CodeFileIdentity id;
  if (!code_file_identity_read(path, id)) {
    wait_box("Error: Reading radio code data from disk.", path);
    return 0;
  }
  if (st.type_index <= LAST_CHECKED_ENTRY && !recover_type_accepts(st.type_index, id.type())) {
    wait_box("Error: Radio Code is not the correct Radio Type", TYPE_MISMATCH_LINE2);
    return 0;
  }
  // Every refusal is shown after the session was closed.
  Link link;
  if (!maint_session_open(link)) return 0;
  RecoverNotice refusal;
  if (!family_check(link, id.type(), refusal)) {
    maint_session_close(link);
    wait_box(refusal.line1, refusal.line2);
    return 0;
  }
  const bool refused = radio_code_refusal(id, radio_rom_generation(link.radio), refusal) != 0;
  const LinkStatus s = refused ? LINK_OK : radio_code_flash(link, path);
  maint_session_close(link);
  if (refused)
    wait_box(refusal.line1, refusal.line2);
  else if (!link_status_ok(s))
    wait_box(link_status_message(s));
  if (refused || !link_status_ok(s)) {
    wait_box("Error: Trying to recover/reprogram radio code.");
    return 0;
  }
  return 1;
}

int recover_radio() {
  if (!recover_radio_code()) return 0;
  LinkStatus s = LINK_INIT_ERROR;
  Link link;
  if (maint_session_open(link)) {
    s = eeprom_end_update(link, EEPROM_END_RECOVERED);
    maint_session_close(link);
  }
  if (!link_status_ok(s)) {
    wait_box("Error: Trying to recover Eprom data");
    return 0;
  }
  wait_box("Recover Radio successful. Now, reprogram Tracking",
           "Data, Encryption Data and personality to the radio");
  return 1;
}
