// The image state of one build or read-back, the codec context a caller chooses, and the
// container primitives every table writer and reader uses: bounds-checked big-endian
// stores, object and sub-block headers, descriptor entries, the sub-block walk and the
// size check.
//
// Writing a table (every writer):
//   if (!table_begin(run.image, T)) return 0;           // descriptor entry + object header
//   if (!subblock_begin(run.image, T, count)) return 0; // (4, fixed + 4, count, record)
//   image_put_u8(run.image, table_store(run.image, T), v) ...   // fixed part, records
// An absent table: descriptor_entry_set_absent(run.image, T) and return 1.
// A store that would pass the image's limit records image error 20 (flash) or 21 (EEPROM),
// stores nothing and returns 0; the build then stops with that error.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "radio/codec/pools/pools.h"
#include "radio/codec/tables/catalogue.h"
#include "shared/personality/utils.h"

struct Personality;

// ---- band plan ----------------------------------------------------------------------------
struct BandPlan {
  uint32_t tx_base = 0;          // Hz
  uint32_t rx_base = 0;          // Hz
  uint32_t upper_base = 0;       // Hz: conventional TX at or above the threshold
  uint32_t upper_threshold = 0;  // 100 Hz units
  uint16_t step = 0;             // Hz; 0 = 5000 or 6250 chosen per frequency
  int upper_used = 0;
  int band_index = 0;  // the personality's band index the plan was set for
};

struct SubBlockHeader {
  uint8_t header_length = 0;
  uint8_t data_offset = 0;
  uint8_t count = 0;
  uint8_t record_size = 0;
};

// ---- the image state ------------------------------------------------------------------------
// About 30 KB: allocate it on the heap.
struct ImageState {
  std::array<uint8_t, EEPROM_LIMIT + IMAGE_TRAILER_SIZE> eeprom{};
  std::array<uint8_t, FLASH_LIMIT + IMAGE_TRAILER_SIZE> flash{};
  int eeprom_length = 0;  // next free offset
  int flash_length = 0;
  // Bytes of each image held in the buffer when it was loaded from a file (read-back).
  int eeprom_loaded = 0;
  int flash_loaded = 0;

  int descriptor_slots = 0;  // N
  // The descriptor's layout as used to find entries (set when a descriptor is parsed).
  int descriptor_header_length = DESCRIPTOR_HEADER_LENGTH;
  int entry_area_start = DESCRIPTOR_ENTRY_START;
  int entry_size = DESCRIPTOR_ENTRY_SIZE;
  int descriptor_format = 0;    // byte 6 of a descriptor read back
  int descriptor_revision = 0;  // byte 7 of a descriptor read back
  int object_header_length = OBJECT_HEADER_SIZE;
  int subblock_header_length = SUBBLOCK_HEADER_SIZE;
  SubBlockHeader last_subblock;

  int error = 0;               // image error code (image_errors.h)
  int current_table = 0;       // the table being read (named by errors 36 and 37)
  int error_system = 0;        // the 1-based system named by errors 51 and 52
  std::string error_set_kind;  // the set kind and name named by error 53
  std::string error_set_name;
  bool store_overflow = false;  // a store was refused since the flag was last cleared

  BandPlan plan;
  FreqPool freq_pool;
  TextPool text_pool;
  TonelockPool tonelock_pool;
  NameLists lists;

  // The catalogue for this process: the band plan and the descriptor read back change it.
  TableCatalogue catalogue = TABLE_CATALOGUE;
};

// ---- the codec context --------------------------------------------------------------------
// The run options the table writers read (the radio I/O program copies them from its own).
struct CodecOptions {
  int rsd_filter = 0;
  int sp_option = 0;
  int spk_option = 0;
  int sw_option = 0;
  int keep_image_files = 0;
  int file_only_radio = 0;  // 0 a radio is connected; else the file-only radio word
  int special_config = 0;
  std::string special_config_name;  // up to 8 characters
  int special_keypad_config = 0;
  std::string special_keypad_config_name;
  int group_data_needed = 0;  // set by the table-15 writer while building
};

struct TableCodec;

// Everything a build or read-back takes besides the personality and the image state.
struct CodecContext {
  int radio_type = 0;  // 'D', 'E', 'F', 'P', 0x60, 0x61 (0 without a radio)
  int rom_generation = 8;
  int flash_size_code = 4;
  int band_split_code = 0;
  int code_group = 13;
  int code_revision = 50;
  int keypad_flag = 0;  // the settings' control_unit_choice
  int level = 4;        // image level 1..4 (image_build)
  // Build flags, computed by the build (and by the read-back) before the tables run.
  int tx_code_direct = 0;
  int rx_code_partner = 0;
  CodecOptions options;
  MessageSink sink = nullptr;    // every message of the codec; nullptr = silent
  std::string program_dir;       // DOS form: where special configuration files live
  bool image_files_kept = true;  // false: the image files are measured and removed at once,
                                 // so they are written without waiting for the disk
  // The table writers and readers; nullptr = the built-in TABLE_CODECS (table_codecs.h).
  const std::array<TableCodec, TABLE_COUNT>* codecs = nullptr;
};

// What a table writer or reader works on.
struct CodecRun {
  CodecContext& ctx;
  ImageState& image;
  Personality& personality;
};

// Shows a message through the context's sink; returns the sink's answer (0 when silent).
int codec_message(const CodecContext& ctx, int type, std::string_view line1,
                  std::string_view line2 = {});

// Clears both buffers and the whole state (pools and lists empty, lengths 0) and restores
// the catalogue. Returns 1.
int image_init(ImageState& image);

