// Tables 6, 7 and 8: group sets, groups and the scan lists of group and conventional sets.
#include "radio/codec/tables/tables_groups.h"

#include <algorithm>

#include "radio/codec/tables/fixed_rows.h"
#include "radio/codec/tables/set_tables_util.h"
#include "radio/codec/tables/table_encodings.h"
#include "shared/personality/lookups.h"

namespace {

// Table 8's sub-blocks: a header announcing one record, four fixed bytes, the mask record.
constexpr uint8_t SCAN_DATA_OFFSET = 8;

// The mask of the members of range r whose flag byte has `bit`: nbytes bytes, member k at
// bit (k mod 8) of byte k / 8. Bytes beyond the members are 0.
template <class Records, class Field>
int put_mask(TableOut& out, const Records& records, MemberRange r, Field flags, int bit,
             int nbytes) {
  for (int b = 0; b < nbytes; ++b) {
    uint8_t v = 0;
    for (int i = 0; i < 8; ++i) {
      const int k = b * 8 + i;
      if (k < r.count && bit_is_set(records[size_t(r.first + k)], flags, bit)) v |= uint8_t(1 << i);
    }
    if (!out.u8(v)) return 0;
  }
  return 1;
}

int put_zeros(TableOut& out, int n) {
  for (int i = 0; i < n; ++i)
    if (!out.u8(0)) return 0;
  return 1;
}

// Writes the offset from table 8's base into F0 F1 of table 7's sub-block j, when this
// image holds table 7 with that sub-block for this set.
void groups_scan_offset_patch(ImageState& image, const Personality& p, int j, int offset) {
  SubBlockView sb;
  if (!table_written_subblock(image, TableId::groups, j, sb)) return;
  if (sb.fixed_size < 2 || sb.count != set_members(p, SetKind::group, j).count) return;
  image.flash[size_t(sb.fixed)] = uint8_t(offset >> 8);
  image.flash[size_t(sb.fixed) + 1] = uint8_t(offset);
}

// The fixed part every scan-list sub-block shares: the scan hang time, the two priority
// members (bytes 1 and 2, the set's own) and the +980 bit 3.
constexpr int SCAN_FIXED = 4;
constexpr int PRIORITY1_BYTE = 1, PRIORITY2_BYTE = 2;
constexpr FixedRow SCAN_ROWS[] = {
    half_seconds_row(0, opt::SCAN_HANG_TIME).when_held(),
    bit_row(3, 0x01, opt::OPTIONS_980, 0x08).when_held(),
};

int put_scan_fixed(TableOut& out, const Personality& p, int priority1, int priority2) {
  std::array<uint8_t, SCAN_FIXED> fixed{};
  fixed_rows_fill(fixed, p.options, SCAN_ROWS, out.image.lists);
  fixed[PRIORITY1_BYTE] = position_index_byte(priority1);
  fixed[PRIORITY2_BYTE] = position_index_byte(priority2);
  return fixed_bytes_write(out, fixed);
}

int write_group_scan(CodecRun& run, TableOut& out, int base, int j) {
  ImageState& image = run.image;
  const Personality& p = run.personality;
  if (!image_align(image, out.store)) return 0;
  groups_scan_offset_patch(image, p, j, image.eeprom_length - base);
  const MemberRange r = set_members(p, SetKind::group, j);
  const int mask = mask_bytes(r.count);
  const int record = (std::max(mask, 1) + 1) & ~1;
  const GroupSetRecord& gs = p.group_sets[size_t(j)];
  return subblock_header_write(image, out.store, SUBBLOCK_HEADER_SIZE, SCAN_DATA_OFFSET, 1,
                               uint8_t(record)) &&
         put_scan_fixed(out, p, group_index(p, j, get(gs, gset::PRIORITY1_GROUP), 1),
                        group_index(p, j, get(gs, gset::PRIORITY2_GROUP), 1)) &&
         put_mask(out, p.groups, r, grp::GROUP_SCAN_FLAGS, 2, mask) &&
         put_zeros(out, record - mask);
}

int write_conv_scan(CodecRun& run, TableOut& out, int i) {
  ImageState& image = run.image;
  const Personality& p = run.personality;
  const MemberRange r = set_members(p, SetKind::conventional, i);
  const int mask = mask_bytes(r.count);
  // An empty set still announces (and holds) a record of 2 bytes.
  const int record = std::max(2 * mask, 2);
  const ConventionalSetRecord& cs = p.conv_sets[size_t(i)];
  return subblock_header_write(image, out.store, SUBBLOCK_HEADER_SIZE, SCAN_DATA_OFFSET, 1,
                               uint8_t(record)) &&
         put_scan_fixed(out, p, conv_channel_index(p, i, get(cs, vset::PRIORITY1_CHANNEL), 1),
                        conv_channel_index(p, i, get(cs, vset::PRIORITY2_CHANNEL), 1)) &&
         put_mask(out, p.conv_channels, r, vch::CHANNEL_FLAGS_A, 7, mask) &&
         put_mask(out, p.conv_channels, r, vch::CHANNEL_FLAGS_A, 3, mask) &&
         put_zeros(out, record - 2 * mask);
}

// A priority (or emergency) field read back: 0xFF empties it, a position takes that
// member's name.
template <class Rec>
void priority_read(Rec& rec, TextField field, const Personality& p, SetKind k, int s, int b) {
  if (b < 0) return;
  set(rec, field, b == INDEX_BYTE_NONE ? std::string() : set_member_name(p, k, s, b));
}

// Table 6's sub-blocks: two fixed bytes no field carries, then a 4-byte record per group of
// the set: its ID (bytes 0-1, the group's own: a number kept as text), the +flags bit 6 and
// the key selection.
constexpr int GROUP_SETS_FIXED = 2;
constexpr int GROUP_SET_RECORD = 4;
constexpr int GROUP_ID_BYTE = 0;

uint8_t key_select_byte(uint8_t selection) {
  return key_select_encode(selection);
}
uint8_t key_select_field(uint8_t b, uint8_t) {
  return uint8_t(key_select_decode(b));
}

constexpr FixedRow GROUP_SET_RECORD_ROWS[] = {
    bit_row(2, 0x01, grp::GROUP_FLAGS, 0x40, BitRead::set_only),
    mapped_row(3, grp::KEY_SELECT, key_select_byte, key_select_field),
};

// Table 7's sub-blocks: the offset of the set's scan list in table 8 (bytes 0-1, written 0
// and patched when table 8 is written), the set's name and the emergency group's place in
// the set (byte 3, the set's own); then a 2-byte record per group: its name and the low
// four bits of its flags (OR-ed in on reading).
constexpr int GROUPS_FIXED = 4;
constexpr int EMERGENCY_BYTE = 3;
constexpr FixedRow GROUPS_FIXED_ROWS[] = {
    name_row(2, gset::NAME, NameListId::group_sets),
};

uint8_t low_flags_byte(uint8_t flags) {
  return flags & 0x0F;
}
uint8_t low_flags_field(uint8_t b, uint8_t flags) {
  return uint8_t(flags | (b & 0x0F));
}

constexpr int GROUP_RECORD = 2;
constexpr FixedRow GROUP_RECORD_ROWS[] = {
    name_row(0, grp::NAME, NameListId::groups),
    mapped_row(1, grp::GROUP_FLAGS, low_flags_byte, low_flags_field),
};

}  // namespace

