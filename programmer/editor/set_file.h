// Set files: one frequency set (trunked or conventional), group set, individual-call set
// or phone-call set in a file of its own, kept in the set directories of the settings and
// added to personalities by name.
//
// Layout (little-endian, like the personality file):
//   0..199  header, laid out like the personality header:
//             0 kind (2 trunked frequency set, 3 conventional frequency set, 4 group set,
//               5 individual-call set, 6 phone-call set), 1 name (11 bytes), 12 created,
//               22 written ("MM/DD/YY"), 32 version (20), 34 band code (frequency sets:
//               the set record's band_code; 0 otherwise), 48 set count (s16, always 1)
//               and set record size (u16), 52 member count (s16) and member record size
//               (u16), 198 the 16-bit sum of bytes 0..197; every other byte 0
//   200..   the set record, then its members, each in the personality file's layout
// The file's base name is the set name; the extension is the settings' for its kind.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/personality/personality.h"

namespace ed {

// The four set lists (both frequency kinds share one directory and extension).
enum class SetList : uint8_t { frequency, group, icall, phone };

struct SetKindInfo {
  SetKind kind;
  uint8_t file_kind;  // the kind byte of its files
  SetList list;
  const char* title;  // "Trunked Frequency Set", ...
  int capacity;       // members one set holds
  int member_limit;   // members of this kind one personality may hold
  // The personality reader's and writer's texts for the set record and its members.
  const char *read_set, *read_member, *write_set, *write_member;
  // Adding a set to a personality: too many sets, too many members (two lines each).
  const char* max_sets[2];
  const char* max_members[2];
  // Creating a new one (New on a set list) when the personality holds all it can.
  const char* no_new[2];
  // PgUp on the first page of a set's members (null: the page engine's own message); the
  // radio counts the calls of a call set after its ten programmable calls.
  const char* first_page[2];
};
const SetKindInfo& set_kind_info(SetKind k);
// The kind of a file kind byte, false when it is no set file's.
bool set_kind_of_file(uint8_t file_kind, SetKind& out);
SetList set_list_of(SetKind k);

// The settings' directory and extension of a list's files, and the path of a set file.
std::string set_list_dir(const SettingsRecord& s, SetList l);
std::string set_list_ext(const SettingsRecord& s, SetList l);
std::string set_file_path(const SettingsRecord& s, SetList l, std::string_view name);

namespace sfile {
constexpr U8Field KIND{0};
constexpr TextField NAME{1, 11};
constexpr TextField CREATED{12, 10};
constexpr TextField WRITTEN{22, 10};
constexpr U8Field VERSION{32};
constexpr U8Field BAND_CODE{34};
constexpr S16Field SET_COUNT{48};
constexpr U16Field SET_SIZE{50};
constexpr S16Field MEMBER_COUNT{52};
constexpr U16Field MEMBER_SIZE{54};
constexpr uint8_t VERSION_WRITTEN = 20;
}  // namespace sfile

// A set as its file holds it.
struct SetFile {
  SetKind kind = SetKind::trunked;
  PersonalityHeader header;      // the file's header (dates kept from one write to the next)
  std::vector<uint8_t> record;   // the set record, at the current size
  std::vector<uint8_t> members;  // member_count() member records at the current size
  int member_count() const;
  std::string name() const;
};

// Reads a set file of list `l` (a frequency list takes both frequency kinds). The set is
// named `name` (the file's base name). Refuses, with one message through sink, a file that
// cannot be opened or is short, a bad checksum, a kind of another list, a newer version,
// record sizes beyond the current ones, and member counts beyond the kind's capacity.
// 1 read (out filled); 0 after the message (out unchanged).
int set_file_read(std::string_view path, SetList l, std::string_view name, SetFile& out,
                  MessageSink sink = message_box_sink);
// Writes the set as `name` into a temporary file renamed over the target when complete:
// stamps the header (kind, name, version, band code, counts and sizes, written today,
// created today when empty, checksum). 1 written; 0 after its message and "Removing File.".
int set_file_write(std::string_view path, SetFile& f, std::string_view name,
                   MessageSink sink = message_box_sink);

// The set `set` of kind k of a personality as a set file (header dates empty), and a new
// empty set file of a kind (a frequency set of band code `band`).
SetFile set_file_of(const Personality& p, SetKind k, int set);
SetFile set_file_new(SetKind k, std::string_view name, uint8_t band);

}  // namespace ed
