// MAINT30's radio session: the link opened and connected, the status read, and for a
// radio whose status cannot be read, the special radio code (with the operator's word).
#include <cstdio>

#include "maint/maint_v3.h"
#include "shared/forms/form.h"
#include "shared/forms/screen.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
// While this is null, radio_session_open_v3 opens the port with link_open_v3.
MaintLinkOpenerV3 g_opener = nullptr;

// The consent question before anything is flashed. Refused at end of input.
int special_code_consented() {
  message_box_curses(MESSAGE_ATTR, "Program Special Radio Code to the radio? (Y/N)", MSGBOX_CHOICE);
  for (;;) {
    const int k = read_key();
    if (k == 'Y' || k == 'y') return 1;
    // Other keys are ignored and the question stands. The end-of-input test is what stops this
    // loop when no more keys can come.
    if (k == 'N' || k == 'n' || screen_input_ended()) return 0;
  }
}

// Draws the percentage while radio code is being sent. The context must be the LinkV3 being
// written, as special_code_flash_v3 passes it, because the counters are read from there and not
// from the Link argument.
int progress_code_percent_v3(Link& link, void* context) {
  LinkV3& l = *static_cast<LinkV3*>(context);
  (void)link;
  // Nothing is drawn until send_done passes 4095, which leaves the erasing message standing until
  // then. A zero total returns here, before it could become the divisor below.
  if (l.send_done <= 4095 || l.send_total == 0) return 1;
  MaintProgramV3& p = maint_program_v3();
  // The box is drawn once for each write; later calls only overwrite the number.
  if (!p.progress_header) {
    message_box_curses(MESSAGE_ATTR,
                       "Writing Radio Code.    Percent Transmitted:       ", MSGBOX_STAND_BY);
    p.progress_header = true;
  }
  char text[16];
  // The product is formed in 64 bits so that multiplying by 100 cannot wrap at 32. Division drops
  // the fraction: 4096 of 5000 gives 81.
  std::snprintf(text, sizeof text, "%d",
                static_cast<int>(static_cast<uint64_t>(l.send_done) * 100 / l.send_total));
  // The percentage goes at row 12, column 60, over the box's blank space.
  window_move(standard_screen(), 12, 60);
  window_put_text(standard_screen(), text);
  window_refresh(standard_screen());
  return 1;
}

void progress_callback(Link& link, const char*, void* context) {
  progress_code_percent_v3(link, context);
}

}  // namespace

void maint_link_opener_install_v3(MaintLinkOpenerV3 opener) {
  g_opener = opener;
}

void link_status_message_show_v3(LinkStatus s) {
  message_box_curses(MESSAGE_ATTR, link_status_message_v3(s), MSGBOX_WAIT);
}

// Returns 1 with the link connected and the status stored in the program state. On 0 the link is
// not closed here; that is left to the caller.
int radio_session_open_v3(LinkV3& l, int port_index, uint16_t packet_size, uint32_t baud) {
  message_box_curses(MESSAGE_ATTR, "Checking Radio Status", MSGBOX_STAND_BY);
  link_verbose_set_v3(l, false);
  LinkStatus s = g_opener ? g_opener(l, port_index + 1, packet_size, baud)
                          : link_open_v3(l, port_index + 1, packet_size, baud);
  link_verbose_set_v3(l, false);
  if (!link_status_ok(s)) {
    link_status_message_show_v3(s);
    message_box_curses(MESSAGE_ATTR, "Error: Initializing Communications  ", MSGBOX_WAIT,
                       "       Aborting Radio Initialization");
    return 0;
  }
  // Must be stored before connecting: radio_connect_v3 takes its rate from the program state, also
  // when it reconnects after a power cycle.
  maint_program_v3().baud = baud;
  if (!radio_connect_v3(l)) return 0;
  return radio_status_check_v3(l);
}

int radio_connect_v3(LinkV3& l) {
  LinkStatus s = link_connect_v3(l, maint_program_v3().baud);
  if (!link_status_ok(s)) {
    link_status_message_show_v3(s);
    message_box_curses(MESSAGE_ATTR, "Error: Initializing Radio Communication", MSGBOX_WAIT,
                       "       Aborting Radio Initialization.  ");
    return 0;
  }
  return 1;
}

int radio_info_step_v3(LinkV3& l) {
  message_box_curses(MESSAGE_ATTR, "Reading Radio information", MSGBOX_STAND_BY);
  LinkStatus s = radio_info_read_v3(l);
  if (!link_status_ok(s)) {
    link_status_message_show_v3(s);
    message_box_curses(MESSAGE_ATTR, "Error: Reading Radio Information   ", MSGBOX_WAIT,
                       "       Aborting Radio Communication");
    return 0;
  }
  return 1;
}

// Reads the status and, if that fails, tries one recovery: reconnect, read the radio information,
// write the special code, read the status again. A second failure ends the session.
int radio_status_check_v3(LinkV3& l) {
  MaintProgramV3& p = maint_program_v3();
  message_box_curses(MESSAGE_ATTR, "Reading Radio Status", MSGBOX_STAND_BY);
  LinkStatus s = radio_status_read_v3(l);
  if (!link_status_ok(s)) {
    message_box_curses(MESSAGE_ATTR, "Error: Reading Flash Code. Recycle radio power", MSGBOX_WAIT,
                       "       to program Special Radio Code to radio ");
    // The box above waits for a key, which gives the operator time to switch the radio off and on;
    // the link then has to be connected anew.
    if (!radio_connect_v3(l)) return 0;
    // Has to come before the flash step, which chooses its file by identity byte 5.
    if (!radio_info_step_v3(l)) return 0;
    if (!special_code_flash_v3(l)) return 0;
    s = radio_status_read_v3(l);
    if (!link_status_ok(s)) {
      link_status_message_show_v3(s);
      message_box_curses(MESSAGE_ATTR, "Error: Reading Radio Status ", MSGBOX_WAIT);
      return 0;
    }
  }
  // Reached only after a good status read, so a failed session leaves the program's earlier copies
  // as they were.
  p.info = l.link.radio.info;
  p.status = l.status;
  return 1;
}

// Board code 1 selects QVR.ROM; every other value, 0 and 2 included, selects TAVEN.ROM.
std::string special_code_path_v3(uint8_t board_code) {
  return maint_program_v3().program_dir + "\\" + (board_code == 1 ? "QVR.ROM" : "TAVEN.ROM");
}

int special_code_flash_v3(LinkV3& l) {
  // Asked before the erasing message and before the write starts, so a refusal returns 0 with
  // nothing sent.
  if (!special_code_consented()) return 0;
  const std::string path = special_code_path_v3(l.link.radio.info.identity[5]);
  message_box_curses(MESSAGE_ATTR, "Erasing Flash to prepare for Special Radio Code.",
                     MSGBOX_STAND_BY);
  // Cleared for each write; left set from an earlier one, it would keep the progress box from
  // being drawn.
  maint_program_v3().progress_header = false;
  LinkStatus s = radio_code_write_v3(l, path, progress_callback, &l);
  if (link_status_ok(s)) return 1;
  link_status_message_show_v3(s);
  // Either status means that the ROM file could not be had, so the operator is pointed to the file
  // and not to the radio.
  if (s == LINK_OPEN_FAILED || s == LINK_FILE_NOT_FOUND)
    message_box_curses(MESSAGE_ATTR, "Error: Could not open ROM Radio code file", MSGBOX_WAIT);
  else
    message_box_curses(MESSAGE_ATTR, "Error writing Special Flash Radio Code.", MSGBOX_STAND_BY);
  return 0;
}
