// Tables 19 and 20: individual calls and phone calls, one sub-block per call set.
#include "radio/codec/tables/tables_calls.h"

#include <algorithm>

#include "radio/codec/image/image_errors.h"
#include "radio/codec/pools/pool_ops.h"
#include "radio/codec/tables/fixed_rows.h"
#include "radio/codec/tables/set_tables_util.h"
#include "radio/codec/tables/table_encodings.h"
#include "radio/codec/tables/tables_dial.h"

namespace {

// Turns the individual and phone calls of a personality into two image tables and reads them back.
// A writer first checks that the sets fit, then emits for each set a header, the fixed options,
// the presets and the set's own calls, with one entry function per table serving presets and
// members alike. A reader takes options and presets from the first sub-block, then walks the sets
// in order and packs their calls one after another into a single array. The set counts and name
// lists must be in place before a reader runs, and the phone reader also needs the pooled dial
// strings.
constexpr uint8_t PRESET_MARK = 0x80;
// The reader compares all three low bits with this value, so any other combination reads back as
// an individual call.
constexpr uint8_t ENTRY_ALL_CALL = 0x07;
constexpr uint8_t ENTRY_IND_CALL = 0x01;
// Phone calls' first fixed byte, and where table 43's dial strings start.
constexpr uint8_t PHONE_F0 = 20;
constexpr int PRESET_DIAL_STRING_STEP = 16;
// One byte of kind, flags and preset mark, one name index, then a 16-bit value with its high byte
// first.
constexpr int ENTRY_BYTES = 4;

// The I-Call timeout: 0 and 1 as they are, longer ones doubled (held at 255) and halved back.
uint8_t icall_timeout_byte(uint8_t t) {
  // 10 becomes 20 and 127 becomes 254, but everything from 128 up is held at 255. Bytes 2 and 3
  // are never produced, because the smallest doubled value is 4.
  return t <= 1 ? t : uint8_t(std::min(t * 2, 255));
}
uint8_t icall_timeout_field(uint8_t b, uint8_t) {
  // Integer halving returns 20 to 10. A held 255 comes back as 127, so longer timeouts do not
  // survive a round trip.
  return b <= 1 ? b : uint8_t(b / 2);
}

// The fixed parts every sub-block of a call table repeats (the readers take the first).
constexpr int FIXED_ICALLS = 6;
constexpr FixedRow ICALL_FIXED_ROWS[] = {
    mapped_row(0, opt::ICALL_TIMEOUT, icall_timeout_byte, icall_timeout_field),
    half_seconds_row(1, opt::ICALL_ENTRY_TIMEOUT),
    word_row(2, opt::MAX_LID),
    word_row(4, opt::MIN_LID),
};
constexpr int FIXED_PHONE = 2;
constexpr FixedRow PHONE_FIXED_ROWS[] = {
    constant_row(0, PHONE_F0),
    half_seconds_row(1, opt::PHONE_ENTRY_TIMEOUT),
};

// Call flag bits 0x02, 0x01, 0x04 as entry bits 0x40, 0x20, 0x10, and back.
uint8_t flags_to_entry(uint8_t flags) {
  // Flags 0x05 give 0x20 | 0x10 = 0x30. Higher flag bits are dropped, which keeps them out of the
  // preset mark (0x80) and the kind bits (0x07).
  return uint8_t((flags & 0x02 ? 0x40 : 0) | (flags & 0x01 ? 0x20 : 0) | (flags & 0x04 ? 0x10 : 0));
}
uint8_t entry_to_flags(int e0) {
  return uint8_t((e0 & 0x40 ? 0x02 : 0) | (e0 & 0x20 ? 0x01 : 0) | (e0 & 0x10 ? 0x04 : 0));
}

// Only an empty name counts. A system naming a set that does not exist has a name, so it does not
// ask for the extra sub-block.
bool some_system_without(const Personality& p, TextField set_name) {
  const int n = section_count(p, Section::systems);
  for (int i = 0; i < n; ++i)
    if (text_empty(p.systems[size_t(i)], set_name)) return true;
  return false;
}

// ---- table 19 ----

int icall_entry(TableOut& out, std::span<const uint8_t> call, const NameList& names, uint8_t mark,
                uint16_t e23) {
  const bool all = get(call, ICALL_KIND) == ICALL_KIND_ALL;
  // A member All Call with flags 0x02 gives 0x07 | 0x40 = 0x47; a preset individual call without
  // flags gives 0x01 | 0x80 = 0x81.
  const uint8_t e0 = uint8_t((all ? ENTRY_ALL_CALL : ENTRY_IND_CALL) | mark |
                             flags_to_entry(get(call, call::CALL_FLAGS)));
  return out.u8(e0) && out.u8(name_index_encode(names, get(call, call::NAME))) && out.u16(e23);
}

// Writes everything a sub-block holds before its own calls. The count goes into the header at
// once, so it must already include the presets, and the caller must then write exactly count -
// PRESET_CALLS entries.
int icall_options(CodecRun& run, TableOut& out, uint8_t count) {
  const RadioOptionsBlock& o = run.personality.options;
  const NameList& names = run.image.lists[NameListId::icalls];
  if (!subblock_begin(run.image, TableId::icalls, count) ||
      !fixed_rows_write(out, o, ICALL_FIXED_ROWS, FIXED_ICALLS))
    return 0;
  for (int k = 0; k < PRESET_CALLS; ++k)
    if (!icall_entry(out, bytes(o, opt::PROGRAMMABLE_CALLS.at(size_t(k))), names, PRESET_MARK,
                     uint16_t(2 * k)))
      return 0;
  return 1;
}

// One call entry read back (a preset or a call of a set).
void icall_read(std::span<uint8_t> call, const SubBlockFields& f, int r, const NameList& names) {
  // A record byte that cannot be had counts as 0 here, which reads as an individual call without
  // flags.
  const int e0 = f.record(r, 0, 0);
  const bool all = (e0 & 0x07) == ENTRY_ALL_CALL;
  set(call, ICALL_KIND, uint8_t(all ? ICALL_KIND_ALL : 0));
  set(call, call::CALL_TYPE, all ? "All Call" : "Ind Call");
  set(call, call::CALL_FLAGS, uint8_t(get(call, call::CALL_FLAGS) | entry_to_flags(e0)));
  // A call without a name index keeps the name its record already has.
  const int e1 = f.record(r, 1, INDEX_BYTE_NONE);
  if (e1 != INDEX_BYTE_NONE) set(call, call::NAME, name_index_decode(names, uint8_t(e1)));
}

// ---- table 20 ----

int phone_entry(TableOut& out, std::span<const uint8_t> call, const NameList& names, uint8_t mark,
                uint16_t e23) {
  // Phone entries have no kind bits, so a member with flags 0x03 starts with 0x60 and a preset
  // without flags with 0x80.
  return out.u8(mark | flags_to_entry(get(call, pcall::CALL_FLAGS))) &&
         out.u8(name_index_encode(names, get(call, pcall::NAME))) && out.u16(e23);
}

int phone_options(CodecRun& run, TableOut& out, uint8_t count) {
  const RadioOptionsBlock& o = run.personality.options;
  const NameList& names = run.image.lists[NameListId::phone_calls];
  if (!subblock_begin(run.image, TableId::phone_calls, count) ||
      !fixed_rows_write(out, o, PHONE_FIXED_ROWS, FIXED_PHONE))
    return 0;
  // Preset k gets the value 20 + 16 * k, from 20 for the first to 164 for the last, whatever
  // number its record holds.
  for (int k = 0; k < PRESET_CALLS; ++k)
    if (!phone_entry(out, bytes(o, opt::PROGRAMMABLE_PHONE_CALLS.at(size_t(k))), names, PRESET_MARK,
                     uint16_t(PHONE_F0 + PRESET_DIAL_STRING_STEP * k)))
      return 0;
  return 1;
}

void phone_read(std::span<uint8_t> call, const SubBlockFields& f, int r, const NameList& names) {
  set(call, pcall::CALL_FLAGS,
      uint8_t(get(call, pcall::CALL_FLAGS) | entry_to_flags(f.record(r, 0, 0))));
  set(call, pcall::NAME, name_index_decode(names, uint8_t(f.record(r, 1, INDEX_BYTE_NONE))));
}

// The pooled number whose dial string starts at byte `position` of table 44, or -1.
int pool_string_at(const ImageState& image, int position) {
  // The clamp keeps the loop inside the pool's capacity even when the stored count is out of
  // range.
  const int n = std::clamp(image.text_pool.count, 0, POOL_CAPACITY);
  for (int j = 0; j < n; ++j)
    if (text_pool_bytes(image, j) == position) return j;
  return -1;
}

// Sub-block k of a call table as the readers take it: inside the loaded bytes, with the
// fixed part and the record size the entries need and at least the ten presets.
int call_subblock(CodecRun& run, TableId table, int at, int k, int fixed, SubBlockView& sb) {
  // The step fills sb, so it has to succeed before the sizes below mean anything.
  if (!subblock_step(run, table, at, k, sb)) return 0;
  // The readers subtract PRESET_CALLS from the count and index the preset records directly, so a
  // smaller count must stop here. Larger fixed parts and records are accepted.
  if (sb.count < PRESET_CALLS || sb.fixed_size < fixed || sb.record_size < ENTRY_BYTES)
    return image_error_set(run.image, IMAGE_ERROR_TABLE_READ);
  return 1;
}

}  // namespace

