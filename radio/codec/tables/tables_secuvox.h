// The Secuvox voice encryption tables: table 51, the WJ options (transmit attack delay,
// data polarities, key size, key banks), and table 52, the 36 register settings of the
// encryption hardware, from a constant template patched by radio type, by the /RSD and /SP
// options and with the eight cue data values.
#pragma once
#include <array>
#include <cstdint>

#include "radio/codec/image/image.h"

constexpr int SECUVOX_REGISTERS = 36;
struct SecuvoxRegister {
  uint8_t reg;
  uint16_t value;
};
extern const std::array<SecuvoxRegister, SECUVOX_REGISTERS> SECUVOX_REGISTER_TEMPLATE;

int table_write_secuvox_options(CodecRun& run);
int table_read_secuvox_options(CodecRun& run);
// Absent for the Kolib radios (0x60, 0x61).
int table_write_secuvox_registers(CodecRun& run);
// Reads the cue data back, and only them.
int table_read_secuvox_registers(CodecRun& run);
