// Knob table and system/group key table.
#include "radio/codec/tables/tables_knob.h"

#include <algorithm>

#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/option_tables_util.h"
#include "shared/personality/lookups.h"

namespace {

// Both the number of records written and the upper limit on reading, so a table with a larger
// count cannot index past the option arrays.
constexpr int KNOBS = opt::KNOB_ENTRIES;
// Number of key records, used as the limit in both directions like KNOBS.
constexpr int SG_KEYS = 5;
constexpr int GRP_SLOT = 20;  // key-map B slot that decides the default fill
// The values that stand for the call type in the image (96 and 95 hex).
constexpr uint8_t PHONE_CALL_CODE = 150, ICALL_CODE = 149;
// The values that stand for the same call types in the personality. The writer and the reader
// translate between the two pairs, so a new call type needs an entry in each.
constexpr uint8_t KIND_PHONE = 1, KIND_ICALL = 2;
constexpr int PROGRAMMABLE = opt::PROGRAMMABLE_CALL_COUNT;
// R3 counts programmable calls 0..9 and set members from 10 on.
constexpr int FIRST_MEMBER_CALL = PROGRAMMABLE;

// The range check comes first, so an index that names no system is simply "not conventional" and
// never reaches the array.
bool conventional(const Personality& p, int i) {
  return i >= 0 && i < section_count(p, Section::systems) &&
         get(p.systems[size_t(i)], sys::TYPE) == sys::TYPE_CONVENTIONAL;
}

// An empty name counts as no system without a search.
int index_of_name(Personality& p, const std::string& name) {
  return name.empty() ? LOOKUP_NONE : system_index_by_name(p, name);
}

// The set a system's members come from, by kind: conventional channels or groups.
SetKind member_kind(const Personality& p, int s) {
  // Has to choose in the same way as member_set: the kind selects the list of sets and the index
  // is a place in that list, so a mismatch would pick names from an unrelated set.
  return conventional(p, s) ? SetKind::conventional : SetKind::group;
}
int member_set(const Personality& p, int s) {
  return conventional(p, s) ? system_conv_set_index(p, s) : system_group_set_index(p, s);
}

// A byte for a 1-based number: number - 1, or FF when it is 0 or less.
uint8_t number_byte(int n) {
  // The fourth member, n = 4, becomes 3. A look-up that found nothing becomes -1 and then FF,
  // which keeps it apart from 0, the first member.
  return position_index_byte(n <= 0 ? -1 : n - 1);
}

// The name of a call R3 names: a programmable call, or a member of the system's set.
std::string call_name(const Personality& p, int s, int r3, bool phone) {
  // R3 = 2 is the third programmable call. R3 = 11 is 11 - 10 = 1, the second member of the
  // system's phone or individual call set.
  if (r3 < FIRST_MEMBER_CALL) {
    const BlockArrayField calls = phone ? opt::PROGRAMMABLE_PHONE_CALLS : opt::PROGRAMMABLE_CALLS;
    return get(bytes(p.options, calls.at(size_t(r3))), call::NAME);
  }
  return phone ? set_member_name(p, SetKind::phone, system_phone_set_index(p, s),
                                 r3 - FIRST_MEMBER_CALL)
               : set_member_name(p, SetKind::icall, system_icall_set_index(p, s),
                                 r3 - FIRST_MEMBER_CALL);
}

}  // namespace

// call_name reads names from both programmable call tables through call::NAME, which works just as
// long as the name has the same place and width in both record types.
static_assert(call::NAME.off == pcall::NAME.off && call::NAME.width == pcall::NAME.width);