// ---- images and stores ------------------------------------------------------------------------
std::span<uint8_t> image_bytes(ImageState& image, Store s);
std::span<const uint8_t> image_bytes(const ImageState& image, Store s);
int& image_length(ImageState& image, Store s);
int image_length(const ImageState& image, Store s);
constexpr int image_limit(Store s) {
  return s == Store::eeprom ? EEPROM_LIMIT : FLASH_LIMIT;
}
// The image a table lives in, by the catalogue copy.
Store table_store(const ImageState& image, int table);

// Rounds the image length up to even (the skipped byte keeps its value). 1, or 0 with the
// size error when the length is already past the limit.
int image_align(ImageState& image, Store s);
// Stores at the image's length and advances it. Each returns 1, or 0 with image error 20
// (flash) or 21 (EEPROM) when the bytes would pass the image's limit (nothing is stored).
int image_put_u8(ImageState& image, Store s, uint8_t v);
int image_put_u16(ImageState& image, Store s, uint16_t v);  // big-endian
int image_put_u32(ImageState& image, Store s, uint32_t v);  // big-endian
int image_put_bytes(ImageState& image, Store s, std::span<const uint8_t> bytes);
// text cut or padded with `pad` to width bytes (no terminator).
int image_put_text(ImageState& image, Store s, std::string_view text, size_t width, char pad = ' ');
// Bounded reads: 0 outside the buffer.
uint8_t image_get_u8(const ImageState& image, Store s, int offset);
uint16_t image_get_u16(const ImageState& image, Store s, int offset);
uint32_t image_get_u32(const ImageState& image, Store s, int offset);

// ---- object and sub-block headers -------------------------------------------------------------
// Aligns, then writes bit0 | bit1 << 1 | ... | bit4 << 4, 0, byte2 .. byte5. 1 or 0 (size).
int object_header_write(ImageState& image, Store s, int bit0, int bit1, int bit2, int bit3,
                        int bit4, uint8_t byte2, uint8_t byte3, uint8_t byte4, uint8_t byte5);
// 1 when byte 5 of the object header at offset (in the table's image) is the table's id;
// otherwise image error 37 and 0.
int object_header_check(ImageState& image, int table, int offset);
// Aligns, then writes the 4-byte sub-block header. 1 or 0 (size).
int subblock_header_write(ImageState& image, Store s, uint8_t header_length, uint8_t data_offset,
                          uint8_t count, uint8_t record_size);
// The offset of the byte after sub-block k's header (k = 0 first), that header loaded into
// image.last_subblock. Reads are bounded; an absent table gives an offset past the image.
int subblock_walk(ImageState& image, int table, int k);

// ---- descriptor entries -----------------------------------------------------------------------
// Records table's entry in its slot: present at its image's length, rounded up to even in
// place. 0 (nothing written) for an unknown table or a slot outside the descriptor.
int descriptor_entry_set(ImageState& image, int table);
// Records the table absent (address FFFF; type, kind and storage still in byte 0).
int descriptor_entry_set_absent(ImageState& image, int table);
// The table's recorded address (TABLE_ABSENT when absent or outside the buffer); copies the
// entry's type, kind and storage into the catalogue copy.
uint16_t descriptor_entry_get(ImageState& image, int table);

// The usual opening of a present table: its descriptor entry, then the object header
// (0, 0, 0, 0, flag, FF, FF, 0, table) with the flag for tables 4, 5 and 8. 1 or 0.
int table_begin(ImageState& image, int table);
// A sub-block header from the catalogue copy: (4, fixed size + 4, count, record size).
int subblock_begin(ImageState& image, int table, uint8_t count);

// ---- the same, for a table named by its identity (the table codecs) ---------------------------
inline Store table_store(const ImageState& image, TableId t) {
  return table_store(image, table_number(t));
}
inline int object_header_check(ImageState& image, TableId t, int offset) {
  return object_header_check(image, table_number(t), offset);
}
inline int subblock_walk(ImageState& image, TableId t, int k) {
  return subblock_walk(image, table_number(t), k);
}
inline int descriptor_entry_set(ImageState& image, TableId t) {
  return descriptor_entry_set(image, table_number(t));
}
inline int descriptor_entry_set_absent(ImageState& image, TableId t) {
  return descriptor_entry_set_absent(image, table_number(t));
}
inline uint16_t descriptor_entry_get(ImageState& image, TableId t) {
  return descriptor_entry_get(image, table_number(t));
}
inline int table_begin(ImageState& image, TableId t) {
  return table_begin(image, table_number(t));
}
inline int subblock_begin(ImageState& image, TableId t, uint8_t count) {
  return subblock_begin(image, table_number(t), count);
}

// ---- descriptor header, CRC, trailer ----------------------------------------------------------
// Sets N, the EEPROM length to 3N + 20 and the flash length to 0, and writes the header
// 04 14 N 03 80 00 06 0C, the CRC place 00 00, the name (cut to 9 characters, blank
// padded) at 10..18 and 0 at 19. Entries are left as they are.
void descriptor_header_write(ImageState& image, int n, std::string_view name);
// CRC-16 over EEPROM bytes 26 .. 3N + 19.
uint16_t descriptor_crc_compute(const ImageState& image);
// Stores that CRC big-endian at bytes 8 and 9.
void descriptor_crc_store(ImageState& image);
// Appends the CRC of the whole flash image, big-endian, to the EEPROM image and then to
// the flash image (both lengths grow by 2). Returns the CRC.
uint16_t image_trailer_append(ImageState& image);

// 1 when the EEPROM length is at most 2048 and the flash length at most 14336; otherwise
// records error 21 (EEPROM, tested first) or 20, shows it and returns 0.
int image_size_check(const CodecContext& ctx, ImageState& image);
