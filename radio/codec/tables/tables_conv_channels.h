// Table 24: every conventional channel's frequencies (frequency-pool indexes), Tonelock
// codes (Tonelock-pool indexes), flags, key selection and outside addresses, one sub-block
// per conventional set; written only when the personality has a conventional system.
//
// A transmit frequency at or above the band plan's upper threshold (where the plan uses an
// upper base) is counted from the upper base, every other one from the TX base; receive
// frequencies from the RX base. Flag E6 bit 0x20 records "at or above the RX base's whole
// MHz", compared in the pool's 100 Hz units; every plan that uses an upper base has its
// threshold there, so the reader takes the upper base exactly when the plan uses one and
// that bit is set, and the TX base otherwise (simplex channels included).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "radio/codec/image/image.h"

// Two hexadecimal digits packed into a byte: the first digit x 16 + the second; a
// character that is not an upper-case hexadecimal digit counts 0, an empty text gives 0.
uint8_t outside_address_pack(std::string_view text);
// The two upper-case digits of a byte.
std::string outside_address_unpack(uint8_t value);

int table_write_conv_channels(CodecRun& run);
int table_read_conv_channels(CodecRun& run);
