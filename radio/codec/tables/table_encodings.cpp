// The shared value encodings of the image tables.
#include "radio/codec/tables/table_encodings.h"

#include <cmath>

#include "radio/codec/pools/pool_ops.h"
#include "shared/personality/utils.h"

uint8_t half_seconds_encode(double seconds) {
  if (!(seconds > 0.0)) return 0;  // also NaN
  const double halves = std::trunc(seconds * 2.0);
  // The limit is tested before the cast, because converting a double that does not fit the byte is
  // undefined: 300 s gives 600 halves and is held at 255.
  return halves >= 255.0 ? uint8_t(255) : uint8_t(halves);
}

double half_seconds_decode(uint8_t value) {
  return double(value) * 0.5;
}

uint16_t tenths_encode(double value) {
  // The small addend lifts a product that falls just short of a whole tenth: 88.499995 gives
  // 884.99995, then 885.00005, and is stored as 885. A real fraction is still cut: 88.49 gives
  // 884.
  const double t = std::trunc(value * 10.0 + 0.0001);
  if (!(t >= 0.0)) return 0;
  return t >= 65535.0 ? 0xFFFF : uint16_t(t);
}

double tenths_decode(uint16_t word) {
  return double(word) / 10.0;
}

uint8_t key_select_encode(int selection) {
  if (selection <= 0) return 0x00;
  if (selection > 8) selection = 8;
  // Key 5 becomes 4 | 0x08 = 0x0C; the 0x08 bit tells key 1 from off.
  return selection == 1 ? uint8_t(0x08) : uint8_t((selection - 1) | 0x08);
}

int key_select_decode(uint8_t value) {
  const int low = value & 0x0F;
  if (low == 0) return 0;
  if (low == 8) return 1;
  return (low & 7) + 1;
}

uint8_t name_index_encode(const NameList& list, std::string_view name) {
  const int i = name_list_find(list, name);
  // An index too large for the byte becomes none; cut to eight bits it would point at another
  // name.
  return i >= 0 && i < INDEX_NONE ? uint8_t(i) : INDEX_BYTE_NONE;
}

std::string name_index_decode(const NameList& list, uint8_t index) {
  if (index == INDEX_BYTE_NONE) return {};
  std::string name = name_list_nth(list, index);
  trim_trailing_blanks(name);
  return name;
}

uint8_t pool_index_encode(const ImageState& image, double mhz, uint32_t base, uint8_t osc_shift,
                          int preamp, int narrow) {
  // The lookup uses hertz, and the shift and both flags have to match as well as the frequency.
  const int i = freq_pool_find(image, freq_hz(mhz), base, osc_shift, preamp, narrow);
  return i >= 0 && i < INDEX_NONE ? uint8_t(i) : INDEX_BYTE_NONE;
}

double pool_index_decode(const ImageState& image, uint8_t index, uint32_t base) {
  if (index == INDEX_BYTE_NONE) return 0.0;
  return freq_pool_entry_to_frequency(image, index, base);
}
