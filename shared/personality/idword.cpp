// The 4-byte signalling ID word as it travels in an image: the ID, a call-type byte and a
// 6-bit damage check over 21 of its bits.
#include "shared/personality/utils.h"

uint8_t id_word_check_bits(const uint8_t word[4]) {
  const uint32_t v = (static_cast<uint32_t>(word[0] & 7) << 18) |
                     (static_cast<uint32_t>(word[1]) << 10) |
                     (static_cast<uint32_t>(word[2]) << 2) | (word[3] >> 6);
  unsigned r = 0x3F;
  for (int i = 20; i >= 0; --i) {
    const unsigned b = (v >> i) & 1;
    const unsigned m = (r >> 5) & 1;
    r = ((r << 1) & 0x3F) | b;
    if (m && b)
      r ^= 0x3E;
    else if (b)
      r ^= 0x11;
    else if (m)
      r ^= 0x10;
    else
      r ^= 0x3F;
  }
  return static_cast<uint8_t>(r ^ 0x15);
}

uint8_t id_word_build(uint8_t word[4], unsigned id, int flag, int call_type) {
  word[0] = static_cast<uint8_t>(0x70 | ((id >> 8) & 7));
  word[1] = static_cast<uint8_t>(id & 0xFF);
  const uint8_t high = static_cast<uint8_t>((id >> 6) & 0xE0);  // ID bits 11..13
  const uint8_t set = flag ? 1 : 0;
  word[3] = flag ? 0xC0 : 0x40;
  switch (call_type) {
    case 0:
      word[2] = set;
      break;
    case 1:
      word[2] = static_cast<uint8_t>(0x40 | set);
      break;
    case 3:
    case 4:
      word[2] = static_cast<uint8_t>(high | set);
      break;
    default:
      break;  // other call types keep their byte
  }
  const uint8_t check = id_word_check_bits(word);
  word[3] = static_cast<uint8_t>(word[3] | check);
  return check;
}

unsigned id_word_parse(const uint8_t word[4], int call_type) {
  if (call_type == 3 || call_type == 4)
    return (static_cast<unsigned>(word[2] & 0xE0) << 6) |
           ((static_cast<unsigned>(word[0]) << 8) & 0x700) | word[1];
  return ((static_cast<unsigned>(word[0]) << 8) & 0xF00) | word[1];
}
