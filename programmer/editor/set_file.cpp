/*
 * Reads, writes and builds set files: a header, one set record, then the member records back to
 * back. A table with one row per set kind supplies the file's kind number, its list, its limits
 * and its messages, so the same code serves them all. In memory a SetFile keeps its records at
 * this program's full sizes, whatever sizes the file was written with. Its kind has to be set
 * first, because the record sizes and the member count follow from it. Errors go to the caller's
 * message sink, and the read and write functions then return 0.
 */
#include "programmer/editor/set_file.h"

#include <algorithm>
#include <iterator>

#include "platform/dosfs.h"

namespace ed {

namespace {

namespace f = settings_field;

// Trunked and conventional sets both name the frequency list, so that list opens files of either
// kind. The small number in each row is stored in the file header and looked up again on reading;
// changing one would make files already written be refused or taken for another kind.
constexpr SetKindInfo KINDS[] = {
    {SetKind::trunked,
     2,
     SetList::frequency,
     "Trunked Frequency Set",
     25,
     TRUNKED_FREQ_CAPACITY,
     "Error reading trunked frequency set data.",
     "Error reading trunked frequency data.",
     "Error writing trunked frequency set data.",
     "Error writing trunked frequency data.",
     {"Maximum number of Trunked Sets is 64", "Can not add Trunked Set"},
     {"Error: Maximum number of Trunked  ", "frequencies per personality is 150"},
     {"Maximum number of Trunked Sets is 64", "Can not add Trunked Set"}},
    {SetKind::conventional,
     3,
     SetList::frequency,
     "Conventional Frequency Set",
     CONV_CHANNEL_CAPACITY,
     CONV_CHANNEL_CAPACITY,
     "Error reading conventional frequency set data.",
     "Error reading conventional frequency data.",
     "Error writing conventional frequency set data.",
     "Error writing conventional frequency data.",
     {"Maximum number of Conventional Sets is 64", "Can not add Conventional Set"},
     {"Error: Maximum number of Conventional", "channels per personality is 300.  "},
     {"Maximum number of Conventional Sets is 64", "Can not add Conventional Set"}},
    // Groups: 500 a personality (the array holds 800).
    {SetKind::group,
     4,
     SetList::group,
     "Group Set",
     500,
     500,
     "Error reading group set data.",
     "Error reading group data.",
     "Error writing groupset data.",
     "Error writing group data.",
     {"Maximum number of Group Sets is 64", "Can not add Group Set"},
     {"Can not add Group Set to personality.  Maximum", "number of Groups per personality is 500"},
     {"Maximum number of Group Sets is 64", "Can not add Group Set"}},
    {SetKind::icall,
     5,
     SetList::icall,
     "Individual Call Set",
     CALL_CAPACITY,
     CALL_CAPACITY,
     "Error reading special callset data.",
     "Error reading special callset data.",
     "Error writing Individual Call set data.",
     "Error writing Individual Call call data.",
     {"Maximum number of Individual Call Sets is 14", "Can not add Individual Call Set"},
     {"Can not add Individual Call Set to system.  Maximum",
      "number of Individual Calls per system is 150"},
     {"Maximum number of Individual Call sets is 14", "Can not create a new Individual Call set"},
     {"The first 10 are Programmable I-Calls", "Can not Page Up - See Shift-F9 Help"}},
    {SetKind::phone,
     6,
     SetList::phone,
     "Phone Call Set",
     PHONE_CALL_CAPACITY,
     PHONE_CALL_CAPACITY,
     "Error reading phone call set data.",
     "Error reading phone call data.",
     "Error writing phone call set data.",
     "Error writing phone call data.",
     {"Maximum number of Phone Calls Sets is 14", "Can not add Phone Call Set"},
     {"Can not add Phone Call Set to system.  Maximum",
      "number of Phone Calls per personality is 150"},
     {"Maximum number of Phone Call sets is 14", "Can not create a new Phone Call set"},
     {"The first 10 are Programmable Phone Calls.", "Can not Page Up - See Shift-F9 Help"}},
};

// Directory and extension offsets of each list, and the word its kind messages use.
struct ListInfo {
  size_t dir, ext;
  const char* title;
};
// Indexed by the value of SetList, so the rows must keep the order of its enumerators: frequency,
// group, individual call, phone call.
constexpr ListInfo LISTS[] = {{f::FREQ_SET_DIR, f::FREQ_SET_EXT, "Frequency Set"},
                              {f::GROUP_SET_DIR, f::GROUP_SET_EXT, "Group Set"},
                              {f::ICALL_DIR, f::ICALL_EXT, "Individual Call Set"},
                              {f::PHONE_CALL_DIR, f::PHONE_CALL_EXT, "Phone Call Set"}};

size_t set_size(SetKind k) {
  return section_info(set_section(k)).record_size;
}
size_t member_size(SetKind k) {
  return section_info(member_section(k)).record_size;
}
bool has_band(SetKind k) {
  return k == SetKind::trunked || k == SetKind::conventional;
}

// Returns 0 so that a caller can report and refuse in one statement; set_file_write also uses that
// 0 as the false end of its || expressions.
int fail(MessageSink sink, std::string_view line1, std::string_view line2 = {}) {
  sink(MSG_WAIT, line1, line2);
  return 0;
}

// Rebuilds the header from blank and carries over only the creation date, which is therefore read
// before the wipe; an empty one becomes today. The record must already have its full size, as the
// band code is taken from it by offset. The checksum is set last so that it matches the finished
// fields.
void stamp(SetFile& s, std::string_view name) {
  PersonalityHeader& h = s.header;
  const std::string created = get(h, sfile::CREATED);
  h = PersonalityHeader{};
  set(h, sfile::KIND, set_kind_info(s.kind).file_kind);
  set(h, sfile::NAME, name);
  set(h, sfile::CREATED, created.empty() ? personality_date_today() : created);
  set(h, sfile::WRITTEN, personality_date_today());
  set(h, sfile::VERSION, sfile::VERSION_WRITTEN);
  set(h, sfile::BAND_CODE, has_band(s.kind) ? s.record[tset::BAND_CODE.off] : uint8_t(0));
  set(h, sfile::SET_COUNT, int16_t(1));
  set(h, sfile::SET_SIZE, uint16_t(set_size(s.kind)));
  set(h, sfile::MEMBER_COUNT, int16_t(s.member_count()));
  set(h, sfile::MEMBER_SIZE, uint16_t(member_size(s.kind)));
  personality_header_checksum_set(h);
}

}  // namespace

// A kind without a row gets the trunked row, so a new SetKind needs its row in KINDS.
const SetKindInfo& set_kind_info(SetKind k) {
  for (const SetKindInfo& i : KINDS)
    if (i.kind == k) return i;
  return KINDS[0];
}

// Leaves out untouched when no row has the number.
bool set_kind_of_file(uint8_t file_kind, SetKind& out) {
  for (const SetKindInfo& i : KINDS)
    if (i.file_kind == file_kind) {
      out = i.kind;
      return true;
    }
  return false;
}

SetList set_list_of(SetKind k) {
  return set_kind_info(k).list;
}

std::string set_list_dir(const SettingsRecord& s, SetList l) {
  return s.text(LISTS[size_t(l)].dir, f::DIR_WIDTH);
}
std::string set_list_ext(const SettingsRecord& s, SetList l) {
  return s.text(LISTS[size_t(l)].ext, f::EXT_WIDTH);
}
std::string set_file_path(const SettingsRecord& s, SetList l, std::string_view name) {
  std::string path;
  path_build(path, set_list_dir(s, l), name, set_list_ext(s, l));
  return path;
}

int SetFile::member_count() const {
  return int(members.size() / member_size(kind));
}
std::string SetFile::name() const {
  return get(std::span<const uint8_t>(record), setrec::NAME);
}

int set_file_read(std::string_view path, SetList l, std::string_view name, SetFile& out,
                  MessageSink sink) {
  std::vector<uint8_t> bytes;
  // The largest set file is some 17 KB; what lies beyond 64 KB is never a set's.
  if (!dosfs_is_file(path) || !dosfs_read_file(path, bytes, 65536))
    return fail(sink, "Error: File does not exist");
  // Everything is built in this local and moved to out at the end, so a refused file leaves the
  // caller's SetFile as it was.
  SetFile s;
  if (bytes.size() < PersonalityHeader::SIZE) return fail(sink, "Error: Reading File header");
  std::copy_n(bytes.begin(), PersonalityHeader::SIZE, s.header.b.begin());
  const PersonalityHeader& h = s.header;
  // The checksum is tested first, so that no other header field is used from a damaged header.
  if (get(h, hdr::CHECKSUM) != personality_header_checksum(h))
    return fail(sink, "This file is not a valid QVR Set file.", "File header checksum error.");
  if (!set_kind_of_file(get(h, sfile::KIND), s.kind) || set_list_of(s.kind) != l)
    return fail(sink, std::string("This file is not a QVR ") + LISTS[size_t(l)].title + " file.");
  if (get(h, sfile::VERSION) > sfile::VERSION_WRITTEN)
    return fail(sink, "This QVR set file was created by a newer ",
                "QVR Programmer.  This file is not supported.");
  const SetKindInfo& info = set_kind_info(s.kind);
  const size_t rsize = get(h, sfile::SET_SIZE), msize = get(h, sfile::MEMBER_SIZE);
  const int count = get(h, sfile::MEMBER_COUNT);
  // A set record shorter than this program's is accepted and filled up with zeros below; a longer
  // one is refused, since copying it would run past the buffer.
  if (get(h, sfile::SET_COUNT) != 1 || rsize == 0 || rsize > set_size(s.kind))
    return fail(sink, info.read_set);
  // The member size matters only when there are members, so an empty set may carry a size of 0.
  if (count < 0 || (count > 0 && (msize == 0 || msize > member_size(s.kind))))
    return fail(sink, info.read_member);
  if (count > info.capacity)
    return fail(
        sink, "Error: This set file holds too many entries.",
        std::string("A ") + info.title + " holds at most " + std::to_string(info.capacity) + ".");
  size_t at = PersonalityHeader::SIZE;
  if (bytes.size() - at < rsize) return fail(sink, info.read_set);
  s.record.assign(set_size(s.kind), 0);
  std::copy_n(bytes.begin() + long(at), rsize, s.record.begin());
  at += rsize;
  // Counts the whole members left in the file, dividing by 1 for an empty set to avoid a division
  // by zero. With 100 bytes left and members of 24, 100 / 24 gives 4, so a count of 5 is refused.
  // Bytes after the last member are ignored.
  if ((bytes.size() - at) / (count > 0 ? msize : 1) < size_t(count))
    return fail(sink, info.read_member);
  s.members.assign(size_t(count) * member_size(s.kind), 0);
  // The source advances by the file's member size and the target by the full one. If the file has
  // 20 bytes a member and the program 24, member 2 is read at offset 40 and stored at 48, its last
  // 4 bytes staying zero.
  for (int i = 0; i < count; ++i, at += msize)
    std::copy_n(bytes.begin() + long(at), msize,
                s.members.begin() + long(size_t(i) * member_size(s.kind)));
  // The name passed in replaces the stored one, so a file renamed on disk shows its new name. The
  // count and the band code come from the header and override what the record says.
  auto rec = std::span<uint8_t>(s.record);
  set(rec, setrec::NAME, name);
  set(rec, setrec::MEMBER_COUNT, int16_t(count));
  if (has_band(s.kind)) set(rec, tset::BAND_CODE, get(h, sfile::BAND_CODE));
  set(s.header, sfile::NAME, name);
  out = std::move(s);
  return 1;
}

int set_file_write(std::string_view path, SetFile& s, std::string_view name, MessageSink sink) {
  const SetKindInfo& info = set_kind_info(s.kind);
  s.record.resize(set_size(s.kind), 0);
  auto rec = std::span<uint8_t>(s.record);
  set(rec, setrec::NAME, name);
  set(rec, setrec::MEMBER_COUNT, int16_t(s.member_count()));
  // Must follow the resize above, because stamp reads the band code out of the record. The
  // caller's SetFile keeps the new name and header even if the write then fails.
  stamp(s, name);
  DosFile file;
  if (!file.open_replace(path)) return fail(sink, "Error: Unable to open file");
  bool ok = file.write(s.header.b.data(), s.header.b.size());
  if (!ok) fail(sink, "Error: Writing File header");
  // After the first failure the remaining steps are skipped, so only that step's message appears
  // before the removal message.
  ok = ok && (file.write(s.record) || fail(sink, info.write_set));
  ok = ok && (file.write(s.members) || fail(sink, info.write_member));
  ok = ok && file.commit();
  // A failed commit has no message of its own and shows just this one.
  if (!ok) {
    fail(sink, "Removing File.");
    file.abandon();
    return 0;
  }
  return 1;
}

// Copies the set's record and its members, from r.first up to but not including r.end(), so later
// edits to the personality do not reach the result. The header stays blank until set_file_write
// stamps it, with today as the creation date.
SetFile set_file_of(const Personality& p, SetKind k, int set) {
  SetFile s;
  s.kind = k;
  const auto rec = section_record(p, set_section(k), set);
  s.record.assign(rec.begin(), rec.end());
  const MemberRange r = set_members(p, k, set);
  for (int m = r.first; m < r.end(); ++m) {
    const auto mem = section_record(p, member_section(k), m);
    s.members.insert(s.members.end(), mem.begin(), mem.end());
  }
  return s;
}

SetFile set_file_new(SetKind k, std::string_view name, uint8_t band) {
  SetFile s;
  s.kind = k;
  s.record.assign(set_size(k), 0);
  auto rec = std::span<uint8_t>(s.record);
  set(rec, setrec::NAME, name);
  // The band is ignored for group and call sets, whose records have no band code.
  if (has_band(k)) set(rec, tset::BAND_CODE, band);
  return s;
}

}  // namespace ed