uint16_t group_id_value(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint32_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    v = (v * 10 + uint32_t(text[i] - '0')) & 0xFFFFu;
  return uint16_t(negative ? 0x10000u - v : v);
}

// ---- table 6 ----------------------------------------------------------------------------------

int table_write_group_sets(CodecRun& run) {
  ImageState& image = run.image;
  const Personality& p = run.personality;
  if (!personality_has_trunked_system(p)) {
    descriptor_entry_set_absent(image, TableId::group_sets);
    return 1;
  }
  if (!sets_fit_subblocks(image, p, SetKind::group) || !table_begin(image, TableId::group_sets))
    return 0;
  TableOut out(image, TableId::group_sets);
  const int sets = section_count(p, Section::group_sets);
  for (int j = 0; j < sets; ++j) {
    const MemberRange r = set_members(p, SetKind::group, j);
    if (!subblock_begin(image, TableId::group_sets, uint8_t(r.count)) ||
        !fixed_rows_write(out, p.group_sets[size_t(j)], {}, GROUP_SETS_FIXED))
      return 0;
    for (int m = r.first; m < r.end(); ++m) {
      const GroupRecord& g = p.groups[size_t(m)];
      std::array<uint8_t, GROUP_SET_RECORD> record{};
      fixed_rows_fill(record, g, GROUP_SET_RECORD_ROWS, image.lists);
      const uint16_t id = group_id_value(get(g, grp::GROUP_ID));
      record[GROUP_ID_BYTE] = uint8_t(id >> 8);
      record[GROUP_ID_BYTE + 1] = uint8_t(id);
      if (!fixed_bytes_write(out, record)) return 0;
    }
  }
  return 1;
}

