// The macro tables of the flash image, for radios whose code is new enough: table 33, the
// macro directory (each macro's mode and where its keystrokes start), and table 34, the
// keystrokes of all ten macros one after another.
#pragma once
#include "radio/codec/image/image.h"

// 1 when the radio's code takes macros (ctx.rom_generation, code_group, code_revision):
// ROM generation above 8, or 8 with code group above 12, or group 12 and revision not 0.
bool macro_tables_supported(const CodecContext& ctx);

// Table 33: written when the code takes macros and at least one macro is defined.
int table_write_macro_directory(CodecRun& run);
int table_read_macro_directory(CodecRun& run);
// Table 34: written whenever the code takes macros. Its reader takes the number of macros
// and where each starts from table 33, so that a keystroke it cannot decode never shifts
// the macros after it.
int table_write_macro_keystrokes(CodecRun& run);
int table_read_macro_keystrokes(CodecRun& run);
