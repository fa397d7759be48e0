// Link start-up: opening and closing the link, the port's rate and DTR, the ENQ
// handshake that tells the radio's loader from its application code, the rate search
// and the rate change.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "radio/link/link.h"

// The baud table, indexed 0..7.
constexpr int LINK_BAUD_COUNT = 8;
extern const uint32_t LINK_BAUD_TABLE[LINK_BAUD_COUNT];
// The rate index of a rate: the number of the lowest set bit of rate / 600
// (9600 -> 4, 19200 -> 5, 38400 -> 6); 0 for rates below 600.
int baud_rate_index(uint32_t rate);

// Handshake answers besides the statuses.
constexpr int LINK_HANDSHAKE_KXTR = 0x65;  // 'e': a KXTR radio's ASIC answered

// Opens the link on COM<com_number> (1..8, through the machine map): resets the link and
// its radio blocks, opens the port raw 8N1 at 9600 with DTR and RTS off (receive buffer
// 4 x P, transmit buffer 2 x P) and sets DTR as asked. Packet size 0 means 256. baud is
// the rate the caller will want (0: 9600); the port always starts at 9600.
// Returns 0, 9 (a packet size outside 16..256) or 61 (the port cannot be opened).
// Whatever the result, the caller closes the link.
LinkStatus link_open(Link& link, int com_number, uint16_t packet_size, uint32_t baud, bool dtr);
// The same on a port the caller has opened (an in-process line in tests).
LinkStatus link_open_port(Link& link, std::unique_ptr<SerialPort> port, uint16_t packet_size,
                          uint32_t baud, bool dtr);
// Makes a freshly opened port ready: both buffers empty, RTS off, DTR as asked, the
// link's rate the port's. Always 0.
LinkStatus link_port_ready(Link& link, bool dtr);
// Closes the port and empties the link. Safe to call again, or on a link never opened.
void link_close(Link& link);

// DTR: drives the line only when the requested state differs from the stored one.
void link_dtr_set(Link& link, bool on);
int link_dtr_get(const Link& link);
// Switches DTR off for its lifetime when it was on (the information, status and write
// commands run so), and on again at the end.
class LinkDtrOff {
 public:
  explicit LinkDtrOff(Link& link);
  ~LinkDtrOff();
  LinkDtrOff(const LinkDtrOff&) = delete;
  LinkDtrOff& operator=(const LinkDtrOff&) = delete;

 private:
  Link& link_;
  bool was_on_;
};
// Programs the port for the rate, 8N1, and clears its buffers and line errors. 0 or 61.
LinkStatus link_baud_set(Link& link, uint32_t baud);
// Closes and reopens a numbered port at 9600 (a port given by the caller is only set to
// 9600). 0 or 61.
LinkStatus link_port_reopen(Link& link);

// Sends DLE EOT, then up to three times DLE <query>: DLE <query> back selects the loader
// protocol, DLE ACK the application protocol (answered with DLE CAN). Returns 0,
// LINK_HANDSHAKE_KXTR ('e') or 60. In the 3.0 edition an 'e' is one failed try.
int link_handshake(Link& link, uint8_t query = LINK_ENQ);
// Finds the radio and settles the rate: with a wanted rate, tries it first (an answer
// there reads the radio information and ends); otherwise searches 9600, 19200 and 38400
// (each failure printed as "\r Failed %ld"), reads the radio information and raises the
// rate (to the wanted one, or to the best the PC class and the radio allow). A radio that
// needs a RAM boot loader gets it from loader_dir (empty: the usual places). The 3.0
// edition has no KXTR start and no RAM boot loader step.
LinkStatus link_connect(Link& link, uint32_t wanted_baud, std::string_view loader_dir = {});
// Raises the rate after a search that ended at rate index i: an XT-class PC stays at
// 9600; otherwise 38400 when the search ended below it. 23 from the radio counts as 0.
LinkStatus link_top_rate(Link& link, int index);
// Asks the radio's highest rate and, when it reaches the wanted rate, changes both
// sides to it. A radio that cannot go so high leaves the rate as it is (0).
LinkStatus link_baud_change(Link& link, uint32_t wanted);
