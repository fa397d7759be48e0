// Any bytes as a tracking data file: the loader refuses or fills the record, never
// reading past the bytes it was given; a loaded record written again passes the
// checksum rule.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "maint/tracking_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TrackingRecord record;
  if (tracking_image_load(std::span<const uint8_t>(data, size), record) == nullptr) {
    const std::vector<uint8_t> image = tracking_file_bytes(record);
    if (!tracking_checksum_ok(image)) std::abort();
  }
  return 0;
}