int table_read_group_sets(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::group_sets, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  Personality& p = run.personality;
  const int sets = section_count(p, Section::group_sets);
  int used = 0;
  SubBlockView sb;
  for (int j = 0; j < sets; ++j) {
    if (!subblock_step(run, TableId::group_sets, at, j, sb)) return 0;
    const SubBlockFields f{run.image, table_store(run.image, TableId::group_sets), sb};
    const int n = std::min(sb.count, GROUP_CAPACITY - used);
    set(p.group_sets[size_t(j)], gset::MEMBER_COUNT, int16_t(n));
    for (int k = 0; k < n; ++k) {
      GroupRecord& g = p.groups[size_t(used + k)];
      const int id = f.record(k, GROUP_ID_BYTE, 0) << 8 | f.record(k, GROUP_ID_BYTE + 1, 0);
      set(g, grp::GROUP_ID, std::to_string(id));  // the field keeps 4 characters
      record_rows_read(f, k, g, GROUP_SET_RECORD_ROWS);
    }
    used += n;
  }
  section_count_set(p, Section::groups, used);
  return 1;
}

// ---- table 7 ----------------------------------------------------------------------------------

int table_write_groups(CodecRun& run) {
  ImageState& image = run.image;
  const Personality& p = run.personality;
  const int sets = section_count(p, Section::group_sets);
  if (!personality_has_trunked_system(p) || sets == 0) {
    descriptor_entry_set_absent(image, TableId::groups);
    return 1;
  }
  if (!sets_fit_subblocks(image, p, SetKind::group) || !table_begin(image, TableId::groups))
    return 0;
  TableOut out(image, TableId::groups);
  for (int j = 0; j < sets; ++j) {
    const GroupSetRecord& gs = p.group_sets[size_t(j)];
    const MemberRange r = set_members(p, SetKind::group, j);
    const std::string emergency = get(gs, gset::EMERGENCY_GROUP);
    const int emergency_at = emergency.empty() ? INDEX_NONE : group_index(p, j, emergency, 1);
    std::array<uint8_t, GROUPS_FIXED> fixed{};
    fixed_rows_fill(fixed, gs, GROUPS_FIXED_ROWS, image.lists);
    fixed[EMERGENCY_BYTE] = position_index_byte(emergency_at);
    if (!subblock_begin(image, TableId::groups, uint8_t(r.count)) || !fixed_bytes_write(out, fixed))
      return 0;
    for (int m = r.first; m < r.end(); ++m)
      if (!fixed_rows_write(out, p.groups[size_t(m)], GROUP_RECORD_ROWS, GROUP_RECORD)) return 0;
  }
  return 1;
}

int table_read_groups(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::groups, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  Personality& p = run.personality;
  const int sets = section_count(p, Section::group_sets);
  SubBlockView sb;
  for (int j = 0; j < sets; ++j) {
    if (!subblock_step(run, TableId::groups, at, j, sb)) return 0;
    const SubBlockFields f{run.image, table_store(run.image, TableId::groups), sb};
    GroupSetRecord& gs = p.group_sets[size_t(j)];
    fixed_rows_read(f, run.image.descriptor_revision, gs, GROUPS_FIXED_ROWS);
    const MemberRange r = set_members(p, SetKind::group, j);
    const int n = std::min(r.count, sb.count);
    for (int k = 0; k < n; ++k) {
      GroupRecord& g = p.groups[size_t(r.first + k)];
      record_rows_read(f, k, g, GROUP_RECORD_ROWS);
      set(g, grp::NUMBER, uint8_t(k + 1));
    }
    // After the records: the emergency group is named by the members just read.
    priority_read(gs, gset::EMERGENCY_GROUP, p, SetKind::group, j,
                  f.fixed(EMERGENCY_BYTE, INDEX_BYTE_NONE));
  }
  return 1;
}

