/*
 * Builds small images holding option tables, cuts single tables out of them as bytes, and reads
 * them back into a second personality. A bench starts with each descriptor entry absent; its write
 * and read calls turn table numbers into positions in the write and read orders and dispatch
 * those. load() has to run between writing and reading, because it marks the image as loaded and
 * creates the personality the readers fill. That personality receives the systems, sets and
 * members of the source, since the tables refer to them by position. The fixture at the end
 * provides such systems with names that tell their set and place.
 */
#include "radio/codec/tables/option_tables_testutil.h"

#include <algorithm>

#include "radio/codec/image/image_read.h"
#include "radio/codec/image/image_walk.h"
#include "shared/personality/upgrade.h"

namespace {

// Overwrites the records in place and does not resize, so `to` must have room for as many records
// as `from` holds.
template <class Array>
void copy_records(Array& to, const Array& from) {
  std::copy(from.begin(), from.end(), to.begin());
}

}  // namespace

TableCodecs option_table_codecs() {
  TableCodecs codecs{};
  // Each slot first gets its own table number with no writer or reader; the option tables then
  // replace theirs with the built-in codecs.
  for (int t = 1; t <= TABLE_COUNT; ++t)
    codecs[size_t(t - 1)] = TableCodec{uint8_t(t), nullptr, nullptr};
  for (int t : OPTION_TABLES) codecs[size_t(t - 1)] = TABLE_CODECS[size_t(t - 1)];
  return codecs;
}

// Positions count from 1, so a table found in the first slot gives 1 and 0 stays free to mean that
// the table was not found.
int write_position_of(int table) {
  for (int i = 0; i < TABLE_COUNT; ++i)
    if (WRITE_ORDER[size_t(i)].table == table) return i + 1;
  return 0;
}

int read_position_of(int table) {
  for (int i = 0; i < TABLE_COUNT; ++i)
    if (READ_ORDER[size_t(i)].table == table) return i + 1;
  return 0;
}

TableBench::TableBench() {
  // The context points at the bench's own registry, so a bench must stay where it was constructed:
  // a copied or moved one would still point at the old registry.
  ctx.codecs = &codecs;
  descriptor_header_write(*image, TABLE_COUNT, "BENCH");
  for (int t = 1; t <= TABLE_COUNT; ++t) descriptor_entry_set_absent(*image, t);
}

// One run serves the tables in the order given and stops at the first that fails; tables already
// written remain in the image.
int TableBench::write(std::initializer_list<int> tables) {
  CodecRun r = run();
  for (int t : tables)
    if (!table_write_dispatch(r, write_position_of(t))) return 0;
  return 1;
}

bool TableBench::absent(int table) {
  return descriptor_entry_get(*image, table) == TABLE_ABSENT;
}

std::vector<uint8_t> table_image_bytes(ImageState& image, int table) {
  const uint16_t at = descriptor_entry_get(image, table);
  if (at == TABLE_ABSENT) return {};
  const Store s = table_store(image, table);
  const auto bytes = image_bytes(image, s);
  // The table ends where the next table of its image starts, or with the image.
  int end = std::max(image_length(image, s), image_loaded(image, s));
  // Descriptor order need not be image order, so the nearest higher start is searched for. With
  // tables of one store at 40, 90 and 70, the table at 40 ends at 70. Tables in the other store
  // are ignored.
  for (int t = 1; t <= TABLE_COUNT; ++t) {
    const uint16_t other = descriptor_entry_get(image, t);
    if (t != table && other != TABLE_ABSENT && table_store(image, t) == s && other > at)
      end = std::min(end, int(other));
  }
  // Keeps the end between the table's start and the size of the store, so the iterator range below
  // is valid even for an odd descriptor entry.
  end = std::clamp(end, int(at), int(bytes.size()));
  return std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + end);
}

std::vector<uint8_t> TableBench::table_bytes(int table) {
  return table_image_bytes(*image, table);
}

std::vector<uint8_t> TableBench::body(int table) {
  std::vector<uint8_t> b = table_bytes(table);
  if (b.size() < size_t(OBJECT_HEADER_SIZE)) return {};
  return std::vector<uint8_t>(b.begin() + OBJECT_HEADER_SIZE, b.end());
}

