// The talk-group and scan-list tables.
//
// Table 6 (flash) holds each group's ID, receive flag and key selection, one sub-block per
// group set; table 7 (flash) each group's name index and flags with the set's name and
// emergency group; table 8 (EEPROM) the scan hang time, the two priority members and the
// scanned-member bit masks of every group set and then of every conventional set.
//
// Table 7's first two fixed bytes of each sub-block hold the offset of that group set's
// table-8 sub-block from table 8's base (the byte after its object header); the table 8
// writer patches them in the flash image, and the conventional-system table (21) finds its
// sets' table-8 offsets by walking table 8. Both walks look only at tables written in the
// same image.
#pragma once
#include "radio/codec/image/image.h"

int table_write_group_sets(CodecRun& run);  // table 6
int table_read_group_sets(CodecRun& run);
int table_write_groups(CodecRun& run);  // table 7
int table_read_groups(CodecRun& run);
int table_write_scan_lists(CodecRun& run);  // table 8
int table_read_scan_lists(CodecRun& run);

// The offset from table 8's base of the table-8 sub-block of conventional set i, or 0 when
// table 8 was not written into this image or has no such sub-block.
int scan_list_conv_offset(ImageState& image, const Personality& p, int i);

// A group ID text as the radio takes it: its decimal number (leading blanks and a sign
// allowed, anything after the digits ignored) as 16 bits.
uint16_t group_id_value(std::string_view text);
