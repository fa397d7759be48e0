// Status and message IDs and their names.
#include "radio/codec/tables/tables_status.h"

#include <algorithm>

#include "radio/codec/image/image_read.h"
#include "radio/codec/tables/name_tables.h"
#include "radio/codec/tables/option_tables_util.h"
#include "radio/codec/tables/table_encodings.h"

namespace {

// Writes and reads the ID tables and name tables of the status and message keys with one set of
// helpers, steered by the constants STATUS and MESSAGES. An ID table stores each alias as an index
// into a name list, so that list must be filled first: before write_keys on writing, and by the
// name table's reader before read_keys on reading. The public functions work out the two fixed
// bytes, which mean different things in the two tables.
constexpr int KEYS = 10;
constexpr int POLL_BIT = 0;  // status_flags: transmit type Poll
// Other times are doubled and therefore even, at most 254, which leaves 255 free as a mark. Both
// marks are stored as they are.
constexpr uint8_t HANG_NONE = 0, HANG_INFINITE = 255;
constexpr int HANG_MAX = 127;  // the largest hang time that doubles into a byte

// What differs between the status table and the message table.
struct KeyTable {
  TableId table;
  NameTableSpec names;
  ArrayField<U8Field> ids;
  ArrayField<TextField> aliases;
};
constexpr KeyTable STATUS = {TableId::status_ids,
                             {TableId::status_names, NameListId::status},
                             opt::STATUS_ID,
                             opt::STATUS_ALIAS};
constexpr KeyTable MESSAGES = {TableId::message_ids,
                               {TableId::message_names, NameListId::messages},
                               opt::MESSAGE_ID,
                               opt::MESSAGE_ALIAS};

// Aliases do not count: keys that have names but no IDs leave both ID tables absent. One ID of
// either kind is enough to have both written.
bool any_id(const RadioOptionsBlock& o) {
  for (int k = 0; k < KEYS; ++k)
    if (get(o, opt::STATUS_ID.at(size_t(k))) != 0 || get(o, opt::MESSAGE_ID.at(size_t(k))) != 0)
      return true;
  return false;
}

// 10 gives 20, and 200 is held at 127 and gives 254. Without the limit, 128 would double to 256
// and wrap to 0, the mark for none.
uint8_t hang_byte(uint8_t seconds) {
  if (seconds == HANG_NONE || seconds == HANG_INFINITE) return seconds;
  return uint8_t(std::min<int>(seconds, HANG_MAX) * 2);
}
// The division drops a remainder, so the bytes 20 and 21 both give 10.
uint8_t hang_of_byte(int b) {
  return b == HANG_NONE || b == HANG_INFINITE ? uint8_t(b) : uint8_t(b / 2);
}

int write_keys(CodecRun& run, const KeyTable& t, uint8_t f0, uint8_t f1) {
  ImageState& im = run.image;
  const RadioOptionsBlock& o = run.personality.options;
  if (!any_id(o)) return descriptor_entry_set_absent(im, t.table);
  if (!table_begin(im, t.table) || !subblock_begin(im, t.table, KEYS)) return 0;
  TableOut out(im, t.table);
  out.u8(f0);
  out.u8(f1);
  const NameList& names = im.lists[t.names.list];
  for (int k = 0; k < KEYS; ++k) {
    const uint8_t id = get(o, t.ids.at(size_t(k)));
    // ID 0 means the key is unset and is stored as FF; read_keys turns FF back into 0.
    out.u8(id == 0 ? 0xFF : id);
    // The alias index is written even when the key has no ID, so the name survives as long as some
    // other ID brings the table into the image.
    out.u8(name_index_encode(names, get(o, t.aliases.at(size_t(k)))));
  }
  return 1;
}

// Opens a table and its first sub-block; `present` says whether the table is there.
int open_keys(CodecRun& run, TableId table, SubBlockView& sb, bool& present) {
  int at;
  present = false;
  if (!table_read_open(run, table, TableNeed::optional, at)) return 0;
  // An absent table is not a failure: the result is 1 with present false. Callers must test both
  // before they use sb.
  if (at < 0) return 1;
  if (!table_subblock_first(run, table, at, sb)) return 0;
  present = true;
  return 1;
}

void read_keys(CodecRun& run, const KeyTable& t, const SubBlockFields& f) {
  RadioOptionsBlock& o = run.personality.options;
  const NameList& names = run.image.lists[t.names.list];
  // Records past the tenth are ignored, and a table with fewer leaves the remaining keys as they
  // were.
  const int n = std::min(f.sb.count, KEYS);
  for (int k = 0; k < n; ++k) {
    const int id = f.record(k, 0, 0xFF);
    set(o, t.ids.at(size_t(k)), uint8_t(id == 0xFF ? 0 : id));
    set(o, t.aliases.at(size_t(k)),
        name_index_decode(names, uint8_t(f.record(k, 1, INDEX_BYTE_NONE))));
  }
}

// The names by position, at most ten (a list of ten names is all the keys can use): name
// i of the table is list index i, blank or repeated alike.
int read_names(CodecRun& run, const KeyTable& t) {
  SubBlockView sb;
  bool present;
  if (!open_keys(run, t.names.table, sb, present)) return 0;
  if (!present) return 1;
  // Indexes beyond the cut find no name: with twelve names in the image, a key that refers to
  // index 10 or 11 reads a blank alias.
  sb.count = std::min(sb.count, KEYS);
  return name_records_read(run.image, table_store(run.image, t.names.table), sb, sb.records,
                           run.image.lists[t.names.list]);
}

}  // namespace

