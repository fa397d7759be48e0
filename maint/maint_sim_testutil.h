// The simulated radio behind QVRMAINT's link in the tests: a link opener for
// maint_link_opener_install that opens an in-process line to g_sim and records what the
// session asked for.
#pragma once
#include <cstdint>

#include "platform/serial_line.h"
#include "radio/link/link_open.h"
#include "tools/radiosim/radiosim.h"

// The radio the links are opened to; how many links were opened, and the port number and
// DTR of the last one.
inline RadioSim* g_sim = nullptr;
inline int g_opens = 0;
inline int g_com = 0;
inline bool g_dtr = false;

inline LinkStatus sim_opener(Link& link, int com, uint16_t packet_size, uint32_t baud, bool dtr) {
  ++g_opens;
  g_com = com;
  g_dtr = dtr;
  return link_open_port(link, serial_line_open(*g_sim), packet_size, baud, dtr);
}
