// Status replies of any length and content through the 3.0 link's decode, for any flash
// size code: the block keeps the reply's own bytes where it should, its flash base is a
// whole number of 256-byte pages, the free flash never exceeds the flash the size code
// gives, and the fixed bytes are set. Any code has a status text.
//
// Input: byte 0 is the flash size code; the rest is the reply's data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "maint/link_v3.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flash_size_code = data[0];
  const uint8_t* reply = data + 1;
  const size_t n = size - 1;
  RadioStatusBlockV3 b;
  radio_status_decode_v3(reply, n, flash_size_code, b);
  for (size_t i = 0; i < 34 && i < n; ++i) {
    if ((i >= RADIO_ST_FLASH_BASE_V3 && i < RADIO_ST_FLASH_BASE_V3 + 4) || i == 26 || i == 27)
      continue;
    if (b.bytes[i] != reply[i]) std::abort();
  }
  if (n > 27 && (b.bytes[26] != reply[27] || b.bytes[27] != reply[26])) std::abort();
  if (radio_flash_base_v3(b) % 256 != 0) std::abort();
  if (radio_free_flash_v3(b) > uint32_t{flash_size_code} * 65536u) std::abort();
  if (b.bytes[38] || b.bytes[39] || b.bytes[40] != 0xFF || b.bytes[41] != 0xFF) std::abort();
  const LinkStatus code = static_cast<LinkStatus>(n ? reply[0] : 0);
  const char* text = link_status_text_v3(code);
  if (!text ||
      link_status_message_v3(code) != std::string(text) + " (" + std::to_string(code) + ")")
    std::abort();
  return 0;
}