// ---- table 19 ---------------------------------------------------------------------------------

int table_write_icalls(CodecRun& run) {
  ImageState& image = run.image;
  const Personality& p = run.personality;
  // The presets are passed along because they share the one-byte count with the members: 246 calls
  // plus 10 would wrap to 0 in the cast below.
  if (!sets_fit_subblocks(image, p, SetKind::icall, PRESET_CALLS) ||
      !table_begin(image, TableId::icalls))
    return 0;
  TableOut out(image, TableId::icalls);
  const NameList& names = image.lists[NameListId::icalls];
  const int sets = section_count(p, Section::call_sets);
  for (int i = 0; i < sets; ++i) {
    const MemberRange r = set_members(p, SetKind::icall, i);
    if (!icall_options(run, out, uint8_t(r.count + PRESET_CALLS))) return 0;
    for (int m = r.first; m < r.end(); ++m) {
      const IndividualCallRecord& c = p.calls[size_t(m)];
      const bool all = get(c, ICALL_KIND) == ICALL_KIND_ALL;
      // An All Call carries no LID, so 0 is written whatever its record holds.
      if (!icall_entry(out, record_bytes(c), names, 0, all ? 0 : uint16_t(get(c, call::LID))))
        return 0;
    }
  }
  // This sub-block must come after those of the sets, since the reader pairs set i with sub-block
  // i.
  if (sets == 0 || some_system_without(p, sys::CALL_SET_NAME))
    return icall_options(run, out, PRESET_CALLS);
  return 1;
}

