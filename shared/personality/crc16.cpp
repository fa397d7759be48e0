// CRC-16/X.25 over images, keypad data and link frames.
#include "shared/personality/utils.h"

uint16_t crc16_update(const uint8_t* data, size_t count, uint16_t crc) {
  // The running value is kept complemented, so a finished CRC can be passed back in to
  // continue over the next block.
  uint16_t r = static_cast<uint16_t>(~crc);
  for (size_t i = 0; i < count; ++i) {
    r ^= data[i];
    for (int bit = 0; bit < 8; ++bit)
      r = static_cast<uint16_t>((r & 1) ? (r >> 1) ^ 0x8408 : r >> 1);
  }
  return static_cast<uint16_t>(~r);
}
