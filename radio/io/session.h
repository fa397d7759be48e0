// The radio session of a QVRIO process: opening the link to the radio on the settings'
// COM port, connecting, reading the radio's status and information, and the progress
// shown while data moves.
#pragma once
#include <cstdint>
#include <string_view>

#include "radio/io/qvrio.h"
#include "radio/link/link.h"

// Shows "%s (%d)" for a link status (a waiting box).
void link_status_show(LinkStatus s);
// The notice of a record write or chain move that failed and kept the radio's EEPROM data
// in its work directory: the box "The radio's EEPROM data is kept in" / the DOS path,
// shown whatever the message options. qvrio installs it as the link's kept notice.
void radio_io_kept_notice(const std::string& path);

// Opens the link (packet size 256, rate searched), connects and checks the radio's status.
// 1 when the radio is ready; 0 after the messages, the link closed.
int radio_session_open(QvrioRun& run);
void radio_session_close(QvrioRun& run);
int radio_connect(QvrioRun& run, uint32_t baud);
// Reads the radio's status. A radio (other than the Kolib line) whose status cannot be
// read gets the special radio code when special_code_offered says so.
int radio_status_check(QvrioRun& run);
// Asks the operator whether the special radio code may be written: only in the write
// processes (/WSC, /WNC); 1 for Y, 0 for N, end of input, or nobody to answer.
int special_code_offered(QvrioRun& run);
int radio_info_step(QvrioRun& run);
// Tells the radio to run its code (unless /NJ); the answer is not awaited.
void radio_run_code(QvrioRun& run);
// Copies what the radio reported into run.radio.
void radio_facts_take(QvrioRun& run);

// Progress callbacks for the link's transfers.

// What the percentage display of one send keeps between calls (its callback context).
// The percentage follows the bytes the radio has acknowledged, not the bytes read into
// the transmit ring (the link reads up to 5120 bytes at once, which would put a small
// file at 83 % before its first frame has gone out).
struct PercentProgress {
  std::string_view words;     // the first line of the box the percentage fills
  uint32_t acknowledged = 0;  // file bytes the radio has acknowledged so far
  int quarters = 0;           // off a terminal: the 25 % lines printed so far
};
// The percentage of the send: on a terminal written at row 12, column 63 (inside the
// message box); otherwise a line with the box's words and the percentage at every 25 %
// ("Writing flash data.    Percent Transmitted: 25"). context: a PercentProgress.
void progress_percent(Link& link, const char* text, void* context);
// Reads: the packet count (or percentage) printed on the console.
void progress_console_start(Link& link, const char* text, void* context);
// The percentage of a transfer (0 when the total is not known yet).
uint32_t progress_percent_value(const LinkProgress& p);