int table_read_icalls(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::icalls, TableNeed::required, at)) return 0;
  ImageState& image = run.image;
  Personality& p = run.personality;
  const Store s = table_store(image, TableId::icalls);
  const NameList& names = image.lists[NameListId::icalls];
  SubBlockView sb;
  // Sub-block 0 is needed even with no sets, because the options and presets come from it.
  if (!call_subblock(run, TableId::icalls, at, 0, FIXED_ICALLS, sb)) return 0;
  {
    const SubBlockFields f{image, s, sb};
    RadioOptionsBlock& o = p.options;
    fixed_rows_read(f, image.descriptor_revision, o, ICALL_FIXED_ROWS);
    for (int k = 0; k < PRESET_CALLS; ++k) {
      const auto call = bytes(o, opt::PROGRAMMABLE_CALLS.at(size_t(k)));
      set(call, call::NUMBER, uint8_t(k + 1));
      icall_read(call, f, k, names);
    }
  }
  const NameList& set_names = image.lists[NameListId::icall_sets];
  const int sets = section_count(p, Section::call_sets);
  int used = 0;
  for (int i = 0; i < sets; ++i) {
    // For set 0 the view already stands on sub-block 0. The loop stops at the last set, so an
    // extra options-only sub-block is not visited.
    if (i > 0 && !call_subblock(run, TableId::icalls, at, i, FIXED_ICALLS, sb)) return 0;
    const SubBlockFields f{image, s, sb};
    // A count of 22 means 12 calls. The subtraction cannot go negative after call_subblock, and
    // the second term cuts the set short once the call array is full, down to 0 for later sets.
    const int n = std::min(sb.count - PRESET_CALLS, CALL_CAPACITY - used);
    set(p.call_sets[size_t(i)], cset::MEMBER_COUNT, int16_t(n));
    set(p.call_sets[size_t(i)], cset::NAME, name_index_decode(set_names, uint8_t(i)));
    for (int k = 0; k < n; ++k) {
      IndividualCallRecord& c = p.calls[size_t(used + k)];
      set(c, call::NUMBER, uint8_t(k + 1 + PRESET_CALLS));
      // Records 0 to 9 are the presets, so call k of the set is record 10 + k.
      icall_read(record_bytes(c), f, PRESET_CALLS + k, names);
      const bool all = get(c, ICALL_KIND) == ICALL_KIND_ALL;
      set(c, call::LID,
          int16_t(all ? 0
                      : f.record(PRESET_CALLS + k, 2, 0) << 8 | f.record(PRESET_CALLS + k, 3, 0)));
    }
    // Sets own consecutive runs of the call array, so the next set starts where this one ended.
    used += n;
  }
  // Stored last, when the total of the member counts is known. An early failure leaves the old
  // section count.
  section_count_set(p, Section::calls, used);
  return 1;
}

