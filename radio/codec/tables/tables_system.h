// Table 1, the system table: the radio-wide option bits of the systems and one record per
// system (kind, positions, name, call sets, flags, power, key selection, key bank).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "radio/codec/image/image.h"

// Systems within the system count whose type is still 0 (a slot never given a type) are
// trunked systems to the radio: this makes them 'T', so that every trunked table counts
// and writes the same systems. The writers of tables 1, 2, 3 and 5 run it first.
void systems_unused_as_trunked(Personality& p);

// The power text of a system as the image holds it: 2000 for "MAX", else ten times its
// leading decimal number (0 when it has none), kept within 0 .. 65535.
uint16_t system_power_encode(std::string_view text);
// 2000 gives "MAX", any other value p the decimal text of p / 10.
std::string system_power_decode(uint16_t value);

int table_write_systems(CodecRun& run);
// Required: an absent table or a wrong object header fails the read-back.
int table_read_systems(CodecRun& run);
