/*
 * Writes single tables into an in-memory image and reads them back, so that a test can look at one
 * table's bytes without a whole build. A test fills the personality, has begin prepare the image
 * from it, writes tables, finds their bytes through the descriptor, and calls load before it runs
 * readers into a second personality. The bench's context points at the bench's own registry, which
 * holds codecs for just part of the tables. The two free functions at the end do a whole build and
 * read-back instead, with the registry of the context they are given.
 */
#include "radio/codec/tables/system_tables_testutil.h"

#include <algorithm>

#include "radio/codec/image/image_build.h"
#include "radio/codec/image/image_read.h"
#include "radio/codec/pools/band_plan.h"
#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/tables_freq.h"
#include "radio/codec/tables/tables_names.h"
#include "radio/codec/tables/tables_radio.h"
#include "radio/codec/tables/tables_slots.h"
#include "radio/codec/tables/tables_system.h"
#include "radio/codec/tables/tables_trunked.h"

TableCodecs tables_a_codecs() {
  TableCodecs c{};
  // Rows without a codec still carry their number, so index t - 1 stands for table t throughout.
  // The put calls then replace single rows: put(9, ...) fills index 8.
  for (int t = 1; t <= TABLE_COUNT; ++t)
    c[size_t(t - 1)] = TableCodec{uint8_t(t), nullptr, nullptr};
  auto put = [&c](int t, TableWriter w, TableReader r) {
    c[size_t(t - 1)] = TableCodec{uint8_t(t), w, r};
  };
  put(1, table_write_systems, table_read_systems);
  put(2, table_write_trunked_options, table_read_trunked_options);
  put(3, table_write_trunked_sites, table_read_trunked_sites);
  put(4, table_write_agency_partitions, table_read_agency_partitions);
  put(5, table_write_trunk_channels, table_read_trunk_channels);
  put(9, table_write_freq_pool, table_read_freq_pool);
  put(10, table_write_system_alpha, table_read_system_alpha);
  put(11, table_write_group_alpha, table_read_group_alpha);
  put(12, table_write_channel_alpha, table_read_channel_alpha);
  // A TableWriter receives nothing but the run, so the absent writer learns its table from the
  // template argument. The number given to put has to name the same table, as nothing here
  // compares the two.
  put(13, table_write_absent<TableId::tracking>, table_read_absent);
  put(14, table_write_radio_parameters, table_read_radio_parameters);
  put(15, table_write_powerup_diagnostics, table_read_powerup_diagnostics);
  put(16, table_write_group_set_alpha, table_read_group_set_alpha);
  put(17, table_write_set_alphas, table_read_set_alphas);
  put(25, table_write_absent<TableId::unused_25>, table_read_absent);
  put(26, table_write_absent<TableId::encryption>, table_read_absent);
  put(28, table_write_absent<TableId::unused_28>, table_read_absent);
  put(40, table_write_icall_alpha, table_read_icall_alpha);
  put(41, table_write_absent<TableId::unused_41>, table_read_absent);
  put(42, table_write_absent<TableId::unused_42>, table_read_absent);
  put(45, table_write_absent<TableId::unused_45>, table_read_absent);
  put(63, table_write_band_edges, table_read_band_edges);
  return c;
}

TablesABench::TablesABench(int band_code, int radio_type)
    : p(codec_personality(band_code)), image(codec_image()), ctx(codec_test_context()) {
  ctx.radio_type = radio_type;
  // Holds the address of a member of this bench, so the bench has to stay where it was
  // constructed; a moved bench would carry a context that points into the old object.
  ctx.codecs = &codecs;
  set(p->header, hdr::NAME, "BENCH");
}

void TablesABench::begin() {
  image_init(*image);
  descriptor_header_write(*image, TABLE_COUNT, "BENCH");
  // With each entry absent at the start, table_at gives -1 for a table that the test has not
  // written yet.
  for (int t = 1; t <= TABLE_COUNT; ++t) descriptor_entry_set_absent(*image, t);
  band_plan_setup(*image, p->header, ctx.radio_type);
  freq_pool_build(*image, *p);
  build_flags_compute(ctx, p->header);
}

