// The keypad file: slot access, the reader with its old-name conversion and toggle
// mending, and the writer.
#include "radio/codec/keypad/keypad_file.h"

#include <algorithm>

#include "platform/dosfs.h"
#include "radio/codec/keypad/key_functions.h"
#include "shared/personality/personality.h"

namespace {

// System slot 3 starts at 260 + 27 = 287. The last Scan slot starts at 35 + 216 = 251 and ends
// right before the System map at 260. The range check comes first, as a negative slot would turn
// into a huge size_t.
size_t slot_offset(KeypadMap map, int slot) {
  if (slot < 0 || slot >= KEYPAD_SLOTS) return FIELD_NOWHERE;
  return (map == KeypadMap::scan ? kpf::SCAN_MAP : kpf::SYSTEM_MAP) +
         size_t(slot) * KEYPAD_SLOT_SIZE;
}

std::span<const uint8_t> record_span(const KeypadFileRecord& r) {
  return r.b;
}
std::span<uint8_t> record_span(KeypadFileRecord& r) {
  return r.b;
}

struct OldName {
  const char* old_name;
  const char* new_name;
};
// No new name is itself an old one, so converting twice changes nothing. Two old names share
// XQP1S, so the step cannot be undone.
constexpr OldName OLD_NAMES[] = {
    {"OPT", "OPT1"}, {"DIS", "NOFNC"},  {"YLP", "YELP"},
    {"SPK", "SPKR"}, {"PSCN", "XQP1S"}, {"XQPS", "XQP1S"},
};

void convert_slot(KeypadFileRecord& r, KeypadMap map, int slot) {
  const std::string name = keypad_slot_name(r, map, slot);
  for (const OldName& row : OLD_NAMES)
    if (name == row.old_name) {
      keypad_slot_name_set(r, map, slot, row.new_name);
      return;
    }
}

// The first entry of a toggle list matching `pred`, or -1.
template <class Pred>
int first_entry(Pred pred) {
  for (int e = 0; e < TOGGLE_ENTRIES; ++e)
    if (pred(e)) return e;
  return -1;
}

void mend_toggle(KeypadFileRecord& r, KeypadMap map, const KeypadToggleSlot& t) {
  // An index inside the list stays even when the slot's text is not the one at that entry.
  if (keypad_slot_index(r, map, t.slot) < TOGGLE_ENTRIES) return;
  const std::string own = keypad_slot_name(r, map, t.slot);
  const KeypadToggleSlot* partner = t.partner >= 0 ? keypad_toggle_slot(t.partner) : nullptr;
  int e = -1;
  if (partner) {
    const std::string other = keypad_slot_name(r, map, partner->slot);
    // One index has to fit both lists, so that the two slots of a pair agree: "SCAN " in slot 16
    // with " PRI " in slot 23 gives 1 for both.
    e = first_entry(
        [&](int i) { return own == (*t.list)[size_t(i)] && other == (*partner->list)[size_t(i)]; });
  }
  // Without a common entry the slot's own text decides; a text found nowhere ends as 0 below.
  if (e < 0) e = first_entry([&](int i) { return own == (*t.list)[size_t(i)]; });
  keypad_slot_index_set(r, map, t.slot, uint8_t(e < 0 ? 0 : e));
}

int silent(int, std::string_view, std::string_view) {
  return 0;
}

int report(MessageSink sink, std::string_view line1, std::string_view path) {
  if (sink) sink(MSG_WAIT, line1, path);
  return 0;
}

}  // namespace

TextField keypad_slot_name_field(KeypadMap map, int slot) {
  const size_t at = slot_offset(map, slot);
  // The marker is passed on unchanged, because adding an offset would turn it into a value that no
  // longer means nowhere.
  return TextField{at == FIELD_NOWHERE ? at : at + kpf::SLOT_NAME, kpf::SLOT_NAME_FIELD};
}

U8Field keypad_slot_index_field(KeypadMap map, int slot) {
  const size_t at = slot_offset(map, slot);
  return U8Field{at == FIELD_NOWHERE ? at : at + kpf::SLOT_INDEX};
}

std::string keypad_slot_name(const KeypadFileRecord& r, KeypadMap map, int slot) {
  const TextField f = keypad_slot_name_field(map, slot);
  // Reads 5 of the field's 6 bytes, so a sixth byte that is not NUL stays out: "SCAN X" gives
  // "SCAN ".
  return get(record_span(r), TextField{f.off, KEYPAD_SLOT_NAME_WIDTH});
}

