/*
 * Sets up what the image codec's tests run on and records the messages shown meanwhile. Messages
 * go into one process-wide list, which creating a temporary drive or a test context empties, so
 * both belong before the calls whose messages matter. Personalities start from defaults and grow
 * by appending: a count in the header gives the next free index and is raised once the record is
 * filled. Conventional and group sets store just a name and a member count, so their members are
 * appended separately, in set order.
 */
#include "radio/codec/image/codec_testutil.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/dosfs.h"
#include "shared/personality/lookups.h"
#include "shared/personality/upgrade.h"

std::vector<CodecMessage>& codec_messages() {
  // A function-local static is built on first use and shared by every caller, so entries last from
  // one test to the next until something clears them.
  static std::vector<CodecMessage> messages;
  return messages;
}

int codec_recording_sink(int type, std::string_view line1, std::string_view line2) {
  codec_messages().push_back({type, std::string(line1), std::string(line2)});
  return type == MSG_WAIT ? 0x1C0D : 0;
}

std::vector<std::string> codec_message_texts() {
  std::vector<std::string> out;
  for (const CodecMessage& m : codec_messages())
    out.push_back(m.line2.empty() ? m.line1 : m.line1 + "|" + m.line2);
  return out;
}

CodecTempDrive::CodecTempDrive() {
  char tmpl[] = "/tmp/codec_test_XXXXXX";
  // mkdtemp overwrites the XXXXXX in place, hence the writable array, and returns null on failure,
  // which leaves dir_ empty.
  const char* made = mkdtemp(tmpl);
  dir_ = made ? made : "";
  dosfs_map_drive('C', dir_);
  settings_defaults(settings_);
  settings_.set_text(settings_field::PERSONALITY_DIR, settings_field::DIR_WIDTH, "C:\\");
  codec_messages().clear();
}