// Works on the personality itself, so the defaults stay in the options after the image is written.
// A system or group name in the first knob is enough to stop the fill.
void table_write_knobs_check(Personality& p) {
  RadioOptionsBlock& o = p.options;
  if (!text_empty(o, opt::KNOB_SYSTEM.at(0)) || !text_empty(o, opt::KNOB_GROUP.at(0))) return;
  const int systems = section_count(p, Section::systems);
  // Without GRP the knob steps through systems, so entry b takes system b and the first member of
  // its set; systems beyond the 32nd get no entry.
  if (get(o, opt::KEY_MAP_B.at(GRP_SLOT)) != "GRP") {
    for (int b = 0; b < std::min(KNOBS, systems); ++b) {
      const SystemRecord& s = p.systems[size_t(b)];
      std::string first;
      if (get(s, sys::TYPE) == sys::TYPE_CONVENTIONAL)
        conv_channel_name_at(p, 0, get(s, sys::FREQ_SET_NAME), first);
      else
        group_name_at(p, 0, get(s, sys::GROUP_SET_NAME), first);
      set(o, opt::KNOB_SYSTEM.at(size_t(b)), get(s, sys::NAME));
      set(o, opt::KNOB_GROUP.at(size_t(b)), first);
    }
    return;
  }
  // Has to come before the fallback to system 0, which would otherwise index an empty list.
  if (systems == 0) return;
  int s = index_of_name(p, get(o, opt::POWER_UP_SYSTEM));
  if (s == LOOKUP_NONE) s = 0;
  const std::string name = get(p.systems[size_t(s)], sys::NAME);
  // With GRP the knob steps through the members of one system. Kind and set index are fixed here
  // once for the count and for the names: a set of four groups fills knobs 0 to 3 and leaves the
  // others empty.
  const SetKind kind = member_kind(p, s);
  const int set_index = member_set(p, s);
  const int count = std::min(KNOBS, set_members(p, kind, set_index).count);
  for (int f = 0; f < count; ++f) {
    set(o, opt::KNOB_SYSTEM.at(size_t(f)), name);
    set(o, opt::KNOB_GROUP.at(size_t(f)), set_member_name(p, kind, set_index, f));
  }
}

// Returns 0 if the table or its sub-block cannot be started, else 1. An unknown name does not stop
// the write; it ends up as FF in its record.
int table_write_knobs(CodecRun& run) {
  Personality& p = run.personality;
  // Must run before the entries are encoded, as the loop below reads the options that it may fill.
  table_write_knobs_check(p);
  ImageState& im = run.image;
  if (!table_begin(im, TableId::knobs) || !subblock_begin(im, TableId::knobs, KNOBS)) return 0;
  TableOut out(im, TableId::knobs);
  // The name checks get a sink that can be called even when the context has none.
  const MessageSink sink = codec_sink_or_silent(run.ctx);
  const RadioOptionsBlock& o = p.options;
  for (int e = 0; e < KNOBS; ++e) {
    const std::string system = get(o, opt::KNOB_SYSTEM.at(size_t(e)));
    const std::string member = get(o, opt::KNOB_GROUP.at(size_t(e)));
    const std::string call = get(o, opt::KNOB_CALL.at(size_t(e)));
    const int s = index_of_name(p, system);
    // Without a system there is no set to search, so the member stays "none" and is written as FF.
    int r1 = LOOKUP_NONE;
    if (s != LOOKUP_NONE)
      r1 = number_byte(conventional(p, s) ? system_channel_number(p, system, member)
                                          : system_group_number(p, system, member));
    // An entry without a call keeps 0 in both bytes. FF in R3 next to a call code therefore means
    // that a call was asked for but its name was rejected.
    int r2 = 0, r3 = 0;
    const int kind = get(o, opt::KNOB_CALL_KIND.at(size_t(e)));
    if (kind == KIND_PHONE) {
      r2 = PHONE_CALL_CODE;
      // The check returns a number counted from 1, with the ten programmable calls ahead of the
      // set members. The third programmable call is number 3 and gives 2; the second set member is
      // number 12 and gives 11, the value that call_name takes apart.
      r3 = number_byte(phone_call_name_check(p, system, call, sink));
    } else if (kind == KIND_ICALL) {
      r2 = ICALL_CODE;
      r3 = number_byte(icall_name_check(p, system, call, sink));
    }
    // The order system, member, call code, call is the record layout; the reader addresses these
    // bytes as fields 0 to 3.
    out.u8(s);
    out.u8(r1);
    out.u8(r2);
    out.u8(r3);
  }
  return 1;
}

