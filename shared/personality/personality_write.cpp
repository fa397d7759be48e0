// Writing a personality file: the stamped header, then every section, into a temporary
// file that replaces the target only when the whole file was written.
#include <vector>

#include "platform/dosfs.h"
#include "shared/personality/personality.h"

namespace {

// Writes one personality to an open file, section by section in file order. Each step returns true
// or reports its own message through the sink and returns false, so write_sections can chain the
// steps with && and stop at the first failure. The class neither commits nor abandons the file.
// That stays with personality_write, which writes the stamped header first and then acts on the
// chain's result.
class SectionWriter {
 public:
  SectionWriter(DosFile& f, Personality& p, MessageSink sink) : f_(f), p_(p), sink_(sink) {}

  // Returning false lets callers write "f_.write(...) || fail(msg)" as one expression. The sink's
  // answer is ignored.
  bool fail(std::string_view line) {
    sink_(MSG_WAIT, line, {});
    return false;
  }

  // The first `count` records of a section in one write. A count beyond capacity cannot
  // be written faithfully and fails with the section's message.
  template <class Array>
  bool records(const Array& slots, int count, std::string_view msg) {
    // Rejects a bad header count before any slot is indexed; a negative one would also turn into a
    // huge size_t in the reserve below.
    if (count < 0 || count > static_cast<int>(slots.size())) return fail(msg);
    using Record = typename Array::value_type;
    std::vector<uint8_t> buf;
    buf.reserve(size_t(count) * Record::SIZE);
    for (int i = 0; i < count; ++i)
      buf.insert(buf.end(), slots[size_t(i)].b.begin(), slots[size_t(i)].b.end());
    return f_.write(buf.data(), buf.size()) || fail(msg);
  }

  // Reads the raw header count, unclamped, so a caller must deal with negative or oversized
  // values.
  int count(Section s) const { return get(p_.header, section_info(s).count); }

  // Sets and their members; nothing when there are no sets. When empty_members is given,
  // sets without members cannot be written and fail with that message.
  template <class Sets, class Members>
  bool set_section(const Sets& sets, const Members& members, SetKind k, std::string_view set_msg,
                   std::string_view member_msg, std::string_view empty_members = {}) {
    // Without sets the members are skipped too, whatever their own count says.
    if (count(set_section_of(k)) <= 0) return true;
    if (!records(sets, count(set_section_of(k)), set_msg)) return false;
    const int n = count(member_section(k));
    // With no message given, an empty member section is a success and only the set records are
    // written.
    if (n <= 0) return empty_members.empty() || fail(empty_members);
    return records(members, n, member_msg);
  }

  bool systems() {
    const int n = count(Section::systems);
    if (n <= 0) return fail("Personality contains no systems");
    return records(p_.systems, n, "Error writing system data.");
  }

  bool radio_options() {
    return f_.write(p_.options.b.data(), p_.options.b.size()) ||
           fail("Error writing radio option data");
  }

  bool wide_scan() {
    scan_matrix_rebuild(p_);
    const int n = count(Section::systems);  // checked by systems()
    // Only the used corner of the 64 by 64 matrix goes to the file: with 3 systems, the first 3
    // cells of rows 0 to 2, 9 bytes in all.
    std::vector<uint8_t> buf;
    for (int i = 0; i < n; ++i)
      buf.insert(buf.end(), &p_.wide_scan.at(i, 0), &p_.wide_scan.at(i, 0) + n);
    return f_.write(buf.data(), buf.size()) || fail("Error writing wide scan data");
  }

  bool menu() {
    return f_.write(p_.menu.b.data(), p_.menu.b.size()) ||
           fail("Error writing programmable menu data.");
  }

 private:
  // The :: is needed because the member template set_section hides the free function of the same
  // name.
  static Section set_section_of(SetKind k) { return ::set_section(k); }

  DosFile& f_;
  Personality& p_;
  MessageSink sink_;
};

bool write_sections(DosFile& f, Personality& p, MessageSink sink) {
  SectionWriter w(f, p, sink);
  return w.systems() &&
         w.set_section(p.group_sets, p.groups, SetKind::group, "Error writing groupset data.",
                       "Error writing group data.") &&
         w.set_section(p.call_sets, p.calls, SetKind::icall,
                       "Error writing Individual Call set data.",
                       "Error writing Individual Call call data.",
                       "Individual Call set contains no Individual Calls.") &&
         w.set_section(p.trunked_sets, p.trunked_freqs, SetKind::trunked,
                       "Error writing trunked frequency set data.",
                       "Error writing trunked frequency data.") &&
         w.set_section(p.conv_sets, p.conv_channels, SetKind::conventional,
                       "Error writing conventional frequency set data.",
                       "Error writing conventional frequency data.") &&
         w.radio_options() && w.wide_scan() &&
         w.set_section(p.phone_sets, p.phone_calls, SetKind::phone,
                       "Error writing phone call set data.", "Error writing phone call data.",
                       "Phone Call set contains no phone calls.") &&
         w.records(p.alt_tonelocks, ALT_TONELOCK_CAPACITY, "Error writing tonelock data.") &&
         w.menu();
}

}  // namespace

void personality_header_stamp(PersonalityHeader& h, std::string_view name) {
  set(h, hdr::NAME, name);
  set(h, hdr::KIND, PERSONALITY_KIND);
  set(h, hdr::VERSION, PERSONALITY_VERSION);
  // Relies on the Section values running without gaps from 0 to alt_tonelocks, the last one with a
  // size field here.
  for (int s = 0; s <= static_cast<int>(Section::alt_tonelocks); ++s) {
    const SectionInfo& info = section_info(static_cast<Section>(s));
    set(h, info.size, static_cast<uint16_t>(info.record_size));
  }
  set(h, hdr::OPTIONS_SIZE, static_cast<uint16_t>(RadioOptionsBlock::SIZE));
  set(h, hdr::ALT_TONELOCK_COUNT, static_cast<int16_t>(ALT_TONELOCK_CAPACITY));
  set(h, hdr::MENU_LENGTH, static_cast<uint8_t>(ProgrammableMenu::SIZE));
  set(h, hdr::WRITTEN, personality_date_today());
  // Must come last: the sum covers bytes 0 to 197, so a field set after it would leave the
  // checksum stale.
  personality_header_checksum_set(h);
}

// Returns 1 when the file was committed, 0 on any failure. The header in p is stamped once the
// file is open, so a later failure still leaves the new name and date in memory.
int personality_write(Personality& p, std::string_view path, std::string_view name,
                      MessageSink sink) {
  DosFile f;
  if (!f.open_replace(path)) {
    // No directory, a directory of that name, or a read-only file: never replaced.
    sink(MSG_WAIT, "Error: Unable to open file", path);
    return 0;
  }
  personality_header_stamp(p.header, name);
  bool ok = f.write(p.header.b.data(), p.header.b.size());
  if (!ok) sink(MSG_WAIT, "Error: Writing File header", {});
  // The && order matters: commit is reached only after the header and every section were written,
  // so a partial file never replaces the target.
  ok = ok && write_sections(f, p, sink) && f.commit();
  if (!ok) {
    sink(MSG_WAIT, "Removing File.", {});
    f.abandon();
    return 0;
  }
  return 1;
}
