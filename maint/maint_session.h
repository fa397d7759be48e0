// The radio session of QVRMAINT's operations: the link opened on the settings' COM port
// with the program's DTR flag, the radio found and its status read; closed again by the
// operation before it returns. Messages are shown in curses message boxes.
#pragma once
#include <cstdint>

#include "radio/link/link.h"

// How a session's link is opened: by default link_open on COM<com>. Tests install one
// that opens the link on an in-process line to the simulated radio.
using MaintLinkOpener = LinkStatus (*)(Link& link, int com, uint16_t packet_size, uint32_t baud,
                                       bool dtr);
// nullptr puts the default back.
void maint_link_opener_install(MaintLinkOpener opener);

// Opens the link (packet size 256, rate searched), connects and reads the radio's
// status. 1 when the radio is ready; 0 after the messages, with the link closed.
int maint_session_open(Link& link);
void maint_session_close(Link& link);