// The order matters: the CRC and revision are stored and the loaded lengths set before
// descriptor_read parses the result. `back` is made anew on each call, so values from an earlier
// read are lost.
void TableBench::load(int revision) {
  descriptor_crc_store(*image);
  image->eeprom[7] = uint8_t(revision);  // outside the CRC
  image->eeprom_loaded = image->eeprom_length;
  image->flash_loaded = image->flash_length;
  descriptor_read(*image);

  back = std::make_unique<Personality>();
  SettingsRecord s;
  settings_defaults(s);
  personality_new_defaults(*back, s);
  Personality& q = *back;
  q.header = p->header;
  copy_records(q.systems, p->systems);
  copy_records(q.group_sets, p->group_sets);
  copy_records(q.groups, p->groups);
  copy_records(q.call_sets, p->call_sets);
  copy_records(q.calls, p->calls);
  copy_records(q.trunked_sets, p->trunked_sets);
  copy_records(q.trunked_freqs, p->trunked_freqs);
  copy_records(q.conv_sets, p->conv_sets);
  copy_records(q.conv_channels, p->conv_channels);
  copy_records(q.phone_sets, p->phone_sets);
  copy_records(q.phone_calls, p->phone_calls);
  // Copies one raw byte range from the start of the programmable calls to the end of the
  // programmable phone calls; whatever option bytes lie between the two are copied as well.
  for (size_t i = opt::PROGRAMMABLE_CALLS.off; i < opt::PROGRAMMABLE_PHONE_CALLS.end_offset(); ++i)
    q.options.b[i] = p->options.b[i];
  // Bits 0, 1, 3, 4, 5 and 7 of the power-up flags come back through the system table.
  set(q.options, opt::POWER_UP_FLAGS, uint8_t(get(p->options, opt::POWER_UP_FLAGS) & 0xBB));
}

// Begins at position 2 and stops at the first position that fails, leaving in `back` what the
// earlier ones read.
int TableBench::read_all() {
  CodecRun r = read_run();
  for (int position = 2; position <= image->descriptor_slots; ++position)
    if (!table_read_dispatch(r, position)) return 0;
  return 1;
}

int TableBench::read(int table) {
  CodecRun r = read_run();
  return table_read_dispatch(r, read_position_of(table));
}

namespace {

void add_group(Personality& p, const std::string& name) {
  const int n = section_count(p, Section::groups);
  set(p.groups[size_t(n)], grp::NAME, name);
  section_count_set(p, Section::groups, n + 1);
}

// Appends one set record and then its members at the end of the members' section. The set stores
// only a count, so sets and members must be added in the same order. grp::NAME serves each kind,
// as member records keep their name in the same place.
void add_named(Personality& p, Section sets, Section members, const std::string& set_name,
               const std::vector<std::string>& names) {
  const int s = section_count(p, sets);
  set(section_record(p, sets, s), setrec::NAME, set_name);
  set(section_record(p, sets, s), setrec::MEMBER_COUNT, int16_t(names.size()));
  section_count_set(p, sets, s + 1);
  int m = section_count(p, members);
  for (const std::string& n : names) set(section_record(p, members, m++), grp::NAME, n);
  section_count_set(p, members, m);
}

}  // namespace

void add_three_systems(Personality& p) {
  add_system(p, "T1", sys::TYPE_TRUNKED);
  add_system(p, "C1", sys::TYPE_CONVENTIONAL);
  add_system(p, "T2", sys::TYPE_TRUNKED);
  set(p.systems[0], sys::FREQ_SET_NAME, "TS0");
  set(p.systems[2], sys::FREQ_SET_NAME, "TS0");
  add_trunked_set(p, "TS0", {get(p.header, hdr::BAND_TX_LOW)});
  set(p.systems[0], sys::GROUP_SET_NAME, "GS0");
  set(p.systems[0], sys::PHONE_SET_NAME, "PS0");
  set(p.systems[1], sys::FREQ_SET_NAME, "CS0");
  set(p.systems[2], sys::GROUP_SET_NAME, "GS1");
  set(p.systems[2], sys::CALL_SET_NAME, "IS0");
  // GS0 counts the first five groups and GS1 the next four, so the groups must be added in this
  // order: G10 is record 5 of the section but position 0 of its set.
  add_group_set(p, "GS0", 5);
  for (int i = 0; i < 5; ++i) add_group(p, "G0" + std::to_string(i));
  add_group_set(p, "GS1", 4);
  for (int i = 0; i < 4; ++i) add_group(p, "G1" + std::to_string(i));
  add_conv_set(p, "CS0", 2);
  add_conv_channel(p, "C00", 0.0);
  add_conv_channel(p, "C01", 0.0);
  add_named(p, Section::phone_sets, Section::phone_calls, "PS0", {"P00", "P01", "P02"});
  add_named(p, Section::call_sets, Section::calls, "IS0", {"I00", "I01"});
  for (int k = 0; k < 4; ++k)
    set(bytes(p.options, opt::PROGRAMMABLE_PHONE_CALLS.at(size_t(k))), pcall::NAME,
        "PP" + std::to_string(k));
  for (int k = 0; k < 2; ++k)
    set(bytes(p.options, opt::PROGRAMMABLE_CALLS.at(size_t(k))), call::NAME,
        "IP" + std::to_string(k));
}