// Names are looked up in the personality being filled, so its systems and sets must already be
// there when this runs.
int table_read_knobs(CodecRun& run) {
  int at;
  if (!table_read_open(run, TableId::knobs, TableNeed::optional, at)) return 0;
  // The table is optional: when it is absent the read succeeds and the options stay as they are.
  if (at < 0) return 1;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::knobs, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::knobs), sb};
  Personality& p = run.personality;
  RadioOptionsBlock& o = p.options;
  const int n = std::min(sb.count, KNOBS);
  for (int e = 0; e < n; ++e) {
    // A system the personality does not hold leaves the entry as it is.
    const int s = f.record(e, 0, LOOKUP_NONE);
    // Checked before an option is changed, so an entry is not left with half of its fields
    // replaced.
    if (s == LOOKUP_NONE || s >= section_count(p, Section::systems)) continue;
    set(o, opt::KNOB_SYSTEM.at(size_t(e)), system_name_at_index(p, s));
    // The last argument of each record call is the value used when the records are too short to
    // hold the field. A one-byte record thus yields its system and leaves member and call alone.
    const int r1 = f.record(e, 1, LOOKUP_NONE);
    // "None" keeps the group name already in the entry, whereas a number beyond the set replaces
    // it with an empty name.
    if (r1 != LOOKUP_NONE)
      set(o, opt::KNOB_GROUP.at(size_t(e)),
          set_member_name(p, member_kind(p, s), member_set(p, s), r1));
    const int r2 = f.record(e, 2, 0);
    const int r3 = f.record(e, 3, LOOKUP_NONE);
    // Kind and name are stored together or not at all, so the kind never changes without its call.
    if (r3 == LOOKUP_NONE || (r2 != PHONE_CALL_CODE && r2 != ICALL_CODE)) continue;
    const bool phone = r2 == PHONE_CALL_CODE;
    set(o, opt::KNOB_CALL_KIND.at(size_t(e)), phone ? KIND_PHONE : KIND_ICALL);
    set(o, opt::KNOB_CALL.at(size_t(e)), call_name(p, s, r3, phone));
  }
  return 1;
}

// For other radio types the table's descriptor entry is marked absent, and the result of that step
// is passed on.
int table_write_system_group_keys(CodecRun& run) {
  ImageState& im = run.image;
  if (run.ctx.radio_type != 'P') return descriptor_entry_set_absent(im, TableId::system_group_keys);
  Personality& p = run.personality;
  if (!table_begin(im, TableId::system_group_keys) ||
      !subblock_begin(im, TableId::system_group_keys, SG_KEYS))
    return 0;
  TableOut out(im, TableId::system_group_keys);
  for (int k = 0; k < SG_KEYS; ++k) {
    const int s = index_of_name(p, get(p.options, opt::SG_KEY_SYSTEM.at(size_t(k))));
    const std::string member = get(p.options, opt::SG_KEY_GROUP.at(size_t(k)));
    int r1 = LOOKUP_NONE;
    // These look-ups already count from 0, so the result goes to position_index_byte directly and
    // not through number_byte, which would subtract 1 once more.
    if (s != LOOKUP_NONE)
      r1 = system_is_trunked_at(p, s)
               ? group_index(p, system_group_set_index(p, s), member, 1)
               : conv_channel_index(p, system_conv_set_index(p, s), member, 1);
    out.u8(s);
    out.u8(position_index_byte(r1));
  }
  return 1;
}

// Differs from the knob reader in how it treats unknown indexes: each key that has a record is
// overwritten, so an unknown system clears the key instead of keeping its old names.
int table_read_system_group_keys(CodecRun& run) {
  int at;
  if (!table_read_open(run, TableId::system_group_keys, TableNeed::optional, at)) return 0;
  if (at < 0) return 1;
  SubBlockView sb;
  if (!table_subblock_first(run, TableId::system_group_keys, at, sb)) return 0;
  const SubBlockFields f{run.image, table_store(run.image, TableId::system_group_keys), sb};
  Personality& p = run.personality;
  const int n = std::min(sb.count, SG_KEYS);
  for (int k = 0; k < n; ++k) {
    const int s = f.record(k, 0, LOOKUP_NONE);
    const std::string system = system_name_at_index(p, s);
    // Stays empty when the system is unknown or the record names no member, and is stored even
    // then, so no stale group remains beside a new system.
    std::string member;
    const int r1 = f.record(k, 1, LOOKUP_NONE);
    if (!system.empty() && r1 != LOOKUP_NONE)
      member = system_is_trunked_at(p, s)
                   ? set_member_name(p, SetKind::group, system_group_set_index(p, s), r1)
                   : set_member_name(p, SetKind::conventional, system_conv_set_index(p, s), r1);
    set(p.options, opt::SG_KEY_SYSTEM.at(size_t(k)), system);
    set(p.options, opt::SG_KEY_GROUP.at(size_t(k)), member);
  }
  return 1;
}