void keypad_slot_name_set(KeypadFileRecord& r, KeypadMap map, int slot, std::string_view name) {
  set(record_span(r), keypad_slot_name_field(map, slot), name);
}

uint8_t keypad_slot_index(const KeypadFileRecord& r, KeypadMap map, int slot) {
  return get(record_span(r), keypad_slot_index_field(map, slot));
}

void keypad_slot_index_set(KeypadFileRecord& r, KeypadMap map, int slot, uint8_t index) {
  set(record_span(r), keypad_slot_index_field(map, slot), index);
}

KeypadMap keypad_selected_map(const KeypadFileRecord& r) {
  return get(record_span(r), kpf::SELECTED) == 0 ? KeypadMap::system : KeypadMap::scan;
}

void keypad_file_convert_old_names(KeypadFileRecord& r) {
  for (int k = 0; k < KEYPAD_SLOTS; ++k) {
    convert_slot(r, KeypadMap::system, k);
    convert_slot(r, KeypadMap::scan, k);
  }
}

void keypad_file_mend_toggles(KeypadFileRecord& r) {
  for (KeypadMap map : {KeypadMap::system, KeypadMap::scan})
    for (const KeypadToggleSlot& t : KEYPAD_TOGGLE_SLOTS) mend_toggle(r, map, t);
}

int keypad_file_from_bytes(std::span<const uint8_t> bytes, KeypadFileRecord& record,
                           std::string_view name, std::string_view path, MessageSink sink) {
  if (bytes.size() < KeypadFileRecord::SIZE)
    return report(sink, "Error reading Keypad file.", path);
  // The checks and changes work on a local copy that is assigned to the caller's record at the
  // very end, so a refusal leaves that record as it was.
  KeypadFileRecord in;
  std::copy_n(bytes.begin(), KeypadFileRecord::SIZE, in.b.begin());
  if (get(record_span(in), kpf::KIND) != kpf::KIND_KEYPAD)
    return report(sink, "Error: File is not Keypad File Type.", path);
  set(record_span(in), kpf::NAME, name);
  // Newer files must skip this: DIS is a current name in them, used by the System defaults, and
  // would become NOFNC. Mending compares slot names, so it follows the conversion.
  if (get(record_span(in), kpf::VERSION) < kpf::VERSION_NEW_NAMES)
    keypad_file_convert_old_names(in);
  keypad_file_mend_toggles(in);
  record = in;
  return 1;
}

int keypad_file_read(std::string_view path, KeypadFileRecord& record, std::string_view name,
                     MessageSink sink) {
  DosFile f;
  if (!f.open_read(path)) return report(sink, "Unable to open specified file.", path);
  std::array<uint8_t, KeypadFileRecord::SIZE> buffer{};
  size_t got = 0;
  // A read may return fewer bytes than asked for, so it is repeated until 735 are in. End of file
  // and a read error both end the loop, and a short count is then refused as "Error reading Keypad
  // file."
  while (got < buffer.size()) {
    const long n = f.read(buffer.data() + got, buffer.size() - got);
    if (n <= 0) break;
    got += size_t(n);
  }
  f.abandon();
  return keypad_file_from_bytes(std::span<const uint8_t>(buffer.data(), got), record, name, path,
                                sink);
}

int keypad_file_write(std::string_view dir, std::string_view ext, std::string_view name,
                      KeypadFileRecord& record, MessageSink sink) {
  // A bad name is refused before the stamping below, so the record is still unchanged. silent
  // takes the place of a null sink.
  if (!file_base_name_check(name, sink ? sink : silent)) return 0;
  std::string path;
  path_build(path, dir, name, ext);
  // The stamps go into the caller's record and stay there even if the open or the write fails.
  const std::span<uint8_t> b = record_span(record);
  set(b, kpf::KIND, kpf::KIND_KEYPAD);
  set(b, kpf::BYTE_1, uint8_t(1));
  set(b, kpf::BYTE_2, uint8_t(0));
  set(b, kpf::VERSION, kpf::VERSION_WRITTEN);
  set(b, kpf::DATE, personality_date_today());
  set(b, kpf::NAME, name);
  DosFile f;
  if (!f.open_replace(path))
    return report(sink, "Error: Unable to open keypad file for write.", path);
  // commit runs only after a complete write; if either fails, the new data is abandoned.
  if (!f.write(record.b.data(), record.b.size()) || !f.commit()) {
    f.abandon();
    return report(sink, "Error writing Keypad File.", path);
  }
  return 1;
}
