// The tone sequence tables: table 64, timing and counts of sequences A and B; table 65,
// the tones of both, one after the other; table 66, the trigger key codes and polarities.
// Absent when neither sequence has a tone.
//
// Times and tones are rounded to the nearest millisecond and tenth of a hertz on writing,
// and read back as word / 1000 s and word / 10 Hz, so that repeated round trips keep them.
// Counts, encoding types, 5/1 digits and trigger codes beyond their ranges are written as
// the nearest value in range.
#pragma once
#include <array>
#include <cstdint>

#include "radio/codec/image/image.h"

constexpr int TONE_DIGITS = 10;
extern const std::array<uint16_t, TONE_DIGITS> FIVE_TONE_FREQUENCIES;  // Hz, by digit
constexpr int TONE_TRIGGER_CODE_COUNT = 22;
extern const std::array<uint8_t, TONE_TRIGGER_CODE_COUNT> TONE_TRIGGER_CODES;

// Sets each sequence's first tone position (A 0, B after A's tones) in the personality
// being built, then writes table 64.
int table_write_tone_timing(CodecRun& run);
int table_read_tone_timing(CodecRun& run);
// Converts 5/1 digits into their tone frequencies (in the personality being built), then
// writes table 65.
int table_write_tones(CodecRun& run);
// Reads the tones for the counts table 64 gave; 5/1 frequencies become digits again, and a
// repeat tone found among them becomes the sequence's repeat tone.
int table_read_tones(CodecRun& run);
int table_write_tone_triggers(CodecRun& run);
int table_read_tone_triggers(CodecRun& run);