// The pre-passes run in the order given and share one run with the writer; the first that fails
// ends the call with 0 before the writer starts. Releasing lists is left to the write order, so
// this function drops none of them.
int TablesABench::write(TableWriter writer, std::initializer_list<NameListId> lists) {
  CodecRun r = run();
  for (NameListId id : lists)
    if (!alpha_prepass(r, id)) return 0;
  return writer(r);
}

// The catalogue row gives the descriptor slot, which need not follow the table number. Bytes 1 and
// 2 of the entry hold the address high byte first: 0x12, 0x34 gives 0x1234. The table must be
// 1..TABLE_COUNT, as the index is not checked.
int TablesABench::table_at(int table) const {
  const TableCatalogueEntry& row = image->catalogue[size_t(table - 1)];
  const size_t at = size_t(DESCRIPTOR_ENTRY_START + DESCRIPTOR_ENTRY_SIZE * row.slot);
  const uint16_t address = uint16_t(image->eeprom[at + 1] << 8 | image->eeprom[at + 2]);
  return address == TABLE_ABSENT ? -1 : address;
}

// The descriptor gives a start but no end, so the copy runs to the current end of the table's
// store. Call it before another table goes into the same store, or that table's bytes follow in
// the result.
std::vector<uint8_t> TablesABench::table_bytes(int table) const {
  const int at = table_at(table);
  if (at < 0) return {};
  const Store s = table_store(*image, table);
  const auto bytes = image_bytes(*image, s);
  return std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + image_length(*image, s));
}

std::vector<uint8_t> TablesABench::subblock_bytes(int table) const {
  std::vector<uint8_t> b = table_bytes(table);
  // Covers the absent table too, whose bytes are empty, and keeps the start iterator below from
  // passing the end.
  if (b.size() < OBJECT_HEADER_SIZE) return {};
  return std::vector<uint8_t>(b.begin() + OBJECT_HEADER_SIZE, b.end());
}

void TablesABench::load(int revision, int format) {
  // Both bytes are set before the CRC is stored, so the CRC belongs to the descriptor as the
  // reader will find it.
  image->eeprom[7] = uint8_t(revision);
  image->eeprom[6] = uint8_t(format);
  descriptor_crc_store(*image);
  // A second load keeps what the first found (parsing the descriptor resets the lengths).
  image->eeprom_loaded = std::max(image->eeprom_loaded, image->eeprom_length);
  image->flash_loaded = std::max(image->flash_loaded, image->flash_length);
  descriptor_read(*image);
}

// Copies the section counts but no records, so whatever a reader does not set still shows its
// default when a test compares the result with p.
std::unique_ptr<Personality> TablesABench::reader_personality() const {
  auto out = codec_personality(get(p->header, hdr::BAND_CODE));
  for (Section s :
       {Section::systems, Section::group_sets, Section::groups, Section::call_sets, Section::calls,
        Section::trunked_sets, Section::trunked_freqs, Section::conv_sets, Section::conv_channels,
        Section::phone_sets, Section::phone_calls})
    section_count_set(*out, s, section_count(*p, s));
  return out;
}

int build_image(CodecContext& ctx, const Personality& p, ImageState& image, ImageBytes& built) {
  image_init(image);
  if (!image_build(ctx, image, p)) return 0;
  // The trailer goes on before the lengths are taken, so that the loaded lengths and the copied
  // bytes both include it. A failed build returns earlier and leaves built untouched.
  image_trailer_append(image);
  image.eeprom_loaded = image.eeprom_length;
  image.flash_loaded = image.flash_length;
  built.eeprom.assign(image.eeprom.begin(), image.eeprom.begin() + image.eeprom_length);
  built.flash.assign(image.flash.begin(), image.flash.begin() + image.flash_length);
  return 1;
}

int read_image(CodecContext& ctx, ImageState& image, Personality& out) {
  // The settings are a local that the read needs as an argument; what it puts there is dropped on
  // return.
  SettingsRecord settings;
  settings_defaults(settings);
  return image_to_personality(ctx, image, out, settings);
}
