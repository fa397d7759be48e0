/*
 * Holds the one set of encryption bytes and its text fields, and moves the bytes between memory,
 * the data file and the radio's work file. Loading clears bytes and text together and fills in
 * only the bytes, so the editor must convert them before showing them. Saving and building the
 * work file read only the bytes, so edited text has to be converted first.
 */
#include "maint/encryption_file.h"

#include <cstring>
#include <vector>

#include "platform/dosfs.h"
#include "shared/forms/screen.h"

namespace {

constexpr int MESSAGE_ATTR = 14;
constexpr uint8_t ENCRYPTION_TABLE = 0x1A;

EncryptionData g_data;
EncryptionHexFields g_fields;

int open_failed() {
  message_box_curses(MESSAGE_ATTR, ENCRYPTION_MSG_OPEN, MSGBOX_WAIT);
  return 0;
}

}  // namespace

EncryptionData& encryption_data() {
  return g_data;
}
EncryptionHexFields& encryption_hex_fields() {
  return g_fields;
}

int encryption_clear() {
  g_data = EncryptionData{};
  std::memset(g_fields, 0, sizeof g_fields);
  return 1;
}

int encryption_file_load(std::string_view path) {
  encryption_clear();
  std::vector<uint8_t> bytes;
  if (!dosfs_is_file(path) || !dosfs_read_file(path, bytes, ENCRYPTION_MAX_BYTES))
    return open_failed();
  // A longer file keeps its first 90 bytes.
  const size_t n = bytes.size() < ENCRYPTION_MAX_BYTES ? bytes.size() : ENCRYPTION_MAX_BYTES;
  // An empty vector may give a null pointer, which memcpy must not receive even for length 0.
  if (n != 0) std::memcpy(g_data.bytes, bytes.data(), n);
  g_data.count = static_cast<uint16_t>(n);
  return 1;
}

int encryption_file_save(std::string_view path) {
  const size_t n = g_data.count < ENCRYPTION_MAX_BYTES ? g_data.count : ENCRYPTION_MAX_BYTES;
  if (!dosfs_write_file(path, std::span<const uint8_t>(g_data.bytes, n), 0600))
    return open_failed();
  return 1;
}

void encryption_record_head(uint16_t count, uint8_t head[ENCRYPTION_RECORD_HEAD]) {
  std::memset(head, 0, ENCRYPTION_RECORD_HEAD);
  head[2] = 0xFF;
  head[3] = 0xFF;
  head[5] = ENCRYPTION_TABLE;
  head[6] = 4;
  // With the largest count this is 90 + 4 = 94, which fits the byte.
  head[7] = static_cast<uint8_t>(count + 4);
}

std::string encryption_tmp_path() {
  std::string dir;
  if (!dosfs_current_dir(dir)) return {};
  // A root directory already ends in a backslash and must not get a second one.
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir + ENCRYPTION_TMP_NAME;
}

int encryption_tmp_build(std::string_view path, bool record_form) {
  if (path.empty()) return 1;
  dosfs_remove(path);
  DosFile file;
  if (!file.create_work(path)) return 1;
  const size_t n = g_data.count < ENCRYPTION_MAX_BYTES ? g_data.count : ENCRYPTION_MAX_BYTES;
  uint8_t head[ENCRYPTION_RECORD_HEAD];
  encryption_record_head(static_cast<uint16_t>(n), head);
  if (record_form && !file.write(head, sizeof head)) return 1;
  file.write(g_data.bytes, n);
  file.commit();
  return 1;
}