CodecTempDrive::~CodecTempDrive() {
  dosfs_reset_drives();
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing, as a destructor must not
  // throw. An empty dir_ means no directory was made.
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

std::vector<uint8_t> CodecTempDrive::read(const std::string& name) const {
  std::vector<uint8_t> bytes;
  // An empty result can also come from an existing file of zero length; exists() tells the two
  // apart.
  dosfs_read_file("C:\\" + name, bytes);
  return bytes;
}

bool CodecTempDrive::exists(const std::string& name) const {
  return dosfs_is_file("C:\\" + name);
}

std::vector<std::string> CodecTempDrive::files() const {
  std::vector<std::string> names;
  dosfs_list("C:\\", "*", names);
  return names;
}

std::unique_ptr<Personality> codec_personality(int band_code) {
  auto p = std::make_unique<Personality>();
  SettingsRecord s;
  settings_defaults(s);
  personality_new_defaults(*p, s);
  set(p->header, hdr::BAND_CODE, uint8_t(band_code));
  BandLimits b;
  // A band code missing from the band table keeps the default index, kind and edges; only
  // BAND_CODE is changed.
  if (band_limits(band_code, b)) {
    set(p->header, hdr::BAND_INDEX, uint8_t(b.index));
    set(p->header, hdr::BAND_KIND, uint8_t(b.kind));
    set(p->header, hdr::BAND_TX_LOW, b.tx_low);
    set(p->header, hdr::BAND_TX_HIGH, b.tx_high);
    set(p->header, hdr::BAND_RX_LOW, b.rx_low);
    set(p->header, hdr::BAND_RX_HIGH, b.rx_high);
  }
  return p;
}

void add_system(Personality& p, const std::string& name, uint8_t type) {
  // The old count is the new record's index: with two systems present, the record goes to index 2
  // and the count becomes 3.
  const int n = section_count(p, Section::systems);
  set(p.systems[size_t(n)], sys::NAME, name);
  set(p.systems[size_t(n)], sys::TYPE, type);
  section_count_set(p, Section::systems, n + 1);
}

void add_system_on_sets(Personality& p, const std::string& name, uint8_t type) {
  add_system(p, name, type);
  // add_system has already raised the count, so the new record is the one at count - 1.
  SystemRecord& s = p.systems[size_t(section_count(p, Section::systems) - 1)];
  const double edge = get(p.header, hdr::BAND_TX_LOW);
  if (type == sys::TYPE_CONVENTIONAL) {
    set(s, sys::FREQ_SET_NAME, "VSET");
    // Systems refer to sets by name, so a second conventional system shares the existing VSET and
    // adds no channel.
    if (set_index_by_name(p, SetKind::conventional, "VSET") >= 0) return;
    add_conv_channel(p, "CH1", edge);
    add_conv_set(p, "VSET", 1);
    return;
  }
  set(s, sys::FREQ_SET_NAME, "TSET");
  set(s, sys::GROUP_SET_NAME, "GSET");
  // Each set is looked up on its own, so a personality that already has TSET but no GSET gets only
  // the missing one.
  if (set_index_by_name(p, SetKind::trunked, "TSET") < 0) add_trunked_set(p, "TSET", {edge});
  if (set_index_by_name(p, SetKind::group, "GSET") >= 0) return;
  const int g = section_count(p, Section::groups);
  set(p.groups[size_t(g)], grp::NAME, "GRP1");
  section_count_set(p, Section::groups, g + 1);
  add_group_set(p, "GSET", 1);
}

void add_conv_channel(Personality& p, const std::string& name, double tx, double rx) {
  const int n = section_count(p, Section::conv_channels);
  ConventionalChannelRecord& c = p.conv_channels[size_t(n)];
  set(c, vch::NAME, name);
  set(c, vch::TX_FREQ, tx);
  set(c, vch::RX_FREQ, rx);
  set(c, vch::OSC_SHIFT, uint8_t(2));
  section_count_set(p, Section::conv_channels, n + 1);
}

void add_trunked_set(Personality& p, const std::string& name, const std::vector<double>& tx,
                     const std::vector<double>& rx) {
  const int s = section_count(p, Section::trunked_sets);
  set(p.trunked_sets[size_t(s)], tset::NAME, name);
  set(p.trunked_sets[size_t(s)], tset::MEMBER_COUNT, int16_t(tx.size()));
  section_count_set(p, Section::trunked_sets, s + 1);
  // All trunked sets share one frequency list, and this set's entries follow those of earlier
  // sets. With 3 stored and 2 added, they take indexes 3 and 4, and f ends at 5, the new count.
  int f = section_count(p, Section::trunked_freqs);
  for (size_t i = 0; i < tx.size(); ++i, ++f) {
    set(p.trunked_freqs[size_t(f)], tfrq::TX_FREQ, tx[i]);
    set(p.trunked_freqs[size_t(f)], tfrq::RX_FREQ, i < rx.size() ? rx[i] : 0.0);
    set(p.trunked_freqs[size_t(f)], tfrq::OSC_SHIFT, uint8_t(1));
  }
  section_count_set(p, Section::trunked_freqs, f);
}

void add_group_set(Personality& p, const std::string& name, int16_t members) {
  const int s = section_count(p, Section::group_sets);
  set(p.group_sets[size_t(s)], gset::NAME, name);
  set(p.group_sets[size_t(s)], gset::MEMBER_COUNT, members);
  section_count_set(p, Section::group_sets, s + 1);
}

void add_conv_set(Personality& p, const std::string& name, int16_t members) {
  const int s = section_count(p, Section::conv_sets);
  set(p.conv_sets[size_t(s)], vset::NAME, name);
  set(p.conv_sets[size_t(s)], vset::MEMBER_COUNT, members);
  section_count_set(p, Section::conv_sets, s + 1);
}

void add_phone_call(Personality& p, const std::string& name, const std::string& number) {
  const int n = section_count(p, Section::phone_calls);
  set(p.phone_calls[size_t(n)], pcall::NAME, name);
  set(p.phone_calls[size_t(n)], pcall::PHONE_NUMBER, number);
  section_count_set(p, Section::phone_calls, n + 1);
}

uint16_t reference_crc(std::span<const uint8_t> bytes) {
  // Bits are taken lowest first, so the polynomial 0x1021 appears reversed as 0x8408. Start value
  // and final complement cancel for empty input, which gives 0.
  uint16_t crc = 0xFFFF;
  for (uint8_t b : bytes) {
    crc ^= b;
    for (int i = 0; i < 8; ++i)
      crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0x8408) : uint16_t(crc >> 1);
  }
  return uint16_t(~crc);
}

CodecContext codec_test_context() {
  codec_messages().clear();
  CodecContext ctx;
  ctx.radio_type = 'E';
  ctx.band_split_code = 14;
  ctx.level = 4;
  ctx.sink = codec_recording_sink;
  return ctx;
}

std::unique_ptr<ImageState> codec_image() {
  auto image = std::make_unique<ImageState>();
  image_init(*image);
  return image;
}
