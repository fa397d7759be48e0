// Building the Taven keypad data record and its file.
#include "radio/codec/keypad/keypad_data.h"

#include <cstring>
#include <string>

#include "platform/dosfs.h"
#include "radio/codec/image/image.h"
#include "radio/codec/keypad/key_functions.h"
#include "radio/codec/keypad/sk_file.h"

namespace {

// Turns a keypad file into the 99-byte data record and writes it out. The header goes in first,
// then the key entries: the early ones from the programmable slots or fixed scan values, the later
// ones from a constant template patched by the toggle slots. An optional special keypad file may
// then alter the record, so the CRC is stored last, just before writing. The overload taking a
// context only works out that file's path and hands over to the other.
constexpr uint8_t HEADER[KEYPAD_DATA_CRC] = {'C', 'T', 'R', 'U', 'P', 3, 3, 0, 'Z'};
constexpr int PROGRAMMED_KEYS = 16;  // entries 0..15 from slots 15..0

// Second bytes of entries 0..15 (entry e comes from slot 15 - e).
constexpr uint8_t KEY_SECOND[PROGRAMMED_KEYS] = {'1', '4', '7', '*', '2',  '5',  '8',  '0',
                                                 '3', '6', '9', '#', 0x7F, 0x91, 0x94, 0x8E};
// The Scan Control Unit has four programmable keys: entries 0..11 are fixed.
constexpr int SCAN_FIXED_ENTRIES = 12;
// Several of these equal the codes of the System defaults for the same slots: entry 0 stands for
// slot 15 and holds 0x98, the code of SYS, and entry 4 for slot 11 holds 0x99, the code of GRP.
constexpr uint8_t SCAN_FIXED_FIRST[SCAN_FIXED_ENTRIES] = {0x98, 0xF9, 0xA1, 0x96, 0x99, 0xF0,
                                                          0xA2, 0xA5, 0xF8, 0xF7, 0xF6, 0x95};

// Entries 16..28 without their slot-dependent bytes.
struct FixedEntry {
  uint8_t first, second;
};
constexpr int COMMON_FIRST = 16;
// Some zeros are gaps for common_entries to fill: entry 20 starts as {0, 0xD4} and becomes 0xD6,
// 0xD4 when slot 20 holds SYSUP.
constexpr FixedEntry COMMON_ENTRIES[KEYPAD_DATA_ENTRIES - COMMON_FIRST] = {
    {0, 0},    {0xB0, 0}, {0xAC, 0x94}, {0xBE, 0}, {0, 0xD4}, {0, 0xD5}, {0x9B, 0},
    {0x9C, 0}, {0xCD, 0}, {0x81, 0},    {0x8A, 0}, {0xFF, 0}, {0x83, 0},
};
constexpr int SCAN_SLOT = 16, DOWN_SLOT = 19, UP_SLOT = 20, SELECTOR_SLOT = 21, PRIORITY_SLOT = 23;
constexpr int SCAN_ENTRY = 16, UP_ENTRY = 20, DOWN_ENTRY = 21, SELECTOR_ENTRY = 28;

// The first n characters of a and b equal, ignoring case; a shorter text does not match.
bool prefix_equal_nocase(std::string_view a, std::string_view b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    // Texts that end together before n characters count as equal; if only one has ended, as with
    // "SC" against "SCAN", they differ.
    if (i >= a.size() || i >= b.size()) return i >= a.size() && i >= b.size();
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Entry e takes bytes 3e to 3e+2, so e must stay within 0..28. Entry 28 ends at byte 86, which
// leaves byte 87 for the closing zero.
void entry_put(std::span<uint8_t, KEYPAD_DATA_KEY_BYTES> keys, int e, uint8_t first,
               uint8_t second) {
  keys[size_t(3 * e)] = first;
  keys[size_t(3 * e + 1)] = second;
  keys[size_t(3 * e + 2)] = 0;
}

// Slots run backwards: entry 0 reads slot 15 and entry 15 reads slot 0. EMER on slot 15 gives
// 0x8C, 0x8E instead of 0x8C, '1'. An unknown name gives first byte 0 but keeps the position's
// second byte.
void programmed_entry(std::span<uint8_t, KEYPAD_DATA_KEY_BYTES> keys, const KeypadFileRecord& k,
                      KeypadMap map, int e) {
  const uint8_t code = key_code_by_name(keypad_slot_name(k, map, PROGRAMMED_KEYS - 1 - e));
  entry_put(keys, e, code, key_code_fix_emer(code, KEY_SECOND[e]));
}

void common_entries(std::span<uint8_t, KEYPAD_DATA_KEY_BYTES> keys, const KeypadFileRecord& k,
                    KeypadMap map) {
  // The whole template goes in first because entry_put overwrites all three bytes and would wipe
  // the slot-dependent values set below.
  for (int e = COMMON_FIRST; e < KEYPAD_DATA_ENTRIES; ++e)
    entry_put(keys, e, COMMON_ENTRIES[e - COMMON_FIRST].first,
              COMMON_ENTRIES[e - COMMON_FIRST].second);
  keys[size_t(KEYPAD_DATA_KEY_BYTES - 1)] = 0;
  auto slot = [&](int s) { return keypad_slot_name(k, map, s); };
  // Priority matters only while scan is on; without SCAN in slot 16 the entry stays all zero,
  // whatever slot 23 holds.
  if (prefix_equal_nocase(slot(SCAN_SLOT), "SCAN", 4))
    entry_put(keys, SCAN_ENTRY, 0x92,
              prefix_equal_nocase(slot(PRIORITY_SLOT), " PRI", 4) ? 0xB4 : 0);
  const std::string up = slot(UP_SLOT), down = slot(DOWN_SLOT);
  // Up and down need the exact upper-case text, unlike the prefix tests around them. Only the
  // first byte changes, so 0xD4 and 0xD5 from the template remain.
  keys[size_t(3 * UP_ENTRY)] = up == "SYSUP" ? 0xD6 : up == "GRPUP" ? 0xD8 : 0;
  keys[size_t(3 * DOWN_ENTRY)] = down == "SYSDN" ? 0xD7 : down == "GRPDN" ? 0xD9 : 0;
  const std::string selector = slot(SELECTOR_SLOT);
  keys[size_t(3 * SELECTOR_ENTRY + 1)] = prefix_equal_nocase(selector, "SYS", 3)   ? 0x83
                                         : prefix_equal_nocase(selector, "GRP", 3) ? 0x82
                                                                                   : 0;
}

std::span<uint8_t, KEYPAD_DATA_KEY_BYTES> key_bytes(KeypadDataRecord& r) {
  return std::span<uint8_t, KEYPAD_DATA_KEY_BYTES>(r.b.data() + KEYPAD_DATA_KEYS,
                                                   KEYPAD_DATA_KEY_BYTES);
}

// Returning 0 lets a caller show a message and fail in one statement. With an empty sink the
// message is dropped.
int say(MessageSink sink, int type, std::string_view line1, std::string_view line2 = {}) {
  if (sink) sink(type, line1, line2);
  return 0;
}

constexpr const char* CREATE_FAILED = "Error creating Taven Keypad data file";

int silent(int, std::string_view, std::string_view) {
  return 0;
}

}  // namespace

void keypad_data_system_keys(const KeypadFileRecord& keypad,
                             std::span<uint8_t, KEYPAD_DATA_KEY_BYTES> keys) {
  for (int e = 0; e < PROGRAMMED_KEYS; ++e) programmed_entry(keys, keypad, KeypadMap::system, e);
  common_entries(keys, keypad, KeypadMap::system);
}

void keypad_data_scan_keys(const KeypadFileRecord& keypad,
                           std::span<uint8_t, KEYPAD_DATA_KEY_BYTES> keys) {
  for (int e = 0; e < SCAN_FIXED_ENTRIES; ++e)
    entry_put(keys, e, SCAN_FIXED_FIRST[e], KEY_SECOND[e]);
  // Entries 12..15 read scan slots 3..0, so the default scan map yields OPT1, MENU, CLR and EMER
  // in that order.
  for (int e = SCAN_FIXED_ENTRIES; e < PROGRAMMED_KEYS; ++e)
    programmed_entry(keys, keypad, KeypadMap::scan, e);
  common_entries(keys, keypad, KeypadMap::scan);
}

void keypad_data_fill(const KeypadFileRecord& keypad, KeypadDataRecord& out) {
  out = KeypadDataRecord{};
  // HEADER is exactly KEYPAD_DATA_CRC bytes long, so the copy stops short of the CRC bytes, which
  // stay 0 until keypad_data_crc_store runs.
  std::memcpy(out.b.data(), HEADER, sizeof HEADER);
  if (keypad_selected_map(keypad) == KeypadMap::system)
    keypad_data_system_keys(keypad, key_bytes(out));
  else
    keypad_data_scan_keys(keypad, key_bytes(out));
}

void keypad_data_crc_store(KeypadDataRecord& r) {
  const uint16_t crc = crc16_update(r.b.data() + KEYPAD_DATA_KEYS, KEYPAD_DATA_KEY_BYTES, 0);
  r.b[KEYPAD_DATA_CRC] = uint8_t(crc >> 8);
  r.b[KEYPAD_DATA_CRC + 1] = uint8_t(crc);
}

int keypad_data_build(std::string_view keypad_path, std::string_view data_path,
                      std::string_view name, MessageSink sink, std::string_view sk_path) {
  say(sink, MSG_STANDBY, "Creating Programmable Keypad Data.");
  // The old file goes before anything can fail, so a failed build cannot leave outdated data that
  // looks current.
  if (dosfs_is_file(data_path)) dosfs_remove(data_path);
  KeypadFileRecord keypad;
  if (!keypad_file_read(keypad_path, keypad, name, sink)) return 0;
  // The data file is written beside its target and renamed into place only when whole, so
  // a build that stops leaves no empty or short file behind.
  DosFile out;
  if (!out.open_replace(data_path)) return say(sink, MSG_WAIT, CREATE_FAILED);
  KeypadDataRecord r;
  keypad_data_fill(keypad, r);
  // Has to run before the CRC is stored, as it may change key bytes that the CRC covers.
  if (!sk_path.empty() && !special_keypad_apply(sk_path, r, sink)) {
    out.abandon();
    return say(sink, MSG_WAIT, "Warning: Aborting Special Keypad modifications");
  }
  keypad_data_crc_store(r);
  if (!out.write(r.b.data(), r.b.size()) || !out.commit()) {
    out.abandon();
    dosfs_remove(data_path);
    return say(sink, MSG_WAIT, CREATE_FAILED);
  }
  return 1;
}

int keypad_data_build(const CodecContext& ctx, std::string_view keypad_path,
                      std::string_view data_path, std::string_view name) {
  if (!ctx.options.special_keypad_config)
    return keypad_data_build(keypad_path, data_path, name, ctx.sink);
  const std::string& sk = ctx.options.special_keypad_config_name;
  const MessageSink sink = ctx.sink;
  // A name that cannot name a file of the program directory fails the build as a file that
  // cannot be opened does: no data file is left.
  bool ok = file_base_name_check(sk, sink ? sink : silent);
  // The extension is added below, so a name that already has a dot is refused. The 0 from say also
  // clears ok.
  if (ok && sk.find('.') != std::string::npos)
    ok = say(sink, MSG_WAIT, "Error: Opening Special Keypad Configuration File", sk);
  if (!ok) {
    // This exit bypasses the other overload, which would otherwise have removed the old data file.
    if (dosfs_is_file(data_path)) dosfs_remove(data_path);
    return 0;
  }
  std::string path;
  path_build(path, ctx.program_dir, sk, "SK");
  // An empty path would tell the other overload that no special file is wanted and skip the
  // changes silently, so the bare file name is used instead.
  if (path.empty()) path = sk + ".SK";
  return keypad_data_build(keypad_path, data_path, name, sink, path);
}
