/*
 * Sets up an image in which every table starts out absent, so that a test can store one table,
 * look at its raw bytes and read it back. All steps share the bench's image, and load must follow
 * write, because the loaded sizes are taken from the lengths the writer left.
 */
#include "radio/codec/tables/feature_tables_testutil.h"

#include <cstdio>

TabDBench::TabDBench(int radio_type) {
  ctx.radio_type = radio_type;
  descriptor_header_write(*image, TABLE_COUNT, "TABD");
  for (int t = 1; t <= TABLE_COUNT; ++t) descriptor_entry_set_absent(*image, t);
}

int TabDBench::write(TableWriter writer) {
  CodecRun r = run();
  // Cleared first, so that a store refused in an earlier write does not fail this one.
  image->store_overflow = false;
  const int result = writer(r);
  return image->store_overflow ? 0 : result;
}

bool TabDBench::absent(int table) {
  return descriptor_entry_get(*image, table) == TABLE_ABSENT;
}

std::vector<uint8_t> TabDBench::body(int table) {
  const uint16_t at = descriptor_entry_get(*image, table);
  const Store s = table_store(*image, table);
  if (at == TABLE_ABSENT || at + OBJECT_HEADER_SIZE > image_length(*image, s)) return {};
  // Up to the next table of the same image.
  int end = image_length(*image, s);
  // Tables may lie in any order, so the nearest start above this one is sought: with this table at
  // 100 and others at 140 and 120, the end becomes 120.
  for (int t = 1; t <= TABLE_COUNT; ++t) {
    const uint16_t other = descriptor_entry_get(*image, t);
    if (t != table && other != TABLE_ABSENT && table_store(*image, t) == s && other > at &&
        other < end)
      end = other;
  }
  const auto all = image_bytes(*image, s);
  return std::vector<uint8_t>(all.begin() + at + OBJECT_HEADER_SIZE, all.begin() + end);
}

std::unique_ptr<Personality> TabDBench::load(int revision, int format) {
  image->eeprom_loaded = image->eeprom_length + IMAGE_TRAILER_SIZE;
  image->flash_loaded = image->flash_length + IMAGE_TRAILER_SIZE;
  image->descriptor_format = format;
  image->descriptor_revision = revision;
  // Format and revision go into the descriptor bytes as well as the state, so both agree whichever
  // a reader consults.
  image->eeprom[6] = uint8_t(format);
  image->eeprom[7] = uint8_t(revision);
  return codec_personality(20);
}

int TabDBench::read(TableReader reader, Personality& q) {
  CodecRun r{ctx, *image, q};
  return reader(r);
}

int TabDBench::read_position(int position, Personality& q) {
  CodecRun r{ctx, *image, q};
  return table_read_dispatch(r, position);
}

std::string tabd_hex(const std::vector<uint8_t>& bytes) {
  std::string out;
  for (uint8_t b : bytes) {
    char t[4];
    std::snprintf(t, sizeof t, "%02X", b);
    if (!out.empty()) out += ' ';
    out += t;
  }
  return out;
}

std::vector<uint8_t> tabd_bytes(std::initializer_list<int> v) {
  std::vector<uint8_t> out;
  for (int b : v) out.push_back(uint8_t(b));
  return out;
}
