// Object and sub-block headers, descriptor entries and header, the descriptor CRC, the
// image trailer and the size check.
#include <algorithm>

#include "radio/codec/image/image.h"
#include "radio/codec/image/image_errors.h"

namespace {

// Lays out and reads back the framing of a radio image: a descriptor at the start of the EEPROM,
// whose 3-byte entries give each table's store and address, and the object and sub-block headers
// in front of the table data. descriptor_header_write comes first, since it sets the slot count
// that entry writes are tested against and the offset where EEPROM data starts. Writers then call
// table_begin and subblock_begin; readers go through descriptor_entry_get and subblock_walk. The
// CRC is stored once the entries are final, and image_trailer_append follows the size checks
// because it can lift a length past its limit.
const TableCatalogueEntry* row_of(const ImageState& image, int table) {
  return table_id_valid(table) ? &image.catalogue[size_t(table - 1)] : nullptr;
}

// The EEPROM offset of a table's entry when it lies inside the descriptor being written.
int entry_offset_for_write(const ImageState& image, int table) {
  const TableCatalogueEntry* row = row_of(image, table);
  // A slot at or past N would land on table data, which starts right after the last entry.
  if (!row || row->slot >= image.descriptor_slots) return -1;
  return DESCRIPTOR_ENTRY_START + DESCRIPTOR_ENTRY_SIZE * row->slot;
}

// Type takes bits 0-4, kind bits 5-6 and storage bit 7: type 3, kind 1, storage 1 gives 03 | 20 |
// 80 = A3. descriptor_entry_get takes the byte apart the same way, so the two must change
// together.
uint8_t entry_byte0(const TableCatalogueEntry& row) {
  return uint8_t((row.type & 0x1F) | (row.kind & 0x03) << 5 | (row.storage & 1) << 7);
}

int write_entry(ImageState& image, int table, uint16_t address) {
  const int at = entry_offset_for_write(image, table);
  if (at < 0) return 0;
  image.eeprom[size_t(at)] = entry_byte0(*row_of(image, table));
  image.eeprom[size_t(at) + 1] = uint8_t(address >> 8);
  image.eeprom[size_t(at) + 2] = uint8_t(address);
  return 1;
}

}  // namespace

int object_header_write(ImageState& image, Store s, int bit0, int bit1, int bit2, int bit3,
                        int bit4, uint8_t byte2, uint8_t byte3, uint8_t byte4, uint8_t byte5) {
  if (!image_align(image, s)) return 0;
  const uint8_t flags =
      uint8_t((bit0 & 1) | (bit1 & 1) << 1 | (bit2 & 1) << 2 | (bit3 & 1) << 3 | (bit4 & 1) << 4);
  const uint8_t header[OBJECT_HEADER_SIZE] = {flags, 0, byte2, byte3, byte4, byte5};
  return image_put_bytes(image, s, header);
}

int object_header_check(ImageState& image, int table, int offset) {
  const Store s = table_store(image, table);
  // table_begin puts the id in byte 5, so an address that points elsewhere normally shows up as a
  // mismatch. An offset outside the buffer reads as 0, which is no table's id.
  if (table_id_valid(table) && image_get_u8(image, s, offset + 5) == table) return 1;
  return image_error_set(image, IMAGE_ERROR_OBJECT_HEADER);
}

int subblock_header_write(ImageState& image, Store s, uint8_t header_length, uint8_t data_offset,
                          uint8_t count, uint8_t record_size) {
  if (!image_align(image, s)) return 0;
  const uint8_t header[SUBBLOCK_HEADER_SIZE] = {header_length, data_offset, count, record_size};
  return image_put_bytes(image, s, header);
}

