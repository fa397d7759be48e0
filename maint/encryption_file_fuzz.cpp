// Any bytes as an encryption data file (.ENC): it loads its first 90 bytes; shown in the
// editor's hexadecimal fields and taken back they are unchanged; saved and loaded again
// they come back whole; and ENCRYPT.TMP made from them holds them behind the record head
// when asked for one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "maint/encryption_editor.h"
#include "maint/encryption_file.h"
#include "platform/fuzz_scratch.h"

namespace {

void check_tmp(bool record_form, const EncryptionData& d) {
  const std::string path = encryption_tmp_path();
  if (encryption_tmp_build(path, record_form) != 1) std::abort();
  std::vector<uint8_t> expect;
  if (record_form) {
    uint8_t head[ENCRYPTION_RECORD_HEAD];
    encryption_record_head(d.count, head);
    expect.assign(head, head + sizeof head);
  }
  expect.insert(expect.end(), d.bytes, d.bytes + d.count);
  std::vector<uint8_t> got;
  if (!dosfs_read_file(path, got) || got != expect) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_scratch_drive("encryption_file_fuzz");
  if (!fuzz_put_file("C:\\FUZZ.ENC", {data, size})) std::abort();
  if (encryption_file_load("C:\\FUZZ.ENC") != 1) std::abort();
  const EncryptionData loaded = encryption_data();
  const size_t n = std::min(size, ENCRYPTION_MAX_BYTES);
  if (loaded.count != n || (n && std::memcmp(loaded.bytes, data, n) != 0)) std::abort();

  encryption_bytes_to_fields();
  encryption_fields_to_bytes();
  const EncryptionData& edited = encryption_data();
  if (edited.count != loaded.count || std::memcmp(edited.bytes, loaded.bytes, n) != 0) std::abort();

  if (encryption_file_save("C:\\AGAIN.ENC") != 1 || encryption_file_load("C:\\AGAIN.ENC") != 1)
    std::abort();
  if (encryption_data().count != loaded.count ||
      std::memcmp(encryption_data().bytes, loaded.bytes, n) != 0)
    std::abort();
  check_tmp(false, loaded);
  check_tmp(true, loaded);
  return 0;
}
