// The value encodings every image table shares: half-second times, key selections, name
// indexes and frequency-pool indexes. Each encoder clamps what does not fit its byte, so
// no table converts an out-of-range value by accident; each decoder accepts any byte.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "radio/codec/image/image.h"

// The byte an index takes when there is nothing to point at (no name, no frequency).
constexpr uint8_t INDEX_BYTE_NONE = 0xFF;

// ---- half seconds --------------------------------------------------------------------------
// trunc(seconds x 2), clamped to 0..255 (NaN and negative times give 0).
uint8_t half_seconds_encode(double seconds);
// byte x 0.5 seconds.
double half_seconds_decode(uint8_t value);

// ---- tenths ---------------------------------------------------------------------------------
// A value (a tone in hertz) in tenths as a 16-bit field: trunc(value x 10), held at the ends
// of the field instead of being converted undefinedly (NaN and negative values give 0).
uint16_t tenths_encode(double value);
// word / 10.
double tenths_decode(uint16_t word);

// ---- key selection -------------------------------------------------------------------------
// 0 off, 1 .. 8 a key: 0 -> 0x00, 1 -> 0x08, k >= 2 -> (k - 1) | 0x08. Selections above 8
// are written as 8, negative ones as 0.
uint8_t key_select_encode(int selection);
// Reads the low nibble: 0 -> 0, 8 -> 1, otherwise (byte & 7) + 1. The high nibble is the
// caller's (table 1 keeps other bits there).
int key_select_decode(uint8_t value);

// ---- name indexes --------------------------------------------------------------------------
// The name's index in the list, or 0xFF when the name is empty or not listed. Writers check
// the list against its table's limit first, so a found index is never 0xFF.
uint8_t name_index_encode(const NameList& list, std::string_view name);
// The list's name at the index with trailing blanks cut; the empty name for 0xFF or an
// index beyond the list.
std::string name_index_decode(const NameList& list, uint8_t index);

// ---- frequency-pool indexes ----------------------------------------------------------------
// The pool index of frequency mhz over base with its oscillator shift and preamp and narrow
// flags, or 0xFF for no frequency (0) or one the pool does not hold.
uint8_t pool_index_encode(const ImageState& image, double mhz, uint32_t base, uint8_t osc_shift,
                          int preamp, int narrow);
// The pool entry's frequency in MHz over base; 0.0 for 0xFF or an index beyond the pool.
double pool_index_decode(const ImageState& image, uint8_t index, uint32_t base);
