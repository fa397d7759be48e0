// personality_read_v3 over arbitrary file contents, written as a file in a temporary
// directory mapped as drive C:.
//
// The first input byte chooses how the file is made:
//   even: the rest of the input is the file, as it is and once more with its header
//         checksum made right (so the search gets past the checksum);
//   odd:  a valid version-5 file with one record in every section, changed by the edits
//         that follow (offset u16, value u8, three bytes each), its checksum made right.
// A successful read must leave the matrix diagonal 2 and no band code 6; a failed one
// must leave the caller's personality as it was.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "print/personality_v3.h"
#include "shared/personality/personality.h"

namespace {

int quiet_sink(int, std::string_view, std::string_view) {
  return 0;
}

// A plain array, so that the exit handler that removes it never sees a destroyed string.
char fuzz_dir_path[32] = "/tmp/pers30_fuzz_XXXXXX";

const std::string& fuzz_dir() {
  static const std::string dir = [] {
    if (!mkdtemp(fuzz_dir_path)) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(fuzz_dir_path, ec);
    });
    dosfs_reset_drives();
    dosfs_map_drive('C', fuzz_dir_path);
    return std::string(fuzz_dir_path);
  }();
  return dir;
}

void checksum_fix(std::vector<uint8_t>& file) {
  if (file.size() < PersonalityHeader::SIZE) return;
  PersonalityHeader h;
  std::copy_n(file.begin(), h.b.size(), h.b.begin());
  personality_header_checksum_set(h);
  std::copy(h.b.begin(), h.b.end(), file.begin());
}

// A version-5 file with one record in every section.
std::vector<uint8_t> valid_file() {
  PersonalityHeader h;
  set(h, hdr::KIND, uint8_t(1));
  set(h, hdr::VERSION, uint8_t(5));
  set(h, hdr::BAND_CODE, uint8_t(6));
  set(h, hdr::NAME, "FUZZ");
  const struct {
    S16Field count;
    U16Field size;
    size_t bytes;
  } sections[] = {
      {hdr::SYSTEM_COUNT, hdr::SYSTEM_SIZE, SYSTEM_SIZE_V3},
      {hdr::GROUP_SET_COUNT, hdr::GROUP_SET_SIZE, GROUP_SET_SIZE_V3},
      {hdr::GROUP_COUNT, hdr::GROUP_SIZE, GROUP_SIZE_V3},
      {hdr::CALL_SET_COUNT, hdr::CALL_SET_SIZE, CALL_SET_SIZE_V3},
      {hdr::CALL_COUNT, hdr::CALL_SIZE, CALL_SIZE_V3},
      {hdr::TRUNKED_SET_COUNT, hdr::TRUNKED_SET_SIZE, TRUNKED_SET_SIZE_V3},
      {hdr::TRUNKED_FREQ_COUNT, hdr::TRUNKED_FREQ_SIZE, TRUNKED_FREQ_SIZE_V3},
      {hdr::CONV_SET_COUNT, hdr::CONV_SET_SIZE, CONV_SET_SIZE_V3},
      {hdr::CONV_CHANNEL_COUNT, hdr::CONV_CHANNEL_SIZE, CONV_CHANNEL_SIZE_V3},
      {hdr::PHONE_SET_COUNT, hdr::PHONE_SET_SIZE, PHONE_SET_SIZE_V3},
      {hdr::PHONE_CALL_COUNT, hdr::PHONE_CALL_SIZE, PHONE_CALL_SIZE_V3},
      {hdr::ALT_TONELOCK_COUNT, hdr::ALT_TONELOCK_SIZE, ALT_TONELOCK_SIZE_V3},
  };
  size_t body = OPTIONS_SIZE_V3 + 1;  // the options block and a 1 x 1 matrix
  for (const auto& s : sections) {
    set(h, s.count, int16_t(1));
    set(h, s.size, uint16_t(s.bytes));
    body += s.bytes;
  }
  set(h, hdr::OPTIONS_SIZE, uint16_t(OPTIONS_SIZE_V3));
  personality_header_checksum_set(h);
  std::vector<uint8_t> file(h.b.begin(), h.b.end());
  file.resize(file.size() + body, 0);
  file[PersonalityHeader::SIZE + 50] = 'C';  // system 0 conventional
  return file;
}

// Writes the file in place, without the replacement write's fsync that would slow the
// search.
bool put_file(std::span<const uint8_t> bytes) {
  dosfs_remove("C:\\P.QVR");
  DosFile f;
  return f.create_work("C:\\P.QVR") && f.write(bytes) && f.commit();
}

void check_read(const std::vector<uint8_t>& file) {
  fuzz_dir();
  if (!put_file(file)) std::abort();
  static auto p = std::make_unique<PersonalityV3>();
  static auto before = std::make_unique<PersonalityV3>();
  set(p->header, hdr::NAME, "BEFORE");
  *before = *p;
  const SettingsRecordV3 settings;
  if (personality_read_v3(*p, "C:\\P.QVR", "P", settings, quiet_sink)) {
    for (int i = 0; i < SCAN_N_V3; ++i)
      if (p->wide_scan.at(i, i) != 2) std::abort();
    if (get(p->header, hdr::BAND_CODE) == 6) std::abort();
  } else if (p->header.b != before->header.b || p->systems[0].b != before->systems[0].b ||
             p->options.b != before->options.b) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> file;
  if ((data[0] & 1) == 0) {
    file.assign(data + 1, data + size);
    check_read(file);
    checksum_fix(file);
  } else {
    file = valid_file();
    for (size_t k = 1; k + 3 <= size; k += 3) {
      const size_t at = size_t(data[k] | (data[k + 1] << 8));
      if (at < file.size()) file[at] = data[k + 2];
    }
    if (size % 3 == 0 && size > 3)
      file.resize(size_t(data[1] | (data[2] << 8)) % (file.size() + 1));
    checksum_fix(file);
  }
  check_read(file);
  return 0;
}
