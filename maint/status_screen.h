// The radio status screen "Radio Status Information" (F1 of the menu): connects to the
// radio, closes the link again and shows what the radio reported about itself.
#pragma once
#include <cstdint>
#include <string>

#include "radio/link/radio_blocks.h"

// The texts of the screen's values.
struct RadioStatusTexts {
  std::string radio_type, serial_number, flash_id, rom_group, icp_group, flash_size, rom_version,
      icp_version, ram_size, rom_revision, icp_revision, code_group, board, code_version, rf_board,
      code_revision, control_board;
};

const char* radio_type_text(uint8_t type);
const char* flash_size_text(uint8_t code);
const char* ram_size_text(uint8_t code);
const char* board_text(uint8_t code);
const char* band_split_text(uint8_t code);
RadioStatusTexts radio_status_texts(const RadioBlocks& blocks);

// The menu's F1 handler: 1 when the screen was shown, 0 when not (no radio, or a Kolib
// radio, after the messages). The link is closed before the screen is shown.
int radio_status_show();
