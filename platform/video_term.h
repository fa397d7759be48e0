// The terminal page behind the default video backend; not for use outside platform/.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/video.h"

// A page that draws through ncurses on the terminal of standard input and output.
std::unique_ptr<VideoBackend> video_terminal_create();

// The Unicode glyph of a code page 437 character (NUL shows as a blank).
wchar_t video_cp437_glyph(uint8_t ch);
// The curses colour number (COLOR_BLACK..COLOR_WHITE) of a DOS colour 0..7.
int video_curses_colour(int dos_colour);
// The curses attributes (without colour pair) of a DOS attribute byte.
unsigned long video_curses_attrs(uint8_t attr, bool mono);
