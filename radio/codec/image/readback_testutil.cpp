/*
 * Supplies codec registries whose readers only note that they ran, and builds an image by hand so
 * that tests know each table's layout in advance. The recording readers share one log that lives
 * as long as the process and is not emptied here, so a test that counts entries has to clear it
 * first. The fixture appends its tables one after another, which makes their order part of the
 * layout, and stores the descriptor CRC last. Tests look positions up through start and sub, and
 * call as_loaded once the image is complete.
 */
#include "radio/codec/image/readback_testutil.h"

#include <utility>

#include "radio/codec/image/codec_testutil.h"
#include "shared/personality/personality.h"

std::vector<TableRead>& tables_read() {
  static std::vector<TableRead> seen;
  return seen;
}

std::vector<int> tables_read_ids() {
  std::vector<int> ids;
  for (const TableRead& r : tables_read()) ids.push_back(r.table);
  return ids;
}

namespace {

template <int T>
int recording_reader(CodecRun& run) {
  tables_read().push_back({T, descriptor_entry_find(run.image, T) != TABLE_ABSENT});
  if (T == 17) section_count_set(run.personality, Section::systems, 1);
  return 1;
}

template <size_t... I>
TableCodecs make_recording(std::index_sequence<I...>) {
  return TableCodecs{{TableCodec{uint8_t(I + 1), nullptr, &recording_reader<int(I + 1)>}...}};
}

// A table's descriptor entry, object header and sub-block header, then `bytes` bytes of
// fixed part and records, each byte from fill(i).
template <class Fill>
void put_table(ImageState& im, int table, int count, int bytes, Fill fill) {
  const Store s = table_store(im, table);
  table_begin(im, table);
  subblock_begin(im, table, uint8_t(count));
  for (int i = 0; i < bytes; ++i) image_put_u8(im, s, fill(i));
}

}  // namespace

int table17_stand_in(CodecRun& run) {
  section_count_set(run.personality, Section::systems, 1);
  return 1;
}

TableCodecs recording_codecs() {
  return make_recording(std::make_index_sequence<TABLE_COUNT>{});
}

TableCodecs empty_registry() {
  TableCodecs codecs{};
  for (int t = 1; t <= TABLE_COUNT; ++t)
    codecs[size_t(t - 1)] = TableCodec{uint8_t(t), nullptr, nullptr};
  return codecs;
}

ImageFixture::ImageFixture(int slots) : image(codec_image()), n(slots) {
  ImageState& im = *image;
  descriptor_header_write(im, n, "FIXTURE");
  for (int t = 1; t <= TABLE_COUNT; ++t) descriptor_entry_set_absent(im, t);
  // The index runs on through both parts: 0 to 11 give the fixed bytes 0x10 to 0x1B, 12 to 35 give
  // the two records 0x40 to 0x57.
  put_table(im, 1, 2, 12 + 24, [](int i) { return uint8_t(i < 12 ? 0x10 + i : 0x40 + i - 12); });
  put_table(im, 14, 3, 50 + 30, [](int) { return uint8_t(0); });
  // Table 6: two sub-blocks.
  table_begin(im, 6);
  for (int k = 0; k < 2; ++k) {
    subblock_begin(im, 6, 2);
    image_put_u8(im, Store::flash, uint8_t(k + 1));
    image_put_u8(im, Store::flash, 5);
    for (int i = 0; i < 8; ++i) image_put_u8(im, Store::flash, uint8_t(0xA0 + 4 * k + i));
  }
  // Table 34: plain, 4 data bytes, then table 10 at once (10 bytes: no padding).
  table_begin(im, 34);
  for (int i = 0; i < 4; ++i) image_put_u8(im, Store::flash, uint8_t(0x31 + i));
  put_table(im, 10, 1, 2 + 8, [](int i) { return uint8_t(0x70 + i); });
  put_table(im, 15, 1, 16 + 12, [](int) { return uint8_t(0); });
  put_table(im, 2, 0, 8, [](int) { return uint8_t(0x22); });
  const int slot2 = DESCRIPTOR_ENTRY_START + DESCRIPTOR_ENTRY_SIZE * TABLE_CATALOGUE[2 - 1].slot;
  // Mask 0x9F clears bits 5 and 6 and keeps bit 7, which selects the store; 2 << 5 then puts kind
  // 2 there. This has to come before the CRC is stored.
  im.eeprom[size_t(slot2)] = uint8_t((im.eeprom[size_t(slot2)] & 0x9F) | 2 << 5);
  descriptor_crc_store(im);
}

int ImageFixture::start(int table) const {
  return descriptor_entry_find(*image, table);
}

SubBlockView ImageFixture::sub(int table, int k) const {
  const Store s = table_store(*image, table);
  SubBlockView v;
  // The bound is the whole buffer and not the table's end, so k must name a sub-block the table
  // really has.
  subblock_at(*image, s, start(table) + OBJECT_HEADER_SIZE, int(image_bytes(*image, s).size()), v);
  for (int i = 0; i < k; ++i)
    subblock_at(*image, s, subblock_next_header(v), int(image_bytes(*image, s).size()), v);
  return v;
}

void ImageFixture::as_loaded() {
  ImageState& im = *image;
  // The trailer goes in while the lengths still mark the end of the data, and the loaded counts
  // are copied before the lengths are overwritten. With 50 slots the EEPROM length becomes 3 * 50
  // + 20 = 170.
  image_trailer_append(im);
  im.eeprom_loaded = im.eeprom_length;
  im.flash_loaded = im.flash_length;
  im.eeprom_length = DESCRIPTOR_ENTRY_SIZE * n + DESCRIPTOR_ENTRY_START;
  im.flash_length = 0;
}
