/*
 * Brings up the radio link for one maintenance operation and leaves it open with the radio's
 * status read. maint_session_open goes through open, connect and status read in that order and
 * stops at the first step that fails. By then the operator has seen the reason in message boxes
 * and the link is closed again, so a caller closes only a session that returned 1. Port and DTR
 * come from the shared program state, and the opener pointer lasts from one session to the next.
 */
#include "maint/maint_session.h"

#include "maint/maint.h"
#include "radio/link/link_open.h"
#include "radio/link/link_status.h"
#include "radio/link/radio_blocks.h"
#include "radio/link/radio_commands.h"
#include "shared/forms/screen.h"

namespace {

constexpr uint16_t SESSION_PACKET_SIZE = 256;
constexpr int MESSAGE_ATTR = 14;

MaintLinkOpener g_opener = nullptr;

void stand_by(const char* line1, const char* line2 = "") {
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_STAND_BY, line2);
}
void wait_box(const char* line1, const char* line2 = "") {
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_WAIT, line2);
}
void status_box(LinkStatus s) {
  message_box_curses(MESSAGE_ATTR, link_status_message(s), MSGBOX_WAIT);
}

// Picks the wording after a failed status read: types 0x60 and 0x61 get the flash code message,
// without the link's own status text.
bool kolib(const Link& link) {
  const uint8_t type = radio_type(link.radio);
  return type == 0x60 || type == 0x61;
}

int session_connect(Link& link) {
  LinkStatus s = link_connect(link, 0);
  if (link.pending_status) {
    // No usable RAM boot loader was found: try again with the radio code directory.
    link.pending_status = 0;
    namespace f = settings_field;
    s = link_connect(link, 0, maint_program().settings.text(f::RADIO_CODE_DIR, f::DIR_WIDTH));
  }
  if (!link_status_ok(s)) {
    status_box(s);
    wait_box("Error: Initializing Radio Communication", "       Aborting Radio Initialization.  ");
    return 0;
  }
  // A connect that succeeded can still leave a status behind. It is shown once and cleared, and
  // the session goes on.
  if (link.pending_status) {
    status_box(link.pending_status);
    link.pending_status = 0;
  }
  return 1;
}

int session_status(Link& link) {
  stand_by("Reading Radio Status");
  const LinkStatus s = radio_status_read(link);
  if (link_status_ok(s)) return 1;
  if (kolib(link)) {
    wait_box("Error: Reading Flash Code.");
  } else {
    // The special radio code is offered only by the write processes of QVRIO.
    status_box(s);
    wait_box("Error: Reading Radio Status ");
  }
  return 0;
}

}  // namespace

void maint_link_opener_install(MaintLinkOpener opener) {
  g_opener = opener;
}

int maint_session_open(Link& link) {
  const MaintProgram& p = maint_program();
  stand_by("Checking Radio Status", "loading Ram Boot Loader");
  const MaintLinkOpener open = g_opener ? g_opener : link_open;
  // port_index counts from 0 and COM ports from 1, so index 0 opens COM1.
  const LinkStatus s = open(link, p.port_index + 1, SESSION_PACKET_SIZE, 0, p.dtr);
  link_verbose_set(link, false);  // the console is the curses screen
  if (!link_status_ok(s)) {
    status_box(s);
    wait_box("Error: Initializing Communications  ", "       Aborting Radio Initialization");
    link_close(link);
    return 0;
  }
  if (session_connect(link) && session_status(link)) return 1;
  link_close(link);
  return 0;
}

void maint_session_close(Link& link) {
  link_close(link);
}
