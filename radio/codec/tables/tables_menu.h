// The programmable menu tables of the flash image: table 32, the two menus as radio item
// codes with the positions of their names, and table 38, the names of the items used.
#pragma once
#include "radio/codec/image/image.h"

// Table 32: one sub-block per menu (menu 1 first). Written after the menu-name pre-pass.
// The reader rebuilds both menus from the radio codes (ctx.radio_type chooses the default
// menus of images older than descriptor revision 8).
int table_write_menus(CodecRun& run);
int table_read_menus(CodecRun& run);
// Table 38: the menu name list (absent when it is empty); the reader refills the list.
int table_write_menu_alpha(CodecRun& run);
int table_read_menu_alpha(CodecRun& run);
