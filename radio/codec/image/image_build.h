// Building the two radio images from a personality, and writing them as the image files
// NAME.EE and NAME.FL.
//
// The radio I/O program's entry point is personality_to_image_files: it reads the
// personality file, checks its band split, builds both images table by table and writes
// the files. Every message goes through ctx.sink; ctx.options carries the run options the
// table writers read, and ctx.options.group_data_needed comes back set when the
// personality needs group data sent.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "radio/codec/image/image.h"

struct PersonalityHeader;
struct SettingsRecord;

// The number of descriptor slots N of an image level (1..4: 50, 52, 54, 69); 0 otherwise.
int image_level_slots(int level);
// The image level a radio's code group allows: type 'P' group <= 1 -> 1, else 4; Kolib
// types 4; other types group < 5 -> 1, 5 -> 2, 6 -> 3, else 4.
int image_level_for_code_group(int code_group, int radio_type);

// Sets ctx.tx_code_direct and ctx.rx_code_partner for a build from the radio type, the
// radio's band split code, the /SW option and the personality's band code and index.
void build_flags_compute(CodecContext& ctx, const PersonalityHeader& h);

// Builds both images into `image` (which image_init has cleared) from a copy of the
// personality: the descriptor of the level's N slots, the frequency pool, the tables of
// write positions 1..N, the special configuration file, the descriptor CRC. 1 when both
// images are complete and within their limits; 0 after the failure has been shown. The
// personality itself is not changed.
int image_build(CodecContext& ctx, ImageState& image, const Personality& personality);

// What image_files_write wrote.
struct ImageFiles {
  std::string eeprom_path;  // DOS form
  std::string flash_path;
  int64_t eeprom_size = 0;  // bytes, the trailer included
  int64_t flash_size = 0;
};

// Appends the image trailer and writes dir\NAME.EE and dir\NAME.FL. 1 when both files were
// written whole; 0 after "Error: Writing Eprom File to disk" or "Error: Writing Flash File
// to disk" (a file of this call left behind is removed). `out` (optional) gets the paths.
int image_files_write(const CodecContext& ctx, ImageState& image, std::string_view dir,
                      std::string_view name, ImageFiles* out = nullptr);

// Removes every group set with no members (the order of the rest is kept). Returns 1.
int personality_list_compact(Personality& p);
// Removes group set i: the sets after it move down, the last slot is cleared, the count
// drops by one. Returns 1 (0 for an index outside the sets in use).
int personality_list_remove_at(Personality& p, int i);

// Reads the personality file at `path` (DOS form) under `name`, removes its empty group
// sets, checks its band split and builds and writes the image files in the settings'
// personality directory. 1 when both files were written (their paths and sizes in `out`);
// 0 otherwise, with no image file written by this call.
int personality_to_image_files(CodecContext& ctx, const SettingsRecord& settings,
                               std::string_view path, std::string_view name,
                               ImageFiles* out = nullptr);

// Applies the special configuration file `name` (in ctx.program_dir) to the images,
// direction 0 after a build, 1 before a read-back. Provided by the special configuration
// module; 1 when the file was read through, 0 when it could not be opened.
int special_config_apply(CodecRun& run, std::string_view name, int direction);
