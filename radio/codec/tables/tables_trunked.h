// Tables 2 and 3: per trunked system its group set, site, unit ID, trunked frequency set,
// failsoft channel, priority system and P1 scan channel, after fixed parts of radio-wide
// trunking and scan options. Both are absent when the personality has no trunked system.
#pragma once
#include "radio/codec/image/image.h"

int table_write_trunked_options(CodecRun& run);
int table_read_trunked_options(CodecRun& run);
int table_write_trunked_sites(CodecRun& run);
// Reads the P1 system names only from images of descriptor format 6 or later.
int table_read_trunked_sites(CodecRun& run);
