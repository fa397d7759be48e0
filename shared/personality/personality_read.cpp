// Reading a personality file: the header checks, then each section with the file's record
// size into slots of the current size, the fix-ups of older versions, and the upgrade.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/dosfs.h"
#include "shared/personality/personality.h"
#include "shared/personality/upgrade.h"

namespace {

// Reads the sections one after another from the file's current position into p. The header must
// already be in p, because the version is taken from it on construction and counts and sizes are
// looked up there. Each reading method returns false after reporting one message.
class SectionReader {
 public:
  SectionReader(DosFile& f, Personality& p, MessageSink sink)
      : f_(f), p_(p), sink_(sink), version_(get(p.header, hdr::VERSION)) {}

  int version() const { return version_; }

  // Returns false so that callers can report and give up in one statement.
  bool fail(std::string_view line1, std::string_view line2 = {}) {
    sink_(MSG_WAIT, line1, line2);
    return false;
  }

  // Zero bytes succeed without touching the file, so empty blocks are fine even at its end. Any
  // other length must arrive in full.
  bool read_exact(uint8_t* buf, size_t n) {
    if (n == 0) return true;
    return f_.read(buf, n) == static_cast<long>(n);
  }

  // Reads `count` records of the file's record size of section s into slots 0.. of the
  // section, then applies fixup to each. A count beyond capacity, a record size beyond
  // the current size or a short read refuses the section with msg. A count of 0 or less
  // reads nothing.
  template <class Array, class Fixup>
  bool records(Array& slots, Section s, std::string_view msg, Fixup fixup) {
    const SectionInfo& info = section_info(s);
    const int count = get(p_.header, info.count);
    const size_t size = get(p_.header, info.size);
    // Checked before the buffer is sized and before anything is copied, which bounds both the
    // allocation and the copy below. Negative counts pass here and are caught by the next line.
    if (count > info.capacity || size > info.record_size) return fail(msg);
    if (count <= 0) return true;
    buf_.resize(size_t(count) * size);
    if (!read_exact(buf_.data(), buf_.size())) return fail(msg);
    for (int i = 0; i < count; ++i) {
      auto& rec = slots[size_t(i)];
      // A shorter record from the file fills only the front of its slot. With 80-byte systems and
      // 88-byte slots, bytes 80 to 87 keep the defaults set before the read, and fixup then sees
      // the whole record.
      std::copy_n(buf_.data() + size_t(i) * size, size, rec.b.data());
      fixup(rec);
    }
    return true;
  }
  template <class Array>
  bool records(Array& slots, Section s, std::string_view msg) {
    return records(slots, s, msg, [](auto&) {});
  }

  // A set section and its members: nothing when there are no sets; the members only when
  // the sets were read.
  template <class Sets, class Members, class Fixup>
  bool set_section(Sets& sets, Members& members, SetKind k, std::string_view set_msg,
                   std::string_view member_msg, Fixup fixup) {
    // Without sets the members are skipped even if the header counts some, because the file holds
    // no bytes for them.
    if (get(p_.header, section_info(set_section_of(k)).count) <= 0) return true;
    if (!records(sets, set_section_of(k), set_msg)) return false;
    return records(members, member_section(k), member_msg, fixup);
  }
  template <class Sets, class Members>
  bool set_section(Sets& sets, Members& members, SetKind k, std::string_view set_msg,
                   std::string_view member_msg) {
    return set_section(sets, members, k, set_msg, member_msg, [](auto&) {});
  }

  bool systems() {
    // records() would take a count of 0 or less as an empty section, so the need for at least one
    // system is enforced here.
    if (get(p_.header, hdr::SYSTEM_COUNT) < 1) return fail("Error reading system data.");
    const int v = version_;
    return records(p_.systems, Section::systems, "Error reading system data.",
                   [v](SystemRecord& r) { upgrade_system_on_read(r, v); });
  }

  bool radio_options() {
    const size_t size = get(p_.header, hdr::OPTIONS_SIZE);
    // The size test comes first, so an oversized block is refused before any byte is stored. A
    // smaller one leaves the defaults in the tail, and the upgrade is told how much was read.
    if (size > RadioOptionsBlock::SIZE || !read_exact(p_.options.b.data(), size))
      return fail("Error reading radio option data");
    upgrade_options_on_read(p_.options, version_, size);
    return true;
  }

  bool wide_scan() {
    // The system count was checked against the capacity when the systems were read.
    const int n = get(p_.header, hdr::SYSTEM_COUNT);
    // The file packs n by n bytes, while the matrix in memory has a fixed row width, so each row
    // is read to its own start. Three systems take 9 bytes, three per row.
    for (int i = 0; i < n; ++i)
      if (!read_exact(&p_.wide_scan.at(i, 0), size_t(n)))
        return fail("Error reading wide scan data");
    scan_matrix_rebuild(p_);
    return true;
  }

