// The keypad file (extension from the settings, default CUK): the key assignments of the
// two Taven control units, a System Control Unit map and a Scan Control Unit map of 25
// slots each, and which of the two the radio uses. Written and read whole, 735 bytes of
// single bytes; shared by the radio I/O program (keypad data) and the keypad utility.
//
// Layout: kind 8 at 0, bytes 1 and 0 at 1 and 2, version at 3 (20 written), name (11
// bytes) at 4, date "MM/DD/YY" (9 bytes) at 15, selected keypad at 34 (0 System map, any
// other value Scan map), the Scan map at 35 and the System map at 260 (slot k at base +
// 9k: a name of up to 5 characters in 6 bytes, 2 bytes not used, a toggle index byte).
// Bytes 24..33, 485..734 and slot bytes 6..7 travel with the record untouched.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shared/personality/fields.h"
#include "shared/personality/utils.h"

struct KeypadFileRecord {
  static constexpr size_t SIZE = 735;
  std::array<uint8_t, SIZE> b{};
};

enum class KeypadMap : uint8_t { system, scan };

constexpr int KEYPAD_SLOTS = 25;
constexpr int KEYPAD_SLOT_SIZE = 9;
constexpr size_t KEYPAD_SLOT_NAME_WIDTH = 5;  // characters; the field holds a NUL after them

namespace kpf {
constexpr uint8_t KIND_KEYPAD = 8;
constexpr uint8_t VERSION_WRITTEN = 20;
constexpr uint8_t VERSION_NEW_NAMES = 13;  // files below this version use the old key names
constexpr U8Field KIND{0};
constexpr U8Field BYTE_1{1};
constexpr U8Field BYTE_2{2};
constexpr U8Field VERSION{3};
constexpr TextField NAME{4, 11};
constexpr TextField DATE{15, 9};
constexpr U8Field SELECTED{34};
constexpr size_t SCAN_MAP = 35;
constexpr size_t SYSTEM_MAP = 260;
// Within a slot.
constexpr size_t SLOT_NAME = 0;
constexpr size_t SLOT_NAME_FIELD = 6;
constexpr size_t SLOT_INDEX = 8;
}  // namespace kpf

// The slot's name field and toggle index byte in a map (slot outside 0..24: nowhere).
TextField keypad_slot_name_field(KeypadMap map, int slot);
U8Field keypad_slot_index_field(KeypadMap map, int slot);
// The slot's name, at most 5 characters (read bounded whether or not the NUL is there).
std::string keypad_slot_name(const KeypadFileRecord& r, KeypadMap map, int slot);
// Stores a name (cut to 5 characters, NUL-filled); the index byte is not touched.
void keypad_slot_name_set(KeypadFileRecord& r, KeypadMap map, int slot, std::string_view name);
uint8_t keypad_slot_index(const KeypadFileRecord& r, KeypadMap map, int slot);
void keypad_slot_index_set(KeypadFileRecord& r, KeypadMap map, int slot, uint8_t index);
// The map the radio is to use: System when the selected-keypad byte is 0, else Scan.
KeypadMap keypad_selected_map(const KeypadFileRecord& r);

// ---- the file -------------------------------------------------------------------------------
// Writes dir\name.ext (path_build): stamps the record (kind 8, 1, 0, version 20, today's
// date from the installed clock as MM/DD/YY, the name) and replaces the file atomically
// with the 735 bytes. 1 written; 0 after "Error: Unable to open keypad file for write." or
// "Error writing Keypad File." (with the path), the old file left as it was. A name that is
// not a bare base name is refused with the name check's own message.
int keypad_file_write(std::string_view dir, std::string_view ext, std::string_view name,
                      KeypadFileRecord& record, MessageSink sink = message_box_sink);

// Reads the first 735 bytes of the file at `path` (DOS form; bytes beyond are ignored).
// 1 read; 0 after "Unable to open specified file.", "Error reading Keypad file." (fewer
// than 735 bytes) or "Error: File is not Keypad File Type." (kind byte not 8), each with
// the path as its second line; `record` is changed only by a successful read. On success
// the stored name is replaced by `name`, key names of files below version 13 are converted
// (keypad_file_convert_old_names) and toggle index bytes outside their lists are mended
// (keypad_file_mend_toggles).
int keypad_file_read(std::string_view path, KeypadFileRecord& record, std::string_view name,
                     MessageSink sink = message_box_sink);

// The same checks and conversions on the bytes of a file read (`path` names it in the
// messages): fewer than 735 bytes, or a kind byte that is not 8, fail.
int keypad_file_from_bytes(std::span<const uint8_t> bytes, KeypadFileRecord& record,
                           std::string_view name, std::string_view path,
                           MessageSink sink = message_box_sink);

// Old key names to their current ones, each slot of each map on its own, first row that
// equals the slot's whole name: "OPT" -> "OPT1", "DIS" -> "NOFNC", "YLP" -> "YELP",
// "SPK" -> "SPKR", "PSCN" and "XQPS" -> "XQP1S". The version byte is left as it is.
void keypad_file_convert_old_names(KeypadFileRecord& r);
// A toggle slot whose index byte lies outside its list (above 2) gets the first entry
// whose text and whose partner slot's text both match the two slots (for the linked pairs
// 16/23 and 20/19), else the first entry matching its own text, else 0. An index inside
// the list is kept.
void keypad_file_mend_toggles(KeypadFileRecord& r);
