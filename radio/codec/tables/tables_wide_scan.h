// Table 47, the wide-area system scan matrix of the flash image as a bit matrix: one row
// per system, bit i of a row set when system i is scanned while the row's system is
// selected. Written only when system scan (options_980 bit 5) is on.
#pragma once
#include "radio/codec/image/image.h"

// The record size of the matrix for n systems: ceil(n / 8), rounded up to even.
int wide_scan_record_size(int systems);
int table_write_wide_scan(CodecRun& run);
// Present: sets system scan on and ORs the set bits into the matrix, within the
// personality's systems and the rows and columns the table holds.
int table_read_wide_scan(CodecRun& run);
