// Bounded sub-block fields, table stores and index-to-name look-ups of the option tables.
#include "radio/codec/tables/option_tables_util.h"

#include "shared/personality/lookups.h"

// Image bytes run from 0 to 255, so the default of -1 cannot be confused with a stored value.
int SubBlockFields::fixed(int i, int none) const {
  if (i < 0 || i >= sb.fixed_size) return none;
  return image_get_u8(image, store, sb.fixed + i);
}

int SubBlockFields::record(int r, int i, int none) const {
  if (r < 0 || r >= sb.count || i < 0 || i >= sb.record_size) return none;
  return image_get_u8(image, store, sb.records + r * sb.record_size + i);
}

// 254 is the largest position that fits and gives 0xFE; -1, 255 and 300 each give 0xFF.
uint8_t position_index_byte(int position) {
  return position >= 0 && position < 0xFF ? uint8_t(position) : uint8_t(0xFF);
}

std::string system_name_at_index(const Personality& p, int i) {
  if (i < 0 || i >= section_count(p, Section::systems)) return {};
  return get(p.systems[size_t(i)], sys::NAME);
}

bool system_is_trunked_at(const Personality& p, int i) {
  if (i < 0 || i >= section_count(p, Section::systems)) return false;
  return get(p.systems[size_t(i)], sys::TYPE) == sys::TYPE_TRUNKED;
}

// The position is checked against the set's own count, not the section's, so it cannot run into
// the next set. With a set whose members start at record 5 and number 4, position 2 reads record 7
// and position 4 gives the empty name.
std::string set_member_name(const Personality& p, SetKind k, int set, int position) {
  const MemberRange r = set_members(p, k, set);
  if (position < 0 || position >= r.count) return {};
  // Every member record keeps its name at the same place as a group's.
  return get(section_record(p, member_section(k), r.first + position), grp::NAME);
}

namespace {
int silent_sink(int, std::string_view, std::string_view) {
  return 0;
}
}  // namespace

MessageSink codec_sink_or_silent(const CodecContext& ctx) {
  return ctx.sink ? ctx.sink : silent_sink;
}