int table_write_status(CodecRun& run) {
  const RadioOptionsBlock& o = run.personality.options;
  return write_keys(run, STATUS, bit_is_set(o, opt::STATUS_FLAGS, POLL_BIT) ? 0 : 1, 0);
}

int table_read_status(CodecRun& run) {
  SubBlockView sb;
  bool present;
  if (!open_keys(run, STATUS.table, sb, present)) return 0;
  if (!present) return 1;
  const SubBlockFields f{run.image, table_store(run.image, STATUS.table), sb};
  const int f0 = f.fixed(0);
  // A clear low bit in F0 means Poll. The bit is only switched on here; F0 = 1 leaves the option
  // as the target had it.
  if (f0 >= 0 && !(f0 & 1)) bit_put(run.personality.options, opt::STATUS_FLAGS, POLL_BIT, true);
  read_keys(run, STATUS, f);
  return 1;
}

int table_write_messages(CodecRun& run) {
  const RadioOptionsBlock& o = run.personality.options;
  // F0 is the hang time and F1 the doubled select time, so a select time of 2 gives 4.
  return write_keys(run, MESSAGES, hang_byte(get(o, opt::MODE_HANG_TIME)),
                    uint8_t(get(o, opt::STATUS_SELECT_TIME) * 2));
}

int table_read_messages(CodecRun& run) {
  SubBlockView sb;
  bool present;
  if (!open_keys(run, MESSAGES.table, sb, present)) return 0;
  if (!present) return 1;
  const SubBlockFields f{run.image, table_store(run.image, MESSAGES.table), sb};
  RadioOptionsBlock& o = run.personality.options;
  const int f0 = f.fixed(0), f1 = f.fixed(1);
  // A negative result means that the image has no such byte, and the option then keeps its value.
  if (f0 >= 0) set(o, opt::MODE_HANG_TIME, hang_of_byte(f0));
  if (f1 >= 0) set(o, opt::STATUS_SELECT_TIME, hang_of_byte(f1));
  read_keys(run, MESSAGES, f);
  return 1;
}

int table_write_status_alpha(CodecRun& run) {
  return name_table_write(run, STATUS.names);
}
// Must run before table_read_status, which looks up its aliases in the list filled here.
int table_read_status_alpha(CodecRun& run) {
  return read_names(run, STATUS);
}
int table_write_message_alpha(CodecRun& run) {
  return name_table_write(run, MESSAGES.names);
}
int table_read_message_alpha(CodecRun& run) {
  return read_names(run, MESSAGES);
}