// Sub-blocks have no index, so reaching block k means loading each header before it and stepping
// over its data. The last header loaded stays in image.last_subblock for the caller.
int subblock_walk(ImageState& image, int table, int k) {
  const Store s = table_store(image, table);
  int p = int(descriptor_entry_get(image, table)) + image.object_header_length;
  auto load = [&] {
    SubBlockHeader& h = image.last_subblock;
    h.header_length = image_get_u8(image, s, p);
    h.data_offset = image_get_u8(image, s, p + 1);
    h.count = image_get_u8(image, s, p + 2);
    h.record_size = image_get_u8(image, s, p + 3);
    p += SUBBLOCK_HEADER_SIZE;
  };
  load();
  for (int i = 0; i < k; ++i) {
    const SubBlockHeader& h = image.last_subblock;
    // data_offset counts from the start of the header, but p is already past it, hence the
    // subtraction. With header 4, data offset 14, count 3 and record size 5, p moves 15 + 14 - 4 =
    // 25 bytes.
    p += h.count * h.record_size + h.data_offset - h.header_length;
    if (p < 0) p = 0;
    // Mirrors the image_align in subblock_header_write: if the data ends at 35, the next header is
    // at 36.
    p = (p + 1) & ~1;
    load();
  }
  return p;
}

int descriptor_entry_set(ImageState& image, int table) {
  // Tested before aligning, so a refused table leaves the image length as it was.
  if (entry_offset_for_write(image, table) < 0) return 0;
  const Store s = table_store(image, table);
  if (!image_align(image, s)) return 0;
  // The address is the current length, so the object header must be the next thing stored in this
  // image.
  return write_entry(image, table, uint16_t(image_length(image, s)));
}

int descriptor_entry_set_absent(ImageState& image, int table) {
  return write_entry(image, table, TABLE_ABSENT);
}

uint16_t descriptor_entry_get(ImageState& image, int table) {
  TableCatalogueEntry* row = table_id_valid(table) ? &image.catalogue[size_t(table - 1)] : nullptr;
  if (!row) return TABLE_ABSENT;
  const long at = long(image.entry_area_start) + long(row->slot) * image.entry_size;
  // All three bytes of the entry must lie in the buffer. Outside it the catalogue copy is left
  // unchanged, while an entry marked absent still updates it.
  if (at < 0 || at + 2 >= long(image.eeprom.size())) return TABLE_ABSENT;
  const uint8_t b0 = image.eeprom[size_t(at)];
  row->type = b0 & 0x1F;
  row->kind = (b0 >> 5) & 0x03;
  row->storage = b0 >> 7;
  return uint16_t(image.eeprom[size_t(at) + 1] << 8 | image.eeprom[size_t(at) + 2]);
}

// The entry goes first because it records where the header is about to land; it also evens the
// length, so the header's own alignment adds nothing. Table 5 gets the header 10 00 FF FF 00 05.
int table_begin(ImageState& image, int table) {
  if (!descriptor_entry_set(image, table)) return 0;
  return object_header_write(image, table_store(image, table), 0, 0, 0, 0,
                             table_header_flag(table) ? 1 : 0, 0xFF, 0xFF, 0, uint8_t(table));
}

// A fixed part of 10 bytes gives data offset 14, the place of the first record counted from the
// header's start. Both catalogue sizes are cut to one byte here, so fixed size + 4 and record size
// must stay within 255.
int subblock_begin(ImageState& image, int table, uint8_t count) {
  if (!table_id_valid(table)) return 0;
  const TableCatalogueEntry& row = image.catalogue[size_t(table - 1)];
  return subblock_header_write(image, table_store(image, table), SUBBLOCK_HEADER_SIZE,
                               uint8_t(row.fixed_size + SUBBLOCK_HEADER_SIZE), count,
                               uint8_t(row.record_size));
}

