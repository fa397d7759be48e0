// The EEPROM read/write test: the first 2048 bytes are saved, filled with a test pattern,
// read back and compared, and restored.
#pragma once
#include <cstdint>

#include "radio/link/link.h"

constexpr uint16_t EEPROM_TEST_SIZE = 2048;
constexpr uint16_t EEPROM_TEST_BLOCK = 256;
// How often a quiet test (with a callback, no operator) tries to restore the EEPROM.
constexpr int EEPROM_TEST_QUIET_RESTORES = 3;

// The test with pattern word W (0: AA 55 ...; otherwise W's high byte first). Without a
// callback the steps and the verdict are printed (boxes of code page 437 line
// characters) and a failed restore asks the operator: ESC or Ctrl-C gives up (62),
// any other key reconnects the radio and tries again. With a callback it shows only the
// send's progress and restores quietly, a few times at most; a restore that still fails
// gives 62. Either way a failed restore keeps the saved image in its work file (named on
// the console). Returns 0 (passed), 64 (a word read back wrong), 22 (a block could not
// be read back), the send's failure, or 62.
LinkStatus eeprom_test(Link& link, uint16_t pattern, LinkProgressFn fn = nullptr,
                       void* context = nullptr);
