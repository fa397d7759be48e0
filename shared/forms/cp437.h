// Code page 437 bytes as the characters a terminal can show.
#pragma once
#include <cstdint>

// The Unicode glyph of a byte (NUL as a blank).
wchar_t cp437_glyph(uint8_t ch);
// For a terminal that cannot show Unicode: ASCII stand-ins (frames as | - +).
wchar_t cp437_ascii_glyph(uint8_t ch);