void descriptor_header_write(ImageState& image, int n, std::string_view name) {
  image.descriptor_slots = n;
  // With 50 slots the EEPROM length becomes 3 * 50 + 20 = 170, so the first EEPROM table follows
  // the entries.
  image.eeprom_length = DESCRIPTOR_ENTRY_SIZE * n + DESCRIPTOR_ENTRY_START;
  image.flash_length = 0;
  const uint8_t head[DESCRIPTOR_NAME_OFFSET] = {DESCRIPTOR_HEADER_LENGTH,
                                                DESCRIPTOR_ENTRY_START,
                                                uint8_t(n),
                                                DESCRIPTOR_ENTRY_SIZE,
                                                0x80,
                                                0,
                                                DESCRIPTOR_FORMAT,
                                                DESCRIPTOR_REVISION,
                                                0,
                                                0};
  for (int i = 0; i < DESCRIPTOR_NAME_OFFSET; ++i) image.eeprom[size_t(i)] = head[i];
  // The name field is 9 bytes: a longer name is cut, so byte 19 and the entries stay.
  const size_t end = name.find('\0');
  // A zero byte ends the name early, and the rest of the field is filled with blanks.
  if (end != std::string_view::npos) name = name.substr(0, end);
  for (int i = 0; i < DESCRIPTOR_NAME_WIDTH; ++i)
    image.eeprom[size_t(DESCRIPTOR_NAME_OFFSET + i)] =
        uint8_t(size_t(i) < name.size() ? name[size_t(i)] : ' ');
  image.eeprom[DESCRIPTOR_NAME_OFFSET + DESCRIPTOR_NAME_WIDTH] = 0;
}

// With 50 slots the range is bytes 26 to 169, 144 bytes in all. With 2 slots the end is 26, so
// nothing is left to cover and the result is the CRC of no bytes.
uint16_t descriptor_crc_compute(const ImageState& image) {
  const int end = DESCRIPTOR_ENTRY_SIZE * image.descriptor_slots + DESCRIPTOR_ENTRY_START;
  if (end <= DESCRIPTOR_CRC_START || end > int(image.eeprom.size()))
    return crc16_update(nullptr, 0, 0);
  return crc16_update(image.eeprom.data() + DESCRIPTOR_CRC_START,
                      size_t(end - DESCRIPTOR_CRC_START), 0);
}

// Must run after the last change to an entry. Bytes 8 and 9 lie below the covered range, so
// storing the CRC does not alter it.
void descriptor_crc_store(ImageState& image) {
  const uint16_t crc = descriptor_crc_compute(image);
  image.eeprom[DESCRIPTOR_CRC_OFFSET] = uint8_t(crc >> 8);
  image.eeprom[DESCRIPTOR_CRC_OFFSET + 1] = uint8_t(crc);
}

uint16_t image_trailer_append(ImageState& image) {
  const int flash_length = std::clamp(image.flash_length, 0, FLASH_LIMIT);
  // Taken before the loop, which appends to the flash image itself; both images get this same
  // value.
  const uint16_t crc = crc16_update(image.flash.data(), size_t(flash_length), 0);
  for (Store s : {Store::eeprom, Store::flash}) {
    int& length = image_length(image, s);
    // The buffers are IMAGE_TRAILER_SIZE longer than the limits, so a length clamped to its limit
    // still leaves room for the two CRC bytes.
    length = std::clamp(length, 0, image_limit(s));
    image_bytes(image, s)[size_t(length)] = uint8_t(crc >> 8);
    image_bytes(image, s)[size_t(length) + 1] = uint8_t(crc);
    length += IMAGE_TRAILER_SIZE;
  }
  return crc;
}

int image_size_check(const CodecContext& ctx, ImageState& image) {
  int code = 0;
  if (image.eeprom_length < 0 || image.eeprom_length > EEPROM_LIMIT)
    code = IMAGE_ERROR_EEPROM_SIZE;
  else if (image.flash_length < 0 || image.flash_length > FLASH_LIMIT)
    code = IMAGE_ERROR_FLASH_SIZE;
  if (!code) return 1;
  image_error_set(image, code);
  image_error_report(ctx, image);
  return 0;
}
