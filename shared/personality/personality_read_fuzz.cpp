// personality_read over arbitrary file contents. The input is written as a personality
// file in a temporary directory mapped as drive C: and read; what loaded is written again.
//
// The first input byte chooses how the file is made:
//   even: the rest of the input is the file, as it is and once more with its header
//         checksum made right (so the search gets past the checksum);
//   odd:  a valid populated personality file, cut to a length taken from the next two
//         bytes and changed by the edits that follow (offset u16, value u8, three bytes
//         each); with bit 1 set its checksum is made right afterwards.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/fuzz_scratch.h"
#include "shared/personality/personality.h"
#include "shared/personality/upgrade.h"

namespace {

int quiet_sink(int, std::string_view, std::string_view) {
  return 0;
}

const SettingsRecord& fuzz_settings() {
  static const SettingsRecord s = [] {
    SettingsRecord r;
    r.set_u8(settings_field::BAND_CODE, 20);
    r.set_f64(settings_field::BAND_TX_LOW, 806.0);
    return r;
  }();
  return s;
}

void add_set(Personality& p, SetKind k, int i, const char* name, int members) {
  auto rec = section_record(p, set_section(k), i);
  set(rec, setrec::NAME, name);
  set(rec, setrec::MEMBER_COUNT, int16_t(members));
}

// A personality with every kind of section, as a file.
std::vector<uint8_t> base_file() {
  auto p = std::make_unique<Personality>();
  personality_new_defaults(*p, fuzz_settings());
  const uint8_t types[] = {'T', 'C', 'T'};
  for (int i = 0; i < 3; ++i) {
    set(p->systems[size_t(i)], sys::TYPE, types[i]);
    set(p->systems[size_t(i)], sys::NAME, std::string("S") + char('0' + i));
  }
  section_count_set(*p, Section::systems, 3);
  struct Kind {
    SetKind kind;
    int sets;
    int per_set;
  };
  const Kind kinds[] = {{SetKind::group, 2, 3},
                        {SetKind::icall, 1, 2},
                        {SetKind::trunked, 1, 2},
                        {SetKind::conventional, 2, 3},
                        {SetKind::phone, 1, 2}};
  for (const Kind& k : kinds) {
    for (int i = 0; i < k.sets; ++i) add_set(*p, k.kind, i, "SET", k.per_set);
    section_count_set(*p, set_section(k.kind), k.sets);
    section_count_set(*p, member_section(k.kind), k.sets * k.per_set);
  }
  std::vector<uint8_t> bytes;
  if (personality_write(*p, "C:\\BASE.QVR", "BASE", quiet_sink))
    dosfs_read_file("C:\\BASE.QVR", bytes);
  return bytes;
}

void fix_checksum(std::vector<uint8_t>& file) {
  if (file.size() < PersonalityHeader::SIZE) return;
  PersonalityHeader h;
  std::copy_n(file.begin(), PersonalityHeader::SIZE, h.b.begin());
  personality_header_checksum_set(h);
  std::copy(h.b.begin(), h.b.end(), file.begin());
}

void read_once(std::span<const uint8_t> bytes) {
  if (!fuzz_put_file("C:\\FUZZ.QVR", bytes)) return;
  auto p = std::make_unique<Personality>();
  if (personality_read(*p, "C:\\FUZZ.QVR", "FUZZ", fuzz_settings(), quiet_sink))
    personality_write(*p, "C:\\OUT.QVR", "FUZZ", quiet_sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_scratch_drive("pers_fuzz");
  static const std::vector<uint8_t> base = base_file();
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::span<const uint8_t> rest(data + 1, size - 1);
  if ((mode & 1) == 0) {
    read_once(rest);
    std::vector<uint8_t> fixed(rest.begin(), rest.end());
    fix_checksum(fixed);
    read_once(fixed);
    return 0;
  }
  if (base.empty() || rest.size() < 2) return 0;
  std::vector<uint8_t> file = base;
  const size_t length = size_t(rest[0] | (rest[1] << 8)) % (base.size() + 64);
  file.resize(length, 0);
  for (size_t k = 2; k + 3 <= rest.size() && !file.empty(); k += 3)
    file[size_t(rest[k] | (rest[k + 1] << 8)) % file.size()] = rest[k + 2];
  if (mode & 2) fix_checksum(file);
  read_once(file);
  return 0;
}
