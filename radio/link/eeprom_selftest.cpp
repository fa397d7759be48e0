// The EEPROM read/write test.
#include "radio/link/eeprom_selftest.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"
#include "radio/link/link_open.h"
#include "radio/link/link_transfer.h"
#include "radio/link/link_workdir.h"
#include "radio/link/radio_commands.h"

namespace {

constexpr uint32_t TEST_STATUS_TICKS = 18;
constexpr uint32_t RECONNECT_BAUD = 19200;
// The form in which keyboard_poll's key is compared; operator_retries turns a plain 0x03 from the
// console into it.
constexpr int KEY_CTRL_C_WORD = 0x2E03;
// Code page 437 line characters of the boxes.
constexpr char BOX_TL = '\xDA', BOX_TR = '\xBF', BOX_BL = '\xC0', BOX_BR = '\xD9', BOX_H = '\xC4',
               BOX_V = '\xB3';

// The width leaves out the corners: 39 gives a line of 41 characters.
std::string box_line(char left, char right, int width) {
  return std::string(1, left) + std::string(static_cast<size_t>(width), BOX_H) + right;
}

// `inner` must be exactly `width` characters long, or the right-hand edge won't line up with the
// corners.
void box_print(Link& link, int width, const std::string& inner) {
  link_print(link, "\r       %s", box_line(BOX_TL, BOX_TR, width).c_str());
  link_print(link, "\n****** %c%s%c", BOX_V, inner.c_str(), BOX_V);
  link_print(link, "\n       %s", box_line(BOX_BL, BOX_BR, width).c_str());
}

// Zero stands for the default pattern, so a fill of zeros can't be asked for. 0x1234 puts 12 at
// the even addresses and 34 at the odd ones.
std::vector<uint8_t> pattern_fill(uint16_t w) {
  const uint8_t first = w == 0 ? 0xAA : static_cast<uint8_t>(w >> 8);
  const uint8_t second = w == 0 ? 0x55 : static_cast<uint8_t>(w);
  std::vector<uint8_t> data(EEPROM_TEST_SIZE);
  for (size_t i = 0; i < data.size(); i += 2) {
    data[i] = first;
    data[i + 1] = second;
  }
  return data;
}

// Writes the pattern and reads it back: 0, 64, 22 or the send's failure.
LinkStatus pattern_check(Link& link, const std::vector<uint8_t>& data, bool quiet,
                         LinkProgressFn fn, void* context) {
  if (!quiet) link_print(link, "\r****** Write Data pattern = %x %x\n", data[0], data[1]);
  const uint8_t header[5] = {RADIO_CMD_EEPROM_WRITE, 0x00, 0x00,
                             static_cast<uint8_t>(EEPROM_TEST_SIZE >> 8),
                             static_cast<uint8_t>(EEPROM_TEST_SIZE & 0xFF)};
  LinkStatus s = link_send_buffer(link, link.address, header, sizeof header, data.data(),
                                  data.size(), fn, context);
  if (s != LINK_OK) return s;
  s = link_reply_wait(link, TEST_STATUS_TICKS);
  // Done before the status is looked at, so that the transfer is reset on the failure path as
  // well.
  link_transfer_reset(link, link.rx);
  if (!link_status_ok(s)) return s;

  uint8_t block[EEPROM_TEST_BLOCK];
  for (uint16_t at = 0; at < EEPROM_TEST_SIZE; at += EEPROM_TEST_BLOCK) {
    if (eeprom_read_block(link, at, EEPROM_TEST_BLOCK, block) != LINK_OK)
      return LINK_RADIO_EEPROM_ERROR;
    for (uint16_t i = 0; i < EEPROM_TEST_BLOCK; i += 2) {
      // Both bytes of a word are compared at once, so the address reported is the word's even one
      // even if only its second byte differs.
      if (block[i] == data[at + i] && block[i + 1] == data[at + i + 1]) continue;
      if (!quiet) {
        char inner[64];
        // Left-aligned in four places, which keeps the text at the box's 36 characters for every
        // address up to 7FE.
        std::snprintf(inner, sizeof inner, " Test fail at EEPROM address = %-4x ", at + i);
        box_print(link, 36, inner);
      }
      return LINK_EEPROM_TEST_FAILED;
    }
  }
  if (!quiet) box_print(link, 39, " EEPROM read/write test was successful ");
  return LINK_OK;
}

// The operator's answer to a failed restore: true to try again.
bool operator_retries(Link& link) {
  link_print(link,
             "\n****** failed to restore the radio EEPROM, recycle the radio power and press");
  link_print(link,
             "\n       enter to try again.  When the restoration process continues to fail,"
             "\n       press ESC key to terminate\n");
  int key = keyboard_poll();
  if (key == 0) {
    const int c = console_wait_key();  // -1: nobody can answer, which gives up
    // Console characters are mapped to the codes used for keyboard_poll's keys, so that one check
    // serves both sources. The -1 passes through unchanged and is caught there as a negative key.
    key = c == 0x1B ? BIOS_ESC : c == 0x03 ? KEY_CTRL_C_WORD : c;
  }
  if (key < 0 || key == BIOS_ESC || key == KEY_CTRL_C_WORD) return false;
  link_port_reopen(link);
  link_connect(link, RECONNECT_BAUD);
  return true;
}

// Writes the saved image back until the radio answers 10.
LinkStatus restore(Link& link, const std::string& saved, bool quiet) {
  if (!quiet) link_print(link, "\n****** Restore EEPROM image\n");
  for (int attempt = 1;; ++attempt) {
    // A completed write reports LINK_RADIO_PROGRAMMED, not LINK_OK, so it is translated here for
    // the caller.
    if (eeprom_file_write(link, saved, 0) == LINK_RADIO_PROGRAMMED) return LINK_OK;
    // The count limits only the quiet case: attempts 1 and 2 go round again and the third failure
    // gives up. With an operator the loop runs until a write succeeds or the operator declines.
    if (quiet ? attempt >= EEPROM_TEST_QUIET_RESTORES : !operator_retries(link))
      return LINK_ABORTED;
  }
}

}  // namespace

LinkStatus eeprom_test(Link& link, uint16_t pattern, LinkProgressFn fn, void* context) {
  const bool quiet = fn != nullptr;
  LinkWorkDir work;
  LinkStatus s = work.open();
  if (s != LINK_OK) return s;
  const std::string saved = work.path(WORK_TEST_NAME);
  // Nothing has been written to the radio yet, so a failure up to this point leaves its EEPROM as
  // it was.
  s = work_file_eeprom_read(link, saved, 0, EEPROM_TEST_SIZE);
  if (s != LINK_OK) return s;

  const LinkStatus result = pattern_check(link, pattern_fill(pattern), quiet, fn, context);
  // The restore runs whatever pattern_check returned, because even a failed send may have
  // overwritten part of the EEPROM. Its failure replaces the test's verdict.
  if (restore(link, saved, quiet) != LINK_OK) {
    work.keep(WORK_TEST_NAME);
    return LINK_ABORTED;
  }
  return result;
}
