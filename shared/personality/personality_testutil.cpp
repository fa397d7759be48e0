/*
 * Gives the personality tests a temporary drive C:, a message sink that records, sample data and a
 * builder of file images. A TempDrive maps the drive and installs a fixed clock for its lifetime,
 * and it empties the shared message list that recording_sink fills and recorded_texts() formats.
 * The sample personality has entries in each section, and FileBuilder turns a personality and a
 * FileLayout into bytes without using the real writer. That lets tests make files of other
 * versions, or with counts and sizes the reader must refuse.
 */
#include "shared/personality/personality_testutil.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/dosfs.h"
#include "shared/personality/upgrade.h"

// ---- messages ----
std::vector<RecordedMessage>& recorded_messages() {
  // One list for the whole process, because the sink is a plain function with nowhere else to keep
  // state. The TempDrive constructor clears it.
  static std::vector<RecordedMessage> messages;
  return messages;
}

int recording_sink(int type, std::string_view line1, std::string_view line2) {
  // The views are copied into strings, since the text they point to need not outlive the call.
  recorded_messages().push_back({type, std::string(line1), std::string(line2)});
  return type == MSG_WAIT ? 0x1C0D : 0;
}

// Joins the two lines of a message with "|" and leaves the bar out when the second is empty, so
// tests can compare a message as one string.
std::vector<std::string> recorded_texts() {
  std::vector<std::string> out;
  for (const auto& m : recorded_messages())
    out.push_back(m.line2.empty() ? m.line1 : m.line1 + "|" + m.line2);
  return out;
}

// ---- a temporary drive ----
TempDrive::TempDrive() {
  // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
  char tmpl[] = "/tmp/pers_test_XXXXXX";
  const char* made = mkdtemp(tmpl);
  // If no directory can be made the drive falls back to /tmp itself, which the destructor must
  // then not delete.
  dir_ = made ? made : "/tmp";
  dosfs_map_drive('C', dir_);
  // A fixed date makes the stamp in written files predictable, here 03/07/24.
  clock_.set_date(LocalDateTime{2024, 3, 7, 10, 30, 0, 0});
  clock_install(&clock_);
  recorded_messages().clear();
}

TempDrive::~TempDrive() {
  // The installed clock is a member of this object, so it is taken out before the member is
  // destroyed.
  clock_install(nullptr);
  dosfs_reset_drives();
  // With an error_code remove_all reports failure through it instead of throwing a filesystem
  // error, which matters in a destructor.
  std::error_code ec;
  if (dir_ != "/tmp") std::filesystem::remove_all(dir_, ec);
}

