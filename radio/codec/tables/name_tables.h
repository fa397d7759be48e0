// The codec every name table shares: one sub-block whose records are the names of one name
// list, 8 characters each, blank padded, in list order.
//
// A name table's writer and reader are one call each with the table's description:
//   constexpr NameTableSpec GROUP_NAMES{TableId::group_names, NameListId::groups, 2, {2, 1}};
//   int table_write_group_alpha(CodecRun& run) { return name_table_write(run, GROUP_NAMES); }
//   int table_read_group_alpha(CodecRun& run) { return name_table_read(run, GROUP_NAMES); }
//
// Reading is positional: record i of the image becomes name i of the list, whatever it
// holds. A duplicate or blank name in an image therefore never moves the names after it,
// and every index another table carries finds the name the writer meant.
#pragma once
#include <array>
#include <cstdint>

#include "radio/codec/image/image.h"
#include "radio/codec/image/image_walk.h"

struct NameTableSpec {
  TableId table;
  NameListId list;
  // The fixed part the sub-block header announces (its data offset is 4 + this).
  uint8_t fixed_size = 0;
  // The fixed bytes written (the first fixed_size of them, at most 2).
  std::array<uint8_t, 2> fixed{};
  // false: no fixed bytes are written and the names follow the sub-block header at once,
  // although the data offset announces a fixed part (the layout the radio expects of the
  // alternate-channel name table).
  bool fixed_written = true;
  // An empty list is written as a table of no names (the system name table); otherwise an
  // empty list leaves the table absent.
  bool write_when_empty = false;
  // The reader fails when the table is absent.
  bool required = false;
};

// Checks the list against its table's limit (name_list_limit_check: its error and 0 when
// it is too long), then writes the table, or records it absent for an empty list. 1 or 0.
int name_table_write(CodecRun& run, const NameTableSpec& table_def);

// Fills the list from the table: it is emptied, then gets one name per record in image
// order. 1 (also for an absent table that is not required); 0 with error 36 for an absent
// required table or a sub-block outside the loaded bytes, 37 for a wrong object header,
// 43 when a name cannot be stored.
int name_table_read(CodecRun& run, const NameTableSpec& table_def);

// Writes the names of `list` as records of 8 bytes (the sub-block header is the caller's).
// 1, or 0 with the size error.
int name_records_write(ImageState& image, Store s, const NameList& list);
// Fills `list` positionally from the records of sub-block `sb` of image s, starting at
// byte `first` (the sub-block's records, or its fixed part for a table that writes no fixed
// bytes): record i is name i, at most 8 bytes of it, cut at a NUL, blank padded. The list is
// emptied first. Records are read only inside the sub-block's bytes as its header gives
// them. 1, or 0 with error 43 when a name cannot be stored.
int name_records_read(ImageState& image, Store s, const SubBlockView& sb, int first,
                      NameList& list);
