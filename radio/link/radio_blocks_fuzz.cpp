// Replies of any length and content through the block decoders: nothing is read outside
// the reply, and a refused reply changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "radio/link/radio_blocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  RadioBlocks b;
  b.info.identity[RADIO_ID_FLASH_SIZE] = data[0];
  b.info.identity[RADIO_ID_MODE] = data[1] % 4;
  b.status.bytes[RADIO_ST_APP_FLAG_1] = data[2] & 1;
  std::vector<uint8_t> reply(data + 3, data + size);  // exactly the bytes that arrived
  RadioBlocks before = b;
  if (!radio_status_decode(reply.data(), reply.size(), b) && b.status.bytes != before.status.bytes)
    std::abort();
  if (radio_free_flash(b) > 0 && radio_flash_end(b) < radio_flash_base(b)) std::abort();
  radio_info_decode(reply.data(), reply.size(), b.info);
  radio_mode_rule_apply(b.info);
  if (reply.size() >= 16) radio_code_compare(reply.data(), b.status);
  radio_directory_convert(reply.data(), reply.size() - reply.size() % RADIO_DIR_ENTRY_SIZE);
  return 0;
}
