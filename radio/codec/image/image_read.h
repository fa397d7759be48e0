// Reading images back into a personality: loading the image files NAME.EE and NAME.FL,
// checking the descriptor, running the table readers in read order, and writing the
// personality file; with the openings every table reader makes.
//
// Everything read is checked before use: the files against the largest images the build
// makes, the descriptor's N and layout against the loaded EEPROM bytes, each table's
// entry, object header and sub-blocks against the loaded bytes of its image. A bad image
// fails with an image error (shown once through ctx.sink) and changes nothing but the
// personality being rebuilt.
//
// A table reader (table_codecs.h) starts like this:
//   int at;
//   if (!table_read_open(run, 17, TableNeed::required, at)) return 0;
//   if (at < 0) return 1;                                  // absent, nothing to read
//   SubBlockView sb;
//   if (!table_subblock_first(run, 17, at, sb)) return 0;  // inside the loaded bytes
//   ... image_get_u8(run.image, table_store(run.image, 17), sb.fixed + i) ...
//   if (!table_subblock_next(run, 17, sb, sb)) return 0;   // the next sub-block
#pragma once
#include <string_view>

#include "radio/codec/image/image.h"
#include "radio/codec/image/image_walk.h"

struct SettingsRecord;

// The largest image files: the largest images the build makes, with their trailer. Every
// radio type takes the same limits, so whatever was written to a radio reads back.
constexpr int EEPROM_FILE_LIMIT = EEPROM_LIMIT + IMAGE_TRAILER_SIZE;  // 2050
constexpr int FLASH_FILE_LIMIT = FLASH_LIMIT + IMAGE_TRAILER_SIZE;    // 14338

// ---- image files --------------------------------------------------------------------------
// Loads the whole file at `path` (DOS form) into the EEPROM (flash) buffer and sets
// image.eeprom_loaded (flash_loaded) to its length. 1, or 0 after "Error: Eprom file does
// not exist." (with the path), "Error: Eprom file is too large." or "Error: Problem reading
// Eprom file." (the flash messages likewise, "does not exist" without the path).
int image_ee_file_read(const CodecContext& ctx, ImageState& image, std::string_view path);
int image_fl_file_read(const CodecContext& ctx, ImageState& image, std::string_view path);

// ---- the descriptor ------------------------------------------------------------------------
// Takes the descriptor of the loaded EEPROM bytes into the state: its layout, N, format and
// revision; the EEPROM length 3N + 20 and the flash length 0. Fails, recording the error
// (not shown), when the loaded bytes cannot hold the descriptor header, N is outside 2..69
// or its entries pass the loaded bytes (33), the format is 0 or 1 (38), or the CRC over
// bytes 26 .. 3N + 19 differs from bytes 8 and 9 (33). Sets bytes 22 and 25 (the low
// address bytes of tables 13 and 26, which the radio keeps apart) to FF first.
int descriptor_read(ImageState& image);

// ---- the read-back -------------------------------------------------------------------------
// The build flags of a read: tx_code_direct for type 'P', Kolib types, and 'E' and 'F' on
// band splits 2, 3, 5, 8, 9 and 11; rx_code_partner unless band index 1, or 5 or 6 on a
// type other than 'P', or a Kolib type. A Kolib type also clears the options' band plan
// flag.
void read_flags_compute(CodecContext& ctx, Personality& p);

// Makes the counts agree after the tables are read: every count within its section's
// capacity, each set's member count within what the member section has left, and each
// member section's count the sum of its sets' member counts. Returns 1.
int personality_counts_settle(Personality& p);

// Rebuilds `p` from the loaded images for radio type ctx.radio_type: new-personality
// defaults (from settings), the descriptor, the special configuration file (read
// direction, when ctx.options.special_config), the name, table 17, the band plan, the read
// flags, read positions 2 .. N, the count settling. 1, or 0 after the image error was
// shown.
int image_to_personality(CodecContext& ctx, ImageState& image, Personality& p,
                         const SettingsRecord& settings);

// Loads the two image files, rebuilds the personality and writes it to personality_path
// under `name`. 1 only when the personality file was written; 0 after "Warning: Could not
// read radio personality" / "         Read from radio aborted         " when the images
// could not be read, or after personality_write's own messages.
int personality_from_images(CodecContext& ctx, const SettingsRecord& settings,
                            std::string_view personality_path, std::string_view name,
                            std::string_view eeprom_path, std::string_view flash_path);

// The image-files-to-personality process: checks both names (bare base names), forms
// personality_dir\PERSONALITY.ext and personality_dir\IMAGE.EE / .FL, says "Converting
// personality" and returns personality_from_images.
int image_files_to_personality_codec(CodecContext& ctx, const SettingsRecord& settings,
                                     std::string_view image_name,
                                     std::string_view personality_name);

// ---- for table readers ---------------------------------------------------------------------
enum class TableNeed : uint8_t { optional, required };

// Records `table` as the table being read and finds it. 1 with `at` the offset of its
// object header in its image (table_store), or -1 when it is absent and optional; 0 with
// error 36 when it is absent and required or its object header does not lie inside the
// loaded bytes, and with error 37 when the object header carries another identifier.
int table_read_open(CodecRun& run, int table, TableNeed need, int& at);
// The first sub-block after the object header at `at`, and the sub-block after `prev`.
// 1 when the whole sub-block (header, fixed part, records) lies inside the loaded bytes;
// 0 with error 36 otherwise (also for a data offset below 4). `out` may be `prev`.
int table_subblock_first(CodecRun& run, int table, int at, SubBlockView& out);
int table_subblock_next(CodecRun& run, int table, const SubBlockView& prev, SubBlockView& out);
inline int table_read_open(CodecRun& run, TableId t, TableNeed need, int& at) {
  return table_read_open(run, table_number(t), need, at);
}
inline int table_subblock_first(CodecRun& run, TableId t, int at, SubBlockView& out) {
  return table_subblock_first(run, table_number(t), at, out);
}
inline int table_subblock_next(CodecRun& run, TableId t, const SubBlockView& prev,
                               SubBlockView& out) {
  return table_subblock_next(run, table_number(t), prev, out);
}
