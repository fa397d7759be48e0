// The private work directory of the EEPROM operations and the reads into its files.
#include "radio/link/link_workdir.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/dosfs_private.h"
#include "radio/link/link_transfer.h"
#include "radio/link/radio_commands.h"

namespace {

// Gives the EEPROM operations a private directory for their work files and fills those files from
// the radio's replies. A LinkWorkDir must be opened before its paths are used; its destructor
// deletes the known work files and then the directory, sparing whatever was passed to keep(). The
// receive functions take a plain path and do not depend on the object.
constexpr const char* WORK_DIR_STEM = "PCCT";
constexpr const char* WORK_NAMES[] = {WORK_TABLES_NAME, WORK_PERSONALITY_NAME, WORK_TEST_NAME};

LinkKeptNotice g_kept_notice = nullptr;

}  // namespace

void link_kept_notice_install(LinkKeptNotice notice) {
  g_kept_notice = notice;
}

void link_kept_notice(const std::string& dos_path) {
  if (g_kept_notice) {
    g_kept_notice(dos_path);
    return;
  }
  console_write(std::string("\n****** ") + LINK_KEPT_TEXT + " " + dos_path + "\n");
}

LinkWorkDir::~LinkWorkDir() {
  if (dir_.empty()) return;
  // Only the names listed in WORK_NAMES are deleted here, so a work file with a new name must be
  // added to that list.
  for (const char* name : WORK_NAMES) {
    if (std::find(kept_.begin(), kept_.end(), name) == kept_.end()) dosfs_remove(path(name));
  }
  if (kept_.empty()) dosfs_remove_dir(dir_);
}

LinkStatus LinkWorkDir::open() {
  if (!dir_.empty()) return LINK_OK;
  std::string here;
  if (!dosfs_current_dir(here)) return LINK_OPEN_FAILED;
  if (!dosfs_private_dir_create(here, WORK_DIR_STEM, dir_)) {
    // An empty dir_ means "not open" to the destructor, keep() and remove(); clearing it also lets
    // open() be tried again.
    dir_.clear();
    return LINK_OPEN_FAILED;
  }
  return LINK_OK;
}

std::string LinkWorkDir::path(std::string_view name) const {
  std::string p = dir_;
  p += '\\';
  p += name;
  return p;
}

void LinkWorkDir::keep(std::string_view name) {
  // A file that was never created is not recorded, so the operator is not sent to look for it.
  if (dir_.empty() || !dosfs_is_file(path(name))) return;
  kept_.emplace_back(name);
  link_kept_notice(path(name));
}

void LinkWorkDir::remove(std::string_view name) {
  if (!dir_.empty()) dosfs_remove(path(name));
}

LinkStatus work_file_receive(Link& link, const std::string& path, const uint8_t* cmd, size_t n,
                             uint32_t frame_ticks, bool one_byte_status, LinkProgressFn fn,
                             void* context) {
  link.progress = LinkProgress{};
  link_transfer_reset(link, link.rx);
  DosFile file;
  // The file is created before the command goes out: if that fails, the radio has not been asked
  // for anything.
  if (!file.create_work(path)) return LINK_OPEN_FAILED;
  LinkStatus s = link_send_command(link, link.address, cmd, n);
  if (s != LINK_OK) {
    file.commit();
    return s;
  }
  link.receive_wait_ticks = frame_ticks;
  s = link_receive_file(link, file, fn, context);
  if (one_byte_status) result_file_consume(path, s);
  return s;
}

LinkStatus work_file_eeprom_read(Link& link, const std::string& path, uint16_t address,
                                 uint16_t length, LinkProgressFn fn, void* context) {
  LinkStatus s = radio_command_gate(link);
  if (s != LINK_OK) return s;
  const auto cmd = eeprom_command(RADIO_CMD_EEPROM_READ, address, length);
  // A one-byte answer to a longer read is the radio's status, never data.
  s = work_file_receive(link, path, cmd.data(), cmd.size(), eeprom_read_frame_ticks(length),
                        length > 1, fn, context);
  if (s != LINK_OK) return s;
  // The length must match exactly: 511 bytes in answer to a 512-byte read are refused.
  if (dosfs_file_length(path) != length) return RADIO_REPLY_SHORT;
  return LINK_OK;
}
