/*
 * Builds a minimal image in which one table writer can run alone. The constructor marks every
 * descriptor entry absent and sets up the band plan, write() runs a writer, bytes() and absent()
 * look at the outcome through the descriptor, and reader() readies the same image for reading. All
 * of them share one image and personality, so what one call leaves there is seen by the next.
 */
#include "radio/codec/tables/set_tables_testutil.h"

#include <cstdio>

#include "radio/codec/pools/band_plan.h"
#include "radio/codec/pools/pool_ops.h"

TableRig::TableRig(int band_code, int radio_type) : p(codec_personality(band_code)) {
  ctx.radio_type = radio_type;
  descriptor_header_write(*image, TABLE_COUNT, "RIG");
  for (int t = 1; t <= TABLE_COUNT; ++t) descriptor_entry_set_absent(*image, t);
  band_plan_setup(*image, p->header, radio_type);
}

int TableRig::write(TableWriter writer) {
  CodecRun r = run();
  // Cleared first because the flag lives in the image and outlasts a call.
  image->store_overflow = false;
  const int result = writer(r);
  return image->store_overflow ? 0 : result;
}

void TableRig::prepass(NameListId list) {
  CodecRun r = run();
  alpha_prepass(r, list);
}

std::vector<uint8_t> TableRig::bytes(int table) {
  const uint16_t at = descriptor_entry_get(*image, table);
  const Store s = table_store(*image, table);
  const auto all = image_bytes(*image, s);
  if (at == TABLE_ABSENT || at >= image_length(*image, s)) return {};
  // The slice runs to the image's length, so a table written later to the same store would be
  // included.
  return std::vector<uint8_t>(all.begin() + at, all.begin() + image_length(*image, s));
}

bool TableRig::absent(int table) {
  return descriptor_entry_get(*image, table) == TABLE_ABSENT;
}

std::unique_ptr<Personality> TableRig::reader() {
  image->eeprom_loaded = image->eeprom_length + IMAGE_TRAILER_SIZE;
  image->flash_loaded = image->flash_length + IMAGE_TRAILER_SIZE;
  image->descriptor_format = DESCRIPTOR_FORMAT;
  image->descriptor_revision = DESCRIPTOR_REVISION;
  auto q = codec_personality(get(p->header, hdr::BAND_CODE));
  q->header = p->header;
  return q;
}

std::string hex_bytes(const std::vector<uint8_t>& bytes, size_t from, size_t n) {
  std::string out;
  // Comparing i - from avoids the wrap that from + n would have with the default n of SIZE_MAX.
  for (size_t i = from; i < bytes.size() && i - from < n; ++i) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", bytes[i]);
    if (!out.empty()) out += ' ';
    out += b;
  }
  return out;
}
