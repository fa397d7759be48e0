// PRINT30's own checks: directory and file names, serial port presence, printer status.
#include <iterator>
#include <string>

#include "platform/printer.h"
#include "print/print_options_v3.h"
#include "shared/forms/screen.h"
#include "shared/personality/utils.h"

namespace {

// Checks entered names and the presence of ports before they are used. A check that fails shows
// its message and returns 0; one that passes is silent and returns 1. For the printer, a port
// state becomes a status byte, and an ordered table turns that byte into a message or null for
// ready. The serial check likewise turns presence into base addresses and compares those with the
// chosen port.
constexpr int MESSAGE_ATTR = 14;
constexpr size_t DIR_COMPONENT_MAX = 8;
constexpr uint16_t COM1_BASE = 0x3F8, COM2_BASE = 0x2F8;

int refuse(std::string_view text) {
  message_box_curses(MESSAGE_ATTR, text, MSGBOX_WAIT);
  return 0;
}

int curses_sink(int, std::string_view line1, std::string_view line2) {
  message_box_curses(MESSAGE_ATTR, line1, MSGBOX_WAIT, line2);
  return 0;
}

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_name_char(char c) {
  return is_letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The printer status tests in order; the first whose bits match decides.
struct StatusTest {
  uint8_t mask, value;  // (s & mask) == value
  const char* message;  // null: ready
};
// The order matters. 0x90 also matches the second row, so the ready test must stay first. "Printer
// busy." is reached only when bit 3 is set too: 0x18 fails the second row and matches there.
constexpr StatusTest STATUS_TESTS[] = {
    {0x90, 0x90, nullptr},
    {0x18, 0x10, "Printer not on line."},
    {0x20, 0x20, "Out of paper."},
    {0x01, 0x01, "Printer timed out."},
    {0x10, 0x10, "Printer busy."},
    {0xFF, 0x02, "Device not present."},
    {0x08, 0x08, "Printer off line."},
};
constexpr const char* STATUS_OTHER = "Printer error - printer not on line.";

// The status byte each port state stands for.
struct StateStatus {
  PrinterPortState state;
  uint8_t status;
};
// Each byte is picked to land on one row of STATUS_TESTS or, for 0x00, on none. Recheck them when
// a test changes.
constexpr StateStatus STATE_STATUS[] = {
    {PRINTER_READY, 0x90},
    {PRINTER_NOT_FOUND, 0x02},   // "Device not present."
    {PRINTER_NOT_USABLE, 0x08},  // "Printer off line."
    {PRINTER_NOT_MAPPED, 0x00},  // "Printer error - printer not on line."
};

}  // namespace

int dir_name_check_v3(std::string_view text) {
  if (text.empty()) return refuse("Must specify a directory");
  const size_t slash = text.rfind('\\');
  // Only the part after the last backslash is held to 8 characters; the parts before it are
  // checked for their characters alone.
  const std::string_view last = slash == std::string_view::npos ? text : text.substr(slash + 1);
  if (last.size() > DIR_COMPONENT_MAX) return refuse("Directory name invalid, too many chars.");
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (is_name_char(c)) continue;
    if (c == '.') return refuse("Multiple periods not allowed");
    if (c == ':') {
      // A colon is accepted only as the second character after a letter, so C:\DATA passes and
      // 1:\DATA does not.
      if (i == 1 && is_letter(text[0])) continue;
      return refuse("Invalid drive specified.");
    }
    if (c == '\\') {
      // Looks one character ahead and refuses a doubled backslash anywhere, including at the
      // start.
      if (i + 1 < text.size() && text[i + 1] == '\\') return refuse("Invalid path specified.");
      continue;
    }
    return refuse("Invalid characters in file name.");
  }
  return 1;
}

// The names become part of a path: the file-name rules, then a bare base name only.
int file_name_check_v3(std::string_view text) {
  return file_base_name_check(text, curses_sink);
}

// Port 2 is accepted with its address in either word: com1 0x2F8 and com2 0 pass for '2' but fail
// for '1'.
int com_port_words_check_v3(char port, uint16_t com1, uint16_t com2) {
  if (port == '1' && com1 == COM1_BASE) return 1;
  if (port == '2' && (com2 == COM2_BASE || com1 == COM2_BASE)) return 1;
  return refuse("  Invalid port entered");
}

// Returns 0 for an absent port, which equals neither base address and so fails the comparison.
uint16_t com1_base_read_v3() {
  return printer_com_present(1) ? COM1_BASE : 0;
}
uint16_t com2_base_read_v3() {
  return printer_com_present(2) ? COM2_BASE : 0;
}

int com_port_present_v3(char port) {
  return com_port_words_check_v3(port, com1_base_read_v3(), com2_base_read_v3());
}

// Null is a result here, not an error: it means ready, and callers must test for it before using
// the text.
const char* printer_status_message_v3(uint8_t status) {
  for (const StatusTest& t : STATUS_TESTS)
    if ((status & t.mask) == t.value) return t.message;
  return STATUS_OTHER;
}

uint8_t printer_status_read_v3(int printer_number) {
  const PrinterPortState state = printer_port_state(printer_number);
  for (const StateStatus& s : STATE_STATUS)
    if (s.state == state) return s.status;
  // A state without a row gives 0, which ends as STATUS_OTHER, so an unknown state is not taken
  // for ready.
  return 0;
}

int printer_ready_v3(int printer_number) {
  const char* message = printer_status_message_v3(printer_status_read_v3(printer_number));
  return message ? refuse(message) : 1;
}