// Writes through the host file system, bypassing the DOS layer, and replaces an existing file
// completely.
void TempDrive::write_host(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::ofstream out(host(name), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that can't be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> TempDrive::read_host(const std::string& name) const {
  std::ifstream in(host(name), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool TempDrive::exists(const std::string& name) const {
  return std::filesystem::exists(host(name));
}

std::vector<std::string> TempDrive::files() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    names.push_back(e.path().filename().string());
  // Directory iteration has no defined order, so the names are sorted to let two listings be
  // compared.
  std::sort(names.begin(), names.end());
  return names;
}

SettingsRecord test_settings() {
  namespace sf = settings_field;
  SettingsRecord s;
  s.set_u8(sf::VALID, 1);
  s.set_u8(sf::BAND_CODE, 20);
  s.set_u8(sf::BAND_KIND, 0);
  s.set_u8(sf::BAND_INDEX, 0);
  s.set_f64(sf::BAND_TX_LOW, 806.0);
  s.set_f64(sf::BAND_TX_HIGH, 824.9876);
  s.set_f64(sf::BAND_RX_LOW, 851.0);
  s.set_f64(sf::BAND_RX_HIGH, 870.0);
  s.set_u16(sf::AGENCY_COUNT, 2);
  s.set_u16(sf::AGENCY_WORDS, 7);
  s.set_u16(sf::AGENCY_WORDS + 2, 9);
  return s;
}

// Defaults only, with no systems: the writer refuses it as it stands, and the failed-read tests
// use it as a target.
std::unique_ptr<Personality> personality_test_new() {
  auto p = std::make_unique<Personality>();
  personality_new_defaults(*p, test_settings());
  return p;
}

namespace {

// Used for groups, conventional channels, calls and phone calls alike, so it relies on these
// records keeping number and name where a group does.
template <class Rec>
void named(Rec& r, int number, const std::string& name) {
  set(r, grp::NUMBER, uint8_t(number));
  set(r, grp::NAME, name);
}

// Sets only the set's own name and member count. The section counts in the header are separate,
// and the caller must set them to match.
void make_set(Personality& p, SetKind k, int i, const std::string& name, int members) {
  auto rec = section_record(p, set_section(k), i);
  set(rec, setrec::NAME, name);
  set(rec, setrec::MEMBER_COUNT, int16_t(members));
}

}  // namespace

// Builds three systems and sets of every kind whose member counts add up to the section counts,
// such as groups 3 + 2 = 5 and channels 4 + 3 = 7. Tests depend on exact values and counts here,
// so changing one can shift file offsets and expected results.
std::unique_ptr<Personality> personality_test_sample() {
  auto pp = personality_test_new();
  Personality& p = *pp;
  set(p.header, hdr::NAME, "SAMPLE");
  set(p.header, hdr::LAST_PROGRAMMED, "01/02/23");
  p.header.b[33] = 0x5A;  // reserved bytes survive
  p.header.b[150] = 0xA5;

  const char* names[] = {"SYS1", "CONV2", "SYS3"};
  const uint8_t types[] = {'T', 'C', 'T'};
  for (int i = 0; i < 3; ++i) {
    SystemRecord& s = p.systems[size_t(i)];
    set(s, sys::NAME, names[i]);
    set(s, sys::TYPE, types[i]);
    set(s, sys::UNIT_ID, uint16_t(1000 + i));
    set(s, sys::SITE_ID, uint8_t(i + 1));
    // The last byte of the 88-byte record, different in each system, so a wrong record size or a
    // mixed-up slot shows in a round trip.
    s.b[87] = uint8_t(0x40 + i);
    if (types[i] == 'T') {
      set(s, sys::FREQ_SET_NAME, "TSET");
      set(s, sys::GROUP_SET_NAME, i == 0 ? "GSETA" : "GSETB");
      set(s, sys::CALL_SET_NAME, "CALLS");
      set(s, sys::PHONE_SET_NAME, "PHONES");
      set(s, sys::PRIORITY_SYSTEM, uint8_t(i == 0 ? 3 : 1));
    } else {
      set(s, sys::FREQ_SET_NAME, "VSETB");
    }
  }
  section_count_set(p, Section::systems, 3);
  // Links systems 0 and 2, the two of type 'T', in both directions.
  p.wide_scan.at(0, 2) = 1;
  p.wide_scan.at(2, 0) = 1;

  make_set(p, SetKind::group, 0, "GSETA", 3);
  make_set(p, SetKind::group, 1, "GSETB", 2);
  section_count_set(p, Section::group_sets, 2);
  // The numbers run on across both sets, 1 to 5, with the ids "100" to "104".
  for (int g = 0; g < 5; ++g) {
    named(p.groups[size_t(g)], g + 1, "GRP" + std::to_string(g));
    set(p.groups[size_t(g)], grp::GROUP_ID, std::to_string(100 + g));
  }
  section_count_set(p, Section::groups, 5);

  make_set(p, SetKind::conventional, 0, "VSETA", 4);
  make_set(p, SetKind::conventional, 1, "VSETB", 3);
  section_count_set(p, Section::conv_sets, 2);
  for (int c = 0; c < 7; ++c) {
    ConventionalChannelRecord& r = p.conv_channels[size_t(c)];
    named(r, c + 1, "CH" + std::to_string(c));
    set(r, vch::TX_FREQ, 151.0 + c * 0.0125);
    set(r, vch::RX_FREQ, 156.0 + c * 0.0125);
    set(r, vch::TX_OUTSIDE_ADDRESS, "12");
    set(r, vch::RX_OUTSIDE_ADDRESS, "34");
    set(r, vch::OSC_SHIFT, 3);
  }
  section_count_set(p, Section::conv_channels, 7);

  make_set(p, SetKind::trunked, 0, "TSET", 2);
  set(p.trunked_sets[0], tset::BAND_CODE, 20);
  section_count_set(p, Section::trunked_sets, 1);
  // Gives 806.0125 and 807.0125 for transmit and 851.0125 and 852.0125 for receive, all inside the
  // band limits of test_settings().
  for (int f = 0; f < 2; ++f) {
    set(p.trunked_freqs[size_t(f)], tfrq::TX_FREQ, 806.0125 + f);
    set(p.trunked_freqs[size_t(f)], tfrq::RX_FREQ, 851.0125 + f);
    set(p.trunked_freqs[size_t(f)], tfrq::OSC_SHIFT, 4);
  }
  section_count_set(p, Section::trunked_freqs, 2);

  make_set(p, SetKind::icall, 0, "CALLS", 2);
  section_count_set(p, Section::call_sets, 1);
  for (int c = 0; c < 2; ++c) {
    named(p.calls[size_t(c)], c + 1, "ICALL" + std::to_string(c));
    set(p.calls[size_t(c)], call::LID, int16_t(500 + c));
  }
  section_count_set(p, Section::calls, 2);

  make_set(p, SetKind::phone, 0, "PHONES", 2);
  section_count_set(p, Section::phone_sets, 1);
  for (int c = 0; c < 2; ++c) {
    named(p.phone_calls[size_t(c)], c + 1, "PHONE" + std::to_string(c));
    set(p.phone_calls[size_t(c)], pcall::PHONE_NUMBER, "555010" + std::to_string(c));
  }
  section_count_set(p, Section::phone_calls, 2);

  set(p.alt_tonelocks[0], atl::NAME, "ALT1");
  set(p.alt_tonelocks[0], atl::TX_CODE, "023");
  set(p.alt_tonelocks[1], atl::RX_CODE, "047");

  RadioOptionsBlock& o = p.options;
  set(bytes(o, opt::PROGRAMMABLE_CALLS.at(0)), call::NAME, "PCALL1");
  set(bytes(o, opt::PROGRAMMABLE_CALLS.at(1)), call::NAME, "PCALL2");
  set(bytes(o, opt::PROGRAMMABLE_PHONE_CALLS.at(0)), pcall::NAME, "PPHONE1");
  set(o, opt::macro_step(0, 0), "SCAN");
  set(o, opt::macro_step(0, 1), "PTT");
  set(o, opt::macro_mode(0), 1);
  set(o, opt::AUX1_FUNCTION, "EMER");
  set(o, opt::KNOB_SYSTEM.at(0), "SYS1");
  set(o, opt::KNOB_CALL.at(0), "ICALL1");
  set(o, opt::RADIO_TEXT.at(0), "A note");
  set(o, opt::VORN83_TONES.at(3), 1234.5);
  o.b[5349] = 0x77;  // a reserved byte
  p.menu.b[5] = 23;
  return pp;
}

// ---- files of any version ----
namespace {

// Lays out a file as the reader expects it, but from a layout that may be wrong on purpose. Bad
// values go into the header unchanged, while the data written is limited to what the personality
// really holds. The personality is held by reference and must outlive the builder.
class FileBuilder {
 public:
  FileBuilder(const Personality& p, const FileLayout& l) : p_(p), l_(l) {}

  int count(Section s) const { return get(p_.header, section_info(s).count); }

  template <class Array>
  void records(const Array& slots, Section s) {
    // A header count of -3 writes nothing, and one beyond the slots writes just the slots there
    // are. The header keeps the odd number in both cases.
    const int n = std::clamp(count(s), 0, static_cast<int>(slots.size()));
    const size_t size = size_t(std::max(0, l_.record_size[size_t(s)]));
    for (int i = 0; i < n; ++i) {
      const auto& b = slots[size_t(i)].b;
      // Cuts or pads each record to the layout's size: a system size of 200 gives the 88 real
      // bytes and 112 zeros.
      for (size_t k = 0; k < size; ++k) out.push_back(k < b.size() ? b[k] : 0);
    }
  }
  template <class Sets, class Members>
  void set_section(const Sets& sets, const Members& members, SetKind k, size_t& at_sets,
                   size_t& at_members) {
    at_sets = out.size();
    // Members are written only when there are sets, the same rule the reader follows. Otherwise
    // both offsets are equal.
    if (count(set_section(k)) > 0) {
      records(sets, set_section(k));
      at_members = out.size();
      records(members, member_section(k));
    } else {
      at_members = out.size();
    }
  }
  static Section set_section(SetKind k) { return ::set_section(k); }

  std::vector<uint8_t> out;
  FileOffsets at{};

  void build() {
    PersonalityHeader h = p_.header;
    set(h, hdr::VERSION, uint8_t(l_.version));
    // Counts on the Section values running from 0 up to alt_tonelocks without gaps, as they also
    // index record_size.
    for (int s = 0; s <= static_cast<int>(Section::alt_tonelocks); ++s)
      set(h, section_info(static_cast<Section>(s)).size, uint16_t(l_.record_size[size_t(s)]));
    set(h, hdr::OPTIONS_SIZE, uint16_t(l_.options_size));
    set(h, hdr::MENU_LENGTH, uint8_t(l_.menu_length));
    // A negative count in the layout means the header's own tonelock count stays.
    if (l_.alt_tonelock_count >= 0) set(h, hdr::ALT_TONELOCK_COUNT, int16_t(l_.alt_tonelock_count));
    // Must follow the last change to the header, or the stored checksum would be stale.
    if (l_.fix_checksum) personality_header_checksum_set(h);
    out.assign(h.b.begin(), h.b.end());

    at.systems = out.size();
    records(p_.systems, Section::systems);
    set_section(p_.group_sets, p_.groups, SetKind::group, at.group_sets, at.groups);
    set_section(p_.call_sets, p_.calls, SetKind::icall, at.call_sets, at.calls);
    set_section(p_.trunked_sets, p_.trunked_freqs, SetKind::trunked, at.trunked_sets,
                at.trunked_freqs);
    set_section(p_.conv_sets, p_.conv_channels, SetKind::conventional, at.conv_sets,
                at.conv_channels);
    at.options = out.size();
    for (int k = 0; k < l_.options_size; ++k)
      out.push_back(size_t(k) < p_.options.b.size() ? p_.options.b[size_t(k)] : 0);
    at.wide_scan = out.size();
    // The matrix is written as n by n bytes for the systems in use, not at its full width.
    const int n = std::clamp(count(Section::systems), 0, WideScanMatrix::N);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) out.push_back(p_.wide_scan.at(i, j));
    set_section(p_.phone_sets, p_.phone_calls, SetKind::phone, at.phone_sets, at.phone_calls);
    at.alt_tonelocks = out.size();
    // Taken from the patched copy h, because the layout may have replaced the count. records()
    // looks at the original header and would miss that, so the tonelocks have a loop of their own.
    const int alt = get(h, hdr::ALT_TONELOCK_COUNT);
    const size_t alt_size = size_t(std::max(0, l_.size_of(Section::alt_tonelocks)));
    for (int i = 0; i < std::clamp(alt, 0, ALT_TONELOCK_CAPACITY); ++i)
      for (size_t k = 0; k < alt_size; ++k)
        out.push_back(k < AltTonelockRecord::SIZE ? p_.alt_tonelocks[size_t(i)].b[k] : 0);
    at.menu = out.size();
    for (int k = 0; k < l_.menu_length; ++k)
      out.push_back(size_t(k) < ProgrammableMenu::SIZE ? p_.menu.b[size_t(k)] : 0);
    at.end = out.size();
  }

 private:
  const Personality& p_;
  FileLayout l_;
};

}  // namespace

std::vector<uint8_t> personality_file_build(const Personality& p, const FileLayout& layout) {
  FileBuilder b(p, layout);
  b.build();
  return b.out;
}

// Builds the whole file just to note where each section starts, so the offsets fit
// personality_file_build() for the same arguments.
FileOffsets personality_file_offsets(const Personality& p, const FileLayout& layout) {
  FileBuilder b(p, layout);
  b.build();
  return b.at;
}