  bool menu() {
    const size_t n = get(p_.header, hdr::MENU_LENGTH);
    if (n > ProgrammableMenu::SIZE || !read_exact(p_.menu.b.data(), n))
      return fail("Error reading programable menu data.");
    upgrade_menu_on_read(p_.menu, version_, n);
    return true;
  }

 private:
  // Inside the class the member templates named set_section hide the free function, so it is
  // reached through the global scope here.
  static Section set_section_of(SetKind k) { return ::set_section(k); }

  DosFile& f_;
  Personality& p_;
  MessageSink sink_;
  int version_;
  std::vector<uint8_t> buf_;
};

// Reads the header and checks checksum, kind and version, in that order.
bool read_header(DosFile& f, PersonalityHeader& h, MessageSink sink) {
  if (f.read(h.b.data(), h.b.size()) != static_cast<long>(h.b.size())) {
    sink(MSG_WAIT, "Error: Reading File header", {});
    return false;
  }
  // This call gets the sink and reports a mismatch itself, so no message is added here.
  if (!personality_header_checksum_ok(h, sink)) return false;
  if (get(h, hdr::KIND) != PERSONALITY_KIND) {
    sink(MSG_WAIT, "This file is not an QVR Personality file.", {});
    return false;
  }
  const int v = get(h, hdr::VERSION);
  if (v > PERSONALITY_VERSION) {
    sink(MSG_WAIT, "This QVR personality was created by a newer ",
         "QVR Programmer.  This file is not supported.");
    return false;
  }
  if (v < PERSONALITY_MIN_VERSION) {
    sink(MSG_WAIT, "Error:  This is an older file format   ",
         "This file format is no longer supported");
    return false;
  }
  return true;
}

// The order of the chain is the order of the file. Sections carry no markers, so moving one would
// read its bytes as another's. The && stops at the first failure, which leaves a single message.
bool read_sections(DosFile& f, Personality& p, MessageSink sink) {
  SectionReader r(f, p, sink);
  const int v = r.version();
  return r.systems() &&
         r.set_section(p.group_sets, p.groups, SetKind::group, "Error reading group set data.",
                       "Error reading group data.") &&
         r.set_section(p.call_sets, p.calls, SetKind::icall, "Error reading special callset data.",
                       "Error reading special callset data.") &&
         r.set_section(p.trunked_sets, p.trunked_freqs, SetKind::trunked,
                       "Error reading trunked frequency set data.",
                       "Error reading trunked frequency data.",
                       [v](TrunkedFrequencyRecord& x) { upgrade_trunked_freq_on_read(x, v); }) &&
         r.set_section(p.conv_sets, p.conv_channels, SetKind::conventional,
                       "Error reading conventional frequency set data.",
                       "Error reading conventional frequency data.",
                       [v](ConventionalChannelRecord& x) { upgrade_conv_channel_on_read(x, v); }) &&
         r.radio_options() && r.wide_scan() &&
         r.set_section(p.phone_sets, p.phone_calls, SetKind::phone,
                       "Error reading phone call set data.", "Error reading phone call data.") &&
         r.records(p.alt_tonelocks, Section::alt_tonelocks, "Error reading tonelock data.") &&
         r.menu();
}

}  // namespace

// Everything is read into a scratch personality and copied to p only at the end, so a failure at
// any stage leaves p untouched. Returns 1 on success and 0 after a message.
int personality_read(Personality& p, std::string_view path, std::string_view name,
                     const SettingsRecord& settings, MessageSink sink) {
  auto scratch = std::make_unique<Personality>();
  // Defaults go in before the read because short records, short blocks and empty sections leave
  // parts of the scratch unwritten.
  personality_new_defaults(*scratch, settings);

  DosFile f;
  if (!f.open_read(path)) {
    sink(MSG_WAIT, "Error: File does not exist", {});
    return 0;
  }
  if (!read_header(f, scratch->header, sink)) return 0;
  // Comes after read_header, so the checksum is verified over the name stored in the file.
  if (name != PERSONALITY_TEMP_NAME) set(scratch->header, hdr::NAME, name);
  if (!read_sections(f, *scratch, sink)) return 0;
  f.abandon();

  personality_upgrade(*scratch);
  p = *scratch;
  return 1;
}

// Returns -1 with a message when the file can't be opened, and 0 without one when it is empty.
int file_kind_byte(std::string_view path, MessageSink sink) {
  DosFile f;
  if (!f.open_read(path)) {
    sink(MSG_WAIT, "Error: Could not open file", path);
    return -1;
  }
  uint8_t kind = 0;
  return f.read(&kind, 1) == 1 ? kind : 0;
}