// ---- table 8 ----------------------------------------------------------------------------------

int table_write_scan_lists(CodecRun& run) {
  ImageState& image = run.image;
  const Personality& p = run.personality;
  if (!sets_fit_subblocks(image, p, SetKind::group) ||
      !sets_fit_subblocks(image, p, SetKind::conventional) ||
      !table_begin(image, TableId::scan_lists))
    return 0;
  TableOut out(image, TableId::scan_lists);
  const int base = image.eeprom_length;  // the object header ends at an even offset
  const int group_sets = section_count(p, Section::group_sets);
  for (int j = 0; j < group_sets; ++j)
    if (!write_group_scan(run, out, base, j)) return 0;
  const int conv_sets = section_count(p, Section::conv_sets);
  for (int i = 0; i < conv_sets; ++i)
    if (!write_conv_scan(run, out, i)) return 0;
  return 1;
}

int scan_list_conv_offset(ImageState& image, const Personality& p, int i) {
  const int at = table_written_at(image, TableId::scan_lists);
  SubBlockView sb;
  if (at < 0 || i < 0 || i >= section_count(p, Section::conv_sets) ||
      !table_written_subblock(image, TableId::scan_lists, section_count(p, Section::group_sets) + i,
                              sb))
    return 0;
  return sb.header - (at + OBJECT_HEADER_SIZE);
}

int table_read_scan_lists(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::scan_lists, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  Personality& p = run.personality;
  const int group_sets = section_count(p, Section::group_sets);
  const int conv_sets = section_count(p, Section::conv_sets);
  SubBlockView sb;
  for (int k = 0; k < group_sets + conv_sets; ++k) {
    if (!subblock_step(run, TableId::scan_lists, at, k, sb)) return 0;
    const SubBlockFields f{run.image, table_store(run.image, TableId::scan_lists), sb};
    fixed_rows_read(f, run.image.descriptor_revision, p.options, SCAN_ROWS);
    // Member m's bit in the mask that starts at byte `from` of the record.
    auto bit = [&](int from, int m) { return (f.record(0, from + m / 8, 0) >> (m % 8)) & 1; };
    if (k < group_sets) {
      const int j = k;
      GroupSetRecord& gs = p.group_sets[size_t(j)];
      priority_read(gs, gset::PRIORITY1_GROUP, p, SetKind::group, j, f.fixed(PRIORITY1_BYTE));
      priority_read(gs, gset::PRIORITY2_GROUP, p, SetKind::group, j, f.fixed(PRIORITY2_BYTE));
      const MemberRange r = set_members(p, SetKind::group, j);
      for (int m = 0; m < r.count; ++m)
        if (bit(0, m)) bit_put(p.groups[size_t(r.first + m)], grp::GROUP_SCAN_FLAGS, 2, true);
    } else {
      const int i = k - group_sets;
      ConventionalSetRecord& cs = p.conv_sets[size_t(i)];
      const SetKind conv = SetKind::conventional;
      priority_read(cs, vset::PRIORITY1_CHANNEL, p, conv, i, f.fixed(PRIORITY1_BYTE));
      priority_read(cs, vset::PRIORITY2_CHANNEL, p, conv, i, f.fixed(PRIORITY2_BYTE));
      const MemberRange r = set_members(p, SetKind::conventional, i);
      const int mask = mask_bytes(r.count);
      for (int m = 0; m < r.count; ++m) {
        ConventionalChannelRecord& ch = p.conv_channels[size_t(r.first + m)];
        if (bit(0, m)) bit_put(ch, vch::CHANNEL_FLAGS_A, 7, true);
        if (bit(mask, m)) bit_put(ch, vch::CHANNEL_FLAGS_A, 3, true);
      }
    }
  }
  return 1;
}