// ---- table 20 ---------------------------------------------------------------------------------

int table_write_phone_calls(CodecRun& run) {
  ImageState& image = run.image;
  const Personality& p = run.personality;
  // Every pooled number must dial, so that its position below agrees with table 44.
  const int pooled = std::clamp(image.text_pool.count, 0, POOL_CAPACITY);
  // Checked before table_begin, so a number that cannot be dialled stops the build with no phone
  // table started.
  for (int j = 0; j < pooled; ++j)
    if (!dial_number_check(text_pool_text(image, j)))
      return image_error_set(image, IMAGE_ERROR_DIAL_CHARACTER);
  if (!sets_fit_subblocks(image, p, SetKind::phone, PRESET_CALLS) ||
      !table_begin(image, TableId::phone_calls))
    return 0;
  TableOut out(image, TableId::phone_calls);
  const NameList& names = image.lists[NameListId::phone_calls];
  const int sets = section_count(p, Section::phone_sets);
  for (int i = 0; i < sets; ++i) {
    const MemberRange r = set_members(p, SetKind::phone, i);
    if (!phone_options(run, out, uint8_t(r.count + PRESET_CALLS))) return 0;
    for (int m = r.first; m < r.end(); ++m) {
      const PhoneCallRecord& c = p.phone_calls[size_t(m)];
      // A number not pooled (an empty one) points past the last pooled string.
      const int j = text_pool_find(image, get(c, pcall::PHONE_NUMBER));
      // Equal numbers share one pooled string and therefore one position.
      if (!phone_entry(out, record_bytes(c), names, 0, uint16_t(text_pool_bytes(image, j))))
        return 0;
    }
  }
  if (sets == 0 || some_system_without(p, sys::PHONE_SET_NAME))
    return phone_options(run, out, PRESET_CALLS);
  return 1;
}

int table_read_phone_calls(CodecRun& run) {
  int at = -1;
  if (!table_read_open(run, TableId::phone_calls, TableNeed::required, at)) return 0;
  ImageState& image = run.image;
  Personality& p = run.personality;
  const Store s = table_store(image, TableId::phone_calls);
  const NameList& names = image.lists[NameListId::phone_calls];
  SubBlockView sb;
  if (!call_subblock(run, TableId::phone_calls, at, 0, FIXED_PHONE, sb)) return 0;
  {
    const SubBlockFields f{image, s, sb};
    RadioOptionsBlock& o = p.options;
    fixed_rows_read(f, image.descriptor_revision, o, PHONE_FIXED_ROWS);
    for (int k = 0; k < PRESET_CALLS; ++k) {
      const auto call = bytes(o, opt::PROGRAMMABLE_PHONE_CALLS.at(size_t(k)));
      set(call, pcall::NUMBER, uint8_t(k + 1));
      phone_read(call, f, k, names);
    }
  }
  const NameList& set_names = image.lists[NameListId::phone_sets];
  const int sets = section_count(p, Section::phone_sets);
  int used = 0;
  for (int i = 0; i < sets; ++i) {
    if (i > 0 && !call_subblock(run, TableId::phone_calls, at, i, FIXED_PHONE, sb)) return 0;
    const SubBlockFields f{image, s, sb};
    // The same limit as for individual calls, against the phone call capacity.
    const int n = std::min(sb.count - PRESET_CALLS, PHONE_CALL_CAPACITY - used);
    set(p.phone_sets[size_t(i)], pset::MEMBER_COUNT, int16_t(n));
    set(p.phone_sets[size_t(i)], pset::NAME, name_index_decode(set_names, uint8_t(i)));
    for (int k = 0; k < n; ++k) {
      PhoneCallRecord& c = p.phone_calls[size_t(used + k)];
      const int r = PRESET_CALLS + k;
      set(c, pcall::NUMBER, uint8_t(k + 1 + PRESET_CALLS));
      phone_read(record_bytes(c), f, r, names);
      // The position is matched exactly against string starts. One that matches none leaves the
      // number as it was, which is how an empty number comes back empty.
      const int j = pool_string_at(image, f.record(r, 2, 0) << 8 | f.record(r, 3, 0));
      if (j >= 0) set(c, pcall::PHONE_NUMBER, text_pool_text(image, j));
    }
    used += n;
  }
  section_count_set(p, Section::phone_calls, used);
  return 1;
}
