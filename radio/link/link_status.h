// Link status codes: the 16-bit result of every link operation, and their texts.
//
// Codes below 50 come from the link protocol (5 to 9) or from the radio (10 to 23, the
// first byte of its reply messages); codes from 50 up are decided on the PC. 0 and 10
// both mean success.
#pragma once
#include <cstdint>
#include <string>

using LinkStatus = int;

constexpr LinkStatus LINK_OK = 0;
constexpr LinkStatus LINK_CANCELED = 5;  // CAN from the radio, or ESC / Ctrl-C
constexpr LinkStatus LINK_SENDER_CANCELED = 6;
constexpr LinkStatus LINK_TERMINATED = 7;      // a requested cancel went out as DLE EOT
constexpr LinkStatus LINK_TRANSMIT_ERROR = 8;  // a frame failed ten times
constexpr LinkStatus LINK_INIT_ERROR = 9;
constexpr LinkStatus LINK_RADIO_PROGRAMMED = 10;
constexpr LinkStatus LINK_RADIO_NO_APPLICATION = 20;
constexpr LinkStatus LINK_RADIO_EEPROM_ERROR = 22;
constexpr LinkStatus LINK_RADIO_BAUD_CHANGED = 23;
constexpr LinkStatus LINK_NO_MEMORY = 50;
constexpr LinkStatus LINK_OPEN_FAILED = 51;
constexpr LinkStatus LINK_READ_FAILED = 52;
constexpr LinkStatus LINK_WRITE_FAILED = 53;
constexpr LinkStatus LINK_FILE_NOT_FOUND = 54;
constexpr LinkStatus LINK_TOO_LARGE = 55;
constexpr LinkStatus LINK_BAD_FILE = 56;
constexpr LinkStatus LINK_TIMEOUT = 60;  // the radio did not answer in time
constexpr LinkStatus LINK_PORT_ERROR = 61;
constexpr LinkStatus LINK_ABORTED = 62;  // the operator aborted
constexpr LinkStatus LINK_NO_DATA = 63;
constexpr LinkStatus LINK_EEPROM_TEST_FAILED = 64;
// The radio's EEPROM table chain cannot be walked (an object runs past the end word, the
// end word lies beyond the EEPROM or inside the chain): nothing is written into it.
constexpr LinkStatus LINK_CHAIN_DAMAGED = 72;
constexpr LinkStatus LINK_NO_LOADER = 82;

// True for the two success codes, 0 and 10.
constexpr bool link_status_ok(LinkStatus s) {
  return s == LINK_OK || s == LINK_RADIO_PROGRAMMED;
}

// The fixed text of a code; "Unknown error code" for a code without one. Never null.
const char* link_status_text(LinkStatus code);
// The operator's form: "%s (%d)", the text and then the code.
std::string link_status_message(LinkStatus code);
