// Work files of the EEPROM operations (the data being moved, the EEPROM personality
// re-read after a move, the EEPROM saved during the test). They live in a private
// directory made for the operation inside the current directory, are created
// exclusively with mode 0600, and go away with the operation, except a file that holds
// the only copy of the radio's data after a failed write-back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "radio/link/link.h"

constexpr const char* WORK_TABLES_NAME = "pcctbls.ee";
constexpr const char* WORK_PERSONALITY_NAME = "pcctpers.ee";
constexpr const char* WORK_TEST_NAME = "pcceetst.ee";

// How the operator is told that a file holds the radio's EEPROM data after a failure. A
// program installs its own notice (a message box with LINK_KEPT_TEXT and the DOS path);
// without one a line goes to the console. nullptr puts the console line back.
inline constexpr const char* LINK_KEPT_TEXT = "The radio's EEPROM data is kept in";
using LinkKeptNotice = void (*)(const std::string& dos_path);
void link_kept_notice_install(LinkKeptNotice notice);
void link_kept_notice(const std::string& dos_path);

class LinkWorkDir {
 public:
  LinkWorkDir() = default;
  ~LinkWorkDir();
  LinkWorkDir(const LinkWorkDir&) = delete;
  LinkWorkDir& operator=(const LinkWorkDir&) = delete;

  // Makes the private directory (once). LINK_OPEN_FAILED when it cannot be made.
  LinkStatus open();
  // The DOS path of a work file in the directory (open() first).
  std::string path(std::string_view name) const;
  // The file stays when the operation ends, and so does the directory; the operator is
  // told where (link_kept_notice), so that the data can be restored from it.
  void keep(std::string_view name);
  // Removes a work file now.
  void remove(std::string_view name);
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::vector<std::string> kept_;
};

// Receives the reply to a command into a new work file (created exclusively, 0600),
// waiting frame_ticks for each frame. With one_byte_status, a reply of exactly one byte
// was the radio's status, which becomes the result (the file is removed). Gate the
// command first.
LinkStatus work_file_receive(Link& link, const std::string& path, const uint8_t* cmd, size_t n,
                             uint32_t frame_ticks, bool one_byte_status,
                             LinkProgressFn fn = nullptr, void* context = nullptr);
// length bytes of EEPROM from address into a new work file; a reply of another length
// is RADIO_REPLY_SHORT, and nothing of it is used.
LinkStatus work_file_eeprom_read(Link& link, const std::string& path, uint16_t address,
                                 uint16_t length, LinkProgressFn fn = nullptr,
                                 void* context = nullptr);
