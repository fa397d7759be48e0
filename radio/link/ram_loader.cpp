// The RAM boot loader of QVR and Taven radios: download over the framed link, start,
// and the radio's information read again.
#include <string>

#include "platform/dosfs.h"
#include "radio/link/boot_loader.h"
#include "radio/link/link_loaders.h"
#include "radio/link/link_open.h"
#include "radio/link/link_transfer.h"
#include "radio/link/radio_commands.h"

namespace {

constexpr uint32_t TICKS_PER_SECOND = 18;
constexpr int64_t LOADER_BLOCK = 65536;
constexpr uint32_t LOADER_EXTRA_SECONDS = 2;
constexpr uint32_t START_SETTLE_TICKS = 2;
constexpr uint16_t LOADER_NOT_RUNNING = 0x9090;
constexpr int BOX_WIDTH = 65;

// Starts with its own line feed and gives none at the end, so the text printed after it has to
// begin with one.
std::string box_line(char left, char right) {
  return "\n  " + std::string(1, left) + std::string(BOX_WIDTH, '\xC4') + right;
}

// Judges by the information word held in the link, so it tells about the loader only after
// radio_info_read has run following the jump.
bool loader_came_up(const Link& link) {
  const uint16_t w = link.radio.info.word0;
  return w != 0 && w != LOADER_NOT_RUNNING;
}

}  // namespace

// Returns the radio's reply to the whole file, not just the send result; a missing file or
// unreadable length ends it before anything is sent.
LinkStatus ram_loader_download(Link& link, std::string_view file, uint32_t start, LinkProgressFn fn,
                               void* context) {
  if (!dosfs_is_file(file)) return LINK_FILE_NOT_FOUND;
  const int64_t size = dosfs_file_length(file);
  if (size < 0) return LINK_READ_FAILED;
  const uint8_t mode = radio_identity_mode(link.radio);
  // The near command needs both a low start address and one of these two modes; any other case
  // takes the far one.
  const bool near =
      start < LOADER_NEAR_LIMIT && (mode == RADIO_MODE_FAMILY_1 || mode == RADIO_MODE_TAVEN);
  // The start address goes high byte first: 0x00012000 is sent as 00 01 20 00.
  const uint8_t header[5] = {near ? RADIO_CMD_LOADER_WRITE : RADIO_CMD_LOADER_WRITE_FAR,
                             static_cast<uint8_t>(start >> 24), static_cast<uint8_t>(start >> 16),
                             static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(start)};
  LinkDtrOff dtr(link);
  LinkStatus s = link_send_file(link, link.address, file, header, sizeof header, fn, context);
  if (s != LINK_OK) return s;
  // Whole 64 KiB blocks count one second each: 100000 bytes give 1 + 2 = 3 seconds, or 54 ticks,
  // and a file below one block gives 36.
  const uint32_t wait =
      (static_cast<uint32_t>(size / LOADER_BLOCK) + LOADER_EXTRA_SECONDS) * TICKS_PER_SECOND;
  s = link_reply_wait(link, wait);
  link_transfer_reset(link, link.rx);
  return s;
}

LinkStatus ram_loader_start(Link& link, std::string_view loader_dir) {
  uint32_t start = 0;
  std::string file;
  if (!boot_loader_locate(loader_dir, QVR_LOADER_CONFIG, false, start, file)) {
    // Without a loader file nothing is sent: the caller may try another directory.
    link.pending_status = LINK_NO_LOADER;
    return LINK_NO_LOADER;
  }
  link_print(link, "                 Loading QVR/Taven ram boot loader");
  link_print(link, "%s", box_line('\xDA', '\xBF').c_str());
  link_print(link, "\n    File name   '%s'\n    Starting at  %lX (hex)", file.c_str(),
             static_cast<unsigned long>(start));
  link_print(link, "%s\n", box_line('\xC0', '\xD9').c_str());

  // The download's status decides only whether the jump is sent; the result returned is that of
  // the information read, and a loader that did not come up shows in pending_status.
  LinkStatus s = ram_loader_download(link, file, start);
  if (link_status_ok(s)) radio_jump(link, start);
  link_delay(START_SETTLE_TICKS);
  s = radio_info_read(link);
  if (!loader_came_up(link)) link.pending_status = LINK_NO_LOADER;
  return s;
}
